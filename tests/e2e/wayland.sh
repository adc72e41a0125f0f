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

readonly NAME=Wayla_1 PASSWORD=secret42 EMAIL='way@example.org'
readonly SOCKET=wayland-ravelkit BACKGROUND=204060

compositor_ready() {
    process_running "$WINDOW_MANAGER_PID" || fail "weston ended: $(cat "$SESSION_DIR/weston.log")"
    [ -S "$SESSION_DIR/runtime/$SOCKET" ]
}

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
        --width="$SCREEN_WIDTH" --height="$SCREEN_HEIGHT" --socket="$SOCKET" --debug \
        >"$SESSION_DIR/weston.log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "weston to take clients" compositor_ready
    note "weston on $SOCKET"
}

# The prepared wizard on weston, with its Wayland requests logged (WAYLAND_DEBUG) among
# its other output.
launch_wayland_wizard() {
    env -u DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u BROWSER -u DEFAULT_BROWSER -u SESSION_MANAGER \
        PATH="$SESSION_DIR/bin:$PATH" XDG_RUNTIME_DIR="$SESSION_DIR/runtime" WAYLAND_DISPLAY="$SOCKET" \
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LANG=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$WIZARD_DIR/ravelkit" >"$SESSION_DIR/wizard.log" 2>&1 &
    WIZARD_PID=$!
    accessible expect dialog Ravelkit showing
    accessible expect text introduction showing
}

# What the compositor shows, as a picture: the output's screenshot.
screenshot() {
    rm -rf "$SESSION_DIR/shot"
    mkdir "$SESSION_DIR/shot"
    (cd "$SESSION_DIR/shot" && env -u DISPLAY XDG_RUNTIME_DIR="$SESSION_DIR/runtime" WAYLAND_DISPLAY="$SOCKET" \
        timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
    ls "$SESSION_DIR"/shot/*.png
}

# "WIDTH HEIGHT" of what lies on the plain background of a screenshot.
shown_size() {
    convert "$1" -bordercolor "#$BACKGROUND" -border 1 -trim +repage -format '%w %h' info:
}

# The compositor has drawn its background and the window on it, and two screenshots a
# moment apart show the same; its size is kept in SHOWN.
screen_settled() {
    local first
    first=$(shown_size "$(screenshot)")
    [ "$first" != "$SCREEN_WIDTH $SCREEN_HEIGHT" ] || return 1
    sleep 0.2
    SHOWN=$(shown_size "$(screenshot)")
    [ "$SHOWN" = "$first" ]
}

# The client's Wayland requests ("-> object.request(arguments)"), one a line.
requests() {
    sed -n 's/^\[[ 0-9.]*\] *-> //p' "$SESSION_DIR/wizard.log"
}

# The object that a request made, from its line: "new id xdg_surface@14" gives xdg_surface@14.
made_by() {
    requests | grep -m 1 "$1" | sed -n 's/.*new id \([a-z_]*@[0-9]*\).*/\1/p'
}

session_start wayland
prepare_wizard
start_compositor
start_standin "$SESSION_DIR/accounts.txt"
start_accessibility_bus
launch_wayland_wizard

# The window's first surface is its first toplevel; its size is the same from the first
# frame on.
wizard_surface=$(made_by 'get_xdg_surface(')
wizard_toplevel=$(requests | grep -m 1 "^$wizard_surface\.get_toplevel(" | sed -n 's/.*new id \([a-z_]*@[0-9]*\).*/\1/p')
if [ -z "$wizard_surface" ] || [ -z "$wizard_toplevel" ]; then
    fail "no toplevel surface among the requests"
fi
sizes=$(requests | sed -n "s/^$wizard_surface\.set_window_geometry(\(.*\))$/\1/p" | sort -u | paste -sd ' ')
[ "$sizes" = "0, 0, 706, 586" ] || fail "the window was given the geometries $sizes, expected only 0, 0, 706, 586"
wait_until "$SESSION_WAIT_SECONDS" "the window on the screen" screen_settled
read -r shown_width shown_height <<<"$SHOWN"
[ "$shown_width x $shown_height" = "706 x 586" ] ||
    fail "the window shows at $shown_width x $shown_height on the screen, expected 706 x 586"
note "window $wizard_toplevel: 706 x 586 from its first frame, $shown_width x $shown_height on the screen"

accessible expect 'push button' next showing enabled
accessible press 'push button' next
accessible expect text 'demonstration: send an e-mail' showing
create_account_by_ear "$NAME" "$PASSWORD" "$EMAIL"
requests | grep -q "^xdg_toplevel@[0-9]*\.set_parent($wizard_toplevel)$" ||
    fail "the message box is not a child of the wizard's window: $(requests | grep 'set_parent' || echo no set_parent)"
expect_file_bytes "$WIZARD_DIR/ravelkit.ini" "$NAME\r\n$PASSWORD\r\n1\r\n0\r\n$EMAIL\r\n"
accessible press 'push button' OK
accessible expect text 'test account' showing
if [ "$(script_requests new_account)" -ne 1 ] || [ "$(script_requests signup_close)" -ne 1 ]; then
    fail "expected one new_account and one signup_close request: $(cat "$SESSION_DIR/standin.log")"
fi
grep -qxF "$NAME"$'\t'"$PASSWORD"$'\t'"$EMAIL"$'\t'basic$'\t'window1$'\t'"$PASSWORD"$'\t' \
    "$SESSION_DIR/accounts.txt" || fail "the service's record of $NAME: $(cat "$SESSION_DIR/accounts.txt")"

accessible press 'push button' exit
wait_wizard_exit
expect_file_bytes "$WIZARD_DIR/ravelkit.ini" "$NAME\r\n$PASSWORD\r\n1\r\n0\r\n$EMAIL\r\n"
# Everything the program wrote besides the logged requests and events is a warning.
if grep -v '^\[[ 0-9.]*\] ' "$SESSION_DIR/wizard.log" | grep -q .; then
    fail "the wizard wrote: $(grep -v '^\[[ 0-9.]*\] ' "$SESSION_DIR/wizard.log")"
fi
note "passed"
