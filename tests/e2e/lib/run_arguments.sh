# shellcheck shell=bash
# shellcheck disable=SC2034  # the variables are for the run that sources this
# The command line of an end-to-end run, as tests/e2e/CMakeLists.txt gives it:
#   --wizard FILE --standin FILE --close-request FILE [--mark-box-twice FILE] --port N
#   --update-mailbox ADDRESS --demo-window NAME --demo-subject TEXT
# or, for a run of the installed program (tests/package), --package FILE.deb in place of
# --wizard FILE.
# Sets WIZARD_BINARY or WIZARD_PACKAGE, STANDIN_BINARY, CLOSE_REQUEST_BINARY,
# MARK_BOX_TWICE_BINARY (for the run on GNOME's compositor),
# SERVICE_PORT, SERVICE_HOST, UPDATE_MAILBOX, DEMO_WINDOW and DEMO_SUBJECT.

parse_run_arguments() {
    while [ $# -ge 2 ]; do
        case "$1" in
            --wizard) WIZARD_BINARY=$2 ;;
            --package) WIZARD_PACKAGE=$2 ;;
            --standin) STANDIN_BINARY=$2 ;;
            --close-request) CLOSE_REQUEST_BINARY=$2 ;;
            --mark-box-twice) MARK_BOX_TWICE_BINARY=$2 ;;
            --port) SERVICE_PORT=$2 ;;
            --update-mailbox) UPDATE_MAILBOX=$2 ;;
            --demo-window) DEMO_WINDOW=$2 ;;
            --demo-subject) DEMO_SUBJECT=$2 ;;
            *) echo "unknown argument: $1" >&2; exit 2 ;;
        esac
        shift 2
    done
    if [ $# -ne 0 ]; then
        echo "argument without a value: $1" >&2
        exit 2
    fi
    if [ -z "${WIZARD_BINARY:-}${WIZARD_PACKAGE:-}" ]; then
        echo "missing argument: --wizard FILE or --package FILE" >&2
        exit 2
    fi
    local name
    for name in STANDIN_BINARY CLOSE_REQUEST_BINARY SERVICE_PORT UPDATE_MAILBOX DEMO_WINDOW DEMO_SUBJECT; do
        if [ -z "${!name:-}" ]; then
            echo "missing argument for $name" >&2
            exit 2
        fi
    done
    SERVICE_HOST="http://127.0.0.1:$SERVICE_PORT"
}
