#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The portable archive as a user gets it: unpacked into a folder whose name holds a
# blank, run from there by an ordinary user (nobody, when the run starts as root) against
# the stand-in service. The program loads its network module from beside itself at the
# first request, not before; the account is created, and the settings file lies beside
# the program.
# Usage: portable_layout.sh --package FILE.tar.gz --standin FILE --close-request FILE
#        --port N --update-mailbox ADDRESS --demo-window NAME --demo-subject TEXT
set -euo pipefail
# shellcheck source=../e2e/lib/start_run.sh
source "$(dirname "$0")/../e2e/lib/start_run.sh" "$@"
[ -n "${WIZARD_PACKAGE:-}" ] || { echo "give the archive with --package FILE.tar.gz" >&2; exit 2; }

readonly NAME=Port_4 PASSWORD=tar4ever EMAIL=portable@example.org TYPE_POSITION=3

SESSION_USER=$(ordinary_user)

session_start portable-layout
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_desktop
unpacked="$SESSION_DIR/unpacked here"
mkdir "$unpacked"
tar -C "$unpacked" -xzf "$WIZARD_PACKAGE"
WIZARD_DIR="$unpacked/$(basename "$WIZARD_PACKAGE" .tar.gz)"
chown -R "$SESSION_USER:" "$unpacked"
note "running $WIZARD_DIR/ravelkit as $SESSION_USER"

launch_wizard
go_to_step but8 2
go_to_step but8 3
expect_network_module_unmapped
create_account "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
expect_network_module_mapped "$WIZARD_DIR/$NETWORK_MODULE"
click_control but6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL"
note "passed"
