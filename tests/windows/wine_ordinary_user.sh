#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows program as users meet it: installed by an administrator and run by an
# ordinary user, under Wine on a bare X server, against stand-ins of the service on
# loopback. One ordinary user with a Wine prefix in its home (see wine_session.sh):
#   1. the archive unpacked into "C:\Program Files\Ravelkit Ωμέγα", which the user cannot
#      write: an account created over HTTP lands in the user's %LOCALAPPDATA%\Ravelkit
#      \ravelkit.ini and nowhere else, and the next start opens on it without a request;
#   2. the archive of a build that speaks HTTPS to localhost, against a stand-in that
#      speaks TLS: a test certificate authority made trusted in this user's own root
#      store (and nowhere else, least of all on this machine), then one sign-up tried
#      four times: with a self-signed certificate, with one from an authority nobody
#      trusts and with one the trusted authority made for another host, all refused (a
#      failed request: nothing reaches the stand-in, the wizard stays on step 3 and keeps
#      no account), and with one the trusted authority made for localhost, which signs up.
#
# Usage: wine_ordinary_user.sh --zip FILE --https-zip FILE --trust-certificate FILE
#                              --standin FILE --port N --tls-port N
#   --zip FILE                the archive built for http://127.0.0.1:PORT
#   --https-zip FILE          the archive built for https://localhost:TLS-PORT
#   --trust-certificate FILE  trust-certificate.exe of the Windows test build
set -euo pipefail
SESSION_WAIT_SECONDS=${SESSION_WAIT_SECONDS:-20}  # Wine starts programs slowly
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

ZIP="" HTTPS_ZIP="" TRUST_CERTIFICATE="" STANDIN_BINARY="" SERVICE_PORT="" TLS_PORT=""
while [ $# -ge 2 ]; do
    case "$1" in
        --zip) ZIP=$(realpath "$2") ;;
        --https-zip) HTTPS_ZIP=$(realpath "$2") ;;
        --trust-certificate) TRUST_CERTIFICATE=$(realpath "$2") ;;
        --standin) STANDIN_BINARY=$(realpath "$2") ;;
        --port) SERVICE_PORT=$2 ;;
        --tls-port) TLS_PORT=$2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$ZIP" ] || [ -z "$HTTPS_ZIP" ] || [ -z "$TRUST_CERTIFICATE" ] || [ -z "$STANDIN_BINARY" ] ||
    [ -z "$SERVICE_PORT" ] || [ -z "$TLS_PORT" ] || [ $# -ne 0 ]; then
    echo "usage: wine_ordinary_user.sh --zip FILE --https-zip FILE --trust-certificate FILE --standin FILE" \
        "--port N --tls-port N" >&2
    exit 2
fi

readonly NAME=Ord_5 PASSWORD=wine77 EMAIL=ordinary@example.org TYPE_POSITION=1
readonly ACCOUNT=("$NAME" "$PASSWORD" 1 "$TYPE_POSITION" "$EMAIL")
readonly TLS_NAME=Tls_8 TLS_PASSWORD=secret9 TLS_EMAIL=tls@example.org TLS_TYPE_POSITION=3

# Every ravelkit.ini in the prefix and in the run's folder, one per line.
settings_files() {
    find "$SESSION_DIR" -name ravelkit.ini | sort
}

# --- the stand-in speaking TLS -------------------------------------------------------

TLS_LOG=""

tls_standin_listening() {
    process_running "$STANDIN_PID" || fail "the TLS stand-in ended: $(cat "$TLS_LOG")"
    grep -q '^listening on' "$TLS_LOG.out"
}

# start_tls_standin NAME: the stand-in on TLS_PORT with the certificate chain NAME.pem and
# its key NAME.key, in place of the one on SERVICE_PORT (the session stops it at the end);
# its request log goes to tls-NAME.log.
start_tls_standin() {
    TLS_LOG="$SESSION_DIR/tls-$1.log"
    "$STANDIN_BINARY" --port "$TLS_PORT" --accounts "$SESSION_DIR/tls-accounts.txt" \
        --tls-certificate "$CERTIFICATES/$1.pem" --tls-key "$CERTIFICATES/$1.key" \
        >"$TLS_LOG.out" 2>"$TLS_LOG" &
    STANDIN_PID=$!
    wait_until "$SESSION_WAIT_SECONDS" "the TLS stand-in to listen on port $TLS_PORT" tls_standin_listening
}

stop_standin() {
    stop_process "$STANDIN_PID"
    STANDIN_PID=""
}

# make_authority NAME: a certificate authority NAME.pem with its key NAME.key.
make_authority() {
    openssl req -x509 "${KEY_OPTIONS[@]}" -days 2 -subj "/CN=Ravelkit Test Authority $1" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -keyout "$CERTIFICATES/$1.key" -out "$CERTIFICATES/$1.pem" 2>/dev/null ||
        fail "openssl could not make the authority $1"
}

# sign NAME HOST AUTHORITY: a server certificate NAME.pem for HOST, with its key NAME.key,
# signed by AUTHORITY; the PEM holds that certificate alone, as the server sends it.
sign() {
    openssl req -new "${KEY_OPTIONS[@]}" -subj "/CN=$2" -keyout "$CERTIFICATES/$1.key" -out "$CERTIFICATES/$1.csr" \
        2>/dev/null || fail "openssl could not make the key for $1"
    printf 'subjectAltName=DNS:%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$2" \
        >"$CERTIFICATES/$1.ext"
    openssl x509 -req -in "$CERTIFICATES/$1.csr" -CA "$CERTIFICATES/$3.pem" -CAkey "$CERTIFICATES/$3.key" \
        -CAcreateserial -days 2 -extfile "$CERTIFICATES/$1.ext" -out "$CERTIFICATES/$1.pem" 2>/dev/null ||
        fail "openssl could not sign the certificate $1"
}

# The certificates, made afresh for the run (EC keys: quick to make): the test authority
# that the user will trust, with a server certificate for localhost and one for another
# host; a certificate for localhost from an authority nobody trusts (sent without it, so
# that Windows finds no root at all); and a self-signed one for localhost.
make_certificates() {
    CERTIFICATES="$SESSION_DIR/certificates"
    KEY_OPTIONS=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
    mkdir "$CERTIFICATES"
    make_authority authority
    openssl x509 -in "$CERTIFICATES/authority.pem" -outform DER -out "$CERTIFICATES/authority.der"
    sign localhost localhost authority
    sign other-host other.example authority
    make_authority stranger
    sign unknown-authority localhost stranger
    openssl req -x509 "${KEY_OPTIONS[@]}" -days 2 -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost" \
        -addext "extendedKeyUsage=serverAuth" -keyout "$CERTIFICATES/self-signed.key" \
        -out "$CERTIFICATES/self-signed.pem" 2>/dev/null || fail "openssl could not make the self-signed certificate"
}

# --- the run ---------------------------------------------------------------------------

wine_session_start windows-ordinary-user
start_display
wine_session_as_ordinary_user
start_standin "$SESSION_DIR/accounts.txt"
make_wine_prefix
LOCAL_APP_DATA="$WINE_SESSION_PREFIX/drive_c/users/$WINE_USER/AppData/Local"
SETTINGS_FILE="$LOCAL_APP_DATA/Ravelkit/ravelkit.ini"

note "1: installed in Program Files, an account created over HTTP"
install_archive "$ZIP" "Ravelkit Ωμέγα"
installed_files=$(cd "$WIZARD_DIR" && find . | sort)
launch_wine_wizard
sign_up "$NAME" "$PASSWORD" "$EMAIL" "$TYPE_POSITION"
grep -q "^$NAME"$'\t' "$SESSION_DIR/accounts.txt" || fail "the service has no account $NAME"
# Written as soon as the account exists, before any exit or close.
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
click_control but6
wait_wizard_exit
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
[ "$(settings_files)" = "$SETTINGS_FILE" ] || fail "settings files other than $SETTINGS_FILE: $(settings_files)"
[ "$(cd "$WIZARD_DIR" && find . | sort)" = "$installed_files" ] || fail "the installed folder changed"

note "2: the next start, on the stored account"
start_on_stored_account
expect_settings "$SETTINGS_FILE" "${ACCOUNT[@]}"
stop_standin

note "3: HTTPS, the test authority trusted by this user only"
rm "$SETTINGS_FILE"  # the HTTPS build starts without an account
make_certificates
wine_env "$WINE_BINARY" "$TRUST_CERTIFICATE" <"$CERTIFICATES/authority.der" >"$SESSION_DIR/trust.log" 2>&1 ||
    fail "the test authority could not be trusted: $(cat "$SESSION_DIR/trust.log")"
install_archive "$HTTPS_ZIP" "Ravelkit Ωμέγα HTTPS"
launch_wine_wizard
fill_sign_up "$TLS_NAME" "$TLS_PASSWORD" "$TLS_EMAIL" "$TLS_TYPE_POSITION"
# The stand-ins differ in their certificates alone, and the last one signs up: a refusal
# of the others comes from the check of the certificate, not from the TLS connection.
# Refused, the first request fails: its box says that the service could not be reached
# (Wine keeps a GUI program's standard error, where the reason goes, to itself).
for refused in self-signed unknown-authority other-host; do
    note "3: the $refused certificate is refused"
    start_tls_standin "$refused"
    click_control but8
    close_message_box  # "Could not connect to the Skeinpost service. ..."
    [ "$(request_count "$TLS_LOG")" -eq 0 ] || fail "requests reached the stand-in: $(cat "$TLS_LOG")"
    wait_step 3
    stop_standin
    [ ! -e "$SESSION_DIR/tls-accounts.txt" ] || ! grep -q "^$TLS_NAME"$'\t' "$SESSION_DIR/tls-accounts.txt" ||
        fail "the stand-in holds the account $TLS_NAME"
    [ ! -e "$SETTINGS_FILE" ] || fail "an account was kept: $(od -An -c "$SETTINGS_FILE")"
done
note "3: a certificate from the trusted authority signs up"
start_tls_standin localhost
click_control but8
close_message_box  # "The account was created sucessfully!"
wait_step 4
grep -q "^GET /bin/adminaccounts\.exe?cmd=signup_close&account_name=$TLS_NAME&" "$TLS_LOG" ||
    fail "no sign-up reached the stand-in: $(cat "$TLS_LOG")"
grep -q "^$TLS_NAME"$'\t' "$SESSION_DIR/tls-accounts.txt" || fail "the stand-in has no account $TLS_NAME"
expect_settings "$SETTINGS_FILE" "$TLS_NAME" "$TLS_PASSWORD" 1 "$TLS_TYPE_POSITION" "$TLS_EMAIL"
click_control but6
wait_wizard_exit
stop_standin
note "passed"
