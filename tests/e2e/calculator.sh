#!/usr/bin/env bash
# F2 in the real program starts the desktop's calculator through the Wine folder's
# calc.exe, set up as ./run sets it up; with no calculator installed Brassleaf shows its
# own "Unable to load calc.exe.", answered like a person. A stand-in galculator notes
# that it ran; the machine's own calculators are kept off PATH.
# Usage: calculator.sh SOURCE_DIR EXE CALC_BRIDGE_EXE MESSAGE_TEXT_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/first_account.sh"
source "$1/tests/e2e/person_steps.sh"
source "$1/tests/linux/calculators.sh"
bridge="$(realpath "$3")"
message_text="$(realpath "$4")"

brassleaf_e2e_prepare() {
  local tools
  tools="$(brassleaf_path_without_calculators "$BRASSLEAF_E2E_WORK/tools")"
  stubs="$BRASSLEAF_E2E_WORK/stubs"
  mark="$BRASSLEAF_E2E_WORK/galculator-ran"
  brassleaf_stub_calculator "$stubs" galculator "$mark"
  export PATH="$stubs:$tools"
  brassleaf_set_up_calculator "$bridge"
}
brassleaf_start_headless "$2" || exit 1
brassleaf_create_first_account "Household" || exit 1
installed="$WINEPREFIX/drive_c/windows/brassleaf/calc.exe"
[ -f "$installed" ] || fail "the bridge was not put into the prefix although galculator is on PATH"

xdotool key F2
for i in $(seq 1 100); do [ -s "$mark" ] && break; sleep 0.1; done
[ -s "$mark" ] || fail "F2 did not start galculator"
echo "F2 started galculator in $(cat "$mark")"
sleep 1
xdotool search --onlyvisible --name "^Error\$" >/dev/null 2>&1 && fail "a message came although galculator started"

# The calculator goes away: ./run's next start takes the bridge out again.
rm -f "$stubs/galculator" "$mark"
brassleaf_set_up_calculator "$bridge"
[ -e "$installed" ] && fail "the bridge stayed in the prefix without a calculator"
xdotool key F2
brassleaf_wait_for_window "^Error\$" 20 || fail "no message after F2 without a calculator"
sleep 0.5
text="$(wine "$message_text" Error 2>/dev/null | tr -d '\r')"
grep -qxF "Unable to load calc.exe." <<<"$text" || fail "the message says: $text"
echo "the message says: Unable to load calc.exe."
xdotool key Return
for i in $(seq 1 50); do xdotool search --onlyvisible --name "^Error\$" >/dev/null 2>&1 || break; sleep 0.2; done
xdotool search --onlyvisible --name "^Error\$" >/dev/null 2>&1 && fail "the message did not go with OK"
[ -e "$mark" ] && fail "a calculator ran without one on PATH"
brassleaf_wait_for_window "^Brassleaf - \\[Household\\]\$" 5 || fail "Brassleaf went away"
exit 0
