#!/usr/bin/env bash
# Starts the real Brassleaf.exe in a fresh Wine desktop under Xvfb, as ./run does without
# a display, and checks the screenshot of its register panel pixel by pixel.
# Usage: startup_screenshot.sh SOURCE_DIR EXE OUTPUT_PNG
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
exe="$(realpath "$2")" shot="$(realpath -m "$3")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-e2e.XXXXXX")"
cleanup() { wineserver -k 2>/dev/null; brassleaf_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
brassleaf_make_prefix "$work" desktop >/dev/null 2>&1 || { echo "no prefix"; exit 1; }
brassleaf_start_xvfb || exit 1
(cd "$work" && wine "$exe" </dev/null >/dev/null 2>&1 &)
brassleaf_wait_for_window "Brassleaf" 60 || { echo "Brassleaf did not appear"; exit 1; }
sleep 2
brassleaf_screenshot "$shot"
/usr/bin/convert "$shot" "$work/shot.ppm"
# The panel is 800 less twice the sizing frame wide; Wine's frame is 4 pixels.
python3 "$1/tests/e2e/check_panel.py" "$work/shot.ppm" 792
