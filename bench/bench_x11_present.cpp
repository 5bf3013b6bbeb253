// Presenting through the X11 driver: a full 1280x800 window and a 64x64 damaged rectangle, with
// MIT-SHM and with plain image requests, each frame ending in the driver's one round trip. Every
// result carries frames per second and its cost in memcpy's of the same bytes, measured in the
// same run (the bandwidth floor of any present).
//
// Needs an X server: xvfb-run -a -s "-screen 0 1280x800x24" build/release/bench/bench_x11_present
// (ZAR_X11_SHM=0 turns shared memory off for the library as a whole; here both ways are run.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifdef ZAR_HAVE_X11
#include "platform/x11/X11Driver.h"
#endif

namespace {

constexpr int kWidth = 1280, kHeight = 800, kStride = kWidth * 4;

struct Area {
  int left, top, width, height;
};

Area AreaFor(int size, int64_t frame) {
  if (size <= 0) return Area{0, 0, kWidth, kHeight};
  // The damaged rectangle wanders, as a caret or a hover highlight would.
  int steps = (kWidth - size) / size;
  int left = static_cast<int>(frame % steps) * size;
  int top = static_cast<int>((frame / steps) % ((kHeight - size) / size)) * size;
  return Area{left, top, size, size};
}

// The same bytes moved by memcpy: the rectangle's rows out of a window-sized buffer, in one
// block when they are whole rows.
void CopyArea(uint8_t* to, const uint8_t* from, const Area& a) {
  if (a.width == kWidth) {
    size_t at = static_cast<size_t>(a.top) * kStride;
    std::memcpy(to + at, from + at, static_cast<size_t>(a.height) * kStride);
    return;
  }
  for (int y = a.top; y < a.top + a.height; ++y) {
    size_t at = static_cast<size_t>(y) * kStride + static_cast<size_t>(a.left) * 4;
    std::memcpy(to + at, from + at, static_cast<size_t>(a.width) * 4);
  }
}

double MemcpyNanoseconds(int size) {
  static std::vector<uint8_t> from(static_cast<size_t>(kStride) * kHeight, 0x5A);
  static std::vector<uint8_t> to(static_cast<size_t>(kStride) * kHeight, 0);
  using Clock = std::chrono::steady_clock;
  int64_t copies = 0;
  auto start = Clock::now();
  auto end = start;
  do {
    for (int i = 0; i < 16; ++i, ++copies) CopyArea(to.data(), from.data(), AreaFor(size, copies));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    end = Clock::now();
  } while (end - start < std::chrono::milliseconds(50));
  return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(copies);
}

void BM_Memcpy(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<uint8_t> from(static_cast<size_t>(kStride) * kHeight, 0x5A);
  std::vector<uint8_t> to(static_cast<size_t>(kStride) * kHeight, 0);
  int64_t frame = 0;
  for (auto _ : state) {
    CopyArea(to.data(), from.data(), AreaFor(size, frame++));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  Area a = AreaFor(size, 0);
  state.SetBytesProcessed(state.iterations() * a.width * a.height * 4);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Memcpy)->ArgName("rect")->Arg(0)->Arg(64)->UseRealTime();

#ifdef ZAR_HAVE_X11

// One driver per mode with one window covering the screen's top-left 1280x800.
struct Screen {
  std::unique_ptr<zar::x11::X11Driver> driver;
  std::vector<uint32_t> pixels;
  static constexpr zar::platform::NativeWindowId kId = 1;
};

Screen* ScreenFor(bool shm) {
  static std::unique_ptr<Screen> screens[2];
  static bool tried[2] = {false, false};
  int slot = shm ? 1 : 0;
  if (tried[slot]) return screens[slot].get();
  tried[slot] = true;
  zar::x11::Options options;
  options.sharedMemory = shm;
  auto driver = zar::x11::Open(options);
  if (!driver) return nullptr;
  auto screen = std::make_unique<Screen>();
  screen->driver = std::move(driver);
  screen->pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < screen->pixels.size(); ++i)
    screen->pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  zar::platform::NativeWindowDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.noActivate = true;
  screen->driver->createWindow(Screen::kId, desc);
  screen->driver->showWindow(Screen::kId, true);
  screen->driver->flush();
  screen->driver->wait(0);
  screens[slot] = std::move(screen);
  return screens[slot].get();
}

void BM_Present(benchmark::State& state) {
  bool shm = state.range(0) != 0;
  int size = static_cast<int>(state.range(1));
  Screen* screen = ScreenFor(shm);
  if (!screen) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  auto& driver = *screen->driver;
  auto bytes = reinterpret_cast<const uint8_t*>(screen->pixels.data());
  // The first present sets up the shared-memory image; it is not part of a frame.
  driver.present(Screen::kId, bytes, kStride, kWidth, kHeight, 0, 0, kWidth, kHeight);
  driver.flush();
  if (shm && !driver.usesSharedMemory()) {
    state.SkipWithError("the server refused MIT-SHM");
    return;
  }
  double memcpyNs = MemcpyNanoseconds(size);
  int64_t frame = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Area a = AreaFor(size, frame++);
    screen->pixels[static_cast<size_t>(a.top) * kWidth + static_cast<size_t>(a.left)] ^= 0xFFFFFF;
    driver.present(Screen::kId, bytes, kStride, kWidth, kHeight, a.left, a.top, a.left + a.width,
                   a.top + a.height);
    driver.flush();  // the one round trip of a frame
  }
  double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                            start).count() /
                   static_cast<double>(state.iterations());
  Area a = AreaFor(size, 0);
  state.SetBytesProcessed(state.iterations() * a.width * a.height * 4);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["x_memcpy"] = frameNs / memcpyNs;
  state.SetLabel(shm ? "MIT-SHM" : "XPutImage");
}
BENCHMARK(BM_Present)
    ->ArgNames({"shm", "rect"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 64})
    ->Args({0, 64})
    ->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
