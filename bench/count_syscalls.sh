#!/usr/bin/env bash
# Counts the system calls of one edit, one signature check and one readout: runs the benchmark
# program's --repeat mode under `strace -f -c` with none and with N of them, and prints the
# difference per call: all of them (an edit's include those on the ROM's journal), then those
# on the ROM alone. Fails unless each opens the ROM exactly once.
#   bash bench/count_syscalls.sh [BUILD_DIR] [N]        (default: build 20)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build}
n=${2:-20}
bench="$build/bench/qob_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/qob-syscalls.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data # the ROM's journal
rom=$work/rom.nes

count() { # KIND N [STRACE OPTION...] -> "name calls" lines
    local kind=$1 runs=$2
    shift 2
    rm -rf "$XDG_DATA_HOME" # every run starts without a journal
    strace -f -c -U name,calls -o "$work/summary" "$@" "$bench" --repeat "$kind" "$runs" "$rom"
    awk 'NR > 2 && $1 !~ /^-/ && $1 != "total" { print $1, $2 }' "$work/summary" | sort
}
# per_call KIND [STRACE OPTION...]: prints the calls of one, N runs less none, divided by N.
per_call() {
    local kind=$1
    shift
    count "$kind" 0 "$@" >"$work/none"
    count "$kind" "$n" "$@" >"$work/some"
    join -a 2 -e 0 -o 0,1.2,2.2 "$work/none" "$work/some" |
        awk -v n="$n" '{ d = ($3 - $2) / n; if (d != 0) printf "  %-14s %6.2f\n", $1, d }'
}

status=0
for kind in colour name check readout; do
    echo "system calls per $kind (strace -c, $n runs less none, divided by $n):"
    per_call "$kind"
    # The ROM is written afresh by every run: it is there before the first.
    "$bench" --repeat "$kind" 0 "$rom"
    echo "  of them on the ROM:"
    per_call "$kind" -P "$rom" | sed 's/^/  /' | tee "$work/per"
    opens=$(awk '$1 == "openat" || $1 == "open" { s += $2 } END { print s + 0 }' "$work/per")
    if [ "$opens" != "1.00" ] && [ "$opens" != "1" ]; then
        echo "  FAULT: $opens opens of the ROM per $kind, not one"
        status=1
    fi
done
exit $status
