#!/usr/bin/env bash
# The long run of the bank-file readers' fuzz targets: RUNS inputs each (a million unless
# told), all three side by side, under AddressSanitizer and UBSan as ./test builds them
# (build/native). New inputs go to a scratch folder, never into the committed corpus; a
# crash leaves its input there and makes the script fail. Prints each target's final
# figures.
#   fuzz/long-run.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1000000}"
build="$root/build/native"
cmake --build "$build" --target ofx_reader_fuzzer qif_reader_fuzzer csv_reader_fuzzer -j3 >/dev/null
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-fuzz.XXXXXX")"
echo "fuzzing in $work, $runs inputs each"
pids=()
for reader in ofx_reader qif_reader csv_reader; do
  mkdir -p "$work/$reader"
  "$build/fuzz/${reader}_fuzzer" -runs="$runs" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/$reader-" "$work/$reader" "$root/fuzz/corpus/$reader" >"$work/$reader.log" 2>&1 &
  pids+=($!)
done
status=0
for i in 0 1 2; do wait "${pids[$i]}" || status=1; done
for reader in ofx_reader qif_reader csv_reader; do
  echo "== $reader"
  grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|ERROR" "$work/$reader.log" || true
  grep -Eo "cov: [0-9]+ ft: [0-9]+ corp: [0-9]+" "$work/$reader.log" | tail -1
done
[ $status -eq 0 ] || echo "a target failed: see $work"
exit $status
