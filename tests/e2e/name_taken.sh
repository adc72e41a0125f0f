#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Account creation refused: entries that fail the wizard's own checks send nothing (an
# e-mail address pasted with a line break among them), and a name the service already has
# keeps the wizard on step 3; nothing is recorded, and closing the window leaves the
# settings file of a run without an account.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly TAKEN=Taken_1

still_on_step_3() {
    step_is_current 3 || fail "the wizard left step 3"
    expect_link_opened "$SERVICE_HOST/terms.html" click_control Label19  # a control of step 3's page
}

session_start name-taken
start_display
printf '%s\tother1\towner@example.org\tbasic\twindow1\tother1\t\n' "$TAKEN" >"$SESSION_DIR/accounts.txt"
cp "$SESSION_DIR/accounts.txt" "$SESSION_DIR/accounts.before"
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
launch_wizard

go_to_step but8 2
go_to_step but8 3

# A three-character password: the wizard's own message, and no request.
fill_entry Edit_name "$TAKEN"
fill_entry Edit_pass abc
fill_entry edit_email me@example.org
click_control but8
close_message_box  # "The password has to be longer than 3 characters."
still_on_step_3
[ "$(script_requests new_account)" -eq 0 ] || fail "entries that fail the checks were sent"

# An address pasted with a line break, as a copy from a mail or a web page brings it: the
# field keeps the break, and the address is not valid.
fill_entry Edit_pass longer1
printf 'me@example.org\nBcc: other@example.org' | xclip -selection clipboard
click_control edit_email
press_keys ctrl+a BackSpace ctrl+v
click_control but8
close_message_box  # "Please fill in a valid e-mail address."
still_on_step_3
[ "$(script_requests new_account)" -eq 0 ] || fail "a pasted address with a line break was sent"

# A valid entry whose name the service has: one request, refused.
fill_entry edit_email me@example.org
click_control but8
close_message_box  # "The account you chose already exists. ..."
still_on_step_3
if [ "$(script_requests new_account)" -ne 1 ] || [ "$(script_requests signup_close)" -ne 0 ]; then
    fail "expected one new_account request and no signup_close: $(cat "$SESSION_DIR/standin.log")"
fi
cmp -s "$SESSION_DIR/accounts.txt" "$SESSION_DIR/accounts.before" || fail "the service's accounts changed"

# Step 4 stays closed from other steps: step 1's page is still there after the click.
go_to_step but1 1
click_control but4
expect_link_opened "$SERVICE_HOST/index.html" click_control Label7
step_is_current 1 || fail "step 4 opened without an account"

request_window_close
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" '' '' 0 -1 ''
note "passed"
