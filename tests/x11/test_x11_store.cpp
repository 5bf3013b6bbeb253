// The X11 driver's backing stores: in a segment shared with the server when it offers MIT-SHM
// (plain memory otherwise), presented from where core drew with no copy, never handed out for
// drawing while the server may still be reading a present, and resized keeping the pixels both
// sizes share.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "X11Fixture.h"

namespace zar::x11test {
namespace {

class StoreTest : public X11Test, public ::testing::WithParamInterface<bool> {
 protected:
  bool SharedMemory() const override { return GetParam(); }

  // A native window core does not know about, shown at (kLeft, kTop).
  static constexpr platform::NativeWindowId kId = 0x5EED0100;
  static constexpr int kLeft = 120, kTop = 90;
  void Open(int width, int height) {
    platform::NativeWindowDesc desc;
    desc.x = kLeft;
    desc.y = kTop;
    desc.width = width;
    desc.height = height;
    desc.noActivate = true;
    driver_->createWindow(kId, desc);
    driver_->showWindow(kId, true);
    driver_->flush();
    driver_->wait(0);
  }
};

void FillStore(const platform::PixelStore& s, int left, int top, int right, int bottom,
               uint32_t colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      reinterpret_cast<uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride)[x] = colour;
}

uint32_t StorePixel(const platform::PixelStore& s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride)[x];
}

TEST_P(StoreTest, TheStoreIsPresentedAsDrawnAndWaitsForTheServerBeforeDrawingAgain) {
  Open(160, 100);
  platform::PixelStore s = driver_->resizeStore(kId, 160, 100);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(driver_->storeShared(kId), GetParam());
  EXPECT_EQ(StorePixel(s, 159, 99), 0u) << "a new store is black";
  for (uint32_t colour : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) {
    s = driver_->drawStore(kId);
    EXPECT_FALSE(driver_->putInFlight(kId)) << "handed out for drawing while the server reads";
    FillStore(s, 0, 0, 160, 100, colour);
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 160, 100);
    EXPECT_EQ(driver_->putInFlight(kId), GetParam());
    // Drawn again at once, into a part the server may still be reading: only after the wait.
    s = driver_->drawStore(kId);
    EXPECT_FALSE(driver_->putInFlight(kId));
    FillStore(s, 0, 0, 20, 20, 0x00FFFFFFu);
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 20, 20);
    driver_->flush();
    const core::Image shown = user_->CaptureRoot(kLeft, kTop, 160, 100);
    ASSERT_EQ(shown.width, 160);
    EXPECT_EQ(shown.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.At(100, 60) & 0xFFFFFF, colour);
  }
  driver_->destroyWindow(kId);
  EXPECT_EQ(driver_->drawStore(kId).pixels, nullptr) << "the store goes with the window";
}

// Drawing right after a present goes on in a second segment while the server reads the first;
// each change of segment brings the other up to date, so no drawing is lost, whether it was
// presented at once, presented while the window was hidden, or never presented.
TEST_P(StoreTest, DrawingRightAfterAPresentLosesNoPixelWhicheverSegmentItLandsIn) {
  Open(160, 100);
  platform::PixelStore s = driver_->resizeStore(kId, 160, 100);
  FillStore(s, 0, 0, 160, 100, 0x00203040u);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 160, 100);
  const auto colour = [](int i) { return 0x00010101u * static_cast<uint32_t>(20 + 15 * i); };
  constexpr int kMarks = 10;
  std::set<const uint8_t*> segments;
  for (int i = 0; i < kMarks; ++i) {
    s = driver_->drawStore(kId);
    segments.insert(s.pixels);
    EXPECT_FALSE(driver_->putInFlight(kId)) << i;
    FillStore(s, 15 * i, 10, 15 * i + 10, 20, colour(i));
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 15 * i, 10, 15 * i + 10, 20);
    if (i == 4) {
      // Hidden: the present is dropped, and this mark is drawn but never presented.
      driver_->showWindow(kId, false);
      s = driver_->drawStore(kId);
      FillStore(s, 0, 60, 30, 70, 0x00FF00FFu);
      driver_->showWindow(kId, true);
      driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 160, 100);
    }
  }
  // Nothing has been read from the server since each present, so every drawing changed segment.
  EXPECT_EQ(segments.size(), GetParam() ? 2u : 1u);
  s = driver_->drawStore(kId);
  for (int i = 0; i < kMarks; ++i) EXPECT_EQ(StorePixel(s, 15 * i + 5, 15), colour(i)) << i;
  EXPECT_EQ(StorePixel(s, 10, 65), 0x00FF00FFu);
  EXPECT_EQ(StorePixel(s, 100, 50), 0x00203040u);
  // One more round through both segments, then the screen shows the same.
  for (int i = 0; i < 2; ++i) {
    s = driver_->drawStore(kId);
    FillStore(s, 150, 90, 160, 100, 0x00FFFFFFu);
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 150, 90, 160, 100);
  }
  driver_->flush();
  const core::Image shown = user_->CaptureRoot(kLeft, kTop, 160, 100);
  ASSERT_EQ(shown.width, 160);
  for (int i = 0; i < kMarks; ++i) EXPECT_EQ(shown.At(15 * i + 5, 15) & 0xFFFFFF, colour(i)) << i;
  EXPECT_EQ(shown.At(10, 65) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(shown.At(155, 95) & 0xFFFFFF, 0xFFFFFFu);
  s = driver_->drawStore(kId);
  for (int i = 0; i < kMarks; ++i) EXPECT_EQ(StorePixel(s, 15 * i + 5, 15), colour(i)) << i;
  driver_->destroyWindow(kId);
}

// Frames that overwrite the whole window change segment without copying the other one in, so
// drawing overlaps the server's read; a frame that draws in part after them brings in only what
// it does not draw, and reads, presents and resizes see the latest pixels wherever they are.
TEST_P(StoreTest, FramesThatOverwriteWhatTheyPresentLoseNothingWithoutACatchUpCopy) {
  constexpr int kW = 160, kH = 100;
  Open(kW, kH);
  platform::PixelStore s = driver_->resizeStore(kId, kW, kH);
  const platform::StoreArea whole{0, 0, kW, kH, true};
  const auto frame = [](int i) { return 0x00102030u + 0x00110000u * static_cast<uint32_t>(i); };
  std::set<const uint8_t*> segments;
  for (int i = 0; i < 4; ++i) {
    s = driver_->drawStoreAreas(kId, &whole, 1);
    segments.insert(s.pixels);
    EXPECT_FALSE(driver_->putInFlight(kId)) << i;
    FillStore(s, 0, 0, kW, kH, frame(i));
    FillStore(s, 10 * i, 40, 10 * i + 5, 45, 0x00FFFFFFu);  // this frame's mark
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, kW, kH);
  }
  EXPECT_EQ(segments.size(), GetParam() ? 2u : 1u);
  if (GetParam()) {
    // An overwritten area is not brought up to date first: left unwritten, it shows the frame
    // drawn two frames before, which the segment still holds.
    s = driver_->drawStoreAreas(kId, &whole, 1);
    EXPECT_EQ(StorePixel(s, 100, 80), frame(2));
    FillStore(s, 0, 0, kW, kH, frame(3));
    FillStore(s, 30, 40, 35, 45, 0x00FFFFFFu);
    driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, kW, kH);
  }
  // A partial repaint: one area read and drawn into, another overwritten; the rest of the
  // window is the last full frame's, whichever segment it was drawn in.
  const platform::StoreArea parts[] = {{40, 60, 50, 70, false}, {70, 0, 140, 33, true}};
  s = driver_->drawStoreAreas(kId, parts, 2);
  EXPECT_EQ(StorePixel(s, 45, 65), frame(3)) << "a read area holds the latest pixels";
  FillStore(s, 40, 60, 45, 70, 0x000000FFu);
  FillStore(s, 70, 0, 140, 33, 0x0000FF00u);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 40, 0, 140, 70);
  // Drawn again elsewhere at once, then the whole window presented (as the bounding box of a
  // drawing's pieces or an expose may be): what the other segment alone holds goes too.
  const platform::StoreArea corner{0, 90, 10, 100, true};
  s = driver_->drawStoreAreas(kId, &corner, 1);
  FillStore(s, 0, 90, 10, 100, 0x00FF0000u);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, kW, kH);
  std::vector<platform::StoreArea> white = {{30, 40, 35, 45, true}};
  const auto expected = [&](int x, int y) {
    for (const platform::StoreArea& a : white)
      if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return 0x00FFFFFFu;
    if (x < 10 && y >= 90) return 0x00FF0000u;
    if (x >= 40 && x < 45 && y >= 60 && y < 70) return 0x000000FFu;
    if (x >= 70 && x < 140 && y < 33) return 0x0000FF00u;
    return frame(3);
  };
  const auto check = [&](const char* what, const std::function<uint32_t(int, int)>& at) {
    for (int y = 0; y < kH; y += 3)
      for (int x = 0; x < kW; x += 3) ASSERT_EQ(at(x, y), expected(x, y)) << what << x << ", " << y;
  };
  driver_->flush();
  const core::Image first = user_->CaptureRoot(kLeft, kTop, kW, kH);
  ASSERT_EQ(first.width, kW);
  check("on screen ", [&](int x, int y) { return first.At(x, y) & 0xFFFFFF; });
  // Presented again and drawn at once in the other segment, then read: the reader sees both
  // segments' latest pixels, and so does the screen after the next present.
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 90, 10, 100);
  const platform::StoreArea dot{150, 0, 160, 10, true};
  s = driver_->drawStoreAreas(kId, &dot, 1);
  FillStore(s, 150, 0, 160, 10, 0x00FFFFFFu);
  white.push_back(dot);
  s = driver_->readStore(kId);
  check("read back ", [&](int x, int y) { return StorePixel(s, x, y); });
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, kW, kH);
  driver_->flush();
  const core::Image shown = user_->CaptureRoot(kLeft, kTop, kW, kH);
  ASSERT_EQ(shown.width, kW);
  check("on screen ", [&](int x, int y) { return shown.At(x, y) & 0xFFFFFF; });
  // Drawn in one segment, then at once in the other, then resized: the new store keeps the
  // latest pixels of both.
  const platform::StoreArea dot2{150, 90, 160, 100, true};
  s = driver_->drawStoreAreas(kId, &dot2, 1);
  FillStore(s, 150, 90, 160, 100, 0x00FFFFFFu);
  white.push_back(dot2);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 150, 90, 160, 100);
  s = driver_->drawStoreAreas(kId, parts, 1);
  FillStore(s, 40, 60, 45, 70, 0x000000FFu);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 40, 60, 50, 70);
  s = driver_->resizeStore(kId, kW + 7, kH - 1);
  for (int y = 0; y < kH - 1; y += 3)
    for (int x = 0; x < kW; x += 3) ASSERT_EQ(StorePixel(s, x, y), expected(x, y)) << x << ", " << y;
  EXPECT_EQ(StorePixel(s, kW + 3, 5), 0u);
  driver_->destroyWindow(kId);
}

TEST_P(StoreTest, ResizesKeepTheSharedPartAndAZeroSizeFreesThePixels) {
  Open(64, 48);
  platform::PixelStore s = driver_->resizeStore(kId, 64, 48);
  FillStore(s, 0, 0, 64, 48, 0x00123456u);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 64, 48);
  s = driver_->resizeStore(kId, 100, 20);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, 20);
  EXPECT_EQ(StorePixel(s, 63, 19), 0x00123456u);
  EXPECT_EQ(StorePixel(s, 64, 0), 0u);
  driver_->moveWindow(kId, kLeft, kTop, 100, 20);
  driver_->present(kId, s.pixels, s.stride, s.width, s.height, 0, 0, 100, 20);
  driver_->flush();
  const core::Image shown = user_->CaptureRoot(kLeft, kTop, 100, 20);
  EXPECT_EQ(shown.At(10, 10) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(shown.At(90, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(driver_->resizeStore(kId, 0, 20).pixels, nullptr);
  s = driver_->resizeStore(kId, 8, 8);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(StorePixel(s, 0, 0), 0u) << "grown again from nothing";
  driver_->destroyWindow(kId);
}

// Core's windows draw into their stores directly: a window's pixels are the store's.
TEST_P(StoreTest, CoreDrawsIntoTheDriversStore) {
  HWND hwnd = CreateTestWindow(200, 150, 120, 80, 2);
  Settle();
  const platform::PixelStore s = driver_->drawStore(reinterpret_cast<uintptr_t>(hwnd));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(driver_->storeShared(reinterpret_cast<uintptr_t>(hwnd)), GetParam());
  const core::Image window = core::CaptureWindow(hwnd);
  ASSERT_EQ(window.width, s.width);
  for (int y = 0; y < window.height; y += 7)
    for (int x = 0; x < window.width; x += 5)
      ASSERT_EQ(window.At(x, y), StorePixel(s, x, y)) << x << ", " << y;
  const core::Image shown = user_->CaptureRoot(200, 150, 120, 80);
  EXPECT_EQ(shown.At(60, 40) & 0xFFFFFF, window.At(60, 40) & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, StoreTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Shm" : "PutImage";
                         });

}  // namespace
}  // namespace zar::x11test
