#!/usr/bin/env bash
# Times brassleaf-tool's list and exports of an account of 100,000 entries (or the count
# given): builds the tool optimised and without sanitizers in build/bench-native, writes
# the account with tests/tool/make_account.py, and runs each command RUNS times (21 by
# default) with its output to /dev/null. Prints the median and the fastest run of each, in
# milliseconds; hyperfine is used instead when it is installed.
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
  exit 0
fi

time_ms() {  # one run of the tool with the arguments given, in milliseconds
  local start end
  start=$(date +%s%N)
  "$tool" "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

printf "%-28s %10s %10s\n" "command" "median ms" "fastest ms"
for c in "${commands[@]}"; do
  # shellcheck disable=SC2086
  read -r -a args <<<"$c"
  time_ms "${args[@]}" >/dev/null   # warm the file cache
  samples=()
  for _ in $(seq "$runs"); do samples+=("$(time_ms "${args[@]}")"); done
  sorted=($(printf "%s\n" "${samples[@]}" | sort -n))
  median=${sorted[$(( runs / 2 ))]}
  label="${c/$account/FILE}"
  printf "%-28s %10s %10s\n" "$label" "$(awk "BEGIN{printf \"%.1f\", $median/1000}")" \
    "$(awk "BEGIN{printf \"%.1f\", ${sorted[0]}/1000}")"
done
