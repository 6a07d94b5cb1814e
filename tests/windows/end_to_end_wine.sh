#!/usr/bin/env bash
# qob.exe as a Windows user meets it, under Wine on a virtual screen: the title window, the
# main window, a ROM opened through the system's open-file dialog, a name typed and saved, a
# colour clicked. Each message box must say what the Linux qob-cli says for the same edit, and
# the ROM must end up as the Linux qob-cli leaves a copy, byte for byte. Screenshots go to
# PICTURES, to be looked at.
#   end_to_end_wine.sh WINE_RUN WINE_PREFIX QOB_EXE LINUX_QOB_CLI MAKE_SYNTHETIC_ROM PICTURES
set -euo pipefail
wine_run=$1
prefix=$2
qob=$3
linux_cli=$4
make_rom=$5
pictures=$6
name=end-to-end-wine
window_wait=600 # a Wine that starts its server first may take a while on a busy machine
source "$(dirname "$0")/../e2e/virtual_screen.sh"
mkdir -p "$pictures"

start_virtual_screen
# Tests without a screen may have left the prefix's Wine server up for a moment; a program
# started in it now would find no screen to make windows on. It ends by itself.
WINEPREFIX=$prefix wineserver -w
"$make_rom" "$work/Super Bowl.nes"
cp "$work/Super Bowl.nes" "$work/expected.nes"

"$wine_run" --prefix "$prefix" "$qob" 2>"$work/qob.log" &
qob_pid=$!
# Message boxes already answered: Wine may keep their windows about for a moment.
answered=()
# Waits for a message box titled "QOB" that has not been answered yet; prints its id.
new_message() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name '^QOB$' 2>/dev/null |
            grep -vxF -f <(printf '%s\n' none "${answered[@]}") | tail -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no message box came"
}
# Answers the message box after checking that it says what qob-cli said for the same edit.
expect_message() {
    local box text
    box=$(new_message)
    sleep 0.3
    text=$(message_text "$box")
    [ "$text" = "$1" ] || fail "the message says \"$text\", not \"$1\""
    import -window root "$pictures/$2.png"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    answered+=("$box")
    sleep 0.5
}

# The title window is the program's only window at first; a key goes on to the dialog.
title=$(window --class '^qob\.exe$')
sleep 1
import -window root "$pictures/title.png"
xdotool windowfocus --sync "$title" key space

dialog=$(window --name '^Open Tecmo Super Bowl Rom$')
sleep 1
import -window root "$pictures/open-dialog.png"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$(WINEPREFIX=$prefix winepath -w "$work/Super Bowl.nes" 2>/dev/null)"
xdotool key Return

main=$(window --name '^QOB $')
sleep 1
import -window root "$pictures/main-window.png"
# Wine draws the frame inside the window: the client area (207 x 257 px below the menu bar)
# is centred across the width and ends one frame above the bottom.
eval "$(xdotool getwindowgeometry --shell "$main")"
frame=$(((WIDTH - 207) / 2))
top=$((HEIGHT - frame - 257))
click() { xdotool windowfocus --sync "$main" mousemove --window "$main" $((frame + $1)) $((top + $2)) click 1; }

# The left name field (8, 28, 81 x 21), then its SAVE button (8, 52, 82 x 26).
click 48 38
sleep 0.3
xdotool type --delay 20 "Bears"
click 49 65
expect_message "$("$linux_cli" name left Bears "$work/expected.nes")" name-saved

# The second colour of the left grid, light blue (columns 28 px apart from 8, rows 24 px from 124).
click $((8 + 28 + 14)) $((124 + 12))
expect_message "$("$linux_cli" colour left "light blue" "$work/expected.nes")" colour-saved

kill -0 "$qob_pid" 2>/dev/null || fail "qob.exe ended"
cmp "$work/expected.nes" "$work/Super Bowl.nes" ||
    fail "the ROM is not what qob-cli made of the same edits"
echo "$name: a name and a colour written through the window, as qob-cli writes them"
