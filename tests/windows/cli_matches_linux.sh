#!/usr/bin/env bash
# qob-cli.exe under Wine against the Linux qob-cli, on copies of the same ROMs: every command
# must give the same standard output and error, exit status, ROM bytes and patch file, byte for
# byte, apart from Windows' line ends, its name for the program and its words for an error
# (whose number must be the same).
#   cli_matches_linux.sh WINE_RUN WINE_PREFIX QOB_CLI_EXE LINUX_QOB_CLI MAKE_SYNTHETIC_ROM
set -euo pipefail
wine_run=$1
prefix=$2
windows_cli=$3
linux_cli=$4
make_rom=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data # what the Linux qob-cli keeps for the user
failures=0

# Both runs start from the same folder: three ROMs, a file too short, one of another game, a
# folder; the paths given are relative, so the messages name them alike.
"$make_rom" "$work/template.nes"
mkdir "$work/start"
cp "$work/template.nes" "$work/start/tsb.nes"
cp "$work/template.nes" "$work/start/Équipe é.nes"
"$make_rom" "$work/start/short.nes" 1000
"$make_rom" "$work/start/other.nes"
printf '\x00' | dd of="$work/start/other.nes" bs=1 seek=$((0x2C68F)) conv=notrunc status=none
mkdir "$work/start/folder"
printf 'an older patch' >"$work/start/old.ips"

# compare LABEL ARGUMENT...: runs qob-cli with the arguments on each side.
compare() {
    local label=$1 side
    shift
    for side in linux windows; do
        rm -rf "$work/$side"
        cp -r "$work/start" "$work/$side"
    done
    local status_linux=0 status_windows=0
    (cd "$work/linux" && "$linux_cli" "$@" >../linux.out 2>../linux.err) || status_linux=$?
    (cd "$work/windows" && "$wine_run" --prefix "$prefix" "$windows_cli" "$@" >../windows.out 2>../windows.err) ||
        status_windows=$?
    # The system's own words for an error differ; its number may not.
    local reason='s/: [^:"]* (error \([0-9]*\))\.$/: (the system'"'"'s reason) (error \1)./'
    for stream in out err; do
        sed -e "$reason" "$work/linux.$stream" >"$work/linux.$stream.seen"
        sed -e 's/\r$//' -e 's/qob-cli\.exe/qob-cli/g' -e "$reason" "$work/windows.$stream" \
            >"$work/windows.$stream.seen"
    done
    local problems=()
    [ "$status_linux" = "$status_windows" ] ||
        problems+=("exit status $status_windows, on Linux $status_linux")
    cmp -s "$work/linux.out.seen" "$work/windows.out.seen" || problems+=("standard output differs")
    cmp -s "$work/linux.err.seen" "$work/windows.err.seen" || problems+=("standard error differs")
    diff -r "$work/linux" "$work/windows" >/dev/null || problems+=("the files differ")
    if ((${#problems[@]})); then
        failures=$((failures + 1))
        echo "FAIL $label: $(IFS=';'; echo "${problems[*]}")"
        diff "$work/linux.out.seen" "$work/windows.out.seen" | head -n 10 || true
        diff "$work/linux.err.seen" "$work/windows.err.seen" | head -n 10 || true
    else
        echo "ok   $label (exit $status_linux)"
    fi
}

compare "help" --help
compare "version" --version
compare "colours" colours
compare "show" show tsb.nes
compare "show, as JSON" show --json tsb.nes
compare "show, a non-ASCII file name" show "Équipe é.nes"
compare "check a ROM" check tsb.nes
compare "check another game" check other.nes
compare "check a short file" check short.nes
compare "check a folder" check folder
compare "check a missing file" check missing.nes
compare "name" name left Bears tsb.nes
compare "name with W, Z, digits" name right "Wiz 7-z." tsb.nes
compare "name with accents" name right "éàüöñ" "Équipe é.nes"
compare "name of ten letters" name left ABCDEFGHIJ tsb.nes
compare "empty name" name left "" tsb.nes
compare "name after --" name left -- -ABC tsb.nes
compare "colour by name" colour left "light blue" tsb.nes
compare "colour by code" colour right 0x2d tsb.nes
compare "unknown colour" colour right pink tsb.nes
compare "colour of a short file" colour left red short.nes
compare "colour of another game" colour left red other.nes
compare "colour of a missing file" colour left red missing.nes
compare "IPS patch" name left Bears tsb.nes --ips bears.ips
compare "BPS patch" colour right gold tsb.nes --bps gold.bps
compare "patch over a file" name left Bears tsb.nes --ips old.ips
compare "patch over a file, forced" name left Bears tsb.nes --ips old.ips --force
compare "no command"
compare "unknown command" rename tsb.nes
compare "unknown option" name left Bears tsb.nes --backup
compare "--ips and --bps" name left Bears tsb.nes --ips a.ips --bps a.bps

if ((failures)); then
    echo "cli_matches_linux: $failures command(s) differ"
    exit 1
fi
