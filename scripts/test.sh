#!/usr/bin/env bash
# Builds the sanitizer preset (ASan + UBSan) and runs every test, then the fuzz targets, then
# installs the package and builds a host project against it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh tests
jobs=${ZAR_JOBS:-$(nproc)}
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --timeout 600
# The API reference builds from the public headers (undocumented classes are listed, not fatal).
cmake --build --preset asan --target docs
# The fuzz targets (clang, ASan and UBSan), each for a few seconds on its checked-in corpus.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ZAR_FUZZ_SECONDS=5 ctest --preset fuzz -j "$jobs"
# The installed package: a static and a shared build, each installed into a temporary prefix,
# and tests/consumer built against them as a user would, through find_package (static, g++) and
# through pkg-config (shared, clang), and with the source tree as a subproject.
scripts/consumer-test.sh
