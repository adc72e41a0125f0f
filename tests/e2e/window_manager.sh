#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# On a desktop with a window manager (openbox) the window's outer frame, border and
# caption included, is 706 x 586 and centred on the 1024 x 768 screen at (159, 91), on
# every start: the frame the window manager adds is taken off the client area, however
# late the window manager tells it. The frame has that size from the moment it is
# mapped: the window is never shown at another size first.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

readonly STARTS=5 EXPECTED_FRAME="159 91 706 586"

# The window manager's frame window: the wizard's window lies in it.
frame_window() {
    xwininfo -tree -id "$WIZARD_WINDOW" | awk '/Parent window id:/ { print $4 }'
}

# frame_sizes WINDOW: "WIDTH HEIGHT" of each configuration the X server reported for the
# window, from the one in force when it was mapped on, as the root window's log holds them.
frame_sizes() {
    awk -v window="$1" '
        /^[A-Za-z]+Notify event/ { kind = $1; next }
        kind == "ConfigureNotify" && $0 ~ ("window " window ",") {
            match($0, /width [0-9]+, height [0-9]+/)
            split(substr($0, RSTART, RLENGTH), size, /[ ,]+/)
            last = size[2] " " size[4]
            if (mapped) print last
        }
        kind == "MapNotify" && $0 ~ ("window " window ",") && !mapped { mapped = 1; print last }
        { kind = "" }' "$SESSION_DIR/root-events.log"
}

session_start window-manager
start_display
start_window_manager
prepare_wizard
# Every window created, configured and mapped on the screen, in order, as it happens.
stdbuf -oL xev -root -event substructure >"$SESSION_DIR/root-events.log" 2>&1 &
ROOT_EVENTS_PID=$!
for ((start = 1; start <= STARTS; start++)); do
    rm -f "$WIZARD_DIR/ravelkit.ini"
    launch_wizard
    wait_until "$SESSION_WAIT_SECONDS" "the window manager's frame around the window" frame_settled "$WIZARD_WINDOW"
    [ "$FRAME" = "$EXPECTED_FRAME" ] ||
        fail "start $start: outer frame at left, top, width, height $FRAME (frame $(frame_extents "$WIZARD_WINDOW")), expected $EXPECTED_FRAME"
    sizes=$(frame_sizes "$(frame_window)" | sort -u | paste -sd,)
    [ "$sizes" = "706 586" ] || fail "start $start: the frame was shown at the sizes $sizes, expected only 706 586"
    note "start $start: outer frame $FRAME, frame extents $(frame_extents "$WIZARD_WINDOW"), the same from the first frame"
    request_window_close
    wait_wizard_exit
done
stop_process "$ROOT_EVENTS_PID"
note "passed"
