#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The portable Windows archive under Wine: unpacked into an empty folder (named with
# Greek letters, outside the ANSI code page), run on a bare X server against the
# stand-in service on loopback. The window appears with its pictures and the first
# page's text, the next button shows step 2, an account is created on step 3 with the
# two requests of the account script reaching the service, and the exit step ends the
# program leaving ravelkit.ini beside ravelkit.exe with its five CR LF lines.
#
# Usage: wine_first_run.sh --zip FILE --window-rect FILE --standin FILE --port N [--screenshots DIR]
#   --window-rect FILE  window-rect.exe of the Windows test build (tests/windows/window_rect.cpp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

ZIP="" WINDOW_RECT="" STANDIN_BINARY="" SERVICE_PORT="" SCREENSHOTS=""
while [ $# -ge 2 ]; do
    case "$1" in
        --zip) ZIP=$(realpath "$2") ;;
        --window-rect) WINDOW_RECT=$(realpath "$2") ;;
        --standin) STANDIN_BINARY=$2 ;;
        --port) SERVICE_PORT=$2 ;;
        --screenshots) SCREENSHOTS=$(realpath "$2") ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$ZIP" ] || [ -z "$WINDOW_RECT" ] || [ -z "$STANDIN_BINARY" ] || [ -z "$SERVICE_PORT" ] || [ $# -ne 0 ]; then
    echo "usage: wine_first_run.sh --zip FILE --window-rect FILE --standin FILE --port N [--screenshots DIR]" >&2
    exit 2
fi
SESSION_WAIT_SECONDS=${SESSION_WAIT_SECONDS:-20}  # Wine starts programs slowly

readonly NAME=Win_7 PASSWORD=wine42 EMAIL='win+e2e@example.org' TYPE_POSITION=2

wine_session_start windows-first-run
start_display
start_standin "$SESSION_DIR/accounts.txt"
make_wine_prefix
unpack_archive "$ZIP" "$SESSION_DIR/Ραβελκιτ"
for shipped in ravelkit.exe ravelkit-network.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libcurl.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll imageformats/qjpeg.dll \
    styles/qwindowsvistastyle.dll licenses/Qt/LGPL-3.txt licenses/curl/copyright; do
    [ -f "$WIZARD_DIR/$shipped" ] || fail "the archive lacks $shipped"
done
launch_wine_wizard

# Centred on the 1024 x 768 screen at its outer size, frame and caption included, as
# Windows keeps it.
outer=$(wine_env "$WINE_BINARY" "$WINDOW_RECT" | tr -d '\r') || fail "window-rect.exe found no window"
[ "$outer" = "159 91 706 586" ] || fail "window at left, top, width, height $outer, expected 159 91 706 586"

# Step 1: the background (its wordmark along the top), the step button's picture (wait_step
# saw it blue) and the introduction's text.
region_has_ink 8 8 681 100 || fail "the background picture is not drawn"
region_has_ink $((PAGE_LEFT + 8)) $((PAGE_TOP + 8)) 449 20 || fail "the first page's text is not drawn"
[ -z "$SCREENSHOTS" ] || import -window "$WIZARD_WINDOW" "$SCREENSHOTS/windows-step1.png"

fill_sign_up "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
[ -z "$SCREENSHOTS" ] || import -window "$WIZARD_WINDOW" "$SCREENSHOTS/windows-step3.png"
click_control but8
box=$(wait_other_window "the message box of the created account")
[ -z "$SCREENSHOTS" ] || import -window "$box" "$SCREENSHOTS/windows-message-box.png"
close_message_box  # "The account was created sucessfully!"
wait_step 4

# The two requests as the service received them (its log masks the passwords).
new_account="GET /bin/adminaccounts.exe?cmd=new_account&account_creator=ravelkit&ui=none&account_paid=false"
new_account+="&account_confirmation_enabled=false&termsofuse=on&account_multiuser_enabled=false"
new_account+="&account_ftp_enabled=true&account_max_msg_size=300&account_max_nr_of_windows=10"
new_account+="&account_type=business_m&account_name=$NAME&account_password=***&confirm_account_password=***"
new_account+="&account_email_address=win%2Be2e@example.org"  # $EMAIL as it goes out
signup_close="GET /bin/adminaccounts.exe?cmd=signup_close&account_name=$NAME&ui="
grep -qF "$new_account" "$SESSION_DIR/standin.log" ||
    fail "no request line '$new_account' in the service's log: $(cat "$SESSION_DIR/standin.log")"
grep -qF "$signup_close" "$SESSION_DIR/standin.log" ||
    fail "no request line '$signup_close...' in the service's log: $(cat "$SESSION_DIR/standin.log")"
grep -q "window_filecopy_location=c:/etc&" "$SESSION_DIR/standin.log" ||
    fail "the backslash of c:\\etc did not go out as a slash: $(cat "$SESSION_DIR/standin.log")"
if [ "$(script_requests new_account)" -ne 1 ] || [ "$(script_requests signup_close)" -ne 1 ]; then
    fail "expected one new_account and one signup_close request: $(cat "$SESSION_DIR/standin.log")"
fi
grep -q "^$NAME"$'\t' "$SESSION_DIR/accounts.txt" || fail "the service has no account $NAME"

click_control but6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL"
note "passed"
