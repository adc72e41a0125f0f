# shellcheck shell=bash
# shellcheck disable=SC2034,SC2153  # the session's variables (session.sh), shared with the run
# The wizard as a client of a headless Wayland compositor that a run starts (weston,
# GNOME's mutter), with no X display, driven through the accessibility bus, as a headless
# compositor has no keyboard or pointer. Sourced after accessibility_bus.sh. The run's
# compositor listens on WAYLAND_SOCKET in the run's runtime folder; its process is
# WINDOW_MANAGER_PID and its output goes to $SESSION_DIR/compositor.log.

readonly WAYLAND_SOCKET=wayland-ravelkit

compositor_ready() {
    process_running "$WINDOW_MANAGER_PID" || fail "the compositor ended: $(tail -n 20 "$SESSION_DIR/compositor.log")"
    [ -S "$SESSION_DIR/runtime/$WAYLAND_SOCKET" ]
}

wait_compositor() {
    wait_until "$SESSION_WAIT_SECONDS" "the compositor to take clients" compositor_ready
    note "$1 on $WAYLAND_SOCKET"
}

# launch_wayland_wizard [NAME=VALUE...]: the prepared wizard on the compositor, with its
# Wayland requests logged (WAYLAND_DEBUG) among its other output, and no desktop named
# unless a NAME=VALUE names one.
# shellcheck disable=SC2120  # the weston run starts it without any
launch_wayland_wizard() {
    env -u DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u BROWSER -u DEFAULT_BROWSER -u SESSION_MANAGER \
        PATH="$SESSION_DIR/bin:$PATH" XDG_RUNTIME_DIR="$SESSION_DIR/runtime" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LANG=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" \
        "$WIZARD_DIR/ravelkit" >"$SESSION_DIR/wizard.log" 2>&1 &
    WIZARD_PID=$!
    accessible expect dialog Ravelkit showing
    accessible expect text introduction showing
}

# The client's Wayland requests ("-> object.request(arguments)"), one a line.
requests() {
    sed -n 's/^\[[ 0-9.]*\] *-> //p' "$SESSION_DIR/wizard.log"
}

# The object that the first request matching a pattern made, from its line: "new id
# xdg_surface@14" gives xdg_surface@14. Here and below every command of a pipe reads its
# input to the end: one that stopped early would end the pipe in a failure.
made_by() {
    requests | grep -e "$1" | sed -n '1s/.*new id \([a-z_0-9]*@[0-9]*\).*/\1/p'
}

# The window's first surface is its first toplevel, kept in WIZARD_TOPLEVEL; its window
# geometry is 706 x 586 from the first frame on, and never anything else.
check_wizard_toplevel() {
    local surface sizes
    surface=$(made_by 'get_xdg_surface(')
    WIZARD_TOPLEVEL=""
    [ -z "$surface" ] || WIZARD_TOPLEVEL=$(made_by "^$surface\.get_toplevel(")
    [ -n "$WIZARD_TOPLEVEL" ] || fail "no toplevel surface among the requests"
    sizes=$(requests | sed -n "s/^$surface\.set_window_geometry(\(.*\))$/\1/p" | sort -u | paste -sd ' ')
    [ "$sizes" = "0, 0, 706, 586" ] || fail "the window was given the geometries $sizes, expected only 0, 0, 706, 586"
}

# The box on show is a child of the wizard's window.
check_box_is_child() {
    requests | grep -e "^xdg_toplevel@[0-9]*\.set_parent($WIZARD_TOPLEVEL)$" >/dev/null ||
        fail "the message box is not a child of the wizard's window: $(requests | grep 'set_parent' || echo no set_parent)"
}

# Everything the program wrote besides the logged requests and events is a warning.
check_no_warnings() {
    local written
    written=$(grep -v '^\[[ 0-9.]*\] ' "$SESSION_DIR/wizard.log" || true)
    [ -z "$written" ] || fail "the wizard wrote: $written"
}
