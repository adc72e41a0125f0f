#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# First run, no settings file: steps 1 to 5 with every link, an account created through
# the stand-in service (the network module loaded from beside the program at that first
# request, not before), and the exit step, which ends the program and leaves the
# settings file.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly NAME=Abc_9 PASSWORD=secret42 EMAIL='ann+e2e@example.org'
readonly TYPE_POSITION=2 TYPE_NAME=business_m

session_start first-run
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
launch_wizard

# A write to a connection the service has closed fails; it does not end the program.
sig_ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$WIZARD_PID/status")
(((16#$sig_ignored >> ($(kill -l PIPE) - 1)) & 1)) || fail "SIGPIPE is not ignored (SigIgn $sig_ignored)"

# The network module is loaded at the first request, not before.
expect_network_module_unmapped

# Centred on the 1024 x 768 screen at its outer size; a bare X server adds no frame.
read -r left top width height <<<"$(window_geometry "$WIZARD_WINDOW")"
[ "$left $top $width $height" = "159 91 706 586" ] ||
    fail "window at $left,$top size ${width}x$height, expected 159,91 size 706x586"

expect_link_opened "$SERVICE_HOST/index.html" click_control Label7
expect_link_opened "$SERVICE_HOST/" click_control imgskeinpostwebsite

go_to_step but8 2
expect_link_opened "$(mail_link "$DEMO_SUBJECT")" click_control Label1
expect_link_opened "$SERVICE_HOST/$DEMO_WINDOW.html" click_control Image3

go_to_step but8 3
expect_link_opened "$SERVICE_HOST/terms.html" click_control Label19
create_account "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
expect_network_module_mapped "$WIZARD_DIR/$NETWORK_MODULE"

if [ "$(script_requests new_account)" -ne 1 ] || [ "$(script_requests signup_close)" -ne 1 ]; then
    fail "expected one new_account and one signup_close request: $(cat "$SESSION_DIR/standin.log")"
fi
# The "+" of the address went out encoded: the service stored it, not a blank.
expect_service_record "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_NAME"

# The subject as close to "Abc_9, window1, secret42" as a valid link can be: blanks encoded.
expect_link_opened "mailto:$UPDATE_MAILBOX?subject=$NAME,%20window1,%20$PASSWORD" click_control Label14

# The snippet, copied as a user copies it, loads the content window from the service.
click_control Edit3
press_keys ctrl+a ctrl+c
snippet=$(clipboard_text) || fail "nothing could be read from the clipboard"
script_url="$SERVICE_HOST/A/b/$NAME/window1/window1.js"
[ "$snippet" = "<script src=\"$script_url\"></script>" ] || fail "install snippet: $snippet"
[[ $(fetch "$script_url") == 'document.write('* ]] || fail "the content window script did not load"

go_to_step but8 5
login_url="$SERVICE_HOST/bin/adminaccounts.exe?cmd=login&ui=none&account_name=$NAME&account_password=$PASSWORD"
expect_link_opened "$login_url" click_control but11
admin_page=$(fetch "$login_url")
for shown in "<h1>Administration of $NAME</h1>" "<td>$TYPE_NAME</td>" "<td>$EMAIL</td>"; do
    [[ $admin_page == *"$shown"* ]] || fail "the administration page does not show $shown"
done

click_control but6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL"
mode=$(stat -c %a "$WIZARD_DIR/ravelkit.ini")
[ "$mode" = 600 ] || fail "the settings file has mode $mode, expected 600"
note "passed"
