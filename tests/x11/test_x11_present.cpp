// What the X server shows: the same script gives the same pixels as the headless driver's screen,
// with and without MIT-SHM; exposed areas come back from the backing store without a repaint;
// only the presented rectangle is sent; waiting wakes for timers and other threads; a server that
// goes away ends the message loop cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "X11Fixture.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/testkit/Png.h"

namespace zar::x11test {
namespace {

using ::testing::HasSubstr;

// Two overlapping windows, one resized and raised, a no-activate pop-up moved over them, and a
// window hidden again: creation, painting, moves, stacking and hiding all show on the screen.
void Script(const std::function<void()>& settle) {
  HWND back = CreateTestWindow(80, 60, 480, 320, 0);
  CreateTestWindow(300, 220, 420, 280, 3);
  HWND strip = CreateTestWindow(900, 500, 200, 150, 5, 0, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
  HWND gone = CreateTestWindow(1000, 80, 120, 100, 6);
  settle();
  SetWindowPos(back, HWND_TOP, 60, 40, 520, 300, SWP_NOACTIVATE);
  SetWindowPos(strip, nullptr, 500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(gone, SW_HIDE);
  settle();
}

std::string Difference(const core::Image& actual, const core::Image& expected) {
  if (actual.width != expected.width || actual.height != expected.height)
    return "sizes differ: " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           " and " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  int count = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if ((actual.At(x, y) & 0xFFFFFF) != (expected.At(x, y) & 0xFFFFFF)) {
        if (!count) {
          firstX = x;
          firstY = y;
        }
        ++count;
      }
  if (!count) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d): %06x, expected %06x",
                count, firstX, firstY, actual.At(firstX, firstY) & 0xFFFFFF,
                expected.At(firstX, firstY) & 0xFFFFFF);
  return text;
}

class PresentTest : public X11Test, public ::testing::WithParamInterface<bool> {
 protected:
  bool SharedMemory() const override { return GetParam(); }
};

TEST_P(PresentTest, TheServerShowsWhatTheHeadlessDriverComposes) {
  Script([this] { Settle(); });
  EXPECT_EQ(driver_->usesSharedMemory(), GetParam()) << "Xvfb offers MIT-SHM to local clients";
  core::Image shown = user_->CaptureRoot();

  int width = user_->screenWidth(), height = user_->screenHeight();
  core::ResetForTests();
  auto& headless = headless::UseHeadless(true);
  platform::ScreenInfo info;
  info.width = info.workRight = width;
  info.height = info.workBottom = height;
  headless.SetScreen(info);
  Script([] { PumpHeadless(); });
  core::Image composed = core::CaptureScreen();

  std::string difference = Difference(shown, composed);
  if (!difference.empty()) {
    std::filesystem::create_directories(ZAR_TEST_OUTPUT_DIR);
    std::string base = std::string(ZAR_TEST_OUTPUT_DIR) + "/x11_screen_" +
                       (GetParam() ? "shm" : "plain");
    test::SavePng(shown, base + ".x11.png");
    test::SavePng(composed, base + ".headless.png");
  }
  EXPECT_EQ(difference, "");
}

TEST_P(PresentTest, OnlyThePresentedRectangleIsSentAndBadRectanglesAreClipped) {
  constexpr platform::NativeWindowId kId = 0x5EED0000;  // a surface core does not know about
  constexpr int kLeft = 100, kTop = 100, kWidth = 200, kHeight = 150;
  platform::NativeWindowDesc desc;
  desc.x = kLeft;
  desc.y = kTop;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.noActivate = true;
  driver_->createWindow(kId, desc);
  driver_->showWindow(kId, true);
  constexpr uint32_t kGreen = 0x00FF00, kBlue = 0x0000FF;
  std::vector<uint32_t> green(kWidth * kHeight, kGreen), blue(kWidth * kHeight, kBlue);
  auto bytes = [](const std::vector<uint32_t>& v) { return reinterpret_cast<const uint8_t*>(v.data()); };
  struct Row {
    const char* what;
    RECT rect;
    RECT expected;  // where blue shows, in the window
  };
  const Row rows[] = {
      {"a 64x64 rectangle", {10, 20, 74, 84}, {10, 20, 74, 84}},
      {"the whole window", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}},
      {"past the right and bottom", {150, 100, 400, 300}, {150, 100, kWidth, kHeight}},
      {"before the left and top", {-50, -40, 20, 30}, {0, 0, 20, 30}},
      {"empty", {50, 50, 50, 80}, {0, 0, 0, 0}},
      {"upside down", {120, 90, 60, 30}, {0, 0, 0, 0}},
      {"outside", {300, 300, 400, 400}, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    driver_->present(kId, bytes(green), kWidth * 4, kWidth, kHeight, 0, 0, kWidth, kHeight);
    driver_->present(kId, bytes(blue), kWidth * 4, kWidth, kHeight, row.rect.left, row.rect.top,
                     row.rect.right, row.rect.bottom);
    driver_->flush();
    core::Image shown = user_->CaptureRoot(kLeft, kTop, kWidth, kHeight);
    ASSERT_EQ(shown.width, kWidth);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x >= row.expected.left && x < row.expected.right && y >= row.expected.top &&
                      y < row.expected.bottom;
        if (shown.At(x, y) != (inside ? kBlue : kGreen)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
  // Requests that make no sense are dropped without a word to the server.
  driver_->present(kId, nullptr, kWidth * 4, kWidth, kHeight, 0, 0, kWidth, kHeight);
  driver_->present(kId, bytes(blue), 4, kWidth, kHeight, 0, 0, kWidth, kHeight);
  driver_->present(kId + 4, bytes(blue), kWidth * 4, kWidth, kHeight, 0, 0, kWidth, kHeight);
  driver_->flush();
  EXPECT_EQ(user_->CaptureRoot(kLeft, kTop, kWidth, kHeight).At(5, 5), kGreen);
  driver_->destroyWindow(kId);
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, PresentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Shm" : "PutImage";
                         });

using ExposeTest = X11Test;

TEST_F(ExposeTest, ExposedPixelsComeBackFromTheBackingStoreWithoutARepaint) {
  HWND hwnd = CreateTestWindow(200, 150, 400, 300, 2);
  Settle();
  core::Image before = user_->CaptureRoot(200, 150, 400, 300);
  int paints = CountOf(WM_PAINT, hwnd);
  ASSERT_GE(paints, 1);
  user_->CoverAndUncover(300, 200, 500, 150, 0xFF0000);
  Settle();
  EXPECT_EQ(Difference(user_->CaptureRoot(200, 150, 400, 300), before), "");
  EXPECT_EQ(CountOf(WM_PAINT, hwnd), paints) << "no WM_PAINT: the backing store had the pixels";
}

using WaitTest = X11Test;

TEST_F(WaitTest, TimersFireOnTheRealClock) {
  HWND hwnd = CreateTestWindow(10, 10, 50, 50, 0);
  Settle();
  uint64_t start = driver_->nowMs();
  SetTimer(hwnd, 7, 30, nullptr);
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageA(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_GE(driver_->nowMs() - start, 30u) << "the timer came when it was due, not before";
  KillTimer(hwnd, 7);
}

TEST_F(WaitTest, APostFromAnotherThreadEndsAnEndlessWait) {
  HWND hwnd = CreateTestWindow(10, 10, 50, 50, 0);
  Settle();
  constexpr UINT kPing = WM_USER + 5;
  std::thread poster([hwnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessageA(hwnd, kPing, 1, 2);
  });
  auto start = std::chrono::steady_clock::now();
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != kPing) DispatchMessageA(&msg);
  poster.join();
  EXPECT_EQ(msg.message, kPing);
  // A generous bound: without the wake the loop would sleep until some X event came, i.e. forever.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(LostConnection, AServerThatGoesAwayEndsTheLoopWithAMessage) {
  auto server = XServer::StartPrivate(640, 480);
  if (!server->ok()) GTEST_SKIP() << "no X server could be started: " << server->reason();
  x11::Options options;
  options.display = server->name();
  auto opened = x11::Open(options);
  ASSERT_TRUE(opened);
  x11::X11Driver* driver = opened.get();
  platform::InstallDriver(std::move(opened));
  core::ResetForTests();
  HWND hwnd = CreateTestWindow(10, 10, 100, 100, 0);
  ASSERT_TRUE(hwnd);
  driver->flush();

  server->Stop();
  ::testing::internal::CaptureStderr();
  MSG msg{};
  int messages = 0;
  while (GetMessageA(&msg, nullptr, 0, 0) && messages < 10000) {
    DispatchMessageA(&msg);
    ++messages;
  }
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(messages, 10000) << "the loop ended";
  EXPECT_TRUE(driver->connectionLost());
  EXPECT_THAT(said, HasSubstr("lost the connection to the X server"));
  EXPECT_FALSE(driver->wait(-1)) << "nothing can arrive any more, and waiting does not block";

  // Everything still works, against nothing.
  SetWindowPos(hwnd, HWND_TOP, 20, 20, 200, 200, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  SetCapture(hwnd);
  ReleaseCapture();
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  core::ResetForTests();
  platform::InstallDriver(std::make_unique<headless::HeadlessDriver>());
}

}  // namespace
}  // namespace zar::x11test
