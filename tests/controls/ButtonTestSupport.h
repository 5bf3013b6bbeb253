// Shared pieces of the button tests: the application on the headless bench with zr/buttons
// (the default skin and dialogs of buttons), pointer, button and key steps through the bench in
// a dialog's own coordinates, and crops of what reached a dialog's window.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "controls/ZARButtonCtrl.h"
#include "platform/core/CoreInspect.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::btntest {

using dlgtest::TestDialog;

class ButtonTest : public dlgtest::DialogTest {
 protected:
  const char* Resource() const override { return "zr/buttons"; }

 public:
  // Dialogs of the fixture lie at (40, 30) on the screen.
  static constexpr int kLeft = 40, kTop = 30;

  void Move(int x, int y) { bench_.MoveTo(kLeft + x, kTop + y); }
  // A button going down or up at a point of the dialog, through the bench: the pointer moves
  // there, the keys of the flags (Shift 0x4, Ctrl 0x8) are held around the button's change.
  bool Down(ZARDialog&, int x, int y, unsigned flags = 0, bool right = false) {
    Move(x, y);
    HoldKeys(flags, true);
    bench_.Press(right ? test::MouseButton::Right : test::MouseButton::Left);
    HoldKeys(flags, false);
    return true;
  }
  bool Up(ZARDialog&, int x, int y, unsigned flags = 0, bool right = false) {
    Move(x, y);
    HoldKeys(flags, true);
    bench_.Release(right ? test::MouseButton::Right : test::MouseButton::Left);
    HoldKeys(flags, false);
    return true;
  }
  void HoldKeys(unsigned flags, bool down) {
    for (const auto& key : {std::make_pair(0x4u, VK_SHIFT), std::make_pair(0x8u, VK_CONTROL)})
      if (flags & key.first) {
        if (down)
          bench_.KeyDown(key.second);
        else
          bench_.KeyUp(key.second);
      }
  }
  template <class T>
  static T* Get(ZARDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.GetControlFromID(id));
  }
  // What the dialog's window shows in the rectangle (dialog coordinates).
  core::Image Shown(ZARDialog& dialog, const ZARRect& rect) {
    const core::Image window = bench_.Window(dialog.GetSafeHwnd());
    core::Image crop;
    crop.width = rect.Width();
    crop.height = rect.Height();
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        crop.pixels.push_back(x < window.width && y < window.height ? window.At(x, y) : 0);
    return crop;
  }
  // A rectangle of a screen shot (screen coordinates).
  static core::Image Crop(const core::Image& shot, const RECT& area) {
    core::Image crop;
    crop.width = area.right - area.left;
    crop.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) crop.pixels.push_back(shot.At(x, y));
    return crop;
  }
  core::Image ShownControl(ZARDialog& dialog, int id) {
    return Shown(dialog, dialog.GetDlgItemRect(id));
  }
  // The control repainted in its present look by the paint cycle (a control's repaint erases
  // its own rectangle, which the first paint of the whole window does not).
  core::Image Repainted(ZARDialog& dialog, int id) {
    dialog.GetControlFromID(id)->MarkForRedraw();
    bench_.Pump();
    return ShownControl(dialog, id);
  }
  // The log of the dialog from the given line on, joined.
  static std::string LogFrom(const TestDialog& dialog, size_t first) {
    std::string all;
    for (size_t i = first; i < dialog.log.size(); ++i)
      all += (all.empty() ? "" : "; ") + dialog.log[i];
    return all;
  }
};

}  // namespace zar::btntest

namespace zar::core {
inline bool operator==(const Image& a, const Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
inline bool operator!=(const Image& a, const Image& b) { return !(a == b); }
}  // namespace zar::core
