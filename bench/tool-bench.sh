#!/usr/bin/env bash
# Times brassleaf-tool's list and exports of an account of 100,000 entries (or the count
# given): builds the tool optimised and without sanitizers in build/bench-native, writes
# the account with tests/tool/make_account.py, and runs each command RUNS times (21 by
# default) with its output to /dev/null. Prints the median and the fastest run of each, in
# milliseconds; hyperfine is used instead when it is installed. Beside them it times
# ledger (Debian's ledger 3) on a journal of the same transactions, written from the CSV
# export, and prints the list's ratios to the CSV export (target 1.2x at most) and of
# `ledger balance` to the list (target 10x at least).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
entries="${1:-100000}"
runs="${RUNS:-21}"
build="$root/build/bench-native"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRASSLEAF_SANITIZE=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target brassleaf-tool -j"$(nproc)" >"$build.build.log" 2>&1 || { cat "$build.build.log"; exit 1; }
tool="$build/brassleaf-tool"

work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-tool-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
account="$work/LARGE.BLF"
python3 "$root/tests/tool/make_account.py" large "$entries" "$account"
echo "account: $entries entries, $(stat -c %s "$account") bytes; $runs runs each"

# The same transactions as a ledger journal: each entry moves its amount between the
# checking account and the payments or the deposits account, which ledger balances.
journal="$work/large.ledger"
cat >"$work/to-ledger.py" <<'PY'
import csv, sys
for row in csv.DictReader(sys.stdin):
    payee = row["Description"].replace(";", ",") or "Unnamed"
    cleared = "* " if row["Cleared"] else ""
    number = "(" + row["Number"] + ") " if row["Number"] else ""
    other = "Expenses:Payments" if row["Amount"].startswith("-") else "Income:Deposits"
    sys.stdout.write("%s %s%s%s\n    Assets:Checking  $%s\n    %s\n\n"
                     % (row["Date"], cleared, number, payee, row["Amount"], other))
PY
"$tool" export "$account" --format csv | python3 "$work/to-ledger.py" >"$journal"
ledger_bin="$(command -v ledger || true)"

commands=(
  "list $account --view all"
  "list $account"
  "check $account"
  "export $account --format csv"
  "export $account --format qif"
  "export $account --format ofx"
)

if command -v hyperfine >/dev/null; then
  for c in "${commands[@]}"; do hyperfine -N --warmup 2 --runs "$runs" "$tool $c"; done
  [ -n "$ledger_bin" ] && hyperfine -N --warmup 2 --runs "$runs" "$ledger_bin -f $journal balance"
  exit 0
fi

time_ms() {  # one run of the program and arguments given, in microseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

declare -A medians
# Times one command (the program first) RUNS times after a warm-up; prints its line and
# keeps its median under the label given.
measure() {
  local label="$1" samples=() sorted median
  shift
  time_ms "$@" >/dev/null   # warm the file cache
  for _ in $(seq "$runs"); do samples+=("$(time_ms "$@")"); done
  sorted=($(printf "%s\n" "${samples[@]}" | sort -n))
  median=${sorted[$(( runs / 2 ))]}
  medians["$label"]=$median
  printf "%-28s %10s %10s\n" "$label" "$(awk "BEGIN{printf \"%.1f\", $median/1000}")" \
    "$(awk "BEGIN{printf \"%.1f\", ${sorted[0]}/1000}")"
}

printf "%-28s %10s %10s\n" "command" "median ms" "fastest ms"
for c in "${commands[@]}"; do
  # shellcheck disable=SC2086
  read -r -a args <<<"$c"
  measure "${c/$account/FILE}" "$tool" "${args[@]}"
done
list_all="${medians["list FILE --view all"]}"
csv="${medians["export FILE --format csv"]}"
awk "BEGIN{printf \"list --view all / export --format csv: %.2fx (target 1.2x at most)\\n\", $list_all/$csv}"
if [ -n "$ledger_bin" ]; then
  measure "ledger -f JOURNAL balance" "$ledger_bin" -f "$journal" balance
  awk "BEGIN{printf \"ledger balance / list --view all: %.1fx (target 10x at least)\\n\", ${medians["ledger -f JOURNAL balance"]}/$list_all}"
else
  echo "ledger is not installed (scripts/setup installs it): no comparison with ledger balance"
fi
