#!/usr/bin/env bash
# Builds the optimised preset and runs the demo; arguments go to the demo
# (--seconds N, --screenshot FILE). With a display it opens real windows, without one it runs
# headless and writes its screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target zardemo
exec build/release/examples/demo/zardemo "$@"
