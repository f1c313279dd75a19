#!/usr/bin/env bash
# Texts as long as their fields, typed from outside like a person's keys, with the real
# fonts of the screen: an account name of 88 characters, dates with four-digit years, a
# check number of four digits and a description of 89 characters that scrolls in its
# cell. Keys beyond a field are refused by the field; a slipped decimal comma ("12,50")
# is refused with its message. The account file is checked byte for byte, and the
# description cell shows the start of its text once the cursor has left it.
# Screenshots go to BRASSLEAF_E2E_SHOTS when that is set.
# Usage: long_texts.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
brassleaf_start_headless "$2" || exit 1
data="$HOME/OrvantaGames/Brassleaf"
shots="${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}"
mkdir -p "$shots"
hexof() { xxd -p "$1" | tr -d '\n'; }
# long LENGTH: a text of words, LENGTH characters.
long() { python3 -c 'import sys; n = int(sys.argv[1]); print(("MONTHLY RENT TO PARKSIDE " * 9)[:n])' "$1"; }
# message: the caption and text of the message box up now.
message() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# crop SHOT X Y: the left 140 pixels of a cell's text at screen x, y (16 high).
crop() { /usr/bin/convert "$1" -crop "140x16+$2+$3" +repage "$1.$2.$3.png"; echo "$1.$2.$3.png"; }
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1; }
# again TEXT: a refused field's text replaced (the field has the focus, nothing selected).
again() { xdotool key End shift+Home; xdotool type --delay 40 "$1"; sleep 0.3; xdotool key Return; sleep 1; }

statement_day="$(date +%Y%m%d)"
day1="$(date -d "$statement_day +1 day" +%Y%m%d)"
day2="$(date -d "$statement_day +2 day" +%Y%m%d)"
four() { date -d "$1" +%m/%d/%Y; }
name="$(long 88)"
description="$(long 89)"

# The name dialog is up at once: two keys more than the field takes.
sleep 1
entry "$(long 90)"
# The ending balance with a slipped decimal comma, refused; then the right one.
entry "12,50"
message "Amount Error" || fail "12,50 was not refused in the ending balance dialog"
shot 01-balance-refused
keys Return
again "1,234.56"
# Today's date with its four-digit year, and the notice.
entry "$(four "$statement_day")"
keys Return
title "$name"

# Row 0: a check of four digits (a fifth key refused), the long description (three keys
# too many) and an amount with a slipped comma, refused; then the right amount.
cell "$(four "$day1")"; keys Tab
cell "10415"; keys Tab
cell "$(long 92)"
shot 02-description-typed
keys Tab
cell "12,50"; keys Return
message "Amount Error" || fail "12,50 was not refused in the Payment cell"
shot 03-amount-refused
keys Return
cell "12.50"; keys Return
# Row 1: the start of the same description, short enough to fit its cell.
cell "$(four "$day2")"; keys Tab Tab
cell "MONTHLY RENT TO PARKSIDE"; keys Tab
cell "5.00"; keys Return
shot 04-rows-left

python3 - "$data/CHECK1.BLF" "$name" "$description" "$statement_day" "$day1" "$day2" <<'PY' || fail "CHECK1.BLF is not as typed"
import datetime, struct, sys
path, name, description, statement, day1, day2 = sys.argv[1:7]
def dated(record, at, text):
    d = datetime.date(int(text[:4]), int(text[4:6]), int(text[6:]))
    record[at:at + 8] = text.encode()
    record[at + 9:at + 11] = d.year.to_bytes(2, "little")
    record[at + 11:at + 13] = d.timetuple().tm_yday.to_bytes(2, "little")
def entry(mark, day, number, text, payment, deposit):
    r = bytearray(128)
    r[0:1] = mark.encode()
    dated(r, 2, day)
    r[15:15 + len(number)] = number.encode()
    r[20:22] = (int(number) if number else 0).to_bytes(2, "little")
    r[22:22 + len(text)] = text.encode()
    r[112:120] = struct.pack("<d", payment)
    r[120:128] = struct.pack("<d", deposit)
    return r
header = bytearray(128)
header[0] = 0xFE
header[2:2 + len(name)] = name.encode()
header[91:99] = struct.pack("<d", 1234.56)
dated(header, 99, statement)
expected = header + entry("R", statement, "", "OPENING BALANCE", 0.0, 1234.56)
expected += entry("", day1, "1041", description, 12.50, 0.0)
expected += entry("", day2, "", "MONTHLY RENT TO PARKSIDE", 5.00, 0.0)
found = open(path, "rb").read()
if found != expected:
    print("expected", expected.hex())
    print("found   ", found.hex())
    sys.exit(1)
PY

# The description cells of rows 0 and 1 (client 128,27 and 128,51; the client area starts
# at 4,42 on the screen). Left by the cursor, row 0 shows the start of its text, which is
# row 1's text: their left parts are the same. Back in row 0's cell with the caret at the
# end, the text is scrolled to its end.
left0="$(crop "$shots/04-rows-left.png" 140 71)"
left1="$(crop "$shots/04-rows-left.png" 140 95)"
[ "$(differing "$left0" "$left1")" = "0" ] || fail "row 0's description does not show its start once left"
xdotool mousemove 300 80 click 1
sleep 0.5
keys End
shot 05-description-end
scrolled="$(crop "$shots/05-description-end.png" 140 71)"
[ "$(differing "$scrolled" "$left1")" != "0" ] || fail "row 0's description did not scroll to its end"
keys Down
shot 06-description-left-again
left0="$(crop "$shots/06-description-left-again.png" 140 71)"
[ "$(differing "$left0" "$left1")" = "0" ] || fail "row 0's description does not show its start after Down"
echo "long texts: every step as expected"
