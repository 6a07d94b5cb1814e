#!/usr/bin/env bash
# tools/check takes its sources from the tree itself: a tree with nothing to check, or whose
# only C++ files are a build's generated ones, is refused with one clear line before any
# checker runs; in a tree with one source beside a build, that source alone is checked.
#   check_sources.sh TOOLS_CHECK
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_sources: $*" >&2; exit 1; }

# refused TREE: tools/check fails on TREE with nothing but the refusal.
refused() {
    local out status=0
    out=$(bash "$check" "$1" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "$1: exit status $status, not 1: $out"
    [ "$out" = "check: no C++ sources (.cpp) to check in $1" ] || fail "$1: said: $out"
}

mkdir "$work/empty"
refused "$work/empty"

# A build tree (it holds a CMakeCache.txt) with what moc, uic and rcc write, a database that
# names them, and a C++ file in a hidden folder: none of them is a source.
tree=$work/generated
mkdir -p "$tree/build/ui/qob_ui_autogen/include" "$tree/build/resources" "$tree/.cache"
touch "$tree/build/CMakeCache.txt" "$tree/build/ui/qob_ui_autogen/mocs_compilation.cpp" \
    "$tree/build/ui/qob_ui_autogen/include/ui_form1.h" "$tree/build/resources/qrc_pictures.cpp" \
    "$tree/.cache/notes.cpp"
printf '[{"directory": "%s", "command": "c++ -c %s", "file": "%s"}]\n' "$tree/build/ui" \
    "$tree/build/ui/qob_ui_autogen/mocs_compilation.cpp" \
    "$tree/build/ui/qob_ui_autogen/mocs_compilation.cpp" >"$tree/build/compile_commands.json"
refused "$tree"

# One source and one header beside that build: both are counted, the generated files are not.
mkdir "$tree/rom"
printf 'int one() { return 1; }\n' >"$tree/rom/one.cpp"
printf 'int one();\n' >"$tree/rom/one.h"
out=$(bash "$check" "$tree" 2>&1) || true
[ "${out%%$'\n'*}" = "check: clang-format on 2 files" ] ||
    fail "with one source and one header: $out"
echo "check_sources: empty and generated-only trees refused; a real source is checked"
