#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The wizard on a Wayland desktop: a headless weston of its own (no X display), Qt's
# Wayland platform, driven through the accessibility bus as a headless compositor has no
# keyboard or pointer. Step 1 shows at its outer size of 706 x 586 from the first frame
# on, an account is created against the stand-in, its box is a child of the wizard's
# window, the exit step ends the program with status 0 and leaves the settings file; the
# program writes no warning. The account-type list is left alone: weston without a seat
# gives Qt no input device, and opening the list's popup without one ends the program in
# a crash inside Qt's Wayland plugin (Qt 6.4); a real desktop always has a seat.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"
# shellcheck source=lib/accessibility_bus.sh
source "$(dirname "$0")/lib/accessibility_bus.sh"
run_on_private_bus 100 "$@"

# shellcheck source=lib/wayland_client.sh
source "$(dirname "$0")/lib/wayland_client.sh"

readonly NAME=Wayla_1 PASSWORD=secret42 EMAIL='way@example.org'
readonly BACKGROUND=204060

# weston with its headless backend on a 1024 x 768 output, in the runtime folder of the
# run, a plain background and no panel. It draws with pixman, so that its screenshooter
# (offered with --debug) has pixels to read.
start_compositor() {
    cat >"$SESSION_DIR/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff$BACKGROUND
panel-position=none
locking=false
INI
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$SESSION_DIR/runtime" \
        weston --config="$SESSION_DIR/weston.ini" --backend=headless-backend.so --use-pixman \
        --width="$SCREEN_WIDTH" --height="$SCREEN_HEIGHT" --socket="$WAYLAND_SOCKET" --debug \
        >"$SESSION_DIR/compositor.log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_compositor weston
}

# What the compositor shows, as a picture: the output's screenshot.
screenshot() {
    rm -rf "$SESSION_DIR/shot"
    mkdir "$SESSION_DIR/shot"
    (cd "$SESSION_DIR/shot" && env -u DISPLAY XDG_RUNTIME_DIR="$SESSION_DIR/runtime" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
    ls "$SESSION_DIR"/shot/*.png
}

# "WIDTH HEIGHT" of what lies on the plain background of a screenshot.
shown_size() {
    convert "$1" -bordercolor "#$BACKGROUND" -border 1 -trim +repage -format '%w %h' info:
}

# "WIDTH HEIGHT" of what the compositor shows on its background now.
shown_now() {
    shown_size "$(screenshot)"
}

# The compositor has drawn its background and the window on it, and two screenshots a
# moment apart show the same; its size is kept in SHOWN.
screen_settled() {
    settled "$SESSION_DIR/shown" shown_now || return 1
    SHOWN=$(<"$SESSION_DIR/shown")
    [ "$SHOWN" != "$SCREEN_WIDTH $SCREEN_HEIGHT" ]
}

session_start wayland
prepare_wizard
start_compositor
start_standin "$SESSION_DIR/accounts.txt"
start_accessibility_bus
launch_wayland_wizard

check_wizard_toplevel
wait_until "$SESSION_WAIT_SECONDS" "the window on the screen" screen_settled
read -r shown_width shown_height <<<"$SHOWN"
[ "$shown_width x $shown_height" = "706 x 586" ] ||
    fail "the window shows at $shown_width x $shown_height on the screen, expected 706 x 586"
note "window $WIZARD_TOPLEVEL: 706 x 586 from its first frame, $shown_width x $shown_height on the screen"

accessible expect 'push button' next showing enabled
accessible press 'push button' next
accessible expect text 'demonstration: send an e-mail' showing
create_account_by_ear "$NAME" "$PASSWORD" "$EMAIL"
check_box_is_child
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 0 "$EMAIL"
accessible press 'push button' OK
accessible expect text 'test account' showing
if [ "$(script_requests new_account)" -ne 1 ] || [ "$(script_requests signup_close)" -ne 1 ]; then
    fail "expected one new_account and one signup_close request: $(cat "$SESSION_DIR/standin.log")"
fi
expect_service_record "$NAME" "$PASSWORD" "$EMAIL" basic

accessible press 'push button' exit
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 0 "$EMAIL"
check_no_warnings
note "passed"
