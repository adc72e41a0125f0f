#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A desktop with nothing that opens links (no xdg-open, no browser on the path): a click
# on a link tells the user so, in a box of the wizard's (its text, naming the address,
# is the window tests' to check), and the wizard goes on. The log-in link and the update
# mail hold the stored account's password: nothing the program writes to standard error
# (which a desktop session keeps in its journal) holds it.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# expect_reported CONTROL: a click on the link CONTROL opens a box, transient for the
# wizard's window; the box is answered.
expect_reported() {
    local box
    click_control "$1"
    box=$(wait_other_window "the box about the link $1")
    [ "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')" = \
        "$(printf '0x%x' "$WIZARD_WINDOW")" ] || fail "the box about $1 is not transient for the wizard's window"
    close_message_box
    note "reported the link $1"
}

readonly PASSWORD=Leak_Me_Not42

session_start unopened-link
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
write_settings "$WIZARD_DIR/ravelkit.ini" Bob_7 "$PASSWORD" 1 0 bob@example.org
mkdir "$SESSION_DIR/nothing"
WIZARD_ENVIRONMENT=(PATH="$SESSION_DIR/nothing")
launch_wizard

expect_reported Label7
go_to_step but8 2
expect_reported Label1
go_to_step but8 3
go_to_step but8 4
expect_reported Label14
go_to_step but8 5
expect_reported but11
[ "$(link_count)" -eq 0 ] || fail "a link went to the recording opener"
click_control but6
wait_wizard_exit
if grep -F -e "$PASSWORD" "$SESSION_DIR/wizard.log"; then
    fail "the password reached standard error"
fi
note "passed"
