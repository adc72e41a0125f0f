# shellcheck shell=bash
# The Windows program under Wine in the desktop session of tests/e2e/lib/session.sh:
# the portable archive unpacked into an empty folder, a Wine prefix of the run's own made
# fresh, and the wizard started from the unpacked folder with nothing else on Wine's
# path, so that every DLL it loads comes from the archive. Wine's server is stopped when
# the run ends, however it ends.
#
# Needs, besides what session.sh needs: wine64 (Debian keeps it in /usr/lib/wine) and
# cmake, whose tar unpacks the archive.

WINE_BINARY=${WINE_BINARY:-/usr/lib/wine/wine64}
WINESERVER_BINARY=${WINESERVER_BINARY:-/usr/lib/wine/wineserver}
WINE_SESSION_PREFIX=""

# Wine without the network's add-ons (Mono, Gecko) and without its debug chatter.
wine_env() {
    env -u WINEPATH -u WINEDLLPATH WINEPREFIX="$WINE_SESSION_PREFIX" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 "$@"
}

wine_session_end() {
    local status=$?
    trap - EXIT
    stop_process "$WIZARD_PID"
    WIZARD_PID=""
    if [ -n "$WINE_SESSION_PREFIX" ]; then
        wine_env "$WINESERVER_BINARY" -k 2>/dev/null || true
        wine_env "$WINESERVER_BINARY" -w 2>/dev/null || true
    fi
    (exit "$status")
    session_end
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
    mkdir -p "$WINE_SESSION_PREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINE_SESSION_PREFIX/drive_c/windows/Fonts/" || fail "Wine's fonts are missing"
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

find_wizard_window() {
    WIZARD_WINDOW=$(xdotool search --onlyvisible --name '^Ravelkit$' 2>/dev/null | head -n 1)
    [ -n "$WIZARD_WINDOW" ]
}

# Message boxes carry the application title too; the display is the run's own, so
# every other window titled so is the wizard's.
other_window() {
    xdotool search --onlyvisible --name '^Ravelkit$' 2>/dev/null | grep -vx "$WIZARD_WINDOW" | head -n 1
}

launch_wine_wizard() {
    (cd "$WIZARD_DIR" && exec env -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH -u DBUS_SESSION_BUS_ADDRESS \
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
