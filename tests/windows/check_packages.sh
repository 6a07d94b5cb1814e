#!/usr/bin/env bash
# The Windows packages as cpack makes them (cpack --preset windows), in a folder of their own:
# the zip holds exactly the programs, the README, the licence and the licences of what the
# programs carry, in a folder of the zip's name; its README and COPYING are the tree's, and
# its qob-cli.exe runs. SHA256SUMS names the zip and the MSI; sha256sum -c accepts them, and
# turns away a copy of either with one byte changed.
#   check_packages.sh WINE_RUN WINE_PREFIX BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
wine_run=$1
prefix=$2
build=$3
source=$4
version=$5
name=qob-$version-windows-x64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "windows packages: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$work/out/$name.zip
if [ ! -f "$zip" ] || [ ! -f "$work/out/$name.msi" ]; then
    ls "$work/out" >&2
    fail "no zip and MSI"
fi

# The zip's entries, folders included, and nothing else.
zipinfo -1 "$zip" | LC_ALL=C sort >"$work/entries"
LC_ALL=C sort >"$work/expected" <<EOF
$name/
$name/COPYING
$name/README.md
$name/qob.exe
$name/qob-cli.exe
$name/licences/
$name/licences/GCC-runtime.txt
$name/licences/Liberation-fonts.txt
$name/licences/MinGW-w64-runtime.txt
$name/licences/Qt-LGPL-3.0.txt
$name/licences/Qt-and-its-bundled-libraries.txt
$name/licences/zlib.txt
EOF
diff -u "$work/expected" "$work/entries" || fail "the zip's entries differ from the list"
unzip -q "$zip" -d "$work/unpacked"
top=$work/unpacked/$name
for file in README.md COPYING; do
    cmp -s "$source/$file" "$top/$file" || fail "$file is not the tree's"
done
find "$top" -type f -empty | grep . && fail "empty files in the zip"
said=$("$wine_run" --prefix "$prefix" "$top/qob-cli.exe" --version | tr -d '\r')
[ "$said" = "qob-cli $version" ] || fail "qob-cli.exe --version says \"$said\""

# The checksums: both packages, accepted as they are.
sums=$work/out/SHA256SUMS
[ "$(awk '{ print $2 }' "$sums")" = "$(printf '%s\n' "$name.msi" "$name.zip")" ] ||
    fail "SHA256SUMS names: $(awk '{ print $2 }' "$sums" | tr '\n' ' ')"
(cd "$work/out" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum -c fails"
# One byte changed, in a copy of each in turn: that package and no other fails.
for package in "$name.zip" "$name.msi"; do
    rm -rf "$work/damaged"
    mkdir "$work/damaged"
    cp "$work/out/$name.zip" "$work/out/$name.msi" "$sums" "$work/damaged/"
    file=$work/damaged/$package
    offset=$(($(stat -c %s "$file") / 2))
    byte=$(od -An -tu1 -j "$offset" -N 1 "$file" | tr -d ' ')
    printf "\\$(printf '%03o' $((byte ^ 0xff)))" |
        dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
    status=0
    (cd "$work/damaged" && sha256sum --check SHA256SUMS >../check.out 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "sha256sum -c accepts $package with a byte changed"
    [ "$(grep -v ': OK$' "$work/check.out" | grep -c 'FAILED$')" -eq 1 ] &&
        grep -qx "$package: FAILED" "$work/check.out" ||
        { cat "$work/check.out" >&2; fail "sha256sum -c does not single out $package"; }
done
echo "windows packages: the zip holds what it should and runs; SHA256SUMS catches a changed byte"
