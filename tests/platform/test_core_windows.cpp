// The window tree on the headless driver: destruction, activation and focus, z-order,
// positioning and placement, and coordinate conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/core/InputSink.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

using core::MouseButton;

// Index of the first message `msg` to `hwnd` in the journal; -1 when there is none.
int IndexOf(const Journal& j, HWND hwnd, UINT msg) {
  // The journal is in arrival order, so comparing two indexes compares when two messages arrived.
  // Callers that do so must rule out -1 first, because -1 is less than a real index and would let
  // a "comes before" check pass for a message that never arrived.
  for (size_t i = 0; i < j.seen.size(); ++i)
    if (j.seen[i].hwnd == hwnd && j.seen[i].msg == msg) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Destroying a window from inside one of its own handlers

struct SelfDestroyRow {
  // Becomes the last part of the test's name through the generator at the end of
  // INSTANTIATE_TEST_SUITE_P. GoogleTest needs it to be unique within the suite and made of
  // letters, digits and underscores.
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
  // output. Without it the row would appear as a dump of its raw bytes.
  friend void PrintTo(const SelfDestroyRow& row, std::ostream* os) { *os << row.name; }
  UINT trigger;  // the message whose handler destroys the window
  // Sets up what makes the trigger arrive and runs the loop; w is the victim, other a bystander.
  void (*provoke)(test::Bench& bench, HWND w, HWND other);
};

// The empty subclass gives the suite a name of its own, on which TEST_P and
// INSTANTIATE_TEST_SUITE_P are paired. The other tables in this file do the same.
class SelfDestroy : public CoreTableTest<SelfDestroyRow> {};

// The journal's hook runs inside W's handler. On the first trigger it queues work for W and K,
// destroys W, and stores what the API says about the dead handles in locals. Those are checked
// after the loop has run, together with the journal, so both the immediate answers and late
// deliveries are covered.
TEST_P(SelfDestroy, LaterMessagesAreDroppedAndTheHandleIsDeadAtOnce) {
  const SelfDestroyRow& row = GetParam();
  HWND other = MakeTop("Other", {500, 100, 700, 300});
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND k = MakeChild("K", w, {10, 10, 60, 60});
  // W has to start out active. The keyboard rows need it to receive keys, and the Activate and
  // KillFocus rows need it to have something to lose.
  ASSERT_EQ(GetActiveWindow(), w);
  // `armed` is cleared before the handler does any work, because destroying W may send it the
  // trigger again, such as WM_ACTIVATE or WM_KILLFOCUS, and the body must not be re-entered.
  // `fired` stays set to show that the body ran.
  bool armed = true, fired = false;
  // These start at the opposite of the values expected below, so a result that was never written
  // cannot pass as a correct one.
  BOOL aliveAfter = TRUE, childAliveAfter = TRUE, postAfter = TRUE;
  LRESULT sendAfter = -1, sendChildAfter = -1;
  UINT_PTR timerAfter = 1;
  // Returning true answers the message with `*result`; returning false leaves it to the normal
  // handling. The hook holds references to the locals above, so it must not outlive this
  // function's use of the windows.
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (!armed || s.hwnd != w || s.msg != row.trigger) return false;
    armed = false;
    fired = true;
    // Work that is still queued when the window goes.
    PostMessageA(w, WM_USER, 1, 0);
    // K gets a message too, since it dies with its parent and its queued messages must be dropped
    // in the same way.
    PostMessageA(k, WM_USER, 2, 0);
    SetTimer(w, 77, 10, nullptr);
    InvalidateRect(w, nullptr, TRUE);
    core::InputKey('Q', true);
    EXPECT_TRUE(DestroyWindow(w));
    // The checks from here on run while W's own handler is still on the stack, which is the point
    // of the test: the handle must be dead at once, not after the handler returns.
    aliveAfter = IsWindow(w);
    childAliveAfter = IsWindow(k);
    sendAfter = SendMessageA(w, WM_USER, 0, 0);
    sendChildAfter = SendMessageA(k, WM_USER, 0, 0);
    postAfter = PostMessageA(w, WM_USER, 3, 0);
    // Uses a different id from timer 77, so this asks for a new timer on a dead window and is not
    // a change to the existing one.
    timerAfter = SetTimer(w, 78, 10, nullptr);
    *result = 0;
    return true;
  };
  row.provoke(bench, w, other);
  // Covers several periods of the 10 ms timer set in the handler, so if it had survived the window
  // it would show up in the journal. The pump then drains whatever else was queued.
  bench.Advance(100);
  bench.Pump();
  ASSERT_TRUE(fired) << "the trigger never arrived";
  EXPECT_FALSE(aliveAfter);
  EXPECT_FALSE(childAliveAfter);
  EXPECT_EQ(sendAfter, 0);
  EXPECT_EQ(sendChildAfter, 0);
  EXPECT_FALSE(postAfter);
  EXPECT_EQ(timerAfter, 0u);
  // Nothing reaches either window after its WM_NCDESTROY.
  for (HWND gone : {w, k}) {
    // This is the first WM_NCDESTROY, and the scan starts just after it, so a second WM_NCDESTROY
    // would be reported as well.
    int last = IndexOf(journal(), gone, WM_NCDESTROY);
    ASSERT_GE(last, 0) << journal().Name(gone);
    for (size_t i = static_cast<size_t>(last) + 1; i < journal().seen.size(); ++i)
      EXPECT_NE(journal().seen[i].hwnd, gone)
          << journal().Name(gone) << " got " << MessageName(journal().seen[i].msg)
          << " after WM_NCDESTROY";
  }
  // Covers the posted messages and the sends made after the destruction. The PostedMessage row
  // triggers on WM_USER + 5, a different message, so it does not disturb this check.
  EXPECT_TRUE(journal().Of({WM_USER}, w).empty());
  EXPECT_TRUE(journal().Of({WM_USER}, k).empty());
  EXPECT_TRUE(IsWindow(other));
}

// The pointer rows aim at (250, 250). That is inside W (100 to 300), outside K, which covers 110
// to 160 on the screen, and outside Other, which starts at x = 500, so W itself is the target. The
// lambdas capture nothing, as they must to convert to plain function pointers.
INSTANTIATE_TEST_SUITE_P(
    Core, SelfDestroy,
    ::testing::Values(
        SelfDestroyRow{"ButtonDown", WM_LBUTTONDOWN,
                       [](test::Bench& b, HWND, HWND) {
                         core::InputPointerMove(250, 250);
                         core::InputPointerButton(MouseButton::Left, true);
                         // The release is put in before the pump, so it follows a press whose
                         // handler destroys the window it would have gone to.
                         core::InputPointerButton(MouseButton::Left, false);
                         b.Pump();
                       }},
        SelfDestroyRow{"SetCursorBeforeAMove", WM_SETCURSOR,
                       [](test::Bench& b, HWND, HWND) { b.MoveTo(250, 250); }},
        SelfDestroyRow{"MouseActivate", WM_MOUSEACTIVATE,
                       [](test::Bench& b, HWND, HWND other) {
                         // WM_MOUSEACTIVATE is sent for a press on an inactive window, so W has to
                         // lose the activation before the click.
                         SetActiveWindow(other);
                         b.Click(250, 250);
                       }},
        SelfDestroyRow{"KeyDown", WM_KEYDOWN,
                       [](test::Bench& b, HWND, HWND) {
                         core::InputKey('A', true);  // its character is posted before dispatch
                         core::InputKey('A', false);
                         b.Pump();
                       }},
        SelfDestroyRow{"Character", WM_CHAR,
                       [](test::Bench& b, HWND, HWND) { b.Type(u"abc"); }},
        SelfDestroyRow{"PostedMessage", WM_USER + 5,
                       [](test::Bench& b, HWND w, HWND) {
                         PostMessageA(w, WM_USER + 5, 0, 0);
                         // The handler for the first message destroys W, so this second one is
                         // already queued for W at that moment and must not be delivered.
                         PostMessageA(w, WM_USER + 5, 0, 0);
                         b.Pump();
                       }},
        SelfDestroyRow{"Timer", WM_TIMER,
                       [](test::Bench& b, HWND w, HWND) {
                         SetTimer(w, 5, 10, nullptr);
                         b.Advance(10);
                       }},
        SelfDestroyRow{"Paint", WM_PAINT,
                       [](test::Bench& b, HWND w, HWND) {
                         InvalidateRect(w, nullptr, FALSE);
                         b.Pump();
                       }},
        SelfDestroyRow{"Activate", WM_ACTIVATE,
                       [](test::Bench& b, HWND w, HWND other) {
                         SetActiveWindow(other);  // deactivation is the trigger
                         // By now the handle is dead, because W was destroyed while being
                         // deactivated by the call above. Passing it here checks that activating a
                         // destroyed window does no harm to the rest of the test.
                         SetActiveWindow(w);
                         b.Pump();
                       }},
        SelfDestroyRow{"KillFocus", WM_KILLFOCUS,
                       [](test::Bench& b, HWND, HWND other) {
                         SetFocus(other);
                         b.Pump();
                       }},
        SelfDestroyRow{"WindowPosChanging", WM_WINDOWPOSCHANGING,
                       [](test::Bench& b, HWND w, HWND) {
                         // The handler runs before the new position is applied, so SetWindowPos
                         // has to carry on after its window has gone.
                         SetWindowPos(w, nullptr, 10, 10, 50, 50, SWP_NOZORDER);
                         b.Pump();
                       }},
        SelfDestroyRow{"CaptureChanged", WM_CAPTURECHANGED,
                       [](test::Bench& b, HWND w, HWND other) {
                         // W learns of the loss through WM_CAPTURECHANGED in the middle of the
                         // second SetCapture and dies there. Its destruction must not cancel the
                         // capture being handed to Other, which the check on GetCapture confirms.
                         SetCapture(w);
                         SetCapture(other);
                         EXPECT_EQ(GetCapture(), other);
                         b.Pump();
                       }}),
    [](const ::testing::TestParamInfo<SelfDestroyRow>& info) {
      return std::string(info.param.name);
    });

// The tree is O with children C and C2, G inside C, and the popup P, owned by O, with its child
// P1. S is related to none of them and must be left untouched.
TEST_F(CoreTest, DestroyOrderOwnedWindowsFirstDestroyDownwardsNcDestroyUpwards) {
  HWND owner = MakeTop("O", {100, 100, 400, 400});
  HWND c = MakeChild("C", owner, {0, 0, 100, 100});
  HWND g = MakeChild("G", c, {0, 0, 50, 50});
  HWND c2 = MakeChild("C2", owner, {100, 0, 200, 100});
  HWND p = MakeTop("P", {150, 150, 250, 250}, {WS_POPUP | WS_VISIBLE, 0, owner});
  HWND p1 = MakeChild("P1", p, {0, 0, 20, 20});
  HWND stranger = MakeTop("S", {500, 100, 600, 200});
  // Drops the messages from creation, so that the indexes below refer to the destruction alone.
  journal().Clear();
  ASSERT_TRUE(DestroyWindow(owner));

  const Journal& j = journal();
  auto at = [&](HWND h, UINT m) { return IndexOf(j, h, m); };
  const std::vector<HWND> all = {owner, c, g, c2, p, p1};
  for (HWND h : all) {
    SCOPED_TRACE(j.Name(h));
    // These assertions rule out the -1 of a missing message, which the order checks below could
    // not tell from an early arrival.
    ASSERT_GE(at(h, WM_DESTROY), 0);
    ASSERT_GE(at(h, WM_NCDESTROY), 0);
    EXPECT_FALSE(IsWindow(h));
  }
  // The owned window and its child are completely gone before the owner hears anything.
  EXPECT_LT(at(p, WM_NCDESTROY), at(owner, WM_DESTROY));
  EXPECT_LT(at(p1, WM_NCDESTROY), at(owner, WM_DESTROY));
  // WM_DESTROY reaches a parent before its children; WM_NCDESTROY a child before its parent.
  const std::vector<std::pair<HWND, HWND>> parentChild = {{owner, c}, {c, g}, {owner, c2}, {p, p1}};
  for (auto [parent, child] : parentChild) {
    SCOPED_TRACE(j.Name(parent) + " > " + j.Name(child));
    EXPECT_LT(at(parent, WM_DESTROY), at(child, WM_DESTROY));
    EXPECT_LT(at(child, WM_NCDESTROY), at(parent, WM_NCDESTROY));
  }
  // Every WM_DESTROY of the tree comes before any WM_NCDESTROY of it.
  for (HWND a : {owner, c, g, c2})
    for (HWND b : {owner, c, g, c2}) EXPECT_LT(at(a, WM_DESTROY), at(b, WM_NCDESTROY));
  // WM_NCDESTROY is each window's last message, the owner's the very last one.
  for (HWND h : all) {
    // Finds the last message of any kind to `h`. `at` gives the first WM_NCDESTROY, so when the
    // two are equal there was exactly one and nothing came after it.
    int last = 0;
    for (size_t i = 0; i < j.seen.size(); ++i)
      if (j.seen[i].hwnd == h) last = static_cast<int>(i);
    EXPECT_EQ(last, at(h, WM_NCDESTROY)) << j.Name(h);
  }
  EXPECT_EQ(j.seen.back().hwnd, owner);
  EXPECT_EQ(j.seen.back().msg, static_cast<UINT>(WM_NCDESTROY));
  EXPECT_TRUE(IsWindow(stranger));
  EXPECT_TRUE(j.Of({WM_DESTROY, WM_NCDESTROY}, stranger).empty());
}

struct FailedCreateRow {
  const char* name;
  friend void PrintTo(const FailedCreateRow& row, std::ostream* os) { *os << row.name; }
  UINT msg;
  bool destroyInside;  // DestroyWindow in the handler, else answer with `answer`
  // Ignored when `destroyInside` is set; the handler then answers 0.
  LRESULT answer;
};

class FailedCreate : public CoreTableTest<FailedCreateRow> {};

// A window can be refused by the answer to WM_NCCREATE or WM_CREATE, or by destroying itself
// during WM_CREATE. In each case the caller gets null and the half-made window still goes through
// WM_NCDESTROY, which must be the last message recorded.
TEST_P(FailedCreate, CreationThatIsRefusedReturnsNullAndLeavesNoWindow) {
  const FailedCreateRow& row = GetParam();
  // MakeTop returns null here, so the handler is the one place where the test can learn the
  // handle.
  HWND victim = nullptr;
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg != row.msg) return false;
    victim = s.hwnd;
    if (row.destroyInside) {
      // The answer of 0 that follows would normally let WM_CREATE succeed. Creation therefore has
      // to fail because the window is gone, not because of the answer.
      DestroyWindow(s.hwnd);
      *result = 0;
    } else {
      *result = row.answer;
    }
    return true;
  };
  EXPECT_EQ(MakeTop("X", {10, 10, 50, 50}), nullptr);
  ASSERT_NE(victim, nullptr);
  EXPECT_FALSE(IsWindow(victim));
  // X is the only top-level window this test tries to make, so a refused one that was still linked
  // into the z-order would show up here.
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
  EXPECT_GE(IndexOf(journal(), victim, WM_NCDESTROY), 0);
  EXPECT_EQ(journal().seen.back().msg, static_cast<UINT>(WM_NCDESTROY));
}

INSTANTIATE_TEST_SUITE_P(
    Core, FailedCreate,
    ::testing::Values(FailedCreateRow{"NcCreateFalse", WM_NCCREATE, false, FALSE},
                      FailedCreateRow{"CreateMinusOne", WM_CREATE, false, -1},
                      FailedCreateRow{"DestroyedInCreate", WM_CREATE, true, 0}),
    [](const ::testing::TestParamInfo<FailedCreateRow>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Activation and focus

const std::initializer_list<UINT> kActivationMessages = {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                                         WM_SETFOCUS, WM_ACTIVATEAPP};

struct ActivationRow {
  const char* name;
  friend void PrintTo(const ActivationRow& row, std::ostream* os) { *os << row.name; }
  // Makes B active by one particular route. B arrives hidden, so the routes that need it visible
  // first show it with SW_SHOWNA, which does not activate, and clear the journal again.
  void (*activateB)(test::Bench& bench, HWND b, HWND childOfB);
  int activeCode;  // WM_ACTIVATE's wParam for B
};

class ActivationOrder : public CoreTableTest<ActivationRow> {};

// A is told it is inactive before B is told it is active, and the focus moves only after both.
// WM_ACTIVATEAPP is among the traced messages but not in the expected list, so the exact
// comparison also proves that it is not sent for a switch between two windows of the same
// application.
TEST_P(ActivationOrder, DeactivateOldActivateNewThenMoveTheFocus) {
  const ActivationRow& row = GetParam();
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND b = MakeTop("B", {400, 100, 600, 300}, {WS_POPUP});  // hidden, never active yet
  HWND kb = MakeChild("KB", b, {50, 50, 150, 150});
  ASSERT_EQ(GetActiveWindow(), a);
  ASSERT_EQ(GetFocus(), a);
  journal().Clear();
  row.activateB(bench, b, kb);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  // With `true`, an entry ends in the message's wParam. For the focus messages that is shown as
  // the name of the other window, or 0 when there is none.
  EXPECT_EQ(journal().Trace(kActivationMessages, true),
            (std::vector<std::string>{"A WM_NCACTIVATE 0", "A WM_ACTIVATE 0", "B WM_NCACTIVATE 1",
                                      "B WM_ACTIVATE " + std::to_string(row.activeCode),
                                      "A WM_KILLFOCUS B", "B WM_SETFOCUS A"}));
  auto activate = journal().Of({WM_ACTIVATE});
  ASSERT_EQ(activate.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HWND>(activate[0].lParam), b) << "the window being activated";
  EXPECT_EQ(reinterpret_cast<HWND>(activate[1].lParam), a) << "the window being deactivated";
  EXPECT_EQ(GetTopWindow(nullptr), b);
}

INSTANTIATE_TEST_SUITE_P(
    Core, ActivationOrder,
    ::testing::Values(
        ActivationRow{"SetActiveWindow",
                      [](test::Bench&, HWND b, HWND) {
                        ShowWindow(b, SW_SHOWNA);
                        // Goes through Journal::Get() because the lambda captures nothing and so
                        // has no access to the fixture.
                        Journal::Get().Clear();
                        SetActiveWindow(b);
                      },
                      WA_ACTIVE},
        ActivationRow{"ShowWindow", [](test::Bench&, HWND b, HWND) { ShowWindow(b, SW_SHOW); },
                      WA_ACTIVE},
        ActivationRow{"SetWindowPosWithoutNoActivate",
                      [](test::Bench&, HWND b, HWND) {
                        SetWindowPos(b, HWND_TOP, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
                      },
                      WA_ACTIVE},
        ActivationRow{"ClickInTheWindow",
                      [](test::Bench& bench, HWND b, HWND) {
                        ShowWindow(b, SW_SHOWNA);
                        Journal::Get().Clear();
                        // B starts at (400, 100) and its child KB covers (450, 150) to (550, 250)
                        // on the screen, so this point hits B itself.
                        bench.Click(410, 110);
                      },
                      WA_CLICKACTIVE},
        ActivationRow{"ClickInAChildActivatesItsTopLevelWindow",
                      [](test::Bench& bench, HWND b, HWND) {
                        ShowWindow(b, SW_SHOWNA);
                        Journal::Get().Clear();
                        // This is (10, 10) inside KB. The activation still goes to B, and so does
                        // the focus: a click alone does not give a child the focus.
                        bench.Click(460, 160);
                      },
                      WA_CLICKACTIVE}),
    [](const ::testing::TestParamInfo<ActivationRow>& info) {
      return std::string(info.param.name);
    });

struct FocusLossRow {
  const char* name;
  void (*lose)(HWND focus);
  friend void PrintTo(const FocusLossRow& row, std::ostream* os) { *os << row.name; }
};

class FocusFallsBack : public CoreTableTest<FocusLossRow> {};

// F is inside M, which is inside A. Whichever way F goes, the focus moves one step up to M rather
// than to the active window A, and F's WM_KILLFOCUS already names M as the successor.
TEST_P(FocusFallsBack, ToTheParentOfTheWindowThatHidesOrGoes) {
  const FocusLossRow& row = GetParam();
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND middle = MakeChild("M", a, {10, 10, 110, 110});
  HWND focus = MakeChild("F", middle, {10, 10, 50, 50});
  ASSERT_EQ(GetActiveWindow(), a);
  SetFocus(focus);
  journal().Clear();
  row.lose(focus);
  EXPECT_EQ(GetFocus(), middle);
  EXPECT_EQ(journal().Trace({WM_KILLFOCUS, WM_SETFOCUS}, true),
            (std::vector<std::string>{"F WM_KILLFOCUS M", "M WM_SETFOCUS F"}));
  journal().Clear();
  // Checks the result by use. With no focus window at all, a key would go to the active window as
  // WM_SYSKEYDOWN, which is why both messages are collected and WM_KEYDOWN is required.
  bench.Key('K');
  auto keys = journal().Of({WM_KEYDOWN, WM_SYSKEYDOWN});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].hwnd, middle);
  EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
}

INSTANTIATE_TEST_SUITE_P(
    Core, FocusFallsBack,
    ::testing::Values(
        FocusLossRow{"HideTheFocusWindow", [](HWND f) { ShowWindow(f, SW_HIDE); }},
        FocusLossRow{"HideItWithSetWindowPos",
                     [](HWND f) {
                       SetWindowPos(f, nullptr, 0, 0, 0, 0,
                                    SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
                     }},
        FocusLossRow{"DestroyTheFocusWindow", [](HWND f) { DestroyWindow(f); }}),
    [](const ::testing::TestParamInfo<FocusLossRow>& info) {
      return std::string(info.param.name);
    });

// F itself is not hidden by a call of its own but disappears with M. M cannot take the focus
// because it is the window being hidden, so the focus skips it and lands on A.
TEST_F(CoreTest, HidingTheParentOfTheFocusWindowMovesTheFocusAboveIt) {
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND middle = MakeChild("M", a, {10, 10, 110, 110});
  HWND focus = MakeChild("F", middle, {10, 10, 50, 50});
  SetFocus(focus);
  journal().Clear();
  ShowWindow(middle, SW_HIDE);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(journal().Trace({WM_KILLFOCUS, WM_SETFOCUS}, true),
            (std::vector<std::string>{"F WM_KILLFOCUS A", "A WM_SETFOCUS F"}));
}

// Both windows are shown without activation, so the application starts with no active window. The
// first activation is then a gain for the whole application and the loss reported at the end takes
// it away again.
TEST_F(CoreTest, ActivateAppIsSentWhenTheApplicationGainsOrLosesActivation) {
  HWND a = MakeTop("A", {100, 100, 300, 300}, {WS_POPUP});
  HWND b = MakeTop("B", {400, 100, 600, 300}, {WS_POPUP});
  ShowWindow(a, SW_SHOWNA);
  ShowWindow(b, SW_SHOWNA);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  journal().Clear();
  SetActiveWindow(a);
  auto trace = journal().Trace(kActivationMessages, true);
  // The slices below step past `begin() + 2`, which is valid only if the trace is long enough.
  ASSERT_EQ(trace.size(), 5u);
  // Both windows are told, including B, which is not being activated. The multiset accepts them in
  // either order, while the slices still require both to come before A's own activation messages.
  EXPECT_EQ(std::multiset<std::string>(trace.begin(), trace.begin() + 2),
            (std::multiset<std::string>{"A WM_ACTIVATEAPP 1", "B WM_ACTIVATEAPP 1"}));
  EXPECT_EQ(std::vector<std::string>(trace.begin() + 2, trace.end()),
            (std::vector<std::string>{"A WM_NCACTIVATE 1", "A WM_ACTIVATE 1", "A WM_SETFOCUS 0"}));

  journal().Clear();
  SetActiveWindow(b);  // within the application: no WM_ACTIVATEAPP
  EXPECT_TRUE(journal().Of({WM_ACTIVATEAPP}).empty());

  // The window system moves the focus to another program.
  journal().Clear();
  // The native side knows a window by its handle value, so the cast handle is the id, and `false`
  // reports that the focus was lost.
  core::InputFocus(reinterpret_cast<uintptr_t>(b), false);
  trace = journal().Trace(kActivationMessages, true);
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 2),
            (std::vector<std::string>{"B WM_NCACTIVATE 0", "B WM_ACTIVATE 0"}));
  EXPECT_EQ(std::multiset<std::string>(trace.begin() + 2, trace.begin() + 4),
            (std::multiset<std::string>{"A WM_ACTIVATEAPP 0", "B WM_ACTIVATEAPP 0"}));
  // The 0 means that no window of this application receives the focus, unlike a switch between A
  // and B.
  EXPECT_EQ(trace[4], "B WM_KILLFOCUS 0");
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

struct NoActivateRow {
  const char* name;
  friend void PrintTo(const NoActivateRow& row, std::ostream* os) { *os << row.name; }
  // Extra extended style for T. It is 0 except in the row for WS_EX_NOACTIVATE, which must keep T
  // inactive even with SW_SHOW, a command that activates B in the ActivationOrder table.
  DWORD exStyle;
  void (*show)(HWND t);
};

class NoActivate : public CoreTableTest<NoActivateRow> {};

TEST_P(NoActivate, ShowingWithoutActivationLeavesTheActiveWindowAlone) {
  const NoActivateRow& row = GetParam();
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND t = MakeTop("T", {150, 150, 250, 250}, {WS_POPUP, row.exStyle});
  ASSERT_EQ(GetActiveWindow(), a);
  journal().Clear();
  row.show(t);
  // Gives any activation that was queued rather than sent directly a chance to arrive before the
  // checks.
  bench.Pump();
  EXPECT_TRUE(IsWindowVisible(t));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_TRUE(journal().Of({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}).empty())
      << ::testing::PrintToString(journal().Trace(kActivationMessages, true));
}

INSTANTIATE_TEST_SUITE_P(
    Core, NoActivate,
    ::testing::Values(
        NoActivateRow{"ShowNoActivate", 0, [](HWND t) { ShowWindow(t, SW_SHOWNOACTIVATE); }},
        NoActivateRow{"ShowNA", 0, [](HWND t) { ShowWindow(t, SW_SHOWNA); }},
        NoActivateRow{"ShowMinimizedNoActivate", 0,
                      [](HWND t) { ShowWindow(t, SW_SHOWMINNOACTIVE); }},
        NoActivateRow{"SetWindowPosShowNoActivate", 0,
                      [](HWND t) {
                        SetWindowPos(t, HWND_TOP, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
                      }},
        NoActivateRow{"SetWindowPosTopmostShowNoActivate", 0,
                      [](HWND t) {
                        // Changes position, size, topmost state and visibility in one call, so
                        // SWP_NOACTIVATE is tested against all of them together.
                        SetWindowPos(t, HWND_TOPMOST, 160, 160, 90, 90,
                                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
                      }},
        NoActivateRow{"NoActivateStyleEvenWithShow", WS_EX_NOACTIVATE,
                      [](HWND t) { ShowWindow(t, SW_SHOW); }}),
    [](const ::testing::TestParamInfo<NoActivateRow>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Z-order

struct ZOrderRow {
  const char* name;
  friend void PrintTo(const ZOrderRow& row, std::ostream* os) { *os << row.name; }
  const char* moved;
  const char* after;  // "TOP", "BOTTOM", "TOPMOST", "NOTOPMOST" or a window's name
  // Added to SWP_NOMOVE, SWP_NOSIZE and SWP_NOACTIVATE, which the test passes for all rows.
  UINT extraFlags;
  std::vector<std::string> order;    // top first
  // The windows that must carry WS_EX_TOPMOST after the call, as the bit can be gained or lost by
  // the move.
  std::set<std::string> topmost;
};

class ZOrder : public CoreTableTest<ZOrderRow> {};

// One expected order is checked through several independent views: the enumeration, the hit test,
// the pixels on the screen and finally a real click. A z-order that is updated in one of them but
// not in another fails.
TEST_P(ZOrder, InsertionMarkersAndWindowsAsSeenByEnumerationHitTestingAndTheScreen) {
  const ZOrderRow& row = GetParam();
  // Windows overlap diagonally so that each probe point below is covered by a known set.
  struct Layout {
    const char* name;
    // Used for both left and top. Each window is 200 by 200, so A covers 100 to 299 and U covers
    // 180 to 379 on both axes.
    int at;
    uint32_t colour;
    DWORD exStyle;
  };
  // Windows are made from the bottom up, and a new one goes to the top of its band, which gives
  // the starting order U, T, C, B, A. The colours differ so that one pixel identifies a window.
  const Layout layouts[] = {{"A", 100, 0x00C02020, 0},
                        {"B", 120, 0x0020C020, 0},
                        {"C", 140, 0x002020C0, 0},
                        {"T", 160, 0x00C0C020, WS_EX_TOPMOST},
                        {"U", 180, 0x0020C0C0, WS_EX_TOPMOST}};
  std::map<std::string, HWND> w;
  std::map<std::string, uint32_t> colour;
  for (const Layout& s : layouts) {
    HWND h = MakeTop(s.name, {s.at, s.at, s.at + 200, s.at + 200},
                     {WS_POPUP | WS_VISIBLE, s.exStyle});
    w[s.name] = h;
    colour[s.name] = s.colour;
    // Paint the window in its colour.
    std::vector<uint32_t> pixels(200 * 200, s.colour);
    // A positive height means that the rows run bottom-up, which makes no difference to a
    // single-colour image. The zeroed compression field selects plain RGB pixels.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 200;
    bi.bmiHeader.biHeight = 200;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(h);
    ASSERT_EQ(SetDIBitsToDevice(dc, 0, 0, 200, 200, 0, 0, 0, 200, pixels.data(), &bi,
                                DIB_RGB_COLORS),
              200);
    ReleaseDC(h, dc);
  }
  bench.Pump();
  ASSERT_EQ(GetWindow(GetTopWindow(nullptr), GW_HWNDFIRST), w["U"]);

  // The `at` lookup throws for an unknown name. Using `[]` would insert a null handle, which
  // equals HWND_TOP, and a typing error in a row would quietly test something else.
  HWND after = !strcmp(row.after, "TOP")         ? HWND_TOP
               : !strcmp(row.after, "BOTTOM")    ? HWND_BOTTOM
               : !strcmp(row.after, "TOPMOST")   ? HWND_TOPMOST
               : !strcmp(row.after, "NOTOPMOST") ? HWND_NOTOPMOST
                                                 : w.at(row.after);
  EXPECT_TRUE(SetWindowPos(w.at(row.moved), after, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | row.extraFlags));

  std::vector<std::string> order;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    order.push_back(journal().Name(h));
  EXPECT_EQ(order, row.order);
  std::set<std::string> topmost;
  for (auto& [name, h] : w)
    if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) topmost.insert(name);
  EXPECT_EQ(topmost, row.topmost);

  // Each probe is covered by the windows listed; the highest of them in the expected order is
  // what hit testing finds and what the screen shows.
  const struct {
    POINT p;
    std::set<std::string> covering;
  } probes[] = {{{110, 110}, {"A"}},
                {{130, 130}, {"A", "B"}},
                {{150, 150}, {"A", "B", "C"}},
                {{170, 170}, {"A", "B", "C", "T"}},
                {{250, 250}, {"A", "B", "C", "T", "U"}}};
  core::Image screen = core::CaptureScreen();
  for (const auto& probe : probes) {
    // For the order U, T, A, C, B and the probe (150, 150), covered by A, B and C, the search
    // passes over U and T and stops at A.
    auto top = std::find_if(row.order.begin(), row.order.end(),
                            [&](const std::string& n) { return probe.covering.count(n) > 0; });
    ASSERT_NE(top, row.order.end());
    SCOPED_TRACE(*top);
    EXPECT_EQ(WindowFromPoint(probe.p), w[*top]);
    // The top byte of the pixel is not part of the colour, so it is masked off.
    EXPECT_EQ(screen.At(probe.p.x, probe.p.y) & 0xFFFFFF, colour[*top]);
  }
  journal().Clear();
  // The point lies inside all five windows, so the first in the expected order must get the press.
  // This comes last because a click may activate a window and change the z-order.
  bench.Click(250, 250);
  auto downs = journal().Of({WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(journal().Name(downs[0].hwnd), row.order.front());
}

// Topmost windows form a band above the normal ones, and the rows follow from that. HWND_TOP lifts
// A only to the top of its own band, giving U, T, A, C, B. B placed after U ends up below T, and U
// placed after the normal window B leaves the band and loses its topmost state.
INSTANTIATE_TEST_SUITE_P(
    Core, ZOrder,
    ::testing::Values(
        // Start: U, T (both topmost), C, B, A.
        ZOrderRow{"TopBringsToTheTopOfTheNormalBand", "A", "TOP", 0, {"U", "T", "A", "C", "B"},
                  {"T", "U"}},
        ZOrderRow{"TopOnATopmostWindow", "T", "TOP", 0, {"T", "U", "C", "B", "A"}, {"T", "U"}},
        ZOrderRow{"Bottom", "C", "BOTTOM", 0, {"U", "T", "B", "A", "C"}, {"T", "U"}},
        ZOrderRow{"BottomTakesTopmostAway", "T", "BOTTOM", 0, {"U", "C", "B", "A", "T"}, {"U"}},
        ZOrderRow{"Topmost", "A", "TOPMOST", 0, {"A", "U", "T", "C", "B"}, {"A", "T", "U"}},
        ZOrderRow{"NoTopmostOnATopmostWindow", "U", "NOTOPMOST", 0, {"T", "U", "C", "B", "A"},
                  {"T"}},
        ZOrderRow{"NoTopmostOnANormalWindowHasNoEffect", "B", "NOTOPMOST", 0,
                  {"U", "T", "C", "B", "A"}, {"T", "U"}},
        ZOrderRow{"AfterAHigherWindow", "A", "C", 0, {"U", "T", "C", "A", "B"}, {"T", "U"}},
        ZOrderRow{"AfterALowerWindow", "C", "A", 0, {"U", "T", "B", "A", "C"}, {"T", "U"}},
        ZOrderRow{"AfterItselfChangesNothing", "B", "B", 0, {"U", "T", "C", "B", "A"}, {"T", "U"}},
        ZOrderRow{"TopmostAfterTopmost", "U", "T", 0, {"T", "U", "C", "B", "A"}, {"T", "U"}},
        ZOrderRow{"NormalWindowAfterATopmostOneStaysBelowTheBand", "B", "U", 0,
                  {"U", "T", "B", "C", "A"}, {"T", "U"}},
        ZOrderRow{"TopmostWindowAfterANormalOneLosesTopmost", "U", "B", 0,
                  {"T", "C", "B", "U", "A"}, {"T"}},
        ZOrderRow{"NoZOrderIgnoresTheMarker", "A", "TOP", SWP_NOZORDER,
                  {"U", "T", "C", "B", "A"}, {"T", "U"}}),
    [](const ::testing::TestParamInfo<ZOrderRow>& info) { return std::string(info.param.name); });

TEST_F(CoreTest, ChildrenAreEnumeratedTopFirstAndReorderedLikeTopLevelWindows) {
  HWND p = MakeTop("P", {100, 100, 300, 300});
  HWND c1 = MakeChild("C1", p, {0, 0, 100, 100});
  HWND c2 = MakeChild("C2", p, {50, 50, 150, 150});
  HWND c3 = MakeChild("C3", p, {60, 60, 160, 160});
  auto children = [&] {
    std::vector<std::string> names;
    for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
      names.push_back(journal().Name(h));
    return names;
  };
  EXPECT_EQ(children(), (std::vector<std::string>{"C3", "C2", "C1"}));
  SetWindowPos(c1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(children(), (std::vector<std::string>{"C1", "C3", "C2"}));
  SetWindowPos(c3, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(children(), (std::vector<std::string>{"C1", "C2", "C3"}));
  SetWindowPos(c1, c2, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(children(), (std::vector<std::string>{"C2", "C1", "C3"}));
  // The highest child under a point takes the click.
  EXPECT_EQ(WindowFromPoint(POINT{155, 155}), c2);
  // (155, 155) is (55, 55) inside P, which C1 and C2 cover but C3, starting at 60, does not. (165,
  // 165) is (65, 65), where all three overlap, so C3 has to be raised from the bottom before it
  // can win there.
  SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{165, 165}), c3);
}

// ---------------------------------------------------------------------------------------------
// SetWindowPos notifications

struct MoveRow {
  const char* name;
  friend void PrintTo(const MoveRow& row, std::ostream* os) { *os << row.name; }
  // Passed to SetWindowPos as they stand, even when `flags` says to ignore them.
  int x, y, cx, cy;
  UINT flags;
  // Whether WM_MOVE and WM_SIZE are expected. They depend on the actual change of the rectangle,
  // not on which flags were passed.
  bool moved, sized;
  RECT result;  // window rectangle afterwards
};

class PositionChange : public CoreTableTest<MoveRow> {};

// W starts at (100, 100) with a size of 200 by 150. WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED
// arrive once each even when the rectangle stays the same, while WM_SIZE and WM_MOVE appear only
// if it really changed.
TEST_P(PositionChange, ChangingAndChangedAlwaysSizeAndMoveOnlyForRealChanges) {
  const MoveRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 250});
  WINDOWPOS changing{}, changed{};
  // The structures belong to the sender and are reached through lParam, so they are copied while
  // the message is being handled. Returning false matters: the default handling of
  // WM_WINDOWPOSCHANGED is what produces WM_SIZE and WM_MOVE.
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.hwnd != w) return false;
    if (s.msg == WM_WINDOWPOSCHANGING) changing = *reinterpret_cast<WINDOWPOS*>(s.lParam);
    if (s.msg == WM_WINDOWPOSCHANGED) changed = *reinterpret_cast<WINDOWPOS*>(s.lParam);
    return false;
  };
  journal().Clear();
  ASSERT_TRUE(SetWindowPos(w, nullptr, row.x, row.y, row.cx, row.cy,
                           row.flags | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(journal().Trace({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
            (std::vector<std::string>{"W WM_WINDOWPOSCHANGING", "W WM_WINDOWPOSCHANGED"}));
  auto sizes = journal().Of({WM_SIZE}, w);
  auto moves = journal().Of({WM_MOVE}, w);
  EXPECT_EQ(sizes.size(), row.sized ? 1u : 0u);
  EXPECT_EQ(moves.size(), row.moved ? 1u : 0u);
  if (row.sized && sizes.size() == 1) {
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // WM_SIZE carries the client size. Comparing it with the window rectangle works because these
    // windows have no frame.
    EXPECT_EQ(LOWORD(sizes[0].lParam), row.result.right - row.result.left);
    EXPECT_EQ(HIWORD(sizes[0].lParam), row.result.bottom - row.result.top);
  }
  if (row.moved && moves.size() == 1) {
    // The coordinates have to come out signed: the NegativePosition row expects -40 and -30.
    EXPECT_EQ(moves[0].x(), row.result.left);
    EXPECT_EQ(moves[0].y(), row.result.top);
  }
  // The notifications describe the change; CHANGED says what did not change.
  EXPECT_EQ(changing.hwnd, w);
  // The structure holds the resulting rectangle, not the caller's arguments. NoSizeIgnoresTheSize
  // passes 999 by 999 but must read 200 by 150 here.
  EXPECT_EQ(changed.x, row.result.left);
  EXPECT_EQ(changed.y, row.result.top);
  EXPECT_EQ(changed.cx, row.result.right - row.result.left);
  EXPECT_EQ(changed.cy, row.result.bottom - row.result.top);
  // The flags are set for parts that did not change, even if the caller left them out.
  // SameRectangle passes neither flag and must find both set.
  EXPECT_EQ((changed.flags & SWP_NOSIZE) == 0, row.sized);
  EXPECT_EQ((changed.flags & SWP_NOMOVE) == 0, row.moved);
  RECT r;
  ASSERT_TRUE(GetWindowRect(w, &r));
  EXPECT_EQ(r, row.result);
}

INSTANTIATE_TEST_SUITE_P(
    Core, PositionChange,
    ::testing::Values(
        MoveRow{"MoveOnly", 150, 120, 200, 150, 0, true, false, {150, 120, 350, 270}},
        MoveRow{"SizeOnly", 100, 100, 250, 160, 0, false, true, {100, 100, 350, 260}},
        MoveRow{"MoveAndSize", 0, 0, 10, 20, 0, true, true, {0, 0, 10, 20}},
        MoveRow{"SameRectangle", 100, 100, 200, 150, 0, false, false, {100, 100, 300, 250}},
        MoveRow{"NoSizeIgnoresTheSize", 50, 60, 999, 999, SWP_NOSIZE, true, false,
                {50, 60, 250, 210}},
        MoveRow{"NoMoveIgnoresThePosition", 999, 999, 120, 130, SWP_NOMOVE, false, true,
                {100, 100, 220, 230}},
        MoveRow{"NoMoveNoSize", 5, 5, 5, 5, SWP_NOMOVE | SWP_NOSIZE, false, false,
                {100, 100, 300, 250}},
        MoveRow{"NegativePosition", -40, -30, 200, 150, 0, true, false, {-40, -30, 160, 120}}),
    [](const ::testing::TestParamInfo<MoveRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Placement

struct PlacementRow {
  const char* name;
  friend void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.name; }
  int before;  // a show command run first; -1 for none
  int cmd;
  // The state reported by GetWindowPlacement, which can differ from the command: SW_MINIMIZE reads
  // back as SW_SHOWMINIMIZED and SW_RESTORE as SW_SHOWNORMAL.
  UINT showCmd;
  bool iconic, zoomed;
  int sizeType;  // WM_SIZE's type for `cmd`; -1 when no WM_SIZE is expected
  // A minimised window keeps the rectangle it had before, so this is kNormal for one minimised
  // from normal and kWorkArea for one minimised from maximised.
  RECT window;   // GetWindowRect afterwards
};

class Placement : public CoreTableTest<PlacementRow> {};

TEST_P(Placement, ShowCommandsAreReportedByPlacementIconicAndZoomed) {
  const PlacementRow& row = GetParam();
  platform::ScreenInfo screen;
  screen.width = 1280;
  screen.height = 800;
  screen.workLeft = 0;
  screen.workTop = 0;
  screen.workRight = 1280;
  screen.workBottom = 760;  // a panel along the bottom
  // Set before the window is made, so that maximising uses this work area. The result is 1280 by
  // 760 and leaves the bottom 40 rows of the screen free.
  bench.driver().SetScreen(screen);
  const RECT normal{100, 100, 400, 300};
  HWND w = MakeTop("W", normal);
  if (row.before >= 0) ShowWindow(w, row.before);
  journal().Clear();
  ShowWindow(w, row.cmd);
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the length to be filled in by the caller before the call.
  wp.length = sizeof wp;
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, row.showCmd);
  // The normal rectangle must survive being maximised or minimised. It is given in work area
  // coordinates, which match screen coordinates here because the work area starts at (0, 0).
  EXPECT_EQ(wp.rcNormalPosition, normal);
  EXPECT_EQ(IsIconic(w) != FALSE, row.iconic);
  EXPECT_EQ(IsZoomed(w) != FALSE, row.zoomed);
  RECT r;
  ASSERT_TRUE(GetWindowRect(w, &r));
  EXPECT_EQ(r, row.window);
  auto sizes = journal().Of({WM_SIZE}, w);
  if (row.sizeType < 0) {
    EXPECT_TRUE(sizes.empty());
  } else {
    // Only the last WM_SIZE is checked, so a command may pass through an intermediate size as long
    // as it ends in the right state.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(row.sizeType));
    // The size is skipped for a minimised window, whose rectangle still shows the earlier size.
    if (row.sizeType != SIZE_MINIMIZED) {
      EXPECT_EQ(LOWORD(sizes.back().lParam), row.window.right - row.window.left);
      EXPECT_EQ(HIWORD(sizes.back().lParam), row.window.bottom - row.window.top);
    }
  }
}

// Must stay equal to `normal` in the Placement test, just as kWorkArea must match the work area
// set there, since the rows compare against both.
const RECT kNormal{100, 100, 400, 300};
const RECT kWorkArea{0, 0, 1280, 760};

// Two kinds of visibility are told apart. IsWindowVisible stays true for a minimised window, while
// the driver's native window is hidden, and it must reappear on both ways back to normal.
TEST_F(CoreTest, AMinimisedWindowIsOffTheNativeScreenUntilItIsRestored) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  const auto id = reinterpret_cast<uintptr_t>(w);
  ASSERT_TRUE(bench.driver().windows().at(id).visible);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_FALSE(bench.driver().windows().at(id).visible);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(bench.driver().windows().at(id).visible);
  ShowWindow(w, SW_HIDE);
  ShowWindow(w, SW_SHOWMINNOACTIVE);  // shown straight into the minimised state
  EXPECT_FALSE(bench.driver().windows().at(id).visible);
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_TRUE(bench.driver().windows().at(id).visible);
}

TEST_F(CoreTest, RestoringAWindowMinimisedFromMaximisedMaximisesItAgain) {
  HWND w = MakeTop("W", kNormal);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT maximised;
  GetWindowRect(w, &maximised);
  ShowWindow(w, SW_MINIMIZE);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.flags, 2u);  // WPF_RESTORETOMAXIMIZED
  journal().Clear();
  // SW_RESTORE undoes only the minimising, so the window returns to the maximised state recorded
  // in the placement flags.
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, maximised);
  auto sizes = journal().Of({WM_SIZE}, w);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  // Showing it normally from there gives the normal rectangle back.
  ShowWindow(w, SW_MINIMIZE);
  // Unlike SW_RESTORE, SW_SHOWNORMAL disregards the remembered maximised state and goes straight
  // to the normal rectangle, after which the flag must be cleared.
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r, kNormal);
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.flags, 0u);
}

// NormalStaysNormal is the row without a WM_SIZE, as nothing changes. In MinimizedFromMaximized
// the window rectangle is the work area while the placement must still report kNormal.
INSTANTIATE_TEST_SUITE_P(
    Core, Placement,
    ::testing::Values(
        PlacementRow{"Maximized", -1, SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, false, true,
                     SIZE_MAXIMIZED, kWorkArea},
        PlacementRow{"Minimized", -1, SW_SHOWMINIMIZED, SW_SHOWMINIMIZED, true, false,
                     SIZE_MINIMIZED, kNormal},
        PlacementRow{"MinimizeCommand", -1, SW_MINIMIZE, SW_SHOWMINIMIZED, true, false,
                     SIZE_MINIMIZED, kNormal},
        PlacementRow{"MinimizedNoActivate", -1, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, true, false,
                     SIZE_MINIMIZED, kNormal},
        PlacementRow{"NormalStaysNormal", -1, SW_SHOWNORMAL, SW_SHOWNORMAL, false, false, -1,
                     kNormal},
        PlacementRow{"RestoreFromMaximized", SW_SHOWMAXIMIZED, SW_RESTORE, SW_SHOWNORMAL, false,
                     false, SIZE_RESTORED, kNormal},
        PlacementRow{"RestoreFromMinimized", SW_SHOWMINIMIZED, SW_RESTORE, SW_SHOWNORMAL, false,
                     false, SIZE_RESTORED, kNormal},
        PlacementRow{"MinimizedFromMaximized", SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED,
                     SW_SHOWMINIMIZED, true, false, SIZE_MINIMIZED, kWorkArea}),
    [](const ::testing::TestParamInfo<PlacementRow>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Coordinates

struct MapRow {
  const char* name;
  friend void PrintTo(const MapRow& row, std::ostream* os) { *os << row.name; }
  const char* from;  // "" for the screen
  const char* to;
  POINT in, out;
};

class MapPoints : public CoreTableTest<MapRow> {};

// On the screen the client areas start at A (100, 50), C1 (110, 70), C2 (115, 77), S (300, 150), N
// (-50, -30) and NC (-30, -20). A conversion adds the origin of `from` and subtracts that of `to`:
// (1, 2) in C2 is (116, 79) on the screen and (-184, -71) in S.
TEST_P(MapPoints, ConversionsThroughNestedChildren) {
  const MapRow& row = GetParam();
  std::map<std::string, HWND> w;
  w["A"] = MakeTop("A", {100, 50, 500, 450});
  w["C1"] = MakeChild("C1", w["A"], {10, 20, 200, 200});
  w["C2"] = MakeChild("C2", w["C1"], {5, 7, 50, 50});
  w["S"] = MakeChild("S", w["A"], {200, 100, 300, 200});
  w["N"] = MakeTop("N", {-50, -30, 100, 100});
  w["NC"] = MakeChild("NC", w["N"], {20, 10, 60, 60});
  HWND from = *row.from ? w.at(row.from) : nullptr;
  HWND to = *row.to ? w.at(row.to) : nullptr;

  // The second point has a fixed offset from the first and must keep it, which shows that the
  // whole array is converted by the same shift.
  POINT p[2] = {row.in, {row.in.x + 3, row.in.y - 4}};
  int packed = MapWindowPoints(from, to, p, 2);
  EXPECT_EQ(p[0], row.out);
  EXPECT_EQ(p[1], (POINT{row.out.x + 3, row.out.y - 4}));
  // The return value packs the horizontal shift in the low word and the vertical one in the high
  // word. The cast restores the sign: from C2 to S the shift is -185, which LOWORD alone would
  // give as 65351.
  EXPECT_EQ(static_cast<short>(LOWORD(packed)), row.out.x - row.in.x);
  EXPECT_EQ(static_cast<short>(HIWORD(packed)), row.out.y - row.in.y);

  // The same through the screen, one call at a time.
  POINT q = row.in;
  // A null `from` means that the point is already in screen coordinates, so this half of the
  // conversion is skipped; the same goes for a null `to` below.
  if (from) {
    ASSERT_TRUE(ClientToScreen(from, &q));
  }
  if (to) {
    ASSERT_TRUE(ScreenToClient(to, &q));
  }
  EXPECT_EQ(q, row.out);
}

INSTANTIATE_TEST_SUITE_P(
    Core, MapPoints,
    ::testing::Values(MapRow{"GrandchildToScreen", "C2", "", {1, 2}, {116, 79}},
                      MapRow{"ScreenToGrandchild", "", "C2", {116, 79}, {1, 2}},
                      MapRow{"GrandchildToItsTopLevel", "C2", "A", {1, 2}, {16, 29}},
                      MapRow{"TopLevelToGrandchild", "A", "C2", {16, 29}, {1, 2}},
                      MapRow{"BetweenCousins", "C2", "S", {1, 2}, {-184, -71}},
                      MapRow{"ChildOfAWindowAtNegativeCoordinates", "NC", "", {0, 0}, {-30, -20}},
                      MapRow{"AcrossTopLevelWindows", "C2", "NC", {1, 2}, {146, 99}},
                      MapRow{"ToItself", "C1", "C1", {7, 8}, {7, 8}}),
    [](const ::testing::TestParamInfo<MapRow>& info) { return std::string(info.param.name); });

// C2's screen position is the sum of the offsets along its chain, 100 + 10 + 5 = 115 and 50 + 20 +
// 7 = 77, and its size is 45 by 43.
TEST_F(CoreTest, WindowRectIsOnTheScreenAndClientRectStartsAtZero) {
  HWND a = MakeTop("A", {100, 50, 500, 450});
  HWND c1 = MakeChild("C1", a, {10, 20, 200, 200});
  HWND c2 = MakeChild("C2", c1, {5, 7, 50, 50});
  RECT r;
  ASSERT_TRUE(GetWindowRect(c2, &r));
  EXPECT_EQ(r, (RECT{115, 77, 160, 120}));
  ASSERT_TRUE(GetClientRect(c2, &r));
  EXPECT_EQ(r, (RECT{0, 0, 45, 43}));
  // Moving the parent carries the children along.
  SetWindowPos(c1, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // C1 went from (10, 20) to (30, 40) inside A, so C2 shifts by 20 on both axes, from (115, 77) to
  // (135, 97), and keeps its size. The zero width and height in the call are ignored because of
  // SWP_NOSIZE.
  ASSERT_TRUE(GetWindowRect(c2, &r));
  EXPECT_EQ(r, (RECT{135, 97, 180, 140}));
}

}  // namespace
}  // namespace zar::coretest
