#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The wizard as a screen reader meets it: on a session bus of its own with the
# accessibility bus (AT-SPI) running, the picture buttons are push buttons with their
# names and states, presses through their accessible actions move the wizard or open
# links, a disabled button offers no press, and a screen reader's user can create
# an account, answer the message box and leave through the exit step.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# shellcheck source=lib/accessibility_bus.sh
source "$(dirname "$0")/lib/accessibility_bus.sh"
run_on_private_bus 150 "$@"

readonly NAME=Blind_1 PASSWORD=secret42 EMAIL='reader@example.org'
readonly WEB_ADDRESS=${SERVICE_HOST#http://}

session_start accessibility
start_display
start_standin "$SESSION_DIR/accounts.txt"
start_accessibility_bus
prepare_wizard
WIZARD_ENVIRONMENT=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
launch_wizard

accessible expect dialog Ravelkit showing
for button in introduction demonstration exit next; do
    accessible expect 'push button' "$button" showing enabled
done
for button in 'create account' 'test account' 'manage account'; do
    accessible expect 'push button' "$button" showing disabled
done
accessible expect 'push button' previous hidden
accessible expect link "Jump to $WEB_ADDRESS" showing enabled
accessible expect link "$WEB_ADDRESS" showing enabled
accessible expect text introduction showing

expect_link_opened "$SERVICE_HOST/index.html" accessible press link "$WEB_ADDRESS"

accessible press 'push button' next
accessible expect text 'demonstration: send an e-mail' showing
accessible expect text introduction hidden
accessible expect 'push button' previous showing enabled
step_is_current 2 || fail "step 2 is not on show"

# A disabled button offers no press; a link does.
accessible no-press 'push button' 'test account'
expect_link_opened "$(mail_link "$DEMO_SUBJECT")" \
    accessible press link '(Click here to pop up your e-mail client)'
accessible expect text 'demonstration: send an e-mail' showing
step_is_current 2 || fail "the link moved the wizard"

# An account, created by ear: the fields named by their labels, the box's OK pressed.
create_account_by_ear "$NAME" "$PASSWORD" "$EMAIL"
accessible press 'push button' OK
accessible expect text 'test account' showing
step_is_current 4 || fail "step 4 is not on show"
expect_service_record "$NAME" "$PASSWORD" "$EMAIL" basic

accessible press 'push button' exit
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 0 "$EMAIL"
note "passed"
