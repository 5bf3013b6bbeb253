// DragDetect's own loop: the drag rectangle, what it consumes, how it ends (left or right
// release, a drag, WM_QUIT, nothing more to come) and the capture it holds meanwhile.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

using core::MouseButton;
using Step = std::function<void()>;

// Move and Button only hand an event to core. A message loop, DragDetect's or the bench's, has to
// read it afterwards, which is why they can be called from inside an idle hook.
void Move(int x, int y) { core::InputPointerMove(x, y); }
void Button(MouseButton b, bool down) { core::InputPointerButton(b, down); }

// One case of the table. The steps are fed in one at a time, and what DragDetect leaves unread has
// to turn up in afterwards.
struct DragRow {
  const char* name;
  MouseButton button;            // pressed at (150, 150); its down handler runs DragDetect
  std::vector<Step> during;      // input arriving, one step each time the loop waits
  bool dragged;
  std::vector<std::string> afterwards;  // messages the window receives after DragDetect returns
  bool quit = false;             // a WM_QUIT reaches the outer loop
  friend void PrintTo(const DragRow& row, std::ostream* os) { *os << row.name; }
};

class DragDetection : public CoreTableTest<DragRow> {};

// The press is pumped, the window's button-down handler calls DragDetect from inside that Pump,
// and the idle hook supplies the row's input while DragDetect waits. In LeavingToTheRight the move
// to x 151 stays inside the rectangle and the move to 152 ends the wait with a drag. The move to
// 160 and the release are then left over for the window, which gets WM_MOUSEMOVE and WM_LBUTTONUP.
TEST_P(DragDetection, RunsItsOwnLoopWithTheMouseCapturedAndConsumesWhatItReads) {
  const DragRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.MoveTo(150, 150);
  // A copy, because the row is const and the steps are taken off the front as they are played.
  std::deque<Step> script(row.during.begin(), row.during.end());
  std::vector<HWND> captureWhileWaiting;
  bench.driver().SetIdleHook([&] {
    // Recorded before the script is looked at, so that a row without steps, such as
    // NothingMoreCanArrive, still leaves an entry for the checks below.
    captureWhileWaiting.push_back(GetCapture());
    // False tells the waiting loop that no more input will come; true means a step has run and the
    // queue is worth reading again.
    if (script.empty()) return false;
    Step next = script.front();
    script.pop_front();
    next();
    return true;
  });
  std::optional<BOOL> result;
  size_t returnedAt = 0;
  const UINT down = row.button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
  journal().react = [&](const Seen& s, LRESULT*) {
    // Once there is a result, later button-down messages are left alone, so DragDetect runs once
    // per row.
    if (s.msg != down || result) return false;
    // The message carries client coordinates but DragDetect takes a screen point; the conversion
    // gives (150, 150) again.
    POINT screen{s.x(), s.y()};
    ClientToScreen(w, &screen);
    result = DragDetect(w, screen);
    // Journal entries from this index on were made after DragDetect returned. The button-down
    // message and anything sent during the wait lie before it.
    returnedAt = journal().seen.size();
    return true;
  };
  journal().Clear();
  Button(row.button, true);
  bool quit = bench.Pump();
  // The hook refers to locals of this test, so it must be gone before they are. From here on the
  // steps left in the script are played by the loop below.
  bench.driver().SetIdleHook(nullptr);
  // What DragDetect did not read reaches the window through the ordinary loop.
  for (; !script.empty(); script.pop_front()) {
    script.front()();
    // Pump stands on the left because || stops at the first true operand: with quit in front,
    // steps after a WM_QUIT would no longer be pumped.
    quit = bench.Pump() || quit;
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result != FALSE, row.dragged);
  EXPECT_EQ(GetCapture(), nullptr) << "the capture is released when it returns";
  ASSERT_FALSE(captureWhileWaiting.empty());
  EXPECT_EQ(captureWhileWaiting.front(), w) << "the mouse is captured while it waits";
  std::vector<std::string> after;
  for (size_t i = returnedAt; i < journal().seen.size(); ++i) {
    const Seen& s = journal().seen[i];
    // These two come from pointer movement and from the capture ending, not directly from the
    // row's input, so the rows do not list them.
    if (s.msg == WM_SETCURSOR || s.msg == WM_CAPTURECHANGED) continue;
    after.push_back(MessageName(s.msg));
  }
  EXPECT_EQ(after, row.afterwards);
  EXPECT_EQ(quit, row.quit);
}

// The rectangle is 4 x 4 around (150, 150): x and y from 148 up to 151.
INSTANTIATE_TEST_SUITE_P(
    Core, DragDetection,
    ::testing::Values(
        DragRow{"ReleasedInsideTheRectangle",
                MouseButton::Left,
                {[] { Move(151, 148); }, [] { Move(148, 151); },
                 [] { Button(MouseButton::Left, false); }},
                false,
                {}},
        DragRow{"LeavingToTheRight",
                MouseButton::Left,
                {[] { Move(151, 150); }, [] { Move(152, 150); }, [] { Move(160, 150); },
                 [] { Button(MouseButton::Left, false); }},
                true,
                {"WM_MOUSEMOVE", "WM_LBUTTONUP"}},
        DragRow{"LeavingUpwards",
                MouseButton::Left,
                {[] { Move(150, 147); }, [] { Button(MouseButton::Left, false); }},
                true,
                {"WM_LBUTTONUP"}},
        DragRow{"LeavingAndReleasingBeforeItLooks",
                MouseButton::Left,
                {[] {
                  // Both events are queued before DragDetect reads again. It reads the move,
                  // reports a drag, and the release stays in the queue for the window.
                  Move(170, 170);
                  Button(MouseButton::Left, false);
                }},
                true,
                {"WM_LBUTTONUP"}},
        DragRow{"RightButtonReleased",
                MouseButton::Right,
                {[] { Move(149, 149); }, [] { Button(MouseButton::Right, false); }},
                false,
                {}},
        DragRow{"RightButtonDragged",
                MouseButton::Right,
                {[] { Move(140, 150); }, [] { Button(MouseButton::Right, false); }},
                true,
                {"WM_RBUTTONUP", "0x007B" /* WM_CONTEXTMENU: the release's default */}},
        DragRow{"TheOtherButtonsReleaseEndsItToo",
                MouseButton::Left,
                {[] { Button(MouseButton::Right, true); }, [] { Button(MouseButton::Right, false); },
                 [] { Button(MouseButton::Left, false); }},
                false,
                {"WM_LBUTTONUP"}},
        DragRow{"KeysAndTheMiddleButtonAreConsumed",
                MouseButton::Left,
                {[] { core::InputKey('A', true); }, [] { core::InputKey('A', false); },
                 [] { Button(MouseButton::Middle, true); },
                 [] { Button(MouseButton::Middle, false); },
                 [] { Button(MouseButton::Left, false); }},
                false,
                {}},
        DragRow{"QuitEndsItAndIsPostedAgain",
                MouseButton::Left,
                {[] { Move(151, 151); }, [] { PostQuitMessage(3); }},
                false,
                {},
                true},
        DragRow{"NothingMoreCanArrive", MouseButton::Left, {}, false, {}}),
    [](const ::testing::TestParamInfo<DragRow>& info) { return std::string(info.param.name); });

// A window that moves itself when its caption is dragged, as the library's dialogs do: the drag
// is detected, the window captures the mouse and follows the pointer, and the driver's window
// follows core's geometry.
TEST_F(CoreTest, AWindowDraggedByItsOwnCaptionMovesItselfAndItsNativeWindow) {
  // The window is 200 x 150 and is pressed at (150, 110). The pointer ends at (400, 500), 250
  // right and 390 down, so the corner goes from (100, 100) to (350, 490).
  HWND w = MakeTop("W", {100, 100, 300, 250});
  bool dragging = false;
  POINT origin{0, 0};
  journal().react = [&](const Seen& s, LRESULT*) {
    // Converted before the window is moved below, because client coordinates count from where the
    // window stands now.
    POINT p{s.x(), s.y()};
    ClientToScreen(w, &p);
    if (s.msg == WM_LBUTTONDOWN && DragDetect(w, p)) {
      dragging = true;
      origin = p;
      // DragDetect has released its own capture by now. Without a new one, moves outside the
      // window would not come here.
      SetCapture(w);
    } else if (s.msg == WM_MOUSEMOVE && dragging) {
      RECT r;
      GetWindowRect(w, &r);
      // The window shifts by the distance from the last point: (200, 130) less (150, 110) moves it
      // by 50 and 20.
      SetWindowPos(w, nullptr, r.left + p.x - origin.x, r.top + p.y - origin.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      origin = p;
    } else if (s.msg == WM_LBUTTONUP) {
      dragging = false;
      ReleaseCapture();
    }
    return false;
  };
  bench.MoveTo(150, 110);
  int step = 0;
  bench.driver().SetIdleHook([&] {
    // One step only; a second wait is told that nothing more will come.
    if (step++ != 0) return false;
    Move(160, 110);  // out of the drag rectangle while DragDetect waits
    return true;
  });
  bench.Press();
  bench.driver().SetIdleHook(nullptr);
  ASSERT_TRUE(dragging);
  ASSERT_EQ(GetCapture(), w);
  bench.MoveTo(200, 130);
  bench.MoveTo(400, 500);  // far outside where the window was: the capture follows
  bench.Release();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{350, 490, 550, 640}));
  const auto& native = bench.driver().windows().at(reinterpret_cast<uintptr_t>(w)).desc;
  EXPECT_EQ(native.x, 350);
  EXPECT_EQ(native.y, 490);
  EXPECT_EQ(native.width, 200);
  EXPECT_EQ(native.height, 150);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CoreTest, DragDetectionLeavesTimersPaintsAndPostsForLater) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  // Reads what creating the window left behind, before the timer, the paint and the post are set
  // up.
  bench.Pump();
  SetTimer(w, 7, 10, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  PostMessageA(w, WM_USER, 0, 0);
  // 20 ms make the 10 ms timer due, though it still yields a single WM_TIMER below.
  bench.driver().AdvanceClock(20);
  int step = 0;
  bench.driver().SetIdleHook([&] {
    if (step++ == 0) Move(200, 200);
    // The first call has raised step to 1 and returns true; the next makes it 2 and returns false.
    return step == 1;
  });
  // Drops the entries of the first Pump, which would otherwise count against the checks below.
  journal().Clear();
  EXPECT_TRUE(DragDetect(w, POINT{150, 150}));
  bench.driver().SetIdleHook(nullptr);
  EXPECT_TRUE(journal().Of({WM_TIMER, WM_PAINT, WM_USER}).empty());
  bench.Pump();
  EXPECT_EQ(journal().Of({WM_TIMER}).size(), 1u);
  EXPECT_EQ(journal().Of({WM_PAINT}).size(), 1u);
  EXPECT_EQ(journal().Of({WM_USER}).size(), 1u);
}

TEST_F(CoreTest, DragDetectOnAWindowThatDoesNotExistIsFalseAndCapturesNothing) {
  EXPECT_FALSE(DragDetect(ForgedWindow(), POINT{0, 0}));
  EXPECT_EQ(GetCapture(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// EndDialog

struct EndRow {
  const char* name;
  bool owned;           // the dialog has an owner
  bool ownerDisabled;   // ... which a modal loop disabled
  const char* active;   // afterwards
  friend void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }
};

class EndingDialog : public CoreTableTest<EndRow> {};

// The stack from the bottom is O, X, D. X lies between the dialog and its owner, so activation
// going to O shows that ownership counts for more than the stacking order.
TEST_P(EndingDialog, HidesTheDialogAndHandsTheActivationBackAsTheOwnerAllows) {
  const EndRow& row = GetParam();
  HWND o = MakeTop("O", {0, 0, 300, 300});
  MakeTop("X", {100, 100, 400, 400});
  HWND d = MakeTop("D", {50, 50, 250, 250},
                   {WS_POPUP | WS_VISIBLE, 0, row.owned ? o : nullptr, "#32770"});
  // The dialog class's procedure is the platform's; the journal follows the dialog through the
  // focus and activation messages of the others.
  HWND button = MakeChild("Button", d, {10, 10, 60, 30});
  ASSERT_EQ(GetActiveWindow(), d);
  // The focus starts on a control, so that the check below can tell whether it moved to the dialog
  // itself.
  SetFocus(button);
  if (row.ownerDisabled) EnableWindow(o, FALSE);
  EXPECT_TRUE(EndDialog(d, 5));
  EXPECT_TRUE(IsWindow(d)) << "ending is not destroying";
  EXPECT_FALSE(IsWindowVisible(d));
  EXPECT_EQ(journal().Name(GetActiveWindow()), row.active);
  if (GetActiveWindow() == d) {
    EXPECT_EQ(GetFocus(), d) << "the focus left the dialog's controls for the dialog";
  }
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, d, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_NULL)) << "the loop that runs the dialog is woken";
}

INSTANTIATE_TEST_SUITE_P(
    Core, EndingDialog,
    ::testing::Values(EndRow{"TheOwnerTakesItBackPastAWindowInBetween", true, false, "O"},
                      // The loop that disabled the owner enables it, then activates it.
                      EndRow{"ADisabledOwnerLeavesItWithTheHiddenDialog", true, true, "D"},
                      EndRow{"WithoutOwnerTheNextWindowTakesIt", false, false, "X"}),
    [](const ::testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

// Each window fails one condition: P is top-level but not of the dialog class, C has the class but
// is a child, and the last handle names no window. A refused call must not hide anything.
TEST_F(CoreTest, EndDialogRefusesWindowsThatAreNotTopLevelDialogs) {
  HWND plain = MakeTop("P", {0, 0, 100, 100});
  HWND child = MakeChild("C", plain, {0, 0, 50, 50}, {WS_CHILD | WS_VISIBLE, 0, "#32770"});
  EXPECT_FALSE(EndDialog(plain, 1));
  EXPECT_FALSE(EndDialog(child, 1));
  EXPECT_FALSE(EndDialog(ForgedWindow(), 1));
  EXPECT_TRUE(IsWindowVisible(plain));
  EXPECT_TRUE(IsWindowVisible(child));
}

}  // namespace
}  // namespace zar::coretest
