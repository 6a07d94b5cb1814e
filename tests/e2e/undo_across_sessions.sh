#!/usr/bin/env bash
# Undo after QOB was closed, on a real (virtual) screen: open a ROM named on the command line,
# click two colours for the left end zone, quit through File > Exit, start QOB again on the same
# ROM and press Ctrl+Z; check the ROM's bytes and the confirmation. A picture of the History
# window is left for a look (in $QOB_E2E_PICTURES when it is set).
#   undo_across_sessions.sh QOB_BINARY MAKE_SYNTHETIC_ROM_BINARY
set -euo pipefail
qob=$1
make_rom=$2
name=undo-across-sessions
source "$(dirname "$0")/virtual_screen.sh"
source "$(dirname "$0")/main_window.sh"
pictures=${QOB_E2E_PICTURES:-$work}

start_virtual_screen

"$make_rom" "$work/Bowl.nes"
start_qob "$work/Bowl.nes"
click_colour 0 0 "The Color for the left endzone has been changed to gray."
cp "$work/Bowl.nes" "$work/gray.nes"
click_colour 1 0 "The Color for the left endzone has been changed to light blue."
cp "$work/Bowl.nes" "$work/light-blue.nes"
cmp -s "$work/gray.nes" "$work/light-blue.nes" && fail "light blue was not written"

# File > Exit, by its access keys.
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do
    kill -0 "$qob_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$qob_pid" 2>/dev/null && fail "File > Exit did not end QOB"
wait "$qob_pid" || fail "QOB ended with status $?"
qob_pid=

start_qob "$work/Bowl.nes"
xdotool key ctrl+z
expect_message "The Color for the left endzone has been changed back to gray."
cmp -s "$work/gray.nes" "$work/Bowl.nes" || fail "Ctrl+Z did not put the gray bytes back"

# Edit > History..., by its access keys: both changes, the second one taken back.
xdotool key alt+e
sleep 0.3
xdotool key h
history=$(window --name '^History$')
sleep 0.5
import -window root "$pictures/history-window.png"
xdotool windowfocus --sync "$history" key Escape
sleep 0.3
kill -0 "$qob_pid" 2>/dev/null || fail "QOB ended"
cmp -s "$work/gray.nes" "$work/Bowl.nes" || fail "the History window changed the ROM"
echo "undo-across-sessions: Ctrl+Z in a new QOB put the old colour back and said so"
