#!/usr/bin/env bash
# Usage: private_network.sh COMMAND [ARGUMENT...]
# Runs COMMAND in a network of its own: a network namespace holding only a loopback
# interface, brought up. What COMMAND's processes serve on 127.0.0.1 there is out of
# reach of every other program on the machine, and theirs of it: the test port is free
# in there whatever else the machine runs, and two runs can use the same port at once.
#
# As root (CI) this is `unshare --net`. Another user, or a root without the right to it,
# gets the same through a user namespace: mapped to root for the moment it takes to
# bring the loopback up, then back to the caller's own user and group, so that COMMAND
# sees its files and `id` as outside. Where the kernel allows neither, COMMAND runs on
# the machine's own loopback, and this says so. COMMAND finds RAVELKIT_PRIVATE_NETWORK
# set to 1 inside a private network, to 0 on the shared one.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: private_network.sh COMMAND [ARGUMENT...]" >&2; exit 2; }

# shellcheck disable=SC2016  # expanded by the inner shell
loopback_up='ip link set lo up && exec "$@"'
if [ "$(id -u)" -eq 0 ] && unshare --net -- ip link set lo up 2>/dev/null; then
    exec env RAVELKIT_PRIVATE_NETWORK=1 unshare --net -- sh -c "$loopback_up" private-network "$@"
fi
if unshare --map-root-user --net -- ip link set lo up 2>/dev/null; then
    exec env RAVELKIT_PRIVATE_NETWORK=1 unshare --map-root-user --net -- sh -c "$loopback_up" private-network \
        unshare --map-user="$(id -u)" --map-group="$(id -g)" -- "$@"
fi
echo "private_network.sh: this kernel lets this user make no network namespace;" \
    "running on the machine's shared loopback, where another program may hold the port" >&2
exec env RAVELKIT_PRIVATE_NETWORK=0 "$@"
