// The X11 driver under test on a private X server, with a second client playing the user, a log
// of the messages core delivers, and the loop run until everything in flight has been handled.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/win/window.h"
#include "platform/x11/X11Driver.h"
#include "platform/x11/testkit/X11TestKit.h"

namespace zar::x11test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the test windows receive, in order.
std::vector<Logged>& Log();
std::vector<Logged> LogOf(UINT message);
int CountOf(UINT message, HWND hwnd = nullptr);

// A test window: logs its messages and paints a test pattern (variant = its user data) through
// SetDIBitsToDevice, as the demo does.
HWND CreateTestWindow(int x, int y, int width, int height, int variant, DWORD style = 0,
                      DWORD exStyle = 0, bool visible = true, HWND owner = nullptr);
uint32_t PatternPixel(int x, int y, int width, int height, int variant);

// Installs an X11 driver on the shared server (or skips the test when there is none).
class X11Test : public ::testing::Test {
 protected:
  virtual bool SharedMemory() const { return true; }
  void SetUp() override;
  void TearDown() override;
  // Runs until quiet: the server has served every request, core has taken every event and every
  // message has been dispatched. No sleeping: each round is a round trip on both connections.
  void Settle();
  XId XWin(HWND hwnd) const { return driver_->xWindow(reinterpret_cast<uintptr_t>(hwnd)); }

  x11::X11Driver* driver_ = nullptr;
  std::unique_ptr<User> user_;
};

// Runs the loop of a headless driver until it would block.
void PumpHeadless();

}  // namespace zar::x11test
