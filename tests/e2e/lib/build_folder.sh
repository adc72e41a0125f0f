# shellcheck shell=bash
# What a build folder was configured with, as its CMakeCache.txt holds it, and the
# programs of a build for a session: for the scripts that run a build's programs
# (scripts/test.sh, scripts/demo.sh, scripts/screenshots.sh, tests/package/run.sh).

# cmake_cache_value BUILD NAME: the value of the cache entry NAME in the build folder
# BUILD (the test port, the service's address the wizard was built with, ...).
cmake_cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# use_build_programs BUILD: a session (session.sh) with the wizard and the stand-in of the
# build folder BUILD, the stand-in on the port of the service's address that the wizard
# was built with, kept in SERVICE_HOST.
# shellcheck disable=SC2034  # the variables are for the session
use_build_programs() {
    local build
    build=$(realpath "$1")
    SERVICE_HOST=$(cmake_cache_value "$build" RAVELKIT_SERVICE_WEB_HOST)
    SERVICE_PORT=${SERVICE_HOST##*:}
    WIZARD_BINARY="$build/window/ravelkit"
    STANDIN_BINARY="$build/service/skeinpost-standin"
}
