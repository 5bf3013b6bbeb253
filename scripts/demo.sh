#!/usr/bin/env bash
# Builds the library and the demo (optimised, without tests or tools) and runs the demo;
# arguments go to the demo (--seconds N, --screenshot FILE). With a display it opens real
# windows, without one it runs headless and writes its screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh demo
cmake --preset demo >/dev/null
cmake --build --preset demo -j "${ZAR_JOBS:-$(nproc)}"
exec build/demo/examples/demo/zardemo "$@"
