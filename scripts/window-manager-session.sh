#!/bin/bash
# The program under a real window manager (openbox) on a virtual X server of 800 × 600, as a
# user sees it: the main window centred at every one of 30 launches, every window of the
# program wholly on the screen at scale 1 and 2, a kaomoji and a symbol inserted with the
# keyboard alone, and the clipboard still pasteable in another program once the program has
# ended, however it ended (closed, a signal, a log-out; with a clipboard manager or none).
# Then, on the session bus it is started in, one program per session: a launch brings the
# running window back. Prints one line per check and leaves "PASSED FAILED" in WORK/counts.
# Usage: window-manager-session.sh BUILD-DIR WORK
set -u

build=$(cd "$1" && pwd)
work=$2
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/virtual-display.sh"
label="window manager"
. "$scripts/session-checks.sh"
mkdir -p "$work/empty"
pids=""

finish() {
    end_holders "$work/morvela.log" "$work/piped.log"
    for pid in $pids; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    stop_virtual_display
    echo "$passed $failed" >"$work/counts"
}
trap finish EXIT

start_virtual_display 800x600 || exit 1
openbox >>"$work/openbox.log" 2>&1 &
pids="$pids $!"
# The window manager owns the screen once it has set its supporting window.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until 5 wm_ready

# frame WINDOW: the frame's left, top, width and height on the screen, window manager's
# frame included.
frame() {
    local x y width height left right top bottom
    read -r x y width height < <(xwininfo -id "$1" |
        sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | tr '\n' ' ')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ',')
    echo "$((x - ${left:-0})) $((y - ${top:-0})) $((width + ${left:-0} + ${right:-0}))" \
        "$((height + ${top:-0} + ${bottom:-0}))"
}

# window_of TITLE: the shown window of that title, once there is one (10 s at the most).
window_of() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# Waits a moment for the window manager to place the window, as a user would look.
settled_frame() {
    sleep 1.2
    frame "$1"
}

centred() {
    local left top width height
    read -r left top width height < <(settled_frame "$1")
    echo "      frame $left,$top ${width}x$height"
    # Qt works in logical pixels: at scale 2 a half pixel may round either way.
    [ $((left - (800 - width) / 2)) -ge -1 ] && [ $((left - (800 - width) / 2)) -le 1 ] &&
        [ $((top - (600 - height) / 2)) -ge -1 ] && [ $((top - (600 - height) / 2)) -le 1 ]
}

on_screen() {
    local left top width height
    read -r left top width height < <(settled_frame "$1")
    echo "      frame $left,$top ${width}x$height"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 800 ] &&
        [ $((top + height)) -le 600 ]
}

launch() {
    (cd "$work/empty" && exec env QT_QPA_PLATFORM=xcb \
        QT_LOGGING_RULES=morvela.session.debug=true "$@" "$build/app/morvela") \
        >>"$work/morvela.log" 2>&1 &
    MORVELA=$!
    MAIN=$(window_of Morvela)
}

# Ends the program and waits until its window is gone: the next one's window may get the
# same id.
quit() {
    kill "$MORVELA" 2>/dev/null
    wait "$MORVELA" 2>/dev/null
    wait_until 5 not_shown "^Morvela\$"
}

not_shown() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null
}

launches_centred() {
    local launch
    for launch in $(seq 30); do
        launch
        if [ -z "$MAIN" ] || ! centred "$MAIN" >>"$work/launches.log"; then
            echo "      launch $launch: not centred"
            quit
            return 1
        fi
        quit
    done
    return 0
}
check "30 launches in a row, each centred" launches_centred

# opened TITLE KEY...: the keys open the window of that title, which lies on the screen;
# it is then closed as the window manager closes it (openbox's Alt+F4).
opened() {
    local title=$1 window
    shift
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
    xdotool key --delay 100 "$@"
    window=$(window_of "$title")
    [ -n "$window" ] || { echo "      $title did not open"; return 1; }
    on_screen "$window"
    local status=$?
    xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null
    wait_until 5 not_shown "^$title\$"
    return $status
}

for scale in 1 2; do
    launch QT_SCALE_FACTOR=$scale
    check "scale $scale: the main window is centred" centred "$MAIN"
    check "scale $scale: a palette lies on the screen" opened "特殊記号・マーク挿入" F3
    check "scale $scale: the About window lies on the screen" opened "バージョン情報" alt+h a
    check "scale $scale: the usage window lies on the screen" opened "☆取り扱いについて" alt+h i
    quit
done

# Keyboard only, with a kaomoji list beside the program.
printf '(^_^)\r\n(T_T)\r\n' >"$work/empty/kao1.txt"
launch
xdotool windowactivate --sync "$MAIN"
xdotool key --delay 150 F2 Down Down Return
check "keyboard only: F2 Down Down Return inserts the second kaomoji" wait_until 5 clipboard_is "(T_T)"
xdotool key --delay 150 F3
window_of "特殊記号・マーク挿入" >/dev/null
xdotool key --delay 150 Tab space
check "keyboard only: F3 Tab Space inserts the first symbol" wait_until 5 clipboard_is "(T_T)〔"
quit

# The clipboard after the end, with no clipboard manager: the holder serves the message
# until another program copies.
holders() {
    holders_run "$work/morvela.log" "$work/piped.log"
}
no_holder() {
    ! holders
}

# ended_keeps HOW TEXT-FILE: the text goes into the composition by a paste into the text line
# and Enter (or, for a text of lines, into the composition box and the copy button); the
# program is ended HOW (a signal, or "close" from the title bar); it must exit with 0 and
# leave the whole text pasteable.
ended_keeps() {
    local how=$1 file=$2 status
    launch
    xclip -i -selection clipboard "$file"
    xdotool windowactivate --sync "$MAIN"
    if grep -q $'\r' "$file"; then
        xdotool key --delay 150 ctrl+v shift+Tab space
    else
        xdotool key --delay 150 Tab ctrl+v Return
    fi
    wait_until 10 offered "$file" || { echo "      not published"; quit; return 1; }
    local begun=$(date +%s%N)
    if [ "$how" = close ]; then
        xdotool windowactivate --sync "$MAIN" key alt+F4
    elif [ "$how" = log-out ]; then
        kill -USR1 "$SESSION_MANAGER_PID"
    else
        kill -"$how" "$MORVELA"
    fi
    wait "$MORVELA"
    status=$?
    ENDED_MS=$((($(date +%s%N) - begun) / 1000000))
    echo "      exit status $status, $ENDED_MS ms after the end began"
    wait_until 5 not_shown "^Morvela\$"
    [ "$status" -eq 0 ] && sleep 0.5 && xclip -o -selection clipboard | cmp -s - "$file"
}

# The program offers the text of the file: Qt offers text/plain too, xclip does not.
offered() {
    xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q '^text/plain' &&
        xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"
}

# A line longer than the box's pieces, selected by keys across a break of the box's own and
# typed over: the X selection and the clipboard hold exactly the text, as another program
# reads it.
python3 -c "
import string, sys
line = (string.ascii_lowercase * 200)[:5000]
open(sys.argv[1], 'w', newline='').write('hello\r\n' + line)
open(sys.argv[2], 'w', newline='').write(line[:2100])
open(sys.argv[3], 'w', newline='').write('hello\r\nx' + line[2100:])" \
    "$work/long-line.txt" "$work/long-line-selected.txt" "$work/long-line-typed-over.txt"
primary_is() {
    xclip -o -selection primary 2>/dev/null | cmp -s - "$1"
}
long_line_typed_over() {
    local status=0
    launch
    xclip -i -selection clipboard "$work/long-line.txt"
    xdotool windowactivate --sync "$MAIN"
    xdotool key --delay 100 ctrl+v ctrl+Home
    xdotool key --repeat 6 --delay 5 Right
    xdotool key --repeat 2100 --delay 1 shift+Right
    wait_until 10 primary_is "$work/long-line-selected.txt" ||
        { echo "      the X selection is not the selected text"; status=1; }
    xdotool key --delay 100 x shift+Tab space
    wait_until 10 offered "$work/long-line-typed-over.txt" ||
        { echo "      the clipboard is not the text"; status=1; }
    quit
    return $status
}
check "a long line selected across the box's own break and typed over: exact text" \
    long_line_typed_over

printf 'こんにちは、今日もよろしく (^_^)' >"$work/japanese.txt"
# 1,048,576 UTF-16 units: 8,192 lines of 126 characters and CR LF, emoji included.
python3 -c "
import sys
line = ('あいう😀abc' * 18)[:126] + '\r\n'
units = len(line.encode('utf-16-le')) // 2
text = line * (1048576 // units)
sys.stdout.buffer.write(text.encode())" >"$work/largest.txt"

check "closed from the title bar: the message stays pasteable" ended_keeps close "$work/japanese.txt"
for signal in TERM INT HUP; do
    check "SIG$signal: exit status 0, the message stays pasteable" \
        ended_keeps "$signal" "$work/japanese.txt"
done
check "SIGTERM: a message of 1,048,576 units stays pasteable" ended_keeps TERM "$work/largest.txt"
# As `morvela | tee log` runs it: what reads the program's output ends with the program,
# while the holder keeps the message.
output_ends_with_the_program() {
    local reader
    rm -f "$work/output"
    mkfifo "$work/output"
    cat "$work/output" >>"$work/piped.log" &
    reader=$!
    (cd "$work/empty" && exec env QT_QPA_PLATFORM=xcb \
        QT_LOGGING_RULES=morvela.session.debug=true "$build/app/morvela") >"$work/output" 2>&1 &
    MORVELA=$!
    MAIN=$(window_of Morvela)
    xdotool windowactivate --sync "$MAIN"
    xdotool type --delay 50 piped
    xdotool key --delay 150 shift+Tab space
    wait_until 10 clipboard_is piped || { echo "      not published"; quit; return 1; }
    kill "$MORVELA"
    wait "$MORVELA"
    wait_until 5 eval '! running '"$reader" || { echo "      the reader waits"; kill "$reader"; return 1; }
    holders && clipboard_is piped
}
check "the output of the program ends with it; the holder keeps the message" \
    output_ends_with_the_program

other_copy_ends_holder() {
    holders || { echo "      no holder"; return 1; }
    printf 'other' | xclip -i -selection clipboard
    wait_until 5 no_holder && clipboard_is other
}
check "another program's copy ends the holder and keeps its own text" other_copy_ends_holder

# Both lists fail to read (EIO), so that start-up shows an error box for each; the program is
# ended HOW (a signal, or log-out) while the first one waits for the user.
ended_at_start_up_error() {
    local how=$1 status
    mkdir -p "$work/failing-lists"
    ln -sf /proc/self/mem "$work/failing-lists/morvela1.txt"
    ln -sf /proc/self/mem "$work/failing-lists/kao1.txt"
    (cd "$work/failing-lists" && exec env QT_QPA_PLATFORM=xcb "$build/app/morvela") \
        >>"$work/morvela.log" 2>&1 &
    MORVELA=$!
    [ -n "$(window_of MORVELA)" ] || { echo "      no error box"; kill "$MORVELA"; return 1; }
    if [ "$how" = log-out ]; then
        kill -USR1 "$SESSION_MANAGER_PID"
    else
        kill -"$how" "$MORVELA"
    fi
    timeout 10 tail --pid="$MORVELA" -f /dev/null
    running "$MORVELA" && { echo "      still running"; kill -KILL "$MORVELA"; }
    wait "$MORVELA"
    status=$?
    echo "      exit status $status"
    [ "$status" -eq 0 ] && wait_until 5 not_shown "^MORVELA\$" && not_shown "^Morvela\$"
}
check "SIGTERM while a start-up error box is open: exit status 0, nothing left" \
    ended_at_start_up_error TERM

# Log-out through an X session manager (a fixture that speaks the protocol): SaveYourself
# with shutdown, then Die. The holder is no client of it.
"$build/tests/desktop/peers/morvela_session_manager" >"$work/session-manager.log" 2>&1 &
SESSION_MANAGER_PID=$!
pids="$pids $SESSION_MANAGER_PID"
wait_until 5 grep -q '^SESSION_MANAGER=' "$work/session-manager.log"
export "$(grep '^SESSION_MANAGER=' "$work/session-manager.log")"
logged_out() {
    ended_keeps log-out "$work/japanese.txt" && grep -q '^die' "$work/session-manager.log" &&
        [ "$(grep -c '^registered' "$work/session-manager.log")" -eq 1 ]
}
check "log-out through the session manager: exit status 0, the message stays pasteable" \
    logged_out
check "log-out while a start-up error box is open: exit status 0, nothing left" \
    ended_at_start_up_error log-out
unset SESSION_MANAGER
printf 'other' | xclip -i -selection clipboard
wait_until 5 no_holder

# With a clipboard manager (a fixture that speaks the protocol): it takes the message over,
# and no holder is left; one that never answers delays the end by a bounded time, and the
# holder keeps the message.
start_manager() {
    "$build/tests/desktop/peers/morvela_clipboard_manager" "$@" >"$work/manager.log" 2>&1 &
    MANAGER=$!
    wait_until 5 grep -q '^ready' "$work/manager.log"
}
stop_manager() {
    kill "$MANAGER"
    wait "$MANAGER" 2>/dev/null
}
manager_runs() {
    kill -0 "$MANAGER" 2>/dev/null || { echo "      no clipboard manager"; return 1; }
}
manager_took() {
    manager_runs && ended_keeps "$@" && grep -q '^saved' "$work/manager.log" && no_holder
}
# A manager that never answers is waited for 1.5 s, the holder as long again at most.
holder_took_soon() {
    manager_runs && ended_keeps "$@" && holders && [ "$ENDED_MS" -lt 5000 ]
}
start_manager
check "clipboard manager: closed from the title bar, the manager keeps the message" \
    manager_took close "$work/japanese.txt"
check "clipboard manager: SIGTERM, the manager keeps 1,048,576 units" \
    manager_took TERM "$work/largest.txt"
stop_manager
start_manager --silent
check "silent clipboard manager: SIGHUP ends soon, the holder keeps the message" \
    holder_took_soon HUP "$work/japanese.txt"
stop_manager
printf 'other' | xclip -i -selection clipboard
wait_until 5 no_holder

# One program per session and lists.
active_window_is() {
    xprop -root _NET_ACTIVE_WINDOW | grep -q "$(printf '0x%x' "$1")\$"
}
not_minimised() {
    ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}
shown_count_is() {
    [ "$(xdotool search --onlyvisible --name '^Morvela$' | wc -l)" -eq "$1" ]
}
# The window that came back: one, the same, not minimised, active.
came_back() {
    wait_until 5 not_minimised "$MAIN" && wait_until 5 active_window_is "$MAIN" &&
        shown_count_is 1
}

second_launch_brings_back() {
    local status
    launch
    xdotool windowactivate --sync "$MAIN"
    xdotool type --delay 50 kept
    xdotool windowminimize --sync "$MAIN"
    (cd "$work/empty" && DESKTOP_STARTUP_ID=morvela-check-1 QT_QPA_PLATFORM=xcb \
        timeout 10 "$build/app/morvela") >>"$work/morvela.log" 2>&1
    status=$?
    echo "      second launch: exit status $status"
    [ "$status" -eq 0 ] && came_back || return 1
    # The launcher's start-up id went to the window that came forward.
    xprop -id "$MAIN" _NET_STARTUP_ID | grep -q '"morvela-check-1"' || return 1
    # The composition is whole, and the focus is in its box.
    xdotool key --delay 150 shift+Tab space
    wait_until 5 clipboard_is kept
}
check "a second launch brings back the minimised window, active, with its message" \
    second_launch_brings_back

other_lists_own_window() {
    local other status
    mkdir -p "$work/other-lists"
    printf '(^_^)\r\n' >"$work/other-lists/kao1.txt"
    (cd "$work/other-lists" && exec env QT_QPA_PLATFORM=xcb "$build/app/morvela") \
        >>"$work/morvela.log" 2>&1 &
    other=$!
    wait_until 10 shown_count_is 2
    status=$?
    kill "$other"
    wait "$other"
    wait_until 5 shown_count_is 1
    return $status
}
check "a launch from a folder with lists of its own gets its own window" other_lists_own_window

activated_by_bus() {
    gdbus call --session --timeout 10 --dest org.example.morvela \
        --object-path /org/example/morvela --method org.freedesktop.Application.Activate \
        '@a{sv} {}' >/dev/null
}
activated_and_back() {
    activated_by_bus && came_back
}
xdotool windowminimize --sync "$MAIN"
check "the desktop's Activate on the bus brings the window back" activated_and_back

# A caller's start-up id of 5,000,000 characters, which would keep openbox busy for minutes:
# the window still comes back, active, and the id goes nowhere.
activated_with_a_long_id() {
    xdotool windowminimize --sync "$MAIN"
    /usr/bin/python3 - <<'PYTHON' || return 1
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
data = {"desktop-startup-id": GLib.Variant("s", "x" * 5000000)}
bus.call_sync("org.example.morvela", "/org/example/morvela", "org.freedesktop.Application",
              "Activate", GLib.Variant("(a{sv})", (data,)), None, Gio.DBusCallFlags.NONE,
              10000, None)
PYTHON
    came_back && ! xprop -id "$MAIN" _NET_STARTUP_ID | grep -q xxxxxxxx
}
check "Activate with a start-up id of 5,000,000 characters: back at once, the id dropped" \
    activated_with_a_long_id
quit

# As a desktop starts a program whose desktop file says DBusActivatable: through the bus,
# which runs the service file's command and waits for the name.
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
printf '[D-BUS Service]\nName=org.example.morvela\nExec=%s\n' "$build/app/morvela" \
    >"$XDG_DATA_HOME/dbus-1/services/org.example.morvela.service"
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ReloadConfig >/dev/null
# The bus started before the X server: what it starts learns the display now, as a desktop
# session's start-up tells its bus.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment "{'DISPLAY': '$DISPLAY'}" \
    >/dev/null
started_by_bus() {
    activated_by_bus && MAIN=$(window_of Morvela) && [ -n "$MAIN" ] && came_back
}
check "with none running, the bus starts Morvela and its window comes up active" started_by_bus
# The one the bus started, which the bus knows by its id.
bus_started=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.example.morvela 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
[ -n "$bus_started" ] && kill "$bus_started"
wait_until 5 not_shown "^Morvela\$"
