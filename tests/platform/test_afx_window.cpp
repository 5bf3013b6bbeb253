// CWnd, CCmdTarget and CCmdUI on the headless window manager: the window procedure and message
// maps, default processing, the handle map, creation and destruction, command routing and
// command-update requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/WndMessageMap.h"
#include "platform/core/CoreInspect.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"

namespace {

using Log = std::vector<std::string>;

// Taken from the WM_USER range, so the platform's default processing does nothing with it: a
// window that calls Default for this message stays alive.
constexpr UINT WM_TEST = WM_USER + 1;

// Creates a hidden, parentless window on a class registered by the library. It reports failure
// only through its result, so callers wrap it in ASSERT_TRUE before they read m_hWnd.
BOOL CreatePopup(CWnd& wnd, LPCSTR title = "test") {
  return wnd.CreateEx(0, AfxRegisterWndClass(0), title, static_cast<DWORD>(WS_POPUP), 10, 20, 200,
                      100, nullptr, nullptr);
}

// Goes straight to the platform call, so no CWnd belongs to the new handle: FromHandlePermanent
// finds nothing until a test attaches or subclasses it.
HWND CreateForeignWindow() {
  return CreateWindowExA(0, "STATIC", "foreign", static_cast<DWORD>(WS_POPUP), 0, 0, 10, 10,
                         nullptr, nullptr, nullptr, nullptr);
}

// Logs every stage of a window's life, tagged with its name.
class CLifecycleWnd : public CWnd {
 public:
  // The log is borrowed and must outlive the window, so tests declare it first. A parent and a
  // child given the same log show the order of messages between them.
  CLifecycleWnd(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
  bool m_callDefaultOnClose = true;

 protected:
  // Must pass the message on: a FALSE result from WM_NCCREATE makes the creation fail, as
  // CFailingWnd demonstrates.
  afx_msg LRESULT OnNcCreateMessage(WPARAM, LPARAM) {
    Add("NCCREATE");
    return Default();
  }
  // Logs the title from the creation data, which proves that the CREATESTRUCT arrived through
  // lParam, and "?" if it is missing. The base result is returned because -1 would abort the
  // creation.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    Add(std::string("CREATE ") + (cs && cs->lpszName ? cs->lpszName : "?"));
    return CWnd::OnCreate(cs);
  }
  afx_msg LRESULT OnTest(WPARAM wParam, LPARAM) {
    Add("TEST " + std::to_string(wParam));
    return 0;
  }
  // Only the base call leads to destruction. With m_callDefaultOnClose false the message counts as
  // handled and the window stays.
  afx_msg void OnClose() {
    Add("CLOSE");
    if (m_callDefaultOnClose) CWnd::OnClose();
  }
  afx_msg void OnDestroy() { Add("DESTROY"); }
  // The handle must still be set here and already cleared in PostNcDestroy. A break of that order
  // changes the logged text, so a plain comparison of logs checks it too. The base class is not
  // called, yet the tests expect PostNcDestroy to follow, so that step must not depend on this
  // handler.
  afx_msg void OnNcDestroy() { Add(m_hWnd ? "NCDESTROY" : "NCDESTROY without handle"); }
  void PostNcDestroy() override { Add(m_hWnd ? "PostNcDestroy with handle" : "PostNcDestroy"); }

  DECLARE_MESSAGE_MAP()

 private:
  void Add(const std::string& what) { m_log->push_back(m_name + " " + what); }
  Log* m_log;
  std::string m_name;
};

BEGIN_MESSAGE_MAP(CLifecycleWnd, CWnd)
  ON_MESSAGE(WM_NCCREATE, &CLifecycleWnd::OnNcCreateMessage)
  ON_WM_CREATE()
  ON_MESSAGE(WM_TEST, &CLifecycleWnd::OnTest)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class AfxWindow : public ::testing::Test {
 protected:
  // Being a fixture member, the bench exists before the test body starts and outlives the windows
  // declared in it. Its Pump delivers what the tests post.
  zar::test::Bench bench_;
};

TEST_F(AfxWindow, EveryMessageFromNcCreateToNcDestroyReachesTheMap) {
  Log log;
  CLifecycleWnd wnd(&log, "w");
  ASSERT_TRUE(CreatePopup(wnd, "first"));
  // Kept in a local because destruction clears m_hWnd, and the checks at the end still need the
  // old value.
  HWND hWnd = wnd.m_hWnd;
  // Both messages are sent from within CreateEx, so they are in the log before any pumping. The
  // window must therefore be tied to its object before its first message.
  EXPECT_EQ(Log({"w NCCREATE", "w CREATE first"}), log);

  log.clear();
  // A posted message waits in the queue, and the handler runs only in the Pump that follows.
  ASSERT_TRUE(wnd.PostMessage(WM_TEST, 5));
  bench_.Pump();
  EXPECT_EQ(Log({"w TEST 5"}), log);

  log.clear();
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(Log({"w DESTROY", "w NCDESTROY", "w PostNcDestroy"}), log);
  EXPECT_EQ(nullptr, wnd.m_hWnd);
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  // The object has no handle any more, so a second call reports FALSE and does not touch the
  // platform.
  EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(AfxWindow, DefaultInAHandlerRunsThePlatformDefault) {
  // WM_CLOSE's default processing destroys the window; a handler that skips Default keeps it.
  for (bool callDefault : {true, false}) {
    SCOPED_TRACE(callDefault);
    Log log;
    CLifecycleWnd wnd(&log, "w");
    wnd.m_callDefaultOnClose = callDefault;
    ASSERT_TRUE(CreatePopup(wnd));
    HWND hWnd = wnd.m_hWnd;
    wnd.PostMessage(WM_CLOSE);
    bench_.Pump();
    // One comparison serves both passes: with the default the window must be gone, without it the
    // window must still exist.
    EXPECT_EQ(callDefault, !IsWindow(hWnd));
    EXPECT_EQ(callDefault, wnd.m_hWnd == nullptr);
  }
}

// Handlers that may send another message to their own window and then call Default; each logs
// the current message it sees and whether the window survived its Default.
class CNestingWnd : public CWnd {
 public:
  // The three switches choose who sends the nested message and whether OnClose runs the default.
  // OnTest always runs it.
  bool m_nestInClose = false;
  bool m_defaultInClose = false;
  bool m_nestInTest = false;
  Log m_log;

 protected:
  // The nested send runs the whole inner handler before Step is reached. If the library did not
  // restore the outer message afterwards, Step would log WM_TEST and Default would process
  // WM_TEST, leaving the window alive. The object itself outlives its window here, so reading
  // m_hWnd after Default is valid.
  afx_msg void OnClose() {
    if (m_nestInClose) SendMessage(WM_TEST);
    Step("close");
    if (m_defaultInClose) {
      Default();
      m_log.push_back(std::string("close default: ") + (m_hWnd ? "alive" : "gone"));
    }
  }
  // The nested WM_CLOSE may already have destroyed the window. Default then runs on an object
  // without a handle and must cope with that, which the log records as "gone".
  afx_msg LRESULT OnTest(WPARAM, LPARAM) {
    if (m_nestInTest) SendMessage(WM_CLOSE);
    Step("test");
    LRESULT result = Default();
    m_log.push_back(std::string("test default: ") + (m_hWnd ? "alive" : "gone"));
    return result;
  }
  DECLARE_MESSAGE_MAP()

 private:
  // Must be called from inside a handler, because it dereferences the current message, and that is
  // null when nothing is being dispatched.
  void Step(const char* handler) {
    const MSG* current = GetCurrentMessage();
    m_log.push_back(std::string(handler) + " sees " +
                    (current->message == WM_CLOSE  ? "WM_CLOSE"
                     : current->message == WM_TEST ? "WM_TEST"
                                                   : "?"));
  }
};

BEGIN_MESSAGE_MAP(CNestingWnd, CWnd)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_TEST, &CNestingWnd::OnTest)
END_MESSAGE_MAP()

TEST_F(AfxWindow, DefaultAfterANestedSendRunsTheHandlersOwnMessage) {
  struct Case {
    const char* name;
    UINT posted;
    bool nestInClose, defaultInClose, nestInTest;
    Log expected;
  };
  // In the first row OnClose sends WM_TEST, so both "test" lines come first with the window alive;
  // then OnClose sees its own WM_CLOSE again and its Default destroys the window. In the second
  // row the inner close destroys the window, so both defaults log "gone".
  const Case cases[] = {
      {"WM_CLOSE sends WM_TEST", WM_CLOSE, true, true, false,
       {"test sees WM_TEST", "test default: alive", "close sees WM_CLOSE",
        "close default: gone"}},
      {"WM_TEST sends WM_CLOSE, which calls Default", WM_TEST, false, true, true,
       {"close sees WM_CLOSE", "close default: gone", "test sees WM_TEST", "test default: gone"}},
      {"WM_TEST sends WM_CLOSE, which does not", WM_TEST, false, false, true,
       {"close sees WM_CLOSE", "test sees WM_TEST", "test default: alive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh window, since some of them destroy theirs and the log has to start
    // empty.
    CNestingWnd wnd;
    wnd.m_nestInClose = c.nestInClose;
    wnd.m_defaultInClose = c.defaultInClose;
    wnd.m_nestInTest = c.nestInTest;
    ASSERT_TRUE(CreatePopup(wnd));
    wnd.PostMessage(c.posted);
    bench_.Pump();
    EXPECT_EQ(c.expected, wnd.m_log);
  }
  // Once the outermost dispatch has returned there is no current message left, even after nested
  // sends.
  EXPECT_EQ(nullptr, CWnd::GetCurrentMessage());
}

TEST_F(AfxWindow, WindowsDestroyedWithTheirParentLoseTheirHandles) {
  Log log;
  CLifecycleWnd parent(&log, "parent");
  CLifecycleWnd child(&log, "child");
  ASSERT_TRUE(CreatePopup(parent));
  ASSERT_TRUE(child.Create(nullptr, "kid", WS_VISIBLE, CRect(1, 2, 31, 22), &parent, 7));
  // Drops the creation entries of both windows so that only the destruction is compared.
  log.clear();

  // Destroyed from outside the objects: only the platform call.
  ASSERT_TRUE(DestroyWindow(parent.m_hWnd));
  // WM_DESTROY goes from the parent down, while WM_NCDESTROY reaches the child first. The child is
  // therefore completely finished, PostNcDestroy included, before the parent gets its last
  // message.
  EXPECT_EQ(Log({"parent DESTROY", "child DESTROY", "child NCDESTROY", "child PostNcDestroy",
                 "parent NCDESTROY", "parent PostNcDestroy"}),
            log);
  EXPECT_EQ(nullptr, parent.m_hWnd);
  EXPECT_EQ(nullptr, child.m_hWnd);
}

// Deletes itself after its last message, as a frame window does.
class CSelfDeletingWnd : public CWnd {
 public:
  // The flag belongs to the caller and must outlive the object, whose destructor writes to it.
  explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
  ~CSelfDeletingWnd() override { *m_deleted = true; }

 protected:
  // DestroyWindow ends in PostNcDestroy, which deletes this object, so no member may be touched
  // after the call. Returning a constant is still fine, and the library's dispatch code must
  // likewise leave the object alone from then on.
  afx_msg LRESULT OnTest(WPARAM, LPARAM) {
    DestroyWindow();
    return 0;
  }
  // Valid only for objects made with new; an instance on the stack would be deleted twice.
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()

 private:
  bool* m_deleted;
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
  ON_MESSAGE(WM_TEST, &CSelfDeletingWnd::OnTest)
END_MESSAGE_MAP()

TEST_F(AfxWindow, AWindowMayBeDestroyedAndDeletedInsideItsOwnMessage) {
  // Destroyed by its own handler, and by the default processing of WM_CLOSE (no entry for it).
  for (UINT trigger : {WM_TEST, static_cast<UINT>(WM_CLOSE)}) {
    SCOPED_TRACE(trigger);
    bool deleted = false;
    // Has no matching delete here because PostNcDestroy frees it. After Pump the pointer dangles,
    // so the checks use only the flag and the saved handle.
    auto* wnd = new CSelfDeletingWnd(&deleted);
    ASSERT_TRUE(CreatePopup(*wnd));
    HWND hWnd = wnd->m_hWnd;
    PostMessageA(hWnd, trigger, 0, 0);
    bench_.Pump();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  }
}

// Refuses its creation at a chosen stage and counts how often it is finished.
class CFailingWnd : public CWnd {
 public:
  // Names the step at which the window itself refuses. None leaves every step to succeed, for the
  // case where the class name is at fault.
  enum class Stage { None, PreCreate, NcCreate, Create };
  explicit CFailingWnd(Stage stage) : m_stage(stage) {}
  int m_postNcDestroyCalls = 0;

  // FALSE stops CreateEx before the platform is asked for a window, so no message ever reaches the
  // object.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    return m_stage == Stage::PreCreate ? FALSE : CWnd::PreCreateWindow(cs);
  }

 protected:
  afx_msg LRESULT OnNcCreateMessage(WPARAM, LPARAM) {
    return m_stage == Stage::NcCreate ? FALSE : Default();
  }
  // A result of -1 from WM_CREATE makes the platform destroy the window it has just built, so the
  // destruction messages do arrive in this case.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    return m_stage == Stage::Create ? -1 : CWnd::OnCreate(cs);
  }
  // Counts only, so a library that finishes the object both on WM_NCDESTROY and again after the
  // failed CreateEx would show 2.
  void PostNcDestroy() override { ++m_postNcDestroyCalls; }
  DECLARE_MESSAGE_MAP()

 private:
  Stage m_stage;
};

BEGIN_MESSAGE_MAP(CFailingWnd, CWnd)
  ON_MESSAGE(WM_NCCREATE, &CFailingWnd::OnNcCreateMessage)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(AfxWindow, AFailedCreationFinishesTheObjectExactlyOnce) {
  struct Case {
    const char* name;
    CFailingWnd::Stage stage;
    bool knownClass;
  };
  // The rows fail ever later. In the first two no window comes into being, so PostNcDestroy cannot
  // be the result of a WM_NCDESTROY and CreateEx has to see to it. In the last, window messages
  // are already flowing and the call must still come only once.
  const Case cases[] = {
      {"PreCreateWindow refuses", CFailingWnd::Stage::PreCreate, true},
      {"no such class", CFailingWnd::Stage::None, false},
      {"WM_NCCREATE refuses", CFailingWnd::Stage::NcCreate, true},
      {"WM_CREATE refuses", CFailingWnd::Stage::Create, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFailingWnd wnd(c.stage);
    LPCSTR cls = c.knownClass ? AfxRegisterWndClass(0) : "NoSuchClassHere";
    EXPECT_FALSE(wnd.CreateEx(0, cls, "x", static_cast<DWORD>(WS_POPUP), 0, 0, 10, 10, nullptr,
                              nullptr));
    EXPECT_EQ(1, wnd.m_postNcDestroyCalls);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // With a null argument this asks for the topmost top-level window. Null shows that no
    // half-created window is left on the desktop.
    EXPECT_EQ(nullptr, GetTopWindow(nullptr));
    // A hook that no window took must not catch the next window created.
    HWND foreign = CreateForeignWindow();
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    DestroyWindow(foreign);
  }
}

TEST_F(AfxWindow, ChildWindowsGetTheDefaultClassAndTheirId) {
  Log log;
  CLifecycleWnd parent(&log, "parent");
  ASSERT_TRUE(CreatePopup(parent));
  CLifecycleWnd child(&log, "child");
  // The null class name selects the library's default class, and the style of 0 shows that Create
  // adds WS_CHILD by itself. The rectangle holds edges, not a size: 1 to 31 and 2 to 22 give the
  // 30 by 20 client area checked below.
  ASSERT_TRUE(child.Create(nullptr, "kid", 0, CRect(1, 2, 31, 22), &parent, 77));
  EXPECT_TRUE(child.GetStyle() & WS_CHILD);
  EXPECT_EQ(77, child.GetDlgCtrlID());
  EXPECT_EQ(&parent, child.GetParent());
  RECT client;
  child.GetClientRect(&client);
  EXPECT_EQ(30, client.right - client.left);
  EXPECT_EQ(20, client.bottom - client.top);

  WNDCLASSA wc{};
  // The default class is looked up by name under the library's instance handle, which works
  // because creating the child has registered it.
  ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), AFX_WND, &wc));
  EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style & CS_DBLCLKS);
  EXPECT_EQ(nullptr, wc.hCursor);  // the library sets its own cursors

  // A child needs a parent with a window, and no pop-up style.
  CWnd orphan;
  CWnd windowless;
  EXPECT_FALSE(orphan.Create(nullptr, "", 0, CRect(0, 0, 5, 5), nullptr, 1));
  EXPECT_FALSE(orphan.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &windowless, 1));
  EXPECT_FALSE(orphan.Create(nullptr, "", static_cast<DWORD>(WS_POPUP), CRect(0, 0, 5, 5),
                             &parent, 1));
  EXPECT_EQ(nullptr, orphan.m_hWnd);
  // A window that exists already is not created twice.
  EXPECT_FALSE(child.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &parent, 2));
}

TEST_F(AfxWindow, ForeignWindowsGetTemporaryObjects) {
  HWND foreign = CreateForeignWindow();
  ASSERT_NE(nullptr, foreign);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
  CWnd* temp = CWnd::FromHandle(foreign);
  ASSERT_NE(nullptr, temp);
  EXPECT_EQ(foreign, temp->m_hWnd);
  // Asking again for the same handle must return the same temporary object, not a second one.
  EXPECT_EQ(temp, CWnd::FromHandle(foreign));

  Log log;
  CLifecycleWnd own(&log, "own");
  ASSERT_TRUE(CreatePopup(own));
  // For a window with its own object both lookups agree, so FromHandle must search the permanent
  // objects before it makes a temporary one.
  EXPECT_EQ(&own, CWnd::FromHandle(own.m_hWnd));
  EXPECT_EQ(&own, CWnd::FromHandlePermanent(own.m_hWnd));

  EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(nullptr));
  DestroyWindow(foreign);
  // The handle is dead now. FromHandle must neither return the earlier temporary object nor make a
  // new one for it.
  EXPECT_EQ(nullptr, CWnd::FromHandle(foreign));
  // Deleting the temporary objects leaves the platform window alone.
  HWND other = CreateForeignWindow();
  // Called only to put an entry into the temporary map, so that DeleteTempMap has something to
  // delete. The pointer would be invalid after that, so it is not kept.
  CWnd::FromHandle(other);
  CWnd::DeleteTempMap();
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(AfxWindow, AttachAndDetachKeepOneObjectPerHandle) {
  HWND first = CreateForeignWindow();
  HWND second = CreateForeignWindow();
  CWnd a;
  CWnd b;
  // Attach succeeds only for a live handle without a permanent object, on a CWnd that has no
  // window yet. The refusals below break one of these conditions at a time.
  ASSERT_TRUE(a.Attach(first));
  EXPECT_EQ(&a, CWnd::FromHandlePermanent(first));
  EXPECT_FALSE(b.Attach(first));   // the handle has its object
  EXPECT_FALSE(a.Attach(second));  // the object has its window
  EXPECT_FALSE(b.Attach(nullptr));
  DestroyWindow(second);
  EXPECT_FALSE(b.Attach(second));  // dead
  // Detach hands the handle back and removes the map entry but leaves the window alive, so another
  // object can take it over.
  EXPECT_EQ(first, a.Detach());
  EXPECT_EQ(nullptr, a.m_hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(first));
  EXPECT_TRUE(IsWindow(first));
  EXPECT_TRUE(b.Attach(first));
  EXPECT_EQ(first, b.Detach());
}

TEST_F(AfxWindow, SubclassedForeignWindowsRouteThroughTheMapUntilUnsubclassed) {
  Log log;
  HWND foreign = CreateForeignWindow();
  {
    CLifecycleWnd wnd(&log, "s");
    ASSERT_TRUE(wnd.SubclassWindow(foreign));
    // Sent through the platform and not through the object, so it arrives in the map only if the
    // window procedure was really replaced.
    SendMessageA(foreign, WM_TEST, 1, 0);
    EXPECT_EQ(foreign, wnd.UnsubclassWindow());
    // The original window procedure is back, so "TEST 2" must not show up in the log.
    SendMessageA(foreign, WM_TEST, 2, 0);
    EXPECT_EQ(Log({"s TEST 1"}), log);
    EXPECT_TRUE(IsWindow(foreign));

    // Subclassing again after the release must work, and this time the destruction comes from the
    // platform while the object is still connected.
    ASSERT_TRUE(wnd.SubclassWindow(foreign));
    log.clear();
    DestroyWindow(foreign);
    EXPECT_EQ(Log({"s DESTROY", "s NCDESTROY", "s PostNcDestroy"}), log);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
  }
}

// Commands: a base map and a derived map chained to it.
class CCommandWnd : public CWnd {
 public:
  Log m_log;
  // Read by the update handler each time it is asked, so it decides whether command 300 is enabled
  // at that moment.
  BOOL m_enableGuarded = FALSE;

 protected:
  afx_msg void OnOpen() { m_log.push_back("open"); }
  afx_msg void OnRange(UINT nID) { m_log.push_back("range " + std::to_string(nID)); }
  afx_msg void OnGuarded() { m_log.push_back("guarded"); }
  afx_msg void OnUpdateGuarded(CCmdUI* pCmdUI) { pCmdUI->Enable(m_enableGuarded); }
  DECLARE_MESSAGE_MAP()
};

// Command 300 has both a command entry and an update entry, so its handler depends on
// m_enableGuarded. The others have no update entry and always run.
BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
  ON_COMMAND(100, &CCommandWnd::OnOpen)
  ON_COMMAND_RANGE(200, 210, &CCommandWnd::OnRange)
  ON_COMMAND(300, &CCommandWnd::OnGuarded)
  ON_UPDATE_COMMAND_UI(300, &CCommandWnd::OnUpdateGuarded)
END_MESSAGE_MAP()

class CDerivedCommandWnd : public CCommandWnd {
 protected:
  afx_msg void OnOpenHere() { m_log.push_back("derived open"); }
  DECLARE_MESSAGE_MAP()
};

// Lookup begins in this map and goes on to CCommandWnd's only when nothing matches. Id 100 is
// therefore answered here, while 200 to 210 are still found in the base.
BEGIN_MESSAGE_MAP(CDerivedCommandWnd, CCommandWnd)
  ON_COMMAND(100, &CDerivedCommandWnd::OnOpenHere)
END_MESSAGE_MAP()

TEST_F(AfxWindow, CommandsRouteToTheFirstMatchingEntryOfTheMapChain) {
  CDerivedCommandWnd wnd;
  ASSERT_TRUE(CreatePopup(wnd));
  // A non-null lParam marks a WM_COMMAND as a control's notification. The window's own handle
  // serves as the control.
  const LPARAM fromControl = reinterpret_cast<LPARAM>(wnd.m_hWnd);
  struct Case {
    UINT id;
    UINT code;
    LPARAM control;
    const char* expected;  // null: not handled
  };
  const Case cases[] = {
      {100, 0, 0, "derived open"},  // the derived entry hides the base's
      {200, 0, 0, "range 200"},     // the base's range, first and last id
      {210, 0, 0, "range 210"},
      {199, 0, 0, nullptr},
      {211, 0, 0, nullptr},
      {205, 1, 0, "range 205"},     // an accelerator
      {205, 0, fromControl, "range 205"},  // a control's click notification (code 0)
      {205, 5, fromControl, nullptr},      // any other notification code
      {0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wnd.m_log.clear();
    // The id travels in the low word of wParam and the code in the high word. With a control's
    // handle, code 0 still counts as the command, but 205 with code 5 is a different notification
    // and matches no entry.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), c.control);
    if (c.expected) {
      EXPECT_EQ(Log({c.expected}), wnd.m_log);
    } else {
      EXPECT_TRUE(wnd.m_log.empty());
    }
  }
}

TEST_F(AfxWindow, AMenuCommandDisabledByItsUpdateHandlerIsNotRun) {
  for (BOOL enabled : {TRUE, FALSE}) {
    SCOPED_TRACE(enabled);
    CCommandWnd wnd;
    wnd.m_enableGuarded = enabled;
    ASSERT_TRUE(CreatePopup(wnd));
    // wParam 300 means id 300 with code 0, and lParam 0 means no control: the form a menu choice
    // has. The update handler is consulted first, so the log holds one entry when it enables the
    // command and none when it does not.
    wnd.SendMessage(WM_COMMAND, 300, 0);
    EXPECT_EQ(enabled ? 1u : 0u, wnd.m_log.size());
  }
}

// A command target that is no window.
class CUpdateTarget : public CCmdTarget {
 protected:
  // Changes both the enabled state and the check mark, so the test can tell this handler's work
  // from the values left by a command without one.
  afx_msg void OnUpdateEnableAndCheck(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(1);
  }
  // Being found counts as handled, but as it never calls Enable the command ends up disabled.
  afx_msg void OnUpdateLeaveAlone(CCmdUI*) {}
  // Gives id 2 a command entry without an update entry, which is enough to keep the command
  // enabled.
  afx_msg void OnCommandOnly() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
  ON_UPDATE_COMMAND_UI(1, &CUpdateTarget::OnUpdateEnableAndCheck)
  ON_UPDATE_COMMAND_UI_RANGE(10, 19, &CUpdateTarget::OnUpdateEnableAndCheck)
  ON_COMMAND(2, &CUpdateTarget::OnCommandOnly)
  ON_UPDATE_COMMAND_UI(4, &CUpdateTarget::OnUpdateLeaveAlone)
END_MESSAGE_MAP()

TEST_F(AfxWindow, CmdUIDoUpdateRoutesAndDisablesCommandsWithoutHandlers) {
  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    BOOL handled;
    BOOL enabled;
    int check;
  };
  // The third column is DoUpdate's result, the last two the state it leaves. Id 2 shows the
  // difference: no update handler makes the result FALSE, yet the command handler keeps it
  // enabled. Ids 0xEFFF and 0xF060 lie on either side of the limit above which a missing handler
  // no longer disables.
  const Case cases[] = {
      {1, TRUE, TRUE, TRUE, 1},        // the update handler decides
      {15, TRUE, TRUE, TRUE, 1},       // through a range
      {2, TRUE, FALSE, TRUE, 0},       // a command handler keeps it enabled
      {3, TRUE, FALSE, FALSE, 0},      // nothing at all: disabled
      {3, FALSE, FALSE, TRUE, 0},      // … unless asked not to
      {4, TRUE, TRUE, FALSE, 0},       // an update handler that does not enable it
      {0xEFFF, TRUE, FALSE, FALSE, 0},
      {0xF060, TRUE, FALSE, TRUE, 0},  // system commands keep their state
      {0, TRUE, TRUE, TRUE, 0},        // separators are no commands
      {0xFFFF, TRUE, TRUE, TRUE, 0},   // nor are pop-ups
  };
  CUpdateTarget target;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new object for each case, because the enabled and check states would otherwise carry over.
    CCmdUI state;
    state.m_nID = c.id;
    EXPECT_EQ(c.handled, state.DoUpdate(&target, c.disableIfNoHandler));
    EXPECT_EQ(c.enabled, state.GetEnabledState());
    EXPECT_EQ(c.check, state.GetCheckState());
  }
  CCmdUI state;
  state.m_nID = 1;
  // Without a target there is nobody to ask, so the call reports FALSE even for an id that the
  // target above does handle.
  EXPECT_FALSE(state.DoUpdate(nullptr, TRUE));
}

TEST_F(AfxWindow, HandlerLookupReportsWithoutCalling) {
  CCommandWnd wnd;
  AFX_CMDHANDLERINFO info{nullptr, nullptr};
  // A non-null info argument turns the call into a query: it fills in the target and the entry and
  // leaves OnRange uncalled, which the empty log confirms.
  EXPECT_TRUE(wnd.OnCmdMsg(205, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(&wnd, info.pTarget);
  ASSERT_NE(nullptr, info.pEntry);
  // The entry found for 205 is the range's, so its nID is the range's first id and not the one
  // asked for.
  EXPECT_EQ(200u, info.pEntry->nID);
  EXPECT_TRUE(wnd.m_log.empty());
  // The range entry is for commands only. The same id with the update code finds nothing.
  EXPECT_FALSE(wnd.OnCmdMsg(205, CN_UPDATE_COMMAND_UI, nullptr, &info));
}

TEST_F(AfxWindow, CmdUIForAWindowEnablesItAndSetsItsText) {
  CWnd wnd;
  ASSERT_TRUE(CreatePopup(wnd));
  CCmdUI state;
  // With m_pOther set, Enable and SetText act on that window directly, and no id or menu is
  // needed.
  state.m_pOther = &wnd;
  state.Enable(FALSE);
  EXPECT_FALSE(wnd.IsWindowEnabled());
  state.SetText("new title");
  char text[32] = {};
  wnd.GetWindowText(text, sizeof text);
  EXPECT_STREQ("new title", text);
  state.Enable(TRUE);
  EXPECT_TRUE(wnd.IsWindowEnabled());
}

// Has to be a variable because the map entry refers to it and reads it at each dispatch. It is 0
// except while the test has a registered message in use.
UINT g_registeredTestMessage = 0;

// Logs the cracked arguments of each handler.
class CCrackWnd : public CWnd {
 public:
  std::string m_last;

 protected:
  static std::string Pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // Tells how the library turned a handle into an object. The comparison with this comes before
  // the map lookup, since the window itself is permanent as well and would otherwise lose its more
  // exact answer.
  std::string Who(CWnd* pWnd) const {
    if (!pWnd) return "null";
    if (pWnd == this) return "self";
    return CWnd::FromHandlePermanent(pWnd->m_hWnd) ? "permanent" : "temporary";
  }
  // Prints without padding, so 5 becomes "0x5". The longest 32-bit value takes 11 characters with
  // its terminator and fits the buffer.
  static std::string Hex(UINT v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
  }
  void Set(const std::string& s) { m_last = s; }

  afx_msg void OnLButtonDown(UINT f, CPoint p) { Set("lbuttondown " + Hex(f) + " " + Pt(p)); }
  afx_msg void OnRButtonUp(UINT f, CPoint p) { Set("rbuttonup " + Hex(f) + " " + Pt(p)); }
  // The wheel distance is a signed short: the high word of wParam must come out as -120, not
  // 65416.
  afx_msg BOOL OnMouseWheel(UINT f, short delta, CPoint p) {
    Set("wheel " + Hex(f) + " " + std::to_string(delta) + " " + Pt(p));
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT c, UINT r, UINT f) {
    Set("keydown " + std::to_string(c) + " " + std::to_string(r) + " " + Hex(f));
  }
  afx_msg void OnChar(UINT c, UINT r, UINT f) {
    Set("char " + std::to_string(c) + " " + std::to_string(r) + " " + Hex(f));
  }
  // The hit code is printed as a signed number, so HTERROR reads -2 and not a huge unsigned value.
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hit, UINT msg) {
    Set("setcursor " + Who(pWnd) + " " + std::to_string(static_cast<int>(hit)) + " " + Hex(msg));
    return TRUE;
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    Set("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  afx_msg void OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    Set("menuselect " + std::to_string(item) + " " + Hex(flags) + (menu ? " menu" : " null"));
  }
  afx_msg void OnTimer(UINT_PTR id) { Set("timer " + std::to_string(id)); }
  afx_msg void OnKillFocus(CWnd* pNew) { Set("killfocus " + Who(pNew)); }
  afx_msg void OnCaptureChanged(CWnd* pWnd) { Set("capturechanged " + Who(pWnd)); }
  afx_msg void OnActivate(UINT state, CWnd* pOther, BOOL minimized) {
    Set("activate " + std::to_string(state) + " " + Who(pOther) + " " + std::to_string(minimized));
  }
  // The value returned here becomes the result of the message, which the test compares with TRUE.
  afx_msg BOOL OnNcActivate(BOOL active) {
    Set("ncactivate " + std::to_string(active));
    return active;
  }
  // Writes through the sender's pointer. The 17 found in the test's structure afterwards proves
  // that it was passed on and not copied.
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
    Set("measureitem " + std::to_string(id));
    if (mis) mis->itemHeight = 17;
  }
  afx_msg LRESULT OnMenuChar(UINT c, UINT flags, CMenu* pMenu) {
    // The handle is printed as a number to show that the CMenu wraps exactly the handle in lParam.
    // The cast to UINT loses nothing for the small value used by the test.
    Set("menuchar " + std::to_string(c) + " " + Hex(flags) +
        (pMenu ? " menu " + Hex(static_cast<UINT>(reinterpret_cast<uintptr_t>(pMenu->m_hMenu)))
               : " null"));
    // Both words must return to the sender intact: the item position in the low word and the
    // action in the high word.
    return MAKELRESULT(3, MNC_EXECUTE);
  }
  afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT index, BOOL sys) {
    Set(std::string("initmenupopup ") + (pMenu ? "menu " : "null ") + std::to_string(index) + " " +
        std::to_string(sys));
  }
  afx_msg void OnShowWindow(BOOL show, UINT status) {
    Set("showwindow " + std::to_string(show) + " " + std::to_string(status));
  }
  // Logs the right edge, which can be correct only if lParam was handed over as the rectangle's
  // address.
  afx_msg void OnSizing(UINT side, LPRECT rect) {
    Set("sizing " + std::to_string(side) + " " + (rect ? std::to_string(rect->right) : "null"));
  }
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) {
    Set("registered " + std::to_string(w));
    return 99;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCrackWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_SIZING()
  ON_WM_MENUSELECT()
  ON_WM_TIMER()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_ACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_MEASUREITEM()
  ON_WM_MENUCHAR()
  ON_WM_INITMENUPOPUP()
  ON_WM_SHOWWINDOW()
  ON_REGISTERED_MESSAGE(g_registeredTestMessage, &CCrackWnd::OnRegistered)
END_MESSAGE_MAP()

TEST_F(AfxWindow, HandlersGetTheMessageParametersCracked) {
  CCrackWnd wnd;
  ASSERT_TRUE(CreatePopup(wnd));
  HWND self = wnd.m_hWnd;
  HWND foreign = CreateForeignWindow();
  RECT sizing{0, 0, 321, 50};
  MEASUREITEMSTRUCT mis{};
  // A made-up value and not a real menu. The handlers only wrap and print it, and no menu function
  // may be called on it.
  HMENU menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x4D2));
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string expected;
    LRESULT result;
  };
  // The negative coordinates check sign extension: MAKELPARAM(-5, 7) keeps 0xFFFB in the low word,
  // which must read -5 again and not 65531. For WM_KEYDOWN, 0x014B0003 splits into repeat count 3
  // and flags 0x14B. MK_LBUTTON and MK_SHIFT together give 0x5.
  const Case cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), "lbuttondown 0x5 -5,7", 0},
      {WM_RBUTTONUP, 0, MAKELPARAM(3, -2), "rbuttonup 0x0 3,-2", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), MAKELPARAM(300, 400),
       "wheel 0x8 -120 300,400", TRUE},
      {WM_KEYDOWN, VK_LEFT, 0x014B0003, "keydown 37 3 0x14B", 0},
      {WM_CHAR, 'a', 0x001E0001, "char 97 1 0x1E", 0},
      {WM_SETCURSOR, reinterpret_cast<WPARAM>(self), MAKELPARAM(HTERROR, WM_LBUTTONDOWN),
       "setcursor self -2 0x201", TRUE},
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640x480", 0},
      {WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing), "sizing 2 321", 0},
      {WM_MENUSELECT, MAKEWPARAM(42, MF_POPUP), 0, "menuselect 42 0x10 null", 0},
      {WM_TIMER, 60003, 0, "timer 60003", 0},
      {WM_KILLFOCUS, reinterpret_cast<WPARAM>(foreign), 0, "killfocus temporary", 0},
      {WM_KILLFOCUS, 0, 0, "killfocus null", 0},
      {WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(self), "capturechanged self", 0},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 null 1", 0},
      {WM_NCACTIVATE, TRUE, 0, "ncactivate 1", TRUE},
      {WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis), "measureitem 0", TRUE},
      {WM_MENUCHAR, MAKEWPARAM('f', MF_POPUP), reinterpret_cast<LPARAM>(menu),
       "menuchar 102 0x10 menu 0x4D2", MAKELRESULT(3, MNC_EXECUTE)},
      {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(3, 1),
       "initmenupopup menu 3 1", 0},
      {WM_SHOWWINDOW, TRUE, 0, "showwindow 1 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    wnd.m_last.clear();
    // Handlers that return nothing must yield 0, while the others must have their own value passed
    // back to the sender.
    EXPECT_EQ(c.result, wnd.SendMessage(c.message, c.wParam, c.lParam));
    EXPECT_EQ(c.expected, wnd.m_last);
  }
  EXPECT_EQ(17u, mis.itemHeight);

  // A registered message is matched by the variable's value at dispatch time; 0 matches nothing.
  wnd.m_last.clear();
  // The variable is still 0 here, so message 0 equals it. The entry must be skipped all the same,
  // or an unregistered message would catch this one.
  wnd.SendMessage(0, 4);
  EXPECT_EQ("", wnd.m_last);
  g_registeredTestMessage = RegisterWindowMessageA("ZarAfxWindowTest");
  ASSERT_NE(0u, g_registeredTestMessage);
  EXPECT_EQ(99, wnd.SendMessage(g_registeredTestMessage, 4));
  EXPECT_EQ("registered 4", wnd.m_last);
  // Set back so that the map entry matches nothing again once this test is over.
  g_registeredTestMessage = 0;
  DestroyWindow(foreign);
}

TEST_F(AfxWindow, OperationsWithoutAWindowFailWithoutSideEffects) {
  CWnd wnd;
  // The platform accepts a null window for some of these calls: SetTimer would start a thread
  // timer and PostMessage would post to the thread. The object must therefore check its handle
  // first, and the checks at the end look for such leftovers.
  EXPECT_EQ(0u, wnd.SetTimer(1, 10));
  EXPECT_FALSE(wnd.KillTimer(1));
  EXPECT_FALSE(wnd.PostMessage(WM_TEST));
  EXPECT_EQ(0, wnd.SendMessage(WM_TEST));
  EXPECT_EQ(nullptr, wnd.SetFocus());
  EXPECT_EQ(nullptr, wnd.SetCapture());
  EXPECT_EQ(nullptr, wnd.SetActiveWindow());
  EXPECT_EQ(nullptr, wnd.GetParent());
  EXPECT_EQ(nullptr, wnd.GetTopWindow());
  EXPECT_EQ(nullptr, wnd.GetWindow(GW_HWNDNEXT));
  EXPECT_EQ(nullptr, wnd.GetTopLevelParent());
  EXPECT_FALSE(wnd.DestroyWindow());
  EXPECT_FALSE(wnd.ShowWindow(SW_SHOW));
  EXPECT_FALSE(wnd.ModifyStyle(0, WS_DISABLED));
  EXPECT_EQ(0, wnd.Default());
  // A modal loop without a window has to return at once with -1; if it entered the loop, the test
  // would hang.
  EXPECT_EQ(-1, wnd.RunModalLoop());
  RECT rect{1, 2, 3, 4};
  // The rectangle must keep its values when there is no window to convert for.
  wnd.ClientToScreen(&rect);
  EXPECT_EQ(1, rect.left);
  EXPECT_EQ(4, rect.bottom);
  wnd.Invalidate();
  wnd.UpdateWindow();

  // No thread timer, no thread message, nothing invalidated.
  bool anyTimer = true;
  zar::core::NextTimerDue(&anyTimer);
  EXPECT_FALSE(anyTimer);
  MSG msg;
  // The null window and the open range match every message of the thread, and PM_NOREMOVE only
  // looks without taking anything out.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(AfxWindow, InsertionMarkersReorderSiblings) {
  // The marker objects carry special handle values and no real window, which lets SetWindowPos
  // take a CWnd pointer for its insertion place.
  const std::pair<const CWnd*, HWND> markers[] = {{&CWnd::wndTop, HWND_TOP},
                                                   {&CWnd::wndBottom, HWND_BOTTOM},
                                                   {&CWnd::wndTopMost, HWND_TOPMOST},
                                                   {&CWnd::wndNoTopMost, HWND_NOTOPMOST}};
  for (const auto& marker : markers) EXPECT_EQ(marker.second, marker.first->m_hWnd);

  CWnd parent, a, b, c;
  ASSERT_TRUE(CreatePopup(parent));
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 5, 5), &parent, 1));
  ASSERT_TRUE(b.Create(nullptr, "b", 0, CRect(0, 0, 5, 5), &parent, 2));
  ASSERT_TRUE(c.Create(nullptr, "c", 0, CRect(0, 0, 5, 5), &parent, 3));
  // Position, size and activation are left alone, so the four zeros passed with it are ignored and
  // only the order changes.
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  ASSERT_TRUE(a.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, keep));
  EXPECT_EQ(&a, parent.GetTopWindow());
  ASSERT_TRUE(a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, keep));
  EXPECT_EQ(nullptr, a.GetWindow(GW_HWNDNEXT));
  // The window was last after the previous step, so inserting it behind the top sibling must make
  // it exactly the second.
  ASSERT_TRUE(a.SetWindowPos(parent.GetTopWindow(), 0, 0, 0, 0, keep));
  EXPECT_EQ(&a, parent.GetTopWindow()->GetWindow(GW_HWNDNEXT));
}

TEST_F(AfxWindow, RectanglesConvertBetweenClientAndScreen) {
  CWnd wnd;
  ASSERT_TRUE(CreatePopup(wnd));
  POINT origin{0, 0};
  // The expected values are based on the platform's own conversion of the client origin, so the
  // test holds wherever the window's client area lies.
  ASSERT_TRUE(ClientToScreen(wnd.m_hWnd, &origin));
  RECT rect{1, 2, 30, 40};
  wnd.ClientToScreen(&rect);
  EXPECT_EQ(origin.x + 1, rect.left);
  EXPECT_EQ(origin.y + 2, rect.top);
  EXPECT_EQ(origin.x + 30, rect.right);
  EXPECT_EQ(origin.y + 40, rect.bottom);
  // Converting back must restore the rectangle, which shows that both directions handle both
  // corners.
  wnd.ScreenToClient(&rect);
  EXPECT_EQ(1, rect.left);
  EXPECT_EQ(40, rect.bottom);
  // The casts pick the overload, as a bare nullptr would fit both the rectangle and the point
  // version. The two calls pass if they return without touching the null pointer.
  wnd.ClientToScreen(static_cast<LPRECT>(nullptr));
  wnd.ScreenToClient(static_cast<LPPOINT>(nullptr));
}

}  // namespace
