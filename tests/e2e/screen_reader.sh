#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The wizard with a real screen reader, Orca, as a blind user meets it: Tab reaches the
# next button and every open step button, each spoken with its name and role, the locked
# ones read as unavailable; Space on next moves on and step 2's text is spoken; on step 3
# the account is created with Tab and typing alone, the success box is spoken, and then
# step 4's text. Orca's speech goes to its debug log, not to a sound device.
set -euo pipefail
# shellcheck source=lib/start_run.sh
source "$(dirname "$0")/lib/start_run.sh" "$@"
# shellcheck source=lib/accessibility_bus.sh
source "$(dirname "$0")/lib/accessibility_bus.sh"
run_on_private_bus 150 "$@"

readonly NAME=Heard_1 PASSWORD=spoken42 EMAIL='listener@example.org'
# Orca takes its time over each event; what it says arrives within this.
readonly SPEECH_WAIT_SECONDS=20

ORCA_PID=""
ORCA_LOG=""
SPOKEN_BEFORE=0

# Orca with preferences of its own: speech is logged but goes to no speech server (no
# sound device, no speech daemon left behind), no braille, no sounds.
start_orca() {
    local home="$SESSION_DIR/orca-home"
    mkdir -p "$home/prefs"
    cat >"$home/prefs/orca-customizations.py" <<'EOF'
import orca.debug
import orca.settings

# What Orca says, and no more (every event would slow it down), each line written out at
# once, so that the run can follow it.
orca.debug.debugLevel = orca.debug.LEVEL_INFO
orca.debug.debugFile.reconfigure(line_buffering=True)
orca.settings.speechServerFactory = ""
orca.settings.enableBraille = False
orca.settings.enableSound = False
EOF
    ORCA_LOG="$SESSION_DIR/orca.log"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" orca --user-prefs "$home/prefs" --debug-file "$ORCA_LOG" \
        >"$SESSION_DIR/orca.out" 2>&1 &
    ORCA_PID=$!
    wait_until "$SPEECH_WAIT_SECONDS" "Orca to start" orca_listening
}

orca_listening() {
    process_running "$ORCA_PID" || fail "Orca ended: $(tail -n 20 "$SESSION_DIR/orca.out")"
    grep -q 'SPEECH OUTPUT' "$ORCA_LOG" 2>/dev/null
}

stop_orca() {
    stop_process "$ORCA_PID"
    ORCA_PID=""
}

# What Orca has said since the last mark, one utterance a line.
spoken_since_mark() {
    sed -n "$((SPOKEN_BEFORE + 1)),\$p" "$ORCA_LOG" 2>/dev/null |
        sed -n "s/^.*SPEECH OUTPUT: '//p" | sed "s/'[^']*{'.*$//"
}

mark_speech() {
    SPOKEN_BEFORE=$(wc -l <"$ORCA_LOG")
}

# expect_heard TEXT...: waits until Orca has said each TEXT in one of its utterances since
# the mark, then marks again.
expect_heard() {
    local what
    what=$(printf "'%s' " "$@")
    wait_until "$SPEECH_WAIT_SECONDS" "Orca to say $what(it said: $(spoken_since_mark | tr '\n' '|'))" \
        heard_together "$@"
    note "heard $what"
    mark_speech
}

# heard_together TEXT...: one utterance since the mark holds every TEXT.
heard_together() {
    local line text all
    while IFS= read -r line; do
        all=1
        for text in "$@"; do
            [[ $line == *"$text"* ]] || { all=0; break; }
        done
        [ "$all" -eq 1 ] && return 0
    done < <(spoken_since_mark)
    return 1
}

# press_and_hear KEY TEXT...: presses the key and waits for Orca to speak the texts.
press_and_hear() {
    local key=$1
    shift
    mark_speech
    press_keys "$key"
    expect_heard "$@"
}

# review_up_to_test_account: flat review moves up a line at a time until Orca reads the
# line that holds the locked "test account" button.
review_up_to_test_account() {
    local line
    for ((line = 0; line < 20; line++)); do
        mark_speech
        press_keys KP_Home
        wait_until "$SPEECH_WAIT_SECONDS" "Orca to read a line" orca_said_something
        if heard_together 'test account'; then
            note "reviewed up to 'test account'"
            return 0
        fi
    done
    fail "flat review never reached the test account button"
}

orca_said_something() {
    [ -n "$(spoken_since_mark)" ]
}

# Each key typed goes through Orca before it reaches the field; at a person's pace, so
# that Orca keeps up.
type_slowly() {
    xdotool type --delay 100 -- "$1"
}

session_start screen-reader
# Orca is stopped before the rest of the session, with the run's status kept.
trap 'status=$?; set +e; stop_orca; (exit "$status"); session_end' EXIT
start_display
start_standin "$SESSION_DIR/accounts.txt"
start_accessibility_bus
start_orca
prepare_wizard
WIZARD_ENVIRONMENT=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
mark_speech
launch_wizard
give_wizard_the_keyboard
# The first page has the focus: its text is read.
expect_heard 'Welcome to the Skeinpost installation wizard!'

# After the page, Tab goes to next (previous is hidden on step 1) and the open step
# buttons; the locked ones are passed over.
press_and_hear Tab 'next' 'push button'
press_and_hear Tab 'introduction' 'push button'
press_and_hear Tab 'demonstration' 'push button'
press_and_hear Tab 'exit' 'push button'
# The locked step 4 button, which Tab passes over, is reached with Orca's flat review:
# line by line up from the exit button (the keypad's 7) to the line that holds it, whose
# first object is the button; Orca's key and the keypad's 5 read that object, as
# unavailable ("grayed").
review_up_to_test_account
press_and_hear Insert+KP_Begin 'test account' 'push button' 'grayed'

# Round again to next, and Space presses it: step 2's text is read.
press_and_hear Tab 'Welcome to the Skeinpost installation wizard!'
press_and_hear Tab 'next' 'push button'
press_and_hear space 'To get an idea how Skeinpost works'
step_is_current 2 || fail "step 2 is not on show"

# On to step 3 by keyboard: Tab through the page's texts to previous and next.
press_and_hear Tab 'demonstration: view the result'
press_and_hear Tab 'demonstration: done'
press_and_hear Tab 'previous' 'push button'
press_and_hear Tab 'next' 'push button'
press_and_hear space 'account name'
step_is_current 3 || fail "step 3 is not on show"

# The fields in their tab order, typed into; the account type stays basic.
type_slowly "$NAME"
press_and_hear Tab 'password'
type_slowly "$PASSWORD"
press_and_hear Tab 'e-mail address'
type_slowly "$EMAIL"
press_and_hear Tab 'account type'
press_and_hear Tab 'To use Skeinpost, you need to have an account.'
press_and_hear Tab 'previous' 'push button'
press_and_hear Tab 'next' 'push button'
press_and_hear space 'The account was created sucessfully!'
wait_other_window "the message box" >/dev/null
# Return answers the box; the window beneath takes the keyboard back, as a window
# manager gives it, and step 4's text is read.
mark_speech
press_keys Return
wait_until "$SESSION_WAIT_SECONDS" "the message box to close" no_other_window
give_wizard_the_keyboard
expect_heard 'Congratulations! Your account has been created.'
wait_step 4
expect_service_record "$NAME" "$PASSWORD" "$EMAIL" basic

press_keys alt+6
wait_wizard_exit
expect_settings "$WIZARD_DIR/ravelkit.ini" "$NAME" "$PASSWORD" 1 0 "$EMAIL"
note "passed"
