// The headless test bench: drive the real user interface as a user would (move, click, type,
// let time pass) and read back what the screen shows. Every input helper runs the message loop
// until it would block, so a test observes the state after the event was handled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/core/CoreInspect.h"
#include "platform/core/InputSink.h"
#include "platform/headless/HeadlessDriver.h"

namespace zar::test {

using core::MouseButton;

class Bench {
 public:
  // Installs a fresh headless driver with a screen of the given size and a clean window manager.
  explicit Bench(int width = 1280, int height = 800);
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  headless::HeadlessDriver& driver() { return *driver_; }

  // Runs the message loop (the application's, when one exists: PreTranslateMessage and OnIdle
  // included) until it would block. No virtual time passes. True when WM_QUIT was met.
  bool Pump();
  // Lets `ms` of virtual time pass, stopping at each due timer in order and pumping there.
  bool Advance(uint64_t ms);
  uint64_t Now() const;

  void MoveTo(int x, int y);
  void Press(MouseButton button = MouseButton::Left);
  void Release(MouseButton button = MouseButton::Left);
  void Click(int x, int y, MouseButton button = MouseButton::Left);
  void DoubleClick(int x, int y);
  void Wheel(int delta);
  void KeyDown(int vk, const std::u16string& text = {});
  void KeyUp(int vk);
  void Key(int vk, const std::u16string& text = {});  // press and release
  void Type(const std::u16string& text);              // committed text, as an input method sends it
  // Files dropped at a screen point, as from a file manager; false when no window takes them.
  bool DropFiles(int x, int y, const std::vector<std::u16string>& paths);
  // The window system moves and sizes a top-level window, as a user dragging its frame would,
  // within the size limits the window reported (WM_GETMINMAXINFO).
  void Reconfigure(HWND top, int x, int y, int width, int height);

  // The clipboard as other programs see it. Another program replaces the whole clipboard with
  // blocks of exactly these bytes per format (false while the clipboard is open); holds it open
  // meanwhile or lets it go; and reads a format's whole block (false without one).
  bool PutClipboard(const std::vector<std::pair<UINT, std::string>>& items) {
    return core::ClipboardPutAsOtherProgram(items);
  }
  void HoldClipboard(bool held) { core::ClipboardHoldAsOtherProgram(held); }
  bool ClipboardBlock(UINT format, std::string* bytes) const {
    return core::ClipboardBlockBytes(format, bytes);
  }

  core::Image Screen() const { return core::CaptureScreen(); }
  core::Image Window(HWND hwnd) const { return core::CaptureWindow(hwnd); }
  // The pixel of the screen at (x, y) as 0xRRGGBB.
  uint32_t ScreenPixel(int x, int y) const;

  bool quitSeen() const { return quitSeen_; }
  int exitCode() const { return exitCode_; }

 private:
  headless::HeadlessDriver* driver_;
  bool quitSeen_ = false;
  int exitCode_ = 0;
};

}  // namespace zar::test
