#!/usr/bin/env bash
# Counts the user-space instructions of one edit and of its floor under valgrind's callgrind:
# N runs less none, divided by N (the core's own work, which tmpfs leaves exposed), and of
# the whole start-up of QOB and of the bare windows.
#   bash bench/count_instructions.sh [BUILD_DIR] [N]        (default: build 200)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build}
n=${2:-200}
bench="$build/bench/qob_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/qob-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data # the ROM's journal

instructions() { # KIND N -> total instructions
    rm -rf "$XDG_DATA_HOME" # every run starts without a journal
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bench" --repeat "$1" "$2" \
        "$work/rom.nes" 2>/dev/null
    awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}

for kind in colour floor-colour name floor-name check floor-check readout floor-readout; do
    none=$(instructions "$kind" 0)
    some=$(instructions "$kind" "$n")
    printf '%-14s %8d instructions each\n' "$kind" $(((some - none) / n))
done

# Start-up to the first paint, offscreen: QOB (title window, then the main window with a ROM),
# its main window alone, the bare window, and the bare window after a bare title window.
"$bench" --repeat check 0 "$work/rom.nes"
startup() {
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$@" >/dev/null 2>&1
    awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}
qob=$(startup "$build/bench/bench_startup_qob" "$work/rom.nes")
main=$(startup "$build/bench/bench_startup_qob" "$work/rom.nes" --main-only)
bare=$(startup "$build/bench/bench_startup_bare")
two=$(startup "$build/bench/bench_startup_bare" --title)
awk -v q="$qob" -v m="$main" -v b="$bare" -v t="$two" 'BEGIN {
    printf "start-up, QOB              %10d instructions  %.3fx bare  %.3fx two-window floor\n",
        q, q / b, q / t
    printf "start-up, main alone       %10d instructions  %.3fx bare\n", m, m / b
    printf "start-up, bare window      %10d instructions\n", b
    printf "start-up, two-window floor %10d instructions\n", t }'
