# Sourced (not run) by whatever needs a screen of its own: the end-to-end tests, tools/screenshots
# and bench/startup_wine.sh. Needs Xvfb (xvfb) and xdotool.
#   start_virtual_screen [WIDTHxHEIGHT]   (800x600 unless given)
# starts a virtual screen on a free display, waits until it answers, and exports DISPLAY;
# stop_virtual_screen ends it (call it from the caller's EXIT trap).
#
# The screen picks the lowest display that is free, abstract socket included: a chroot shares
# the abstract X sockets with the machine around it, so a display taken out there is skipped
# here too (which is why the abstract socket stays on). -noreset keeps the server as it is when
# its last client leaves: by default it resets then, and a program that connects while it
# resets is turned away ("could not connect to display"), which is what happens when one
# program ends and the next starts on the same screen. A screen counts as started only once a
# client (xdotool) has talked to it; one that does not answer is kept up until another display
# answers, so that the next try cannot land on the same number.

start_virtual_screen() {
    local size=${1:-800x600} tries=5 try display dir
    local -a unanswered=()
    dir=$(mktemp -d)
    for ((try = 1; try <= tries; try++)); do
        : >"$dir/display"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
            3>"$dir/display" >"$dir/log" 2>&1 &
        virtual_screen_pid=$!
        # The display number is written once the server listens (10 s at most).
        for _ in $(seq 100); do
            [ -s "$dir/display" ] || ! kill -0 "$virtual_screen_pid" 2>/dev/null && break
            sleep 0.1
        done
        display=$(cat "$dir/display")
        if [ -n "$display" ] && DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
            kill "${unanswered[@]}" 2>/dev/null || true
            rm -rf "$dir"
            export DISPLAY=":$display"
            return 0
        fi
        echo "virtual screen: try $try of $tries: display :${display:-?} does not answer" >&2
        sed 's/^/    /' "$dir/log" | tail -n 5 >&2
        unanswered+=("$virtual_screen_pid")
    done
    kill "${unanswered[@]}" 2>/dev/null || true
    unset virtual_screen_pid
    rm -rf "$dir"
    return 1
}

stop_virtual_screen() {
    [ -z "${virtual_screen_pid:-}" ] || kill "$virtual_screen_pid" 2>/dev/null || true
}
