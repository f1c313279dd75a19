#!/usr/bin/env bash
# Usage: bench/run-win-bench.sh register_bench|storage_bench|import_bench
# Builds that benchmark of the Windows tree (in build/bench-win, optimised) and runs it
# under Wine in a fresh prefix with the null display driver, as the in-process tests use.
# Prints min / median / max and, where there is one, the platform's floor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
name="${1:?register_bench, storage_bench or import_bench}"
scripts/setup >/dev/null
cmake -S . -B build/bench-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1
cmake --build build/bench-win --target "$name" -j"$(nproc)" >/dev/null
source scripts/wine-env.sh
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-bench.XXXXXX")"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
brassleaf_make_prefix "$work" null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine "build/bench-win/$name.exe" 2>/dev/null | tr -d '\r'
