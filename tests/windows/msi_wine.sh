#!/usr/bin/env bash
# The MSI as a Windows user meets it, under Wine on a virtual screen, in a Wine prefix made for
# this test alone:
#   1. installed with msiexec /i /qn: the same files as the zip in C:\Program Files\QOB, the
#      Start-menu shortcut, the Apps entry, QOB offered to open .nes files (which stay with the
#      program that had them);
#   2. the installed qob-cli.exe edits a ROM as the Linux qob-cli does, and the installed qob.exe,
#      started on a ROM as Explorer's "Open with" starts it, opens its main window on that ROM;
#   3. the same MSI again changes nothing; an MSI of a higher version replaces it in place;
#   4. msiexec /x leaves nothing of QOB but the user's ROM and QOB's data in the user's folder.
#   msi_wine.sh WINE_RUN BUILD_DIR LINUX_QOB_CLI MAKE_SYNTHETIC_ROM VERSION
set -euo pipefail
wine_run=$1
build=$2
linux_cli=$3
make_rom=$4
version=$5
name=msi
window_wait=600 # a Wine that starts its server first may take a while on a busy machine
source "$(dirname "$0")/../e2e/virtual_screen.sh"
prefix=$work/wine
wine() { "$wine_run" --prefix "$prefix" "$@"; }
# Whatever QOB or msiexec left running in this test's prefix ends with the test.
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; cleanup' EXIT

# The packages of this build, and those of a higher version whose README says so: cpack as
# the build runs it, with another version and a line added to the staged README.
newer=$version.1
cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
# shellcheck disable=SC2016 # CMake's variables, for cpack
printf 'file(APPEND ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/README.md "QOB %s\\n")\n' \
    "$newer" >"$work/newer_readme.cmake"
cpack --config "$build/CPackConfig.cmake" -B "$work/newer" -D CPACK_PACKAGE_VERSION="$newer" \
    -D CPACK_PACKAGE_FILE_NAME="qob-$newer-windows-x64" \
    -D CPACK_PACKAGING_INSTALL_PREFIX="/qob-$newer-windows-x64" \
    -D CPACK_PRE_BUILD_SCRIPTS="$work/newer_readme.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed for $newer"; }
msi=$work/packages/qob-$version-windows-x64.msi
newer_msi=$work/newer/qob-$newer-windows-x64.msi
for zip in "$work/packages/qob-$version-windows-x64.zip" "$work/newer/qob-$newer-windows-x64.zip"; do
    unzip -q "$zip" -d "$work/unpacked"
done

start_virtual_screen
# The prefix, made now that the screen is there, and its server kept up between the steps.
wine cmd /c exit
WINEPREFIX=$prefix wineserver -p 120 2>/dev/null || true
drive_c=$prefix/drive_c
installed=$drive_c/Program\ Files/QOB
winpath() { WINEPREFIX=$prefix winepath -w "$1" 2>/dev/null; }
msiexec() {
    wine msiexec "$@" /qn || fail "msiexec $* ends with $?"
}

# reg_query KEY [reg query's options]: what reg query prints of a key that is there, without
# carriage returns. Every key asked for is there, so a reg query that fails is Wine failing to
# run reg.exe through: it is run again, three times in all, and then the test fails with what
# reg.exe said.
reg_query() {
    local said status
    for _ in 1 2 3; do
        status=0
        said=$(wine reg query "$@" 2>"$work/reg.log") || status=$?
        [ "$status" -ne 0 ] || { printf '%s\n' "$said" | tr -d '\r'; return 0; }
        sleep 1
    done
    fail "reg query $* ends with $status: $(tr -d '\r' <"$work/reg.log")"
}
# query KEY [reg query's options]: the values of the key, as NAME<TAB>TYPE<TAB>DATA lines.
query() {
    reg_query "$@" |
        sed -n 's/^    \([^ ].*\)    \(REG_[A-Z_]*\)    \?\(.*\)$/\1\t\2\t\3/p'
}
uninstall=HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall
# The Apps entries of QOB, one line each: VERSION<TAB>PUBLISHER<TAB>LOCATION<TAB>COMMENTS.
apps_entries() {
    reg_query "$uninstall" /s | awk '
        function flush() { if (entry["DisplayName"] == "QOB")
            print entry["DisplayVersion"] "\t" entry["Publisher"] "\t" \
                entry["InstallLocation"] "\t" entry["Comments"]; delete entry }
        /^HKEY_/ { flush() }
        /^    [^ ]/ { line = substr($0, 5); split(line, part, "    ")
            entry[part[1]] = substr(line, length(part[1]) + length(part[2]) + 9) }
        END { flush() }'
}
# The files of a package as installed: each file's path and checksum.
tree() { (cd "$1" && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2); }
shortcuts() { find "$drive_c" -path '*/Start Menu/Programs/*' -iname 'QOB.lnk'; }

# 1. Installed.
msiexec /i "$(winpath "$msi")"
[ -d "$installed" ] || fail "nothing in C:\\Program Files\\QOB"
diff <(tree "$work/unpacked/qob-$version-windows-x64") <(tree "$installed") ||
    fail "C:\\Program Files\\QOB does not hold the zip's files"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "no one QOB.lnk in a Start menu: $(shortcuts)"
link=$(shortcuts)
strings "$link" | grep -qxF 'C:\Program Files\QOB\qob.exe' || fail "QOB.lnk does not start qob.exe"
strings -e l "$link" | grep -q 'C:\\windows\\Installer\\{[0-9A-F-]*}\\qob\.ico$' ||
    fail "QOB.lnk has not the program's icon"
expected_entry=$(printf '%s\tQOB\tC:\\Program Files\\QOB\\\t%s' "$version" \
    "Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later): see COPYING in the program's folder.")
[ "$(apps_entries)" = "$expected_entry" ] || fail "the Apps entry is: $(apps_entries)"
# The Apps entry's icon: the build's own icon, which Windows Installer keeps for the product.
product_icon=$(reg_query 'HKLM\Software\Classes\Installer\Products' /s |
    sed -n 's/^    ProductIcon    REG_SZ    //p')
cmp -s "$build/windows/qob.ico" "$(WINEPREFIX=$prefix winepath -u "$product_icon" 2>/dev/null)" ||
    fail "the Apps entry's icon is \"$product_icon\""
# Open with: QOB is offered for .nes files, which keep the program they had (none here).
[ "$(query 'HKCR\.nes\OpenWithProgids')" = "$(printf 'QOB.nes\tREG_SZ\t')" ] ||
    fail "QOB.nes is not offered for .nes files: $(query 'HKCR\.nes\OpenWithProgids')"
nes_program=$(query 'HKCR\.nes' /ve | cut -f 3)
[ "$nes_program" = "(value not set)" ] || fail ".nes files were taken over: \"$nes_program\""
command=$(query 'HKCR\QOB.nes\shell\open\command' /ve | cut -f 3)
[ "$command" = '"C:\Program Files\QOB\qob.exe" "%1"' ] || fail "QOB.nes opens with: $command"
echo "$name: installed: the files, the shortcut, the Apps entry, Open with for .nes"

# 2. The installed programs at work: qob-cli.exe on one ROM, qob.exe on another, each as the
# Linux qob-cli leaves a copy of the same ROM.
"$make_rom" "$work/cli.nes"
cp "$work/cli.nes" "$work/cli_expected.nes"
said=$(cd "$work" && wine "$installed/qob-cli.exe" name right Titans cli.nes | tr -d '\r')
[ "$said" = "$("$linux_cli" name right Titans "$work/cli_expected.nes")" ] ||
    fail "the installed qob-cli.exe says: $said"
cmp "$work/cli_expected.nes" "$work/cli.nes" || fail "the installed qob-cli.exe wrote otherwise"

"$make_rom" "$work/Super Bowl.nes"
cp "$work/Super Bowl.nes" "$work/expected.nes"
# Explorer's Open with starts the command of QOB.nes with the file's Windows path for %1.
wine start /progIDOpen QOB.nes "$(winpath "$work/Super Bowl.nes")" 2>"$work/qob.log"
title=$(window --class '^qob\.exe$')
sleep 1
xdotool windowfocus --sync "$title" key space
main=$(window --name '^QOB $')
! xdotool search --onlyvisible --name '^Open Tecmo Super Bowl Rom$' >/dev/null 2>&1 ||
    fail "the open-file dialog came up"
sleep 1
# The second colour of the left grid, light blue, as the end-to-end test clicks it: Wine draws
# the frame inside the window, and the client area (207 x 257 px) is centred across it.
eval "$(xdotool getwindowgeometry --shell "$main")"
frame=$(((WIDTH - 207) / 2))
xdotool windowfocus --sync "$main" mousemove --window "$main" $((frame + 8 + 28 + 14)) \
    $((HEIGHT - frame - 257 + 124 + 12)) click 1
box=$(window --name '^QOB$')
sleep 0.3
said=$(message_text "$box")
[ "$said" = "$("$linux_cli" colour left "light blue" "$work/expected.nes")" ] ||
    fail "the message says: $said"
xdotool key Return
cmp "$work/expected.nes" "$work/Super Bowl.nes" || fail "the ROM opened is not what qob-cli made"
WINEPREFIX=$prefix wineserver -k
WINEPREFIX=$prefix wineserver -p 120 2>/dev/null || true
echo "$name: the installed qob-cli.exe and qob.exe edit ROMs; Open with opens the ROM"

# 3. The same MSI again: nothing changes, not even a file's time. Then the higher version: one
# Apps entry, of that version, and its files.
snapshot() { (cd "$installed" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }
snapshot >"$work/before"
msiexec /i "$(winpath "$msi")"
snapshot | diff "$work/before" - || fail "installing the same MSI again changed files"
[ "$(apps_entries)" = "$expected_entry" ] || fail "after the same MSI again: $(apps_entries)"
msiexec /i "$(winpath "$newer_msi")"
[ "$(apps_entries | cut -f 1)" = "$newer" ] || fail "after $newer: $(apps_entries | cut -f 1-2)"
diff <(tree "$work/unpacked/qob-$newer-windows-x64") <(tree "$installed") ||
    fail "C:\\Program Files\\QOB does not hold the files of $newer"
grep -qx "QOB $newer" "$installed/README.md" || fail "the README is not $newer's"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "after $newer: $(shortcuts)"
echo "$name: the same MSI again changes nothing; $newer replaces $version in place"

# 4. Removed: no file, shortcut, registry key or value of QOB is left, but the ROM and QOB's
# folder in the user's data are as they were. Wine's own note of the Linux menu entry it made
# for the shortcut (Software\Wine) is Wine's.
data=$drive_c/users/$(id -un)/AppData/Local/QOB
mkdir -p "$data"
echo "the user's history" >"$data/history"
cp "$work/Super Bowl.nes" "$work/rom_before_removal.nes"
msiexec /x "$(winpath "$newer_msi")"
WINEPREFIX=$prefix wineserver -k
WINEPREFIX=$prefix wineserver -w
left=$(find "$drive_c" -iname '*qob*' ! -path "$data" ! -path "$data/*")
[ -z "$left" ] || fail "left after removal: $left"
for hive in system.reg user.reg; do
    left=$(awk '/^\[/ { section = $0 }
        tolower($0) ~ /qob/ && section !~ /^\[Software\\\\Wine\\\\/ { print section ": " $0 }' \
        "$prefix/$hive")
    [ -z "$left" ] || fail "left in the registry ($hive): $left"
done
[ "$(cat "$data/history")" = "the user's history" ] || fail "the user's data folder was touched"
cmp "$work/rom_before_removal.nes" "$work/Super Bowl.nes" || fail "the removal changed the ROM"
echo "$name: removed: nothing of QOB is left but the ROM and the user's data"
