#!/usr/bin/env bash
# The Wine folder's calc.exe starts the first calculator of its list that is on PATH, in
# the root folder (its own answer folder goes away), and ends with 1 when there is none.
# Stand-ins replace the calculators; the machine's own are kept off PATH.
# Usage: calc_bridge.sh SOURCE_DIR CALC_BRIDGE_EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/tests/linux/calculators.sh"
bridge="$(realpath "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-calc-bridge.XXXXXX")"
export WINEPREFIX="$work/prefix"
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; brassleaf_remove_server_folder "$WINEPREFIX"; rm -rf "$work"' EXIT
brassleaf_make_prefix "$work" null >/dev/null 2>&1 || { echo "no prefix"; exit 1; }
tools="$(brassleaf_path_without_calculators "$work/tools")"
failures=0

# stand-ins on PATH | exit code | the one that must have run ("-": none)
cases=(
  "gnome-calculator|0|gnome-calculator"
  "kcalc|0|kcalc"
  "mate-calc|0|mate-calc"
  "galculator|0|galculator"
  "qalculate-gtk|0|qalculate-gtk"
  "xcalc|0|xcalc"
  "xcalc galculator kcalc|0|kcalc"
  "|1|-"
)
for case in "${cases[@]}"; do
  IFS='|' read -r names expected_code expected_ran <<<"$case"
  rm -rf "$work/stubs" "$work/ran"; mkdir -p "$work/stubs" "$work/ran"
  for name in $names; do brassleaf_stub_calculator "$work/stubs" "$name" "$work/ran/$name"; done
  PATH="$work/stubs:$tools" wine "$bridge" </dev/null >/dev/null 2>&1
  code=$?
  # The calculator runs on its own after the bridge has ended.
  if [ "$expected_ran" != "-" ]; then
    for i in $(seq 1 50); do [ -s "$work/ran/$expected_ran" ] && break; sleep 0.1; done
  else
    sleep 1
  fi
  ran="$(cd "$work/ran" && ls)"
  problem=""
  [ "$code" = "$expected_code" ] || problem+=" exit code $code, not $expected_code;"
  [ "${ran:--}" = "$expected_ran" ] || problem+=" ran: '${ran:-none}', not '$expected_ran';"
  if [ "$expected_ran" != "-" ] && [ "$(cat "$work/ran/$expected_ran")" != "/" ]; then
    problem+=" started in $(cat "$work/ran/$expected_ran"), not in /;"
  fi
  left="$(find "$WINEPREFIX/drive_c" -name 'brassleaf-calc-*' 2>/dev/null)"
  [ -n "$left" ] && problem+=" left behind: $left;"
  if [ -n "$problem" ]; then
    echo "FAIL [${names:-no calculator}]:$problem"
    failures=$((failures + 1))
  else
    echo "ok   [${names:-no calculator}]: exit $code, ran ${ran:-none}"
  fi
done
[ "$failures" -eq 0 ]
