#!/usr/bin/env bash
# Builds the library, zarrc and the demo (optimised, without tests) and runs the demo; arguments
# go to the demo (--seconds N, --screenshot FILE). With a display it opens its dialogs for a
# person to use; without one it plays its scripted run headless and writes its screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh demo
cmake --preset demo >/dev/null
cmake --build --preset demo -j "${ZAR_JOBS:-$(nproc)}"
exec build/demo/examples/demo/zardemo "$@"
