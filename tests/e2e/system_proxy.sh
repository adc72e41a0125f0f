#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The system's proxy, as a person behind one has it set: sign-ups by the real wizard
# through a real proxy (tinyproxy), with the wizard in a network of its own where only
# the proxies can be reached, so that no request can go around them. Each case is a fresh
# wizard that signs a new account up; the stand-in must receive exactly the two request
# lines the wizard sends straight. The proxy is named by the proxy variables, by GNOME's
# settings (read through GSettings from a key file) and by a proxy auto-configuration
# script; an exception (no_proxy) sends the requests straight past a named proxy; a proxy
# that asks for a password is answered with the credentials written in its address, and
# without them the sign-up fails, naming the proxy, and nothing reaches the service.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"
# shellcheck source=lib/proxies.sh
source "$(dirname "$0")/lib/proxies.sh"

if [ "$RAVELKIT_PRIVATE_NETWORK" != 1 ]; then
    echo "system_proxy: skipped, this kernel gives no network of its own to close the way around the proxy" >&2
    exit 77
fi

# The proxy that lets every request through, the one that asks for a password, and a
# port of the wizard's network where nothing listens.
readonly OPEN_PROXY=47632 LOCKED_PROXY=47633 DEAD_PORT=47639
readonly PROXY_USER=ravel PROXY_PASSWORD=Pr0xy_word
readonly PASSWORD=secret42 EMAIL=proxied@example.org

# What the stand-in logs of the two requests of ACCOUNT's sign-up (passwords masked), the
# service's ui token as the pattern UI: the lines the wizard sends straight.
expected_requests() {
    local script="GET /bin/adminaccounts.exe"
    printf '%s\n' \
        "$script?cmd=new_account&account_creator=ravelkit&ui=none&account_paid=false&account_confirmation_enabled=false&termsofuse=on&account_multiuser_enabled=false&account_ftp_enabled=false&account_max_msg_size=65&account_max_nr_of_windows=2&account_type=basic&account_name=$1&account_password=***&confirm_account_password=***&account_email_address=$EMAIL 200" \
        "$script?cmd=signup_close&account_name=$1&ui=UI&window_copy_method=FTP&window_filecopy_location=c:/etc&window_output_extension=.js&window_active_state=active&window_confirmation_state=inactive&window_ftp_state=inactive&window_html_location=&window_name=window1&window_password=*** 200"
}

# The stand-in's log lines of ACCOUNT's requests, the ui token as UI.
received_requests() {
    grep -F "account_name=$1&" "$SESSION_DIR/standin.log" | sed -E 's/&ui=[^&]+&window_copy/\&ui=UI\&window_copy/' || true
}

# A fresh wizard, with the environment words given, on step 3.
open_sign_up() {
    WIZARD_ENVIRONMENT=("$@")
    rm -f "$WIZARD_DIR/ravelkit.ini"
    launch_wizard
    go_to_step but8 2
    go_to_step but8 3
}

end_wizard() {
    click_control but6
    wait_wizard_exit
    close_passages
}

# expect_sign_up ACCOUNT PROXY_PORT|none ENVIRONMENT...: ACCOUNT is created, its two
# requests reached the stand-in as sent, through the proxy on PROXY_PORT (none: through
# no proxy at all).
expect_sign_up() {
    local account=$1 through=$2
    shift 2
    open_sign_up "$@"
    fill_account "$account" "$PASSWORD" "$EMAIL"  # the account type left at basic
    click_control but8
    close_message_box  # "The account was created sucessfully!"
    wait_step 4
    end_wizard
    expect_service_record "$account" "$PASSWORD" "$EMAIL" basic
    [ "$(received_requests "$account")" = "$(expected_requests "$account")" ] ||
        fail "$account: the stand-in received $(received_requests "$account")"
    local port proxied expected
    for port in "$OPEN_PROXY" "$LOCKED_PROXY"; do
        proxied=$(proxy_requests "$port" "^GET $SERVICE_HOST/bin/adminaccounts\\.exe\\?cmd=[a-z_]+&.*account_name=$account&")
        expected=0
        [ "$port" = "$through" ] && expected=2
        [ "$proxied" -eq "$expected" ] ||
            fail "$account: $proxied requests through the proxy on port $port, expected $expected"
    done
    note "$account: created, through ${through/#none/no proxy}"
}

# expect_proxy_refusal ACCOUNT ENVIRONMENT...: the sign-up fails on the locked proxy's 407;
# the wizard stays on step 3, says which proxy refused, and nothing reaches the service.
expect_proxy_refusal() {
    local account=$1
    shift
    open_sign_up "$@"
    fill_account "$account" "$PASSWORD" "$EMAIL"
    click_control but8
    close_message_box
    step_is_current 3 || fail "$account: the wizard left step 3 after the proxy refused"
    end_wizard
    [ -z "$(received_requests "$account")" ] || fail "$account: the service received $(received_requests "$account")"
    grep -qF "failed through the proxy 127.0.0.1:$LOCKED_PROXY: " "$SESSION_DIR/wizard.log" ||
        fail "$account: no failure line naming the proxy: $(cat "$SESSION_DIR/wizard.log")"
    grep -qF "(HTTP status 407)" "$SESSION_DIR/wizard.log" || fail "$account: no 407: $(cat "$SESSION_DIR/wizard.log")"
    note "$account: refused by the proxy that asks for a password"
}

# GNOME's proxy settings as GSettings keeps them, in a key file of a configuration folder
# of our own, with the keys given as "GROUP KEY VALUE" lines (GVariant text values).
gnome_settings() {
    local folder="$SESSION_DIR/gnome-$1" group key value last=""
    shift
    mkdir -p "$folder/glib-2.0/settings"
    while read -r group key value; do
        [ "$group" = "$last" ] || printf '\n[%s]\n' "$group"
        printf '%s=%s\n' "$key" "$value"
        last=$group
    done < <(printf '%s\n' "$@") >"$folder/glib-2.0/settings/keyfile"
    echo "$folder"
}

# The environment of a GNOME session whose settings are in FOLDER.
gnome_session() {
    echo "GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$1 XDG_CURRENT_DESKTOP=GNOME DESKTOP_SESSION=gnome"
}

session_start system-proxy
trap 'status=$?; set +e; stop_proxies; (exit "$status"); session_end' EXIT
start_display
start_standin "$SESSION_DIR/accounts.txt"
start_proxy "$OPEN_PROXY"
start_proxy "$LOCKED_PROXY" "$PROXY_USER" "$PROXY_PASSWORD"
prepare_wizard

note "the proxy variables"
behind_proxies "$OPEN_PROXY" "$LOCKED_PROXY"
expect_sign_up Var_lower "$OPEN_PROXY" "http_proxy=http://127.0.0.1:$OPEN_PROXY"
expect_sign_up Var_upper "$OPEN_PROXY" "HTTP_PROXY=http://127.0.0.1:$OPEN_PROXY"
expect_sign_up Var_except "$OPEN_PROXY" "http_proxy=http://127.0.0.1:$OPEN_PROXY" no_proxy=localhost,example.org

note "an exception for the service: straight past the proxy, in the run's own network"
behind_proxies
expect_sign_up No_proxy none "http_proxy=http://127.0.0.1:$OPEN_PROXY" no_proxy=example.org,127.0.0.1

note "a proxy that asks for a password"
behind_proxies "$OPEN_PROXY" "$LOCKED_PROXY"
expect_proxy_refusal Locked_out "http_proxy=http://127.0.0.1:$LOCKED_PROXY"
expect_sign_up Let_in "$LOCKED_PROXY" "http_proxy=http://$PROXY_USER:$PROXY_PASSWORD@127.0.0.1:$LOCKED_PROXY"
! grep -qF "$PROXY_PASSWORD" "$SESSION_DIR/wizard.log" || fail "the proxy's password was written: $(cat "$SESSION_DIR/wizard.log")"

note "GNOME's settings, which a GNOME session takes over the variables"
manual=$(gnome_settings manual \
    "system/proxy mode 'manual'" \
    "system/proxy ignore-hosts ['localhost']" \
    "system/proxy/http host '127.0.0.1'" \
    "system/proxy/http port $OPEN_PROXY")
# shellcheck disable=SC2046  # the session's words
expect_sign_up Gnome_manual "$OPEN_PROXY" $(gnome_session "$manual") "http_proxy=http://127.0.0.1:$DEAD_PORT"

note "a proxy auto-configuration script named in GNOME's settings"
# The script is asked about the service's scheme, host and port alone (anything more goes
# straight, and finds no service); its first proxy cannot be reached, the second is tried.
cat >"$SESSION_DIR/proxy.pac" <<PAC
function FindProxyForURL(url, host) {
    if (url != "$SERVICE_HOST/") return "DIRECT";
    return "PROXY 127.0.0.1:$DEAD_PORT; PROXY 127.0.0.1:$OPEN_PROXY";
}
PAC
# GNOME's own exceptions (by default the loopback, where the stand-in is) apply before it.
automatic=$(gnome_settings automatic "system/proxy mode 'auto'" \
    "system/proxy autoconfig-url 'file://$SESSION_DIR/proxy.pac'" "system/proxy ignore-hosts ['localhost']")
# shellcheck disable=SC2046  # the session's words
expect_sign_up Gnome_script "$OPEN_PROXY" $(gnome_session "$automatic")
note "passed"
