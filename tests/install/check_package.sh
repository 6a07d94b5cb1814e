#!/usr/bin/env bash
# cpack -G DEB: the package's name, file name, fields and computed dependencies, that it holds
# exactly the installed files, under /usr, owned by root, and its line in SHA256SUMS.
#   check_package.sh BUILD_DIR VERSION WITH_CLI(0|1)
set -euo pipefail
build=$1
version=$2
with_cli=$3
source "$(dirname "$0")/installed_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

# Made into a folder where another package and its SHA256SUMS are already, and a line for
# one that is gone.
mkdir "$work/out"
printf 'another package' >"$work/out/other.zip"
(cd "$work/out" && sha256sum other.zip && echo "$(printf '0%.0s' {1..64})  gone.zip") \
    >"$work/out/SHA256SUMS"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/qob_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no $(basename "$deb")"; }
# SHA256SUMS names the package beside the other one, and nothing that is gone.
[ "$(awk '{ print $2 }' "$work/out/SHA256SUMS")" = "$(printf '%s\n' other.zip "$(basename "$deb")")" ] ||
    fail "SHA256SUMS names: $(awk '{ print $2 }' "$work/out/SHA256SUMS" | tr '\n' ' ')"
(cd "$work/out" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum -c fails"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = qob ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the description has no long part"
[ "$(field Homepage)" = "$(sed -n 's/^QOB_HOME_PAGE_URL:STRING=//p' "$build/CMakeCache.txt")" ] ||
    fail "Homepage is '$(field Homepage)', not the home page given at configure time"
# The summary and the description say what the AppStream metadata in the package says.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/io.github.qob.QOB.metainfo.xml \
    >"$work/metainfo" || fail "no usr/share/metainfo/io.github.qob.QOB.metainfo.xml"
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
summary=$(sed -n 's|^  <summary>\(.*\)</summary>$|\1|p' "$work/metainfo")
[ "$(field Description | head -n 1)" = "$summary" ] ||
    fail "the summary is '$(field Description | head -n 1)', the metadata's '$summary'"
field Description | tail -n +2 | sed 's/^ //; /^\.$/d; s/^ *- //' | words >"$work/description"
sed -n '/^  <description>/,/^  <\/description>/p' "$work/metainfo" |
    sed 's/<[^>]*>//g; s/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g' | words >"$work/metainfo_description"
diff -u "$work/metainfo_description" "$work/description" ||
    fail "the description differs from the metadata's"
# Dependencies read from the binaries, with the versions dpkg-shlibdeps found; nothing the
# program does not load (the window icon is stored drawn, so Qt's SVG icon engine is not).
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\(^\|, \)$package (>= [^)]*)" <<<"$depends" ||
        fail "Depends lacks a versioned $package: $depends"
done
grep -q 'libqt6svg6' <<<"$depends" && fail "Depends names the SVG icon engine: $depends"
grep -q 'libqt6test6' <<<"$depends" && fail "Depends names the test library: $depends"

dpkg-deb --contents "$deb" >"$work/contents"
grep -v '^[d-]' "$work/contents" && fail "the package holds links or devices"
awk '$2 != "root/root" { exit 1 }' "$work/contents" || fail "files not owned by root"
grep '^-' "$work/contents" | awk '{ print $NF }' | sed 's|^\./usr/||; s/\.gz$//' |
    LC_ALL=C sort >"$work/found"
installed_files >"$work/expected"
diff -u "$work/expected" "$work/found" || fail "the package's files differ from the list"
grep '^-' "$work/contents" | awk '{ print $NF }' | grep -v '^\./usr/' && fail "files outside /usr"
# The copyright file, in Debian's machine-readable format: QOB under GPL-3 or later.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/qob/copyright >"$work/copyright" ||
    fail "no usr/share/doc/qob/copyright"
head -n 1 "$work/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$work/copyright" || fail "the copyright file names no GPL-3+"
echo "package: $(basename "$deb"): $depends"
