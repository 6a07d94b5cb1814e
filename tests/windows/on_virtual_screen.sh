# Runs a Windows test program under Wine on a virtual screen of its own: for the tests that draw
# through Windows' own font engine, which the offscreen platform does not use.
#   on_virtual_screen.sh WINE_RUN [--prefix DIR] PROGRAM.exe [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/../../tools/virtual-screen.sh"
trap stop_virtual_screen EXIT
start_virtual_screen
"$@"
