#!/usr/bin/env bash
# Builds the sanitizer preset (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${ZAR_JOBS:-$(nproc)}
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --timeout 600
# The fuzz targets (clang, ASan and UBSan), each for a few seconds on its checked-in corpus.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ZAR_FUZZ_SECONDS=5 ctest --preset fuzz -j "$jobs"
