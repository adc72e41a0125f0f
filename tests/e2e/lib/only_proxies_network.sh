#!/usr/bin/env bash
# Usage: only_proxies_network.sh FOLDER PORT... -- COMMAND [ARGUMENT...]
# Runs COMMAND in a network of its own (private_network.sh) in which 127.0.0.1:PORT, for
# each PORT, leads to the proxy that listens on that port in the caller's network, and
# nothing else leads anywhere: a request that goes around the proxies finds no service.
# The X server of DISPLAY stays reachable: its socket in the abstract namespace, which
# belongs to a network, leads to the caller's (the shared /tmp/.X11-unix may hold another
# network's server of the same number). A passage carries bytes, not the file descriptors
# in which X's shared memory hands its segments over: the X server must run without it
# (behind_proxies). The caller's side of each passage listens on a
# socket in FOLDER, proxy-PORT.sock and display.sock (proxies.sh); this side is a socat
# for each, which ends by itself after an hour at the latest and is ended with the
# processes whose ids FOLDER/passages.pids lists. COMMAND replaces this script, keeping
# its process id.
set -euo pipefail
if [ -z "${RAVELKIT_PROXY_NETWORK:-}" ]; then
    exec env RAVELKIT_PROXY_NETWORK=1 "$(dirname "$0")/private_network.sh" bash "$0" "$@"
fi
[ "$RAVELKIT_PRIVATE_NETWORK" = 1 ] || { echo "only_proxies_network.sh: no network of its own" >&2; exit 1; }
unset RAVELKIT_PROXY_NETWORK
folder=$1
shift
ports=()
while [ "$1" != -- ]; do
    ports+=("$1")
    shift
done
shift

listening() {
    ss -Hltn "sport = :$1" | grep -q .
}

display_number=${DISPLAY#:}
display_number=${display_number%%.*}
timeout 3600 socat "ABSTRACT-LISTEN:/tmp/.X11-unix/X$display_number,fork" "UNIX-CONNECT:$folder/display.sock" &
echo "$!" >>"$folder/passages.pids"
for port in "${ports[@]}"; do
    timeout 3600 socat "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" "UNIX-CONNECT:$folder/proxy-$port.sock" &
    echo "$!" >>"$folder/passages.pids"
done
for port in "${ports[@]}"; do
    for _ in $(seq 100); do
        listening "$port" && break
        sleep 0.05
    done
    listening "$port" || { echo "only_proxies_network.sh: no passage to port $port" >&2; exit 1; }
done
for _ in $(seq 100); do
    ss -Hlx | grep -qF "@/tmp/.X11-unix/X$display_number " && break
    sleep 0.05
done
exec "$@"
