#!/usr/bin/env bash
# Installs ZarGui into a temporary prefix, static and shared, and builds and runs the host project
# tests/consumer against each install: once through find_package, once through pkg-config; then
# once more with ZarGui's source tree as its subproject. The package builds are kept in
# build/package-*; the prefixes and the consumer's builds are removed. ZAR_JOBS sets the
# parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZAR_JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for kind in static shared; do
  shared=OFF
  [ "$kind" = shared ] && shared=ON
  cmake -S . -B "build/package-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=$shared -DZAR_BUILD_TESTS=OFF -DZAR_BUILD_DEMO=OFF >/dev/null
  cmake --build "build/package-$kind" -j "$jobs"
  cmake --install "build/package-$kind" --prefix "$work/$kind" >/dev/null
done

consumer() {  # how, C++ compiler, install (static, shared or none)
  local build="$work/consumer-$1"
  echo "== consumer through $1 ($2, $3)"
  env PKG_CONFIG_PATH="$work/$3/lib/pkgconfig" \
    cmake -S tests/consumer -B "$build" -G Ninja -DZAR_CONSUMER_USE="$1" \
      -DCMAKE_CXX_COMPILER="$2" -DCMAKE_PREFIX_PATH="$work/$3" \
      -DZAR_CONSUMER_ZARGUI_SOURCE="$PWD" >/dev/null
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure
}
consumer find_package g++ static
consumer pkg-config clang++ shared

# Without CMake: the static install through pkg-config --static, as a Makefile would use it.
echo "== consumer through pkg-config --static without CMake (g++, static)"
plain="$work/consumer-plain"
pcpath="$work/static/lib/pkgconfig"
mkdir -p "$plain"
sed -e "s|@ZAR_CONSUMER_FONT@|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|" \
  -e "s|@ZAR_CONSUMER_SKIN@|$(PKG_CONFIG_PATH="$pcpath" pkg-config --variable=skindir zargui)|" \
  tests/consumer/ui.zrc.in >"$plain/ui.zrc"
"$(PKG_CONFIG_PATH="$pcpath" pkg-config --variable=zarrc zargui)" "$plain/ui.zrc" \
  -o "$plain/zarconsumer"
# shellcheck disable=SC2046  # the flags are words
g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror tests/consumer/consumer.cpp -o "$plain/zarconsumer" \
  $(PKG_CONFIG_PATH="$pcpath" pkg-config --static --cflags --libs zargui-testbench)
ZAR_PLATFORM=headless "$plain/zarconsumer"

# Last, ZarGui as the consumer's subproject.
consumer subdirectory g++ none
