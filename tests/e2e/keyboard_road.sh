#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The wizard with the keyboard only: Alt+N and Alt+B through the steps, the fields of
# step 3 (which opens with the focus in its first field) in their tab order, an account
# created with Alt+N and its message box answered with Return, Alt+L for the log-in on
# step 5, and Alt+6 to leave through the exit step. Keys whose control is hidden do
# nothing.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly NAME=Keys_7 PASSWORD=typed42 EMAIL='keys@example.org'
readonly TYPE_POSITION=2 TYPE_NAME=business_m

# key_to_step KEYS N: presses the keys and waits for step N.
key_to_step() {
    press_keys "$1"
    wait_step "$2"
}

session_start keyboard-road
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
launch_wizard
give_wizard_the_keyboard

key_to_step alt+n 2
key_to_step alt+b 1
# Previous is hidden on step 1: its key must not ask for a step 0, from which Alt+N
# would lead back to step 1.
press_keys alt+b
key_to_step alt+n 2
key_to_step alt+n 3

# The fields in their tab order, then the account type with the arrow keys.
type_text "$NAME"
press_keys Tab
type_text "$PASSWORD"
press_keys Tab
type_text "$EMAIL"
press_keys Tab
for ((i = 0; i < TYPE_POSITION; i++)); do
    press_keys Down
done
press_keys alt+n
wait_other_window "the message box" >/dev/null
press_keys Return  # "The account was created sucessfully!"
wait_until "$SESSION_WAIT_SECONDS" "the message box to close" no_other_window
wait_step 4
expect_service_record "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_NAME"

give_wizard_the_keyboard
key_to_step alt+n 5
# Next is hidden on step 5: its key neither moves the wizard nor reaches the account
# name field, which would take a typed "n". The page opens on its text, after the two
# fields.
press_keys shift+Tab shift+Tab
press_keys alt+n
expect_link_opened \
    "$SERVICE_HOST/bin/adminaccounts.exe?cmd=login&ui=none&account_name=$NAME&account_password=$PASSWORD" \
    press_keys alt+l
step_is_current 5 || fail "the key of the hidden next button moved the wizard"
key_to_step alt+4 4

press_keys alt+6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL"
note "passed"
