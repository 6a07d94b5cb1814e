#!/usr/bin/env bash
# Portable use under Wine: with a file named "portable" beside qob-cli.exe, an edit keeps the
# ROM's journal in a folder beside the program and writes nothing under %LOCALAPPDATA%; the same
# program without the marker keeps it in %LOCALAPPDATA%\QOB.
#   portable_wine.sh WINE_RUN WINE_PREFIX QOB_CLI_EXE MAKE_SYNTHETIC_ROM
set -euo pipefail
wine_run=$1
prefix=$2
cli=$3
make_rom=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "portable: $*" >&2; exit 1; }
wine=("$wine_run" --prefix "$prefix")

# The prefix's %LOCALAPPDATA%, as a Linux path.
local_app_data=$("${wine[@]}" cmd /c echo %LOCALAPPDATA% | tr -d '\r')
local_app_data=$(WINEPREFIX=$(realpath -m "$prefix") winepath -u "$local_app_data" 2>/dev/null)
[ -d "$local_app_data" ] || fail "no %LOCALAPPDATA% folder in the prefix: $local_app_data"
echo "%LOCALAPPDATA%: $local_app_data"

# The program on a stick: qob-cli.exe with the marker beside it, and a ROM next to the folder.
mkdir "$work/stick"
cp "$cli" "$work/stick/qob-cli.exe"
touch "$work/stick/portable"
"$make_rom" "$work/portable-check.nes"
cp "$work/portable-check.nes" "$work/before.nes"

# Files written since the marker file was touched, under a folder.
touch "$work/since"
sleep 1 # a whole second: some file systems keep times in seconds
written_under() { find "$1" -newer "$work/since" -type f 2>/dev/null | LC_ALL=C sort; }

(cd "$work" && "${wine[@]}" "$work/stick/qob-cli.exe" colour left red portable-check.nes >"$work/out" 2>"$work/err") ||
    fail "qob-cli.exe colour left red failed: $(cat "$work/out" "$work/err")"
[ ! -s "$work/err" ] || fail "qob-cli.exe said on stderr: $(cat "$work/err")"
! cmp -s "$work/portable-check.nes" "$work/before.nes" || fail "the colour was not written"

# The journal lies in a folder beside the program, names the ROM and holds its path.
journal=$(written_under "$work/stick")
[ -n "$journal" ] || fail "nothing was written beside the program"
[ "$(printf '%s\n' "$journal" | wc -l)" = 1 ] || fail "beside the program: $journal"
[ "$(dirname "$(dirname "$journal")")" = "$work/stick" ] ||
    fail "the journal is not in a folder beside the program: $journal"
[[ $(basename "$journal") == *portable-check.nes* ]] || fail "the journal's name does not name the ROM: $journal"
grep -qaF 'portable-check.nes' "$journal" || fail "the journal does not hold the ROM's path"
echo "journal beside the program: ${journal#"$work/stick/"}"

# Nothing under %LOCALAPPDATA% (the test runs alone in the prefix).
written=$(written_under "$local_app_data")
[ -z "$written" ] || fail "written under %LOCALAPPDATA%: $written"

# Without the marker, the same program keeps the journal in %LOCALAPPDATA%\QOB: the measure that
# the check above could see a journal there.
rm "$work/stick/portable"
cp "$work/before.nes" "$work/portable-check.nes"
(cd "$work" && "${wine[@]}" "$work/stick/qob-cli.exe" colour left red portable-check.nes >/dev/null 2>&1) ||
    fail "qob-cli.exe without the marker failed"
installed=$(written_under "$local_app_data/QOB")
[ "$(printf '%s\n' "$installed" | grep -c 'portable-check\.nes')" = 1 ] ||
    fail "without the marker, no one journal in %LOCALAPPDATA%\\QOB: $installed"
rm "$(printf '%s\n' "$installed" | grep 'portable-check\.nes')"
echo "portable: passed"
