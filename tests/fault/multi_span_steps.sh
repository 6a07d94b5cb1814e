#!/usr/bin/env bash
# A history step that writes several spans (an undo, a redo or a Revert to Original of three)
# is one change: killed at any of its file calls or failed by any of them, it leaves the ROM
# whole once the next open has settled it, as before the step or as after it, never with some
# spans changed and others not; and the history that open gives holds the step exactly when the
# ROM does.
#   multi_span_steps.sh WRITE_DRIVER MAKE_SYNTHETIC_ROM
# The start: the left name, the left colour and the right name edited, then reverted in one
# change of three spans. A is the ROM with the three edits, O the original (the reverted ROM).
# Steps: undo of the revert (O to A), redo of it (A to O), and a new revert after the undo (A to
# O). Each system call a step makes on the ROM and on its journal (found with strace -c, not
# listed here) is killed at each of its occurrences, and failed with EIO (and ENOSPC where a
# full disk can answer); then the next open must find the ROM and the journal in agreement.
set -uo pipefail
source "$(dirname "$0")/fault_setup.sh"
mkdir "$work/folder"
rom=$work/folder/rom.nes
failures=0
cases=0
put_back=0 # cases whose ROM the next open found between the two images
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
die() {
    echo "$script: $*"
    exit 1
}
# The D of "history: done D of C" in an open's output.
done_of() {
    printf '%s\n' "$1" | sed -n 's/^history: done \([0-9]*\) of [0-9]*$/\1/p'
}
# A message that warns that the file may hold a mix of its old and new bytes.
unsure='[Mm]ay (now )?(hold|be damaged)|check it'

# --- the start ------------------------------------------------------------------------------
"$make_rom" "$work/synthetic.nes"
cp "$work/synthetic.nes" "$rom"
"$driver" edit "$rom" name:left:bears colour:left:3 name:right:titans >/dev/null ||
    die "the three edits failed"
cp "$rom" "$work/A.nes"
out=$("$driver" step "$rom" revert) || die "the revert failed: $out"
cp "$rom" "$work/O.nes"
cmp -s "$work/O.nes" "$work/synthetic.nes" || die "the revert did not give the original back"
journal=$(find "$XDG_DATA_HOME" -type f)
[ -n "$journal" ] && [ "$(printf '%s\n' "$journal" | wc -l)" = 1 ] ||
    die "no one journal after the edits: $journal"
traced=(-P "$rom" -P "$journal" -P "$(dirname "$journal")" -P "$XDG_DATA_HOME")
cp -a "$XDG_DATA_HOME" "$work/data-O"
done_O=$(done_of "$("$driver" open "$rom")")
# The same after the undo: the ROM is A again and the revert can be redone.
out=$("$driver" step "$rom" undo) || die "the undo failed: $out"
cmp -s "$rom" "$work/A.nes" || die "the undo did not give the three edits back"
cp -a "$XDG_DATA_HOME" "$work/data-A"
done_A=$(done_of "$("$driver" open "$rom")")
[ "$done_O" = 4 ] && [ "$done_A" = 3 ] ||
    die "the history has $done_O changes done after the revert (not 4), $done_A after its undo (not 3)"

# Puts the ROM and the data folder back as the step finds them: $start and $data.
reset() {
    cp "$start" "$rom"
    rm -rf "$XDG_DATA_HOME"
    cp -a "$data" "$XDG_DATA_HOME"
}

# settle CASE [again]: the next open, an editing one, after a step from $start to $end that was
# killed or failed. It must leave a whole ROM; it may put back a ROM left between the two, with
# one notice that names the file and says so, and otherwise change nothing and say nothing.
# Its history holds the step when the ROM does ($done_end changes done, $done_start when it does
# not), unless the step said that its history would be lost ($kept = no). With "again", a
# second open must find nothing to do.
settle() {
    local name=$1 out before after notices done_now
    out=$("$driver" open "$rom" "$start" "$end" 2>&1)
    before=$(printf '%s\n' "$out" | sed -n 's/^before: //p')
    after=$(printf '%s\n' "$out" | sed -n 's/^after: //p')
    notices=$(printf '%s\n' "$out" | grep '^notice: ')
    case $after in
    1 | 2) ;;
    *) fail "$name: after the next open, the ROM is not whole ($after)"; return ;;
    esac
    if [ "$before" = between ]; then
        put_back=$((put_back + 1))
        [ "$after" = 1 ] || fail "$name: the ROM left between was not put back (the open left $after)"
        [ "$(printf '%s\n' "$notices" | grep -c .)" = 1 ] && [[ $notices == *rom.nes* ]] &&
            [[ $notices == *"put back what it held before"* ]] ||
            fail "$name: not one notice that the ROM was put back: $notices"
    else
        [ "$before" = "$after" ] || fail "$name: the next open changed a whole ROM ($before to $after)"
        [ -z "$notices" ] || fail "$name: the next open says: $notices"
    fi
    done_now=$(done_of "$out")
    [ -n "$done_now" ] || { fail "$name: the next open gave no history: $out"; return; }
    if [ "$after" = 1 ]; then
        [ "$done_now" = "$done_start" ] ||
            fail "$name: the ROM is as before the $step, but the history has $done_now changes done, not $done_start"
    elif [ "$kept" = yes ]; then
        [ "$done_now" = "$done_end" ] ||
            fail "$name: the ROM is as after the $step, but the history has $done_now changes done, not $done_end"
    else
        # The journal may hold the step or not; without it, the history starts after the ROM's
        # spans were changed "by another program" and offers nothing to undo.
        [ "$done_now" = "$done_end" ] || [ "$done_now" = 0 ] ||
            fail "$name: the ROM is as after the $step, but the history has $done_now changes done, neither $done_end nor 0"
    fi
    [ "${2:-}" = again ] || return
    local first=$out
    out=$("$driver" open "$rom" "$start" "$end" 2>&1)
    [ "$(printf '%s\n' "$out" | sed -n 's/^after: //p')" = "$after" ] &&
        ! printf '%s\n' "$out" | grep -q '^notice: ' && [ "$(done_of "$out")" = "$done_now" ] ||
        fail "$name: a second open did not find what the first left (${first//$'\n'/ } | ${out//$'\n'/ })"
}

# judge CASE HOW STATUS OUTPUT: one step killed (HOW: kill) or failed (HOW: error) against the
# ROM it left. A killed step may leave the spans between the two images, for the next open to
# put back; a failed one leaves a whole image: the new one on "ok", the old one on a refusal or
# an error, or either when the error warns that the file may hold a mix. Besides the step's one
# line, only notices; one that says the change cannot be undone after QOB closes frees the next
# open from finding it in the history.
judge() {
    local name=$1 how=$2 status=$3 out=$4 state lines line notices
    cases=$((cases + 1))
    kept=yes
    state=$("$driver" classify "$rom" "$start" "$end")
    lines=$(printf '%s\n' "$out" | grep -v '^notice: \|^$')
    line=$(printf '%s\n' "$lines" | head -n 1)
    notices=$(printf '%s\n' "$out" | grep '^notice: ')
    [[ $notices != *"cannot be undone"* ]] || kept=no
    [ -z "$notices" ] || echo "NOTE: $name: ${notices//$'\n'/ }"
    [ "$(printf '%s\n' "$lines" | grep -c .)" -le 1 ] || fail "$name: more than one line besides notices: $out"
    if [ "$how" = kill ]; then
        [ "$status" -eq 137 ] || { fail "$name: not killed (status $status): $out"; return; }
        case $state in
        1 | 2 | between) ;;
        *) fail "$name: bytes outside the step's spans changed ($state)" ;;
        esac
    else
        case $state in
        1 | 2) ;;
        *) fail "$name: the ROM is not whole after a failed call ($state): $out" ;;
        esac
        [ -n "$line" ] || fail "$name: no line from the step (crashed? status $status): $out"
    fi
    case $line in
    "") ;;
    "ok: "*) [ "$state" = 2 ] || fail "$name: reported success, but the ROM is not as after the $step ($state)" ;;
    "refused: "*) [ "$state" = 1 ] || fail "$name: refused, yet the ROM changed ($state): $line" ;;
    "error: "*)
        [[ $line == *rom.nes* ]] || fail "$name: the message does not name the file: $line"
        if ! [[ $line =~ $unsure ]]; then
            [ "$state" = 1 ] || fail "$name: says the $step was not made, but the ROM is $(
                [ "$state" = 2 ] && echo "as after it" || echo "changed ($state)"): $line"
        fi
        ;;
    *) fail "$name: an unknown line: $line" ;;
    esac
    [ "$(ls -A "$work/folder")" = rom.nes ] || fail "$name: the folder holds: $(ls -A "$work/folder")"
    if [ "$how" = kill ]; then
        settle "$name" again
    else
        settle "$name"
    fi
}

# run_step [strace options...]: the step on a fresh copy, its lines in $out, its status in
# $status.
run_step() {
    reset
    out=$(strace -f -qq -o /dev/null "$@" "$driver" step "$rom" "$step" 2>&1)
    status=$?
}

# The steps: what the step is, the images before and after it, the data folder it starts from,
# and the changes done before and after it.
steps=(
    "undo O A data-O $done_O $((done_O - 1))"
    "redo A O data-A $done_A $((done_A + 1))"
    "revert A O data-A $done_A $((done_A + 1))"
)
for row in "${steps[@]}"; do
    read -r step from to folder done_start done_end <<<"$row"
    start=$work/$from.nes
    end=$work/$to.nes
    data=$work/$folder
    reset
    strace -f -qq -c -U name,calls -o "$work/counts" "${traced[@]}" "$driver" step "$rom" "$step" \
        >/dev/null
    cmp -s "$rom" "$end" || { fail "$step: does not give $to from $from"; continue; }
    calls=$(awk '$1 ~ /^[a-z_0-9]+$/ && $1 != "total" && $2 ~ /^[0-9]+$/ {print $1 ":" $2}' \
        "$work/counts")
    [ -n "$calls" ] || { fail "$step: strace -c found no call on the ROM or its journal"; continue; }
    echo "$step ($from to $to): calls on the ROM and its journal: $(echo $calls)"
    for entry in $calls; do
        call=${entry%:*}
        count=${entry#*:}
        faults=(signal=KILL error=EIO)
        case $call in
        pwrite64 | write | fsync | fdatasync) faults+=(error=ENOSPC) ;;
        esac
        for ((n = 1; n <= count; n++)); do
            for fault in "${faults[@]}"; do
                how=error
                [ "$fault" != signal=KILL ] || how="kill"
                run_step "${traced[@]}" -e "inject=$call:$fault:when=$n"
                judge "$step, $call #$n ${fault#*=}" $how "$status" "$out"
            done
        done
    done
done

# --- named cases ----------------------------------------------------------------------------
step=undo start=$work/O.nes end=$work/A.nes data=$work/data-O done_start=$done_O
done_end=$((done_O - 1))

# The undo's second ROM write fails: the first span, already written, goes back, the undo says
# so in one line and the ROM is as before it. The revert is still done, so the undo can be
# tried again, and then redone.
run_step -P "$rom" -e inject=pwrite64:error=EIO:when=2
cases=$((cases + 1))
[[ $out == "error: "* ]] && [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] ||
    fail "undo, second ROM write EIO: not one error line: $out"
cmp -s "$rom" "$start" || fail "undo, second ROM write EIO: the ROM is not as before the undo"
out=$("$driver" step "$rom" undo 2>&1)
[[ $out == "ok: "* ]] && cmp -s "$rom" "$work/A.nes" ||
    fail "undo, second ROM write EIO: the undo tried again does not give the three edits: $out"
out=$("$driver" step "$rom" redo 2>&1)
[[ $out == "ok: "* ]] && cmp -s "$rom" "$work/O.nes" ||
    fail "undo, second ROM write EIO: the redo after it does not give the original: $out"
out=$("$driver" open "$rom" 2>&1)
[ "$out" = "history: done $done_O of 4" ] ||
    fail "undo, second ROM write EIO: after the undo and redo, the next open says: $out"

# The undo killed at its commit: the ROM holds all three spans, and only the Commit record is
# missing (never written: killed at its write), or may be (killed at its sync). The next open
# commits it by the ROM's bytes, silently, with the revert undone; where the record was never
# written, the open appends it.
reset
strace -f -qq -c -U name,calls -o "$work/counts" -P "$journal" "$driver" step "$rom" undo >/dev/null
for call in pwrite64 fsync; do
    last=$(awk -v call=$call '$1 == call {print $2}' "$work/counts")
    [ -n "$last" ] || { fail "undo: no $call on the journal"; continue; }
    run_step -P "$journal" -e "inject=$call:signal=KILL:when=$last"
    cases=$((cases + 1))
    [ "$status" -eq 137 ] && [ -z "$out" ] ||
        fail "undo killed at the journal's last $call (#$last): status $status, said: $out"
    cmp -s "$rom" "$end" || fail "undo killed at the journal's last $call: the ROM is not as after the undo"
    kept=yes
    size=$(stat -c %s "$journal")
    settle "undo killed at the journal's last $call (#$last)" again
    [ "$call" != pwrite64 ] || (($(stat -c %s "$journal") > size)) ||
        fail "undo killed at the journal's Commit record: the next open did not write it"
done

echo "multi_span_steps: $cases cases ($put_back of them left between the images and put back by the next open)"
((failures == 0)) || { echo "multi_span_steps: $failures failures"; exit 1; }
echo "multi_span_steps: passed"
