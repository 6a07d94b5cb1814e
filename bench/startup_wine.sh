#!/usr/bin/env bash
# Start-up under Wine, on a virtual screen: the two start-up programs of the Windows build, each
# run as a whole process that ends at its main window's first paint. QOB as it starts (title
# window handed over at its first paint, a ROM accepted), its main window alone, the bare window,
# and the bare window after a bare frameless title window (the two-window floor). One Wine server
# is kept up across the runs; each round starts the four in another order. Prints the median of
# each, and of QOB's per-round ratio to each floor.
#   bash bench/startup_wine.sh WINDOWS_BUILD LINUX_BUILD [ROUNDS]    (15 rounds unless given)
# LINUX_BUILD gives the tests' ROM maker. Compare figures of one run only: the times follow the
# machine's load.
set -euo pipefail
windows=$(realpath "$1")
linux=$(realpath "$2")
rounds=${3:-15}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
source tools/virtual-screen.sh
trap 'stop_virtual_screen; rm -rf "$work"' EXIT
start_virtual_screen
"$linux/tests/make_synthetic_rom" "$work/rom.nes"
prefix=$windows/wine
wine=(tools/wine-run --prefix "$prefix")
# A server started without this screen would have no screen to show windows on.
WINEPREFIX=$prefix wineserver -w
# Starts the server, kept up between the runs (it says 2 all the same).
WINEPREFIX=$prefix wineserver -p 60 >/dev/null 2>&1 || true
"${wine[@]}" "$windows/bench/bench_startup_bare.exe" >/dev/null # warms the caches

names=(qob main bare two)
commands=("bench_startup_qob.exe $work/rom.nes" "bench_startup_qob.exe $work/rom.nes --main-only"
    bench_startup_bare.exe "bench_startup_bare.exe --title")
count=${#names[@]}
for ((round = 0; round < rounds; round++)); do
    step=$(((round / 2) % count))
    for ((k = 0; k < count; k++)); do
        # Forwards from step, or backwards every other round.
        which=$(((step + k) % count))
        ((round % 2 == 0)) || which=$(((step + count - k) % count))
        read -ra arguments <<<"${commands[$which]}"
        start=$(date +%s%N)
        "${wine[@]}" "$windows/bench/${arguments[0]}" "${arguments[@]:1}" >/dev/null
        echo "$round ${names[$which]} $((($(date +%s%N) - start) / 1000000))" >>"$work/times"
    done
done
WINEPREFIX=$prefix wineserver -k || true

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 }
        END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
times() { awk -v p="$1" '$2 == p { print $3 }' "$work/times"; }
# QOB's time over the reference's, round by round.
ratios() { awk -v s="$1" -v r="$2" '$2 == s { a[$1] = $3 } $2 == r { b[$1] = $3 }
    END { for (i in a) print a[i] / b[i] }' "$work/times"; }
echo "start-up under Wine to the main window's first paint, medians of $rounds rounds:"
printf '  %-36s %5.0f ms\n' "bare window" "$(times bare | median)" \
    "two-window floor (title, then window)" "$(times two | median)" \
    "QOB" "$(times qob | median)" "QOB's main window alone" "$(times main | median)"
printf '  %-36s %6.3fx (goal %s)\n' "QOB / bare window" "$(ratios qob bare | median)" 1.1x \
    "QOB / two-window floor" "$(ratios qob two | median)" 1.05x \
    "QOB's main window alone / bare window" "$(ratios main bare | median)" 1.1x
