#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Nowhere to keep the settings file: the portable program in a folder its user cannot
# write, and a per-user configuration folder that cannot be made (a file stands where
# ~/.config should be). Run by an ordinary user (nobody, when the run starts as root),
# for whom folder modes count. A run without an account has nothing to lose: closing the
# window, and the exit step, each show the error box and then end the program.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

SESSION_USER=$(ordinary_user)

# ACTION... ends the program after one error box, which is answered.
expect_box_then_end() {
    "$@"
    close_message_box  # "Cannot create file .../ravelkit.ini."
    wait_wizard_exit
}

session_start unwritable-settings
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
chmod a-w "$WIZARD_DIR"
: >"$SESSION_HOME/.config"
chmod a-w "$SESSION_HOME/.config"
note "running $WIZARD_DIR/ravelkit as $SESSION_USER"

note "1: the window closed through its close box"
launch_wizard
expect_box_then_end request_window_close

note "2: the exit step"
launch_wizard
go_to_step but8 2
expect_box_then_end click_control but6

[ ! -e "$WIZARD_DIR/ravelkit.ini" ] || fail "a settings file appeared beside the program"
note "passed"
