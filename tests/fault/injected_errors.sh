#!/usr/bin/env bash
# When a file call of the writer fails, on the ROM or on its journal, the edit says so in one
# line that names the file and a reason, and the ROM is exactly what that line says: the old
# image when the change was not made, the new one on success, and never a byte outside the edit
# changed. An interrupted call (EINTR) is retried and the edit succeeds. The next open leaves
# the ROM whole (a span left half written is put back) and its history holds the edit exactly
# when the ROM does, unless a notice said that the journal could not be written.
#   injected_errors.sh WRITE_DRIVER MAKE_SYNTHETIC_ROM
# Errors come from strace -e inject into each call the writer makes on the ROM and its journal
# (found with strace -c), a real short write (a file size limit inside the edited span), a
# read-only bind mount (EROFS) and a read-only file written by an unprivileged user.
set -uo pipefail
source "$(dirname "$0")/fault_setup.sh"
mkdir "$work/folder"
chmod 755 "$work" "$work/folder"
rom=$work/folder/rom.nes
"$make_rom" "$work/old.nes"
failures=0
cases=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The edits below start from $start, whose journal (in $work/data-start, none for a fresh one)
# holds $base changes done.
start=$work/old.nes
base=0

# judge CASE EXPECT OUTPUT NEW: checks one edit's output against the ROM it left, and what the
# next open makes of both (next_open).
#   EXPECT: ok (must succeed), error (must fail) or any.
# A message that warns that the file may hold the old or the new bytes (or is damaged in the
# edited area) allows any mix of the two images; every other failure must leave the old image.
# Besides the edit's line, only notices; one that says the change cannot be undone after QOB
# closes frees the next open from finding it in the history.
judge() {
    local name=$1 expect=$2 out=$3 new=$4 state line notices kept=yes
    cases=$((cases + 1))
    state=$("$driver" classify "$rom" "$start" "$new")
    # Opening the ROM may give notices before the edit's line (its journal cannot be read).
    line=$(printf '%s\n' "$out" | grep -v '^notice: ' | head -n 1)
    notices=$(printf '%s\n' "$out" | awk '!/^notice: / && !seen { seen = 1; next } { print }')
    if printf '%s\n' "$notices" | grep -qv '^notice: \|^$'; then
        fail "$name: more than one line besides notices: $out"
        return
    fi
    [[ $notices != *"cannot be undone"* ]] || kept=no
    [ -z "$notices" ] || echo "NOTE: $name: ${notices//$'\n'/ }"
    case $line in
    "ok: "*)
        [ "$expect" != error ] || fail "$name: reported success: $out"
        [ "$state" = 2 ] || fail "$name: reported success, but the ROM is not the new image ($state)"
        ;;
    "error: "*)
        [ "$expect" != ok ] || fail "$name: failed: $out"
        local message=${line#error: }
        [[ $message == *"$rom"* ]] || fail "$name: the message does not name the file: $line"
        local reason=${message##*"$rom"}
        reason=${reason#\"}
        reason=${reason#: }
        [[ $reason =~ [[:alpha:]]{3} ]] || fail "$name: the message gives no reason: $line"
        if [[ $message =~ [Mm]ay\ (now\ )?hold|damaged|check\ it ]]; then
            [ "$state" != other ] || fail "$name: bytes outside the edit changed: $line"
        else
            [ "$state" = 1 ] ||
                fail "$name: says the change was not made, but the ROM is $( [ "$state" = 2 ] &&
                    echo "the new image" || echo "changed ($state)"): $line"
        fi
        ;;
    *) fail "$name: no line from the edit (crashed?): $out" ;;
    esac
    [ "$(ls -A "$work/folder")" = rom.nes ] || fail "$name: the folder holds: $(ls -A "$work/folder")"
    next_open "$name" "$start" "$new" $base $kept
}

# Puts the ROM and the data folder back as the edits find them.
reset() {
    cp "$start" "$rom"
    rm -rf "$XDG_DATA_HOME"
    [ ! -d "$work/data-start" ] || cp -a "$work/data-start" "$XDG_DATA_HOME"
}

# run_edit EDIT [strace options...]: the driver's lines for one edit on a fresh copy.
run_edit() {
    local edit=$1
    shift
    reset
    if (($#)); then
        strace -f -qq -o /dev/null "$@" "$driver" edit "$rom" "$edit" 2>&1
    else
        "$driver" edit "$rom" "$edit" 2>&1
    fi
}

# The name edit makes a fresh journal, with its folder; the colour edit appends to one that holds
# an earlier change of the colour. Errors go into every call on the ROM and on the journal.
for edit in name:left:bears colour:left:3; do
    if [ "${edit%%:*}" = colour ]; then
        start=$work/start-colour.nes
        cp "$work/old.nes" "$rom"
        rm -rf "$XDG_DATA_HOME" "$work/data-start"
        "$driver" edit "$rom" colour:left:8 >/dev/null || { echo "driver failed"; exit 1; }
        cp "$rom" "$start"
        cp -a "$XDG_DATA_HOME" "$work/data-start"
        base=1
    fi
    new=$work/new-${edit//:/-}.nes
    run_edit "$edit" >/dev/null
    cp "$rom" "$new"

    trace_edit_of "$rom" "$edit" "$start"
    reset
    calls=$(calls_of_edit "$rom" "$edit")
    [ -n "$calls" ] || { fail "$edit: strace -c found no call on the ROM"; continue; }
    echo "$edit: calls on the ROM and its journal: $(echo $calls)"
    for entry in $calls; do
        call=${entry%:*}
        count=${entry#*:}
        for ((n = 1; n <= count; n++)); do
            for error in EIO ENOSPC EAGAIN EINTR; do
                expect=any
                # A close that fails under strace was never made (strace skips the call), so the
                # file stays open, and locked, where the kernel would have closed it.
                [ $error = EINTR ] && [ "$call" != close ] && expect=ok
                out=$(run_edit "$edit" "${traced[@]}" -e "inject=$call:error=$error:when=$n")
                judge "$edit, $call #$n $error" $expect "$out" "$new"
            done
        done
    done
    # A read that finds the end of the file (the file cut short by another program meanwhile).
    # The edit's own read is the last; one before it (accepting the ROM) may find it whole again.
    reset
    calls_on_rom "$rom" "$edit" >/dev/null
    reads=$(awk '$1 == "pread64" {print $2}' "$work/counts")
    for ((n = 1; n <= reads; n++)); do
        out=$(run_edit "$edit" -P "$rom" -e "inject=pread64:retval=0:when=$n")
        judge "$edit, pread64 #$n returns 0" $( ((n == reads)) && echo error || echo any) "$out" "$new"
    done
    # A failed sync, then a failed put-back of the old bytes.
    out=$(run_edit "$edit" -P "$rom" -e inject=fsync:error=EIO:when=1 -e inject=pwrite64:error=EIO:when=2)
    judge "$edit, fsync EIO and the put-back fails" error "$out" "$new"
    out=$(run_edit "$edit" -P "$rom" -e inject=fsync:error=EIO)
    judge "$edit, every fsync EIO" error "$out" "$new"
done
start=$work/old.nes
base=0
rm -rf "$work/data-start"

# A real short write: the file size limit falls inside the edited span, so the kernel writes
# only the bytes below it (SIGXFSZ is ignored by the driver).
new=$work/new-name-left-bears.nes
for limit in $(printf '0x%X ' $((left_name_first + 211)) $((left_name_first + 1))); do
    reset
    out=$("$driver" --fsize-limit $limit edit "$rom" name:left:bears 2>&1)
    judge "short write at $limit" error "$out" "$new"
    # ... and then the put-back of the old bytes fails too: the span is left torn, and the
    # next open puts it back.
    reset
    out=$(strace -f -qq -o /dev/null -P "$rom" -e inject=pwrite64:error=EIO:when=2 \
        "$driver" --fsize-limit $limit edit "$rom" name:left:bears 2>&1)
    judge "short write at $limit, put-back fails" error "$out" "$new"
done
# The same for a colour, the limit between the left colour's two bytes.
newcolour=$work/new-colour-left-3.nes
reset
out=$("$driver" --fsize-limit $((left_colour_2 + 2)) edit "$rom" colour:left:3 2>&1)
judge "short colour write" error "$out" "$newcolour"

# EROFS: the ROM's folder bound read-only in a mount namespace of its own.
if unshare -m true 2>/dev/null; then
    reset
    out=$(unshare -m bash -c 'mount --bind -o ro "$1" "$1" && exec "$2" edit "$3" name:left:bears' \
        - "$work/folder" "$driver" "$rom" 2>&1)
    judge "read-only file system" error "$out" "$new"
    [[ $out == *"Read-only file system"* ]] || fail "read-only file system: $out"
else
    echo "NOTE: read-only bind mount skipped: this machine allows no mount namespace (unshare -m)"
fi

# A file the user may read but not write (as root, permissions do not stop a write).
reset
chmod 444 "$rom"
out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$driver" edit "$rom" name:left:bears 2>&1)
judge "read-only file, unprivileged user" error "$out" "$new"
chmod 644 "$rom"

echo "injected_errors: $cases cases"
((failures == 0)) || { echo "injected_errors: $failures failures"; exit 1; }
echo "injected_errors: passed"
