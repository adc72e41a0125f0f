#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A wizard whose network module is missing, or is no library: the sign-up fails as a
# service that cannot be reached does (the wizard stays on step 3, nothing is sent or
# recorded), the window goes on working, and standard error names the file and why it
# could not be loaded. Once the module is back in its place, the next try creates the
# account without a restart.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly NAME=Mod_1 PASSWORD=loaded1 EMAIL=module@example.org

# try_sign_up_without_module REASON: a sign-up with the module in its broken state.
try_sign_up_without_module() {
    click_control but8
    close_message_box  # "Could not connect to the Skeinpost service. ..."
    step_is_current 3 || fail "the wizard left step 3 without its network module"
    [ "$(script_requests new_account)" -eq 0 ] || fail "a request was sent without the network module"
    wait_until "$SESSION_WAIT_SECONDS" "the failure line on standard error" \
        grep -qF "cannot load the network module $WIZARD_DIR/$NETWORK_MODULE: $1" "$SESSION_DIR/wizard.log"
    expect_link_opened "$SERVICE_HOST/terms.html" click_control Label19  # the page still works
}

session_start network-module
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
mv "$WIZARD_DIR/$NETWORK_MODULE" "$SESSION_DIR/module.saved"
launch_wizard
go_to_step but8 2
go_to_step but8 3
fill_account "$NAME" "$PASSWORD" "$EMAIL"

note "the module is missing"
try_sign_up_without_module "no such file"

note "the module is no library"
printf 'not a library\n' >"$WIZARD_DIR/$NETWORK_MODULE"
try_sign_up_without_module "Cannot load library"

note "the module is back"
cp "$SESSION_DIR/module.saved" "$WIZARD_DIR/$NETWORK_MODULE"
click_control but8
close_message_box  # "The account was created sucessfully!"
wait_step 4
expect_network_module_mapped "$WIZARD_DIR/$NETWORK_MODULE"

click_control but6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 0 "$EMAIL"
note "passed"
