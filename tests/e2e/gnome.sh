#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The wizard on GNOME's own compositor, mutter (headless, Wayland only, a 1024 x 768
# virtual monitor), as a GNOME user starts it: Qt's Wayland platform with the desktop
# named GNOME, so that Qt loads its GTK platform theme and with it GTK. The program is
# one application on the accessibility bus, Qt's (GTK's own bridge, which would register
# an empty second one, stays off), and the browser it starts keeps its own bridge (and
# gets no token of the wizard's own start); its window is 706 x 586 from the first frame
# on and is named "Ravelkit" (its application id, as no desktop entry is installed); the
# box that step 3's empty entries bring is a modal dialog of the wizard's window, which mutter centres over it (through
# GNOME's gtk_shell1, as Qt 6.4 speaks no protocol for modal dialogs); the exit step
# ends the program with status 0 and leaves the settings file; the program writes no
# warning. mutter has GNOME Shell's setting for boxes (attached to their windows), in a
# settings file of the run's own.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"
# shellcheck source=lib/accessibility_bus.sh
source "$(dirname "$0")/lib/accessibility_bus.sh"
run_on_private_bus 100 "$@"

# shellcheck source=lib/wayland_client.sh
source "$(dirname "$0")/lib/wayland_client.sh"

# A recording xdg-open that also notes whether the program it starts (the browser) would
# find GTK's accessibility bridge switched off, or the desktop's token of the wizard's own
# start.
record_browser_environment() {
    cat >"$SESSION_DIR/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\${NO_AT_BRIDGE-unset} \${XDG_ACTIVATION_TOKEN-unset}" >'$SESSION_DIR/browser-environment'
printf '%s\n' "\$1" >>'$OPENED_LINKS'
EOF
}

# mutter with a home of the run's own, GNOME Shell's settings in a key file there, and
# what it decides about placing windows in its log.
start_compositor() {
    local home="$SESSION_DIR/mutter-home"
    mkdir -p "$home/.config/glib-2.0/settings"
    cat >"$home/.config/glib-2.0/settings/keyfile" <<'KEYFILE'
[org/gnome/mutter]
attach-modal-dialogs=true
KEYFILE
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$SESSION_DIR/runtime" GSETTINGS_BACKEND=keyfile \
        MUTTER_DEBUG=placement \
        mutter --headless --wayland --no-x11 --virtual-monitor "${SCREEN_WIDTH}x$SCREEN_HEIGHT" \
        --wayland-display="$WAYLAND_SOCKET" >"$SESSION_DIR/compositor.log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_compositor mutter
}

# mutter has placed a box, as a dialog, over its parent.
readonly BOX_PLACED='PLACEMENT: Centered window W[0-9]+ over transient parent'
box_over_wizard() {
    grep -qE "$BOX_PLACED" "$SESSION_DIR/compositor.log"
}

# placed_or_ended N PID: mutter has placed boxes over their parents more than N times, or
# the program PID has ended.
placed_or_ended() {
    [ "$(grep -cE "$BOX_PLACED" "$SESSION_DIR/compositor.log")" -gt "$1" ] || ! process_running "$2"
}

session_start gnome
prepare_wizard
record_browser_environment
start_compositor
start_accessibility_bus
launch_wayland_wizard XDG_CURRENT_DESKTOP=GNOME XDG_ACTIVATION_TOKEN=token-of-the-wizards-start
grep -q '/libgtk-3\.so' "/proc/$WIZARD_PID/maps" ||
    fail "GTK is not loaded: is Qt's GTK platform theme (qt6-gtk-platformtheme) installed?"
accessible one-application "$WIZARD_PID"
note "one application on the accessibility bus, with GTK loaded"
expect_link_opened "$SERVICE_HOST/index.html" accessible press link "${SERVICE_HOST#http://}"
[ "$(cat "$SESSION_DIR/browser-environment")" = "unset unset" ] ||
    fail "the browser is started with NO_AT_BRIDGE and XDG_ACTIVATION_TOKEN: $(cat "$SESSION_DIR/browser-environment")"
check_wizard_toplevel
# Started from its folder, with no desktop entry to name it, the window goes by the
# application's name, which is what GNOME's top bar shows for it.
app_ids=$(requests | sed -n "s/^$WIZARD_TOPLEVEL\.set_app_id(\"\(.*\)\")$/\1/p" | sort -u | paste -sd ' ')
[ "$app_ids" = Ravelkit ] || fail "the window's application id is '$app_ids', expected Ravelkit"

accessible press 'push button' next
accessible expect text 'demonstration: send an e-mail' showing
accessible press 'push button' next
accessible expect text 'account name:' showing enabled
accessible press 'push button' next
accessible expect label 'The account name has to be longer than 3 characters.' showing
check_box_is_child
wait_until "$SESSION_WAIT_SECONDS" "mutter to place the box over the wizard's window (the program's gtk_shell1 requests: \
$(requests | grep -E 'gtk_(shell|surface)1' || echo none for gtk_shell1))" box_over_wizard
note "mutter: $(grep -m 1 -oE 'Centered window W[0-9]+ over transient parent' "$SESSION_DIR/compositor.log")"
accessible press 'push button' OK
accessible expect text 'account name:' showing enabled

accessible press 'push button' exit
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" '' '' 0 -1 ''
check_no_warnings

# A box that a program asks to mark twice, at each of two showings: mutter, which ends the
# connection of a client that asks for a second gtk_surface1 of one surface, is asked once
# per surface, and places the box over its window both times. The program shows the box
# again once told that mutter has placed it.
placements=$(grep -cE "$BOX_PLACED" "$SESSION_DIR/compositor.log")
coproc MARKING {
    env -u DISPLAY XDG_RUNTIME_DIR="$SESSION_DIR/runtime" WAYLAND_DISPLAY="$WAYLAND_SOCKET" QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=client LANG=C.UTF-8 "$MARK_BOX_TWICE_BINARY" 2>"$SESSION_DIR/mark-box-twice.log"
}
# Bash forgets a coprocess's id and pipe once it has ended.
# shellcheck disable=SC2153  # MARKING_PID is the coprocess's
marking_pid=$MARKING_PID marking_input=${MARKING[1]}
trap '' PIPE  # the program may just have ended: a word to it then fails, and no more
for showing in 1 2; do
    wait_until "$SESSION_WAIT_SECONDS" "mutter to place the box over its window (showing $showing)" \
        placed_or_ended $((placements + showing - 1)) "$marking_pid"
    process_running "$marking_pid" || break
    { echo placed >&"$marking_input"; } 2>/dev/null || true
done
trap - PIPE
status=0
wait "$marking_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program that marks a box twice ended with status $status: \
$(grep -vE '^\[' "$SESSION_DIR/mark-box-twice.log" || true)"
marks=$(grep -cE -- '-> gtk_shell1@[0-9]+\.get_gtk_surface' "$SESSION_DIR/mark-box-twice.log" || true)
[ "$marks" -eq 2 ] || fail "the box was marked $marks times over two showings, expected 2"
note "a box marked once a showing, twice asked"
note "passed"
