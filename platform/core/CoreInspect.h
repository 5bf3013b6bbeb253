// What drivers, the headless test bench and tests may ask of the window manager beyond the
// platform's own calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace zar::core {

// Earliest due time of any timer on the driver's clock; `any` is false when no timer exists.
uint64_t NextTimerDue(bool* any);
// Whether a message (sent, posted, input, paint or a due timer) is waiting.
bool HasPendingMessages();
// Adds an input message (already targeted) to the input queue.
void PostInput(const MSG& msg, std::u16string text = {});
// Name -> number in the registered range 0xC000-0xFFFF, shared by window messages and clipboard
// formats; the same name (any case) gives the same number; 0 on failure.
UINT RegisterAtom(const char* name);

// Destroys every window and empties queues, timers, input state and records, so a test starts
// from a clean slate.
void ResetForTests();

// The screen as it is composed from the visible top-level windows over the desktop colour:
// 32-bit B,G,R,x pixels, rows top-down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};
Image CaptureScreen();
// What the display shows: the driver's own reading where it has a real display (the X server's
// root window, other programs included), else CaptureScreen().
Image CaptureDisplay();
// One window's pixels (its whole window rectangle) from its top-level backing store; empty for a
// bad handle.
Image CaptureWindow(HWND hwnd);
constexpr uint32_t kDesktopColour = 0x003A6EA5;  // B,G,R,x

}  // namespace zar::core
