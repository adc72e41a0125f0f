#!/usr/bin/env bash
# Prints the time every file of a build carries (seconds since 1970, as
# SOURCE_DATE_EPOCH): the caller's SOURCE_DATE_EPOCH when it is set, else the time of
# the last commit, so that two builds of one commit give the same bytes. Outside a git
# checkout (an unpacked source archive) it fails, asking for SOURCE_DATE_EPOCH.
set -euo pipefail
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif epoch=$(git -C "$(dirname "$0")/.." log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
  echo "$epoch"
else
  echo "source-date-epoch.sh: not a git checkout: set SOURCE_DATE_EPOCH to the sources' time" >&2
  exit 1
fi
