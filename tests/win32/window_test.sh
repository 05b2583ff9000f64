#!/usr/bin/env bash
# tetelek.exe in a real window under Wine, Xvfb and openbox, read from
# outside through the probe: the layout at 96, 120 and 144 pixels per inch,
# each box's name for screen readers, focus, Tab order, select-all, every
# menu letter and each command's result against the sequence as the commands
# reveal it, the error box (its modality, long input in lines inside the
# screen, its copy, direction controls isolated), the title of a renamed
# executable, the title bar's Minimize and the way back, the start show state
# and every way back from a minimised start,
# scroll bars, the wheel and a focused box scrolled into view, pastes that
# keep the first line, a long paste,
# and exit code 0 on every close.
#   window_test.sh PROBE.exe TETELEK.exe PREFIX SCREENSHOTS
set -euo pipefail
probe_exe=$1 program=$2 prefix=$3 shots=$4
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../design.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" "$probe_exe" "$prefix" window_test
work=${prefix%/}.aside/window_test
rm -rf "$work" "$shots"
mkdir -p "$work" "$shots"

# A failure leaves a picture of the screen beside the others.
on_failure() {
    [[ -n ${DISPLAY:-} ]] && import -window root "$shots/failure.png" 2>/dev/null
}

shot() { import -window root "$shots/$1.png"; }

# Controls in the order the probe lists them: the 13 boxes in tab order
# (edit1, Edit2 ... Edit13), each after the label that names it.
box() { echo $((2 * $1 - 1)); }
label() { echo $((2 * $1 - 2)); }

# The captions of Label1 ... Label13, the names of the boxes in tab order.
captions=("${design_captions[@]}")
# The designed outer frame "left,top,width,height", its width and height, its title.
IFS=, read -r _ _ frame_width frame_height frame_title <<<"$design_window"
frame=${design_window%,*}

# The text of the control at probe index $1, unquoted.
text_of() {
    local line
    line=$(probe controls | grep -E "^control index=$1 ") || fail "no control $1"
    line=${line#* text=}
    [[ $line == \"*\" ]] && { line=${line#\"}; line=${line%\"}; }
    printf '%s' "$line"
}

# The rectangle "left,top,width,height" of the control at probe index $1.
rect_of() {
    probe controls | sed -n "s/^control index=$1 .* rect=\([-0-9,]*\) .*/\1/p"
}

# The screen point $2,$3 pixels into the control at probe index $1.
point_in() {
    local left top
    IFS=, read -r left top _ <<<"$(rect_of "$1")"
    wine_session_client_point $((left + $2)) $((top + $3))
}

# Fails unless the control at probe index $1 lies wholly in the client area
# ($2 wide, $3 high); $4 says which.
in_view() {
    local left top width height
    IFS=, read -r left top width height <<<"$(rect_of "$1")"
    ((left >= 0 && top >= 0 && left + width <= $2 && top + height <= $3)) ||
        fail "$4 at $left,$top,$width,$height is not in the $2 x $3 view"
}

# Opens the bar entry of letter $1 and chooses the entry of letter $2.
menu() {
    xdotool key alt+"$1"
    sleep 0.4
    xdotool key "$2"
    sleep 0.4
}

# Chooses the menu entry named $1 by its letters.
choose() {
    # shellcheck disable=SC2046 # the two letters
    menu $(design_letters "$1")
}

# The text of the box that the command of entry $1 writes.
result_of() { text_of "$(box "$(design_result_box "$1")")"; }

# Focuses box $1 (1..13) by the keyboard: Tab from edit1's neighbour.
focus_box() {
    local n=$1 current
    for _ in $(seq 13); do
        current=$(focus_index)
        [[ $current -eq $(box "$n") ]] && return 0
        xdotool key Tab
    done
    fail "box $n never took the focus by Tab"
}

# The index of the control with the focus. Read twice where the first
# reading fails, then the test fails with what the probe said.
focus_index() {
    local out
    out=$(probe focus) || { sleep 0.2; out=$(probe focus); } || fail "the focus cannot be read: $out"
    sed -n 's/^focus .*index=\([0-9-]*\) .*/\1/p' <<<"$out"
}

# Pastes the contents of FILE into the searched value's box with Ctrl+V,
# its whole text selected first (Tab away and back), and chooses "eldontes".
paste_and_decide() {
    wine_session_clipboard "$1"
    focus_box 2
    xdotool key Tab shift+Tab ctrl+v
    choose eldontes1
}

# Replaces the focused box's text by typing (Tab has selected it all).
type_into() {
    focus_box "$1"
    xdotool key Tab shift+Tab # entered by the keyboard: the whole text selected
    xdotool type --delay 15 -- "$2"
    [[ $(text_of "$(box "$1")") == "$2" ]] || fail "box $1 does not hold '$2'"
}

# A fresh session at $1 pixels per inch running the rest of the arguments;
# the program's window titled $WINE_SESSION_TITLE (default Form1) is up.
start() {
    wine_session_start "$1"
    shift
    wine_session_run "$@"
}

# Waits for the window to have the keyboard.
ready() {
    for _ in $(seq 50); do
        probe focus | grep -q '^focus .*class=Edit .*foreground=1' && { sleep 0.3; return 0; }
        sleep 0.2
    done
    fail "the window never had the keyboard ($1)"
}

# Closes the window from outside, checks exit code 0, ends the session.
finish() {
    wine_session_close 0
    wine_session_stop
}

# Ends the run by the command $@, checks exit code 0, ends the session.
finish_by() {
    "$@" >/dev/null
    probe wait-gone >/dev/null || fail "$* does not close the window"
    timeout -k 5 20 tail --pid="$wine_session_program" -f /dev/null || fail "running after $*"
    local status=0
    wait "$wine_session_program" || status=$?
    wine_session_program=
    [[ $status -eq 0 ]] || fail "exit code $status after $*"
    wine_session_stop
}

# a * b / c rounded, halves away from zero (all positive here).
muldiv() { echo $(((2 * $1 * $2 + $3) / (2 * $3))); }

# The designed client rectangles: labels (left, top), boxes (left, top, width).
labels=("${design_labels[@]}")
boxes=("${design_boxes[@]}")

# The layout at a pixels-per-inch setting: the text height of the window's
# font decides the factor (text height / 13), every edge is scaled and
# rounded, box heights follow the font, labels fit their captions.
layout_at() {
    local ppi=$1 out line height k left top width rect
    start "$ppi" "$program"
    ready "$ppi ppi"
    out=$(probe window controls)
    shot "layout-$ppi"
    expect "$out" "^window .* title=$frame_title rect=$frame .*show=normal" \
        "outer frame at $frame at $ppi ppi"
    # The box height is the text height plus eight borders of one pixel.
    height=$(sed -n "s/^control index=$(box 1) .* rect=[0-9]*,[0-9]*,[0-9]*,\([0-9]*\) .*/\1/p" <<<"$out")
    height=$((height - 8))
    case $ppi in
    96) [[ $height -eq 13 ]] || fail "text height $height at 96 ppi, not 13" ;;
    *) [[ $height -gt 13 ]] || fail "text height $height at $ppi ppi: the font did not grow" ;;
    esac
    for k in $(seq 0 12); do
        IFS=, read -r left top <<<"${labels[k]}"
        expect "$out" "^control index=$(label $((k + 1))) .*class=Static rect=$(muldiv "$left" "$height" 13),$(muldiv "$top" "$height" 13),[0-9]+,$height " \
            "label $((k + 1)) at its scaled place, one line high, at $ppi ppi"
        IFS=, read -r left top width <<<"${boxes[k]}"
        rect="$(muldiv "$left" "$height" 13),$(muldiv "$top" "$height" 13)"
        rect+=",$(($(muldiv $((left + width)) "$height" 13) - $(muldiv "$left" "$height" 13))),$((height + 8))"
        expect "$out" "^control index=$(box $((k + 1))) .*class=Edit rect=$rect .*clientedge=1 .*length=0 " \
            "box $((k + 1)) at $rect, sunken and empty, at $ppi ppi"
    done
    if [[ $ppi -eq 96 ]]; then
        # The captions' extents in MS Sans Serif 8 are the designed widths.
        local widths=("${design_label_widths[@]:0:6}")
        for k in $(seq 0 5); do
            expect "$out" "^control index=$(label $((k + 1))) .* rect=[0-9]+,[0-9]+,${widths[k]},13 " \
                "label $((k + 1)) is ${widths[k]} wide at 96 ppi"
        done
        expect "$out" '^window .* hscroll=0 vscroll=0' "no scroll bars at 96 ppi"
    fi
    # Every way to close ends the run with exit code 0.
    case $ppi in
    144)
        # 481 designed pixels grow past the 522-pixel client area.
        expect "$out" '^window .* hscroll=1 ' "a horizontal scroll bar at 144 ppi"
        wheel_and_focus_scroll
        direction_control_boxes 144
        finish_by probe --owner sysclose # the taskbar button's Close
        ;;
    120)
        # The keys are let go at once, or openbox would close the next
        # window on its mapping.
        finish_by xdotool key alt+F4 keyup alt keyup F4
        ;;
    *) finish_by probe --owner close ;;
    esac
    echo "ok: layout at $ppi ppi"
}

# With scroll bars (144 ppi, the window as designed): the wheel scrolls the
# content by three steps of 8 pixels, over the background and over a box
# alike; a box the focus enters is scrolled into view, with its label where
# both fit.
wheel_and_focus_scroll() {
    local out cw ch top0 left top width height
    out=$(probe window)
    expect "$out" '^window .* vscroll=1' "a vertical scroll bar at 144 ppi"
    IFS=, read -r _ _ cw ch < <(sed -n 's/.* client=\([0-9,-]*\) .*/\1/p' <<<"$out")
    top0=$(rect_of "$(label 1)" | cut -d, -f2)
    xdotool mousemove $(wine_session_client_point 5 5) click 5 # the background
    sleep 0.4
    top=$(rect_of "$(label 1)" | cut -d, -f2)
    [[ $top -eq $((top0 - 24)) ]] || fail "a wheel turn over the background moved label 1 from $top0 to $top"
    xdotool mousemove $(point_in "$(box 2)" 20 10) click 5 # over Edit2
    sleep 0.4
    top=$(rect_of "$(label 1)" | cut -d, -f2)
    [[ $top -eq $((top0 - 48)) ]] || fail "a wheel turn over a box moved label 1 to $top, not $((top0 - 48))"
    shot wheel-144
    xdotool mousemove $(wine_session_client_point 5 5) click 4 click 4
    sleep 0.4
    top=$(rect_of "$(label 1)" | cut -d, -f2)
    [[ $top -eq $top0 ]] || fail "two turns back left label 1 at $top, not $top0"

    # Edit13 is below the view and wider than it: it comes in at its start.
    focus_box 13
    IFS=, read -r left top width height <<<"$(rect_of "$(box 13)")"
    ((left == 0 && width > cw && top >= 0 && top + height <= ch)) ||
        fail "Edit13 at $left,$top,$width,$height is not in the $cw x $ch view from its start"
    shot focus-edit13-144
    # Edit6 is right of the view: it comes in with its label.
    focus_box 6
    in_view "$(box 6)" "$cw" "$ch" "Edit6"
    in_view "$(label 6)" "$cw" "$ch" "Label6"
    shot focus-edit6-144
    # Tab wraps to edit1, up and left: it comes back with its label.
    focus_box 1
    in_view "$(box 1)" "$cw" "$ch" "edit1"
    in_view "$(label 1)" "$cw" "$ch" "Label1"
    echo "ok: the wheel and a focused box scrolled into view at 144 ppi"
}

# Fails unless the error box in the probe's record $1 lies in the work area
# of its owner's monitor (the whole screen: no panel takes a part of it),
# and OK in the box; $2 says which box. Sets bx, by, bw and bh to OK's
# rectangle.
box_in_work_area() {
    local x y w h area
    IFS=, read -r x y w h < <(sed -n 's/^msgbox .* rect=\([-0-9,]*\) text-rect=.*/\1/p' <<<"$1")
    area=$(sed -n 's/^msgbox .* area=\([-0-9,]*\) .*/\1/p' <<<"$1")
    [[ $area == 0,0,1280,1024 ]] || fail "$2: the work area is $area, not the screen"
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) ||
        fail "$2: the box at $x,$y sized $w x $h leaves the work area"
    IFS=, read -r bx by bw bh < <(sed -n 's/^msgbox-button .* rect=\([-0-9,]*\)$/\1/p' <<<"$1")
    ((bx >= x && by >= y && bx + bw <= x + w && by + bh <= y + h)) ||
        fail "$2: OK at $bx,$by sized $bw x $bh lies outside the box"
}

# Fails unless the error box's text $2 (as the probe writes it), its line
# breaks and the isolate's marks taken out, is the message $1 whole, or its
# start and its end with a line between them counting the characters left
# out; $3 says which box.
shows_message() {
    local message=$1 text=${2//\\n/} head count tail
    text=${text//$'\xe2\x81\xa8'/}
    text=${text//$'\xe2\x81\xa9'/}
    [[ $text == "$message" ]] && return 0
    [[ $text =~ ^(.+)…\ ([0-9]+)\ characters\ left\ out\ …(.+)$ ]] || fail "$3: the box shows '$text'"
    head=${BASH_REMATCH[1]} count=${BASH_REMATCH[2]} tail=${BASH_REMATCH[3]}
    [[ $message == "$head"* && $message == *"$tail" && $tail == *"' is not a valid integer value." ]] &&
        ((${#head} + count + ${#tail} == ${#message})) ||
        fail "$3: the box shows '$text', not the ends of the message and the count between"
}

# Long input holding a right-to-left override or isolate, in digits or in
# words of five, at $1 pixels per inch: whatever Wine draws for the
# isolate's marks (boxes or gaps), the box's frame and OK stay in the work
# area, its lines are drawn as they are (none broken again, none cut off),
# it shows the message whole or its ends with the count, Ctrl+C copies the
# whole message, and a click on OK closes it.
direction_control_boxes() {
    local ppi=$1 entry length shape name control place base typed message what out text h lines
    local spacing bx by bw bh
    local -A controls=([override]=$'\xe2\x80\xae' [isolate]=$'\xe2\x81\xa7') # RLO, RLI
    # A message of one line: its text is one line high.
    type_into 2 "1x"
    choose eldontes1
    probe wait-msgbox >/dev/null || fail "no error box for '1x' at $ppi ppi"
    spacing=$(probe msgbox | sed -n 's/^msgbox .* text-rect=[-0-9]*,[-0-9]*,[0-9]*,\([0-9]*\) .*/\1/p')
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    for entry in "2400 digits override front" "2400 words isolate middle" \
        "2400 digits isolate tenth" "4096 words override front" "4096 digits isolate middle"; do
        read -r length shape name place <<<"$entry"
        control=${controls[$name]}
        base=$(head -c "$length" /dev/zero | tr '\0' 9)
        [[ $shape == words ]] && base=${base//999999/99999 }
        case $place in
        front) typed=$control${base:1} ;;
        middle) typed=${base:0:length/2}$control${base:length/2+1} ;;
        tenth) typed=$(sed "s/\(.........\)./\1$control/g" <<<"$base") ;; # every tenth character
        esac
        message="'$typed' is not a valid integer value."
        what="$length characters in $shape, a right-to-left $name at the $place, at $ppi ppi"
        printf '%s' "$typed" >"$work/direction.txt"
        paste_and_decide "$work/direction.txt"
        probe wait-msgbox >/dev/null || fail "no error box for $what"
        out=$(probe msgbox)
        box_in_work_area "$out" "$what"
        text=$(sed -n 's/^msgbox .* text="\([^"]*\)" icon=.*/\1/p' <<<"$out")
        shows_message "$message" "$text" "$what"
        lines=$(($(grep -o '\\n' <<<"$text" | wc -l) + 1))
        IFS=, read -r _ _ _ h < <(sed -n 's/^msgbox .* text-rect=\([-0-9,]*\) .*/\1/p' <<<"$out")
        ((h == lines * spacing)) ||
            fail "$what: $lines lines drawn $h pixels high, not $spacing each"
        shot "direction-$ppi-$length-$shape-$name-$place"
        xdotool key ctrl+c
        sleep 0.3
        [[ $(xclip -o -selection clipboard | grep -cxF "$message") -eq 1 ]] ||
            fail "$what: Ctrl+C in the box does not copy the whole message"
        xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
        probe wait-no-msgbox >/dev/null || fail "$what: a click on OK does not close the box"
        expect "$(probe focus)" "^focus .*index=$(box 2) .*active=Form1" "focus back in Edit2 after $what"
    done
    echo "ok: long input with direction controls in an error box inside the work area at $ppi ppi"
}

# Focus, Tab, select-all, menus, commands, the error box, scrolling, paste.
behaviour() {
    local out k sorted sum max min v count p union common merged other
    start 96 "$program"
    ready "96 ppi"
    expect "$(probe focus windows)" "^focus .*index=$(box 1) .*class=Edit active=Form1 foreground=1" \
        "focus in edit1 at start"
    expect "$(probe windows)" '^toplevel .*class=TetelekApplication title=tetelek .*visible=1' \
        "the application's own window, titled by the application, owns the form"

    # A screen reader names each box by its own label, and each label by its caption.
    local names name
    names=$(probe names)
    for k in $(seq 13); do
        name=${captions[k - 1]}
        [[ $name == *' '* ]] && name="\"$name\""
        grep -qxF "name index=$(box "$k") class=Edit name=$name" <<<"$names" ||
            { printf '%s\n' "$names" >&2; fail "box $k is not named ${captions[k - 1]}"; }
        grep -qxF "name index=$(label "$k") class=Static name=$name" <<<"$names" ||
            { printf '%s\n' "$names" >&2; fail "label $k is not named ${captions[k - 1]}"; }
    done

    # Tab through the 13 boxes in tab order, wrapping, never to a label;
    # Shift+Tab back.
    for k in $(seq 2 13) 1; do
        xdotool key Tab
        expect "$(probe focus)" "^focus .*index=$(box "$k") " "Tab reaches box $k"
    done
    xdotool key shift+Tab
    expect "$(probe focus)" "^focus .*index=$(box 13) " "Shift+Tab wraps to Edit13"
    xdotool key Tab

    # Select-all when entered by Tab, not by a click.
    xdotool type --delay 15 "hello"
    xdotool key Tab shift+Tab
    expect "$(probe selection)" "^selection index=$(box 1) start=0 end=5\$" "Tab into a box selects it all"
    xdotool key Tab
    IFS=, read -r cx cy _ < <(probe window | sed -n 's/.* client=\([0-9,]*\) .*/\1/p')
    xdotool mousemove $((cx + 72 + 30)) $((cy + 64 + 10)) click 1
    sleep 0.3
    expect "$(probe focus selection)" "^selection index=$(box 1) start=([0-9]+) end=\\1\$" \
        "a click enters a box without selecting"
    # Enter and Escape in a box do nothing.
    xdotool key Return Escape
    sleep 0.3
    out=$(probe focus msgbox)
    expect "$out" "^focus .*index=$(box 1) " "Enter and Escape keep the focus"
    expect "$out" '^msgbox none' "Enter and Escape open nothing"
    [[ $(text_of "$(box 1)") == hello ]] || fail "Enter or Escape changed the box"

    # Activated again, the window gives the focus back to the box that had it.
    focus_box 5
    xmessage -geometry +900+700 other </dev/null >/dev/null 2>&1 &
    local other=$!
    local other_window
    other_window=$(xsession_wait_window xmessage) || fail "no other window to activate"
    wmctrl -i -a "$other_window"
    sleep 0.5
    expect "$(probe focus)" '^focus .*foreground=0' "the other window took the activation"
    wmctrl -i -a "$(xsession_wait_window Form1)"
    sleep 0.5
    kill "$other" 2>/dev/null || true
    expect "$(probe focus)" "^focus .*index=$(box 5) .*foreground=1" "focus back in Edit5 on activation"

    # The sorted sequence reveals the values; every other command must agree.
    choose buborek1
    sorted=$(result_of buborek1)
    [[ $sorted =~ ^[0-9]( [0-9]){9}$ ]] || fail "bubble sort shows '$sorted'"
    [[ $(tr ' ' '\n' <<<"$sorted" | sort -n | tr '\n' ' ') == "$sorted " ]] ||
        fail "'$sorted' is not ascending"
    sum=0
    for k in $sorted; do sum=$((sum + k)); done
    min=${sorted%% *} max=${sorted##* }
    choose osszegzes1
    [[ $(result_of osszegzes1) == "$sum" ]] || fail "summation is not $sum (sorted: $sorted)"
    choose maxelem1
    [[ $(result_of maxelem1) == "$max" ]] || fail "maximum is not $max"
    choose minelem1
    [[ $(result_of minelem1) == "$min" ]] || fail "minimum is not $min"
    shot commands-1

    # The union shows the hidden values in their order: its first is at position 1.
    type_into 10 "3 10 11"
    choose unio1
    union=$(result_of unio1)
    local hidden_set
    hidden_set=$(tr ' ' '\n' <<<"$sorted" | sort -nu | tr '\n' ' ')
    [[ $(tr ' ' '\n' <<<"$union" | sort -nu | tr '\n' ' ') == \
        $(printf '%s\n' $sorted 3 10 11 | sort -nu | tr '\n' ' ') ]] ||
        fail "union '$union' is not the values of '$sorted' and 3 10 11"
    [[ $(wc -w <<<"$union") -eq $(printf '%s\n' $sorted 3 10 11 | sort -nu | wc -l) ]] ||
        fail "union '$union' repeats a value"
    choose metszet1
    common=$(result_of metszet1)
    if [[ " $hidden_set" == *" 3 "* ]]; then
        [[ $common == 3 ]] || fail "intersection '$common' with 3 10 11 is not 3 ($sorted)"
    else
        [[ $common == "nincs kozos elem" ]] || fail "intersection '$common', none expected"
    fi
    choose osszefuttatas1
    merged=$(result_of osszefuttatas1)
    [[ "$merged " == "$(printf '%s\n' $sorted 3 10 11 | sort -nu | tr '\n' ' ')" ]] ||
        fail "merge '$merged' is not the ascending union"

    # Searches for the hidden first value, and for a value no element has.
    v=${union%% *}
    type_into 2 "$v"
    choose eldontes1
    [[ $(result_of eldontes1) == "vanik ilyen elem" ]] || fail "decision on $v"
    choose megszamlalas1
    count=$(tr ' ' '\n' <<<"$sorted" | grep -cx "$v")
    [[ $(result_of megszamlalas1) == "$count" ]] || fail "count of $v is not $count"
    choose lineariskereses1
    [[ $(result_of lineariskereses1) == 1 ]] || fail "linear search of the first value $v is not 1"
    choose logaritmikus
    p=$(result_of logaritmikus)
    [[ $p =~ ^([1-9]|10)$ && $(cut -d' ' -f"$p" <<<"$sorted") == "$v" ]] ||
        fail "binary search of $v gives '$p' in '$sorted'"
    type_into 2 '$A'
    choose eldontes1
    [[ $(result_of eldontes1) == "nincs ilyen elem" ]] || fail "decision on \$A (10)"
    choose megszamlalas1
    [[ $(result_of megszamlalas1) == 0 ]] || fail "count of 10 is not 0"
    choose lineariskereses1
    [[ $(result_of lineariskereses1) == 0 ]] || fail "linear search of 10 is not 0"
    choose logaritmikus
    [[ $(result_of logaritmikus) == 0 ]] || fail "binary search of 10 is not 0"
    shot commands-2

    # The error box: caption, text, stop icon, one button, modal; Enter
    # closes it, the focus is back in Edit2, no result changed.
    type_into 2 "1x"
    local before
    before=$(probe controls | sed 's/ hwnd=[^ ]*//')
    choose eldontes1
    probe wait-msgbox >/dev/null || fail "no error box for '1x'"
    shot error-box
    out=$(probe msgbox)
    expect "$out" "^msgbox .*caption=tetelek text=\"'1x' is not a valid integer value.\" icon=1 buttons=1 .*owner=form form-enabled=0 application-enabled=0" \
        "error box: caption, text, stop icon, one button, modal to the window and the application"
    expect "$out" '^msgbox-button id=1 text=OK focused=1' "OK has the focus"
    # Closes of the application (the taskbar button's) and of the window are
    # refused while the box is up; activating the application (the taskbar
    # button's click) brings the box forward, where Enter still reaches it.
    probe --owner sysclose close >/dev/null
    probe close >/dev/null
    sleep 1
    kill -0 "$wine_session_program" 2>/dev/null || fail "a close ended the program under its error box"
    expect "$(probe msgbox)" "^msgbox .*text=\"'1x' is not" "a close took the error box away"
    probe --owner activate >/dev/null
    sleep 0.5
    expect "$(probe focus)" '^focus .*class=Button .*active-class=#32770' \
        "activating the application does not bring the error box forward"
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    expect "$(probe focus)" "^focus .*index=$(box 2) .*active=Form1" "focus back in Edit2"
    expect "$(probe --owner window)" '^window .*class=TetelekApplication .* enabled=1 ' \
        "the application takes input again after the error box"
    [[ $(probe controls | sed 's/ hwnd=[^ ]*//') == "$before" ]] || fail "the error changed a box"
    choose osszegzes1
    [[ $(result_of osszegzes1) == "$sum" ]] || fail "a command after the error box"

    # A long input is quoted whole, in lines that keep the box inside the
    # screen, up to 3000 characters, and past that with its middle left out;
    # Ctrl+C in the box copies the whole message, not its lines.
    local digits typed message shown text
    for digits in 60 200 2000 4096; do
        head -c "$digits" /dev/zero | tr '\0' 9 >"$work/long.txt"
        typed=$(<"$work/long.txt")
        message="'$typed' is not a valid integer value."
        shown=$message
        ((${#message} <= 3000)) ||
            shown="${message:0:1500}… $((${#message} - 3000)) characters left out …${message: -1500}"
        paste_and_decide "$work/long.txt"
        probe wait-msgbox >/dev/null || fail "no error box for $digits digits"
        out=$(probe msgbox)
        text=$(sed -n 's/^msgbox .* text="\([^"]*\)" icon=.*/\1/p' <<<"$out")
        [[ ${text//\\n/} == "$shown" ]] || fail "$digits digits: the box shows '$text'"
        box_in_work_area "$out" "$digits digits"
        shot "long-error-$digits"
        xdotool key ctrl+c
        sleep 0.3
        [[ $(xclip -o -selection clipboard | grep -cxF "$message") -eq 1 ]] ||
            fail "$digits digits: Ctrl+C in the box does not copy the whole message"
        xdotool key Return
        probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    done

    # Direction controls typed before the value stay within the quotes: the
    # input is isolated in what the box draws, and a right-to-left override
    # draws the box's text exactly as a right-to-left embedding does (left
    # to themselves, the override mirrors the sentence after it and the
    # embedding reverses its words).
    local control
    for control in override:$'\xe2\x80\xae' embedding:$'\xe2\x80\xab'; do
        printf '%sx' "${control#*:}" >"$work/${control%%:*}.txt"
        paste_and_decide "$work/${control%%:*}.txt"
        probe wait-msgbox >/dev/null || fail "no error box for the ${control%%:*}"
        sleep 0.3
        out=$(probe msgbox)
        expect "$out" "^msgbox .*text=\"'"$'\xe2\x81\xa8'"${control#*:}x"$'\xe2\x81\xa9'"' is not a valid integer value.\" " \
            "the input after a right-to-left ${control%%:*} isolated in the box's text"
        IFS=, read -r x y w h < <(sed -n 's/^msgbox .* text-rect=\([-0-9,]*\) .*/\1/p' <<<"$out")
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/text-${control%%:*}.png"
        [[ ${control%%:*} == override ]] && shot error-box-override
        xdotool key Return
        probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    done
    compare -metric AE "$work/text-override.png" "$work/text-embedding.png" null: 2>/dev/null ||
        fail "an override in the input reorders the box's own words"
    direction_control_boxes 96

    # A paste keeps the first line of the clipboard's text, a line ending at
    # CR, LF or a NUL, whether by Ctrl+V, Shift+Insert or the box's context
    # menu; undo takes it back; the counting reads what the box kept.
    # payload (printf format) | keys | the box holds
    local payload keys kept
    while IFS='|' read -r payload keys kept; do
        type_into 5 x
        type_into 2 ab
        printf "$payload" >"$work/line.txt"
        wine_session_clipboard "$work/line.txt"
        xdotool key ctrl+a
        if [[ $keys == menu ]]; then
            xdotool mousemove $(point_in "$(box 2)" 10 10) click 3
            sleep 0.5
            xdotool key p # Paste
        else
            xdotool key "$keys"
        fi
        sleep 0.3
        [[ $(text_of "$(box 2)") == "$kept" ]] ||
            fail "$keys of $payload: the box holds '$(text_of "$(box 2)")', not '$kept'"
        choose megszamlalas1
        if [[ $kept == [0-9]* ]]; then
            expect "$(probe msgbox)" '^msgbox none' "$keys of $payload: no error box"
            count=$(tr ' ' '\n' <<<"$sorted" | grep -cx "$kept" || true)
            [[ $(result_of megszamlalas1) == "$count" ]] || fail "$keys of $payload: the count is not $count"
        else
            probe wait-msgbox >/dev/null || fail "$keys of $payload: no error box"
            expect "$(probe msgbox)" "^msgbox .*text=\"'' is not a valid integer value.\"" \
                "$keys of $payload: the error box quotes the empty box"
            xdotool key Return
            probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
        fi
        xdotool key ctrl+z
        sleep 0.3
        [[ $(text_of "$(box 2)") == ab ]] || fail "$keys of $payload: undo left '$(text_of "$(box 2)")'"
    done <<'TABLE'
12\r\n34\n56|ctrl+v|12
\n7|ctrl+v|
1\0002|ctrl+v|1
8\r|ctrl+v|8
8\r|shift+Insert|8
8\r|menu|8
TABLE

    # A paste past the control's default limit of 30 000 characters.
    focus_box 10
    head -c 40000 /dev/zero | tr '\0' 7 | sed 's/7777777777/1234 6789 /g' | tr -d '\n' \
        >"$work/paste.txt"
    wine_session_clipboard "$work/paste.txt"
    xdotool key Tab shift+Tab ctrl+v
    # Wine's control takes a while over long text; a length that stays put
    # for two seconds is final.
    local length previous=-1 same=0
    for _ in $(seq 60); do
        length=$(probe controls | sed -n "s/^control index=$(box 10) .* length=\([0-9]*\) .*/\1/p")
        [[ $length -eq 40000 ]] && break
        if ((length > 0 && length == previous)); then
            ((++same < 4)) || break
        else
            same=0
        fi
        previous=$length
        sleep 0.5
    done
    [[ $length -eq 40000 ]] || fail "a paste of 40000 characters left $length"

    # Scroll bars when the client area is smaller than the controls.
    local W left
    W=$(xsession_wait_window Form1) || fail "no X window Form1"
    xdotool windowsize "$W" 300 200
    sleep 0.8
    out=$(probe window)
    expect "$out" '^window .* hscroll=1 vscroll=1' "scroll bars on a small window"
    shot scrolled
    IFS=, read -r cx cy cw ch < <(sed -n 's/.* client=\([0-9,-]*\) .*/\1/p' <<<"$out")
    xdotool mousemove $((cx + cw - 8)) $((cy + ch + 8)) click 1 # the right arrow
    sleep 0.4
    left=$(rect_of "$(label 1)" | cut -d, -f1)
    [[ $left -eq 8 ]] || fail "an arrow click moved label 1 to $left, not 16 - 8"
    xdotool mousemove $((cx + cw - 24)) $((cy + ch + 8)) click 1 # beside the thumb
    sleep 0.4
    left=$(rect_of "$(label 1)" | cut -d, -f1)
    [[ $left -eq $((8 - cw)) || $left -eq $((16 - (481 - cw))) ]] ||
        fail "a page click moved label 1 to $left (client width $cw)"
    # Dragging the thumb (now at the right end) moves the content only when
    # the thumb is let go.
    local dragged
    xdotool mousemove $((cx + cw - 22)) $((cy + ch + 8)) mousedown 1
    xdotool mousemove $((cx + cw - 60)) $((cy + ch + 8))
    sleep 0.2
    xdotool mousemove $((cx + cw - 90)) $((cy + ch + 8))
    sleep 0.4
    dragged=$(rect_of "$(label 1)" | cut -d, -f1)
    xdotool mouseup 1
    sleep 0.4
    [[ $dragged -eq $left ]] || fail "the content followed the thumb while dragged ($left to $dragged)"
    dragged=$(rect_of "$(label 1)" | cut -d, -f1)
    ((dragged > left)) || fail "the content did not move when the thumb was let go ($dragged)"
    xdotool windowsize "$W" "$frame_width" "$frame_height"
    sleep 0.8
    out=$(probe window controls)
    expect "$out" '^window .* hscroll=0 vscroll=0' "no scroll bars at the designed size"
    expect "$out" "^control index=$(label 1) .*rect=16,72," "content back in place at the designed size"
    # Narrow but high enough, the wheel scrolls sideways.
    xdotool windowsize "$W" 300 476
    sleep 0.8
    expect "$(probe window)" '^window .* hscroll=1 vscroll=0' "only a horizontal bar on a narrow window"
    xdotool mousemove $(wine_session_client_point 5 5) click 5
    sleep 0.4
    left=$(rect_of "$(label 1)" | cut -d, -f1)
    [[ $left -eq $((16 - 24)) ]] || fail "a wheel turn on a narrow window moved label 1 to $left, not -8"
    xdotool windowsize "$W" "$frame_width" "$frame_height"
    sleep 0.8

    finish
    echo "ok: accessible names, focus, Tab, menus and commands, error box, paste, scroll bars"
}

# The title follows the executable's name; started maximised, it opens so.
title_and_show_states() {
    cp "$program" "$work/DEMO.EXE"
    start 96 "$work/DEMO.EXE"
    ready DEMO.EXE
    choose eldontes1 # Edit2 is empty: the conversion fails
    probe wait-msgbox >/dev/null || fail "no error box from DEMO.EXE"
    expect "$(probe msgbox)" "^msgbox .*caption=Demo text=\"'' is not a valid integer value.\"" \
        "DEMO.EXE's error box is captioned Demo"
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    # A log-off: no objection, and the run ends with exit code 0.
    expect "$(probe endsession)" '^endsession agreed=1' "the program objects to a log-off"
    probe wait-gone >/dev/null || fail "the window stays after the end of the session"
    timeout -k 5 20 tail --pid="$wine_session_program" -f /dev/null || fail "still running after a log-off"
    local status=0
    wait "$wine_session_program" || status=$?
    wine_session_program=
    [[ $status -eq 0 ]] || fail "exit code $status after a log-off"
    wine_session_stop

    # A Unicode file name: the Hungarian capitals lower-cased after the first.
    local name=$'\xc3\x81RV\xc3\x8dZT\xc5\xb0R\xc5\x90.EXE'
    local title=$'\xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91'
    cp "$program" "$work/$name"
    start 96 "$work/$name"
    ready "$name"
    choose eldontes1
    probe wait-msgbox >/dev/null || fail "no error box from $name"
    expect "$(probe msgbox)" "^msgbox .*caption=$title text=" "$name's error box is captioned $title"
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the error box"
    finish

    # Started minimised, the application is its taskbar button only;
    # restored by the taskbar (the system menu's Restore), by ShowWindow or by
    # OpenIcon, the window opens at its designed place.
    wine_session_start 96
    local how out
    # The title bar's Minimize minimises the application to its taskbar
    # button, and restoring the application brings the form back as it was.
    # Wine leaves the form itself on the screen meanwhile (it never hides
    # owned windows; Windows does), so that is not checked.
    wine_session_run "$program"
    ready "before minimising"
    probe minimize >/dev/null || fail "the form cannot be minimised"
    for _ in $(seq 50); do
        out=$(probe --title tetelek window) && grep -q 'show=minimized' <<<"$out" && break
        sleep 0.2
    done
    expect "$out" '^window .*class=TetelekApplication .*show=minimized' \
        "the title bar's Minimize minimises the application"
    probe --title tetelek restore >/dev/null || fail "the application cannot be restored"
    for _ in $(seq 50); do
        out=$(probe --title tetelek window) && grep -q 'show=normal' <<<"$out" && break
        sleep 0.2
    done
    expect "$out" '^window .*class=TetelekApplication .*show=normal' \
        "restored after Minimize, the application is in its normal state"
    ready "restored after Minimize"
    expect "$(probe window)" "^window .* rect=$frame .*show=normal" \
        "restored after Minimize, the window is at its designed place"
    wine_session_close 0
    for how in restore show-restore open-icon; do
        WINE_SESSION_TITLE=tetelek wine_session_run start /min /unix "$program"
        out=
        for _ in $(seq 100); do
            out=$(probe --title tetelek windows 2>/dev/null) && grep -q TetelekForm <<<"$out" && break
            sleep 0.2
        done
        expect "$out" '^toplevel .*class=TetelekForm title=Form1 .*visible=0' \
            "started minimised, no window on screen"
        expect "$(probe --title tetelek window)" '^window .*show=minimized' \
            "started minimised, the application is minimised"
        probe --title tetelek "$how" >/dev/null || fail "$how of the application failed"
        probe wait >/dev/null || fail "no window after $how of a minimised start"
        ready "$how after a minimised start"
        expect "$(probe window)" "^window .* rect=$frame .*show=normal" \
            "after $how, the window is at its designed place"
        shot "restored-$how"
        wine_session_close 0
    done
    wine_session_stop

    start 96 start /max /unix "$program"
    ready maximised
    expect "$(probe window)" '^window .* show=maximized ' "started maximised, the window opens maximised"
    shot maximised
    # Restored by the window manager, it has its designed size again. Where
    # is openbox's choice under Wine: Wine takes the maximised frame as the
    # normal place once the manager has configured it.
    wmctrl -i -r "$(xsession_wait_window Form1)" -b remove,maximized_vert,maximized_horz
    sleep 0.8
    expect "$(probe window)" "^window .* rect=[0-9]+,[0-9]+,$frame_width,$frame_height .*show=normal" \
        "restored, the window has its designed size"
    finish
    echo "ok: renamed executable, log-off, start minimised (three ways back) and maximised"
}

# Without a display no window can be made: the program says so and ends
# with a non-zero code, never waiting with no window.
no_window() {
    local status=0
    wine_prefix_stop
    env -u DISPLAY timeout -k 5 60 wine "$program" </dev/null >"$work/no-window.txt" 2>&1 || status=$?
    wine_prefix_stop
    [[ $status -ne 0 && $status -ne 124 && $status -ne 137 ]] ||
        fail "exit code $status with no window system"
    grep -q "^tetelek: cannot create " "$work/no-window.txt" || fail "no report of the missing window"
    echo "ok: no window system reported, exit code $status"
}

no_window
behaviour
title_and_show_states
layout_at 144
layout_at 120
layout_at 96 # last: the prefix is left at the usual setting
