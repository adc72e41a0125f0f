#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The installed program as a user gets it: the .deb's files unpacked into a read-only
# tree (the program in its usr/bin, as dpkg puts it in /usr/bin), run by an ordinary
# user (nobody, when the run starts as root) with a home folder of its own, against the
# stand-in service. The program finds its network module in the package's private
# library folder (usr/lib/<triplet>/ravelkit/) and loads it at the first request, not
# before. Three runs in a row:
#   1. a first run closed through the close box ends: no error box, and the settings
#      file of a run without an account lands in the user's configuration folder;
#   2. an account created on step 3 and the exit step: the account is in that file;
#   3. the next run opens on step 1 with every step unlocked, goes to step 4 with that
#      account and sends no request.
# Usage: installed_layout.sh --package FILE.deb --standin FILE --close-request FILE
#        --port N --update-mailbox ADDRESS --demo-window NAME --demo-subject TEXT
set -euo pipefail
# shellcheck source=../e2e/lib/start_run.sh
source "$(dirname "$0")/../e2e/lib/start_run.sh" "$@"
[ -n "${WIZARD_PACKAGE:-}" ] || { echo "give the package with --package FILE.deb" >&2; exit 2; }

readonly NAME=Inst_3 PASSWORD=apt4ever EMAIL=installed@example.org TYPE_POSITION=1 TYPE_NAME=business_s
readonly ACCOUNT=("$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL")

# An ordinary user runs the program.
SESSION_USER=$(ordinary_user)

# expect_owner_only PATH MODE: PATH belongs to the user the wizard runs as, with MODE.
expect_owner_only() {
    local owner mode
    read -r owner mode <<<"$(stat -c '%U %a' "$1")"
    [ "$owner $mode" = "$SESSION_USER $2" ] ||
        fail "$1: owner $owner, mode $mode; expected owner $SESSION_USER, mode $2"
}

# expect_private_settings NAME PASSWORD CREATED TYPE_POSITION EMAIL: the settings file
# holds these values, and it and its folder are the user's alone.
expect_private_settings() {
    expect_settings "$SETTINGS_FILE" "$@"
    expect_owner_only "$SETTINGS_FILE" 600
    expect_owner_only "$(dirname "$SETTINGS_FILE")" 700
}

# On X11 a desktop ties a window to its launcher through the window's class: the
# installed desktop entry names the class that the window carries.
expect_window_class_of_entry() {
    local class wanted
    class=$(xprop -id "$WIZARD_WINDOW" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$INSTALL_ROOT"/usr/share/applications/*.desktop)
    if [ -z "$class" ] || [ "$class" != "$wanted" ]; then
        fail "the window's class is '$class', the desktop entry's StartupWMClass '$wanted'"
    fi
}

wizard_ended_or_box_open() {
    wizard_ended || has_other_window
}

# The close box ends the program: a box that opens instead (a failed save, say) fails the run.
close_through_close_box() {
    request_window_close
    wait_until "$SESSION_WAIT_SECONDS" "the wizard to end after the close request" wizard_ended_or_box_open
    if has_other_window; then
        fail "a box opened instead of the window closing (see failure.png)"
    fi
    wait_wizard_exit
}

session_start installed-layout
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_desktop
INSTALL_ROOT="$SESSION_DIR/root"
dpkg-deb -x "$WIZARD_PACKAGE" "$INSTALL_ROOT"
chmod -R a-w "$INSTALL_ROOT"
WIZARD_DIR="$INSTALL_ROOT/usr/bin"
SETTINGS_FILE="$SESSION_HOME/.config/Ravelkit/ravelkit.ini"
MODULE_FILE="$INSTALL_ROOT/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/ravelkit/$NETWORK_MODULE"
note "running $WIZARD_DIR/ravelkit as $SESSION_USER"

note "1: a first run, closed at once"
launch_wizard
expect_window_class_of_entry
close_through_close_box
expect_private_settings '' '' 0 -1 ''
[ "$(ls -A "$WIZARD_DIR")" = ravelkit ] || fail "files beside the installed program: $(ls -A "$WIZARD_DIR")"

note "2: an account created, then the exit step"
launch_wizard
go_to_step but3 3  # the settings file opened every step button
expect_network_module_unmapped
create_account "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
expect_network_module_mapped "$MODULE_FILE"
# The account is on disk as soon as it exists, before any exit or close.
expect_private_settings "${ACCOUNT[@]}"
grep -q "^$NAME"$'\t'"$PASSWORD"$'\t'"$EMAIL"$'\t'"$TYPE_NAME"$'\t' "$SESSION_DIR/accounts.txt" ||
    fail "the service holds no account $NAME: $(cat "$SESSION_DIR/accounts.txt")"
click_control but6
wait_wizard_exit
expect_private_settings "${ACCOUNT[@]}"

note "3: the next run, on the stored account"
requests_before=$(request_count "$SESSION_DIR/standin.log")
launch_wizard
go_to_step but4 4
click_control Edit3
press_keys ctrl+a ctrl+c
snippet=$(clipboard_text) || fail "nothing could be read from the clipboard"
# The content window's script lies under the name's first two characters.
[ "$snippet" = "<script src=\"$SERVICE_HOST/${NAME:0:1}/${NAME:1:1}/$NAME/window1/window1.js\"></script>" ] ||
    fail "install snippet: $snippet"
expect_link_opened "$(mail_link "$NAME,%20window1,%20$PASSWORD")" click_control Label14
close_through_close_box
[ "$(request_count "$SESSION_DIR/standin.log")" -eq "$requests_before" ] ||
    fail "the run on a stored account sent requests: $(tail -n +"$((requests_before + 1))" "$SESSION_DIR/standin.log")"
expect_private_settings "${ACCOUNT[@]}"
note "passed"
