// Modal dialogs: the run returns EndDialog's value; delayed notifications of other windows keep
// flowing while it runs; the owner is disabled meanwhile and enabled (then activated) when it
// ends; the keys a modal dialog leaves beep; a close request from the window system becomes the
// cancel command, not OnCancel.
#include <deque>

#include "platform/core/CoreState.h"
#include "tests/window/DialogInputSupport.h"

namespace zar::dlgtest {
namespace {

using Step = std::function<void()>;

// A modal dialog that ends itself with 42 when its button's action arrives, and logs what its
// message map receives.
class ModalDialog : public FlagDialog {
 public:
  using FlagDialog::FlagDialog;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override {
    TestDialog::ProcessZARMessage(code, id, data, flag);
    if (code == 1 && id == 50) EndDialog(42);
    return true;
  }
  void SetupWindow() override {
    button = new PressBlock(this, 50, ZARRect(20, 30, 80, 70), shared);
    AddControl(button);
  }
  std::shared_ptr<std::vector<std::string>> shared;
  PressBlock* button = nullptr;
};

// An owner that logs when it is disabled and enabled, beside its activation.
class Owner : public wndtest::ProbeWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENABLE) Log("Enable " + std::to_string(wParam));
    return ProbeWnd::WindowProc(message, wParam, lParam);
  }
};

class ModalScriptTest : public InputTest {
 protected:
  // Runs the dialog modally; each time its loop waits, the next step runs. A loop still running
  // when the steps are spent (and some time has passed) is ended with -99.
  int RunModal(ModalDialog& dialog, std::vector<Step> steps) {
    std::deque<Step> script(steps.begin(), steps.end());
    int idle = 0;
    bench_.driver().SetIdleHook([&] {
      ++idle;
      if (!script.empty()) {
        Step next = script.front();
        script.pop_front();
        // A pause lets the wait's time pass (the timers fire); input is fed at once.
        if (!next) return false;
        next();
        return true;
      }
      if (idle > 5000 && dialog.GetSafeHwnd()) dialog.EndDialog(-99);
      return false;
    });
    const int result = dialog.DoModal(WS_POPUP);
    bench_.driver().SetIdleHook(nullptr);
    EXPECT_TRUE(script.empty()) << "the dialog ended before its script did";
    return result;
  }
  // Input as the user gives it while the loop runs (no pumping of our own: the loop pumps).
  static Step Move(int x, int y) { return [=] { core::InputPointerMove(x, y); }; }
  static Step Button(bool down) {
    return [=] { core::InputPointerButton(core::MouseButton::Left, down); };
  }
  static Step Key(int vk) {
    return [=] {
      core::InputKey(vk, true);
      core::InputKey(vk, false);
    };
  }
  static Step Wait() { return nullptr; }
};

TEST_F(ModalScriptTest, ReturnsEndDialogsValueWhileDelayedNotificationsKeepFlowing) {
  Owner owner;
  ASSERT_TRUE(owner.CreateTop(ZARRect(0, 0, 400, 300), "owner"));
  // Another dialog, modeless, whose delayed notifications must not wait for the modal one.
  auto other = OpenFlagDialog(4);
  other->log.clear();
  ModalDialog dialog(1, &owner);
  dialog.shared = input;
  std::vector<std::string> seen;
  auto note = [&](const char* when) {
    seen.push_back(std::string(when) + (owner.IsWindowEnabled() ? " owner enabled" : " owner disabled"));
  };
  // Dialog 1 sits at (40, 30); its button at (20, 30) in it.
  const int result = RunModal(dialog, {
      [&] { note("running"); },
      [&] { other->PostDelayedNotification(7, 3, nullptr); },
      Wait(), Wait(), Wait(),
      [&] {
        EXPECT_EQ(Joined(other->log), "Message 7 3 0 true") << "delivered while the dialog runs";
        EXPECT_TRUE(dialog.IsWindowVisible()) << "shown when the loop first idled";
        EXPECT_EQ(CWnd::GetActiveWindow(), &dialog);
      },
      Move(40 + 30, 30 + 40), Button(true), Wait(), Button(false),
  });
  EXPECT_EQ(result, 42);
  note("ended");
  EXPECT_EQ(Joined(seen), "running owner disabled; ended owner enabled");
  EXPECT_EQ(Joined(dialog.log), "InitDone; Message 1 50 0 true");
  EXPECT_FALSE(dialog.IsWindow()) << "the window is destroyed when the run ends";
  EXPECT_EQ(CWnd::GetActiveWindow(), &owner) << "the owner is active again";
  // (The other dialog took the activation when it opened.) Disabled when the run begins; enabled
  // before it takes the activation back, so that it can take it.
  EXPECT_EQ(owner.Only({"Enable", "Activated"}),
            "Activated 1; Activated 0; Enable 0; Enable 1; Activated 1");
  EXPECT_FALSE(dialog.IsModal());
}

TEST_F(ModalScriptTest, AModalDialogBeepsForKeysItLeavesAndStillGivesF1ToHelp) {
  wndtest::ProbeWnd owner;
  ASSERT_TRUE(owner.CreateTop(ZARRect(0, 0, 400, 300), "owner"));
  ModalDialog dialog(1, &owner);
  dialog.shared = input;
  dialog.SetHelpContext(7);
  int beepsBefore = 0;
  const int result = RunModal(dialog, {
      [&] { beepsBefore = bench_.driver().beeps(); },
      Key('A'), Key(16), Key(112), Wait(),
      [&] {
        EXPECT_EQ(bench_.driver().beeps() - beepsBefore, 2) << "A and F1 beep, Shift does not";
        ASSERT_EQ(bench_.driver().helpRequests().size(), 1u) << "F1 still shows help";
        dialog.EndDialog(5);
      },
  });
  EXPECT_EQ(result, 5);
}

TEST_F(ModalScriptTest, ACloseRequestBecomesTheCancelCommandNotOnCancel) {
  wndtest::ProbeWnd owner;
  ASSERT_TRUE(owner.CreateTop(ZARRect(0, 0, 400, 300), "owner"));
  ModalDialog dialog(1, &owner);
  dialog.shared = input;
  const int result = RunModal(dialog, {
      Wait(),
      [&] { core::InputCloseRequest(core::NativeId(dialog.GetSafeHwnd())); },
      Wait(), Wait(),
      [&] {
        EXPECT_TRUE(dialog.IsWindowVisible()) << "the dialog stays open";
        EXPECT_EQ(Joined(dialog.log), "InitDone; Message 2 2 0 true");
        dialog.EndDialog(IDCANCEL);
      },
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Joined(dialog.log), "InitDone; Message 2 2 0 true") << "OnCancel never ran";
}

TEST_F(ModalScriptTest, WithoutAnOwnerOrMainWindowTheRunStillEndsWithItsValue) {
  ModalDialog dialog(1);
  dialog.shared = input;
  const int result = RunModal(dialog, {Wait(), [&] { dialog.EndDialog(3); }});
  EXPECT_EQ(result, 3);
}

TEST_F(InputTest, EndDialogOfAModelessDialogDestroysItsWindow) {
  auto dialog = OpenFlagDialog(1);
  dialog->EndDialog(1);
  EXPECT_FALSE(dialog->IsWindow());
}

}  // namespace
}  // namespace zar::dlgtest
