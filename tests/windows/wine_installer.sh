#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows program as a user installs it, under Wine on a bare X server, against the
# stand-in service on loopback, all as one ordinary user with a Wine prefix in its home
# (see wine_session.sh), who has no administrator to ask:
#   1. msiexec /i /qn installs the per-user installer: ravelkit.exe in the user's
#      %LOCALAPPDATA%\Programs\Ravelkit, a Start-menu shortcut "Ravelkit" leading to it,
#      and one entry in the installed programs with its name, version and publisher;
#   1b. the same version made again (a product code of its own) installed over it
#      replaces it: one entry, the program's files and the shortcut still there;
#   2. the installed program signs up, and the account lands in the user's
#      %LOCALAPPDATA%\Ravelkit\ravelkit.ini and nowhere else, for the user alone;
#   3. an installer of a higher version installed over it leaves one installed copy, and
#      the next start opens on the stored account without a request, removing the
#      temporary file that an unfinished save left;
#   4. msiexec /x /qn takes the program's folder, the shortcut and the entry, and leaves
#      the account file;
#   5. the portable zip in a folder the user made, C:\Ravelkit: the account written beside
#      ravelkit.exe grants nothing to Everyone, Users or Authenticated Users, as Windows
#      reports its access list;
#   6. the portable zip in a folder every user may write, C:\Shared: the account is kept in
#      the user's %LOCALAPPDATA%\Ravelkit, never beside ravelkit.exe, and a ravelkit.ini
#      that another user put there (when the run has a user of its own) is left alone.
#
# Usage: wine_installer.sh --msi FILE --same-version-msi FILE --upgrade-msi FILE --zip FILE
#                          --file-access FILE --link-target FILE --standin FILE --port N
#   --msi FILE               the installer built for http://127.0.0.1:PORT
#   --same-version-msi FILE  the same version made again
#   --upgrade-msi FILE       the same with a higher version
#   --zip FILE          the portable archive of the same build
#   --file-access FILE  file-access.exe of the Windows test build
#   --link-target FILE  link-target.exe of the Windows test build
set -euo pipefail
SESSION_WAIT_SECONDS=${SESSION_WAIT_SECONDS:-20}  # Wine starts programs slowly
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

MSI="" SAME_VERSION_MSI="" UPGRADE_MSI="" ZIP="" FILE_ACCESS="" LINK_TARGET="" STANDIN_BINARY="" SERVICE_PORT=""
while [ $# -ge 2 ]; do
    case "$1" in
        --msi) MSI=$(realpath "$2") ;;
        --same-version-msi) SAME_VERSION_MSI=$(realpath "$2") ;;
        --upgrade-msi) UPGRADE_MSI=$(realpath "$2") ;;
        --zip) ZIP=$(realpath "$2") ;;
        --file-access) FILE_ACCESS=$(realpath "$2") ;;
        --link-target) LINK_TARGET=$(realpath "$2") ;;
        --standin) STANDIN_BINARY=$(realpath "$2") ;;
        --port) SERVICE_PORT=$2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$MSI" ] || [ -z "$SAME_VERSION_MSI" ] || [ -z "$UPGRADE_MSI" ] || [ -z "$ZIP" ] || [ -z "$FILE_ACCESS" ] || [ -z "$LINK_TARGET" ] ||
    [ -z "$STANDIN_BINARY" ] || [ -z "$SERVICE_PORT" ] || [ $# -ne 0 ]; then
    echo "usage: wine_installer.sh --msi FILE --same-version-msi FILE --upgrade-msi FILE --zip FILE" \
        "--file-access FILE --link-target FILE --standin FILE --port N" >&2
    exit 2
fi

readonly NAME=Inst_3 PASSWORD=msi4you EMAIL=installed@example.org TYPE_POSITION=2
readonly ACCOUNT=("$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL")
readonly PORTABLE_NAME=Port_6 PORTABLE_PASSWORD=zip2go PORTABLE_EMAIL=portable@example.org PORTABLE_TYPE_POSITION=1
readonly PUBLISHER="The Ravelkit developers"

# A path of this machine as Wine's programs name it, on drive Z:.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# msiexec ARGUMENTS...: Windows Installer as the user, quietly; its log goes to msiexec.log.
msiexec() {
    wine_env "$WINE_BINARY" msiexec "$@" /qn /l*v "$(windows_path "$SESSION_DIR/msiexec.log")" >/dev/null 2>&1
}

# The installed programs' entries named Ravelkit, wherever Wine's Windows Installer keeps
# them: one line per entry, "version|publisher|help link".
uninstall_entries() {
    local hive
    for hive in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        wine_env "$WINE_BINARY" reg query "$hive" /s 2>/dev/null | tr -d '\r'
    done | awk '
        function flush() { if (name == "Ravelkit") print version "|" publisher "|" help }
        /^HKEY_/ { flush(); name = version = publisher = help = ""; next }
        $1 == "DisplayName" { name = value() }
        $1 == "DisplayVersion" { version = value() }
        $1 == "Publisher" { publisher = value() }
        $1 == "HelpLink" { help = value() }
        function value() { sub(/^[ \t]*[A-Za-z]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); return $0 }
        END { flush() }'
}

# expect_one_entry VERSION: one installed Ravelkit, of this version, by its publisher.
expect_one_entry() {
    local entries
    entries=$(uninstall_entries)
    [ "$(printf '%s\n' "$entries" | grep -c .)" -eq 1 ] || fail "expected one installed Ravelkit, found: '$entries'"
    [ "$entries" = "$1|$PUBLISHER|http://127.0.0.1:$SERVICE_PORT/" ] ||
        fail "the installed Ravelkit's entry is '$entries', expected '$1|$PUBLISHER|http://127.0.0.1:$SERVICE_PORT/'"
}

# Every ravelkit.ini and ravelkit.exe in the prefix and the run's folder, one per line.
found() {
    find "$SESSION_DIR" -name "$1" | sort
}

# expect_installed_files: the program, its libraries and licences, and the shortcut.
expect_installed_files() {
    [ "$(found ravelkit.exe)" = "$PROGRAM_DIR/ravelkit.exe" ] || fail "installed copies: $(found ravelkit.exe)"
    local shipped
    for shipped in Qt6Core.dll libcurl.dll ravelkit-network.dll platforms/qwindows.dll licenses/Qt/LGPL-3.txt LICENSE; do
        [ -f "$PROGRAM_DIR/$shipped" ] || fail "the installed program lacks $shipped"
    done
    [ -f "$SHORTCUT" ] || fail "no Start-menu shortcut $SHORTCUT"
}

# expect_owner_alone FILE: Windows reports an access list granting nothing to Everyone,
# Users or Authenticated Users.
expect_owner_alone() {
    local entries
    entries=$(wine_env "$WINE_BINARY" "$SESSION_DIR/file-access.exe" "$(windows_path "$1")" 2>&1 | tr -d '\r') ||
        fail "others may use $1: $entries"
    note "access list of $(basename "$1"): $(printf '%s' "$entries" | tr '\n' ';')"
}

wine_session_start windows-installer
start_display
wine_session_as_ordinary_user
start_standin "$SESSION_DIR/accounts.txt"
make_wine_prefix
USER_PROFILE="$WINE_SESSION_PREFIX/drive_c/users/$WINE_USER"
LOCAL_APP_DATA="$USER_PROFILE/AppData/Local"
PROGRAM_DIR="$LOCAL_APP_DATA/Programs/Ravelkit"
SETTINGS_FILE="$LOCAL_APP_DATA/Ravelkit/ravelkit.ini"
SHORTCUT="$USER_PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ravelkit.lnk"
# The installers and helpers where the user may read them.
cp "$MSI" "$SESSION_DIR/ravelkit.msi"
cp "$SAME_VERSION_MSI" "$SESSION_DIR/ravelkit-same-version.msi"
cp "$UPGRADE_MSI" "$SESSION_DIR/ravelkit-upgrade.msi"
cp "$FILE_ACCESS" "$SESSION_DIR/file-access.exe"
cp "$LINK_TARGET" "$SESSION_DIR/link-target.exe"
chmod 644 "$SESSION_DIR"/*.msi "$SESSION_DIR"/*.exe

note "1: the installer, as the user, without an administrator"
[ -z "$(uninstall_entries)" ] || fail "Ravelkit is installed before the installer ran"
msiexec /i "$(windows_path "$SESSION_DIR/ravelkit.msi")" || fail "msiexec /i failed: $(tail -n 40 "$SESSION_DIR/msiexec.log")"
[ -f "$PROGRAM_DIR/ravelkit.exe" ] || fail "no ravelkit.exe in $PROGRAM_DIR: $(find "$USER_PROFILE" -name ravelkit.exe)"
expect_installed_files
target=$(wine_env "$WINE_BINARY" "$SESSION_DIR/link-target.exe" "$(windows_path "$SHORTCUT")" | tr -d '\r') ||
    fail "the shortcut cannot be read"
expected_target="C:\\users\\$WINE_USER\\AppData\\Local\\Programs\\Ravelkit\\ravelkit.exe"
[ "${target,,}" = "${expected_target,,}" ] || fail "the shortcut leads to '$target', expected '$expected_target'"
installed_version=$(uninstall_entries | cut -d '|' -f 1)
expect_one_entry "$installed_version"
note "installed version $installed_version"

note "1b: the same version made again, installed over it, replaces it"
msiexec /i "$(windows_path "$SESSION_DIR/ravelkit-same-version.msi")" ||
    fail "msiexec /i of the same version failed: $(tail -n 40 "$SESSION_DIR/msiexec.log")"
expect_one_entry "$installed_version"
expect_installed_files

note "2: the installed program signs up; the account in %LOCALAPPDATA%\\Ravelkit only"
WIZARD_DIR=$PROGRAM_DIR
launch_wine_wizard
sign_up "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
grep -q "^$NAME"$'\t' "$SESSION_DIR/accounts.txt" || fail "the service has no account $NAME"
click_control but6
wait_wizard_exit
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
[ "$(found ravelkit.ini)" = "$SETTINGS_FILE" ] || fail "settings files other than $SETTINGS_FILE: $(found ravelkit.ini)"
expect_owner_alone "$SETTINGS_FILE"
expect_owner_alone "$(dirname "$SETTINGS_FILE")"

note "3: a higher version over it"
msiexec /i "$(windows_path "$SESSION_DIR/ravelkit-upgrade.msi")" ||
    fail "msiexec /i of the higher version failed: $(tail -n 40 "$SESSION_DIR/msiexec.log")"
upgraded_version=$(uninstall_entries | cut -d '|' -f 1 | head -n 1)
[ "$upgraded_version" != "$installed_version" ] || fail "still version $installed_version after the upgrade"
expect_one_entry "$upgraded_version"
[ "$(found ravelkit.exe)" = "$PROGRAM_DIR/ravelkit.exe" ] || fail "installed copies: $(found ravelkit.exe)"
[ -f "$SHORTCUT" ] || fail "the upgrade took the Start-menu shortcut"
# What a save that a crash cut short leaves beside the file, with the password in it, is
# gone after the next start (1234 is no process's id: Windows gives multiples of 4).
leftover="$(dirname "$SETTINGS_FILE")/ravelkit.ini.1234.0.tmp"
"${WINE_RUN_AS[@]}" cp "$SETTINGS_FILE" "$leftover"
start_on_stored_account
[ ! -e "$leftover" ] || fail "the temporary file of an unfinished save is left: $leftover"
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
note "upgraded to version $upgraded_version"

note "4: removal keeps the account"
msiexec /x "$(windows_path "$SESSION_DIR/ravelkit-upgrade.msi")" ||
    fail "msiexec /x failed: $(tail -n 40 "$SESSION_DIR/msiexec.log")"
[ ! -e "$PROGRAM_DIR" ] || fail "the program's folder is left: $(find "$PROGRAM_DIR")"
[ ! -e "$SHORTCUT" ] || fail "the Start-menu shortcut is left"
[ -z "$(uninstall_entries)" ] || fail "the installed programs still list Ravelkit: $(uninstall_entries)"
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"

note "5: the portable zip in C:\\Ravelkit, a folder the user made"
wine_env "$WINE_BINARY" cmd /c mkdir 'C:\Ravelkit' >/dev/null 2>&1 || fail "the user could not make C:\\Ravelkit"
mkdir "$SESSION_DIR/staging"
(cd "$SESSION_DIR/staging" && cmake -E tar xf "$ZIP") || fail "cannot unpack $ZIP"
chmod -R a+rX "$SESSION_DIR/staging"
WIZARD_DIR="$WINE_SESSION_PREFIX/drive_c/Ravelkit"
"${WINE_RUN_AS[@]}" cp -R "$(dirname "$(find "$SESSION_DIR/staging" -name ravelkit.exe -print -quit)")/." "$WIZARD_DIR" ||
    fail "the user could not copy the program into C:\\Ravelkit"
launch_wine_wizard
sign_up "$PORTABLE_NAME" "$PORTABLE_PASSWORD" "$PORTABLE_EMAIL" "$PORTABLE_TYPE_POSITION"
click_control but6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" \
    "$PORTABLE_NAME" "$PORTABLE_PASSWORD" 1 "$PORTABLE_TYPE_POSITION" "$PORTABLE_EMAIL"
expect_owner_alone "$WIZARD_DIR/ravelkit.ini"

note "6: the portable zip in C:\\Shared, a folder every user may write: the account is kept per user"
# As a folder made directly under C:\ on Windows, which Authenticated Users may modify; Wine
# reports the folder's mode bits for others as Everyone's entry.
SHARED_DIR="$WINE_SESSION_PREFIX/drive_c/Shared"
"${WINE_RUN_AS[@]}" cp -R "$WIZARD_DIR/." "$SHARED_DIR" || fail "the user could not copy the program into C:\\Shared"
"${WINE_RUN_AS[@]}" rm "$SHARED_DIR/ravelkit.ini"
"${WINE_RUN_AS[@]}" chmod 777 "$SHARED_DIR"
PLANTED="$SESSION_DIR/planted-ravelkit.ini"
if [ -n "${WINE_MADE_USER:-}" ]; then
    # Another user's ravelkit.ini beside the program, one the user may not write (root's,
    # whose owner Wine reports as Anonymous Logon, S-1-5-7): neither read nor replaced.
    settings_bytes "$PORTABLE_NAME" "$PORTABLE_PASSWORD" 1 "$PORTABLE_TYPE_POSITION" "$PORTABLE_EMAIL" >"$PLANTED"
    cp "$PLANTED" "$SHARED_DIR/ravelkit.ini"
fi
WIZARD_DIR=$SHARED_DIR
# It opens on the account the installed program keeps per user (2), and keeps it there.
start_on_stored_account
if [ -f "$PLANTED" ]; then
    if ! cmp -s "$PLANTED" "$SHARED_DIR/ravelkit.ini" || [ "$(stat -c %u "$SHARED_DIR/ravelkit.ini")" -ne 0 ]; then
        fail "another user's ravelkit.ini beside the program was written over"
    fi
else
    [ ! -e "$SHARED_DIR/ravelkit.ini" ] || fail "the account was kept in a folder others may write"
fi
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
note "passed"
