#!/usr/bin/env bash
# A second start while the first copy asks its start-up question: the first copy's dialog
# comes forward (not its main window, which the dialog disables), so that the keys a
# person presses next answer it.
# Usage: second_start.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
brassleaf_start_headless "$exe" || exit 1

# The first start makes one account, so that the next start asks what to do.
sleep 1
entry "Household"
entry "1,234.56"
entry "03/01/07"
keys Return
title Household
keys alt+f x Return
gone || fail "Exit did not end Brassleaf"

(cd "$BRASSLEAF_E2E_WORK" && wine "$exe" </dev/null >/dev/null 2>&1 &)
brassleaf_wait_for_window "^Brassleaf\$" 60 || fail "Brassleaf did not start again"
sleep 2
# The second copy finds the first and ends.
(cd "$BRASSLEAF_E2E_WORK" && timeout 60 wine "$exe" </dev/null >/dev/null 2>&1)
status=$?
[ "$status" -eq 255 ] || fail "the second copy ended with $status, not -1"
sleep 1
# Open Existing Account is the default button; the picker then lists Household first.
keys Return Return
title Household
[ "$(xdotool search --onlyvisible --name "^Brassleaf" | wc -l)" -ge 1 ] || fail "no main window"
echo "second start: the first copy's dialog answered the keys"
