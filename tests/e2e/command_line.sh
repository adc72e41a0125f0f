#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The program reads no command line: Qt's own options given to it (a mirrored layout, a
# style sheet, another window title, another platform) change nothing. The window
# started with them looks exactly as the window started without them.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# picture_of_first_step FILE [ARGUMENT...]: starts the wizard with the arguments, keeps a
# picture of its window on step 1 and closes it.
picture_of_first_step() {
    local picture=$1
    shift
    rm -f "$WIZARD_DIR/ravelkit.ini"
    # An option that reached Qt would show here first: with another title, or on another
    # platform, the window titled Ravelkit never appears on the display.
    launch_wizard "$@"
    wait_until "$SESSION_WAIT_SECONDS" "the window to finish painting" settled "$picture" window_picture
    request_window_close
    wait_wizard_exit
}

session_start command-line
start_display
prepare_wizard
printf '* { background: red; color: yellow; }\n' >"$SESSION_DIR/red.qss"

picture_of_first_step "$SESSION_DIR/plain.rgb"
picture_of_first_step "$SESSION_DIR/with-options.rgb" \
    -reverse -stylesheet "$SESSION_DIR/red.qss" -qwindowtitle Mirrored -platform offscreen
cmp -s "$SESSION_DIR/plain.rgb" "$SESSION_DIR/with-options.rgb" ||
    fail "the window started with Qt's options looks different"
note "passed"
