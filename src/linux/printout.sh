#!/bin/bash
# The port of the "Brassleaf PDF" printer in Brassleaf's Wine folder: Wine's PostScript
# driver pipes each print job into this script, which makes a PDF of it in FOLDER, named
# after the account and the date and time of printing ("HOUSEHOLD 2024-05-01 14-30-05.pdf",
# then "... (2).pdf" for another job in the same second: a printout never replaces
# another file), and opens it with xdg-open where there is a desktop to show it on.
# Should the conversion fail, the PostScript itself is kept under the same name (.ps).
# Usage: printout.sh FOLDER <JOB.ps
set -u
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: printout.sh FOLDER <JOB.ps" >&2
  exit 2
fi
folder="$1"
mkdir -p "$folder" || exit 1
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-printout.XXXXXX")" || exit 1
trap 'rm -rf "$work"' EXIT
cat >"$work/job.ps" || exit 1

# The job is named after the main window, "Brassleaf - [ACCOUNT]"; the driver writes that
# name into the PostScript's %%Title comment.
title="$(head -n 40 "$work/job.ps" | sed -n 's/^%%Title: *//p' | head -n 1 | tr -d '\r')"
case "$title" in
  "Brassleaf - ["*"]") name="${title#Brassleaf - [}"; name="${name%]}" ;;
  *) name="$title" ;;
esac
# Nothing that a file name on Linux or Windows cannot hold, no blanks at either end.
name="$(printf '%s' "$name" | tr '/\\:*?"<>|[:cntrl:]' '_' | tr -s ' ' | cut -c 1-80 |
        sed 's/^[ .]*//; s/[ .]*$//')"
[ -n "$name" ] || name="Brassleaf"
base="$folder/$name $(date '+%Y-%m-%d %H-%M-%S')"

# reserve EXTENSION: creates the first free name for it (bash opens a file under noclobber
# only when it does not exist yet, in one step) and prints it.
reserve() {
  local extension="$1" candidate="$base.$1" n=1
  until (set -C; : >"$candidate") 2>/dev/null; do
    n=$((n + 1))
    [ "$n" -le 1000 ] || return 1
    candidate="$base ($n).$extension"
  done
  printf '%s\n' "$candidate"
}

if ps2pdf "$work/job.ps" "$work/job.pdf" </dev/null >"$work/ps2pdf.log" 2>&1 && [ -s "$work/job.pdf" ]; then
  target="$(reserve pdf)" || exit 1
  cat "$work/job.pdf" >"$target" || exit 1
else
  target="$(reserve ps)" || exit 1
  cat "$work/job.ps" >"$target"
  echo "printout.sh: ps2pdf failed, the PostScript is kept: $target" >&2
  cat "$work/ps2pdf.log" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
  # On its own: the print job ends now, not when the viewer closes.
  setsid -f xdg-open "$target" </dev/null >/dev/null 2>&1
fi
exit 0
