#!/usr/bin/env bash
# ./run --install puts a valid menu entry that starts this source folder's ./run and the
# icon at the four hicolor sizes into XDG_DATA_HOME, without building or starting Wine;
# --uninstall takes them out again and leaves the accounts and the Wine prefix alone;
# --where names the account folder and the options file. Also for a source folder whose
# path holds characters that a desktop entry must quote.
# Usage: desktop_entry.sh SOURCE_DIR
set -uo pipefail
source_dir="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-desktop-entry.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$folder_name]: $1"; failures=$((failures + 1)); }

# Programs that --install must not need: each notes that it was called.
mkdir -p "$work/forbidden"
for tool in wine wine64 wineserver wineboot cmake Xvfb; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/forbidden/$tool"
  chmod +x "$work/forbidden/$tool"
done

# The value of Exec as a launcher reads it: the string escapes undone, then the quoting.
exec_path() {
  python3 - "$1" <<'EOF'
import re, sys
line = next(l for l in open(sys.argv[1], encoding="utf-8") if l.startswith("Exec="))[5:].rstrip("\n")
value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), line)
if not (value.startswith('"') and value.endswith('"')):
    sys.exit("Exec is not one quoted argument: " + line)
inner = re.sub(r'\\([\\"`$])', r"\1", value[1:-1])
print(inner.replace("%%", "%"))
EOF
}

for folder_name in "brassleaf" 'Brass leaf "$HOME" `x` 100%'; do
  case_dir="$work/case$((failures + RANDOM))"
  mkdir -p "$case_dir"
  ln -s "$source_dir" "$case_dir/$folder_name"
  run="$case_dir/$folder_name/run"
  export HOME="$case_dir/home" XDG_DATA_HOME="$case_dir/data"
  mkdir -p "$HOME/OrvantaGames/Brassleaf" "$XDG_DATA_HOME/brassleaf/prefix/drive_c/users/someone"
  echo "an account" >"$HOME/OrvantaGames/Brassleaf/CHECK1.BLF"
  rm -f "$work/called"

  env -u DISPLAY PATH="$work/forbidden:$PATH" "$run" --install >"$case_dir/install.log" 2>&1 ||
    fail "--install failed: $(cat "$case_dir/install.log")"
  [ -e "$work/called" ] && fail "--install started $(tr '\n' ' ' <"$work/called")"
  entry="$XDG_DATA_HOME/applications/brassleaf.desktop"
  if [ -f "$entry" ]; then
    report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate says: $report"
    started="$(exec_path "$entry")"
    [ "$started" = "$run" ] || fail "Exec starts '$started', not '$run'"
    grep -qx "Icon=brassleaf" "$entry" || fail "no Icon=brassleaf"
    grep -qx "Categories=Office;Finance;" "$entry" || fail "not in Office;Finance;"
  else
    fail "no $entry"
  fi
  for size in 16 32 48 256; do
    icon="$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/brassleaf.png"
    got="$(/usr/bin/identify -format '%m %wx%h' "$icon" 2>/dev/null)"
    [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '${got:-missing}'"
  done

  where="$(env PATH="$work/forbidden:$PATH" "$run" --where)"
  grep -qxF "Account files: $HOME/OrvantaGames/Brassleaf (CHECK1.BLF to CHECK10.BLF, SAMPLE.BLF)" <<<"$where" ||
    fail "--where: $where"
  grep -qxF "Options file:  $XDG_DATA_HOME/brassleaf/prefix/drive_c/users/someone/AppData/Roaming/OrvantaGames/Brassleaf/Options.dta" <<<"$where" ||
    fail "--where: $where"

  env PATH="$work/forbidden:$PATH" "$run" --uninstall >"$case_dir/uninstall.log" 2>&1 ||
    fail "--uninstall failed: $(cat "$case_dir/uninstall.log")"
  left="$(find "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons" -type f 2>/dev/null)"
  [ -z "$left" ] || fail "--uninstall left $left"
  [ "$(cat "$HOME/OrvantaGames/Brassleaf/CHECK1.BLF" 2>/dev/null)" = "an account" ] || fail "--uninstall took the account"
  [ -d "$XDG_DATA_HOME/brassleaf/prefix/drive_c" ] || fail "--uninstall took the Wine prefix"
  [ -e "$work/called" ] && fail "--where or --uninstall started $(tr '\n' ' ' <"$work/called")"
  echo "checked: $folder_name"
done
[ "$failures" -eq 0 ]
