#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The success box, on a desktop with a window manager (openbox): it belongs to the
# wizard's window (transient for it, modal) and opens centred on the screen, and the
# account is in the settings file while it is open. The wizard killed then (a crash, a
# power cut, a logout) has lost nothing: the next run opens with the account, every step
# unlocked, and creates no second one.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly NAME=Kept_1 PASSWORD=secret42 EMAIL='kept@example.org' TYPE_POSITION=3
readonly ACCOUNT=("$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL")

session_start success-box
start_display
start_window_manager
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
launch_wizard
# Moved aside by the user, so that a box centred on the window would not be centred on
# the screen.
xdotool windowmove --sync "$WIZARD_WINDOW" 20 30
go_to_step but8 2
go_to_step but8 3
fill_account "$NAME" "$PASSWORD" "$EMAIL"
choose_account_type "$TYPE_POSITION"
click_control but8
BOX=$(wait_other_window "the success box")

transient_for=$(xprop -id "$BOX" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ "$transient_for" = "$(printf '0x%x' "$WIZARD_WINDOW")" ] ||
    fail "the box is transient for '$transient_for', not for the wizard's window $(printf '0x%x' "$WIZARD_WINDOW")"
xprop -id "$BOX" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the box is not modal"
wait_until "$SESSION_WAIT_SECONDS" "the window manager's frame around the box" frame_settled "$BOX"
readonly BOX_FRAME=$FRAME
read -r box_left box_top box_width box_height <<<"$BOX_FRAME"
centre_x=$((box_left + box_width / 2)) centre_y=$((box_top + box_height / 2))
if [ $((centre_x - SCREEN_WIDTH / 2)) -gt 1 ] || [ $((SCREEN_WIDTH / 2 - centre_x)) -gt 1 ] ||
    [ $((centre_y - SCREEN_HEIGHT / 2)) -gt 1 ] || [ $((SCREEN_HEIGHT / 2 - centre_y)) -gt 1 ]; then
    fail "the box's frame $BOX_FRAME is not centred on the screen"
fi
note "the box: transient for the wizard, modal, frame $BOX_FRAME; the wizard at $(window_geometry "$WIZARD_WINDOW")"

# The account is on disk before the user has answered the box.
expect_settings "$WIZARD_DIR/ravelkit.ini" "${ACCOUNT[@]}"
kill -KILL "$WIZARD_PID"
wait "$WIZARD_PID" 2>/dev/null || true
WIZARD_PID=""
expect_settings "$WIZARD_DIR/ravelkit.ini" "${ACCOUNT[@]}"

# The next run opens on step 1 with the account: straight to step 4 with its subject.
launch_wizard
go_to_step but4 4
expect_link_opened "$(mail_link "$NAME,%20window1,%20$PASSWORD")" click_control Label14
go_to_step but3 3
go_to_step but8 4
[ "$(script_requests new_account)" -eq 1 ] || fail "the next run created the account again: $(cat "$SESSION_DIR/standin.log")"
request_window_close
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "${ACCOUNT[@]}"
note "passed"
