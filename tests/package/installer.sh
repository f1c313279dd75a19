#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix, run silently as a deployment runs
# it. First an older build (version 0.9.0 with another Brassleaf.exe, made from the same
# installer script) and a person's account and options file; then this version over it:
# the files (those of the zip, byte for byte), the Start-menu and desktop shortcuts and
# every value of the uninstall key. The installed Brassleaf.exe starts and shows its main
# window; while it runs, the setup and the uninstaller refuse to go on (silently with exit
# code 2, and with its pages the setup asks to close Brassleaf first). Last, the uninstall
# as Windows runs it (QuietUninstallString) takes the program, the shortcuts and the key
# and leaves the account file and the options file byte for byte.
# Usage: installer.sh SOURCE_DIR VERSION PACKAGE_PROBE_EXE OLDER_BRASSLEAF_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/tests/package/dist.sh"
version="$2"
probe_exe="$(realpath "$3")"
older_exe="$(realpath "$4")"
brassleaf_test_dist "$version" || exit 1
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-installer.XXXXXX")"
export WINEPREFIX="$work/prefix"
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; brassleaf_remove_server_folder "$WINEPREFIX"; rm -rf "$work"' EXIT
brassleaf_make_prefix "$work" null >/dev/null 2>&1 || { echo "no prefix"; exit 1; }
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
probe() { wine "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
run_quietly() { wine "$@" </dev/null >/dev/null 2>&1; }

installed="$WINEPREFIX/drive_c/Program Files/Brassleaf"
menu_link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Brassleaf.lnk'
desktop_link='C:\users\Public\Desktop\Brassleaf.lnk'
unix_path() { local p="${1//\\//}"; echo "$WINEPREFIX/drive_c/${p#C:/}"; }
user="$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)"
accounts="$HOME/OrvantaGames/Brassleaf"
settings="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/OrvantaGames/Brassleaf"
mkdir -p "$work/zip"
(cd "$work/zip" && unzip -q "$zip") || fail "the zip does not unpack"
from_zip="$work/zip/Brassleaf-$version"

# The older build: the same script, another version and another program file.
mkdir -p "$work/older"
cp "$older_exe" "$work/older/Brassleaf.exe"
cp "$from_zip/brassleaf-tool.exe" "$work/older/brassleaf-tool.exe"
echo "Brassleaf 0.9.0" >"$work/older/README.txt"
makensis -V1 -DVERSION=0.9.0 -DSTAGE="$work/older" -DICON=/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico \
  -DOUTFILE="$work/BrassleafSetup-0.9.0.exe" "$1/scripts/packaging/brassleaf.nsi" || { echo "no older installer"; exit 1; }
run_quietly "$work/BrassleafSetup-0.9.0.exe" /S || fail "the older setup failed"
wineserver -w
probe uninstall-key | grep -qx "DisplayVersion=0.9.0" || fail "the older build is not installed"
cmp -s "$installed/Brassleaf.exe" "$older_exe" || fail "the older build's Brassleaf.exe is not installed"

# What a person of the older version has: an account and the options file.
mkdir -p "$accounts" "$settings"
python3 "$1/tests/tool/make_account.py" fixture "$accounts/CHECK1.BLF"
printf '\001\000\000\000\002\000\000\000\144\000\000\000\062\000\000\000\040\003\000\000\130\002\000\000\003\000\000\000' \
  >"$settings/Options.dta"
cp "$accounts/CHECK1.BLF" "$work/CHECK1.BLF.before"
cp "$settings/Options.dta" "$work/Options.dta.before"
[ "$(stat -c %s "$settings/Options.dta")" = 28 ] || fail "the options file made is not 28 bytes"

# This version over it, silently, with the desktop shortcut.
run_quietly "$setup" /S /DESKTOP || fail "the setup exited with $?"
wineserver -w
files="$(cd "$installed" 2>/dev/null && ls | tr '\n' ' ')"
[ "$files" = "Brassleaf.exe README.txt Uninstall.exe brassleaf-tool.exe " ] || fail "installed: '$files'"
for file in Brassleaf.exe brassleaf-tool.exe README.txt; do
  cmp -s "$installed/$file" "$from_zip/$file" || fail "the installed $file is not the zip's"
done
key="$(probe uninstall-key)"
size_kib=$(( $(cat "$installed"/* | wc -c) / 1024 ))
expected_values=(
  "DisplayName=Brassleaf"
  "DisplayVersion=$version"
  "Publisher=OrvantaGames"
  'InstallLocation=C:\Program Files\Brassleaf'
  'UninstallString="C:\Program Files\Brassleaf\Uninstall.exe"'
  'QuietUninstallString="C:\Program Files\Brassleaf\Uninstall.exe" /S'
  'DisplayIcon=C:\Program Files\Brassleaf\Brassleaf.exe,0'
  "NoModify=1"
  "NoRepair=1"
)
for value in "${expected_values[@]}"; do
  grep -qxF "$value" <<<"$key" || fail "the uninstall key has no $value: $(tr '\n' ';' <<<"$key")"
done
estimated="$(sed -n 's/^EstimatedSize=//p' <<<"$key")"
# The size in whole KiB, each of the four files rounded on its own.
if [ -z "$estimated" ] || [ "$estimated" -lt $((size_kib - 4)) ] || [ "$estimated" -gt $((size_kib + 4)) ]; then
  fail "EstimatedSize is '${estimated}', the files take $size_kib KiB"
fi
[ "$(wc -l <<<"$key")" = 10 ] || fail "the uninstall key holds other values: $(tr '\n' ';' <<<"$key")"
for link in "$menu_link" "$desktop_link"; do
  target="$(probe shortcut "$link")"
  grep -qxF 'target=C:\Program Files\Brassleaf\Brassleaf.exe' <<<"$target" || fail "$link starts: $target"
done
cmp -s "$accounts/CHECK1.BLF" "$work/CHECK1.BLF.before" || fail "the update changed the account file"
cmp -s "$settings/Options.dta" "$work/Options.dta.before" || fail "the update changed the options file"
echo "installed over 0.9.0: $files"

# The installed program starts and shows its main window.
(cd "$work" && wine 'C:\Program Files\Brassleaf\Brassleaf.exe' </dev/null >/dev/null 2>&1 &)
title="$(probe window CheckClass 30)" || fail "the installed Brassleaf.exe shows no main window"
[ "$title" = "Brassleaf" ] || fail "the main window is titled '$title'"
echo "the installed Brassleaf.exe shows its main window: '$title'"

# While it runs nothing is replaced or removed.
sums_before="$(cd "$installed" && md5sum ./*)"
run_quietly "$setup" /S
code=$?
[ "$code" = 2 ] || fail "the silent setup while Brassleaf runs exited with $code, not 2"
# In its folder (_?=) the uninstaller runs itself instead of a copy and ends with its own
# exit code. The folder must come unquoted: Wine quotes an argument with a blank, so the
# path goes in two arguments, which Wine joins with one.
run_quietly "$installed/Uninstall.exe" /S '_?=C:\Program' 'Files\Brassleaf'
code=$?
[ "$code" = 2 ] || fail "the silent uninstaller while Brassleaf runs exited with $code, not 2"
wine "$setup" </dev/null >/dev/null 2>&1 &
setup_pid=$!
asked="$(probe message "Brassleaf Setup" 30)"
[ "$asked" = "Brassleaf is running. Close it first (File > Exit Brassleaf), then choose Retry." ] ||
  fail "the setup with its pages asked: '$asked'"
probe press "Brassleaf Setup" 2 >/dev/null || fail "the question has no Cancel button"
wait "$setup_pid"
code=$?
[ "$code" = 2 ] || fail "Cancel ended the setup with $code, not 2"
[ "$(cd "$installed" && md5sum ./*)" = "$sums_before" ] || fail "a setup changed the program while it ran"
echo "while Brassleaf runs: the setup asks '$asked'"
run_quietly taskkill /F /IM Brassleaf.exe
for i in $(seq 1 50); do probe window CheckClass 0 >/dev/null || break; sleep 0.2; done

# The uninstall as Windows runs it, quietly.
cp "$accounts/CHECK1.BLF" "$work/CHECK1.BLF.before"
cp "$settings/Options.dta" "$work/Options.dta.before"
quiet="$(sed -n 's/^QuietUninstallString=//p' <<<"$key")"
uninstaller="$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$quiet")"
run_quietly "$uninstaller" /S || fail "the uninstaller exited with $?"
wineserver -w
[ -e "$installed" ] && fail "the program's folder is left: $(ls "$installed")"
for link in "$menu_link" "$desktop_link"; do
  [ -e "$(unix_path "$link")" ] && fail "the shortcut $link is left"
done
probe uninstall-key >/dev/null && fail "the uninstall key is left"
! grep -qF 'Uninstall\\Brassleaf]' "$WINEPREFIX/system.reg" || fail "system.reg still holds the key"
cmp -s "$accounts/CHECK1.BLF" "$work/CHECK1.BLF.before" || fail "the uninstaller changed the account file"
cmp -s "$settings/Options.dta" "$work/Options.dta.before" || fail "the uninstaller changed the options file"
echo "uninstalled; the account file and the options file stayed"
[ "$failures" -eq 0 ]
