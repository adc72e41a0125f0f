#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A link clicked just before the exit step, as someone who opens the log-in page and is
# done with the wizard does: the desktop's opener may still be busy when the wizard ends
# (xdg-open runs the browser until it closes, on a desktop it does not know). It goes on
# and opens the link after the wizard has ended with status 0, and the wizard writes
# nothing about it.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# The recording xdg-open, four seconds slow.
slow_opener() {
    cat >"$SESSION_DIR/bin/xdg-open" <<SCRIPT
#!/bin/sh
sleep 4
printf '%s\n' "\$1" >>'$OPENED_LINKS'
SCRIPT
}

session_start link-before-exit
start_display
prepare_wizard
slow_opener
launch_wizard

click_control Label7
click_control but6
wait_wizard_exit
[ "$(link_count)" -eq 0 ] || fail "the link was opened before the wizard ended: the run shows nothing"
wait_until "$SESSION_WAIT_SECONDS" "the link to open after the wizard has ended" links_more_than 0
[ "$(cat "$OPENED_LINKS")" = "$SERVICE_HOST/index.html" ] || fail "opened links: $(cat "$OPENED_LINKS")"
if [ -s "$SESSION_DIR/wizard.log" ]; then
    fail "the wizard wrote: $(cat "$SESSION_DIR/wizard.log")"
fi
note "passed"
