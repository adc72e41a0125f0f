#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Double-clicks, as many people click everything: on a picture button or a link a
# double-click counts as one click. Next moves one step, not two; from step 2 it opens
# step 3 without trying to create an account from the empty page; a link opens once.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# on_step N CONTROL LINK: step N, and only step N, is on show. The window handles input
# in order, so once a click on CONTROL, a link of step N's page, has opened LINK, the
# clicks before it have been handled too.
on_step() {
    expect_link_opened "$3" click_control "$2"
    local step
    for step in 1 2 3 4 5; do
        if [ "$step" -ne "$1" ] && step_is_current "$step"; then
            fail "step $step is on show, expected step $1"
        fi
    done
    step_is_current "$1" || fail "step $1 is not on show"
}

session_start double-click
start_display
prepare_wizard
launch_wizard

demonstration_mail=$(mail_link "$DEMO_SUBJECT")
sample_page="$SERVICE_HOST/$DEMO_WINDOW.html"

# A picture and a label that open links.
expect_link_opened "$SERVICE_HOST/" double_click_control imgskeinpostwebsite
expect_link_opened "$SERVICE_HOST/index.html" double_click_control Label7

double_click_control but8
wait_step 2
on_step 2 Image3 "$sample_page"
expect_link_opened "$demonstration_mail" double_click_control Label1

# From step 2 the second click would otherwise leave step 3 at once for step 4 and check
# the empty entries: a message box, which would also keep the click on the terms note
# from reaching the window.
double_click_control but8
wait_step 3
on_step 3 Label19 "$SERVICE_HOST/terms.html"
has_other_window && fail "a message box opened: the double-click started an account creation"

expected_links=$(printf '%s\n' "$SERVICE_HOST/" "$SERVICE_HOST/index.html" "$sample_page" "$demonstration_mail" \
    "$SERVICE_HOST/terms.html")
[ "$(cat "$OPENED_LINKS")" = "$expected_links" ] || fail "opened links: $(cat "$OPENED_LINKS")"
note "passed"
