#!/usr/bin/env bash
# The road of one event, on a real (virtual) screen: start QOB, press a key on the title,
# type a ROM's path into the open-file dialog, type a name, click SAVE, close the message,
# type behind the help panel, and check the ROM's bytes and that the emptied name field shows
# the new name in grey.
#   end_to_end.sh QOB_BINARY MAKE_SYNTHETIC_ROM_BINARY
set -euo pipefail
qob=$1
make_rom=$2
name=end-to-end
source "$(dirname "$0")/virtual_screen.sh"

start_virtual_screen

"$make_rom" "$work/Super Bowl.nes"
cp "$work/Super Bowl.nes" "$work/before.nes"

"$qob" 2>"$work/qob.log" &
qob_pid=$!
# The title window has no caption: it is the program's only window at first.
window --class '^qob$' >/dev/null
xdotool key space

window --name '^Open Tecmo Super Bowl Rom$' >/dev/null
sleep 0.3
xdotool type --delay 10 "$work/Super Bowl.nes"
xdotool key Return

main=$(window --name '^QOB $')
sleep 0.3
# Positions in the client area, which starts below the menu bar (the window is the 257 px
# client area plus the menu bar): the left name field at 8, 28 (81 x 21 px), the SAVE button
# under it at 8, 52.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_bar=$((HEIGHT - 257))
# The inside of the left name field, without its frame, as a picture.
field() {
    sleep 0.4
    import -window "$main" -crop 77x17+10+$((menu_bar + 30)) +repage "$work/$1.png"
}
click_field() { xdotool mousemove --window "$main" 48 $((menu_bar + 38)) click 1; sleep 0.2; }
# How far two pictures of the field differ, from 0 to 1; with "shape", after each is turned
# grey and stretched to full contrast, so that the same text in black and in grey compares
# equal.
difference() {
    local a="$work/$1.png" b="$work/$2.png"
    if [ "${3:-}" = shape ]; then
        convert "$a" -colorspace gray -normalize "$work/a.png"
        convert "$b" -colorspace gray -normalize "$work/b.png"
        a="$work/a.png" b="$work/b.png"
    fi
    compare -metric RMSE "$a" "$b" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
# The synthetic ROM's random tiles are no name: the empty field says so in grey.
click_field
field before
xdotool type --delay 10 "bears"
xdotool mousemove --window "$main" $((8 + 41)) $((menu_bar + 52 + 13)) click 1

window --name "^QOB$" >/dev/null
xdotool key Return
sleep 0.3
kill -0 "$qob_pid" 2>/dev/null || fail "QOB ended"

# With the help panel up, keys reach nothing it covers: typing, Tab then Space (which would
# press the SAVE button under it), Shift+Tab then Enter leave the file and the fields alone.
cp "$work/Super Bowl.nes" "$work/saved.nes"
# With no window manager on this screen nobody gives the focus back to the main window when
# the message closes; a desktop does.
xdotool windowfocus --sync "$main"
xdotool key ctrl+h
sleep 0.3
xdotool type --delay 10 "zzz"
xdotool key Tab space shift+Tab Return
sleep 0.5
if xdotool search --onlyvisible --name "^QOB$" >/dev/null 2>&1; then
    fail "a message box opened behind the help panel"
fi
cmp -s "$work/saved.nes" "$work/Super Bowl.nes" || fail "keys behind the help panel changed the file"
kill -0 "$qob_pid" 2>/dev/null || fail "QOB ended"
# A double click inside the panel closes it again.
xdotool mousemove --window "$main" 100 $((menu_bar + 120)) click --repeat 2 --delay 80 1
sleep 0.3

# BEARS in the left end zone: B, the third of nine positions, fills cell groups 13 and 14.
bytes() { od -An -tx1 -j "$1" -N "$2" "$work/Super Bowl.nes" | tr -d ' \n'; }
[ "$(bytes $((0x2C6C3)) 4)" = 38253938 ] || fail "group 13 holds $(bytes $((0x2C6C3)) 4)"
[ "$(bytes $((0x2C729)) 2)" = 2539 ] || fail "group 13's second run holds $(bytes $((0x2C729)) 2)"
[ "$(bytes $((0x2C6C7)) 4)" = 3e272727 ] || fail "group 14 holds $(bytes $((0x2C6C7)) 4)"
[ "$(bytes $((0x2C62D)) 1)" = 02 ] || fail "the first fixed blank was not written"
# Nothing outside the left end zone's name area changed, and the file kept its length.
[ "$(stat -c %s "$work/Super Bowl.nes")" = "$(stat -c %s "$work/before.nes")" ] ||
    fail "the file changed length"
while read -r offset _ _; do
    offset=$((offset - 1))
    ((offset >= 0x2C62D && offset <= 0x2C73F)) || fail "byte $offset changed"
done < <(cmp -l "$work/before.nes" "$work/Super Bowl.nes" || true)

# The field keeps "bears"; emptied, it shows what the end zone now holds. It must look like
# BEARS typed into it (same letters in the same place), but grey, as a placeholder is.
click_field
xdotool key End shift+Home BackSpace Tab
field placeholder
click_field
xdotool type --delay 10 "BEARS"
xdotool key Tab
field typed
awk -v same="$(difference placeholder typed shape)" -v other="$(difference before typed shape)" \
    -v colour="$(difference placeholder typed)" 'BEGIN {
        if (same == "" || same > 0.03) { print "the emptied field does not show BEARS (" same ")"; exit 1 }
        if (other < 0.1) { print "the field showed BEARS before the save (" other ")"; exit 1 }
        if (colour < 0.03) { print "BEARS is not shown as a placeholder (" colour ")"; exit 1 }
    }' >&2 || fail "after SAVE"
kill -0 "$qob_pid" 2>/dev/null || fail "QOB ended"
echo "end-to-end: BEARS written through the windows and shown as the left end zone's name"
