#!/usr/bin/env bash
# Rebuilds the checked-in seed corpus of every fuzz target (fuzz/corpus/<target>/) with the
# library's own writers and zarrc. Run from anywhere; needs the fuzz preset configured.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_make_seeds zarrc
build=build/fuzz
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
bases=()
for script in fuzz/seeds/*.zrc tests/fixtures/app_good.zrc; do
  name=$(basename "$script" .zrc)
  "$build/tools/zarrc/zarrc" "$script" -o "$sets/$name"
  bases+=("$sets/$name")
done
"$build/fuzz/fuzz_make_seeds" fuzz/corpus "${bases[@]}"
