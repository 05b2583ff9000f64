#!/usr/bin/env bash
# The program in a real window: Xvfb, a window manager, real key and mouse
# input. Usage: window_test.sh PROGRAM SCREENSHOT_DIR WORK_DIR
# (WORK_DIR, in the build folder, takes everything the session writes)
set -uo pipefail
# Whatever the caller's session says, the programs started here go to the X
# server started here, unscaled, in Qt's own style.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_DEVICE_PIXEL_RATIO QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME \
    WAYLAND_DISPLAY XDG_SESSION_TYPE
PROGRAM=$1
SHOTS=$2
mkdir -p "$SHOTS"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../scripts/xsession.sh"
source "$HERE/../../scripts/private-env.sh"
private_env "$3" || exit 1
# The desktop entry names the class a launched window carries.
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$HERE/../../app/invalid.tetelek.Tetelek.desktop")

source "$HERE/../check.sh"
source "$HERE/../design.sh"
# The designed outer frame: "left,top,width,height", and "width,height".
frame=${design_window%,*}
frame_size=${frame#*,*,}
key() { xdotool key --delay 30 "$@"; sleep 0.2; }
typed() { xdotool type --delay 30 "$1"; sleep 0.2; }
clipboard() { key ctrl+a ctrl+c; xclip -o -selection clipboard 2>/dev/null; }
# The focused box's text, also when it is empty and so copies nothing: the
# clipboard holds a bell until the box copies. (xclip stays to serve it,
# away from the output read here.)
box_text() {
    local text
    printf '\a' | xclip -i -selection clipboard >/dev/null 2>&1
    text=$(clipboard)
    [[ $text == $'\a' ]] || printf '%s' "$text"
}
outer_geometry() { # x,y,w,h of the window including the manager's frame
    local id=$1 l r t b x y w h
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    echo "$((x - l)),$((y - t)),$((w + l + r)),$((h + t + b))"
}
# Waits up to $1 seconds for process $2 to end and gives its exit code; a
# process still running then is killed and gives 124.
ended_within() {
    local _
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$2" 2>/dev/null && { wait "$2" 2>/dev/null; return 124; }
    wait "$2"
}
# How many windows titled $2 are on screen, waiting up to $1 seconds for
# that number to become $3.
windows_within() {
    local n _
    for _ in $(seq $(($1 * 10))); do
        n=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | wc -l)
        [[ $n == "$3" ]] && break
        sleep 0.1
    done
    echo "$n"
}
shot() { import -window root -crop 700x560+150+70 +repage "$SHOTS/$1.png"; }
# Opens the first bar menu from the keyboard and leaves it open; prints how
# far below the client area's top it opens (the menu bar's height) and the
# menu's own height.
first_menu() {
    local top popup
    top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    key alt+e
    popup=$(xdotool search --onlyvisible --classname tetelek 2>/dev/null | grep -vx "$window" | head -n1)
    [[ -n $popup ]] && xwininfo -id "$popup" | awk -v top="$top" '/Absolute upper-left Y/ {y = $4} /Height:/ {print y - top, $2}'
}
# "yes" when $1 is $2 grown by $3 percent, less margins that do not grow:
# from 75 to 100 % of that.
grew() {
    [[ $1 =~ ^[0-9]+$ && $2 =~ ^[0-9]+$ ]] && (($1 * 10000 >= 75 * $2 * $3 && $1 * 100 <= $2 * $3)) &&
        echo yes || echo "no: $1 from ${2:-nothing}"
}
# Starts an X session at $2 pixels per inch with program $1 in it; sets
# $program and $window.
launch() {
    xsession_start "$2"
    start_program "$1"
}
# Starts program $1 in the running X session; sets $program and $window.
# A program whose window does not appear is ended, and the test with it.
# Any further arguments are VAR=VALUE settings for the program alone.
start_program() {
    env "${@:2}" "$1" &
    program=$!
    window=$(xsession_wait_window Form1) || {
        echo "FAIL $1 opened no window"
        kill -9 "$program"
        exit 1
    }
    sleep 0.5
}

# ---- At 96 pixels per inch: the designed window, driven by the keyboard ----
trap xsession_stop EXIT
launch "$PROGRAM" 96
check "outer frame at $frame" "$(outer_geometry "$window")" "$frame"
check "window is active" "$(xdotool getactivewindow)" "$window"
check "no minimum size for the window manager" "$(xprop -id "$window" WM_NORMAL_HINTS | grep -c 'minimum size')" "0"
check "application class" "$(xprop -id "$window" WM_CLASS)" '.*"tetelek", "tetelek"'
check "the class is the desktop entry's StartupWMClass" \
    "$(xprop -id "$window" WM_CLASS | sed 's/.*", "//; s/"$//')" "${startup_wm_class:-none}"

typed 5
check "caret starts in the sum box" "$(clipboard)" "5"
key BackSpace Tab
typed 3
key alt+e
shot menu-open
key s
key Tab Tab Tab
check "counting wrote a count into its box" "$(clipboard)" "[0-9]|10"
key alt+e o
key shift+Tab shift+Tab shift+Tab shift+Tab
check "summation wrote the sum (Shift+Tab back to the sum box)" "$(clipboard)" "[0-9]|[1-8][0-9]|90"
key Tab
typed "4 "
key alt+e e
box=$(xsession_wait_window tetelek) || box=""
check "error box appears" "${box:+yes}" "yes"
# A close button alone: openbox leaves minimise and maximise off what it
# allows, and off the title bar, only where the box asks as a toolbar does.
check "the error box can be closed" "$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS | grep -c _NET_WM_ACTION_CLOSE)" "1"
check "but neither minimised nor maximised" \
    "$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS | grep -cE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE)')" "0"
shot error-box
# Ctrl+C in the box copies its title and text: the text is the message,
# with nothing added (no direction mark).
key ctrl+c
copied=$(xclip -o -selection clipboard 2>/dev/null)
check "the box's copy holds the message as its own line" \
    "$(printf '%s\n' "$copied" | grep -cxF "'4 ' is not a valid integer value.")" "1"
check "and no character that is not ASCII" "$(printf '%s' "$copied" | LC_ALL=C grep -c '[^ -~]')" "0"
key Return
check "error box closed by Enter" "$(windows_within 5 tetelek 0)" "0"
check "focus back in the input box with its text" "$(clipboard)" "4 "
# The box leaves the main window one X window: no menu bar or client area
# of its own for the tools that list the program's windows.
check "after the box, the program has one visible X window" \
    "$(xdotool search --onlyvisible --classname tetelek 2>/dev/null | wc -l)" "1"
check "and the main window no child windows" "$(xwininfo -id "$window" -children | grep -c '^ *0x')" "0"
shot window-96

# Every command from the keyboard, the set commands over a typed sequence.
key ctrl+a
typed 3
key Tab Tab Tab Tab Tab Tab Tab Tab
typed "12 1 -4"
for entry in "${design_entries[@]}"; do
    read -r bar letter <<<"$(design_letters "$entry")"
    key alt+"$bar" "$letter"
done
key Tab
check "union: the hidden set, then the typed values not in it" "$(clipboard)" "[0-9]( [0-9])* 12( 1)? -4"
key Tab Tab
check "merging: both sets ascending" "$(clipboard)" "-4( [0-9])+ 12"
key shift+Tab shift+Tab shift+Tab shift+Tab
check "bubble sort: the ten values ascending" "$(clipboard)" "[0-9]( [0-9]){9}"
shot all-commands
key alt+F4
wait "$program"
check "Alt+F4 ends the run with code 0" "$?" "0"
xsession_stop

# ---- The first map: already at the designed outer rectangle ----
xsession_start 96
events=$(mktemp)
timeout 10 xev -root -event substructure >"$events" 2>&1 &
listener=$!
sleep 0.3
start_program "$PROGRAM"
kill "$listener" 2>/dev/null
# The rectangle of the first window mapped, as last configured before that.
first_map=$(perl -ne 'if (/^ConfigureNotify/) { $c = 1; next } if (/^MapNotify/) { $m = 1; next }
    if ($c && /window (0x[0-9a-f]+), \((-?\d+),(-?\d+)\), width (\d+), height (\d+)/) { $g{$1} = "$2,$3,$4,$5" }
    if ($m && /window (0x[0-9a-f]+)/) { print $g{$1}; exit } $c = $m = 0' "$events")
check "the frame is first mapped at $frame" "$first_map" "$frame"
rm -f "$events"
kill -TERM "$program"
wait "$program"
xsession_stop

# ---- The menu bar from the keyboard ----
launch "$PROGRAM" 96
# keys | what follows them | the check: "box" (the sum box still holds x),
# "sum" (the summation ran), or "error" (an error box opened: the set
# commands fail with nothing typed beside "masik sorozat")
while IFS='|' read -r keys then expect; do
    key ctrl+a
    typed x
    # shellcheck disable=SC2086
    key $keys
    # shellcheck disable=SC2086
    [[ -z $then ]] || key $then
    case $expect in
    box) check "$keys: nothing typed, no menu" "$(clipboard)" "x" ;;
    sum) check "$keys $then: the summation ran" "$(clipboard)" "[0-9]|[1-8][0-9]|90" ;;
    error)
        check "$keys $then: the set command ran" "$(windows_within 10 tetelek 1)" "1"
        key Return
        ;;
    esac
done <<'TABLE'
alt+o||box
alt+1||box
alt+z||box
alt+shift+e|o|sum
alt+shift+t|u|error
alt+shift+r|b Escape|box
alt Right Down|Return|error
F10|Down Return|sum
TABLE
key Tab Tab Tab Tab Tab Tab Tab Tab
check "alt+shift+r b: the bubble sort ran" "$(clipboard)" "[0-9]( [0-9]){9}"

# What the user selects in a box reaches X11's primary selection, by the
# keyboard and by the mouse, as in a line edit. The input box holds "12 345"
# from x 82 of the content (below a 27-pixel menu bar), "345" about 15 to 33
# pixels into the text.
read -r cx cy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {print x, $4}')
primary() { xclip -o -selection primary 2>/dev/null; }
text_y=$((cy + 27 + 26))
xdotool mousemove $((cx + 90)) $text_y click 1
sleep 0.2
key ctrl+a
typed "12 345"
key shift+Left shift+Left
check "Shift+arrows put the selection into the primary selection" "$(primary)" "45"
xdotool mousemove $((cx + 82 + 24)) $text_y click --repeat 2 --delay 80 1
sleep 0.3
check "a double click puts its word there" "$(primary)" "345"
sleep 1 # the next click is no triple click
xdotool click --repeat 3 --delay 80 1
sleep 0.3
check "a triple click puts the whole text there" "$(primary)" "12 345"
key End shift+Left
check "(a keyboard selection between)" "$(primary)" "5"
xdotool mousemove $((cx + 83)) $text_y mousedown 1 mousemove $((cx + 135)) $text_y mouseup 1
sleep 0.3
check "a drag puts what it selected there" "$(primary)" "12 345"

# Keyboard mode shows which bar entry has the keyboard.
bar() { import -window root -crop "240x22+$cx+$cy" +repage "$SHOTS/$1.png"; }
bar bar-idle
key alt
bar bar-keyboard
check "Alt alone highlights the first bar entry" \
    "$(compare -metric AE "$SHOTS/bar-idle.png" "$SHOTS/bar-keyboard.png" null: 2>&1)" "[1-9][0-9]*"
key Escape
# The unscaled menu bar and first menu, for the scaled ones below.
read -r plain_bar plain_menu < <(first_menu)
key Escape
key Escape # the menu, then the bar
kill -TERM "$program"
wait "$program"
xsession_stop

# ---- Qt's scaling variables: the controls scale by the layer's rule, the
# window does not move or grow; the menu bar and its menus grow with the
# window's font ----
# variable | a point (x y, in the content) inside the scaled Edit4 and in no
# box at design scale | the scale in percent
while IFS='|' read -r setting point percent; do
    xsession_start 96
    start_program "$PROGRAM" "$setting"
    check "$setting: outer frame at $frame" "$(outer_geometry "$window")" "$frame"
    read -r bar menu < <(first_menu)
    shot "scaled-${setting%%=*}-menu"
    key Escape
    key Escape # the menu, then the bar
    check "$setting: the menu bar grew by the scale" "$(grew "$bar" "$plain_bar" "$percent")" "yes"
    check "$setting: and its first menu" "$(grew "$menu" "$plain_menu" "$percent")" "yes"
    typed 11
    read -r cx cy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {print x, $4}')
    read -r px py <<<"$point"
    xdotool mousemove $((cx + px)) $((cy + ${bar:-0} + py)) click 1
    sleep 0.2
    typed 77
    check "$setting: the click at Edit4's scaled place reached it" "$(clipboard)" "77"
    key shift+Tab shift+Tab shift+Tab
    check "$setting: and the sum box kept its own text" "$(clipboard)" "11"
    shot "scaled-${setting%%=*}"
    kill -TERM "$program"
    wait "$program"
    xsession_stop
done <<'TABLE'
QT_SCALE_FACTOR=2|450 145|200
QT_SCREEN_SCALE_FACTORS=2|450 145|200
QT_FONT_DPI=144|350 112|150
TABLE

# ---- Pasted text: what the input box keeps, and what the counting makes of it ----
launch "$PROGRAM" 96
key Tab
# payload (printf format) | text the box holds ("-": not read) | the count,
# or "error". A line ends at CR, LF or a NUL. The clipboard drops a leading
# byte-order mark before the box sees the text.
while IFS='|' read -r payload holds outcome; do
    key Tab Tab Tab ctrl+a
    typed x
    key shift+Tab shift+Tab shift+Tab
    printf "$payload" | xclip -i -selection clipboard
    key ctrl+a ctrl+v
    name=$payload
    [[ $holds == - ]] || check "paste $name: the box holds '$holds'" "$(box_text)" "$holds"
    key alt+e s
    if [[ $outcome == error ]]; then
        box=$(xsession_wait_window tetelek) || box=""
        check "paste $name: the error box" "${box:+shown}" "shown"
        key Return
    else
        check "paste $name: no error box" "$(xdotool search --onlyvisible --name '^tetelek$' | wc -l)" "0"
        key Tab Tab Tab
        check "paste $name: counted" "$(clipboard)" "[0-9]|10"
        key shift+Tab shift+Tab shift+Tab
    fi
done <<'TABLE'
7\n|7|count
1\n2|1|count
7\r\n8\r\n|7|count
12\r\n34\n56|12|count
\n7||error
1\0002|1|count
8\r|8|count
7\0008|7|count
\xef\xbb\xbf7|7|count
7\xff|-|error
\xef\xbc\x97|-|error
\xd9\xa7|-|error
TABLE
zeros=$(printf '0%.0s' $(seq 1000))7
printf '%s' "$zeros" | xclip -i -selection clipboard
key ctrl+a ctrl+v
check "paste 1000 leading zeros: the box holds them all" "$(clipboard)" "$zeros"
key alt+e s
check "paste 1000 leading zeros: the value 7, no error box" "$(xdotool search --onlyvisible --name '^tetelek$' | wc -l)" "0"
kill -TERM "$program"
wait "$program"
xsession_stop

# ---- At 120 pixels per inch: controls scale, the window does not ----
launch "$PROGRAM" 120
check "outer frame unscaled at 120 ppi" "$(outer_geometry "$window")" "$frame"
typed 11
# Edit4 scaled by 17/13 spans x 272..347 and y 84..109 of the content, which
# starts below the menu bar; the point (300, 96) is in no box at design scale.
# Text typed after the click must land there, leaving the sum box as it was.
read -r cx cy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {print x, $4}')
menubar=27
xdotool mousemove $((cx + 300)) $((cy + menubar + 96)) click 1
sleep 0.2
typed 77
check "the click at Edit4's scaled place reached it" "$(clipboard)" "77"
key shift+Tab shift+Tab shift+Tab
check "and the sum box kept its own text" "$(clipboard)" "11"
shot window-120
kill "$program"
wait "$program" 2>/dev/null

xsession_stop

# ---- The program frame: title from the file name, icon, error box, ending ----
dir=$(mktemp -d)
trap 'xsession_stop; rm -rf "$dir"' EXIT
cp "$PROGRAM" "$dir/DEMO.EXE"
launch "$dir/DEMO.EXE" 96
check "the application is known by its title" "$(xprop -id "$window" WM_CLASS)" '.*"Demo", "Demo"'
check "the title bar still shows Form1" "$(xdotool getwindowname "$window")" "Form1"
check "the taskbar shows the title" "$(xprop -id "$window" _NET_WM_ICON_NAME)" '.*= "Demo"'
check "the window carries the 32x32 icon" "$(xprop -id "$window" _NET_WM_ICON | head -n1)" ".*Icon \(32 x 32\).*"

# Long input, under the limit of what the box shows whole and past it: the
# box, frame and all, within the screen, and its copy the whole message on
# a line of its own.
key Tab
for digits in 2000 1048576; do
    head -c "$digits" /dev/zero | tr '\0' '7' | xclip -i -selection clipboard 2>/dev/null
    key ctrl+a ctrl+v
    key alt+e s
    box=$(xsession_wait_window Demo) || box=""
    check "$digits digits give the error box captioned with the title" "${box:+yes}" "yes"
    [[ -n $box ]] || continue
    sleep 0.5
    IFS=, read -r bx by bw bh < <(outer_geometry "$box")
    check "$digits digits: the box with its frame lies within the screen" \
        "$((bx >= 0 && by >= 0 && bx + bw <= 1280 && by + bh <= 1024))" "1"
    shot "error-box-$digits"
    key ctrl+c
    check "$digits digits: the copy holds the whole message" \
        "$(xclip -o -selection clipboard 2>/dev/null | awk -v n=$((digits + 32)) 'length == n && /^.7+. is not a valid integer value\.$/' | wc -l)" "1"
    key Return
    check "$digits digits: the box closes with Enter" "$(windows_within 5 Demo 0)" "0"
done
wmctrl -c Form1
wait "$program"
check "closing by the window manager ends with code 0" "$?" "0"

"$dir/DEMO.EXE" &
program=$!
xsession_wait_window Form1 >/dev/null
kill -TERM "$program"
wait "$program"
check "a termination signal ends cleanly with code 0" "$?" "0"

launch_args=("$dir/DEMO.EXE" -platform offscreen -reverse -title X)
"${launch_args[@]}" &
program=$!
window=$(xsession_wait_window Form1) || window=""
check "command-line arguments are not Qt's to act on" "${window:+on screen}" "on screen"
kill -TERM "$program"
wait "$program"

# Start-up notification: the program tells the desktop it has started.
timeout 10 xev -root -event property >"$dir/xev.out" 2>&1 &
listener=$!
sleep 0.3
DESKTOP_STARTUP_ID=tetelek-test_TIME1 "$PROGRAM" &
program=$!
xsession_wait_window Form1 >/dev/null
sleep 0.5
check "start-up notification completed" "$(grep -c _NET_STARTUP_INFO_BEGIN "$dir/xev.out")" "[1-9][0-9]*"
kill "$listener" 2>/dev/null
kill -TERM "$program"
wait "$program"

# A non-ASCII file name: every letter after the first lower-cased, also
# where no locale is set (a minimal root, a container). The title is read
# as window managers show it, from _NET_WM_NAME: in the POSIX locale Qt
# cannot write it into the legacy WM_NAME, which xdotool reads.
cp "$PROGRAM" "$dir/ÁRVÍZTŰRŐ.exe"
for locale in C.UTF-8 C; do
    start_program "$dir/ÁRVÍZTŰRŐ.exe" LC_ALL=$locale
    key alt+e e
    box=
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
            [[ $(xprop -id "$id" _NET_WM_NAME) == '_NET_WM_NAME(UTF8_STRING) = "Árvíztűrő"' ]] && box=$id
        done
        [[ -n $box ]] && break
        sleep 0.1
    done
    check "a non-ASCII name gives the error box its lower-cased title (locale $locale)" "${box:+yes}" "yes"
    key Return
    kill -TERM "$program"
    wait "$program"
done

# A name that starts with "." gives an empty title, but still a class.
cp "$PROGRAM" "$dir/.hidden"
start_program "$dir/.hidden"
check "an empty title still leaves the window a class" "$(xprop -id "$window" WM_CLASS)" '.*"\.hidden", "\.hidden"'
kill -TERM "$program"
wait "$program"
xsession_stop

# A right-to-left override typed before the value: the box draws the
# program's words in their order (the screenshot shows it), and its copy
# holds the input as typed.
xsession_start 96
start_program "$PROGRAM"
key Tab
printf '\xe2\x80\xae5x' | xclip -i -selection clipboard
key ctrl+v alt+e s
box=$(xsession_wait_window tetelek) || box=""
check "an override in the input: the error box" "${box:+shown}" "shown"
sleep 0.3
shot error-box-override
key ctrl+c
check "and its copy holds the input as typed" \
    "$(xclip -o -selection clipboard 2>/dev/null | grep -cxF "$(printf "'\xe2\x80\xae5x' is not a valid integer value.")")" "1"
key Return
kill -TERM "$program"
wait "$program"

# Standard descriptors closed, as some launchers start programs, and a Qt
# warning at start (an unknown style): the warning goes nowhere, the window
# opens, and a termination signal still ends the program.
QT_STYLE_OVERRIDE=no-such-style "$PROGRAM" 0<&- 1>&- 2>&- &
program=$!
window=$(xsession_wait_window Form1) || window=""
check "started with 0, 1 and 2 closed: the window opens" "${window:+yes}" "yes"
check "and standard error is /dev/null" "$(readlink "/proc/$program/fd/2")" "/dev/null"
kill -TERM "$program"
ended_within 5 "$program"
check "and SIGTERM ends it with code 0" "$?" "0"
xsession_stop

# Scale variables out of range: ignored with one line, the window laid out
# as at 96 ppi (the same pixels as an unscaled start, but for the caret).
xsession_start 96
start_program "$PROGRAM"
import -window "$window" "$dir/unscaled.png"
kill -TERM "$program"
wait "$program"
while read -r setting; do
    env "$setting" "$PROGRAM" 2>"$dir/scale.err" &
    program=$!
    window=$(xsession_wait_window Form1) || window=""
    sleep 0.5
    check "$setting: the window opens" "${window:+yes}" "yes"
    check "$setting: outer frame at $frame" "$(outer_geometry "${window:-0}")" "$frame"
    import -window "${window:-root}" "$dir/scaled.png"
    check "$setting: laid out as unscaled" \
        "$(compare -metric AE "$dir/unscaled.png" "$dir/scaled.png" null: 2>&1 | cut -d' ' -f1)" "[0-9]|[1-4][0-9]"
    kill -TERM "$program"
    wait "$program"
    check "$setting: one line says it is ignored" "$(cat "$dir/scale.err")" "tetelek: ${setting%%=*}=.* ignored: .*"
done <<'TABLE'
QT_SCALE_FACTOR=inf
QT_SCALE_FACTOR=1e6
QT_SCREEN_SCALE_FACTORS=0.001
QT_FONT_DPI=100000
TABLE
xsession_stop

# A window manager that starts after the window is on screen: the frame is
# fitted then to the designed outer size, unless the user resized the window
# meanwhile, which the manager's arrival must not undo.
# resize first (WxH, or -) | the client size after the manager started
while IFS='|' read -r resize expect; do
    xsession_start 96 no-wm
    start_program "$PROGRAM"
    if [[ $resize != - ]]; then
        xdotool windowsize "$window" "${resize%x*}" "${resize#*x}"
        sleep 0.5
    fi
    xsession_start_wm
    sleep 1.5
    size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {print w "x" $2}')
    if [[ $expect == fitted ]]; then
        check "manager after the window: fitted to ${frame_size/,/x} outside" \
            "$(outer_geometry "$window" | cut -d, -f3-)" "$frame_size"
    else
        check "resized to $resize before the manager: kept" "$size" "$expect"
    fi
    kill -TERM "$program"
    wait "$program"
    xsession_stop
done <<'TABLE'
-|fitted
400x300|400x300
700x560|700x560
TABLE

# Losing the X server: one line of our own and exit code 1, promptly.
xsession_start 96
"$PROGRAM" 2>"$dir/lost.err" &
program=$!
xsession_wait_window Form1 >/dev/null
kill -9 "$XSESSION_XVFB"
ended_within 5 "$program"
check "losing the X server ends the program with code 1" "$?" "1"
check "and says so in one line" "$(cat "$dir/lost.err")" "tetelek: lost the connection to the display"
xsession_stop

output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" 2>&1)
status=$?
check "without a display: non-zero exit" "$((status != 0))" "1"
check "without a display: one line saying why" "$output" ".*cannot connect to a display.*"
check "without a display: only that line" "$(printf '%s\n' "$output" | wc -l)" "1"

checks_done
