# Sourced by the fault scripts (SCRIPT WRITE_DRIVER MAKE_SYNTHETIC_ROM ...): their arguments,
# where a ROM keeps its end zones' bytes (left_colour_1, left_name_first, ...), a work folder
# removed on exit that holds the program's data folder too, and the list of the writer's calls on a ROM.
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
    strace -f -qq -c -U name,calls -o "$work/counts" -P "$1" "$driver" edit "$1" "$2" >/dev/null
    awk '$1 ~ /^[a-z_0-9]+$/ && $1 != "total" && $2 ~ /^[0-9]+$/ {print $1 ":" $2}' \
        "$work/counts"
}
