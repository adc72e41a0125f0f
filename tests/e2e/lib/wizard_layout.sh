# shellcheck shell=bash
# Where a person clicks the wizard's controls, in the window's client coordinates. The
# window's own controls lie where the window places them; a page's controls lie at the
# page's place (208, 128) plus their place on the page. Each point is a spot well
# inside the control (inside the text, for a label).
# Sourced after session.sh.

readonly PAGE_LEFT=208 PAGE_TOP=128

declare -A WINDOW_POINTS=(
    [but1]="98 154" [but2]="98 194" [but3]="98 234" [but4]="98 274" [but5]="98 314"
    [but6]="98 521"                 # exit
    [but7]="434 521"                # previous
    [but8]="594 521"                # next
    [imgskeinpostwebsite]="62 414"  # thumbnail of the web site
)

declare -A PAGE_POINTS=(
    [Label7]="65 191"      # step 1: the service's web address
    [Label1]="46 147"      # step 2: "(Click here to pop up your e-mail client)"
    [Image3]="132 252"     # step 2: the hot area over "(Click here to view the sample page)"
    [Edit_name]="188 226"  # step 3
    [Edit_pass]="188 250"
    [edit_email]="188 274"
    [Combo_type]="188 298"
    [Label19]="108 335"    # step 3: the terms-of-use note
    [Edit3]="260 90"       # step 4: the install snippet
    [Label14]="108 227"    # step 4: the update mailbox
    [Edit1]="180 162"      # step 5: account name
    [Edit2]="180 186"      # step 5: password
    [but11]="199 220"      # step 5: log in
)

# control_point NAME: "X Y" in the window.
control_point() {
    local name=$1 x y
    if [ -n "${WINDOW_POINTS[$name]:-}" ]; then
        echo "${WINDOW_POINTS[$name]}"
    elif [ -n "${PAGE_POINTS[$name]:-}" ]; then
        read -r x y <<<"${PAGE_POINTS[$name]}"
        echo "$((PAGE_LEFT + x)) $((PAGE_TOP + y))"
    else
        fail "no such control in the layout: $name"
    fi
}

click_control() {
    local x y
    read -r x y <<<"$(control_point "$1")"
    click_at "$x" "$y"
}

double_click_control() {
    local x y
    read -r x y <<<"$(control_point "$1")"
    double_click_at "$x" "$y"
}

# The current picture of a step button is tinted blue; its right end carries no text.
step_is_current() {
    local x y
    read -r x y <<<"$(control_point "but$1")"
    pixel_is_blue "$((x + 66))" "$y"
}

# wait_step N: step N is on show (its button shows its current picture).
wait_step() {
    wait_until "$SESSION_WAIT_SECONDS" "step $1 to be on show" step_is_current "$1"
}

# go_to_step CONTROL N: clicks CONTROL (a step button, previous or next) and waits for step N.
go_to_step() {
    click_control "$1"
    wait_step "$2"
}

# fill_entry CONTROL TEXT: clicks into the field, replaces its text with TEXT.
fill_entry() {
    click_control "$1"
    press_keys ctrl+a BackSpace
    type_text "$2"
}

# fill_account NAME PASSWORD EMAIL: on step 3, fills in the three text entries.
fill_account() {
    fill_entry Edit_name "$1"
    fill_entry Edit_pass "$2"
    fill_entry edit_email "$3"
}

# create_account NAME PASSWORD EMAIL TYPE_POSITION: on step 3, fills in the four entries,
# clicks next, answers the success box and waits for step 4.
create_account() {
    fill_account "$1" "$2" "$3"
    choose_account_type "$4"
    click_control but8
    close_message_box  # "The account was created sucessfully!"
    wait_step 4
}

# choose_account_type POSITION: opens the drop-down list with a click and clicks the
# item at POSITION (0 = basic ... 4 = business_xl) in its popup.
choose_account_type() {
    local popup width height item_height
    click_control Combo_type
    popup=$(wait_other_window "the account-type list to open")
    read -r _ _ width height <<<"$(window_geometry "$popup")"
    item_height=$(((height - 2) / 5))  # five items inside a one-pixel frame
    xdotool mousemove --window "$popup" "$((width / 2))" "$((1 + item_height * $1 + item_height / 2))" click 1
    wait_until "$SESSION_WAIT_SECONDS" "the account-type list to close" no_other_window
}
