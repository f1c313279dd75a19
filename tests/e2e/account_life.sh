#!/usr/bin/env bash
# An account's life as a person goes through it with the keyboard: the first start creates
# "Household" from its statement, the next start offers to open it, a second account is
# created beside it, the first opened again and the second deleted. The account files are
# checked byte for byte after each step.
# Usage: account_life.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
brassleaf_start_headless "$exe" || exit 1
data="$HOME/OrvantaGames/Brassleaf"

# account NAME DATE YEAR DAY BALANCE_HEX PAYMENT_HEX DEPOSIT_HEX [EARLIER_NAME]: the file a
# new account gets, header and opening entry, as hex. The header is built in the one the
# program held before, so the bytes behind a shorter name keep the earlier name's.
account() {
  python3 - "$@" <<'PY'
import sys
name, date, year, day, balance, payment, deposit = sys.argv[1:8]
earlier = sys.argv[8] if len(sys.argv) > 8 else ""
f = bytearray(256)
f[0] = 0xFE
f[2:2 + len(earlier)] = earlier.encode()
f[2:3 + len(name)] = name.encode() + b"\0"
f[91:99] = bytes.fromhex(balance)
f[99:107] = date.encode()
f[108:110] = int(year).to_bytes(2, "little")
f[110:112] = int(day).to_bytes(2, "little")
f[128] = ord("R")
f[130:138] = date.encode()
f[139:141] = int(year).to_bytes(2, "little")
f[141:143] = int(day).to_bytes(2, "little")
f[150:165] = b"OPENING BALANCE"
f[240:248] = bytes.fromhex(payment)
f[248:256] = bytes.fromhex(deposit)
print(f.hex())
PY
}
hexof() { xxd -p "$1" | tr -d '\n'; }
zero=0000000000000000
household="$(account Household 20070301 2007 60 0ad7a3703d4a9340 $zero 0ad7a3703d4a9340)"
savings="$(account Savings 20070401 2007 91 0000000000004940 $zero 0000000000004940 Household)"

# First start: the three creation dialogs, then the notice.
sleep 1
entry "Household"
entry "1,234.56"
entry "03/01/07"
keys Return
title Household
[ "$(ls "$data")" = "CHECK1.BLF" ] || fail "expected CHECK1.BLF alone, found: $(ls "$data")"
[ "$(hexof "$data/CHECK1.BLF")" = "$household" ] || fail "CHECK1.BLF is not the new account"

# Exit, and yes.
keys alt+f x Return
gone || fail "Exit did not end Brassleaf"
options="$(find "$WINEPREFIX/drive_c/users" -name Options.dta | head -1)"
[ -n "$options" ] && [ "$(stat -c %s "$options")" = 28 ] || fail "no options file of 28 bytes"

# The next start offers the choice; Open Existing Account is its default button.
(cd "$BRASSLEAF_E2E_WORK" && wine "$exe" </dev/null >/dev/null 2>&1 &)
brassleaf_wait_for_window "^Brassleaf\$" 60 || fail "Brassleaf did not start again"
sleep 2
keys Return Return
title Household
[ "$(hexof "$data/CHECK1.BLF")" = "$household" ] || fail "opening changed CHECK1.BLF"

# A second account beside the first.
keys alt+f n
entry "Savings"
entry "50.00"
entry "04/01/07"
keys Return
title Savings
[ "$(hexof "$data/CHECK2.BLF")" = "$savings" ] || fail "CHECK2.BLF is not the second account: $(hexof "$data/CHECK2.BLF")"
[ "$(hexof "$data/CHECK1.BLF")" = "$household" ] || fail "creating changed CHECK1.BLF"

# Open the first again: it is listed first.
keys alt+f o Return
title Household

# Delete the second: the second name in the list, then the verification.
keys alt+f d Down Return Return
[ -e "$data/CHECK2.BLF" ] && fail "CHECK2.BLF was not deleted"
[ "$(ls "$data")" = "CHECK1.BLF" ] || fail "expected CHECK1.BLF alone, found: $(ls "$data")"
[ "$(hexof "$data/CHECK1.BLF")" = "$household" ] || fail "deleting changed CHECK1.BLF"
title Household
echo "account life: every step as expected"
