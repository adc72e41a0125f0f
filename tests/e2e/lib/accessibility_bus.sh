# shellcheck shell=bash
# The accessibility bus (AT-SPI) of a run that a screen reader, or a test acting as one,
# reads the wizard through. Sourced after start_run.sh.

ACCESSIBLE_TREE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/accessible_tree.py"
readonly ACCESSIBLE_TREE

# run_on_private_bus SECONDS ARGUMENT...: runs the script again, with its arguments, on a
# session bus that ends with the run: dbus-run-session stops its bus when the run ends,
# and the accessibility bus it started goes with it. The run gets a limit of its own,
# below ctest's, so that it always ends through its own clean-up. The buses' sockets are
# the private network's, like the stand-in's port.
run_on_private_bus() {
    local limit=$1
    shift
    if [ -z "${RAVELKIT_E2E_PRIVATE_BUS:-}" ]; then
        exec env RAVELKIT_E2E_PRIVATE_BUS=1 dbus-run-session -- timeout --signal=TERM "$limit" bash "$0" "$@"
    fi
}

# Desktops start the accessibility bus with the session; Qt looks for it at start-up.
# Its socket goes into a folder of the run's own: in the user's cache folder, where it
# goes by default, it would meet the bus of any other run under the same user.
start_accessibility_bus() {
    mkdir -m 700 "$SESSION_DIR/bus-runtime"
    dbus-update-activation-environment XDG_RUNTIME_DIR="$SESSION_DIR/bus-runtime" ||
        fail "the session bus did not take the runtime folder"
    dbus-send --session --print-reply --reply-timeout=10000 --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || fail "the accessibility bus did not start"
}

# accessible COMMAND ROLE NAME [...]: see accessible_tree.py.
accessible() {
    /usr/bin/python3 "$ACCESSIBLE_TREE" "$@" || fail "accessibility: $*"
}

# create_account_by_ear NAME PASSWORD EMAIL: from step 2, as a screen reader's user does:
# next, the fields of step 3 found by their labels and filled, next again; the success
# box is then on show, unanswered.
create_account_by_ear() {
    accessible press 'push button' next
    accessible expect text 'account name:' showing enabled
    accessible set-text text 'account name:' "$1"
    accessible set-text text 'password:' "$2"
    accessible set-text text 'e-mail address:' "$3"
    accessible press 'push button' next
    accessible expect label 'The account was created sucessfully!' showing
}
