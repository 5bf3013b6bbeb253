// Presenting through the X11 driver: a full 1280x800 window and a 64x64 damaged rectangle, with
// MIT-SHM and with plain image requests, each frame drawn into the driver's own backing store and
// ending as the message loop ends a batch. A frame either changes one pixel of what it presents
// (naming that pixel as the area it draws, as core names what it draws), redraws every pixel of
// it, or draws through the plain drawStore call (drawing anywhere, so a full frame waits for the
// server to have read the last one). Every result carries frames per second, its cost in
// memcpy's of the same bytes (x_memcpy) and the ratio memcpy time / frame time, measured in the
// same run (memcpy is the bandwidth floor of any present: the server's own copy out of the
// segment is one). The bare round trip and the server's own throughput (full-window puts back to
// back) are timed too: a frame that waits for the server costs both.
//
// Needs an X server; for figures that mean something, pin the server and the client to two
// different cores:
//   Xvfb :77 -screen 0 1280x800x24 & taskset -p -c 2 $!
//   DISPLAY=:77 taskset -c 3 build/release/bench/bench_x11_present
// (ZAR_X11_SHM=0 turns shared memory off for the library as a whole; here both ways are run.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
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

// How a frame draws what it presents.
enum Drawing { kOnePixel = 0, kEveryPixel = 1, kAnywhere = 2 };

void BM_Present(benchmark::State& state) {
  bool shm = state.range(0) != 0;
  int size = static_cast<int>(state.range(1));
  const auto drawing = static_cast<Drawing>(state.range(2));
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
    // Drawing goes on in whichever segment the server is not reading, or waits for it.
    zar::platform::PixelStore s;
    if (drawing == kAnywhere) {
      s = driver.drawStore(Screen::kId);
    } else {
      const zar::platform::StoreArea drawn =
          drawing == kOnePixel
              ? zar::platform::StoreArea{a.left, a.top, a.left + 1, a.top + 1, false}
              : zar::platform::StoreArea{a.left, a.top, a.left + a.width, a.top + a.height, true};
      s = driver.drawStoreAreas(Screen::kId, &drawn, 1);
    }
    if (drawing == kEveryPixel) {
      const uint32_t colour = static_cast<uint32_t>(frame * 0x010203) & 0xFFFFFF;
      for (int y = a.top; y < a.top + a.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride);
        std::fill(row + a.left, row + a.left + a.width, colour);
      }
    } else {
      reinterpret_cast<uint32_t*>(s.pixels + a.top * s.stride)[a.left] ^= 0xFFFFFF;
    }
    driver.present(Screen::kId, s.pixels, s.stride, kWidth, kHeight, a.left, a.top,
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
  static const char* const kDrawings[] = {"one pixel", "every pixel", "anywhere"};
  state.SetLabel(std::string(shm ? "MIT-SHM, " : "XPutImage, ") + kDrawings[drawing]);
}

// The round trip alone: what a frame that waits for the server costs beyond moving its pixels.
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

// The server's own copy out of the segment: whole-window puts sent back to back, sixteen to a
// round trip, so its latency is spread over them. No present of a whole window can be cheaper.
void BM_ServerCopy(benchmark::State& state) {
  Screen* screen = ScreenFor(true);
  if (!screen) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  auto& driver = *screen->driver;
  driver.restack(Screen::kId, 0);
  const zar::platform::PixelStore s = driver.readStore(Screen::kId);
  constexpr int kPuts = 16;
  const double memcpyNs = MemcpyNanoseconds(0);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kPuts; ++i)
      driver.present(Screen::kId, s.pixels, s.stride, kWidth, kHeight, 0, 0, kWidth, kHeight);
    driver.flush();
  }
  const double putNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                                start).count() /
                       static_cast<double>(state.iterations() * kPuts);
  state.SetBytesProcessed(state.iterations() * kPuts * kWidth * kHeight * 4);
  state.counters["x_memcpy"] = putNs / memcpyNs;
  state.counters["ratio"] = memcpyNs / putNs;
}
BENCHMARK(BM_ServerCopy)->UseRealTime();

BENCHMARK(BM_Present)
    ->ArgNames({"shm", "rect", "drawing"})
    ->Args({1, 0, kOnePixel})
    ->Args({1, 0, kEveryPixel})
    ->Args({1, 0, kAnywhere})
    ->Args({0, 0, kOnePixel})
    ->Args({1, 64, kOnePixel})
    ->Args({1, 64, kEveryPixel})
    ->Args({0, 64, kOnePixel})
    ->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
