#!/usr/bin/env bash
# tools/windows takes the Debian archive for Qt's source package from apt's own sources only:
# a release's entry, whether deb822 or one-line, and neither -updates, -security, a CD nor a
# disabled entry; with none, it fails and says so.
#   debian_archive.sh TOOLS_WINDOWS
set -euo pipefail
windows=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_archive: $*" >&2; exit 1; }

# archive SOURCES_LIST DEB822: what tools/windows archive says with that apt set-up, and its
# exit status.
archive() {
    rm -rf "$work/etc" && mkdir -p "$work/etc/sources.list.d" "$work/lists"
    printf '%s' "$1" >"$work/etc/sources.list"
    printf '%s' "$2" >"$work/etc/sources.list.d/debian.sources"
    printf 'Dir::Etc "%s"; Dir::State::Lists "%s";\n' "$work/etc" "$work/lists" >"$work/apt.conf"
    local status=0
    out=$(APT_CONFIG=$work/apt.conf bash "$windows" archive 2>&1) || status=$?
    out="$status $out"
}

# A pristine Debian 12: deb822 only, the release beside its updates and its security archive.
archive "" "Types: deb
# a comment
URIs: http://archive.debian.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://archive.debian.invalid/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"
[ "$out" = "0 http://archive.debian.invalid/debian/ bookworm" ] || fail "pristine Debian 12: $out"

# One-line entries behind a CD, the updates and a disabled deb822 mirror.
archive "deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main
deb http://security.example/debian-security bookworm-security main
deb [arch=amd64] http://mirror.example/debian bookworm-updates main
deb [ arch=amd64 ] http://mirror.example/debian oldstable main
" "Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no
"
[ "$out" = "0 http://mirror.example/debian/ oldstable" ] || fail "one-line entries: $out"

# Nothing but a CD and the security archive: no archive, and a clear refusal.
archive "deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main
deb http://archive.debian.invalid/debian-security bookworm-security main
" ""
[[ $out == "1 windows: apt names no Debian archive to fetch Qt's source package from:"* ]] ||
    fail "no archive: $out"
echo "debian_archive: the release's entry taken from apt's sources; none refused"
