#!/usr/bin/env bash
# File > Print... as a person prints: an account with three rows, the keys of the menu, OK
# in the Print Range dialog (All), then Wine's own Print dialog answered with Return. The
# tests' printer, installed as the default before the start, pipes the job through ps2pdf;
# the PDF must hold one page with the heading, the rows in order, the totals and the ending
# balance. A second round answers the Print dialog with Escape: nothing is printed, no
# message comes, and the register takes the next row. Screenshots of the dialogs go to
# BRASSLEAF_E2E_SHOTS when that is set.
# Usage: print.sh SOURCE_DIR EXE INSTALL_PRINTER_EXE MESSAGE_TEXT_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
installer="$(realpath "$3")"
message_text="$(realpath "$4")"

brassleaf_e2e_prepare() {
  pdf="$BRASSLEAF_E2E_WORK/register.pdf"
  case "$pdf" in *[[:space:]\'\"]*) echo "the port command takes no blanks or quotes: $pdf"; return 1 ;; esac
  local log="$BRASSLEAF_E2E_WORK/install-printer.log"
  if ! (cd "$BRASSLEAF_E2E_WORK" && wine "$installer" "|ps2pdf - '$pdf'" </dev/null >"$log" 2>&1); then
    echo "the test printer could not be installed:"
    sed 's/^/  /' "$log"
    return 1
  fi
}
brassleaf_start_headless "$2" || exit 1
data="$HOME/OrvantaGames/Brassleaf"
shots="${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}"
mkdir -p "$shots"

# print_window_gone SECONDS: no window named "Print" is left, neither the dialog nor a
# message box of the program's with that caption.
print_window_gone() {
  local i
  for i in $(seq 1 $(($1 * 5))); do
    xdotool search --onlyvisible --name "^Print\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}
# open_print_dialog SHOT: File > Print..., OK in the Print Range dialog, then Wine's Print
# dialog, made sure to be no message box.
open_print_dialog() {
  to_print_dialog
  (cd "$BRASSLEAF_E2E_WORK" && wine "$message_text" Print </dev/null >"$BRASSLEAF_E2E_WORK/message.txt" 2>/dev/null) &&
    fail "a message came instead of the Print dialog: $(tr -d '\r' <"$BRASSLEAF_E2E_WORK/message.txt")"
  brassleaf_screenshot "$shots/$1.png"
}
# squeezed FILE: pdftotext's layout with runs of blanks made one, lines trimmed and empty
# lines dropped, so that a printed line reads as its columns' texts in order.
squeezed() { tr '\f' '\n' <"$1" | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$'; }

# The days the rows are dated: the statement is today's, the rows the three days after, so
# the register keeps them in the order they are typed.
today_shown="$(date +%m/%d/%y)"
statement_day="$(date +%Y%m%d)"
day1="$(date -d "$statement_day +1 day" +%Y%m%d)"
day2="$(date -d "$statement_day +2 day" +%Y%m%d)"
day3="$(date -d "$statement_day +3 day" +%Y%m%d)"

# The account from its last statement, 1,234.56 dated today, then the notice.
account_from_statement Household "1,234.56"

# A check with its number, a payment without one, a deposit.
three_rows "$day1" "$day2" "$day3"
for i in $(seq 1 50); do grep -qa "Paycheck" "$data/CHECK1.BLF" 2>/dev/null && break; sleep 0.2; done
grep -qa "Paycheck" "$data/CHECK1.BLF" || fail "the three rows were not saved"

# First round: Return in Wine's Print dialog prints on the default printer, the tests' own.
open_print_dialog print-dialog
[ -e "$pdf" ] && fail "a PDF was there before the Print dialog was answered"
xdotool key Return
print_window_gone 30 || fail "the Print dialog stayed after Return, or a message came"
# The queue's EndDoc waits for ps2pdf, and the Printing dialog stays until EndDoc is done;
# the file is complete once pdfinfo reads it and its size stays put.
for i in $(seq 1 300); do
  xdotool search --onlyvisible --name "^Printing\$" >/dev/null 2>&1 || break
  sleep 0.2
done
size=-1
for i in $(seq 1 300); do
  if [ -s "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1; then
    now="$(stat -c %s "$pdf")"
    [ "$now" = "$size" ] && break
    size="$now"
  fi
  sleep 0.2
done
pdfinfo "$pdf" >"$BRASSLEAF_E2E_WORK/pdfinfo.txt" 2>&1 || fail "no readable PDF came out of the queue"
pages="$(awk '/^Pages:/ { print $2 }' "$BRASSLEAF_E2E_WORK/pdfinfo.txt")"
[ "$pages" = 1 ] || fail "the PDF has ${pages:-no} pages, not 1"
pdftotext -layout "$pdf" "$BRASSLEAF_E2E_WORK/printed.txt" || fail "pdftotext could not read the PDF"
mapfile -t lines < <(squeezed "$BRASSLEAF_E2E_WORK/printed.txt")
printed="$(printf '  %s\n' "${lines[@]}")"
[ "${#lines[@]}" -ge 8 ] || fail "the page holds too little:
$printed"
[ "${lines[0]}" = "Household Page 1 of 1" ] || fail "the first line is not the account and page:
$printed"
# The date printed is the one of the day the page came out: the run may pass midnight.
[ "${lines[1]}" = "All transactions Printed $today_shown" ] ||
  [ "${lines[1]}" = "All transactions Printed $(date +%m/%d/%y)" ] || fail "the second line is not the range and date:
$printed"
[ "${lines[2]}" = "R Date Num Transaction Description Payment Deposit Balance" ] || fail "no column headings:
$printed"
# The rows follow the headings in the register's order, each with the balance after it.
expected_rows=(
  "$(typed "$day1") 101 Corner Grocery 45.67 1,188.89"
  "$(typed "$day2") Electric Company 80.00 1,108.89"
  "$(typed "$day3") Paycheck 500.00 1,608.89"
)
for i in 0 1 2; do
  [ "${lines[$((3 + i))]}" = "${expected_rows[$i]}" ] || fail "row $((i + 1)) is not \"${expected_rows[$i]}\":
$printed"
done
# After the rows, in this order: the totals of the page, then the balances.
rest="$(printf '%s\n' "${lines[@]:6}")"
totals="$(grep -nxF "Totals of 3 entries 125.67 500.00" <<<"$rest" | cut -d: -f1)"
balances="$(grep -nxF "Opening Balance: 1,234.56 Ending Balance: 1,608.89" <<<"$rest" | cut -d: -f1)"
[ -n "$totals" ] || fail "no totals of the three rows after them:
$printed"
[ -n "$balances" ] && [ "$balances" -gt "$totals" ] || fail "no opening and ending balance after the totals:
$printed"
echo "printed one page:"
echo "$printed"

# Second round: Escape in the Print dialog prints nothing, and the program goes on.
rm -f "$pdf"
open_print_dialog print-dialog-escape
xdotool key Escape
print_window_gone 20 || fail "the Print dialog stayed after Escape, or a message came"
sleep 3
[ -e "$pdf" ] && fail "Escape in the Print dialog printed"
(cd "$BRASSLEAF_E2E_WORK" && wine "$message_text" Print </dev/null >/dev/null 2>&1) && fail "a message came after Escape"
brassleaf_wait_for_window "^Brassleaf - \\[Household\\]\$" 5 || fail "Brassleaf went away after Escape"
# The register has the keys again: the next row goes into the account.
cell "$(typed "$day3")"; keys Tab Tab
cell "Water Works"; keys Tab
cell "12.34"; keys Return
for i in $(seq 1 50); do grep -qa "Water Works" "$data/CHECK1.BLF" && break; sleep 0.2; done
grep -qa "Water Works" "$data/CHECK1.BLF" || fail "the register took no row after the cancelled print"
[ -e "$pdf" ] && fail "something was printed after Escape"
echo "Escape in the Print dialog printed nothing; the register went on"
exit 0
