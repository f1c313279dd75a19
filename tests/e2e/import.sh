#!/usr/bin/env bash
# File > Import Bank File... as a person imports a month of the bank's download: a new
# account "Household" (1,234.56, dated today), the bank's OFX file in the Downloads folder,
# then Alt+F I, the file's name typed into Wine's Open dialog, Enter, and Enter again in the
# preview. The register must show the three transactions with the cursor on the last one,
# and the account file must hold them byte for byte. The same file a second time adds
# nothing and says so. Screenshots go to BRASSLEAF_E2E_SHOTS when that is set (the
# README's picture of the preview is cut from one).
# Usage: import.sh SOURCE_DIR EXE REGISTER_ROWS_EXE MESSAGE_TEXT_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
register_rows="$(realpath "$3")"
message_text="$(realpath "$4")"
brassleaf_start_headless "$exe" || exit 1
data="$HOME/OrvantaGames/Brassleaf"
shots="${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}"
mkdir -p "$shots"
shot() { sleep 0.5; brassleaf_screenshot "$shots/$1.png"; }
hexof() { xxd -p "$1" | tr -d '\n'; }
rows() { (cd "$BRASSLEAF_E2E_WORK" && wine "$register_rows" </dev/null 2>/dev/null | tr -d '\r'); }

statement_day="$(date +%Y%m%d)"
day1="$(date -d "$statement_day +1 day" +%Y%m%d)"
day2="$(date -d "$statement_day +2 day" +%Y%m%d)"
day3="$(date -d "$statement_day +3 day" +%Y%m%d)"
shown() { date -d "$1" +%m/%d/%y; }

# The bank's download: a check, a payment and a deposit, in the Downloads folder (the Wine
# folder's user folders are the home folder).
downloads="$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')" 2>/dev/null)/Downloads"
[ -d "$downloads" ] || fail "no Downloads folder at $downloads"
cat >"$downloads/bank-statement.ofx" <<OFX
OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE

<OFX>
<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>
<STMTRS><CURDEF>USD
<BANKACCTFROM><BANKID>021000021<ACCTID>000123456<ACCTTYPE>CHECKING</BANKACCTFROM>
<BANKTRANLIST>
<STMTTRN><TRNTYPE>CHECK<DTPOSTED>${day1}120000<TRNAMT>-45.67<FITID>1<CHECKNUM>101<NAME>Corner Grocery</STMTTRN>
<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>${day2}<TRNAMT>-80.00<FITID>2<NAME>Electric Company</STMTTRN>
<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>${day3}<TRNAMT>500.00<FITID>3<NAME>Paycheck</STMTTRN>
</BANKTRANLIST>
<LEDGERBAL><BALAMT>1608.89<DTASOF>${day3}</LEDGERBAL>
</STMTRS></STMTTRNRS></BANKMSGSRSV1>
</OFX>
OFX

# expected: the account file after the import, as hex.
expected() {
  python3 - "$statement_day" "$day1" "$day2" "$day3" <<'PY'
import datetime, struct, sys
statement, day1, day2, day3 = sys.argv[1:5]

def dated(record, text):
    d = datetime.date(int(text[:4]), int(text[4:6]), int(text[6:]))
    record[2:10] = text.encode()
    record[11:13] = d.year.to_bytes(2, "little")
    record[13:15] = d.timetuple().tm_yday.to_bytes(2, "little")

def entry(mark, day, number, description, payment, deposit):
    r = bytearray(128)
    r[0:1] = mark.encode()
    dated(r, day)
    r[15:15 + len(number)] = number.encode()
    r[20:22] = (int(number) if number else 0).to_bytes(2, "little")
    r[22:22 + len(description)] = description.encode()
    r[112:120] = struct.pack("<d", payment)
    r[120:128] = struct.pack("<d", deposit)
    return r

header = bytearray(128)
header[0] = 0xFE
header[2:12] = b"Household\0"
header[91:99] = struct.pack("<d", 1234.56)
d = bytearray(128)
dated(d, statement)
header[99:112] = d[2:15]
f = header
f += entry("R", statement, "", "OPENING BALANCE", 0.0, 1234.56)
f += entry("", day1, "101", "Corner Grocery", 45.67, 0.0)
f += entry("", day2, "", "Electric Company", 80.00, 0.0)
f += entry("", day3, "", "Paycheck", 0.0, 500.00)
print(f.hex())
PY
}

# The account from its last statement, then the notice.
sleep 1
entry "Household"
entry "1,234.56"
xdotool key Return
sleep 1
keys Return
title Household
new_account="$(hexof "$data/CHECK1.BLF")"

# File > Import Bank File...: the Open dialog starts in Downloads, so the name is enough.
keys alt+f i
brassleaf_wait_for_window "^Open\$" 20 || fail "File > Import Bank File... showed no Open dialog"
sleep 1
shot 01-open-dialog
xdotool type --delay 40 "bank-statement.ofx"
sleep 0.3
xdotool key Return
brassleaf_wait_for_window "^Import Bank File\$" 20 || fail "the file chosen showed no preview"
sleep 1
shot 02-preview
[ "$(hexof "$data/CHECK1.BLF")" = "$new_account" ] || fail "the preview changed CHECK1.BLF"
xdotool key Return
sleep 2
shot 03-imported
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected)" ] || fail "CHECK1.BLF does not hold the import: $(hexof "$data/CHECK1.BLF")"
want="$(printf '%s\n' \
  " | $(shown "$day1") | 101 | Corner Grocery | 45.67 |  | 1,188.89" \
  " | $(shown "$day2") |  | Electric Company | 80.00 |  | 1,108.89" \
  "* | $(shown "$day3") |  | Paycheck |  | 500.00 | 1,608.89" \
  "Opening 1,234.56 Ending 1,608.89")"
got="$(rows)"
[ "$got" = "$want" ] || fail "the register after the import:
$got
expected:
$want"

# The same file again: nothing is new, the message says so, and nothing is written.
keys alt+f i
brassleaf_wait_for_window "^Open\$" 20 || fail "the second import showed no Open dialog"
sleep 1
xdotool type --delay 40 "bank-statement.ofx"
sleep 0.3
xdotool key Return
brassleaf_wait_for_window "^Import\$" 20 || fail "the second import gave no message"
sleep 0.5
message="$(cd "$BRASSLEAF_E2E_WORK" && wine "$message_text" Import </dev/null 2>/dev/null | tr -d '\r')"
[ "$message" = "Every transaction in this file is already in the register." ] || fail "the second import said: $message"
shot 04-nothing-new
keys Return
[ "$(hexof "$data/CHECK1.BLF")" = "$(expected)" ] || fail "the second import changed CHECK1.BLF"
got="$(rows)"
[ "$got" = "$want" ] || fail "the register after the second import:
$got"
echo "import: every step as expected"
