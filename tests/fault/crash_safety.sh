#!/usr/bin/env bash
# A write killed at any moment leaves the ROM byte for byte as it was or as the edit makes it,
# and no other file next to it; the next open keeps it so, and its history holds the edit
# exactly when the ROM does.
#   crash_safety.sh WRITE_DRIVER MAKE_SYNTHETIC_ROM [SECONDS]
# 1. For a name write and a colour write: every system call the writer makes on the ROM and on
#    its journal (found with strace -c, not listed here), killed in turn at each of its calls.
# 2. A few hundred SIGKILLs at random moments while a process writes edits in a loop, within a
#    time budget (SECONDS, 60 by default).
set -uo pipefail
source "$(dirname "$0")/fault_setup.sh"
budget=${3:-60}
mkdir "$work/folder"
rom=$work/folder/rom.nes
"$make_rom" "$work/old.nes"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The image an edit list makes of the original ROM.
image_after() {
    cp "$work/old.nes" "$work/scratch.nes"
    "$driver" edit "$work/scratch.nes" "$@" >/dev/null || { echo "driver failed: $*"; exit 1; }
    cp "$work/scratch.nes" "$2"
}
# Nothing but the ROM in its folder (no temporary or backup file left behind).
only_the_rom() {
    local entries
    entries=$(ls -A "$work/folder")
    [ "$entries" = rom.nes ] || fail "$1: the folder holds: $(echo $entries)"
}

# --- 1. every call of the writer, killed ---------------------------------------------------
# A name and a colour edit start from a ROM without a journal (fresh: the journal is made, with
# its folder), and a name and a colour edit of the other side from one whose journal holds an
# earlier change of the same span (kept: the entry is appended). The calls are those on the ROM
# and on the journal and its folders.
killed=0
for run in name:left:bears/fresh colour:left:3/fresh name:right:titans/kept colour:right:5/kept; do
    edit=${run%/*}
    earlier=${edit%:*}:$([ "${edit%%:*}" = name ] && echo giants || echo 8)
    trace_edit_of "$rom" "$edit" "$work/old.nes"
    for journal in ${run#*/}; do
        label="$edit ($journal journal)"
        start=$work/start-$journal.nes
        cp "$work/old.nes" "$start"
        rm -rf "$XDG_DATA_HOME" "$work/data-kept"
        if [ $journal = kept ]; then
            cp "$work/old.nes" "$rom"
            "$driver" edit "$rom" "$earlier" >/dev/null || { echo "driver failed"; exit 1; }
            cp "$rom" "$start"
            cp -a "$XDG_DATA_HOME" "$work/data-kept"
        fi
        # Puts the ROM and the data folder back as the edit finds them.
        reset() {
            cp "$start" "$rom"
            rm -rf "$XDG_DATA_HOME"
            [ ! -d "$work/data-kept" ] || cp -a "$work/data-kept" "$XDG_DATA_HOME"
        }
        base=$([ $journal = kept ] && echo 1 || echo 0)
        new=$work/new.nes
        cp "$start" "$work/scratch.nes"
        "$driver" edit "$work/scratch.nes" "$edit" >/dev/null || { echo "driver failed"; exit 1; }
        cp "$work/scratch.nes" "$new"

        reset
        calls=$(calls_of_edit "$rom" "$edit")
        [ -n "$calls" ] || { fail "$label: strace -c found no call on the ROM"; continue; }
        summary=()
        for entry in $calls; do
            call=${entry%:*}
            count=${entry#*:}
            summary+=("$call x$count")
            for ((n = 1; n <= count; n++)); do
                reset
                out=$(strace -f -qq -o /dev/null "${traced[@]}" -e "inject=$call:signal=KILL:when=$n" \
                    "$driver" edit "$rom" "$edit" 2>/dev/null)
                status=$?
                [ "$status" -eq 137 ] || { fail "$label: $call #$n: not killed (status $status)"; continue; }
                killed=$((killed + 1))
                state=$("$driver" classify "$rom" "$start" "$new")
                case $state in
                1 | 2) ;;
                *) fail "$label: killed at $call #$n: the ROM is neither the old nor the new image ($state)" ;;
                esac
                [ -z "$out" ] || fail "$label: killed at $call #$n, yet it reported: $out"
                only_the_rom "$label: $call #$n"
                next_open "$label, killed at $call #$n" "$start" "$new" $base yes
            done
        done
        echo "$label: killed at each of ${summary[*]}"
    done
done
rm -rf "$XDG_DATA_HOME"
echo "crash_safety: $killed kills at system-call boundaries, each followed by the next open"

# --- 2. random kills during writes in a loop -----------------------------------------------
image_after name:left:bears "$work/bears.nes"
image_after name:left:giants "$work/giants.nes"
image_after colour:left:3 "$work/teal.nes"
image_after colour:left:5 "$work/red.nes"
random_kills=0
during=0
end=$((SECONDS + budget))
RANDOM=$$
# Half the kills during name writes, half during colour writes; the ROM is copied afresh only
# when the kind changes, and is otherwise left as the last kill left it.
kind=
while ((random_kills < 300 && SECONDS < end)); do
    if ((random_kills < 150 && SECONDS < end - budget / 2)); then
        edits=(name:left:bears name:left:giants)
        images=("$work/bears.nes" "$work/giants.nes")
    else
        edits=(colour:left:3 colour:left:5)
        images=("$work/teal.nes" "$work/red.nes")
    fi
    [ "$kind" = "${edits[0]}" ] || cp "$work/old.nes" "$rom"
    kind=${edits[0]}
    # The ROM is left as the last kill left it: each state the loop can leave is one of images.
    "$driver" --repeat 0 edit "$rom" "${edits[@]}" >"$work/out" 2>/dev/null &
    pid=$!
    sleep "$(printf "0.%03d" $((RANDOM % 40 + 5)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    random_kills=$((random_kills + 1))
    reported=$(wc -l <"$work/out")
    ((reported > 0)) && during=$((during + 1))
    whole=no
    for image in "$work/old.nes" "${images[@]}"; do
        cmp -s "$rom" "$image" && { whole=yes; break; }
    done
    [ $whole = yes ] || fail "random kill after $reported edits of ${edits[*]}: $("$driver" \
        classify "$rom" "$work/old.nes" "${images[0]}"): the ROM is no whole image"
    # After every fifth kill, the next open finds nothing to mend or to report, and leaves the
    # ROM as it is.
    if ((random_kills % 5 == 0)); then
        cp "$rom" "$work/killed.nes"
        opened=$("$driver" open "$rom" 2>&1)
        [[ $opened == "history: done "* ]] ||
            fail "random kill $random_kills: the next open says: $(printf '%s\n' "$opened" | head -n 1)"
        cmp -s "$rom" "$work/killed.nes" || fail "random kill $random_kills: the next open changed the ROM"
    fi
    grep -qv '^ok: ' "$work/out" && fail "a looping write failed: $(grep -v '^ok: ' "$work/out" | head -1)"
    only_the_rom "random kill $random_kills"
done
echo "crash_safety: $random_kills random kills ($during of them after at least one finished edit)"
((random_kills >= 100)) || fail "only $random_kills random kills within ${budget}s"

((failures == 0)) || { echo "crash_safety: $failures failures"; exit 1; }
echo "crash_safety: passed"
