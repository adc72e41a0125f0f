#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A later run, on the settings file of a created account: every step opens at once, the
# create-account page is locked and sends no request, and closing the window writes the
# settings file again, unchanged.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly NAME=Bob_7 PASSWORD=hunter22 EMAIL=bob@example.org TYPE_POSITION=4 TYPE_NAME=business_xl
readonly ACCOUNT=("$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL")

# The screen rectangle of step 3's four entries, for comparing before and after typing.
entries_picture() {
    window_picture "185x93+$((PAGE_LEFT + 96))+$((PAGE_TOP + 216))"
}

session_start saved-account
start_display
# The service knows the account that the settings file remembers.
printf '%s\t%s\t%s\t%s\twindow1\t%s\t\n' "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_NAME" "$PASSWORD" \
    >"$SESSION_DIR/accounts.txt"
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
write_settings "$WIZARD_DIR/ravelkit.ini" "${ACCOUNT[@]}"
chmod 600 "$WIZARD_DIR/ravelkit.ini"
touch -d '2001-01-01 00:00' "$WIZARD_DIR/ravelkit.ini"  # so that a rewrite shows
launch_wizard

# Straight from step 1 to the later steps: their buttons are usable and the gate is open.
go_to_step but5 5
login_url="$SERVICE_HOST/bin/adminaccounts.exe?cmd=login&ui=none&account_name=$NAME&account_password=$PASSWORD"
expect_link_opened "$login_url" click_control but11
[[ $(fetch "$login_url") == *"<h1>Administration of $NAME</h1>"* ]] || fail "the log-in did not reach the account"
go_to_step but4 4
expect_link_opened "$(mail_link "$NAME,%20window1,%20$PASSWORD")" click_control Label14

# Step 3 shows the stored account, locked: typing and the list change nothing.
go_to_step but3 3
entries_picture >"$SESSION_DIR/entries-before.rgb"
click_control Edit_name
type_text typed
click_control Edit_pass
type_text typed
click_control Combo_type
press_keys Down
# The window handles input in order: once the click on the terms note has opened its
# link, the keys before it have been handled too.
expect_link_opened "$SERVICE_HOST/terms.html" click_control Label19
has_other_window && fail "the locked account-type list opened"
wait_until "$SESSION_WAIT_SECONDS" "the window to finish painting" \
    settled "$SESSION_DIR/entries-after.rgb" entries_picture
cmp -s "$SESSION_DIR/entries-before.rgb" "$SESSION_DIR/entries-after.rgb" ||
    fail "the locked entries changed on typing"

# Leaving step 3 for step 4 creates nothing.
go_to_step but8 4
expect_link_opened "$(mail_link "$NAME,%20window1,%20$PASSWORD")" click_control Label14
[ "$(script_requests new_account)" -eq 0 ] || fail "a locked step 3 sent a new_account request"

request_window_close
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "${ACCOUNT[@]}"
[ "$(stat -c %Y "$WIZARD_DIR/ravelkit.ini")" -gt "$(date -d '2002-01-01' +%s)" ] ||
    fail "closing the window did not write the settings file"
note "passed"
