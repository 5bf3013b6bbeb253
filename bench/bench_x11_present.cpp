// Presenting through the X11 driver: a full 1280x800 window and a 64x64 damaged rectangle, with
// MIT-SHM and with plain image requests, each frame drawn into the driver's own backing store (which
// waits for the server to have read the last one) and ending as the message loop ends a batch. Every result carries frames per second, its cost in
// memcpy's of the same bytes (x_memcpy) and the ratio memcpy time / frame time, measured in the
// same run (memcpy is the bandwidth floor of any present: the server's own copy out of the
// segment is one). A bare round trip is timed too, the fixed cost of every frame.
//
// Needs an X server; for figures that mean something, pin the server and the client to two
// different cores:
//   Xvfb :77 -screen 0 1280x800x24 & taskset -p -c 2 $!
//   DISPLAY=:77 taskset -c 3 build/release/bench/bench_x11_present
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

// One driver per mode with one window covering the screen's top-left 1280x800, drawn into its
// backing store as core draws.
struct Screen {
  std::unique_ptr<zar::x11::X11Driver> driver;
  zar::platform::PixelStore store;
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
  zar::platform::NativeWindowDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.noActivate = true;
  screen->driver->createWindow(Screen::kId, desc);
  screen->store = screen->driver->resizeStore(Screen::kId, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(screen->store.pixels + y * screen->store.stride);
    for (int x = 0; x < kWidth; ++x)
      row[x] = static_cast<uint32_t>((y * kWidth + x) * 2654435761u) & 0xFFFFFF;
  }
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
  // Both modes' windows cover the same area; the one presenting must be on top, or the server
  // clips its pixels away.
  driver.restack(Screen::kId, 0);
  const zar::platform::PixelStore& store = screen->store;
  driver.present(Screen::kId, store.pixels, store.stride, kWidth, kHeight, 0, 0, kWidth, kHeight);
  driver.flush();
  if (shm && !driver.storeShared(Screen::kId)) {
    state.SkipWithError("the server refused MIT-SHM");
    return;
  }
  double memcpyNs = MemcpyNanoseconds(size);
  int64_t frame = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Area a = AreaFor(size, frame++);
    // Drawing waits until the server has read the last frame out of the segment.
    uint8_t* pixels = driver.drawStore(Screen::kId).pixels;
    reinterpret_cast<uint32_t*>(pixels + a.top * store.stride)[a.left] ^= 0xFFFFFF;
    driver.present(Screen::kId, pixels, store.stride, kWidth, kHeight, a.left, a.top,
                   a.left + a.width, a.top + a.height);
    driver.wait(0);  // the end of a batch, as the message loop has it
  }
  driver.drawStore(Screen::kId);  // the last frame read by the server
  double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                            start).count() /
                   static_cast<double>(state.iterations());
  Area a = AreaFor(size, 0);
  state.SetBytesProcessed(state.iterations() * a.width * a.height * 4);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["x_memcpy"] = frameNs / memcpyNs;
  state.counters["ratio"] = memcpyNs / frameNs;
  state.SetLabel(shm ? "MIT-SHM" : "XPutImage");
}
// The round trip alone: what a frame costs beyond moving its pixels.
void BM_RoundTrip(benchmark::State& state) {
  Screen* screen = ScreenFor(true);
  if (!screen) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  const double memcpyNs = MemcpyNanoseconds(0);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) screen->driver->flush();
  const double tripNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                                 start).count() /
                        static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = tripNs / memcpyNs;  // in memcpy's of a whole window
}
BENCHMARK(BM_RoundTrip)->UseRealTime();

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
