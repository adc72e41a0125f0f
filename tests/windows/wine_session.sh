# shellcheck shell=bash
# The Windows program under Wine in the desktop session of tests/e2e/lib/session.sh
# (sourced here, with the wizard's layout, wizard_layout.sh):
# the portable archive unpacked into an empty folder, a Wine prefix of the run's own made
# fresh, and the wizard started from the unpacked folder with nothing else on Wine's
# path, so that every DLL it loads comes from the archive. Wine's server is stopped when
# the run ends, however it ends.
#
# As an ordinary user (wine_session_as_ordinary_user): Wine runs as a user made for the
# run when the run starts as root (removed again when it ends), otherwise as the caller,
# with a fresh environment and a home folder of its own in the run's folder, where its
# Wine prefix lies. The X server, the stand-in and the driving stay with the caller.
#
# Needs, besides what session.sh needs: wine64 (Debian keeps it in /usr/lib/wine),
# cmake, whose tar unpacks the archive, and for a user made for the run useradd,
# userdel and setpriv.

# shellcheck source=tests/e2e/lib/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/session.sh"
# shellcheck source=tests/e2e/lib/wizard_layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/wizard_layout.sh"

WINE_BINARY=${WINE_BINARY:-/usr/lib/wine/wine64}
WINESERVER_BINARY=${WINESERVER_BINARY:-/usr/lib/wine/wineserver}
WINE_SESSION_PREFIX=""
# The command that every Wine program of the run starts through: empty for the caller
# with its own environment; setpriv and env for an ordinary user.
WINE_RUN_AS=()
WINE_USER=""
WINE_USER_HOME=""
WINE_MADE_USER=""

# Wine without the network's add-ons (Mono, Gecko) and without its debug chatter.
wine_env() {
    "${WINE_RUN_AS[@]}" env -u WINEPATH -u WINEDLLPATH WINEPREFIX="$WINE_SESSION_PREFIX" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 "$@"
}

wine_session_end() {
    local status=$?
    trap - EXIT
    stop_process "$WIZARD_PID"
    WIZARD_PID=""
    if [ -n "$WINE_SESSION_PREFIX" ] && [ -d "$WINE_SESSION_PREFIX" ]; then
        wine_env "$WINESERVER_BINARY" -k 2>/dev/null || true
        wine_env "$WINESERVER_BINARY" -w 2>/dev/null || true
    fi
    if [ -n "$WINE_MADE_USER" ]; then
        # Wine's programs end a moment after its server.
        local deadline=$((SECONDS + 10))
        while pgrep -u "$WINE_MADE_USER" >/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
        done
        userdel "$WINE_MADE_USER" 2>/dev/null || userdel --force "$WINE_MADE_USER" ||
            printf '[%s] could not remove the user %s\n' "$SESSION_NAME" "$WINE_MADE_USER" >&2
    fi
    # session_end takes the run's status from $?; under set -e the failing status would end
    # this handler on the spot, leaving the X server and the stand-in running.
    set +e
    (exit "$status")
    session_end
}

# From here on Wine runs as an ordinary user (see above), its prefix in that user's
# home. Call after start_display and before make_wine_prefix.
wine_session_as_ordinary_user() {
    WINE_USER_HOME="$SESSION_DIR/home"
    chmod 755 "$SESSION_DIR"  # the user reaches its home in here
    mkdir -m 700 "$WINE_USER_HOME"
    if [ "$(id -u)" -eq 0 ]; then
        WINE_USER="ravelkit-$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"
        useradd --no-create-home --home-dir "$WINE_USER_HOME" --shell /usr/sbin/nologin --user-group "$WINE_USER" ||
            fail "useradd could not make the user $WINE_USER"
        WINE_MADE_USER=$WINE_USER
        chown "$WINE_USER:" "$WINE_USER_HOME"
        WINE_RUN_AS=(setpriv --reuid="$WINE_USER" --regid="$(id -g "$WINE_USER")" --clear-groups env -i)
    else
        WINE_USER=$(id -un)
        WINE_RUN_AS=(env -i)
    fi
    WINE_RUN_AS+=(HOME="$WINE_USER_HOME" USER="$WINE_USER" LOGNAME="$WINE_USER" PATH=/usr/local/bin:/usr/bin:/bin
        DISPLAY="$DISPLAY" LANG=C.UTF-8)
    WINE_SESSION_PREFIX="$WINE_USER_HOME/.wine"
    note "Wine runs as $WINE_USER"
}

# wine_session_start NAME: as session_start, with a fresh Wine prefix in the run's folder.
wine_session_start() {
    session_start "$1"
    trap wine_session_end EXIT
    WINE_SESSION_PREFIX="$SESSION_DIR/wineprefix"
}

# Makes the prefix (about 10 s); a note about a missing 32-bit rundll32.exe is harmless.
# Wine's own fonts (Debian: fonts-wine) go into the prefix's Fonts folder, where Windows
# keeps its system fonts: Debian's Wine does not load them from /usr/share/wine/fonts,
# and without Tahoma, the face Wine names as the system's message font, Qt draws message
# boxes and the default font in the first font it finds, a serif.
make_wine_prefix() {
    wine_env "$WINE_BINARY" wineboot -i >"$SESSION_DIR/wineboot.log" 2>&1 ||
        fail "wineboot failed: $(cat "$SESSION_DIR/wineboot.log")"
    wine_env "$WINESERVER_BINARY" -w
    "${WINE_RUN_AS[@]}" mkdir -p "$WINE_SESSION_PREFIX/drive_c/windows/Fonts"
    "${WINE_RUN_AS[@]}" cp /usr/share/wine/fonts/*.ttf "$WINE_SESSION_PREFIX/drive_c/windows/Fonts/" ||
        fail "Wine's fonts are missing"
    note "Wine prefix ready"
}

# unpack_archive ZIP FOLDER: unpacks the archive into FOLDER, which must be new; sets
# WIZARD_DIR to the folder holding ravelkit.exe.
unpack_archive() {
    local zip=$1 folder=$2
    mkdir "$folder"
    (cd "$folder" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
    WIZARD_DIR=$(dirname "$(find "$folder" -name ravelkit.exe -print -quit)")
    [ -f "$WIZARD_DIR/ravelkit.exe" ] || fail "$zip holds no ravelkit.exe"
}

# install_archive ZIP NAME: unpacks the archive as an administrator installs a program,
# into "C:\Program Files\NAME" of the prefix, read-only to the user: owned by root when
# the run is root's, without write permission for anyone otherwise. Sets WIZARD_DIR.
install_archive() {
    local zip=$1 staging="$SESSION_DIR/staging"
    mkdir "$staging"
    (cd "$staging" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
    WIZARD_DIR="$WINE_SESSION_PREFIX/drive_c/Program Files/$2"
    mv "$(dirname "$(find "$staging" -name ravelkit.exe -print -quit)")" "$WIZARD_DIR" ||
        fail "$zip holds no ravelkit.exe"
    rm -rf "$staging"
    chmod -R a-w "$WIZARD_DIR"
    if "${WINE_RUN_AS[@]}" touch "$WIZARD_DIR/probe" 2>/dev/null; then
        fail "the user $WINE_USER can write in $WIZARD_DIR"
    fi
}

launch_wine_wizard() {
    (cd "$WIZARD_DIR" && exec "${WINE_RUN_AS[@]}" env -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH -u DBUS_SESSION_BUS_ADDRESS \
        WINEPREFIX="$WINE_SESSION_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        "$WINE_BINARY" "$WIZARD_DIR/ravelkit.exe" >"$SESSION_DIR/wizard.log" 2>&1) &
    WIZARD_PID=$!
    wait_until "$((SESSION_WAIT_SECONDS * 3))" "the wizard's window under Wine" find_wizard_window
    wait_step 1
}

# region_mean X Y WIDTH HEIGHT: the mean brightness (0 black to 1 white) of a part of
# the wizard's client area.
region_mean() {
    import -window "$WIZARD_WINDOW" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}

# region_has_ink X Y WIDTH HEIGHT: something dark is drawn there (text or a picture),
# not just the white of the window.
region_has_ink() {
    local mean
    mean=$(region_mean "$@") || return 1
    awk -v m="$mean" 'BEGIN { exit !(m < 0.97) }'
}

# fill_sign_up NAME PASSWORD EMAIL TYPE_POSITION: from step 1 to step 3, and there the four
# entries, the account type with the keyboard (Tab to the list, Down moves the selection
# from the first type).
fill_sign_up() {
    local i
    go_to_step but8 2
    go_to_step but8 3
    fill_account "$1" "$2" "$3"
    press_keys Tab
    for ((i = 0; i < $4; i++)); do
        press_keys Down
    done
}

# sign_up NAME PASSWORD EMAIL TYPE_POSITION: from step 1, an account created with the
# next button on step 3; its success box answered, the wizard on step 4.
sign_up() {
    fill_sign_up "$@"
    click_control but8
    close_message_box  # "The account was created sucessfully!"
    wait_step 4
}

# The wizard started from WIZARD_DIR on an account it stored: step 4 opens at once, the
# exit step ends it, and the stand-in on SERVICE_PORT has had no request meanwhile.
start_on_stored_account() {
    local requests_before
    requests_before=$(request_count "$SESSION_DIR/standin.log")
    launch_wine_wizard
    go_to_step but4 4
    click_control but6
    wait_wizard_exit
    [ "$(request_count "$SESSION_DIR/standin.log")" -eq "$requests_before" ] ||
        fail "the start on a stored account sent requests: $(cat "$SESSION_DIR/standin.log")"
}
