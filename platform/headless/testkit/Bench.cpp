/*
 * Turns simulated pointer, key, text, drop and window events into core input calls and pumps
 * messages after each, so handlers have run before a helper returns. Pump is the shared step and
 * records the quit state and exit code. Advance alternates clock jumps with pumps. The driver
 * installed by the constructor supplies the clock and the window list.
 */
#include "platform/headless/testkit/Bench.h"

#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"

namespace zar::test {

Bench::Bench(int width, int height) {
  driver_ = &headless::UseHeadless(true);
  platform::ScreenInfo info;
  info.width = width;
  info.height = height;
  info.workLeft = 0;
  info.workTop = 0;
  info.workRight = width;
  info.workBottom = height;
  driver_->SetScreen(info);
}

Bench::~Bench() { core::ResetForTests(); }

bool Bench::Pump() {
  bool quit = false;
  if (CWinApp* app = AfxGetApp()) {
    if (app->RunUntilIdle()) {
      quit = true;
      exitCode_ = app->GetExitCode();
    }
  } else {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode_ = static_cast<int>(msg.wParam);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  quitSeen_ = quitSeen_ || quit;
  return quit;
}

// From time 100, Advance(50) fixes the target at 150: timers due at 120 and 140 each get a stop,
// and one due at 160 waits for a later call.
bool Bench::Advance(uint64_t ms) {
  uint64_t target = driver_->nowMs() + ms;
  bool quit = Pump();
  for (;;) {
    bool any = false;
    uint64_t due = core::NextTimerDue(&any);
    if (!any || due > target) break;
    // An overdue timer still gets its pump, but the clock must not step back to it.
    if (due > driver_->nowMs()) driver_->SetClock(due);
    // Pump stands first because || would skip it once quit is true.
    quit = Pump() || quit;
  }
  driver_->SetClock(target);
  return Pump() || quit;
}

uint64_t Bench::Now() const { return driver_->nowMs(); }

void Bench::MoveTo(int x, int y) {
  core::InputPointerMove(x, y);
  Pump();
}

void Bench::Press(MouseButton button) {
  core::InputPointerButton(button, true);
  Pump();
}

void Bench::Release(MouseButton button) {
  core::InputPointerButton(button, false);
  Pump();
}

void Bench::Click(int x, int y, MouseButton button) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

void Bench::DoubleClick(int x, int y) {
  Click(x, y);
  Click(x, y);
}

void Bench::Wheel(int delta) {
  core::InputWheel(delta);
  Pump();
}

void Bench::KeyDown(int vk, const std::u16string& text) {
  core::InputKey(vk, true, 0, false, text);
  Pump();
}

void Bench::KeyUp(int vk) {
  core::InputKey(vk, false);
  Pump();
}

void Bench::Key(int vk, const std::u16string& text) {
  KeyDown(vk, text);
  KeyUp(vk);
}

void Bench::Type(const std::u16string& text) {
  core::InputText(text);
  Pump();
}

bool Bench::DropFiles(int x, int y, const std::vector<std::u16string>& paths) {
  // The point may lie over a child window; the drop is delivered to its top-level window.
  HWND top = GetAncestor(WindowFromPoint(POINT{x, y}), GA_ROOT);
  if (!top) return false;
  bool taken = core::InputDropFiles(reinterpret_cast<uintptr_t>(top), x, y, paths);
  Pump();
  return taken;
}

void Bench::Reconfigure(HWND top, int x, int y, int width, int height) {
  // The window system keeps to the size limits the window gave it, as a window manager does.
  auto it = driver_->windows().find(reinterpret_cast<uintptr_t>(top));
  if (it != driver_->windows().end()) {
    const platform::NativeWindowDesc& d = it->second.desc;
    if (d.maxWidth > 0 && width > d.maxWidth) width = d.maxWidth;
    if (d.maxHeight > 0 && height > d.maxHeight) height = d.maxHeight;
    // The minimum is applied last and wins over a smaller maximum.
    if (width < d.minWidth) width = d.minWidth;
    if (height < d.minHeight) height = d.minHeight;
  }
  core::InputConfigured(reinterpret_cast<uintptr_t>(top), x, y, width, height);
  Pump();
}

uint32_t Bench::ScreenPixel(int x, int y) const {
  core::Image img = Screen();
  // The mask below keeps real colours to 24 bits, so this value cannot be mistaken for one.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0xFFFFFFFF;
  return img.At(x, y) & 0xFFFFFF;
}

}  // namespace zar::test
