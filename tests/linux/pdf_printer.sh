#!/usr/bin/env bash
# Printing to PDF on a machine without CUPS printers, as a person new to Brassleaf does it:
# a Wine folder made by the steps of ./run (brassleaf_user_prefix, with the printout
# script of the source folder) has the printer "Brassleaf PDF" as its default. In the real
# Brassleaf.exe under Xvfb, an account with three rows is printed twice through File >
# Print... and Wine's Print dialog: two PDFs appear in the printouts folder beside the
# accounts, named after the account and the time, both holding the register's text, the
# second beside the first; each is handed to xdg-open (a stand-in). Then, in a Wine folder
# whose default printer is another one (as a CUPS printer would be), the same steps add
# Brassleaf PDF and leave that printer the default.
# Usage: pdf_printer.sh SOURCE_DIR EXE CALC_BRIDGE_EXE PDF_PRINTER_EXE PACKAGE_PROBE_EXE INSTALL_PRINTER_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/person_steps.sh"
exe="$(realpath "$2")"
bridge="$(realpath "$3")"
pdf_printer="$(realpath "$4")"
probe_exe="$(realpath "$5")"
install_printer="$(realpath "$6")"
printout="$(realpath "$1/src/linux/printout.sh")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-pdf-printer.XXXXXX")"
BRASSLEAF_E2E_WORK="$work"
data="$work/data/brassleaf"
export WINEPREFIX="$data/prefix"
trap 'for p in "$data/prefix" "$work/other/prefix"; do WINEPREFIX="$p" wineserver -k 2>/dev/null
        WINEPREFIX="$p" wineserver -w 2>/dev/null; brassleaf_remove_server_folder "$p"; done
      brassleaf_stop_xvfb; rm -rf "$work"' EXIT
failures=0
problem() { echo "FAIL: $1"; failures=$((failures + 1)); }
probe() { wine "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# xdg-open notes what it was given.
mkdir -p "$work/stubs" "$work/home"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened" >"$work/stubs/xdg-open"
chmod +x "$work/stubs/xdg-open"
export PATH="$work/stubs:$PATH"
export HOME="$work/home"

brassleaf_start_xvfb || exit 1
# The steps of ./run, with the prefix where ./run keeps it under XDG_DATA_HOME.
brassleaf_user_prefix "$data" "$HOME" "$bridge" "$pdf_printer" "$printout" >"$work/prepare.log" 2>&1 ||
  { cat "$work/prepare.log"; exit 1; }
folder="$HOME/OrvantaGames/Brassleaf/Brassleaf Printouts"
printers="$(probe printers)"
grep -qxF "default=Brassleaf PDF" <<<"$printers" || problem "Brassleaf PDF is not the default: $printers"
grep -qxF "printer=Brassleaf PDF | |'$printout' '$folder' | Brassleaf PDF PostScript" <<<"$printers" ||
  problem "no Brassleaf PDF with the printout port: $printers"
[ -d "$folder" ] || problem "no printouts folder $folder"

(cd "$work" && wine "$exe" </dev/null >"$work/wine.log" 2>&1 &)
brassleaf_wait_for_window "Brassleaf" 60 || fail "Brassleaf did not appear"
sleep 2
today="$(date +%Y%m%d)"
account_from_statement Household "1,234.56"
three_rows "$(date -d "$today +1 day" +%Y%m%d)" "$(date -d "$today +2 day" +%Y%m%d)" "$(date -d "$today +3 day" +%Y%m%d)"
for i in $(seq 1 50); do grep -qa "Paycheck" "$HOME/OrvantaGames/Brassleaf/CHECK1.BLF" 2>/dev/null && break; sleep 0.2; done

# print_once N: File > Print..., OK in Print Range (All), Return in Wine's Print dialog on
# the default printer; then waits for the Nth PDF of the folder to be complete.
print_once() {
  local n="$1" i pdf
  to_print_dialog
  xdotool key Return
  for i in $(seq 1 300); do
    [ "$(find "$folder" -name '*.pdf' | wc -l)" -ge "$n" ] && [ "$(wc -l <"$work/opened" 2>/dev/null)" = "$n" ] && break
    sleep 0.2
  done
  for pdf in "$folder"/*.pdf; do pdfinfo "$pdf" >/dev/null 2>&1 || sleep 1; done
}
print_once 1
print_once 2

mapfile -t pdfs < <(cd "$folder" && ls)
[ "${#pdfs[@]}" = 2 ] || problem "the folder holds ${#pdfs[*]} files, not 2: ${pdfs[*]}"
for name in "${pdfs[@]}"; do
  [[ "$name" =~ ^Household\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}-[0-9]{2}-[0-9]{2}(\ \(2\))?\.pdf$ ]] ||
    problem "the printout is named '$name'"
  text="$(pdftotext -layout "$folder/$name" - 2>/dev/null | tr -s ' ')"
  for wanted in "Household Page 1 of 1" "101 Corner Grocery 45.67 1,188.89" "Paycheck 500.00 1,608.89" \
                "Opening Balance: 1,234.56 Ending Balance: 1,608.89"; do
    grep -qF "$wanted" <<<"$text" || problem "$name does not hold '$wanted': $text"
  done
  grep -qxF "$folder/$name" "$work/opened" || problem "$name was not opened with xdg-open: $(cat "$work/opened")"
done
echo "printed twice: ${pdfs[*]}"

# Another printer that is the default already (a CUPS printer, say) stays the default.
wineserver -k; wineserver -w
brassleaf_make_prefix "$work/other" null >/dev/null 2>&1 || { echo "no second prefix"; exit 1; }
wine "$install_printer" "|cat >/dev/null" </dev/null >/dev/null 2>&1 || problem "the other printer was not installed"
brassleaf_set_up_pdf_printer "$pdf_printer" "$printout" "$work/other/printouts"
printers="$(probe printers)"
grep -qxF "default=Brassleaf Test Printer" <<<"$printers" || problem "the other printer is no longer the default: $printers"
grep -q "^printer=Brassleaf PDF |" <<<"$printers" || problem "Brassleaf PDF was not added beside it: $printers"
grep -q "^printer=Brassleaf Test Printer |" <<<"$printers" || problem "the other printer went: $printers"
echo "beside another default printer: $(tr '\n' ';' <<<"$printers")"
[ "$failures" -eq 0 ]
