#!/bin/sh
# Runs one fuzz target on its checked-in corpus for ZAR_FUZZ_SECONDS seconds (default 60).
# New inputs and any crash go to a work folder in the build tree; the corpus is only read.
#   run_fuzzer.sh TARGET CORPUS_DIR WORK_DIR
set -eu
target=$1
corpus=$2
work=$3
mkdir -p "$work/new" "$work/artifacts"
# Inputs up to 8 KiB, or as long as the largest seed, which would be cut short otherwise.
max_len=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
[ "${max_len:-0}" -gt 8192 ] || max_len=8192
exec "$target" -max_total_time="${ZAR_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/new" "$corpus"
