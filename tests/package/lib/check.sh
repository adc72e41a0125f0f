# shellcheck shell=bash
# The report of a package check (check_deb.sh, check_archive.sh), sourced with the
# check's name (CHECK_NAME) set: each failed check says what it found and is counted, the
# rest still run, and check_result ends the check, failed if any check failed.

CHECK_FAILURES=0

note() {
    printf '[%s] %s\n' "$CHECK_NAME" "$*"
}

fail_check() {
    printf '[%s] FAILED: %s\n' "$CHECK_NAME" "$*" >&2
    CHECK_FAILURES=$((CHECK_FAILURES + 1))
}

check_result() {
    if [ "$CHECK_FAILURES" -ne 0 ]; then
        printf '[%s] %d checks failed\n' "$CHECK_NAME" "$CHECK_FAILURES" >&2
        exit 1
    fi
    note "passed"
}
