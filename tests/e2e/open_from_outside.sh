#!/usr/bin/env bash
# qob FILE, as a file manager starts it, on a real (virtual) screen: after the title, a
# supported ROM opens straight into the main window, where a SAVE writes into that file; a
# rejected file and a missing one bring a box that names the file and says why, then the
# start-up message box, and are left as they were. No open-file dialog appears in any of them.
#   open_from_outside.sh QOB_BINARY MAKE_SYNTHETIC_ROM_BINARY
set -euo pipefail
qob=$1
make_rom=$2
name=open-from-outside
source "$(dirname "$0")/virtual_screen.sh"

# The command line itself, without a screen.
QT_QPA_PLATFORM=offscreen "$qob" --version | grep -qx 'QOB [0-9.]*' || fail "--version"
QT_QPA_PLATFORM=offscreen "$qob" --help | grep -q 'FILE' || fail "--help names no FILE"

start_virtual_screen

no_open_dialog() {
    ! xdotool search --onlyvisible --name '^Open Tecmo Super Bowl Rom$' >/dev/null 2>&1 ||
        fail "$1: the open-file dialog appeared"
}
# Starts QOB with its arguments in the folder $work/elsewhere, and hands over from the title.
start() {
    (cd "$work/elsewhere" && exec "$qob" "$@" 2>>"$work/qob.log") &
    qob_pid=$!
    window --class '^qob$' >/dev/null
    xdotool key space
}
stop() {
    kill "$qob_pid" 2>/dev/null || true
    wait "$qob_pid" 2>/dev/null || true
}
mkdir "$work/elsewhere"

# A supported ROM, named relative to the folder QOB starts in.
"$make_rom" "$work/Super Bowl.nes"
cp "$work/Super Bowl.nes" "$work/before.nes"
start "../Super Bowl.nes"
main=$(window --name '^QOB $')
no_open_dialog "a supported ROM"
sleep 0.3
xdotool type --delay 10 "bears"
# The SAVE button under the left name, as in the end-to-end test.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((8 + 41)) $((HEIGHT - 257 + 52 + 13)) click 1
window --name '^QOB$' >/dev/null
xdotool key Return
sleep 0.3
stop
bytes() { od -An -tx1 -j "$1" -N "$2" "$work/Super Bowl.nes" | tr -d ' \n'; }
[ "$(bytes $((0x2C6C3)) 4)" = 38253938 ] || fail "BEARS was not written into the named ROM"

# A file that is not a supported ROM, and a file that is not there: first a box that names the
# file and says why, then the start-up message.
printf 'not a rom' >"$work/Notes.nes"
for case in "$work/Notes.nes:the file is too short to be a Tecmo Super Bowl rom" \
    "$work/Missing.nes:No such file or directory (error 2)"; do
    file=${case%%:*}
    start "$file"
    box=$(next_message)
    text=$(message_text "$box")
    [ "$text" = "Could not read \"$file\": ${case#*:}." ] || fail "$file: the first box says: $text"
    no_open_dialog "$file"
    xdotool key Return
    box=$(next_message "$box")
    text=$(message_text "$box")
    [ "$text" = "You must first open a Tecmo Super Bowl rom." ] ||
        fail "$file: the second box says: $text"
    xdotool key Return
    window --name '^QOB $' >/dev/null
    no_open_dialog "$file"
    stop
done
[ "$(cat "$work/Notes.nes")" = 'not a rom' ] || fail "the rejected file changed"
[ ! -e "$work/Missing.nes" ] || fail "the missing file was created"
echo "open-from-outside: a named ROM opens without the dialog; others get the start-up message"
