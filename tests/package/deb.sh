#!/usr/bin/env bash
# The Debian package: its control fields and its file list against the expected ones,
# lintian (no error, and no warning but those the README lists), the man pages rendered by
# man -l without a warning, the desktop entry and the icons. Then the package unpacked
# into a folder: its launcher, with that folder as its root (BRASSLEAF_TEST_ROOT, for tests
# only), makes a Wine folder in XDG_DATA_HOME as a first start does and starts Brassleaf
# under Xvfb, its main window up and the Brassleaf PDF printer in place; --where and
# --version answer; brassleaf-tool prints the version and lists an account.
# Usage: deb.sh SOURCE_DIR VERSION PACKAGE_PROBE_EXE
set -uo pipefail
source "$1/scripts/xvfb.sh"
source "$1/tests/package/dist.sh"
version="$2"
probe_exe="$(realpath "$3")"
brassleaf_test_dist "$version" || exit 1
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-deb.XXXXXX")"
data="$work/data/brassleaf"
export WINEPREFIX="$data/prefix"
export WINEDEBUG=-all
cleanup() {  # the prefix's wineserver and the folder Wine made to meet it go first
  local name
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  brassleaf_stop_xvfb
  name="$(cat "$WINEPREFIX/wineserver" 2>/dev/null)"
  [[ "$name" =~ ^wine-[A-Za-z0-9]+$ ]] && rm -rf "${TMPDIR:-/tmp}/$name"
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

info="$(dpkg-deb --info "$deb")" || fail "dpkg-deb --info fails"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = brassleaf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
for wanted in wine wine64 fonts-wine fonts-liberation ghostscript "libc6 (>= " "libstdc++6 (>= "; do
  grep -qF "$wanted" <<<"$depends" || fail "Depends has no $wanted: $depends"
done
[ -n "$(field Maintainer)" ] && [ -n "$(field Installed-Size)" ] || fail "no Maintainer or Installed-Size"
grep -qF "Description: checkbook register" <<<"$info" || fail "no description"

expected_contents="$(cat <<'EOF'
-rwxr-xr-x ./usr/bin/brassleaf
-rwxr-xr-x ./usr/bin/brassleaf-tool
-rw-r--r-- ./usr/lib/brassleaf/Brassleaf.exe
-rw-r--r-- ./usr/lib/brassleaf/calc.exe
-rw-r--r-- ./usr/lib/brassleaf/desktop.sh
-rw-r--r-- ./usr/lib/brassleaf/pdf-printer.exe
-rwxr-xr-x ./usr/lib/brassleaf/printout
-rw-r--r-- ./usr/share/applications/brassleaf.desktop
-rw-r--r-- ./usr/share/doc/brassleaf/README.md
-rw-r--r-- ./usr/share/doc/brassleaf/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/brassleaf/copyright
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/brassleaf.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/brassleaf.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/brassleaf.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/brassleaf.png
-rw-r--r-- ./usr/share/man/man1/brassleaf-tool.1.gz
-rw-r--r-- ./usr/share/man/man1/brassleaf.1.gz
EOF
)"
contents="$(dpkg-deb --contents "$deb")"
files="$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$contents" | sort)"
[ "$files" = "$(sort <<<"$expected_contents")" ] || fail "the files are not the expected ones:
$(diff <(sort <<<"$expected_contents") - <<<"$files")"
owners="$(awk '{ print $2 }' <<<"$contents" | sort -u)"
[ "$owners" = "root/root" ] || fail "owners: $owners"

# lintian: the warning left is the one the README names (the changelog's name, which this
# package keeps as changelog.Debian.gz); anything more is a finding.
report="$(lintian "$deb" 2>&1 | grep -v '^running with root privileges')"
grep -q "^E: " <<<"$report" && fail "lintian reports errors:
$report"
[ "$report" = "W: brassleaf: wrong-name-for-changelog-of-native-package [usr/share/doc/brassleaf/changelog.Debian.gz]" ] ||
  fail "lintian says:
$report"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x fails"
for page in brassleaf brassleaf-tool; do
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
               "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man -l $page.1.gz warns: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | col -b)"
  grep -q "^NAME" <<<"$text" && grep -qF "Brassleaf $version" <<<"$text" || fail "$page(1) renders as: $text"
done
entry="$root/usr/share/applications/brassleaf.desktop"
report="$(desktop-file-validate "$entry" 2>&1)" && [ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Exec=brassleaf" "$entry" || fail "the menu entry does not start brassleaf"
for size in 16 32 48 256; do
  got="$(/usr/bin/identify -format '%m %wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/brassleaf.png" 2>/dev/null)"
  [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size}px icon is '${got:-missing}'"
done

# The programs of the unpacked package.
launcher="$root/usr/bin/brassleaf"
export BRASSLEAF_TEST_ROOT="$root" HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
[ "$("$root/usr/bin/brassleaf-tool" --version)" = "brassleaf-tool $version" ] ||
  fail "brassleaf-tool --version: $("$root/usr/bin/brassleaf-tool" --version 2>&1)"
python3 "$1/tests/tool/make_account.py" fixture "$work/CHECK1.BLF"
"$root/usr/bin/brassleaf-tool" list "$work/CHECK1.BLF" --view all | grep -q "^Ending Balance" ||
  fail "brassleaf-tool does not list an account"
[ "$("$launcher" --version)" = "brassleaf $version" ] || fail "brassleaf --version: $("$launcher" --version 2>&1)"
where="$("$launcher" --where)"
grep -qxF "Account files: $HOME/OrvantaGames/Brassleaf (CHECK1.BLF to CHECK10.BLF, SAMPLE.BLF)" <<<"$where" &&
  grep -qxF "Wine prefix:   $data/prefix" <<<"$where" || fail "brassleaf --where: $where"
message="$(env -u DISPLAY "$launcher" 2>&1)" && fail "brassleaf started without a display"
[ "$message" = "brassleaf: no display to show Brassleaf on (DISPLAY is not set)." ] || fail "without a display: $message"
[ -e "$data" ] && fail "brassleaf without a display made $data"

brassleaf_start_xvfb || exit 1
"$launcher" </dev/null >"$work/launcher.log" 2>&1 &
if ! brassleaf_wait_for_window "Brassleaf" 120; then
  fail "Brassleaf did not appear: $(cat "$work/launcher.log")"
  exit 1
fi
title="$(wine "$probe_exe" window CheckClass 30 </dev/null 2>/dev/null | tr -d '\r')"
[ "$title" = "Brassleaf" ] || fail "no main window of Brassleaf in $WINEPREFIX: '$title'"
grep -qxF "Preparing Brassleaf's Wine folder (first start, about 20 s)..." "$work/launcher.log" ||
  fail "the first start did not say so: $(cat "$work/launcher.log")"
user="$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)"
link="$WINEPREFIX/drive_c/users/$user/Documents"
[ -n "$user" ] && [ "$(readlink "$link")" = "$HOME" ] || fail "$link points at '$(readlink "$link")', not $HOME"
printers="$(wine "$probe_exe" printers </dev/null 2>/dev/null | tr -d '\r')"
grep -qxF "printer=Brassleaf PDF | |'$root/usr/lib/brassleaf/printout' '$HOME/OrvantaGames/Brassleaf/Brassleaf Printouts' | Brassleaf PDF PostScript" \
  <<<"$printers" || fail "no Brassleaf PDF printer on the package's printout script: $printers"
brassleaf_screenshot "${BRASSLEAF_PACKAGE_SHOT:-$work/started.png}"
echo "the package's launcher started Brassleaf in $WINEPREFIX"
[ "$failures" -eq 0 ]
