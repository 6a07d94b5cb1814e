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
source "$(dirname "$0")/main_window.sh"
pictures=${QOB_E2E_PICTURES:-$work}

start_virtual_screen

"$make_rom" "$work/Bowl.nes"
start_qob "$work/Bowl.nes"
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
