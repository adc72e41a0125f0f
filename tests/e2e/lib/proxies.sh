# shellcheck shell=bash
# Real proxies for the end-to-end runs, sourced after session.sh: tinyproxy on loopback
# ports of the run's network, where the stand-in is, and a network of the wizard's own in
# which only those proxies can be reached (only_proxies_network.sh), so that a request
# that goes around them finds no service. Each proxy's side of the passage is a socat
# listening on FOLDER/proxy-PORT.sock. Everything started here is stopped by stop_proxies.
#
# Needs: tinyproxy (tinyproxy-bin), socat, ss (iproute2).

# The X server's shared memory hands its segments over as file descriptors, which the
# passage to the wizard's network cannot carry: the display starts without it.
# shellcheck disable=SC2034  # read by start_display (session.sh)
DISPLAY_OPTIONS=(-extension MIT-SHM)

PROXY_PIDS=()
PROXIES_LIB_DIR=$(dirname "${BASH_SOURCE[0]}")
readonly PROXIES_LIB_DIR

port_listening() {
    ss -Hltn "sport = :$1" | grep -q .
}

# start_proxy PORT [USER PASSWORD]: tinyproxy on 127.0.0.1:PORT, asking for USER and
# PASSWORD (HTTP Basic, a 407 without them) when given. It logs each request line it
# receives to proxy-PORT.log.
start_proxy() {
    local port=$1 config="$SESSION_DIR/proxy-$1.conf"
    cat >"$config" <<CONFIG
Port $port
Listen 127.0.0.1
Timeout 20
MaxClients 20
Allow 127.0.0.1
LogFile "$SESSION_DIR/proxy-$port.log"
LogLevel Connect
CONFIG
    if [ $# -eq 3 ]; then
        echo "BasicAuth $2 $3" >>"$config"
    fi
    tinyproxy -d -c "$config" >"$SESSION_DIR/proxy-$port.out" 2>&1 &
    PROXY_PIDS+=("$!")
    wait_until "$SESSION_WAIT_SECONDS" "tinyproxy to listen on port $port" port_listening "$port"
    socat "UNIX-LISTEN:$SESSION_DIR/proxy-$port.sock,fork" "TCP:127.0.0.1:$port" &
    PROXY_PIDS+=("$!")
    wait_until "$SESSION_WAIT_SECONDS" "the passage to port $port" test -S "$SESSION_DIR/proxy-$port.sock"
}

# proxy_requests PORT PATTERN: how many different requests the proxy on PORT has received
# whose method and target match the extended regular expression PATTERN ("GET http://..."
# as a client sends it to a proxy, "CONNECT host:port" for a tunnel). A request sent again
# with the credentials the proxy asked for counts once (libcurl sends it again as
# HTTP/1.0, the version of tinyproxy's 407).
proxy_requests() {
    sed -nE 's/.*Request \(file descriptor [0-9]+\): (.*) HTTP\/1\.[01]$/\1/p' "$SESSION_DIR/proxy-$1.log" |
        { grep -E -- "$2" || true; } | sort -u | wc -l
}

# behind_proxies PORT...: the next wizard launched runs in a network of its own in which
# only the proxies on these ports and the X server can be reached; with no PORT, in the
# run's own network.
# shellcheck disable=SC2034  # WIZARD_LAUNCHER is read by launch_wizard (session.sh)
behind_proxies() {
    WIZARD_LAUNCHER=()
    if [ $# -gt 0 ]; then
        if [ ! -S "$SESSION_DIR/display.sock" ]; then
            local display_number=${DISPLAY#:}
            socat "UNIX-LISTEN:$SESSION_DIR/display.sock,fork" "ABSTRACT-CONNECT:/tmp/.X11-unix/X${display_number%%.*}" &
            PROXY_PIDS+=("$!")
            wait_until "$SESSION_WAIT_SECONDS" "the passage to the X server" test -S "$SESSION_DIR/display.sock"
        fi
        WIZARD_LAUNCHER=(bash "$PROXIES_LIB_DIR/only_proxies_network.sh" "$SESSION_DIR" "$@" --)
    fi
}

# Ends the passages of the wizard's network, once its wizard has ended.
close_passages() {
    local pid
    [ -f "$SESSION_DIR/passages.pids" ] || return 0
    while read -r pid; do
        stop_process "$pid"
    done <"$SESSION_DIR/passages.pids"
    rm -f "$SESSION_DIR/passages.pids"
}

stop_proxies() {
    local pid
    close_passages
    for pid in "${PROXY_PIDS[@]}"; do
        stop_process "$pid"
    done
}
