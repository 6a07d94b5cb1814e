# Sourced by the end-to-end tests: a work folder (which holds QOB's data folder), a virtual screen of its own (started by
# start_virtual_screen, which fails the test when no screen answers), and a way to wait for a
# window. The sourcing script sets `name` (for its messages) first and may set
# qob_pid once it starts QOB; both are ended on exit.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/virtual-screen.sh"
work=$(mktemp -d)
# What QOB keeps for the user (the ROMs' journals) goes into the work folder.
export XDG_DATA_HOME=$work/data
cleanup() {
    [ -z "${qob_pid:-}" ] || kill "$qob_pid" 2>/dev/null || true
    stop_virtual_screen
    rm -rf "$work"
}
trap cleanup EXIT
# Says what failed, with what the program printed (the scripts keep it in $work/qob.log).
fail() {
    echo "$name: $*" >&2
    [ ! -s "$work/qob.log" ] || sed 's/^/    /' "$work/qob.log" >&2
    exit 1
}

# start_virtual_screen gives the scripts their screen; what they start shows its windows there
# (a run without a screen says QT_QPA_PLATFORM=offscreen itself).
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Waits for a visible window that xdotool's search finds, for window_wait tenths of a second
# (10 s unless the sourcing script sets it); prints its id.
window() {
    local id
    for _ in $(seq "${window_wait:-100}"); do
        id=$(xdotool search --onlyvisible "$@" 2>/dev/null | tail -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window found by: $*"
}

# The text of the message box with this window id, as the box copies it on Ctrl+C (title,
# text and buttons between dashed lines); the text is its fourth line.
message_text() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null | sed -n 4p
}

# Waits for a visible message box (titled "QOB") other than the one with the id given; prints
# its id.
next_message() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name '^QOB$' 2>/dev/null | grep -vx "${1:-none}" |
            tail -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no message box came after ${1:-none}"
}
