# shellcheck shell=bash
# The check of a package's list of third-party components (THIRD-PARTY.txt), sourced
# after check.sh: expect_listed LABEL TEXT ENTRY... fails the check for each ENTRY (a
# line's text, such as "Debian package libcurl4 7.88.1-10+deb12u15") that the list TEXT
# lacks, naming the list by LABEL.
expect_listed() {
    local label=$1 text=$2 entry
    shift 2
    if [ -z "$text" ]; then
        fail_check "$label: no list of third-party components"
        return
    fi
    for entry in "$@"; do
        grep -qF -- "$entry" <<<"$text" || fail_check "$label does not list $entry"
    done
}

# debian_package_entry PACKAGE: how the list names this machine's PACKAGE.
debian_package_entry() {
    printf 'Debian package %s %s' "$1" "$(dpkg-query -W -f '${Version}' "$1")"
}
