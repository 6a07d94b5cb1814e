#!/usr/bin/env bash
# Undo on a real (virtual) screen: open a ROM named on the command line, click two colours for
# the left end zone, press Ctrl+Z, and check the ROM's bytes and the confirmation; then Ctrl+Y
# makes the change again. A picture of the Edit menu is left for a look (in $QOB_E2E_PICTURES
# when it is set).
#   undo_colour.sh QOB_BINARY MAKE_SYNTHETIC_ROM_BINARY
set -euo pipefail
qob=$1
make_rom=$2
name=undo-colour
source "$(dirname "$0")/virtual_screen.sh"
pictures=${QOB_E2E_PICTURES:-$work}

start_virtual_screen

"$make_rom" "$work/Bowl.nes"
"$qob" "$work/Bowl.nes" 2>"$work/qob.log" &
qob_pid=$!
window --class '^qob$' >/dev/null
xdotool key space
main=$(window --name '^QOB $')
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_bar=$((HEIGHT - 257)) # the client area starts below the menu bar
# Clicks a colour button of the left half (column and row from 0) and answers its message box
# after checking what it says.
click_colour() {
    xdotool mousemove --window "$main" $((8 + 28 * $1 + 14)) $((menu_bar + 124 + 24 * $2 + 12)) click 1
    expect_message "$3"
}
expect_message() {
    local box text
    box=$(next_message)
    text=$(message_text "$box")
    [ "$text" = "$1" ] || fail "the message says \"$text\", not \"$1\""
    xdotool key Return
    sleep 0.3
    # With no window manager on this screen nobody gives the focus back to the main window.
    xdotool windowfocus --sync "$main"
}
bytes() { od -An -tx1 -j "$1" -N "$2" "$work/Bowl.nes" | tr -d ' \n'; }

click_colour 0 0 "The Color for the left endzone has been changed to gray."
cp "$work/Bowl.nes" "$work/gray.nes"
click_colour 1 0 "The Color for the left endzone has been changed to light blue."
[ "$(bytes $((0x2C423)) 1)$(bytes $((0x2C41E)) 1)" = 2121 ] || fail "light blue was not written"
cp "$work/Bowl.nes" "$work/light-blue.nes"

xdotool key ctrl+z
expect_message "The Color for the left endzone has been changed back to gray."
cmp -s "$work/gray.nes" "$work/Bowl.nes" || fail "Ctrl+Z did not put the gray bytes back"

xdotool key ctrl+y
expect_message "The Color for the left endzone has been changed to light blue."
cmp -s "$work/light-blue.nes" "$work/Bowl.nes" || fail "Ctrl+Y did not write light blue again"

# The Edit menu, opened by its access key, names the change it would take back.
xdotool key alt+e
sleep 0.5
import -window root "$pictures/edit-menu.png"
xdotool key Escape Escape
kill -0 "$qob_pid" 2>/dev/null || fail "QOB ended"
echo "undo-colour: Ctrl+Z put the old colour back and said so; Ctrl+Y made the change again"
