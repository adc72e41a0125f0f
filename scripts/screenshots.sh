#!/usr/bin/env bash
# Builds the wizard against a local stand-in of the Skeinpost service, walks the real
# window through steps 1 to 5 under a bare X server (Xvfb), creating an account on the
# way, and saves a picture of the window at each step as docs/screenshots/step1.png ...
# step5.png. The service's address in the pictures is the preset `screenshots`' port
# (47632); the pictures are taken in a network of their own, where it is always free.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=build/screenshots
pictures=docs/screenshots

if [ -z "${RAVELKIT_PRIVATE_NETWORK:-}" ]; then
  scripts/ensure-packages.sh build test
  echo "== build =="
  cmake --preset screenshots >/dev/null
  cmake --build "$build" --target ravelkit skeinpost-standin
  exec tests/e2e/lib/private_network.sh bash "$root/scripts/screenshots.sh"
fi

# shellcheck source=tests/e2e/lib/build_folder.sh
source tests/e2e/lib/build_folder.sh
use_build_programs "$build"
# shellcheck source=tests/e2e/lib/session.sh
source tests/e2e/lib/session.sh
# shellcheck source=tests/e2e/lib/wizard_layout.sh
source tests/e2e/lib/wizard_layout.sh

# save_picture N: the window as it is now, as step N's picture, without the time stamps
# that would make every run's file differ.
save_picture() {
    wait_until "$SESSION_WAIT_SECONDS" "the window to finish painting" \
        settled "$SESSION_DIR/settled.rgb" window_picture
    import -window "$WIZARD_WINDOW" -strip -define png:exclude-chunks=date,time "$root/$pictures/step$1.png"
    note "saved $pictures/step$1.png"
}

echo "== pictures =="
mkdir -p "$pictures"
session_start screenshots
start_display
start_standin "$SESSION_DIR/accounts.txt"
prepare_wizard
launch_wizard
save_picture 1

go_to_step but8 2
save_picture 2

go_to_step but8 3
fill_account Abc_9 secret42 ann@example.org
choose_account_type 2
save_picture 3

click_control but8
close_message_box
wait_step 4
save_picture 4

go_to_step but8 5
save_picture 5

click_control but6
wait_wizard_exit
