#!/bin/bash
# brassleaf: starts Brassleaf, the checkbook register, under Wine, in a Wine folder of the
# person's own ($XDG_DATA_HOME/brassleaf, by default ~/.local/share/brassleaf: the one
# that ./run of the source folder keeps too), made at the first start. The Debian package
# installs it as /usr/bin/brassleaf, the program and its helpers in /usr/lib/brassleaf.
#
#   brassleaf            start Brassleaf
#   brassleaf --where    print where the accounts, printouts, options and Wine folder are
#   brassleaf --version  print the version
set -euo pipefail
version="@VERSION@"
# The tests run the launcher from an unpacked package: its root then stands before /usr.
lib="${BRASSLEAF_TEST_ROOT:-}/usr/lib/brassleaf"
source "$lib/desktop.sh"
data="${XDG_DATA_HOME:-$HOME/.local/share}/brassleaf"
user_home="$HOME"

usage() {
  echo "usage: brassleaf [--where | --version | --help]"
  echo "Starts Brassleaf, the checkbook register, under Wine (see brassleaf(1))."
}

case "${1:-}" in
  "") ;;
  --where) [ $# -eq 1 ] || { usage >&2; exit 2; }; brassleaf_where "$data" "$user_home"; exit 0 ;;
  --version) [ $# -eq 1 ] || { usage >&2; exit 2; }; echo "brassleaf $version"; exit 0 ;;
  --help|-h) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  echo "brassleaf: no display to show Brassleaf on (DISPLAY is not set)." >&2
  exit 1
fi
brassleaf_user_prefix "$data" "$user_home" "$lib/calc.exe" "$lib/pdf-printer.exe" "$lib/printout"
exec wine "$lib/Brassleaf.exe"
