# shellcheck shell=bash
# The desktop session of an end-to-end run, sourced by the runs in tests/e2e and by
# scripts/screenshots.sh: an X server (Xvfb, bare unless a run adds a window manager),
# the stand-in service, and the real wizard copied into a fresh folder (its settings
# file lives beside the executable), driven with xdotool as a person would drive it.
#
# Every wait polls its condition until a deadline; nothing sleeps for long on a guess.
# Everything started here is stopped when the script exits, however it exits.
#
# Links: on Linux the wizard starts the `xdg-open` it finds on PATH, for web pages and
# mailto links alike, with the link's encoded form as its one argument (and reports a link
# as not opened when there is none, or it fails). A stand-in `xdg-open` first on PATH
# therefore records every link the wizard opens, one per line.
#
# Run as a user: with SESSION_USER set to a user name before session_start, the wizard
# runs as that user (through setpriv when it is not the caller, who must then be root),
# with a fresh environment and a home folder of its own ($SESSION_HOME) that the user
# owns, as a person who logs in has. The X server, the stand-in and the driving stay with the
# caller: an Xvfb started without an authority file accepts every local client.
#
# Needs: Xvfb, xdotool, import (ImageMagick), curl, xclip, xprop and xwininfo (x11-utils),
# openbox for the runs under a window manager; and from the caller the
# variables WIZARD_BINARY, STANDIN_BINARY and SERVICE_PORT.

SESSION_WAIT_SECONDS=${SESSION_WAIT_SECONDS:-10}
readonly SCREEN_WIDTH=1024 SCREEN_HEIGHT=768

SESSION_DIR=""
SESSION_NAME=""
SESSION_FAILED=0
XVFB_PID=""
WINDOW_MANAGER_PID=""
STANDIN_PID=""
WIZARD_PID=""
WIZARD_WINDOW=""
WIZARD_DIR=""
OPENED_LINKS=""
WIZARD_ENVIRONMENT=()
WIZARD_LAUNCHER=()
SESSION_USER=${SESSION_USER:-}
SESSION_HOME=""

# --- reporting -------------------------------------------------------------------------

note() {
    printf '[%s] %s\n' "$SESSION_NAME" "$*"
}

# Stops the run: keeps the folder with a picture of the screen and the logs for a look.
fail() {
    SESSION_FAILED=1
    printf '[%s] FAILED: %s\n' "$SESSION_NAME" "$*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
        import -window root "$SESSION_DIR/failure.png" 2>/dev/null || true
    fi
    exit 1
}

# --- waiting ---------------------------------------------------------------------------

# wait_until SECONDS DESCRIPTION COMMAND...: runs COMMAND until it succeeds, or fails the
# run with DESCRIPTION once SECONDS have passed.
wait_until() {
    local seconds=$1 description=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "timed out after ${seconds}s waiting for: $description"
        fi
        sleep 0.05
    done
}

# --- start and stop --------------------------------------------------------------------

# The ordinary user a run gives as SESSION_USER: nobody when the tests run as root (as on
# CI), otherwise the user who runs them.
ordinary_user() {
    if [ "$(id -u)" -eq 0 ]; then
        echo nobody
    else
        id -un
    fi
}

session_start() {
    SESSION_NAME=$1
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-e2e-$SESSION_NAME.XXXXXX")
    if [ -n "$SESSION_USER" ]; then
        # The other user reaches its home, the program and the link recorder in here.
        chmod 755 "$SESSION_DIR"
        SESSION_HOME="$SESSION_DIR/home"
        mkdir -m 700 "$SESSION_HOME"
        chown "$SESSION_USER:" "$SESSION_HOME"
    fi
    trap session_end EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while process_running "$pid" && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
    process_running "$pid" && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
}

session_end() {
    local status=$?
    trap - EXIT INT TERM
    stop_process "$WIZARD_PID"
    stop_process "$STANDIN_PID"
    stop_process "$WINDOW_MANAGER_PID"
    stop_process "$XVFB_PID"
    if [ "$status" -ne 0 ] || [ "$SESSION_FAILED" -ne 0 ]; then
        printf '[%s] kept for a look: %s\n' "$SESSION_NAME" "$SESSION_DIR" >&2
    elif [ -n "$SESSION_DIR" ]; then
        chmod -R u+w "$SESSION_DIR"  # a run may have made folders read-only
        rm -rf "$SESSION_DIR"
    fi
    exit "$status"
}

# A child that has ended stays a zombie until it is waited for; kill -0 still finds it.
process_running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }  # the state follows the program's name in brackets
    [[ $stat != Z* ]]
}

display_ready() {
    [ -s "$SESSION_DIR/display" ]
}

# A display of our own: Xvfb picks a free number and writes it to the file once it
# accepts clients. DISPLAY_OPTIONS, when set, are further options of Xvfb's.
DISPLAY_OPTIONS=()
start_display() {
    Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset "${DISPLAY_OPTIONS[@]}" \
        3>"$SESSION_DIR/display" 2>"$SESSION_DIR/xvfb.log" &
    XVFB_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "Xvfb to start" display_ready
    DISPLAY=":$(head -n 1 "$SESSION_DIR/display")"
    export DISPLAY
    note "X server on $DISPLAY"
}

# A window manager has taken the display once it names its check window on the root.
window_manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# A real desktop's window manager on the display (openbox, with its default settings):
# it frames the wizard's window with a border and a caption.
start_window_manager() {
    mkdir -p "$SESSION_DIR/home"
    HOME="$SESSION_DIR/home" XDG_CONFIG_HOME="$SESSION_DIR/home/.config" XDG_CACHE_HOME="$SESSION_DIR/home/.cache" \
        openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "the window manager to start" window_manager_ready
}

# "LEFT RIGHT TOP BOTTOM" of the frame the window manager put around the window WINDOW.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = \([0-9, ]*\)$/\1/p' | tr -d ,
}

# "LEFT TOP WIDTH HEIGHT" of the outer frame of the window WINDOW: its client area grown
# by the window manager's frame.
outer_frame() {
    local left right top bottom x y width height
    read -r left right top bottom <<<"$(frame_extents "$1")"
    [ -n "$bottom" ] || return 1
    read -r x y width height < <(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }')
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# The window WINDOW is framed and its frame has stopped changing; its place and size are
# kept in FRAME.
frame_settled() {
    settled "$SESSION_DIR/frame" outer_frame "$1" || return 1
    # shellcheck disable=SC2034  # for the caller
    FRAME=$(<"$SESSION_DIR/frame")
}

standin_listening() {
    process_running "$STANDIN_PID" || fail "the stand-in service ended: $(cat "$SESSION_DIR/standin.log")"
    grep -q '^listening on' "$SESSION_DIR/standin.out"
}

# start_standin ACCOUNTS_FILE: the stand-in on SERVICE_PORT; its request log (one line
# per request, passwords masked) goes to standin.log.
start_standin() {
    "$STANDIN_BINARY" --port "$SERVICE_PORT" --accounts "$1" \
        >"$SESSION_DIR/standin.out" 2>"$SESSION_DIR/standin.log" &
    STANDIN_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "the stand-in service to listen on port $SERVICE_PORT" standin_listening
}

# The wizard's own folder with a copy of the program and of the network module it loads
# from beside itself, and the recording xdg-open.
prepare_wizard() {
    WIZARD_DIR="$SESSION_DIR/wizard"
    mkdir -p "$WIZARD_DIR"
    cp "$WIZARD_BINARY" "$WIZARD_DIR/ravelkit"
    cp "$(dirname "$WIZARD_BINARY")/$NETWORK_MODULE" "$WIZARD_DIR/"
    prepare_desktop
}

# The network module's file name, as the program looks for it beside itself (or, in the
# Debian package, in its private library folder).
readonly NETWORK_MODULE=ravelkit-network.so

# mapped_files PID: the files a running process has mapped, one a line (a path may hold
# blanks: everything after the fifth column).
mapped_files() {
    sed -nE 's/^([^ ]+ +){5}(.+)$/\2/p' "/proc/$1/maps" | sort -u
}

# expect_network_module_unmapped: the running wizard has mapped neither its network
# module nor libcurl (before its first request).
expect_network_module_unmapped() {
    local mapped
    mapped=$(mapped_files "$WIZARD_PID" | grep -E "/$NETWORK_MODULE\$|/libcurl[^/]*\.so" || true)
    [ -z "$mapped" ] || fail "mapped before the first request: $mapped"
}

# expect_network_module_mapped FILE: the running wizard has loaded its network module
# from FILE.
expect_network_module_mapped() {
    # grep reads the whole list (no -q): under pipefail a grep that stops at the first
    # match can end the pipeline with the writer's SIGPIPE.
    mapped_files "$WIZARD_PID" | grep -Fx -- "$1" >/dev/null ||
        fail "the wizard has not mapped $1: $(mapped_files "$WIZARD_PID" | grep -E "$NETWORK_MODULE|libcurl" || true)"
}

# What the wizard finds on the desktop: the recording xdg-open first on PATH, and a
# runtime folder of its own. Both belong to the user the wizard runs as.
prepare_desktop() {
    mkdir -p "$SESSION_DIR/bin" "$SESSION_DIR/runtime"
    chmod 700 "$SESSION_DIR/runtime"
    OPENED_LINKS="$SESSION_DIR/opened-links"
    : >"$OPENED_LINKS"
    if [ -n "$SESSION_USER" ]; then
        chown "$SESSION_USER:" "$SESSION_DIR/runtime" "$OPENED_LINKS"
    fi
    cat >"$SESSION_DIR/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>'$OPENED_LINKS'
EOF
    chmod 755 "$SESSION_DIR/bin/xdg-open"
}

# The wizard's visible windows, all titled Ravelkit: its main window, its message boxes
# and the drop-down list's popup, found by the id of the wizard's process (under Wine
# too: the Windows program runs in the process started, whose id its windows carry).
wizard_windows() {
    xdotool search --onlyvisible --pid "$WIZARD_PID" --name '^Ravelkit$' 2>/dev/null
}

find_wizard_window() {
    WIZARD_WINDOW=$(wizard_windows | head -n 1)
    [ -n "$WIZARD_WINDOW" ]
}

# Starts the prepared wizard on the X server, with no desktop environment to consult,
# and no session bus unless WIZARD_ENVIRONMENT (NAME=VALUE words) gives one. Arguments,
# if any, go on its command line. WIZARD_LAUNCHER, when set, is a command put in front of
# the wizard's that ends by exec'ing it (so that WIZARD_PID stays the wizard's), such as
# a network of its own.
# shellcheck disable=SC2120  # most runs start it without any
launch_wizard() {
    local command=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u BROWSER -u DEFAULT_BROWSER
        -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORM -u SESSION_MANAGER PATH="$SESSION_DIR/bin:$PATH")
    if [ -n "$SESSION_USER" ]; then
        command=(env -i DISPLAY="$DISPLAY" HOME="$SESSION_HOME" USER="$SESSION_USER" LOGNAME="$SESSION_USER"
            PATH="$SESSION_DIR/bin:/usr/local/bin:/usr/bin:/bin")
        if [ "$(id -u "$SESSION_USER")" -ne "$(id -u)" ]; then
            # setpriv replaces itself with the program, so WIZARD_PID stays the wizard's.
            command=(setpriv --reuid="$SESSION_USER" --regid="$(id -g "$SESSION_USER")" --clear-groups
                "${command[@]}")
        fi
    fi
    "${command[@]}" XDG_RUNTIME_DIR="$SESSION_DIR/runtime" LANG=C.UTF-8 "${WIZARD_ENVIRONMENT[@]}" \
        "${WIZARD_LAUNCHER[@]}" "$WIZARD_DIR/ravelkit" "$@" >"$SESSION_DIR/wizard.log" 2>&1 &
    WIZARD_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "the wizard's window" find_wizard_window
    wait_step 1
}

wizard_ended() {
    ! process_running "$WIZARD_PID"
}

# The wizard ends by itself (exit step, or closed window); its exit status must be 0.
wait_wizard_exit() {
    wait_until "$SESSION_WAIT_SECONDS" "the wizard to end by itself" wizard_ended
    local status=0
    wait "$WIZARD_PID" || status=$?
    WIZARD_PID=""
    [ "$status" -eq 0 ] || fail "the wizard ended with status $status: $(cat "$SESSION_DIR/wizard.log")"
}

# --- the window ------------------------------------------------------------------------

# "LEFT TOP WIDTH HEIGHT" of a window on the screen.
window_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

# Two clicks closer together than the double-click time (Qt's 400 ms) make a
# double-click, which the wizard counts as one click, as people expect. Clicks meant to
# be separate, such as next and next again, are kept that far apart.
readonly SEPARATE_CLICKS_MS=500
LAST_CLICK_MS=0

wait_for_separate_click() {
    local since=$(($(date +%s%3N) - LAST_CLICK_MS))
    if [ "$since" -lt "$SEPARATE_CLICKS_MS" ]; then
        sleep "$(printf '0.%03d' "$((SEPARATE_CLICKS_MS - since))")"
    fi
}

# click_at X Y: a left click at a point of the wizard's client area.
click_at() {
    wait_for_separate_click
    xdotool mousemove --window "$WIZARD_WINDOW" "$1" "$2" click 1
    LAST_CLICK_MS=$(date +%s%3N)
}

# double_click_at X Y: two left clicks 80 ms apart, well within the double-click time.
double_click_at() {
    wait_for_separate_click
    xdotool mousemove --window "$WIZARD_WINDOW" "$1" "$2" click --repeat 2 --delay 80 1
    LAST_CLICK_MS=$(date +%s%3N)
}

type_text() {
    xdotool type --delay 20 -- "$1"
}

press_keys() {
    xdotool key --clearmodifiers "$@"
}

# A desktop's window manager gives the keyboard to a new window, and back to the window
# beneath a box that closes; a bare X server does neither.
give_wizard_the_keyboard() {
    xdotool windowfocus --sync "$WIZARD_WINDOW"
}

# window_picture [GEOMETRY]: the pixels of the wizard's client area, or of the part of
# it that GEOMETRY (WIDTHxHEIGHT+LEFT+TOP) names, as raw RGB.
window_picture() {
    local part=()
    [ $# -eq 0 ] || part=(-crop "$1")
    import -window "$WIZARD_WINDOW" "${part[@]}" -depth 8 rgb:- 2>/dev/null
}

# settled FILE COMMAND...: what COMMAND shows (a picture of a window or of the screen, a
# frame's place) is the same twice a moment apart: it has finished changing. The last
# showing is kept in FILE.
settled() {
    local kept=$1
    shift
    "$@" >"$kept" || return 1
    sleep 0.2
    "$@" >"$kept.again" || return 1
    cmp -s "$kept.again" "$kept"
}

# "R G B" of one pixel of the wizard's client area.
pixel_at() {
    import -window "$WIZARD_WINDOW" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# A strong blue: the tint of a step button's current picture.
pixel_is_blue() {
    local red blue
    read -r red _ blue < <(pixel_at "$1" "$2") || return 1
    [ -n "$blue" ] && [ "$blue" -ge 180 ] && [ "$red" -le 120 ]
}

# A window the wizard shows besides its main window: a message box or the drop-down
# list's popup.
other_window() {
    wizard_windows | grep -vx "$WIZARD_WINDOW" | head -n 1
}

has_other_window() {
    [ -n "$(other_window)" ]
}

no_other_window() {
    [ -z "$(other_window)" ]
}

wait_other_window() {
    wait_until "$SESSION_WAIT_SECONDS" "$1" has_other_window
    other_window
}

# Answers the message box that is open with Return (its OK button) and waits until it
# has gone.
close_message_box() {
    local box
    box=$(wait_other_window "a message box")
    xdotool windowfocus "$box"
    press_keys Return
    wait_until "$SESSION_WAIT_SECONDS" "the message box to close" no_other_window
}

# Asks the wizard's window to close, as the close box of a window manager does.
request_window_close() {
    "$CLOSE_REQUEST_BINARY" "$WIZARD_WINDOW" || fail "the close request could not be sent"
}

# Reads the clipboard that the wizard owns.
clipboard_text() {
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# --- links, files and the service --------------------------------------------------------

link_count() {
    wc -l <"$OPENED_LINKS"
}

links_more_than() {
    [ "$(link_count)" -gt "$1" ]
}

# expect_link_opened EXPECTED COMMAND...: runs COMMAND (a click) and checks that it
# opened exactly one link, EXPECTED.
expect_link_opened() {
    local expected=$1 before opened
    shift
    before=$(link_count)
    "$@"
    wait_until "$SESSION_WAIT_SECONDS" "a link to open (expected $expected)" links_more_than "$before"
    opened=$(sed -n "$((before + 1))p" "$OPENED_LINKS")
    [ "$opened" = "$expected" ] || fail "opened link: expected '$expected', got '$opened'"
    note "opened $opened"
}

# mail_link SUBJECT: the update mail with this subject, as the wizard opens it. SUBJECT
# is given as it goes out, percent-encoded by the caller (a blank is %20; commas and the
# plain names of accounts, windows and passwords stay as they are).
mail_link() {
    printf 'mailto:%s?subject=%s' "$UPDATE_MAILBOX" "$1"
}

# settings_bytes NAME PASSWORD CREATED TYPE_POSITION EMAIL: the wizard's settings file
# (ravelkit.ini) holding these five values, one a line, each line ending CR LF. CREATED
# is 1 once the account exists, 0 before; TYPE_POSITION is the account type's place in
# the list (0 = basic ... 4 = business_xl), -1 for none. A run without an account
# leaves '' '' 0 -1 ''.
settings_bytes() {
    [ $# -eq 5 ] || fail "settings_bytes takes five values, not $#: $*"
    printf '%s\r\n' "$@"
}

# write_settings FILE NAME PASSWORD CREATED TYPE_POSITION EMAIL: FILE becomes the
# settings file holding these five values.
write_settings() {
    local file=$1
    shift
    settings_bytes "$@" >"$file"
}

# expect_settings FILE NAME PASSWORD CREATED TYPE_POSITION EMAIL: FILE is exactly the
# settings file holding these five values.
expect_settings() {
    local file=$1 expected="$SESSION_DIR/expected.$$"
    shift
    settings_bytes "$@" >"$expected"
    cmp -s "$file" "$expected" ||
        fail "$file: expected bytes $(od -An -c "$expected" | tr -s ' '), got $(od -An -c "$file" | tr -s ' ')"
}

# request_count LOG: how many requests a stand-in's log (such as the session's,
# $SESSION_DIR/standin.log) holds: its lines that start with a request's method, not its
# notes of errors.
request_count() {
    grep -cE '^([[:upper:]]+|-) ' "$1" || true
}

# expect_service_record NAME PASSWORD EMAIL TYPE_NAME: the stand-in holds the account
# as the wizard creates it, with its content window window1 under the same password.
expect_service_record() {
    grep -qxF "$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'window1$'\t'"$2"$'\t' "$SESSION_DIR/accounts.txt" ||
        fail "the service's record of $1: $(cat "$SESSION_DIR/accounts.txt")"
}

# How many requests of the account script with this command the stand-in has logged.
script_requests() {
    grep -c "^GET /bin/adminaccounts\.exe?cmd=$1[& ]" "$SESSION_DIR/standin.log" || true
}

# fetch URL: the body of a GET on the stand-in; fails the run on an error status.
fetch() {
    curl --silent --show-error --fail --max-time 5 "$1" || fail "GET $1 failed"
}
