// CWinApp and the modal loop on the headless window manager: the order of the message loop
// (PreTranslateMessage, dispatch, idle counts, WM_QUIT), the framework's start, the window
// classes it registers, and CWnd::RunModalLoop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/CPoint.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/WndMessageMap.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"

namespace {

using Log = std::vector<std::string>;

// Numbers above WM_USER are free for private use, so these do not collide with system messages.
constexpr UINT WM_FIRST = WM_USER + 1;
constexpr UINT WM_SECOND = WM_USER + 2;
constexpr UINT WM_THIRD = WM_USER + 3;
constexpr UINT WM_QUIT_WITH_3 = WM_USER + 4;  // the window posts WM_QUIT with code 3

std::string Name(UINT message) {
  switch (message) {
    case WM_FIRST: return "first";
    case WM_SECOND: return "second";
    case WM_THIRD: return "third";
    case WM_QUIT_WITH_3: return "quit-with-3";
    case WM_TIMER: return "timer";
    default: return "?";
  }
}

// Relies on Name giving "?" for whatever it does not list. Filtering this way keeps creation,
// paint and other system messages out of the logs, which the tests compare exactly.
bool Interesting(UINT message) { return Name(message) != "?"; }

// Logs idle calls, pre-translation and exit; OnIdle asks for more until m_idleLimit.
class CTestApp : public CWinApp {
 public:
  explicit CTestApp(Log* log) : m_log(log) {}
  // The highest count that gets an idle call: with 2 the log shows idle 0, 1 and 2, with 0 just
  // idle 0.
  LONG m_idleLimit = 2;
  // Zero is WM_NULL, which these tests do not post, so by default nothing is swallowed.
  UINT m_swallow = 0;

  BOOL OnIdle(LONG lCount) override {
    m_log->push_back("idle " + std::to_string(lCount));
    // The base class does its idle work, but its answer is dropped: m_idleLimit alone decides
    // whether another step follows.
    CWinApp::OnIdle(lCount);
    return lCount < m_idleLimit;
  }
  // Does not call the base class, so the default walk over the windows is off under this
  // application. Returning TRUE keeps the message from being dispatched.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (Interesting(pMsg->message)) m_log->push_back("pre " + Name(pMsg->message));
    return pMsg->message == m_swallow;
  }
  int ExitInstance() override {
    m_log->push_back("exit");
    return CWinApp::ExitInstance();
  }

 private:
  // Borrowed. The tests declare the log before the application and the windows, so it is destroyed
  // after them.
  Log* m_log;
};

// Logs dispatched messages; one of them posts a quit.
class CLogWnd : public CWnd {
 public:
  explicit CLogWnd(Log* log, std::string name = "") : m_log(log), m_name(std::move(name)) {}
  // Applies to whatever message comes by, including those that are not logged.
  BOOL m_swallowInPreTranslate = FALSE;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (Interesting(pMsg->message)) m_log->push_back(m_name + " pre " + Name(pMsg->message));
    return m_swallowInPreTranslate;
  }

 protected:
  // One handler serves four messages. Its parameters do not carry the message number, so it is
  // taken from GetCurrentMessage.
  afx_msg LRESULT OnLogged(WPARAM, LPARAM) {
    const MSG* msg = GetCurrentMessage();
    // A window without a name logs "dispatch first", one named child logs "child dispatch first".
    m_log->push_back((m_name.empty() ? "" : m_name + " ") + "dispatch " + Name(msg->message));
    if (msg->message == WM_QUIT_WITH_3) PostQuitMessage(3);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  Log* m_log;
  std::string m_name;
};

BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
  ON_MESSAGE(WM_FIRST, &CLogWnd::OnLogged)
  ON_MESSAGE(WM_SECOND, &CLogWnd::OnLogged)
  ON_MESSAGE(WM_THIRD, &CLogWnd::OnLogged)
  ON_MESSAGE(WM_QUIT_WITH_3, &CLogWnd::OnLogged)
END_MESSAGE_MAP()

BOOL CreatePopup(CWnd& wnd, DWORD style = static_cast<DWORD>(WS_POPUP), HWND owner = nullptr) {
  // The default style lacks WS_VISIBLE, so the window stays hidden unless a test asks otherwise.
  return wnd.CreateEx(0, AfxRegisterWndClass(0), "test", style, 10, 20, 200, 100, owner, nullptr);
}

class AfxApp : public ::testing::Test {
 protected:
  // As a fixture member the bench is built before the test body and destroyed after it, so it
  // outlives the windows and applications declared there.
  zar::test::Bench bench_;
};

TEST_F(AfxApp, AQuitPostedBeforeTheLoopEndsItAtOnceWithItsCode) {
  PostQuitMessage(7);  // before the application exists, as from a global constructor
  Log log;
  CTestApp app(&log);
  EXPECT_EQ(7, app.Run());
  // Neither an idle step nor a message is logged, yet ExitInstance still runs.
  EXPECT_EQ(Log({"exit"}), log);
}

TEST_F(AfxApp, AQuitPostedByAHandlerEndsRunWithItsCode) {
  Log log;
  CTestApp app(&log);
  app.m_idleLimit = 0;
  CLogWnd wnd(&log);
  ASSERT_TRUE(CreatePopup(wnd));
  wnd.PostMessage(WM_QUIT_WITH_3);
  // Already queued when the handler for the message before it posts the quit. WM_QUIT is held back
  // until the posted messages are taken, so this one is still dispatched. No idle entry appears
  // because there is something to fetch at each look.
  wnd.PostMessage(WM_FIRST);
  EXPECT_EQ(3, app.Run());
  // The quit comes after the message posted before it.
  EXPECT_EQ(Log({"pre quit-with-3", "dispatch quit-with-3", "pre first", "dispatch first", "exit"}),
            log);
}

TEST_F(AfxApp, PreTranslateMessageSeesEveryMessageFirstAndMaySwallowIt) {
  Log log;
  CTestApp app(&log);
  app.m_idleLimit = 0;
  app.m_swallow = WM_SECOND;
  CLogWnd wnd(&log);
  ASSERT_TRUE(CreatePopup(wnd));
  wnd.PostMessage(WM_FIRST);
  wnd.PostMessage(WM_SECOND);
  wnd.PostMessage(WM_THIRD);
  // FALSE means the loop ran dry without meeting WM_QUIT. The swallowed message leaves "pre
  // second" with no dispatch after it, and the single "idle 0" follows from the limit of 0.
  EXPECT_FALSE(app.RunUntilIdle());
  EXPECT_EQ(Log({"pre first", "dispatch first", "pre second", "pre third", "dispatch third",
                 "idle 0"}),
            log);
}

TEST_F(AfxApp, IdleCountsGrowUntilRefusedAndRestartAfterAMessage) {
  Log log;
  CTestApp app(&log);
  CLogWnd wnd(&log);
  // Visible, so that the window can receive paints. They leave no trace in the log because
  // Interesting filters them out.
  ASSERT_TRUE(CreatePopup(wnd, static_cast<DWORD>(WS_POPUP | WS_VISIBLE)));
  EXPECT_FALSE(app.RunUntilIdle());
  EXPECT_EQ(Log({"idle 0", "idle 1", "idle 2"}), log);

  // Blocked: no more idle calls until something arrives.
  log.clear();
  // The refusal at count 2 is remembered between calls, so a second run on an empty queue makes no
  // idle call.
  EXPECT_FALSE(app.RunUntilIdle());
  EXPECT_TRUE(log.empty());

  // A posted message starts a new idle period, and the count begins again at 0.
  wnd.PostMessage(WM_FIRST);
  EXPECT_FALSE(app.RunUntilIdle());
  EXPECT_EQ(Log({"pre first", "dispatch first", "idle 0", "idle 1", "idle 2"}), log);

  // A paint does not end the idle period.
  log.clear();
  wnd.Invalidate();
  EXPECT_FALSE(app.RunUntilIdle());
  RECT update;
  // No update region is left, so the paint was really handled. The empty log below therefore means
  // that a paint restarts no idle calls, not that none arrived.
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &update, FALSE));
  EXPECT_TRUE(log.empty());
}

TEST_F(AfxApp, DefaultIdleStepAsksForMoreOnlyAtCountZero) {
  CWinApp app;
  // Left to itself, the default gives two idle steps in a period: count 0 asks for another and
  // count 1 declines.
  const std::pair<LONG, BOOL> cases[] = {{0, TRUE}, {1, FALSE}, {2, FALSE}, {100, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(c.second, app.OnIdle(c.first)) << c.first;
}

TEST_F(AfxApp, IdleMessagesAreThoseThatCanChangeState) {
  CWinApp app;
  struct Case {
    UINT message;
    POINT pt;
    BOOL idle;
  };
  // The order of the rows matters, because one application remembers the last pointer position
  // across them. The first move to (5, 5) counts and its repeat does not. The key press in between
  // does not reset the memory, so the third move to (5, 5) is refused as well, while (6, 5) counts
  // again.
  const Case cases[] = {
      {WM_PAINT, {0, 0}, FALSE},
      {0x0118, {0, 0}, FALSE},  // the caret's timer
      {WM_TIMER, {0, 0}, TRUE},
      {WM_USER, {0, 0}, TRUE},
      {WM_MOUSEMOVE, {5, 5}, TRUE},
      {WM_MOUSEMOVE, {5, 5}, FALSE},  // a move to where the pointer already was
      {WM_KEYDOWN, {5, 5}, TRUE},
      {WM_MOUSEMOVE, {5, 5}, FALSE},
      {WM_MOUSEMOVE, {6, 5}, TRUE},
  };
  for (const Case& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.pt = c.pt;
    EXPECT_EQ(c.idle, app.IsIdleMessage(&msg)) << c.message << " at " << c.pt.x;
  }
  EXPECT_FALSE(app.IsIdleMessage(nullptr));
}

TEST_F(AfxApp, DefaultPreTranslationWalksFromTheTargetToTheMainWindow) {
  struct Case {
    const char* name;
    bool toOther;  // a window outside the main window's tree
    BOOL mainSwallows;
    Log expected;
  };
  const Case cases[] = {
      {"child, passed on", false, FALSE,
       {"child pre first", "main pre first", "child dispatch first"}},
      {"child, taken by the main window", false, TRUE, {"child pre first", "main pre first"}},
      {"other window", true, FALSE,
       {"other pre first", "main pre first", "other dispatch first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    // A plain CWinApp, since CTestApp overrides the walk this test is about. It also logs no idle
    // steps, which keeps the expected logs short.
    CWinApp app;
    CLogWnd main(&log, "main");
    CLogWnd child(&log, "child");
    CLogWnd other(&log, "other");
    ASSERT_TRUE(CreatePopup(main));
    ASSERT_TRUE(child.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &main, 1));
    ASSERT_TRUE(CreatePopup(other));
    // The main window is asked even when the target lies outside its tree: in the third row
    // "other" is not its child, yet "main pre first" follows. For the child, main is reached once,
    // not once as parent and again as main window.
    app.m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());
    main.m_swallowInPreTranslate = c.mainSwallows;
    (c.toOther ? other : child).PostMessage(WM_FIRST);
    app.RunUntilIdle();
    EXPECT_EQ(c.expected, log);
  }
}

TEST_F(AfxApp, OneCurrentApplicationAndTheFrameworkStart) {
  EXPECT_EQ(nullptr, AfxGetApp());
  // EXPECT_EQ on m_lpCmdLine below compares pointers, so the application must keep this very
  // buffer and not a copy.
  char cmdLine[] = "-x";
  // A stand-alone value that is merely stored and compared, not used as a loaded module.
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
  {
    CWinApp named("Named");
    EXPECT_EQ(&named, AfxGetApp());
    EXPECT_TRUE(AfxWinInit(instance, nullptr, cmdLine, SW_SHOWMAXIMIZED));
    EXPECT_EQ(instance, named.m_hInstance);
    EXPECT_EQ(instance, AfxGetInstanceHandle());
    EXPECT_EQ(cmdLine, named.m_lpCmdLine);
    EXPECT_EQ(SW_SHOWMAXIMIZED, named.m_nCmdShow);
    EXPECT_STREQ("Named", named.m_pszAppName);

    EXPECT_EQ(nullptr, named.m_pszRegistryKey);
    named.SetRegistryKey("zar software");
    // Setting the key also fills in the profile name, which is taken from the application's name.
    EXPECT_STREQ("zar software", named.m_pszRegistryKey);
    EXPECT_STREQ("Named", named.m_pszProfileName);
    named.SetRegistryKey(5u);  // no string resources here: unchanged
    EXPECT_STREQ("zar software", named.m_pszRegistryKey);
    AfxWinTerm();
  }
  // Leaving the block destroys the application, and with it the current one is cleared, so the
  // next can take its place.
  EXPECT_EQ(nullptr, AfxGetApp());
  {
    // Without a name the application takes the executable's.
    CWinApp unnamed;
    EXPECT_EQ(nullptr, unnamed.m_pszAppName);
    // The name is filled in by the start, not by the constructor: it is null before this call.
    // Afterwards it is the bare file name, without a directory.
    AfxWinInit(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_NE(nullptr, unnamed.m_pszAppName);
    EXPECT_STRNE("", unnamed.m_pszAppName);
    EXPECT_EQ(nullptr, std::strchr(unnamed.m_pszAppName, '/'));
    AfxWinTerm();
  }
  EXPECT_EQ(nullptr, AfxGetInstanceHandle());
}

TEST_F(AfxApp, RegisteredClassesAreSharedByTheirArguments) {
  // This name is read again after another class is registered, so it has to survive later calls.
  // If they shared one buffer, plain and dbl would compare equal.
  LPCSTR plain = AfxRegisterWndClass(0);
  ASSERT_NE(nullptr, plain);
  EXPECT_STREQ(plain, AfxRegisterWndClass(0));
  LPCSTR dbl = AfxRegisterWndClass(CS_DBLCLKS);
  ASSERT_NE(nullptr, dbl);
  EXPECT_STRNE(plain, dbl);
  WNDCLASSA wc{};
  // The class looked up by the returned name carries the style passed in, and no cursor, since
  // none was given.
  ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), dbl, &wc));
  EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
  EXPECT_EQ(nullptr, wc.hCursor);

  EXPECT_TRUE(AfxDeferRegisterFrameClass());
  EXPECT_TRUE(AfxDeferRegisterFrameClass());  // a second time is no new registration
  EXPECT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), "AfxFrameOrView42", &wc));
  CWnd frame;
  // Creating a window proves that the registration is usable, beyond GetClassInfoA finding the
  // name.
  EXPECT_TRUE(frame.CreateEx(0, AFX_WNDFRAMEORVIEW, "frame", static_cast<DWORD>(WS_POPUP), 0, 0,
                             50, 50, nullptr, nullptr));
}

// A modal window: logs its idle messages (asking for a second one) and ends its loop from a timer.
class CModalWnd : public CWnd {
 public:
  explicit CModalWnd(Log* log) : m_log(log) {}
  bool m_quitFromTimer = false;

 protected:
  // lParam is the idle count, and visibility is logged at the moment of the call, which shows
  // whether the loop displayed the window before the first kick. An unexpected wParam adds " ?",
  // so the log comparison fails.
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam) {
    m_log->push_back("kick " + std::to_string(lParam) + (IsWindowVisible() ? " shown" : " hidden") +
                     (wParam == MSGF_DIALOGBOX ? "" : " ?"));
    // Nonzero asks for another step: count 0 gets one, count 1 ends the idle period.
    return lParam < 1;
  }
  afx_msg void OnTimer(UINT_PTR) {
    // Stops the repeating timer first, so the loop is ended once.
    KillTimer(1);
    if (m_quitFromTimer) {
      // Leaves the loop through WM_QUIT instead of EndModalLoop, for the test in which the loop
      // returns -1.
      PostQuitMessage(9);
    } else {
      m_log->push_back("end 42");
      EndModalLoop(42);
    }
  }
  DECLARE_MESSAGE_MAP()

 private:
  Log* m_log;
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
  ON_MESSAGE(WM_KICKIDLE, &CModalWnd::OnKickIdle)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// The modal window's owner: logs WM_ENTERIDLE.
class COwnerWnd : public CWnd {
 public:
  explicit COwnerWnd(Log* log) : m_log(log) {}
  // Filled in after the modal window exists, because its handle is not known earlier.
  HWND m_expectedIdler = nullptr;

 protected:
  afx_msg LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam) {
    // WM_ENTERIDLE carries the reason in wParam and the idling window's handle in lParam. Both
    // must match, otherwise the "?" entry breaks the expected log.
    bool fromModal = reinterpret_cast<HWND>(lParam) == m_expectedIdler && wParam == MSGF_DIALOGBOX;
    m_log->push_back(fromModal ? "enteridle" : "enteridle ?");
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  Log* m_log;
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
  ON_MESSAGE(WM_ENTERIDLE, &COwnerWnd::OnEnterIdle)
END_MESSAGE_MAP()

TEST_F(AfxApp, ModalLoopIdlesInOrderAndEndsWithEndModalLoopsValue) {
  struct Case {
    DWORD flags;
    Log expected;
    bool shown;
  };
  // MLF_SHOWONIDLE shows the window before the first kick, MLF_NOIDLEMSG drops the owner's message
  // and MLF_NOKICKIDLE the kicks. "pre timer" comes from the application, whose
  // PreTranslateMessage is also asked for messages fetched here. Its OnIdle is not called, as no
  // "idle" entry is expected.
  const Case cases[] = {
      // The owner hears of the idle period once, the window at every idle step.
      {MLF_SHOWONIDLE, {"enteridle", "kick 0 shown", "kick 1 shown", "pre timer", "end 42"}, true},
      {0, {"enteridle", "kick 0 hidden", "kick 1 hidden", "pre timer", "end 42"}, false},
      {MLF_SHOWONIDLE | MLF_NOIDLEMSG, {"kick 0 shown", "kick 1 shown", "pre timer", "end 42"},
       true},
      {MLF_SHOWONIDLE | MLF_NOKICKIDLE, {"enteridle", "pre timer", "end 42"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Log log;
    CTestApp app(&log);
    COwnerWnd owner(&log);
    CModalWnd modal(&log);
    ASSERT_TRUE(CreatePopup(owner));
    // The owner handle matters: it is where the loop sends WM_ENTERIDLE.
    ASSERT_TRUE(CreatePopup(modal, static_cast<DWORD>(WS_POPUP), owner.m_hWnd));
    owner.m_expectedIdler = modal.m_hWnd;
    // The timer is what ends the loop. Its id must be 1, the one OnTimer kills.
    ASSERT_EQ(1u, modal.SetTimer(1, 50));
    uint64_t start = bench_.Now();
    EXPECT_EQ(42, modal.RunModalLoop(c.flags));
    EXPECT_EQ(c.expected, log);
    EXPECT_EQ(c.shown, modal.IsWindowVisible() != FALSE);
    EXPECT_GE(bench_.Now() - start, 50u);  // timers run during the loop
    EXPECT_FALSE(modal.ContinueModal());
  }
}

TEST_F(AfxApp, AQuitMetInsideTheModalLoopEndsItAndIsPostedAgain) {
  Log log;
  CTestApp app(&log);
  CModalWnd modal(&log);
  modal.m_quitFromTimer = true;
  ASSERT_TRUE(CreatePopup(modal));
  ASSERT_EQ(1u, modal.SetTimer(1, 10));
  // A loop ended by WM_QUIT returns -1, not the quit code. The code 9 travels on with the quit
  // that is posted again.
  EXPECT_EQ(-1, modal.RunModalLoop(MLF_NOKICKIDLE));
  // Drops the "pre timer" entry of the modal loop, so the later check covers the outer loop alone.
  log.clear();
  // TRUE reports that WM_QUIT was met, unlike the FALSE of a queue that ran dry.
  EXPECT_TRUE(app.RunUntilIdle());
  EXPECT_EQ(9, app.GetExitCode());
  EXPECT_TRUE(log.empty());  // the outer loop met the quit before anything else
}

TEST_F(AfxApp, EndModalLoopBeforeTheLoopRunsIsForgottenByIt) {
  // The loop starts afresh; EndModalLoop from inside it is what ends it.
  Log log;
  CTestApp app(&log);
  CModalWnd modal(&log);
  ASSERT_TRUE(CreatePopup(modal));
  // The value differs from the timer's 42, so the result tells which call ended the loop.
  modal.EndModalLoop(5);
  ASSERT_EQ(1u, modal.SetTimer(1, 10));
  EXPECT_EQ(42, modal.RunModalLoop(MLF_NOKICKIDLE));
}

TEST_F(AfxApp, ModalStateDisablesAndEnablesTheWindow) {
  CWnd wnd;
  ASSERT_TRUE(CreatePopup(wnd));
  EXPECT_FALSE(wnd.InModalState());
  // Being in the modal state and being disabled go together: one begin disables the window, and
  // the matching end enables it again.
  wnd.BeginModalState();
  EXPECT_TRUE(wnd.InModalState());
  EXPECT_FALSE(wnd.IsWindowEnabled());
  wnd.EndModalState();
  EXPECT_FALSE(wnd.InModalState());
  EXPECT_TRUE(wnd.IsWindowEnabled());
}

}  // namespace
