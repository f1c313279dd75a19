# Sourced by the end-to-end runs that go through the program with the keyboard, as a
# person does. A failure leaves a screenshot in BRASSLEAF_E2E_SHOTS when that is set.

fail() { echo "$1"; brassleaf_screenshot "${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}/failure.png"; exit 1; }
# shot NAME: a screenshot, once the screen has settled, into BRASSLEAF_E2E_SHOTS when that is
# set, else into the run's folder.
shot() { sleep 0.5; brassleaf_screenshot "${BRASSLEAF_E2E_SHOTS:-$BRASSLEAF_E2E_WORK}/$1.png"; }
# keys KEY...: each key pressed, with a person's pause after it.
keys() { local key; for key in "$@"; do xdotool key "$key"; sleep 0.7; done; }
# entry TEXT: replaces the text of the focused entry field and confirms it.
entry() { xdotool key ctrl+a; xdotool type --delay 40 "$1"; sleep 0.3; xdotool key Return; sleep 1; }
# cell TEXT: typed into the focused cell.
cell() { xdotool type --delay 40 "$1"; sleep 0.3; }
# typed DAY: a day (YYYYMMDD) as it is typed in the MM/DD/YY format.
typed() { date -d "$1" +%m/%d/%y; }
# three_rows DAY1 DAY2 DAY3: from row 0's Date cell, a check with its number, a payment
# without one and a deposit (Tab past the Payment cell); Enter after each amount goes on
# to the next row's Date cell.
three_rows() {
  cell "$(typed "$1")"; keys Tab
  cell "101"; keys Tab
  cell "Corner Grocery"; keys Tab
  cell "45.67"; keys Return
  cell "$(typed "$2")"; keys Tab Tab
  cell "Electric Company"; keys Tab
  cell "80.00"; keys Return
  cell "$(typed "$3")"; keys Tab Tab
  cell "Paycheck"; keys Tab Tab
  cell "500.00"; keys Return
}
# account_from_statement NAME BALANCE: at a first start, the account made from its last
# statement (the balance typed, today's date kept), the notice after it confirmed.
account_from_statement() {
  sleep 1
  entry "$1"
  entry "$2"
  xdotool key Return
  sleep 1
  keys Return
  title "$1"
}
# to_print_dialog: File > Print..., OK in the Print Range dialog (All is chosen as it
# opens), then waits for Wine's Print dialog.
to_print_dialog() {
  keys alt+f p
  brassleaf_wait_for_window "^Print Range\$" 20 || fail "File > Print... showed no Print Range dialog"
  sleep 0.5
  xdotool key Return
  brassleaf_wait_for_window "^Print\$" 30 || fail "OK in Print Range showed no Print dialog"
  sleep 1
}
title() { brassleaf_wait_for_window "^Brassleaf - \\[$1\\]\$" 20 || fail "the title does not name $1"; }
# brassleaf_running: whether a Brassleaf process of this test's prefix is still there.
brassleaf_running() {
  local pid
  for pid in $(pgrep -f 'Brassleaf[A-Za-z]*\.exe' 2>/dev/null); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
# gone: waits until no main window is left and the program has ended; its window goes
# before it writes the options file on its way out.
gone() {
  local i
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name "^Brassleaf" >/dev/null 2>&1 || break
    sleep 0.2
  done
  [ "$i" -lt 100 ] || return 1
  for i in $(seq 1 100); do
    brassleaf_running || return 0
    sleep 0.2
  done
  return 1
}
