#!/usr/bin/env bash
# Alt+D in a cell must not leave Wine's menu bar active: the letters typed next still
# reach the cell. Clicks and keys come from outside, like a person's.
# Usage: alt_d_keeps_typing.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
brassleaf_start_headless "$2" || exit 1
brassleaf_create_first_account "Household" || exit 1
# A new account opens with the cursor in the Date cell of row 0. Alt+D puts today's date
# there; were the menu bar left active by it, the keys that follow would go to the menu.
xdotool key alt+d
sleep 0.5
xdotool key Tab
sleep 0.3
xdotool key Tab
sleep 0.3
# The description cell of row 0: client origin 4,42 (frame and menu), cell at 128,27.
xdotool type --delay 50 "mmmm"
sleep 0.5
brassleaf_screenshot "$BRASSLEAF_E2E_WORK/shot.png"
# Count dark pixels inside the description cell of row 0.
ink=$(/usr/bin/convert "$BRASSLEAF_E2E_WORK/shot.png" -crop 370x16+140+71 -threshold 40% -negate -format "%[fx:mean*w*h]" info:)
echo "ink pixels in the cell: $ink"
awk -v ink="$ink" 'BEGIN { exit !(ink > 20) }' || { echo "the typed letters did not reach the cell"; exit 1; }
