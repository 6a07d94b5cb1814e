# Sourced by the end-to-end tests after virtual_screen.sh: starting QOB on a ROM up to its main
# window, clicking a colour of the left end zone and answering the message box that follows.

# Starts QOB (the script's $qob) on the ROM at $1 and waits for its main window, past the
# splash; sets qob_pid, main (the window's id) and menu_bar (its height).
start_qob() {
    "$qob" "$1" 2>>"$work/qob.log" &
    qob_pid=$!
    window --class '^qob$' >/dev/null
    xdotool key space
    main=$(window --name '^QOB $')
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu_bar=$((HEIGHT - 257)) # the client area starts below the menu bar
}

# Clicks a colour button of the left half (column and row from 0) and answers its message box
# after checking that it says $3.
click_colour() {
    xdotool mousemove --window "$main" $((8 + 28 * $1 + 14)) $((menu_bar + 124 + 24 * $2 + 12)) click 1
    expect_message "$3"
}

# Waits for the next message box, checks that it says $1 and closes it with Return.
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
