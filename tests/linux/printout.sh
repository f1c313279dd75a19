#!/usr/bin/env bash
# The printout script of the Brassleaf PDF printer on its own, fed PostScript jobs as
# Wine's port feeds them: the PDF's name from the job's title and the time (a stand-in
# date prints a fixed one, so that jobs meet in one second), never over another file, the
# PostScript kept when the conversion fails, xdg-open only where there is a display, and
# the port command as the set-up writes it for a folder whose name needs quoting.
# Usage: printout.sh SOURCE_DIR
set -uo pipefail
source "$1/src/linux/desktop.sh"
script="$1/src/linux/printout.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-printout-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$case_name]: $1"; failures=$((failures + 1)); }

mkdir -p "$work/stubs"
printf '#!/bin/sh\necho "2024-05-01 14-30-05"\n' >"$work/stubs/date"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened" >"$work/stubs/xdg-open"
chmod +x "$work/stubs/"*
mkdir -p "$work/broken"
printf '#!/bin/sh\nexit 1\n' >"$work/broken/ps2pdf"
chmod +x "$work/broken/ps2pdf"

# job TITLE: a one-page PostScript job as the driver writes one, with that title.
job() {
  printf '%%!PS-Adobe-3.0\n%%%%Creator: Wine PostScript Driver\n'
  [ -n "$1" ] && printf '%%%%Title: %s\n' "$1"
  printf '%%%%Pages: 1\n%%%%EndComments\n/Helvetica findfont 14 scalefont setfont\n'
  printf '72 700 moveto (Corner Grocery 45.67) show\nshowpage\n%%%%EOF\n'
}
# print_job FOLDER TITLE [ENV...]: runs the script as the port does; prints its exit code.
print_job() {
  local folder="$1" title="$2"; shift 2
  job "$title" | env PATH="$work/stubs:$PATH" "$@" "$script" "$folder" >/dev/null 2>"$work/stderr"
  echo $?
}
listing() { (cd "$1" && ls -1 | tr '\n' '|'); }

# title | the file the job becomes (in a folder of its own)
cases=(
  "Brassleaf - [HOUSEHOLD]|HOUSEHOLD 2024-05-01 14-30-05.pdf"
  "Brassleaf - [Savings]|Savings 2024-05-01 14-30-05.pdf"
  "Brassleaf - [A/B: C?*]|A_B_ C__ 2024-05-01 14-30-05.pdf"
  "Brassleaf - [ ..dots.. ]|dots 2024-05-01 14-30-05.pdf"
  "Brassleaf|Brassleaf 2024-05-01 14-30-05.pdf"
  "|Brassleaf 2024-05-01 14-30-05.pdf"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r title expected <<<"$entry"
  case_name="title '$title'"
  folder="$work/case$RANDOM"
  code="$(print_job "$folder" "$title" DISPLAY=)"
  [ "$code" = 0 ] || fail "exit $code: $(cat "$work/stderr")"
  [ "$(listing "$folder")" = "$expected|" ] || fail "made '$(listing "$folder")', not '$expected'"
  text="$(pdftotext "$folder/$expected" - 2>/dev/null)"
  grep -qF "Corner Grocery 45.67" <<<"$text" || fail "the PDF holds '$text'"
done

case_name="jobs in one second"
folder="$work/same second"
mkdir -p "$folder"
base="HOUSEHOLD 2024-05-01 14-30-05"
echo "kept" >"$folder/$base (2).pdf"
for i in 1 2 3; do
  code="$(print_job "$folder" "Brassleaf - [HOUSEHOLD]" DISPLAY=)"
  [ "$code" = 0 ] || fail "job $i exit $code"
done
[ "$(listing "$folder")" = "$base (2).pdf|$base (3).pdf|$base (4).pdf|$base.pdf|" ] ||
  fail "made '$(listing "$folder")'"
[ "$(cat "$folder/$base (2).pdf")" = "kept" ] || fail "a printout replaced a file that was there"
for name in "$base.pdf" "$base (3).pdf" "$base (4).pdf"; do
  pdftotext "$folder/$name" - 2>/dev/null | grep -qF "Corner Grocery" || fail "$name is no PDF of the job"
done

case_name="conversion fails"
folder="$work/broken-case"
code="$(print_job "$folder" "Brassleaf - [HOUSEHOLD]" DISPLAY= PATH="$work/broken:$work/stubs:$PATH")"
[ "$code" = 1 ] || fail "exit $code, not 1"
[ "$(listing "$folder")" = "$base.ps|" ] || fail "made '$(listing "$folder")', not the PostScript"
cmp -s "$folder/$base.ps" <(job "Brassleaf - [HOUSEHOLD]") || fail "the PostScript kept is not the job"

case_name="xdg-open"
folder="$work/opened-case"
rm -f "$work/opened"
print_job "$folder" "Brassleaf - [HOUSEHOLD]" DISPLAY= WAYLAND_DISPLAY= >/dev/null
sleep 0.5
[ -e "$work/opened" ] && fail "xdg-open ran without a display"
print_job "$folder" "Brassleaf - [HOUSEHOLD]" DISPLAY=:99 >/dev/null
for i in $(seq 1 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "$folder/$base (2).pdf" ] || fail "xdg-open got '$(cat "$work/opened" 2>/dev/null)'"

case_name="the port command"
folder="$work/Brass 'leaf' \$HOME Printouts"
port="|$(brassleaf_shell_quoted "$script") $(brassleaf_shell_quoted "$folder")"
job "Brassleaf - [HOUSEHOLD]" | env PATH="$work/stubs:$PATH" DISPLAY= /bin/sh -c "${port#|}"
[ "$(listing "$folder" 2>/dev/null)" = "$base.pdf|" ] || fail "the port wrote '$(listing "$folder" 2>/dev/null)' into '$folder'"

case_name="usage"
"$script" </dev/null >/dev/null 2>&1
[ $? = 2 ] || fail "no folder given is not refused"
[ "$failures" -eq 0 ] && echo "every printout case passed"
[ "$failures" -eq 0 ]
