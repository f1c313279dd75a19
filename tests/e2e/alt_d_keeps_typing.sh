#!/usr/bin/env bash
# Alt+D in a cell must not leave Wine's menu bar active: the letters typed next still
# reach the cell. Clicks and keys come from outside, like a person's.
# Usage: alt_d_keeps_typing.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
exe="$(realpath "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-e2e.XXXXXX")"
cleanup() { wineserver -k 2>/dev/null; brassleaf_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
brassleaf_make_prefix "$work" desktop >/dev/null 2>&1 || { echo "no prefix"; exit 1; }
brassleaf_start_xvfb || exit 1
(cd "$work" && wine "$exe" </dev/null >/dev/null 2>&1 &)
brassleaf_wait_for_window "Brassleaf" 60 || { echo "Brassleaf did not appear"; exit 1; }
sleep 2
# The description cell of row 0: client origin 4,42 (frame and menu), cell at 128,27.
xdotool mousemove 300 80 click 1
sleep 0.5
xdotool key alt+d
sleep 0.5
xdotool type --delay 50 "mmmm"
sleep 0.5
brassleaf_screenshot "$work/shot.png"
# Count dark pixels inside the description cell of row 0.
ink=$(/usr/bin/convert "$work/shot.png" -crop 370x16+140+71 -threshold 40% -negate -format "%[fx:mean*w*h]" info:)
echo "ink pixels in the cell: $ink"
awk -v ink="$ink" 'BEGIN { exit !(ink > 20) }' || { echo "the typed letters did not reach the cell"; exit 1; }
