// A dialog run modally on the platform's pieces, in the order the library's modal run uses them:
// the owner disabled, a "#32770" window created for it, RunModalLoop with the dialog's idle
// timer, EndModalLoop and EndDialog from inside, then hide without activation, enable the owner,
// activate it, destroy the dialog. Timers, paints and idle steps go on inside the loop, the
// disabled owner takes no input, and the owner ends up enabled, active and focused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/core/InputSink.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"

namespace {

using Log = std::vector<std::string>;

constexpr UINT_PTR kIdleTimer = 2;  // the dialog's idle step, every millisecond (as asked)
constexpr UINT_PTR kEndTimer = 5;   // the "user" ends the dialog after 60 ms

std::string Name(UINT message) {
  switch (message) {
    case WM_ENABLE: return "WM_ENABLE";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    default: return "";
  }
}

// Logs what an owner or a bystander hears of activation, enabling, focus and input.
class CWatchedWnd : public CWnd {
 public:
  CWatchedWnd(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::string name = Name(message);
    // The focus messages name the other window; only the state of the others is logged.
    const bool focus = message == WM_SETFOCUS || message == WM_KILLFOCUS;
    if (!name.empty() && message != WM_SHOWWINDOW)
      m_log->push_back(m_name + " " + name + (focus ? "" : " " + std::to_string(LOWORD(wParam))));
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  Log* m_log;
  std::string m_name;
};

// The dialog: counts its idle steps, paints and idle messages, and ends itself from a timer the
// way the library's EndDialog does (the loop's result first, then the platform dialog).
class CDialogWnd : public CWnd {
 public:
  int idleSteps = 0, paints = 0, kicks = 0;
  bool activeWhenEnded = false;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kIdleTimer) {
      ++idleSteps;
      return 0;
    }
    if (message == WM_TIMER && wParam == kEndTimer) {
      KillTimer(kEndTimer);
      EndModalLoop(7);
      ::EndDialog(m_hWnd, 7);
      activeWhenEnded = ::GetActiveWindow() == m_hWnd;
      return 0;
    }
    if (message == WM_PAINT) ++paints;
    if (message == WM_KICKIDLE) {
      ++kicks;
      return FALSE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class AfxModalDialog : public ::testing::Test {
 protected:
  zar::test::Bench bench_;
};

TEST_F(AfxModalDialog, RunsWithTimersPaintsAndIdleStepsAndGivesTheOwnerBackInOrder) {
  Log log;
  CWinApp app;
  CWatchedWnd owner(&log, "owner"), other(&log, "other");
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner",
                             static_cast<DWORD>(WS_POPUP | WS_VISIBLE), 0, 0, 300, 300, nullptr,
                             nullptr));
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other",
                             static_cast<DWORD>(WS_POPUP | WS_VISIBLE), 400, 0, 200, 200, nullptr,
                             nullptr));
  ::SetActiveWindow(owner.m_hWnd);
  ::SetWindowPos(other.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  bench_.Pump();
  ASSERT_EQ(::GetActiveWindow(), owner.m_hWnd);
  log.clear();

  // The modal run, as the library's dialog runs it.
  app.EnableModeless(FALSE);
  const bool ownerWasEnabled = owner.IsWindowEnabled() != FALSE;
  if (ownerWasEnabled) owner.EnableWindow(FALSE);
  CDialogWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, "#32770", "dialog", static_cast<DWORD>(WS_POPUP), 50, 50, 200,
                              150, owner.m_hWnd, nullptr));
  dialog.SetTimer(kIdleTimer, 1);
  dialog.SetTimer(kEndTimer, 60);
  // The user clicks the disabled owner and types while the dialog runs.
  int waits = 0;
  bench_.driver().SetIdleHook([&] {
    if (++waits != 2) return false;
    zar::core::InputPointerMove(20, 20);
    zar::core::InputPointerButton(zar::core::MouseButton::Left, true);
    zar::core::InputPointerButton(zar::core::MouseButton::Left, false);
    zar::core::InputKey('A', true);
    zar::core::InputKey('A', false);
    return true;
  });
  const uint64_t start = bench_.Now();
  const int result = dialog.RunModalLoop(MLF_SHOWONIDLE);
  bench_.driver().SetIdleHook(nullptr);
  const bool wasActive = ::GetActiveWindow() == dialog.m_hWnd;
  dialog.SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ownerWasEnabled) owner.EnableWindow(TRUE);
  if (wasActive) owner.SetActiveWindow();
  dialog.DestroyWindow();
  app.EnableModeless(TRUE);

  EXPECT_EQ(result, 7);
  ASSERT_GE(waits, 2) << "the click and the keys were given while the loop ran";
  EXPECT_GE(bench_.Now() - start, 60u);
  EXPECT_GE(dialog.idleSteps, 3) << "the idle timer kept running in the loop";
  EXPECT_GE(dialog.paints, 1) << "the dialog was shown and painted in the loop";
  EXPECT_GE(dialog.kicks, 1);
  EXPECT_TRUE(dialog.activeWhenEnded) << "EndDialog left the activation to the loop's end";
  EXPECT_TRUE(wasActive);
  EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
  EXPECT_EQ(::GetFocus(), owner.m_hWnd);
  EXPECT_TRUE(owner.IsWindowEnabled());
  // Disabled first (a disabled window keeps no focus); then nothing of the click or the keys;
  // enabled again before it is activated, so that it takes the focus as it is activated. The
  // other window, nearer the top than the owner, never took the activation.
  EXPECT_EQ(log, (Log{"owner WM_KILLFOCUS", "owner WM_ENABLE 0", "owner WM_NCACTIVATE 0",
                      "owner WM_ACTIVATE 0", "owner WM_ENABLE 1", "owner WM_NCACTIVATE 1",
                      "owner WM_ACTIVATE 1", "owner WM_SETFOCUS"}));
}

}  // namespace
