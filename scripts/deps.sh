#!/usr/bin/env bash
# Installs the Debian packages that one command needs, when any is missing:
#   scripts/deps.sh demo     building and running the demo (scripts/demo.sh)
#   scripts/deps.sh tests    the test command (scripts/test.sh): tests, X11 tests, fuzzing, the
#                            installed package and its consumer
#   scripts/deps.sh bench    the release preset with the benchmarks
#   scripts/deps.sh docs     the API reference (the `docs` target, Doxygen)
#   scripts/deps.sh          all of them
set -euo pipefail

# The library itself: a compiler, CMake and Ninja; libX11 and libXext for the X11 driver.
library=(cmake ninja-build g++ libx11-dev libxext-dev)
# The demo also links the test bench, which writes PNG files, and compiles its resource set over
# the default skin with zarrc (FreeType, libpng) from the DejaVu fonts.
demo=("${library[@]}" libpng-dev libfreetype-dev fonts-dejavu-core)
# zarrc (FreeType, libpng), GoogleTest, clang for the fuzz targets and the consumer's second
# compiler, pkg-config for the consumer, XTest/XFixes and Xvfb for the X11 tests, xclip as the
# other X client of the clipboard tests, the fonts the test fixtures are rasterised from,
# Doxygen, since the test command also builds the API reference, and Mesa's off-screen renderer
# for the OpenGL window's headless tests.
tests=("${demo[@]}" clang pkg-config libgtest-dev libgmock-dev libxtst-dev
       libxfixes-dev xvfb xauth xclip fonts-dejavu-core fonts-wqy-microhei doxygen libosmesa6)
# Google Benchmark, and pixman as the yardstick of the drawing benchmarks.
bench=("${tests[@]}" libbenchmark-dev libpixman-1-dev)

case "${1:-all}" in
  demo) packages=("${demo[@]}") ;;
  tests) packages=("${tests[@]}") ;;
  docs) packages=(cmake ninja-build doxygen) ;;
  bench | all) packages=("${bench[@]}") ;;
  *)
    echo "usage: $0 [demo|tests|bench|docs]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
