// Push buttons driven as a user drives them on the bench: the pointer through the dialog's
// capture, the mouse buttons, the space bar and time on the virtual clock; what the dialog hears
// and what its window shows at each step.
#include "controls/ZARAutoRepeatButtonCtrl.h"
#include "controls/ZARTextButtonCtrl.h"
#include "platform/win/messages.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

// A dialog that tells whether OnOK runs while the button-up message is being handled, or later.
class RoadDialog : public TestDialog {
 public:
  using TestDialog::TestDialog;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_LBUTTONUP) return TestDialog::WindowProc(message, wParam, lParam);
    inButtonUp = true;
    const LRESULT result = TestDialog::WindowProc(message, wParam, lParam);
    inButtonUp = false;
    return result;
  }
  void OnOK() override { log.push_back(inButtonUp ? "OnOK in the button-up" : "OnOK"); }
  bool inButtonUp = false;
};

TEST_F(ButtonTest, TheRoadOfAClickOnOK) {
  auto dialog = std::make_unique<RoadDialog>(1);
  ASSERT_TRUE(dialog->Create(WS_POPUP));
  bench_.Pump();
  auto* ok = Get<ZARTextButtonCtrl>(*dialog, 1);
  ASSERT_NE(ok, nullptr);
  const core::Image plain = Repainted(*dialog, 1);
  size_t mark = dialog->log.size();

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* heard;  // the dialog's log lines the step adds
    int capture;
    int focus;
    ZARButtonCtrl::EButtonState look;
  };
  const Step steps[] = {
      {"the pointer enters", [&] { Move(50, 48); }, "Message 9 1 1 true", 1, -1,
       ZARButtonCtrl::ButtonHover},
      {"it moves inside", [&] { Move(60, 50); }, "", 1, -1, ZARButtonCtrl::ButtonHover},
      {"the left button goes down", [&] { Down(*dialog, 60, 50); }, "", 1, 1,
       ZARButtonCtrl::ButtonPressed},
      {"it comes up inside: code 1 reaches OnOK at the idle step after the button-up",
       [&] { Up(*dialog, 60, 50); }, "OnOK", 1, 1, ZARButtonCtrl::ButtonNormal},
      {"the pointer leaves", [&] { Move(10, 100); }, "Message 9 1 0 true", -1, 1,
       ZARButtonCtrl::ButtonNormal},
  };
  core::Image hover, pressed;
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(LogFrom(*dialog, mark), step.heard) << step.what;
    mark = dialog->log.size();
    EXPECT_EQ(dialog->GetCapture(), step.capture) << step.what;
    ZARControl* focus = dialog->GetFocusControl();
    EXPECT_EQ(focus ? focus->GetControlID() : -1, step.focus) << step.what;
    EXPECT_EQ(ok->CurrentState(), step.look) << step.what;
    // The window shows the look: the plain one exactly when the look is normal.
    const core::Image shown = ShownControl(*dialog, 1);
    EXPECT_EQ(shown == plain, step.look == ZARButtonCtrl::ButtonNormal) << step.what;
    if (step.look == ZARButtonCtrl::ButtonHover) hover = shown;
    if (step.look == ZARButtonCtrl::ButtonPressed) pressed = shown;
  }
  EXPECT_NE(hover, pressed);
  EXPECT_EQ(ok->IsToggleDown(), 1) << "a push button flips its toggle state all the same";
  EXPECT_FALSE(ok->IsDown()) << "and reports only its press";
}

TEST_F(ButtonTest, UnderCaptureThePointerMovesFromOneButtonToTheNext) {
  auto dialog = Open(1);
  const size_t mark = dialog->log.size();
  Move(50, 48);
  // Straight from OK to Cancel: OK lets the capture go, then Cancel takes it.
  Move(150, 48);
  Move(150, 50);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 1 1 true; Message 9 1 0 true; Message 9 2 1 true");
  EXPECT_EQ(dialog->GetCapture(), 2);
  EXPECT_EQ(Get<ZARButtonCtrl>(*dialog, 1)->CurrentState(), ZARButtonCtrl::ButtonNormal);
  EXPECT_EQ(Get<ZARButtonCtrl>(*dialog, 2)->CurrentState(), ZARButtonCtrl::ButtonHover);
}

TEST_F(ButtonTest, APressReleasedOutsideDoesNothing) {
  auto dialog = Open(1);
  auto* ok = Get<ZARButtonCtrl>(*dialog, 1);
  Move(50, 48);
  Down(*dialog, 50, 48);
  ASSERT_TRUE(ok->IsPressed());
  // Leaving while pressed cancels the press: the capture goes, the release finds no button.
  const size_t mark = dialog->log.size();
  Move(50, 100);
  EXPECT_FALSE(ok->IsPressed());
  EXPECT_EQ(dialog->GetCapture(), -1);
  Up(*dialog, 50, 100);
  bench_.Pump();
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 1 0 true");
  EXPECT_EQ(ok->IsToggleDown(), 0);
}

TEST_F(ButtonTest, AReleaseOutsideTheButtonWhileItHoldsTheCaptureRunsNoAction) {
  auto dialog = Open(1);
  auto* ok = Get<ZARButtonCtrl>(*dialog, 1);
  Move(50, 48);
  Down(*dialog, 50, 48);
  // The release reaches the button through the capture at a point outside it.
  const size_t mark = dialog->log.size();
  ok->OnLButtonUp(0, ZARPoint(150, 100));
  bench_.Pump();
  EXPECT_EQ(LogFrom(*dialog, mark), "");
  EXPECT_FALSE(ok->IsPressed());
  EXPECT_EQ(ok->CurrentState(), ZARButtonCtrl::ButtonNormal);
}

TEST_F(ButtonTest, TheSpaceBarPressesTheFocusButton) {
  auto dialog = Open(1);
  auto* cancel = Get<ZARButtonCtrl>(*dialog, 2);
  ASSERT_TRUE(cancel->SetFocus());
  const core::Image plain = Repainted(*dialog, 2);
  const size_t mark = dialog->log.size();
  bench_.KeyDown(VK_SPACE);
  EXPECT_TRUE(cancel->IsPressed());
  EXPECT_NE(ShownControl(*dialog, 2), plain) << "the pressed look, drawn at once";
  // A repeated key-down changes nothing; the release is the action.
  bench_.KeyDown(VK_SPACE);
  bench_.KeyUp(VK_SPACE);
  bench_.Pump();
  EXPECT_EQ(LogFrom(*dialog, mark), "OnCancel");
  EXPECT_FALSE(cancel->IsPressed());
  EXPECT_EQ(ShownControl(*dialog, 2), plain);
}

TEST_F(ButtonTest, AToggleButtonShowsItsState) {
  auto dialog = Open(1);
  auto* toggle = Get<ZARButtonCtrl>(*dialog, 30);
  ASSERT_TRUE(toggle->IsToggle());
  const core::Image up = Repainted(*dialog, 30);
  dialog->CheckDlgButton(30, 1);
  bench_.Pump();
  EXPECT_EQ(dialog->IsDlgButtonChecked(30), 1u);
  EXPECT_EQ(toggle->CurrentState(), ZARButtonCtrl::ButtonToggledDown);
  const core::Image down = ShownControl(*dialog, 30);
  EXPECT_NE(down, up);
  // A click flips it back.
  Move(50, 78);
  Down(*dialog, 50, 78);
  Up(*dialog, 50, 78);
  bench_.Pump();
  EXPECT_EQ(dialog->IsDlgButtonChecked(30), 0u);
  EXPECT_EQ(dialog->log.back(), "Message 1 30 0 true");
  // SetToggle stores the state, not the property, and marks nothing.
  toggle->SetToggle(true);
  EXPECT_TRUE(toggle->IsToggle());
  EXPECT_EQ(toggle->IsToggleDown(), 1);
  // Any other non-zero value is reported as 2.
  toggle->SetToggleState(5);
  EXPECT_EQ(dialog->IsDlgButtonChecked(30), 2u);
  // A push button is no toggle button: CheckDlgButton leaves it.
  dialog->CheckDlgButton(1, 1);
  EXPECT_EQ(Get<ZARButtonCtrl>(*dialog, 1)->IsToggleDown(), 0);
}

TEST_F(ButtonTest, AnAutoRepeatButtonReportsWhileItIsHeld) {
  auto dialog = Open(1);
  auto* repeat = Get<ZARAutoRepeatButtonCtrl>(*dialog, 31);
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(dialog->GetDlgItemRect(31), ZARRect(120, 70, 160, 89)) << "19 rows high";
  EXPECT_EQ(repeat->GetText(), ZARString("+"));
  Move(130, 80);
  size_t mark = dialog->log.size();
  Down(*dialog, 130, 80);
  const core::Image pressed = ShownControl(*dialog, 31);
  struct Tick {
    int ms;
    const char* heard;
    bool blink;
  };
  const Tick ticks[] = {{99, "", false},
                        {1, "Message 8 31 1 true", true},
                        {100, "Message 8 31 2 true", false},
                        {150, "Message 8 31 3 true", true}};
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 8 31 0 true");
  mark = dialog->log.size();
  for (const Tick& tick : ticks) {
    bench_.Advance(tick.ms);
    EXPECT_EQ(LogFrom(*dialog, mark), tick.heard) << "after " << tick.ms << " ms";
    mark = dialog->log.size();
    EXPECT_EQ(repeat->IsBlinking(), tick.blink);
    // The face alternates between the highlighted and the pressed part.
    EXPECT_EQ(ShownControl(*dialog, 31) == pressed, !tick.blink) << "after " << tick.ms << " ms";
  }
  Up(*dialog, 130, 80);
  bench_.Pump();
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 8 31 -1 true") << "no action on a release";
  EXPECT_FALSE(repeat->IsBlinking());
  // The timer is gone.
  mark = dialog->log.size();
  bench_.Advance(300);
  EXPECT_EQ(LogFrom(*dialog, mark), "");
}

TEST_F(ButtonTest, LeavingAnAutoRepeatButtonStopsItWithoutTheLastReport) {
  auto dialog = Open(1);
  Move(130, 80);
  Down(*dialog, 130, 80);
  bench_.Advance(100);
  const size_t mark = dialog->log.size();
  Move(130, 110);
  bench_.Advance(300);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 31 0 true");
  EXPECT_EQ(Get<ZARAutoRepeatButtonCtrl>(*dialog, 31)->GetRepeatCount(), 0);
}

// A dialog that deletes control 30 when its message WM_USER + 7 arrives.
class DeletingDialog : public TestDialog {
 public:
  using TestDialog::TestDialog;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 7) {
      if (ZARControl* control = GetControlFromID(30)) {
        RemoveControl(control);
        delete control;
        log.push_back("deleted 30");
      }
      return 0;
    }
    return TestDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ButtonTest, AMessageDispatchedByTheActionMayDeleteTheButton) {
  // The action dispatches the messages already waiting; one of them deletes the button whose
  // release is running. The button has finished with itself by then (the sanitizer watches).
  const std::function<void(ButtonTest&, ZARDialog&, ZARButtonCtrl*)> releases[] = {
      [](ButtonTest&, ZARDialog&, ZARButtonCtrl* button) {
        button->OnKeyDown(VK_SPACE, 1, 0);
        ::PostMessageA(button->GetParentDialog()->GetSafeHwnd(), WM_USER + 7, 0, 0);
        button->OnKeyUp(VK_SPACE, 1, 0);
      },
      [](ButtonTest& test, ZARDialog& dialog, ZARButtonCtrl* button) {
        test.Move(50, 78);
        test.Down(dialog, 50, 78);
        ::PostMessageA(dialog.GetSafeHwnd(), WM_USER + 7, 0, 0);
        button->OnLButtonUp(0, ZARPoint(50, 78));
      },
  };
  for (const auto& release : releases) {
    auto dialog = std::make_unique<DeletingDialog>(1);
    ASSERT_TRUE(dialog->Create(WS_POPUP));
    bench_.Pump();
    auto* toggle = Get<ZARButtonCtrl>(*dialog, 30);
    ASSERT_TRUE(toggle->SetFocus());
    release(*this, *dialog, toggle);
    EXPECT_EQ(dialog->GetControlFromID(30), nullptr);
    EXPECT_EQ(dialog->log.back(), "deleted 30");
    // The delayed notification of the deleted button still arrives, with its identifier.
    ::PostMessageA(dialog->GetSafeHwnd(), WM_NULL, 0, 0);
    bench_.Pump();
    EXPECT_EQ(dialog->log.back(), "Message 1 30 0 true");
    Move(200, 200);
  }
}

}  // namespace
}  // namespace zar::btntest
