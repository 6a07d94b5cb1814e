#!/usr/bin/env bash
# Counts the user-space instructions of one edit and of its floor under valgrind's callgrind:
# N runs less none, divided by N. Shows the core's own work, which tmpfs leaves exposed.
#   bash bench/count_instructions.sh [BUILD_DIR] [N]        (default: build 200)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build}
n=${2:-200}
bench="$build/bench/qob_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/qob-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

instructions() { # KIND N -> total instructions
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bench" --repeat "$1" "$2" \
        "$work/rom.nes" 2>/dev/null
    awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}

for kind in colour floor-colour name floor-name check floor-check; do
    none=$(instructions "$kind" 0)
    some=$(instructions "$kind" "$n")
    printf '%-14s %8d instructions each\n' "$kind" $(((some - none) / n))
done
