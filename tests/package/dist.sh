# Sourced by the package tests: the packages that scripts/package made for this run.
# ./test makes them (into BRASSLEAF_TEST_DIST) before the tests start; a test run by hand
# names a folder of its own: BRASSLEAF_TEST_DIST=DIR after scripts/package --out DIR.

# brassleaf_test_dist VERSION: sets dist, zip, setup and deb, or fails saying what is missing.
brassleaf_test_dist() {
  local version="$1" file
  dist="${BRASSLEAF_TEST_DIST:-}"
  if [ -z "$dist" ] || [ ! -d "$dist" ]; then
    echo "BRASSLEAF_TEST_DIST names no folder of packages (./test makes one; by hand: scripts/package --out DIR)"
    return 1
  fi
  zip="$dist/Brassleaf-$version-win64.zip"
  setup="$dist/BrassleafSetup-$version.exe"
  deb="$dist/brassleaf_${version}_amd64.deb"
  for file in "$zip" "$setup" "$deb"; do
    [ -s "$file" ] || { echo "scripts/package made no $file"; return 1; }
  done
}
