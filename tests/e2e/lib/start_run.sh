# shellcheck shell=bash
# The start of every end-to-end run, sourced first with the run's own arguments:
#     source "$(dirname "$0")/lib/start_run.sh" "$@"
# It runs the script again inside a network of its own (private_network.sh), so that
# the stand-in's port is free there whatever else the machine runs; then it brings in
# the session (session.sh), the wizard's layout (wizard_layout.sh) and the command line
# of a run (run_arguments.sh), parsed. A run that needs more set-up of its own (a
# session bus, say) does it after this, inside the private network.

if [ -z "${RAVELKIT_PRIVATE_NETWORK:-}" ]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/private_network.sh" bash "$0" "$@"
fi

# shellcheck source=tests/e2e/lib/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
# shellcheck source=tests/e2e/lib/wizard_layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/wizard_layout.sh"
# shellcheck source=tests/e2e/lib/run_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/run_arguments.sh"
parse_run_arguments "$@"
