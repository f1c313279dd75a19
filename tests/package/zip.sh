#!/usr/bin/env bash
# The Windows zip: exactly the two programs and README.txt in a folder named after the
# version; 64-bit Windows programs; README.txt in Windows line ends, saying where the
# accounts are and how to back them up; and the same Brassleaf.exe as the Debian package's
# (the installer's is compared with it by the installer test, after installing it).
# Usage: zip.sh SOURCE_DIR VERSION
set -uo pipefail
source "$1/tests/package/dist.sh"
version="$2"
brassleaf_test_dist "$version" || exit 1
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-zip.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

listing="$(unzip -Z1 "$zip" | sort)"
expected="$(printf '%s\n' "Brassleaf-$version/" "Brassleaf-$version/Brassleaf.exe" "Brassleaf-$version/README.txt" \
  "Brassleaf-$version/brassleaf-tool.exe" | sort)"
[ "$listing" = "$expected" ] || fail "the zip holds:
$listing"
unzip -q "$zip" -d "$work/zip" || fail "the zip does not unpack"
unzip -tq "$zip" >/dev/null || fail "the zip fails its own test"
files="$work/zip/Brassleaf-$version"
for program in Brassleaf.exe brassleaf-tool.exe; do
  kind="$(file -b "$files/$program")"
  [[ "$kind" == "PE32+ executable"*"x86-64"* ]] || fail "$program is $kind"
done
file -b "$files/Brassleaf.exe" | grep -q "(GUI)" || fail "Brassleaf.exe is not a GUI program"
file -b "$files/brassleaf-tool.exe" | grep -q "(console)" || fail "brassleaf-tool.exe is not a console program"
readme="$files/README.txt"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt has lines without CRLF"
for wanted in "Brassleaf $version" 'Documents\OrvantaGames\Brassleaf\CHECK1.BLF' \
              '%APPDATA%\OrvantaGames\Brassleaf\Options.dta' "Backing up" "BrassleafSetup-$version.exe"; do
  grep -qF "$wanted" "$readme" || fail "README.txt does not say '$wanted'"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/brassleaf/Brassleaf.exe >"$work/deb-Brassleaf.exe"
cmp -s "$files/Brassleaf.exe" "$work/deb-Brassleaf.exe" || fail "the zip's Brassleaf.exe is not the Debian package's"
echo "the zip holds: $(tr '\n' ' ' <<<"$listing")"
[ "$failures" -eq 0 ]
