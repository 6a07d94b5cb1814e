#!/usr/bin/env bash
# cmake --install into a temporary root: every file in its place and nothing else, a menu
# entry and AppStream metadata that the freedesktop validators accept, icons of their sizes,
# and a program that starts from there.
#   check_install.sh BUILD_DIR WITH_CLI(0|1)
set -euo pipefail
build=$1
with_cli=$2
source "$(dirname "$0")/installed_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data # what the program keeps for the user
fail() { echo "install: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
id=io.github.qob.QOB

# Man pages may be compressed on install; they are listed by their plain name.
(cd "$usr" && find . -type f -printf '%P\n' | sed 's/\.gz$//' | LC_ALL=C sort) >"$work/found"
installed_files >"$work/expected"
diff -u "$work/expected" "$work/found" || fail "the installed files differ from the list"
[ -x "$usr/bin/qob" ] || fail "bin/qob is not executable"
if [ "$with_cli" = 1 ]; then
    [ -x "$usr/bin/qob-cli" ] || fail "bin/qob-cli is not executable"
fi

# The desktop entry: valid, and naming what is installed beside it.
entry=$usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
for line in "Exec=qob %f" "Icon=$id" "Categories=Game;Utility;" "MimeType=application/x-nes-rom;" \
    "Type=Application"; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done

# The AppStream metadata, on its own and together with the entry and icons it points at.
metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/validate" 2>&1 ||
    { cat "$work/validate" >&2; fail "appstreamcli validate rejects the metadata"; }
appstreamcli validate-tree --no-net "$root" >"$work/validate" 2>&1 ||
    { cat "$work/validate" >&2; fail "appstreamcli validate-tree rejects the installed tree"; }
for element in "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "<binary>qob</binary>" "<binary>qob-cli</binary>" "<content_rating type=\"oars-1.1\"/>" \
    "<id>$id</id>" "<project_license>GPL-3.0-or-later</project_license>"; do
    grep -qF "$element" "$metainfo" || fail "the metadata lacks $element"
done
# The home page and the screenshot are named when they were given at configure time, and
# only then.
cached() { sed -n "s/^$1:STRING=//p" "$build/CMakeCache.txt"; }
homepage=$(cached QOB_HOME_PAGE_URL)
screenshot=$(cached QOB_SCREENSHOT_IMAGE_URL)
if [ -n "$homepage" ]; then
    grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" ||
        fail "the metadata lacks the home page $homepage"
else
    grep -q '<url' "$metainfo" && fail "the metadata names a home page that was not given"
fi
if [ -n "$screenshot" ]; then
    grep -qF "<image>$screenshot</image>" "$metainfo" || fail "the metadata lacks the screenshot"
else
    grep -q '<screenshot' "$metainfo" && fail "the metadata names a screenshot that was not given"
fi
grep -q '<release version="[0-9.]*" date="[0-9-]*"' "$metainfo" ||
    fail "the metadata names no release"

# Each PNG icon is as large as the folder it sits in says (width and height from the header).
for size in 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(od -An -tx1 -j 1 -N 3 "$png" | tr -d ' \n')" = 504e47 ] || fail "$png is not a PNG"
    read -r width height < <(od -An -tu4 --endian=big -j 16 -N 8 "$png")
    [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done

# The installed program starts and knows its version.
QT_QPA_PLATFORM=offscreen "$usr/bin/qob" --version | grep -qx 'QOB [0-9.]*' ||
    fail "the installed qob does not start"
echo "install: $(wc -l <"$work/found") files in place; desktop entry and metadata valid"
