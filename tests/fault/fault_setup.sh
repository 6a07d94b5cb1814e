# Sourced by the fault scripts (SCRIPT WRITE_DRIVER MAKE_SYNTHETIC_ROM ...): their arguments,
# where a ROM keeps its end zones' bytes (left_colour_1, left_name_first, ...), a work folder
# removed on exit that holds the program's data folder too, and the lists of the writer's
# calls on a ROM and its journal.
# LeakSanitizer cannot run under ptrace (strace); the suite's other programs check leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
driver=$1
make_rom=$2
eval "$("$make_rom" --offsets)"
script=$(basename "$0" .sh)
command -v strace >/dev/null ||
    { echo "$script: strace is missing (bash tools/setup --tests)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the program keeps for the user (the ROMs' journals) goes into the work folder.
export XDG_DATA_HOME=$work/data

# calls_on_rom ROM EDIT: makes the edit on ROM under strace -c and prints each system call it
# made on that file as NAME:COUNT (the full table stays in $work/counts).
calls_on_rom() {
    calls_on -P "$1" -- "$@"
}

# trace_edit_of ROM EDIT IMAGE: the files an edit of ROM touches, as strace options in the array
# `traced`: -P for the ROM, its journal, the journal's folder and the data folder above it.
# Found by making EDIT once on ROM, a copy of IMAGE; the data folder is then removed again.
trace_edit_of() {
    local journal
    rm -rf "$XDG_DATA_HOME"
    cp "$3" "$1"
    "$driver" edit "$1" "$2" >/dev/null || { echo "$script: driver failed: $2"; exit 1; }
    journal=$(find "$XDG_DATA_HOME" -type f)
    [ -n "$journal" ] && [ "$(printf '%s\n' "$journal" | wc -l)" = 1 ] ||
        { echo "$script: no one journal after an edit: $journal"; exit 1; }
    rm -rf "$XDG_DATA_HOME"
    traced=(-P "$1" -P "$journal" -P "$(dirname "$journal")" -P "$XDG_DATA_HOME")
}

# calls_of_edit ROM EDIT: the same as calls_on_rom for every file in `traced`: the ROM's and the
# journal's calls.
calls_of_edit() {
    calls_on "${traced[@]}" -- "$@"
}

# calls_on STRACE_FILTER... -- ROM EDIT
calls_on() {
    local filter=()
    while [ "$1" != -- ]; do
        filter+=("$1")
        shift
    done
    shift
    strace -f -qq -c -U name,calls -o "$work/counts" "${filter[@]}" "$driver" edit "$1" "$2" \
        >/dev/null
    awk '$1 ~ /^[a-z_0-9]+$/ && $1 != "total" && $2 ~ /^[0-9]+$/ {print $1 ":" $2}' \
        "$work/counts"
}

# next_open CASE OLD NEW BASE KEPT: opens $rom as the program does next time, after an edit from
# the image OLD to NEW was killed or failed, and checks (with the sourcing script's fail) that:
# - the ROM is whole after it: OLD or NEW; a span left half written is put back to OLD, with one
#   notice that names the file, and otherwise the open changes nothing and says nothing;
# - its history holds the edit when the ROM does, unless KEPT is "no" (a notice said that the
#   journal could not be written), and never when it does not. BASE: the changes done before.
next_open() {
    local name=$1 old=$2 new=$3 base=$4 kept=$5 before after out done
    out=$("$driver" open "$rom" "$old" "$new" 2>&1)
    before=$(printf '%s\n' "$out" | sed -n 's/^before: //p')
    after=$(printf '%s\n' "$out" | sed -n 's/^after: //p')
    case $after in
    1 | 2) ;;
    *) fail "$name: after the next open, the ROM is not whole ($after)"; return ;;
    esac
    local notices
    notices=$(printf '%s\n' "$out" | grep '^notice: ')
    if [ "$before" = between ]; then
        [ "$after" = 1 ] || fail "$name: the span left half written was not put back"
        [ "$(printf '%s\n' "$notices" | grep -c .)" = 1 ] && [[ $notices == *rom.nes* ]] ||
            fail "$name: no one notice naming the file for the span put back: $notices"
    else
        [ "$before" = "$after" ] || fail "$name: the next open changed a whole ROM ($before to $after)"
        [ -z "$notices" ] || fail "$name: the next open says: $notices"
    fi
    done=$(printf '%s\n' "$out" | sed -n 's/^history: done \([0-9]*\) of [0-9]*$/\1/p')
    [ -n "$done" ] || { fail "$name: the next open gave no history: $out"; return; }
    if [ "$after" = 1 ]; then
        [ "$done" = "$base" ] || fail "$name: the ROM is the old image, but the history has $done changes done, not $base"
    elif [ "$kept" = yes ]; then
        [ "$done" = $((base + 1)) ] ||
            fail "$name: the edit is in the ROM and nothing said its history was lost, but the next open has $done changes done, not $((base + 1))"
    fi
}
