// Shared pieces of the dialog input tests: a block that logs the input it is given and answers as
// the test asks, a block that behaves as a push button does (press takes the capture, a release
// inside posts the action), a dialog whose flags the test sets, and a fixture that turns the
// steps of an event script into bench input.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/InputSink.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {

// Logs "<id> <event> (x,y)" into a log the blocks of a test share; each handler returns `pass`
// (true: the event goes on) unless the test says otherwise.
class InputBlock : public TestBlock {
 public:
  InputBlock(ZARDialog* dialog, int id, const ZARRect& rect,
             std::shared_ptr<std::vector<std::string>> sharedLog, int flags = 0)
      : TestBlock(dialog, id, rect), input(std::move(sharedLog)) {
    SetFlags(flags);
    if (flags & StyleDisabled) Enable(false);
  }
  bool OnLButtonDown(unsigned, ZARPoint p) override { return Log("LDown", p); }
  bool OnLButtonUp(unsigned, ZARPoint p) override { return Log("LUp", p); }
  bool OnLButtonDblClk(unsigned, ZARPoint p) override { return Log("LDbl", p); }
  bool OnRButtonDown(unsigned, ZARPoint p) override { return Log("RDown", p); }
  bool OnRButtonUp(unsigned, ZARPoint p) override { return Log("RUp", p); }
  bool OnMouseMove(unsigned, ZARPoint p) override { return Log("Move", p); }
  bool OnKeyDown(unsigned key, unsigned, unsigned) override {
    input->push_back(std::to_string(GetControlID()) + " Key " + std::to_string(key));
    return key != consumedKey;
  }

  std::shared_ptr<std::vector<std::string>> input;
  bool pass = true;
  unsigned consumedKey = 0;

 protected:
  bool Log(const char* what, ZARPoint p) {
    input->push_back(std::to_string(GetControlID()) + " " + what + " " + wndtest::ProbeWnd::Pt(p));
    return pass;
  }
};

// A push button in small: the press takes the capture and shows pressed, every move goes to it
// while it holds the capture, and a release inside its rectangle posts the action (code 1) as a
// delayed notification; a release outside only lets go.
class PressBlock : public InputBlock {
 public:
  using InputBlock::InputBlock;
  bool OnLButtonDown(unsigned flags, ZARPoint p) override {
    InputBlock::OnLButtonDown(flags, p);
    SetCapture();
    pressed = true;
    MarkForRedraw();
    return false;
  }
  bool OnMouseMove(unsigned flags, ZARPoint p) override {
    InputBlock::OnMouseMove(flags, p);
    return false;
  }
  bool OnLButtonUp(unsigned flags, ZARPoint p) override {
    InputBlock::OnLButtonUp(flags, p);
    if (!pressed) return false;
    pressed = false;
    MarkForRedraw();
    ReleaseCapture();
    if (m_rect.PtInRect(p)) PostDelayedNotification(1, nullptr);
    return false;
  }
  bool HandlesFocus() const override { return IsVisible() && IsEnabled(); }
  bool pressed = false;
};

// A dialog whose flags the test chooses after the load.
class FlagDialog : public TestDialog {
 public:
  using TestDialog::TestDialog;
  void SetFlags(int flags) { m_nFlags = flags; }
};

class InputTest : public DialogTest {
 protected:
  void TearDown() override {
    bench_.driver().SetIdleHook(nullptr);
    DialogTest::TearDown();
  }
  std::unique_ptr<FlagDialog> OpenFlagDialog(int number, ZARWnd* parent = nullptr,
                                            int style = WS_POPUP) {
    auto dialog = std::make_unique<FlagDialog>(number, parent);
    EXPECT_TRUE(dialog->Create(style)) << "dialog " << number;
    bench_.Pump();
    return dialog;
  }
  // The lines logged since the last call.
  std::string Take() {
    std::string all = Joined(*input);
    input->clear();
    return all;
  }
  // A left press at a screen point whose drag detection sees the pointer move 3 pixels down and
  // right at once (injected while the detection waits, which consumes it): the press starts a
  // drag, and the moves that follow drag the window.
  void PressAndDrag(int x, int y) {
    const int toX = x + 3, toY = y + 3;
    bench_.MoveTo(x, y);
    bool fed = false;
    bench_.driver().SetIdleHook([&] {
      if (fed) return false;
      fed = true;
      core::InputPointerMove(toX, toY);
      return true;
    });
    bench_.Press();
    bench_.driver().SetIdleHook(nullptr);
  }
  std::shared_ptr<std::vector<std::string>> input = std::make_shared<std::vector<std::string>>();
};

}  // namespace zar::dlgtest
