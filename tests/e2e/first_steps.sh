#!/usr/bin/env bash
# The first steps as a person takes them, keyboard only: the first start creates "Household"
# from its last statement (1,234.56, dated today), three rows are typed into the register
# (a check, a payment, a deposit), the deposit is marked R, Balance is answered with the
# statement that balances, the date format becomes DD/MM/YY, Brassleaf is left and started
# again, and the account is opened with everything in it. The account and options files are
# checked byte for byte on the way. Screenshots of the main steps go to BRASSLEAF_E2E_SHOTS
# when that is set (the README's pictures are cut from them).
# Usage: first_steps.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
src="$(realpath "$1")"
brassleaf_start_headless "$exe" || exit 1
data="$HOME/OrvantaGames/Brassleaf"
shots="${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}"
mkdir -p "$shots"
# second_line SHOT: dark pixels where a two-line message box, centred on the main window,
# has its second line ("The difference is ..."); "Your account balanced." has none.
second_line() { /usr/bin/convert "$1" -crop 150x6+450+384 -threshold 40% -negate -format "%[fx:mean*w*h]" info:; }
hexof() { xxd -p "$1" | tr -d '\n'; }

# The days the rows are dated: the statement is today's, the rows the three days after, so
# the register keeps them in the order they are typed.
statement_day="$(date +%Y%m%d)"
day1="$(date -d "$statement_day +1 day" +%Y%m%d)"
day2="$(date -d "$statement_day +2 day" +%Y%m%d)"
day3="$(date -d "$statement_day +3 day" +%Y%m%d)"

# expected MARKED: the account file after the three rows, as hex. MARKED is "R" once the
# deposit carries its mark, "" before.
expected() {
  python3 - "$src/tests/e2e" "$statement_day" "$day1" "$day2" "$day3" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from account_file import entry, header
statement, day1, day2, day3, marked = sys.argv[2:7]
f = header("Household", 1234.56, statement)
f += entry("R", statement, "", "OPENING BALANCE", 0.0, 1234.56)
f += entry("", day1, "101", "Corner Grocery", 45.67, 0.0)
f += entry("", day2, "", "Electric Company", 80.00, 0.0)
f += entry(marked, day3, "", "Paycheck", 0.0, 500.00)
print(f.hex())
PY
}
options_hex() {  # options_hex FILE: the date format, the first of the seven integers
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); print(len(d), struct.unpack("<7i", d)[0] if len(d) == 28 else "-")' "$1"
}

# First start: the name dialog is up at once.
sleep 1
shot 01-first-start
entry "Household"
entry "1,234.56"
xdotool key Return   # the statement date: today's, as offered
sleep 1
keys Return          # the notice about outstanding transactions
title Household
[ "$(ls "$data")" = "CHECK1.BLF" ] || fail "expected CHECK1.BLF alone, found: $(ls "$data")"
new_account="$(expected "" | cut -c1-512)"
[ "$(hexof "$data/CHECK1.BLF")" = "$new_account" ] || fail "CHECK1.BLF is not the new account: $(hexof "$data/CHECK1.BLF")"
shot 02-new-account

# The cursor is in row 0's Date cell: a check, a payment and a deposit.
three_rows "$day1" "$day2" "$day3"
shot 03-three-rows
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected "")" ] || fail "CHECK1.BLF does not hold the three rows: $(hexof "$data/CHECK1.BLF")"

# Mark the deposit: up into its Date cell, Tab along the row and round to its R cell, R,
# then Down, which takes the reconciled row out of the Current view.
keys Up Tab Tab Tab Tab Tab
cell "R"; keys Down
shot 04-deposit-marked
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected R)" ] || fail "the deposit was not saved with its mark: $(hexof "$data/CHECK1.BLF")"

# Balance (Edit > Balance Brassleaf...): yes, every R is typed; the statement's balance is the
# opening 1,234.56 plus the marked deposit.
keys alt+e b
shot 05-balance-question
keys Return
entry "1,734.56"
shot 06-balanced
ink="$(second_line "$shots/06-balanced.png")"
awk -v ink="$ink" 'BEGIN { exit !(ink < 20) }' || fail "the balanced statement got a second line ($ink dark pixels)"
keys Return
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected R)" ] || fail "Balance changed CHECK1.BLF"

# Balance once more against a statement one cent higher: the difference is shown.
keys alt+e b Return
entry "1,734.57"
shot 07-one-cent-off
ink="$(second_line "$shots/07-one-cent-off.png")"
awk -v ink="$ink" 'BEGIN { exit !(ink > 20) }' || fail "a cent off showed no difference line ($ink dark pixels)"
keys Return

# Options > Date Format > DD/MM/YY: the second format of the submenu.
keys alt+o d Down Return
shot 08-day-month-year
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected R)" ] || fail "the date format changed CHECK1.BLF"

# Exit, and yes: the options file records format 1.
keys alt+f x Return
gone || fail "Exit did not end Brassleaf"
options="$(find "$WINEPREFIX/drive_c/users" -name Options.dta | head -1)"
[ -n "$options" ] || fail "no options file"
[ "$(options_hex "$options")" = "28 1" ] || fail "the options file is not 28 bytes with format 1: $(options_hex "$options")"

# The next start offers the choice; Open Existing Account is its default button, and the
# one account is listed.
(cd "$BRASSLEAF_E2E_WORK" && wine "$exe" </dev/null >/dev/null 2>&1 &)
brassleaf_wait_for_window "^Brassleaf\$" 60 || fail "Brassleaf did not start again"
sleep 2
shot 09-startup-choice
keys Return Return
title Household
shot 10-reopened
# Everything, the reconciled rows too, in View > All.
keys alt+v a
shot 11-all-rows
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected R)" ] || fail "CHECK1.BLF changed on the way: $(hexof "$data/CHECK1.BLF")"
[ "$(options_hex "$options")" = "28 1" ] || fail "the second start lost the date format: $(options_hex "$options")"
echo "first steps: every step as expected"
