#!/usr/bin/env bash
# Alt+D in a cell must not leave Wine's menu bar active: the letters typed next still
# reach the cell. Clicks and keys come from outside, like a person's.
# Usage: alt_d_keeps_typing.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/first_account.sh"
brassleaf_start_headless "$2" || exit 1
brassleaf_create_first_account "Household" || exit 1
# The Date cell of row 0 (client origin 4,42 for frame and menu; the cell at 24,27), where
# Alt+D puts today's date; the keys typed next take the cursor on to the description cell
# (at 128,27) and type into it.
xdotool mousemove 61 80 click 1
sleep 0.5
xdotool key alt+d
sleep 0.5
xdotool key Tab Tab
sleep 0.5
xdotool type --delay 50 "mmmm"
sleep 0.5
brassleaf_screenshot "$BRASSLEAF_E2E_WORK/shot.png"
# Count dark pixels inside the description cell of row 0.
ink=$(/usr/bin/convert "$BRASSLEAF_E2E_WORK/shot.png" -crop 370x16+140+71 -threshold 40% -negate -format "%[fx:mean*w*h]" info:)
echo "ink pixels in the cell: $ink"
awk -v ink="$ink" 'BEGIN { exit !(ink > 20) }' || { echo "the typed letters did not reach the cell"; exit 1; }
# And the date went into the Date cell.
ink=$(/usr/bin/convert "$BRASSLEAF_E2E_WORK/shot.png" -crop 60x16+30+71 -threshold 40% -negate -format "%[fx:mean*w*h]" info:)
echo "ink pixels in the date cell: $ink"
awk -v ink="$ink" 'BEGIN { exit !(ink > 20) }' || { echo "Alt+D put no date into the Date cell"; exit 1; }
