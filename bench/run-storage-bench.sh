#!/usr/bin/env bash
# Builds the Windows tree and runs the account file benchmark under Wine in a fresh
# prefix (null display driver, as the in-process tests use). Prints min / median / max
# and the ratios to the platform's floor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup >/dev/null
cmake -S . -B build/bench-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-win --target storage_bench -j"$(nproc)" >/dev/null
source scripts/wine-env.sh
work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-bench.XXXXXX")"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
brassleaf_make_prefix "$work" null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine build/bench-win/storage_bench.exe 2>/dev/null | tr -d '\r'
