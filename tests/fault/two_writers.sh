#!/usr/bin/env bash
# Two programs editing the same ROM at once: every area ends as one whole edit and no edit that
# reported success is undone by the other program.
#   two_writers.sh WRITE_DRIVER MAKE_SYNTHETIC_ROM
set -uo pipefail
source "$(dirname "$0")/fault_setup.sh"
rom=$work/rom.nes
"$make_rom" "$work/old.nes"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
byte_at() { od -An -tx1 -j "$(($2))" -N1 "$1" | tr -d ' \n'; }

# 1. The left colour's two bytes enclose the right colour's byte, so a left-colour write covers
#    it. Held between its read and its write (strace delays the write), it must not put back the
#    old right colour over a right-colour edit that has reported success. Also where the file
#    system keeps no open file description locks (fcntl fails with EINVAL for both programs):
#    the lock that takes their place keeps them apart as well.
for locks in "open file description locks" "no open file description locks"; do
    no_ofd=()
    [ "$locks" = "open file description locks" ] || no_ofd=(-e inject=fcntl:error=EINVAL)
    cp "$work/old.nes" "$rom"
    strace -f -qq -o /dev/null -P "$rom" -e inject=pwrite64:delay_enter=700000 "${no_ofd[@]}" \
        "$driver" edit "$rom" colour:left:3 >"$work/left.out" 2>&1 &
    left=$!
    sleep 0.3
    strace -f -qq -o "$work/right.trace" -P "$rom" -e trace=fcntl,flock "${no_ofd[@]}" \
        "$driver" edit "$rom" colour:right:5 >"$work/right.out" 2>&1
    wait $left
    echo "$locks: slow left colour write: $(cat "$work/left.out")"
    echo "$locks: right colour write meanwhile: $(cat "$work/right.out")"
    if [ ${#no_ofd[@]} -gt 0 ]; then
        grep -q 'flock(' "$work/right.trace" ||
            fail "$locks: the right writer took no other lock: $(cat "$work/right.trace")"
    fi
    if grep -q '^ok: ' "$work/right.out"; then
        [ "$(byte_at "$rom" "$right_colour_1")" = 16 ] ||
            fail "$locks: the right colour (red, 0x16) reported success but $right_colour_1 holds 0x$(byte_at "$rom" "$right_colour_1")"
    fi
    if grep -q '^ok: ' "$work/left.out"; then
        [ "$(byte_at "$rom" "$left_colour_1")$(byte_at "$rom" "$left_colour_2")" = 1c1c ] ||
            fail "$locks: the left colour (teal, 0x1C) reported success but is not in place"
    fi
done

# 2. Two loops at full speed, one on each side: each area must end as its program's last
#    successful edit.
left_edits=(colour:left:3 name:left:bears colour:left:5 name:left:giants)
right_edits=(colour:right:1 name:right:titans colour:right:8 name:right:oilers)
rounds=60
cp "$work/old.nes" "$rom"
"$driver" --repeat $rounds edit "$rom" "${left_edits[@]}" >"$work/left.out" 2>&1 &
left=$!
"$driver" --repeat $rounds edit "$rom" "${right_edits[@]}" >"$work/right.out" 2>&1 &
right=$!
wait $left $right
# The last edit of each area (colour, name) that said "ok".
last_ok() {
    local -n edits=$1
    local i=0 line
    declare -A last=()
    while IFS= read -r line; do
        local edit=${edits[i % 4]}
        [[ $line == "ok: "* ]] && last[${edit%%:*}]=$edit
        i=$((i + 1))
    done <"$2"
    echo "${last[colour]:-} ${last[name]:-}"
}
for side in left right; do
    [ "$(wc -l <"$work/$side.out")" -eq $((rounds * 4)) ] ||
        fail "the $side writer printed $(wc -l <"$work/$side.out") lines for $((rounds * 4)) edits"
done
expected_edits="$(last_ok left_edits "$work/left.out") $(last_ok right_edits "$work/right.out")"
cp "$work/old.nes" "$work/expected.nes"
# shellcheck disable=SC2086
[ -z "${expected_edits// /}" ] || "$driver" edit "$work/expected.nes" $expected_edits >/dev/null
cmp -s "$rom" "$work/expected.nes" ||
    fail "after two writers, the ROM is not old + their last successful edits ($expected_edits): \
$("$driver" classify "$rom" "$work/expected.nes" "$work/old.nes")"
echo "two loops of $((rounds * 4)) edits each: $(grep -c '^ok: ' "$work/left.out") and \
$(grep -c '^ok: ' "$work/right.out") reported success; expected last edits: $expected_edits"

((failures == 0)) || { echo "two_writers: $failures failures"; exit 1; }
echo "two_writers: passed"
