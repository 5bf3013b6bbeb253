// The backing store of a top-level window lives in its driver: what core draws lands in the
// driver's store, resizes keep the pixels both sizes share, a zero-sized window grows and shrinks
// cleanly, and a window that outlives its driver takes its pixels to the next one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/CoreInspect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/gdi.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

platform::NativeWindowId Id(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

uint32_t StorePixel(const platform::PixelStore& s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride)[x];
}

void Fill(HWND hwnd, RECT r, COLORREF colour) {
  HDC dc = GetDC(hwnd);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) SetPixel(dc, x, y, colour);
  ReleaseDC(hwnd, dc);
}

COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

TEST_F(CoreTest, DrawingLandsInTheDriversStore) {
  HWND w = MakeTop("w", RECT{10, 10, 50, 40});
  Fill(w, RECT{5, 6, 9, 8}, RGB(0x12, 0x34, 0x56));
  const platform::PixelStore s = bench.driver().drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.height, 30);
  EXPECT_GE(s.stride, 40 * 4);
  EXPECT_EQ(StorePixel(s, 5, 6) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(StorePixel(s, 9, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(core::CaptureScreen().At(15, 16) & 0xFFFFFF, 0x123456u);
  DestroyWindow(w);
  EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr) << "the store goes with the window";
}

TEST_F(CoreTest, ResizesKeepTheSharedPartAndZeroTheRest) {
  HWND w = MakeTop("w", RECT{0, 0, 30, 20});
  Fill(w, RECT{0, 0, 30, 20}, RGB(0xFF, 0, 0));
  SetWindowPos(w, nullptr, 0, 0, 10, 40, SWP_NOZORDER | SWP_NOACTIVATE);
  // What WM_PAINT repaints is up to the window; the store's own pixels tell what was kept.
  const platform::PixelStore s = bench.driver().drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(StorePixel(s, 9, 19) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(StorePixel(s, 9, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(StorePixel(s, 0, 39) & 0xFFFFFF, 0u);
}

TEST_F(CoreTest, AZeroSizedWindowGrowsAndShrinksCleanly) {
  HWND w = MakeTop("w", RECT{0, 0, 0, 0});
  EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr);
  Fill(w, RECT{0, 0, 5, 5}, RGB(0, 0xFF, 0));  // nothing to draw into: nothing happens
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SetWindowPos(w, nullptr, 0, 0, 12, 7, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(PixelOf(w, 11, 6), RGB(0, 0, 0)) << "a grown store starts black";
    Fill(w, RECT{0, 0, 12, 7}, RGB(0, 0xFF, 0));
    EXPECT_EQ(PixelOf(w, 11, 6), RGB(0, 0xFF, 0));
    EXPECT_EQ(PixelOf(w, 12, 6), CLR_INVALID);
    SetWindowPos(w, nullptr, 0, 0, 0, 7, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr);
    EXPECT_EQ(PixelOf(w, 0, 0), CLR_INVALID);
    Fill(w, RECT{0, 0, 12, 7}, RGB(0, 0, 0xFF));
  }
}

TEST_F(CoreTest, AWindowThatOutlivesItsDriverKeepsItsPixels) {
  HWND w = MakeTop("w", RECT{0, 0, 16, 16});
  Fill(w, RECT{2, 3, 4, 5}, RGB(0x11, 0x22, 0x33));
  auto next = std::make_unique<headless::HeadlessDriver>();
  headless::HeadlessDriver* raw = next.get();
  platform::InstallDriver(std::move(next));
  EXPECT_EQ(PixelOf(w, 3, 4), RGB(0x11, 0x22, 0x33));
  const platform::PixelStore s = raw->drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(StorePixel(s, 3, 4) & 0xFFFFFF, 0x112233u);
  DestroyWindow(w);
}

}  // namespace
}  // namespace zar::coretest
