#!/usr/bin/env bash
# Starts the real Brassleaf.exe in a fresh Wine desktop under Xvfb, as ./run does without
# a display, creates the first account as the start-up asks, and checks the screenshot of
# its register panel pixel by pixel.
# Usage: startup_screenshot.sh SOURCE_DIR EXE OUTPUT_PNG
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
shot="$(realpath -m "$3")"
brassleaf_start_headless "$2" || exit 1
brassleaf_create_first_account "Household" || exit 1
brassleaf_screenshot "$shot"
/usr/bin/convert "$shot" "$BRASSLEAF_E2E_WORK/shot.ppm"
# The panel is 800 less twice the sizing frame wide; Wine's frame is 4 pixels.
python3 "$1/tests/e2e/check_panel.py" "$BRASSLEAF_E2E_WORK/shot.ppm" 792
