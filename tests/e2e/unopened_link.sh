#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Desktops that cannot open the wizard's links: one with nothing that opens links (no
# xdg-open, no browser on the path), and one with xdg-utils' own xdg-open but nothing
# registered for web pages or mail, and no browser it knows, which fails with "no method
# available for opening '<link>'" on its standard error. On both a click on a link tells
# the user so, in a box of the wizard's (its text, naming the address, is the window
# tests' to check), and the wizard goes on. The log-in link and the update mail hold the
# stored account's password: nothing the program or a program it starts writes to
# standard error (which a desktop session keeps in its journal) holds it.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"

# expect_reported CONTROL: a click on the link CONTROL opens a box, transient for the
# wizard's window; the box is answered.
expect_reported() {
    local box
    click_control "$1"
    box=$(wait_other_window "the box about the link $1")
    [ "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')" = \
        "$(printf '0x%x' "$WIZARD_WINDOW")" ] || fail "the box about $1 is not transient for the wizard's window"
    close_message_box
    note "reported the link $1"
}

# The programs xdg-open tries, in its generic mode, for a link nothing is registered for.
readonly BROWSERS_XDG_OPEN_TRIES=(x-www-browser firefox iceweasel seamonkey mozilla epiphany konqueror chromium
    chromium-browser google-chrome www-browser links2 elinks links lynx w3m)

# A folder of the system's programs without any browser that xdg-open would try, nor a
# session bus it could start to ask for GNOME's session; xdg-open itself is the real one,
# behind a recorder of the links it is given.
prepare_programs_without_browsers() {
    local folder=$1 program programs=()
    mkdir -p "$folder"
    for program in /usr/bin/*; do
        case " ${BROWSERS_XDG_OPEN_TRIES[*]} dbus-launch dbus-send xdg-open " in
            *" ${program##*/} "*) ;;
            *) programs+=("$program") ;;
        esac
    done
    ln -s -t "$folder" "${programs[@]}"
    cat >"$folder/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>'$OPENED_LINKS'
/usr/bin/xdg-open "\$@"
status=\$?
printf '%s\n' "\$status" >>'$SESSION_DIR/xdg-open-statuses'
exit "\$status"
SCRIPT
    chmod 755 "$folder/xdg-open"
}

# run_desktop NAME EXPECTED_LINKS: the wizard on the stored account, every link clicked
# on its way to the exit step; the opener is given EXPECTED_LINKS of them.
run_desktop() {
    launch_wizard
    expect_reported Label7
    go_to_step but8 2
    expect_reported Label1
    go_to_step but8 3
    go_to_step but8 4
    expect_reported Label14
    go_to_step but8 5
    expect_reported but11
    [ "$(link_count)" -eq "$2" ] || fail "$1: $(link_count) links went to the opener, expected $2"
    click_control but6
    wait_wizard_exit
    if grep -F -e "$PASSWORD" "$SESSION_DIR/wizard.log"; then
        fail "$1: the password reached standard error"
    fi
    note "$1: passed"
}

readonly PASSWORD=Leak_Me_Not42

session_start unopened-link
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
write_settings "$WIZARD_DIR/ravelkit.ini" Bob_7 "$PASSWORD" 1 0 bob@example.org

mkdir "$SESSION_DIR/nothing"
WIZARD_ENVIRONMENT=(PATH="$SESSION_DIR/nothing")
run_desktop "no opener" 0

# Nothing registered: a home and data folders of the run's own, all empty. xdg-open fails
# each time with its status for "no method available" (3).
[ -x /usr/bin/xdg-open ] || fail "no /usr/bin/xdg-open: is xdg-utils installed?"
prepare_programs_without_browsers "$SESSION_DIR/programs"
mkdir -p "$SESSION_DIR/empty-home" "$SESSION_DIR/empty-data"
WIZARD_ENVIRONMENT=(PATH="$SESSION_DIR/programs" HOME="$SESSION_DIR/empty-home"
    XDG_CONFIG_HOME="$SESSION_DIR/empty-home/.config" XDG_DATA_HOME="$SESSION_DIR/empty-home/.local/share"
    XDG_CONFIG_DIRS="$SESSION_DIR/empty-data" XDG_DATA_DIRS="$SESSION_DIR/empty-data")
run_desktop "xdg-open with nothing registered" 4
[ "$(sort -u "$SESSION_DIR/xdg-open-statuses")" = 3 ] ||
    fail "xdg-open ended with $(paste -sd ' ' "$SESSION_DIR/xdg-open-statuses"), expected 3 each time"
note "passed"
