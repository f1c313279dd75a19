#!/usr/bin/env bash
# File > Import Bank File... as a person imports the bank's download: a new account
# "Household" (1,234.56, dated today) with one check typed into the register, the bank's
# OFX file in the Downloads folder, then Alt+F I, the file's name typed into Wine's Open
# dialog, Enter, and Enter again in the preview. The preview must count six new
# transactions, the check as one the register holds and a line it could not read; the
# register must show every transaction once with the cursor on the last one added, and the
# account file must hold them byte for byte. The same file a second time brings nothing
# new: its preview says so and OK writes nothing. Screenshots go to BRASSLEAF_E2E_SHOTS when
# that is set (the README's picture of the preview is cut from one).
# Usage: import.sh SOURCE_DIR EXE REGISTER_ROWS_EXE MESSAGE_TEXT_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
src="$(realpath "$1")"
register_rows="$(realpath "$3")"
message_text="$(realpath "$4")"
brassleaf_start_headless "$exe" || exit 1
data="$HOME/OrvantaGames/Brassleaf"
shots="${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}"
mkdir -p "$shots"
hexof() { xxd -p "$1" | tr -d '\n'; }
rows() { (cd "$BRASSLEAF_E2E_WORK" && wine "$register_rows" </dev/null 2>/dev/null | tr -d '\r'); }

statement_day="$(date +%Y%m%d)"
day() { date -d "$statement_day +$1 day" +%Y%m%d; }

# The bank's download in the Downloads folder (the Wine folder's user folders are the home
# folder): the check typed below, six more, and one whose amount cannot be read.
downloads="$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')" 2>/dev/null)/Downloads"
[ -d "$downloads" ] || fail "no Downloads folder at $downloads"
transaction() {  # transaction TYPE DAY AMOUNT NAME [CHECKNUM]
  printf '<STMTTRN><TRNTYPE>%s<DTPOSTED>%s120000<TRNAMT>%s<FITID>%s%s<NAME>%s</STMTTRN>\r\n' \
    "$1" "$(day "$2")" "$3" "$2$RANDOM" "${5:+<CHECKNUM>$5}" "$4"
}
{
  printf 'OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n'
  printf 'COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1\r\n'
  printf '<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD\r\n'
  printf '<BANKACCTFROM><BANKID>021000021<ACCTID>000123456<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n'
  transaction CHECK 1 -45.67 "Corner Grocery" 101
  transaction DEBIT 2 -80.00 "Electric Company"
  transaction CREDIT 3 500.00 "Paycheck"
  transaction DEBIT 4 -12.50 "Coffee House"
  transaction CHECK 5 -120.00 "City Water" 102
  transaction DEBIT 6 -64.20 "Gas Station"
  transaction DEBIT 7 "12.3.4" "Bank Fee"
  transaction DEBIT 8 -19.99 "Book Shop"
  printf '</BANKTRANLIST>\r\n</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n'
} >"$downloads/bank-statement.ofx"

# expected hex|rows: the account file after the import as hex, or the register's rows.
expected() {
  python3 - "$src/tests/e2e" "$1" "$statement_day" "$(day 1)" "$(day 2)" "$(day 3)" "$(day 4)" "$(day 5)" "$(day 6)" \
    "$(day 8)" <<'PY'
import datetime, sys
sys.path.insert(0, sys.argv[1])
from account_file import entry, header
what, statement, *days = sys.argv[2:]
entries = [("R", statement, "", "OPENING BALANCE", 0.0, 1234.56),
           ("", days[0], "101", "Corner Grocery", 45.67, 0.0),
           ("", days[1], "", "Electric Company", 80.00, 0.0),
           ("", days[2], "", "Paycheck", 0.0, 500.00),
           ("", days[3], "", "Coffee House", 12.50, 0.0),
           ("", days[4], "102", "City Water", 120.00, 0.0),
           ("", days[5], "", "Gas Station", 64.20, 0.0),
           ("", days[6], "", "Book Shop", 19.99, 0.0)]
money = lambda v: "" if v == 0 else f"{v:,.2f}"
if what == "hex":
    f = header("Household", 1234.56, statement)
    for e in entries:
        f += entry(*e)
    print(f.hex())
else:
    balance = 1234.56
    for i, (mark, day, number, description, payment, deposit) in enumerate(entries[1:]):
        balance = round(balance - payment + deposit, 2)
        shown = datetime.date(int(day[:4]), int(day[4:6]), int(day[6:])).strftime("%m/%d/%y")
        cursor = "*" if i == len(entries) - 2 else ""
        print(f"{cursor} | {shown} | {number} | {description} | {money(payment)} | {money(deposit)} | {balance:,.2f}")
    print(f"Opening 1,234.56 Ending {balance:,.2f}")
PY
}
preview_text() { (cd "$BRASSLEAF_E2E_WORK" && wine "$message_text" "Import Bank File" "$1" </dev/null 2>/dev/null | tr -d '\r'); }
open_and_choose() {  # File > Import Bank File..., the file's name (the Open dialog starts in Downloads), Enter
  keys alt+f i
  brassleaf_wait_for_window "^Open\$" 20 || fail "File > Import Bank File... showed no Open dialog"
  sleep 1
  [ -n "${1:-}" ] && shot "$1"
  xdotool type --delay 40 "bank-statement.ofx"
  sleep 0.3
  xdotool key Return
  brassleaf_wait_for_window "^Import Bank File\$" 20 || fail "the file chosen showed no preview"
  sleep 1
}

# The account from its last statement, then the notice; then the check, typed.
sleep 1
entry "Household"
entry "1,234.56"
xdotool key Return
sleep 1
keys Return
title Household
cell "$(typed "$(day 1)")"; keys Tab
cell "101"; keys Tab
cell "Corner Grocery"; keys Tab
cell "45.67"; keys Return
for i in $(seq 1 50); do grep -qa "Corner Grocery" "$data/CHECK1.BLF" 2>/dev/null && break; sleep 0.2; done
before="$(hexof "$data/CHECK1.BLF")"

open_and_choose 01-open-dialog
shot 02-preview
[ "$(preview_text 2500)" = "6 new transactions will be added to Household." ] || fail "the preview said: $(preview_text 2500)"
[ "$(preview_text 2501)" = "1 transaction is already in the register and is left out." ] ||
  fail "the preview said: $(preview_text 2501)"
[ "$(preview_text 2502)" = "1 line could not be read." ] || fail "the preview said: $(preview_text 2502)"
[ "$(hexof "$data/CHECK1.BLF")" = "$before" ] || fail "the preview changed CHECK1.BLF"
xdotool key Return
sleep 2
shot 03-imported
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected hex)" ] || fail "CHECK1.BLF does not hold the import: $(hexof "$data/CHECK1.BLF")"
want="$(expected rows)"
got="$(rows)"
[ "$got" = "$want" ] || fail "the register after the import:
$got
expected:
$want"

# The same file again: nothing new, and OK in its preview writes nothing.
open_and_choose
shot 04-nothing-new
[ "$(preview_text 2500)" = "0 new transactions will be added to Household." ] || fail "the second preview said: $(preview_text 2500)"
[ "$(preview_text 2501)" = "7 transactions are already in the register and are left out." ] ||
  fail "the second preview said: $(preview_text 2501)"
xdotool key Return
sleep 1
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected hex)" ] || fail "the second import changed CHECK1.BLF"
got="$(rows)"
[ "$got" = "$want" ] || fail "the register after the second import:
$got"
echo "import: every step as expected"
