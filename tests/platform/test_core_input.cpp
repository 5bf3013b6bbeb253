// Pointer and keyboard input on the headless driver: which window a click reaches, capture,
// double clicks, key messages and their flags, characters, key state and the wheel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/InputSink.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

using core::MouseButton;

// ---------------------------------------------------------------------------------------------
// Hit testing

struct HitRow {
  const char* name;
  // GoogleTest finds this friend by argument-dependent lookup and uses it to print the parameter.
  // Without it, a failing row would show up as a dump of the struct's raw bytes instead of its
  // name.
  friend void PrintTo(const HitRow& row, std::ostream* os) { *os << row.name; }
  int x, y;                 // screen point clicked
  // Kept apart from fromPoint because the two answers can differ. Over a disabled top-level window
  // the click may reach nobody while WindowFromPoint still names the window beneath.
  const char* receiver;     // window that gets the click; "" for none
  int clientX, clientY;     // the click's client coordinates there
  const char* fromPoint;    // what WindowFromPoint answers; "" for null
};

// Builds the same desktop for each row. Top-level windows made later lie above earlier ones, so
// the order of the calls in SetUp is part of the test data, and reordering them changes which
// window a point hits.
class HitTest : public CoreTableTest<HitRow> {
 protected:
  // Child rectangles are relative to the parent's client area, which starts at the window's own
  // corner. A1a therefore sits at 100 + 20 + 10 = 130 across and 100 + 30 + 10 = 140 down on the
  // screen. Moving a window means recomputing the points and client coordinates in the table
  // below.
  void SetUp() override {
    HWND a = MakeTop("A", {100, 100, 400, 400});
    HWND a1 = MakeChild("A1", a, {20, 30, 220, 230});                  // screen 120,130-320,330
    MakeChild("A1a", a1, {10, 10, 60, 60});                            // screen 130,140-180,190
    // A disabled child does not take the click itself: the point falls to its parent. Screen point
    // (230, 240) lies inside this child and is expected at A1 as (110, 110).
    MakeChild("A1d", a1, {100, 100, 150, 150},                         // screen 220,230-270,280
              {WS_CHILD | WS_VISIBLE | WS_DISABLED});
    MakeChild("A2", a, {250, 0, 290, 40}, {WS_CHILD});                 // hidden, 350,100-390,140
    MakeTop("B", {300, 300, 500, 500});                                // above A
    MakeTop("D", {600, 100, 800, 300});
    // C and T are both disabled, but the table expects different results. A click on C reaches no
    // window, although WindowFromPoint answers D, while a click on T, which is also a topmost tool
    // window, goes through to D beneath it.
    MakeTop("C", {600, 100, 700, 200}, {WS_POPUP | WS_VISIBLE | WS_DISABLED});  // above D
    // The tooltip's shape: a disabled topmost tool window.
    MakeTop("T", {700, 250, 760, 290},
            {WS_POPUP | WS_VISIBLE | WS_DISABLED, WS_EX_TOPMOST | WS_EX_TOOLWINDOW});
    MakeTop("E", {900, 100, 1100, 300});
    MakeTop("H", {900, 100, 1000, 200}, {WS_POPUP});                   // hidden, above E
    HWND f = MakeTop("F", {100, 500, 300, 700});
    MakeChild("Fm", f, {150, 150, 190, 190},                           // screen 250,650-290,690
              {WS_CHILD | WS_VISIBLE | WS_MINIMIZE});
    // Covers the corner of F that the row at (150, 550) clicks. Its rectangle contains the point
    // and it lies above F, so only its minimised style makes the click reach F at (50, 50).
    MakeTop("M", {100, 500, 200, 600}, {WS_POPUP | WS_VISIBLE | WS_MINIMIZE});  // above F
    for (auto& [hwnd, name] : journal().names) windows[name] = hwnd;
  }
  std::map<std::string, HWND> windows;
};

// Checks the routing of a real click and the answer of WindowFromPoint for the same point, since a
// row may expect them to disagree.
TEST_P(HitTest, ClickReachesTheTopmostEnabledVisibleWindowUnderThePoint) {
  const HitRow& row = GetParam();
  // Creating the windows in SetUp already produced messages, and these must not be mistaken for
  // results of the click.
  journal().Clear();
  bench.Click(row.x, row.y);
  auto downs = journal().Of({WM_LBUTTONDOWN});
  auto ups = journal().Of({WM_LBUTTONUP});
  if (!*row.receiver) {
    // The streamed text is evaluated only when the expectation fails, that is when downs has an
    // element, so downs[0] is never read from an empty vector.
    EXPECT_TRUE(downs.empty()) << "reached " << journal().Name(downs[0].hwnd);
    EXPECT_TRUE(ups.empty());
  } else {
    // A fatal check, because the lines below index the first element. It also catches a click
    // delivered twice, for example to a child and to its parent.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(journal().Name(downs[0].hwnd), row.receiver);
    EXPECT_EQ(downs[0].x(), row.clientX);
    EXPECT_EQ(downs[0].y(), row.clientY);
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, downs[0].hwnd);
    // The pointer does not move between press and release, so both messages must carry identical
    // packed coordinates.
    EXPECT_EQ(ups[0].lParam, downs[0].lParam);
  }
  HWND found = WindowFromPoint(POINT{row.x, row.y});
  // A null answer becomes an empty string, which matches the empty fromPoint of rows that expect
  // no window.
  EXPECT_EQ(found ? journal().Name(found) : std::string(), row.fromPoint);
}

// The points sit close to the rule they test. A spans x from 100 to 400, so 399 still hits it at
// client x 299 while 400 hits nothing. At x 350, y 290 belongs to A because B only starts at y
// 300, and y 350 belongs to B because it lies above A.
INSTANTIATE_TEST_SUITE_P(
    Core, HitTest,
    ::testing::Values(
        HitRow{"TopLevelClientArea", 110, 110, "A", 10, 10, "A"},
        HitRow{"ChildOffsetByItsPosition", 125, 135, "A1", 5, 5, "A1"},
        HitRow{"GrandchildOffsetsAddUp", 135, 145, "A1a", 5, 5, "A1a"},
        HitRow{"DisabledChildLeavesThePointToItsParent", 230, 240, "A1", 110, 110, "A1"},
        HitRow{"HiddenChildIsSkipped", 360, 110, "A", 260, 10, "A"},
        HitRow{"UpperOfTwoOverlappingWindows", 350, 350, "B", 50, 50, "B"},
        HitRow{"LowerWindowBesideTheUpperOne", 350, 290, "A", 250, 190, "A"},
        HitRow{"LastPixelInsideTheRightEdge", 399, 150, "A", 299, 50, "A"},
        HitRow{"RightEdgeIsExclusive", 400, 150, "", 0, 0, ""},
        HitRow{"DisabledTopLevelSwallowsTheClick", 650, 150, "", 0, 0, "D"},
        HitRow{"DisabledToolWindowLetsTheClickThrough", 720, 260, "D", 120, 160, "D"},
        HitRow{"HiddenTopLevelIsSkipped", 950, 150, "E", 50, 50, "E"},
        HitRow{"MinimisedTopLevelIsSkipped", 150, 550, "F", 50, 50, "F"},
        HitRow{"MinimisedChildIsSkipped", 260, 660, "F", 160, 160, "F"},
        HitRow{"DesktopGetsNothing", 1200, 700, "", 0, 0, ""}),
    [](const ::testing::TestParamInfo<HitRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Capture

struct CaptureRow {
  const char* name;
  friend void PrintTo(const CaptureRow& row, std::ostream* os) { *os << row.name; }
  int x, y;              // screen point
  int clientX, clientY;  // relative to the capturing child, whose client origin is (150, 150)
};

class CaptureRouting : public CoreTableTest<CaptureRow> {};

// K covers screen (150, 150) to (200, 200) and holds the capture. Wherever the pointer goes, the
// messages must arrive at K, with coordinates that are the screen point minus K's client origin.
// The point (110, 120) becomes (-40, -30).
TEST_P(CaptureRouting, EveryMouseMessageGoesToTheHolderInItsClientCoordinates) {
  const CaptureRow& row = GetParam();
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND k = MakeChild("K", a, {50, 50, 100, 100});
  MakeTop("B", {400, 400, 600, 600});
  SetCapture(k);
  journal().Clear();
  bench.MoveTo(row.x, row.y);
  // Press and Release take no position: the buttons act where MoveTo left the pointer, so all five
  // messages are expected with the same coordinates.
  bench.Press(MouseButton::Left);
  bench.Release(MouseButton::Left);
  bench.Press(MouseButton::Right);
  bench.Release(MouseButton::Right);
  // The double-click messages are listed although none is expected, so that a press wrongly turned
  // into one shows up as a wrong entry rather than as a missing one.
  auto mouse = journal().Of({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                             WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK});
  ASSERT_EQ(mouse.size(), 5u);
  const UINT order[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
  for (size_t i = 0; i < mouse.size(); ++i) {
    SCOPED_TRACE(MessageName(mouse[i].msg));
    EXPECT_EQ(mouse[i].msg, order[i]);
    EXPECT_EQ(mouse[i].hwnd, k);
    // Coordinates are compared as signed values. Points left of or above the holder give negative
    // results, which an unsigned reading of the 16-bit halves would turn into large positive
    // numbers.
    EXPECT_EQ(mouse[i].x(), row.clientX);
    EXPECT_EQ(mouse[i].y(), row.clientY);
  }
  EXPECT_TRUE(journal().Of({WM_SETCURSOR}).empty()) << "WM_SETCURSOR while the mouse is captured";
  // Releasing the buttons does not end an explicit capture. The holder keeps it until it is
  // released, taken over or destroyed.
  EXPECT_EQ(GetCapture(), k);
}

// Only the first point lies inside K. (500, 500) lies over B, yet it is still expected at K as
// (350, 350), because capture overrides hit testing.
INSTANTIATE_TEST_SUITE_P(
    Core, CaptureRouting,
    ::testing::Values(CaptureRow{"InsideTheHolder", 160, 170, 10, 20},
                      CaptureRow{"InTheParentAboveAndLeft", 110, 120, -40, -30},
                      CaptureRow{"OutsideEveryWindowNegative", 90, 80, -60, -70},
                      CaptureRow{"OverAnotherWindow", 500, 500, 350, 350},
                      CaptureRow{"FarBeyondTheHolder", 1279, 799, 1129, 649}),
    [](const ::testing::TestParamInfo<CaptureRow>& info) { return std::string(info.param.name); });

TEST_F(CoreTest, AHiddenWindowHoldingTheCaptureGetsTheClickButNotTheActivation) {
  HWND shown = MakeTop("shown", {100, 100, 300, 300});
  HWND hidden = MakeTop("hidden", {400, 100, 600, 300}, TopOptions{WS_POPUP});
  // Guards the premise: creating the hidden window second must not have taken the activation away
  // from the visible one, or the checks after the click would prove nothing.
  ASSERT_EQ(GetActiveWindow(), shown);
  SetCapture(hidden);
  journal().Clear();
  // The point lies inside the visible window. Without the capture that window would get the press,
  // so the message at the hidden one can only come from the capture.
  bench.Click(150, 150);
  EXPECT_EQ(journal().Of({WM_LBUTTONDOWN}, hidden).size(), 1u);
  EXPECT_EQ(GetActiveWindow(), shown);
  EXPECT_TRUE(journal().Of({WM_ACTIVATE}).empty());
}

// Walks through the three ways the holder can change: handed over, taken again by the same window,
// and released. The loser is told once each time the holder really changes, and lParam names the
// new holder, or is 0 when there is none.
TEST_F(CoreTest, CaptureChangedGoesToTheLoserAndGetCaptureAlreadyNamesTheNewHolder) {
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND b = MakeTop("B", {400, 100, 600, 300});
  EXPECT_EQ(SetCapture(a), nullptr);
  journal().Clear();
  EXPECT_EQ(SetCapture(b), a);
  auto changed = journal().Of({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, a);
  EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), b);
  // This is the holder as recorded when the message arrived. Expecting b here means the switch is
  // complete before the loser hears of it, so a handler that asks GetCapture does not see itself.
  EXPECT_EQ(changed[0].capture, b);

  journal().Clear();
  EXPECT_EQ(SetCapture(b), b);  // taking it again changes nothing
  EXPECT_TRUE(journal().Of({WM_CAPTURECHANGED}).empty());

  EXPECT_TRUE(ReleaseCapture());
  changed = journal().Of({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, b);
  EXPECT_EQ(changed[0].lParam, 0);
  EXPECT_EQ(changed[0].capture, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CoreTest, WithoutCaptureEachMoveIsPrecededBySetCursorToTheWindowUnderThePointer) {
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND b = MakeTop("B", {400, 100, 600, 300});
  SetCapture(a);
  // The pointer travels to B while A still holds the capture, and the journal is cleared after the
  // release. The trace below thus covers a single move that is routed by position again.
  bench.MoveTo(450, 150);
  ReleaseCapture();
  journal().Clear();
  bench.MoveTo(460, 160);
  EXPECT_EQ(journal().Trace({WM_SETCURSOR, WM_MOUSEMOVE}),
            (std::vector<std::string>{"B WM_SETCURSOR", "B WM_MOUSEMOVE"}));
  auto setCursor = journal().Of({WM_SETCURSOR});
  ASSERT_FALSE(setCursor.empty());
  EXPECT_EQ(reinterpret_cast<HWND>(setCursor[0].wParam), b);
  EXPECT_EQ(LOWORD(setCursor[0].lParam), HTCLIENT);
  // The high word names the mouse message that caused the cursor request and the low word carries
  // the hit-test code. The request comes before the move itself.
  EXPECT_EQ(HIWORD(setCursor[0].lParam), WM_MOUSEMOVE);
}

TEST_F(CoreTest, DestroyingTheCaptureHolderFreesThePointer) {
  HWND a = MakeTop("A", {100, 100, 300, 300});
  HWND k = MakeChild("K", a, {0, 0, 50, 50});
  SetCapture(k);
  DestroyWindow(k);
  EXPECT_EQ(GetCapture(), nullptr);
  journal().Clear();
  // The point lies in A, outside the area K had. Were the destroyed child still the holder, A
  // would not receive this move.
  bench.MoveTo(200, 200);
  auto moves = journal().Of({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, a);
}

// ---------------------------------------------------------------------------------------------
// Double clicks

struct ClickStep {
  int x, y;
  MouseButton button;
  int delayBefore;  // virtual milliseconds since the previous click
};

struct DoubleClickRow {
  const char* name;
  friend void PrintTo(const DoubleClickRow& row, std::ostream* os) { *os << row.name; }
  std::vector<ClickStep> clicks;
  std::vector<std::string> expected;  // "Window WM_…" for every button message
};

class DoubleClicks : public CoreTableTest<DoubleClickRow> {};

// W holds K1 on screen x 100 to 200 and K2 on x 200 to 300, so neighbouring pixels can belong to
// different windows. The whole sequence of button messages is compared, which also catches extra
// or missing presses and releases.
TEST_P(DoubleClicks, SecondPressBecomesADoubleClickOnlyWhenEverythingMatches) {
  const DoubleClickRow& row = GetParam();
  // W and its children K1 | K2 ask for double clicks; P does not.
  HWND w = MakeTop("W", {100, 100, 300, 300},
                   {WS_POPUP | WS_VISIBLE, 0, nullptr, kDoubleClickClass});
  MakeChild("K1", w, {0, 0, 100, 200}, {WS_CHILD | WS_VISIBLE, 1, kDoubleClickClass});
  MakeChild("K2", w, {100, 0, 200, 200}, {WS_CHILD | WS_VISIBLE, 2, kDoubleClickClass});
  MakeTop("P", {400, 100, 600, 300});
  SetActiveWindow(w);  // so that no click below changes activation
  // Parks the pointer outside the windows, so that its first position has no part in the clicks of
  // the row.
  bench.MoveTo(700, 700);
  journal().Clear();
  for (const ClickStep& step : row.clicks) {
    // The bench runs on virtual time, so the 499 and 501 millisecond rows are exact and do not
    // depend on how fast the machine is.
    if (step.delayBefore) bench.Advance(static_cast<uint64_t>(step.delayBefore));
    bench.Click(step.x, step.y, step.button);
  }
  EXPECT_EQ(journal().Trace({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                             WM_RBUTTONUP, WM_RBUTTONDBLCLK}),
            row.expected);
}

const auto L = MouseButton::Left;
const auto R = MouseButton::Right;
// Two clicks on K1 that stay separate. The other list differs only in its third entry, where the
// second press becomes a double click. The release after it stays an ordinary button-up.
const std::vector<std::string> kPlainPair = {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP",
                                             "K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP"};
const std::vector<std::string> kDoublePair = {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP",
                                              "K1 WM_LBUTTONDBLCLK", "K1 WM_LBUTTONUP"};

// The rows bracket each limit. An offset of 2 pixels still pairs and 3 does not, and 499 ms pairs
// while 501 ms does not. Points 199 and 200 are one pixel apart but belong to K1 and K2, so they
// stay two presses. A completed pair is used up: the third click is plain and only the fourth
// pairs with it.
INSTANTIATE_TEST_SUITE_P(
    Core, DoubleClicks,
    ::testing::Values(
        DoubleClickRow{"SamePoint", {{150, 150, L, 0}, {150, 150, L, 0}}, kDoublePair},
        DoubleClickRow{"TwoPixelsAwayBothWays", {{150, 150, L, 0}, {152, 148, L, 0}}, kDoublePair},
        DoubleClickRow{"ThreePixelsRight", {{150, 150, L, 0}, {153, 150, L, 0}}, kPlainPair},
        DoubleClickRow{"ThreePixelsUp", {{150, 150, L, 0}, {150, 147, L, 0}}, kPlainPair},
        DoubleClickRow{"After499ms", {{150, 150, L, 0}, {150, 150, L, 499}}, kDoublePair},
        DoubleClickRow{"After501ms", {{150, 150, L, 0}, {150, 150, L, 501}}, kPlainPair},
        DoubleClickRow{"ClassWithoutDoubleClicks",
                       {{500, 150, L, 0}, {500, 150, L, 0}},
                       {"P WM_LBUTTONDOWN", "P WM_LBUTTONUP", "P WM_LBUTTONDOWN",
                        "P WM_LBUTTONUP"}},
        DoubleClickRow{"RightButton",
                       {{150, 150, R, 0}, {150, 150, R, 0}},
                       {"K1 WM_RBUTTONDOWN", "K1 WM_RBUTTONUP", "K1 WM_RBUTTONDBLCLK",
                        "K1 WM_RBUTTONUP"}},
        DoubleClickRow{"DifferentButtonBreaksIt",
                       {{150, 150, L, 0}, {150, 150, R, 0}},
                       {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP", "K1 WM_RBUTTONDOWN",
                        "K1 WM_RBUTTONUP"}},
        DoubleClickRow{"DifferentWindowBreaksIt",
                       {{199, 150, L, 0}, {200, 150, L, 0}},
                       {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP", "K2 WM_LBUTTONDOWN",
                        "K2 WM_LBUTTONUP"}},
        DoubleClickRow{"ThirdClickIsAPlainPress",
                       {{150, 150, L, 0}, {150, 150, L, 0}, {150, 150, L, 0}},
                       {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP", "K1 WM_LBUTTONDBLCLK",
                        "K1 WM_LBUTTONUP", "K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP"}},
        DoubleClickRow{"FourthClickPairsWithTheThird",
                       {{150, 150, L, 0}, {150, 150, L, 0}, {150, 150, L, 0}, {150, 150, L, 0}},
                       {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP", "K1 WM_LBUTTONDBLCLK",
                        "K1 WM_LBUTTONUP", "K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP",
                        "K1 WM_LBUTTONDBLCLK", "K1 WM_LBUTTONUP"}},
        DoubleClickRow{"RightClickInBetweenBreaksThePair",
                       {{150, 150, L, 0}, {150, 150, R, 0}, {150, 150, L, 0}},
                       {"K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP", "K1 WM_RBUTTONDOWN",
                        "K1 WM_RBUTTONUP", "K1 WM_LBUTTONDOWN", "K1 WM_LBUTTONUP"}}),
    [](const ::testing::TestParamInfo<DoubleClickRow>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Key messages

struct KeyEvent {
  int vk;
  bool down;
  int scan = 0;
  bool extended = false;
};

struct KeyMessage {
  UINT msg;
  int vk;
  DWORD lParam;
};

struct KeyRow {
  const char* name;
  friend void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }
  bool noFocus;  // the active window has no focus window
  std::vector<KeyEvent> events;
  // This list also decides what is looked at. Messages for a key that does not appear here are
  // dropped before the comparison, so a key under test must have at least one entry.
  std::vector<KeyMessage> expected;  // every key message for the keys listed here, in order
};

class KeyFlags : public CoreTableTest<KeyRow> {};

TEST_P(KeyFlags, KeyMessagesCarryRepeatCountScanCodeAndStateBits) {
  const KeyRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  ASSERT_EQ(GetFocus(), w);
  // Takes the focus away but leaves W active, which is the state in which keys arrive at the
  // active window as system keys.
  if (row.noFocus) SetFocus(nullptr);
  journal().Clear();
  // The events are only queued here. The messages appear when the bench pumps, after the whole
  // sequence has gone in.
  for (const KeyEvent& e : row.events) core::InputKey(e.vk, e.down, e.scan, e.extended);
  bench.Pump();
  // Collects the keys the row cares about. In the Ctrl+Alt row only F is listed, so the messages
  // for the two modifiers are filtered out and do not count against the expected size.
  std::set<int> keys;
  for (const KeyMessage& k : row.expected) keys.insert(k.vk);
  std::vector<Seen> seen;
  for (const Seen& s : journal().Of({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}))
    if (keys.count(static_cast<int>(s.wParam))) seen.push_back(s);
  ASSERT_EQ(seen.size(), row.expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].hwnd, w);
    EXPECT_STREQ(MessageName(seen[i].msg), MessageName(row.expected[i].msg));
    EXPECT_EQ(seen[i].wParam, static_cast<WPARAM>(row.expected[i].vk));
    // Compared as 32 bits because LPARAM is a signed pointer-sized type. A key-up sets bit 31, and
    // on a 64-bit build the upper half of the value could otherwise spoil the comparison.
    EXPECT_EQ(static_cast<DWORD>(seen[i].lParam), row.expected[i].lParam)
        << std::hex << "lParam 0x" << static_cast<DWORD>(seen[i].lParam);
  }
}

constexpr int kScanA = 0x1E, kScanAlt = 0x38, kScanF = 0x21, kScanF10 = 0x44, kScanRight = 0x4D;

// Each lParam is a sum of fields. For Alt+F released, 0xE0210001 is 0x80000000 for the release,
// 0x40000000 for previously down, 0x20000000 for Alt held, 0x21 shifted left by 16 for the scan
// code, and a repeat count of 1. An auto-repeat arrives as its own message with count 1 and the
// previous-state bit, hence 0x401E0001. Extended keys add 0x01000000.
INSTANTIATE_TEST_SUITE_P(
    Core, KeyFlags,
    ::testing::Values(
        KeyRow{"PressAutoRepeatRelease",
               false,
               {{'A', true, kScanA}, {'A', true, kScanA}, {'A', false, kScanA}},
               {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_KEYDOWN, 'A', 0x401E0001},
                {WM_KEYUP, 'A', 0xC01E0001}}},
        // A key-up always says the key was down before, even when its press never came (it
        // went to another program, or to a window that is gone).
        KeyRow{"KeyUpWithoutItsPressStillHasThePreviousStateBit",
               false,
               {{'A', false, kScanA}, {'A', false, kScanA}},
               {{WM_KEYUP, 'A', 0xC01E0001}, {WM_KEYUP, 'A', 0xC01E0001}}},
        KeyRow{"AltCombinationIsASystemKeyWithTheContextBit",
               false,
               {{VK_MENU, true, kScanAlt}, {'F', true, kScanF}, {'F', false, kScanF}},
               {{WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYDOWN, 'F', 0x20210001},
                {WM_SYSKEYUP, 'F', 0xE0210001}}},
        KeyRow{"CtrlAltIsNotASystemKey",
               false,
               {{VK_CONTROL, true}, {VK_MENU, true, kScanAlt}, {'F', true, kScanF}},
               {{WM_KEYDOWN, 'F', 0x00210001}}},
        KeyRow{"F10IsASystemKeyWithoutAlt",
               false,
               {{VK_F10, true, kScanF10}, {VK_F10, false, kScanF10}},
               {{WM_SYSKEYDOWN, VK_F10, 0x00440001}, {WM_SYSKEYUP, VK_F10, 0xC0440001}}},
        KeyRow{"ExtendedKey",
               false,
               {{VK_RIGHT, true, kScanRight, true}, {VK_RIGHT, false, kScanRight, true}},
               {{WM_KEYDOWN, VK_RIGHT, 0x014D0001}, {WM_KEYUP, VK_RIGHT, 0xC14D0001}}},
        KeyRow{"WithoutFocusTheActiveWindowGetsSystemKeys",
               true,
               {{'A', true, kScanA}, {'A', false, kScanA}},
               {{WM_SYSKEYDOWN, 'A', 0x001E0001}, {WM_SYSKEYUP, 'A', 0xC01E0001}}}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Characters

enum class Stroke { Press, Down, Up };

struct KeyStroke {
  int vk;
  // Press means down and then up. Down leaves the key held, which is how a modifier applies to the
  // strokes after it.
  Stroke stroke = Stroke::Press;
  // Text the driver supplies with the key-down, in UTF-16. When it is empty, the character is
  // worked out from the key code and the modifier state.
  std::u16string text = {};
};

struct CharMessage {
  UINT msg;
  unsigned code;
};

struct CharRow {
  const char* name;
  friend void PrintTo(const CharRow& row, std::ostream* os) { *os << row.name; }
  std::vector<KeyStroke> keys;
  std::vector<CharMessage> expected;
};

class Characters : public CoreTableTest<CharRow> {};

TEST_P(Characters, TranslateMessageMakesTheCharacterOfTheKey) {
  const CharRow& row = GetParam();
  MakeTop("W", {100, 100, 300, 300});
  journal().Clear();
  for (const KeyStroke& k : row.keys) {
    // A Press passes both conditions and so gives a key-down followed by a key-up. The text goes
    // with the key-down only.
    if (k.stroke != Stroke::Up) bench.KeyDown(k.vk, k.text);
    if (k.stroke != Stroke::Down) bench.KeyUp(k.vk);
  }
  // Messages are stored by name, so that a failed comparison prints readable names next to the
  // character codes.
  std::vector<std::pair<std::string, unsigned>> got, want;
  for (const Seen& s : journal().Of({WM_CHAR, WM_SYSCHAR}))
    got.emplace_back(MessageName(s.msg), static_cast<unsigned>(s.wParam));
  for (const CharMessage& c : row.expected) want.emplace_back(MessageName(c.msg), c.code);
  EXPECT_EQ(got, want);
}

const KeyStroke kShiftDown{VK_SHIFT, Stroke::Down};
const KeyStroke kCtrlDown{VK_CONTROL, Stroke::Down};
const KeyStroke kAltDown{VK_MENU, Stroke::Down};
// A full press, unlike the held modifiers above, because Caps Lock acts through its toggle state
// and not through being held.
const KeyStroke kCapsLock{VK_CAPITAL};

// Ctrl with a letter gives its place in the alphabet, so V gives 22, and Shift does not change
// that. Shift and Caps Lock cancel each other. U+1F600 does not fit in one UTF-16 unit: less
// 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give
// 0xDE00, so two messages are expected.
INSTANTIATE_TEST_SUITE_P(
    Core, Characters,
    ::testing::Values(
        CharRow{"Letter", {{'A'}}, {{WM_CHAR, 'a'}}},
        CharRow{"ShiftLetter", {kShiftDown, {'A'}}, {{WM_CHAR, 'A'}}},
        CharRow{"CapsLockLetter", {kCapsLock, {'A'}}, {{WM_CHAR, 'A'}}},
        CharRow{"CapsLockAndShiftLetter", {kCapsLock, kShiftDown, {'A'}}, {{WM_CHAR, 'a'}}},
        CharRow{"CapsLockTwiceIsOff", {kCapsLock, kCapsLock, {'A'}}, {{WM_CHAR, 'a'}}},
        CharRow{"Digits",
                {{'0'}, {'7'}, {VK_NUMPAD0 + 3}},
                {{WM_CHAR, '0'}, {WM_CHAR, '7'}, {WM_CHAR, '3'}}},
        CharRow{"CtrlLettersAreControlCodes",
                {kCtrlDown, {'A'}, {'C'}, {'V'}, {'X'}, {'Z'}},
                {{WM_CHAR, 1}, {WM_CHAR, 3}, {WM_CHAR, 22}, {WM_CHAR, 24}, {WM_CHAR, 26}}},
        CharRow{"CtrlShiftLetterIsStillAControlCode",
                {kCtrlDown, kShiftDown, {'B'}},
                {{WM_CHAR, 2}}},
        CharRow{"EditingKeys",
                {{VK_BACK}, {VK_SPACE}, {VK_RETURN}, {VK_TAB}, {VK_ESCAPE}},
                {{WM_CHAR, 8}, {WM_CHAR, 32}, {WM_CHAR, 13}, {WM_CHAR, 9}, {WM_CHAR, 27}}},
        CharRow{"KeysWithoutCharacters",
                {{VK_SHIFT}, {VK_CONTROL}, {VK_F1}, {VK_LEFT}, {VK_DELETE}, {VK_HOME}},
                {}},
        CharRow{"DriverTextIsUsed", {{VK_OEM_7, Stroke::Press, u"\u00e9"}}, {{WM_CHAR, 0xE9}}},
        CharRow{"DriverTextWinsOverTheKeyCode", {{'Q', Stroke::Press, u"a"}}, {{WM_CHAR, 'a'}}},
        CharRow{"DriverTextOutsideTheBasicPlaneGivesBothHalves",
                {{'E', Stroke::Press, u"\U0001F600"}},
                {{WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        CharRow{"AltLetterIsASystemCharacter", {kAltDown, {'F'}}, {{WM_SYSCHAR, 'f'}}}),
    [](const ::testing::TestParamInfo<CharRow>& info) { return std::string(info.param.name); });

TEST_F(CoreTest, CharacterComesRightAfterItsKeyDown) {
  MakeTop("W", {100, 100, 300, 300});
  journal().Clear();
  core::InputKey('A', true);
  // The release is queued before the loop runs. The character is made only when the key-down is
  // translated, so it has to overtake an input event that is already waiting.
  core::InputKey('A', false);
  bench.Pump();
  EXPECT_EQ(journal().Trace({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<std::string>{"W WM_KEYDOWN", "W WM_CHAR", "W WM_KEYUP"}));
}

TEST_F(CoreTest, CharacterFollowsTheKeyStateOfItsMessageNotThePhysicalState) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  short shiftInHandler = 0, asyncInHandler = 0;
  // Samples both key states while the press of A is being handled. That is the moment when they
  // must differ, because Shift is already physically up but its release has not been taken from
  // the queue.
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_KEYDOWN && s.wParam == 'A') {
      shiftInHandler = GetKeyState(VK_SHIFT);
      asyncInHandler = GetAsyncKeyState(VK_SHIFT);
    }
    return false;
  };
  core::InputKey(VK_SHIFT, true);
  core::InputKey('A', true);
  core::InputKey(VK_SHIFT, false);  // released before the loop reads the letter
  bench.Pump();
  // The state is a signed 16-bit value whose top bit means down, so a held key reads as negative.
  EXPECT_LT(shiftInHandler, 0) << "GetKeyState: Shift was down when the letter was pressed";
  EXPECT_EQ(asyncInHandler & 0x8000, 0) << "GetAsyncKeyState: Shift is up by now";
  auto chars = journal().Of({WM_CHAR}, w);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
}

TEST_F(CoreTest, InjectedTextArrivesAsPostedCharactersToTheFocusWindow) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND f = MakeChild("F", w, {10, 10, 50, 50});
  SetFocus(f);
  core::InputKey('X', true);  // input queued before the text
  core::InputText(u"h\u00e9");
  // Posted messages come before input: the text is ahead of the earlier key press.
  MSG m;
  // PM_NOREMOVE only looks at the front of the queue. The message stays there, so the pump below
  // still delivers it to the window and the journal sees both characters.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(m.hwnd, f);
  journal().Clear();
  bench.Pump();
  auto chars = journal().Of({WM_CHAR});
  // At least two, not exactly two, because the key press queued earlier can add a character of its
  // own after the text. Only the first two are checked.
  ASSERT_GE(chars.size(), 2u);
  EXPECT_EQ(chars[0].hwnd, f);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('h'));
  EXPECT_EQ(chars[1].hwnd, f);
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>(0xE9));
}

// ---------------------------------------------------------------------------------------------
// Key state

struct KeyStateRow {
  const char* name;
  friend void PrintTo(const KeyStateRow& row, std::ostream* os) { *os << row.name; }
  // The key that is asked about, which need not be the one injected. Two rows inject plain Shift
  // or Alt and ask for the left-hand key.
  int vk;
  void (*inject)(bool down);
};

class KeyState : public CoreTableTest<KeyStateRow> {};

// Goes through press and release, looking before and after each pump. The asynchronous state
// changes as soon as the input is injected, while GetKeyState changes only once the loop has taken
// the message. For a short while after each injection the two therefore disagree.
TEST_P(KeyState, AsyncStateIsPhysicalAndKeyStateFollowsTheMessagesTaken) {
  const KeyStateRow& row = GetParam();
  MakeTop("W", {100, 100, 300, 300});
  // Puts the pointer over W, so that the rows that inject mouse buttons have a window to receive
  // their messages.
  bench.MoveTo(150, 150);
  row.inject(true);
  EXPECT_NE(GetAsyncKeyState(row.vk) & 0x8000, 0);
  EXPECT_GE(GetKeyState(row.vk), 0) << "no message taken yet";
  bench.Pump();
  EXPECT_LT(GetKeyState(row.vk), 0);
  row.inject(false);
  EXPECT_EQ(GetAsyncKeyState(row.vk) & 0x8000, 0);
  EXPECT_LT(GetKeyState(row.vk), 0) << "the release is still queued";
  bench.Pump();
  EXPECT_GE(GetKeyState(row.vk), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Core, KeyState,
    ::testing::Values(
        KeyStateRow{"Shift", VK_SHIFT, [](bool down) { core::InputKey(VK_SHIFT, down); }},
        KeyStateRow{"Control", VK_CONTROL, [](bool down) { core::InputKey(VK_CONTROL, down); }},
        KeyStateRow{"LeftShiftFollowsShift", VK_LSHIFT,
                    [](bool down) { core::InputKey(VK_SHIFT, down); }},
        KeyStateRow{"LeftAltFollowsAlt", VK_LMENU,
                    [](bool down) { core::InputKey(VK_MENU, down); }},
        KeyStateRow{"LeftButton", VK_LBUTTON,
                    [](bool down) { core::InputPointerButton(MouseButton::Left, down); }},
        KeyStateRow{"RightButton", VK_RBUTTON,
                    [](bool down) { core::InputPointerButton(MouseButton::Right, down); }}),
    [](const ::testing::TestParamInfo<KeyStateRow>& info) { return std::string(info.param.name); });

// Bit 0 is the toggle and is separate from the sign bit that means held. Each Key call is a press
// and a release, so a state that flipped on both would read 0 after the first call instead of 1.
TEST_F(CoreTest, CapsLockToggleBitFlipsOnEachPress) {
  MakeTop("W", {100, 100, 300, 300});
  bench.Key(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  bench.Key(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Wheel

struct WheelRow {
  const char* name;
  friend void PrintTo(const WheelRow& row, std::ostream* os) { *os << row.name; }
  int delta;
  bool ctrl;
};

class Wheel : public CoreTableTest<WheelRow> {};

TEST_P(Wheel, GoesToTheFocusWindowWithTheDeltaAndScreenCoordinates) {
  const WheelRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND f = MakeChild("F", w, {10, 10, 60, 60});
  MakeTop("B", {400, 300, 600, 500}, {WS_POPUP | WS_VISIBLE, 0});
  // B was made last and took the activation, so W has to be made active again before its child is
  // given the focus.
  SetActiveWindow(w);
  SetFocus(f);
  bench.MoveTo(510, 420);  // over B, not over the focus window
  // Control goes down before the journal is cleared, so it is held during the wheel turn but
  // leaves no key messages in the record.
  if (row.ctrl) bench.KeyDown(VK_CONTROL);
  journal().Clear();
  bench.Wheel(row.delta);
  auto wheel = journal().Of({WM_MOUSEWHEEL});
  ASSERT_FALSE(wheel.empty());
  EXPECT_EQ(wheel[0].hwnd, f);
  // The delta is the signed high word of wParam, so a turn towards the user must come back as -360
  // and not as a large positive number.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), row.delta);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), row.ctrl ? MK_CONTROL : 0);
  // Unlike the other mouse messages, the wheel carries screen coordinates. F has its client origin
  // at (110, 110), so client coordinates would have read (400, 310) here.
  EXPECT_EQ(wheel[0].x(), 510);
  EXPECT_EQ(wheel[0].y(), 420);
}

INSTANTIATE_TEST_SUITE_P(Core, Wheel,
                         ::testing::Values(WheelRow{"OneNotchAway", 120, false},
                                           WheelRow{"ThreeNotchesTowards", -360, false},
                                           WheelRow{"WithControl", 240, true}),
                         [](const ::testing::TestParamInfo<WheelRow>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Disabled ancestors

// T (top level) holds C, which holds K; F is a sibling of C that holds the focus at first.
struct DisabledRow {
  const char* name;
  const char* disabled;  // the window whose style says disabled
  const char* target;    // the window asked to take the focus
  friend void PrintTo(const DisabledRow& row, std::ostream* os) { *os << row.name; }
};

class DisabledAncestor : public CoreTableTest<DisabledRow> {
 protected:
  void SetUp() override {
    w["T"] = MakeTop("T", {100, 100, 400, 400});
    w["C"] = MakeChild("C", w["T"], {10, 10, 200, 200});
    w["K"] = MakeChild("K", w["C"], {10, 10, 100, 100});
    w["F"] = MakeChild("F", w["T"], {210, 10, 290, 90});
    // Made last, so U is the active window when SetUp ends. This is why both tests start by
    // activating T again.
    w["U"] = MakeTop("U", {500, 100, 600, 200});  // another top-level window
  }
  std::map<std::string, HWND> w;
};

TEST_P(DisabledAncestor, SetFocusIsRefusedAndTheFocusStaysWhereItWas) {
  const DisabledRow& row = GetParam();
  SetActiveWindow(w["T"]);
  SetFocus(w["F"]);
  // The refusal can only be shown if the focus really starts on F, so a failure here stops the
  // test before the style is touched.
  ASSERT_EQ(GetFocus(), w["F"]);
  // Through the style, so that the focus stays on F even when F is inside the disabled window.
  HWND off = w[row.disabled];
  // Sets the one style bit and keeps the others. Writing WS_DISABLED alone would also drop the
  // visible and child bits.
  SetWindowLongA(off, GWL_STYLE, GetWindowLongA(off, GWL_STYLE) | WS_DISABLED);
  journal().Clear();
  // Null is the sign of refusal here. A successful call would have returned F, the window that
  // held the focus before.
  EXPECT_EQ(SetFocus(w[row.target]), nullptr);
  EXPECT_EQ(GetFocus(), w["F"]);
  EXPECT_EQ(GetActiveWindow(), w["T"]);
  EXPECT_TRUE(journal().Of({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE}).empty())
      << ::testing::PrintToString(journal().Trace({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE}));
}

// A window may sit under an ancestor that became disabled without the focus moving (its style
// was changed directly): its keys are not delivered while that lasts.
TEST_P(DisabledAncestor, KeysDoNotReachAFocusWindowUnderADisabledAncestor) {
  const DisabledRow& row = GetParam();
  SetActiveWindow(w["T"]);
  // The target has to take the focus while its ancestors are still enabled, since the same call
  // after the style change would be refused.
  SetFocus(w[row.target]);
  ASSERT_EQ(GetFocus(), w[row.target]);
  HWND off = w[row.disabled];
  SetWindowLongA(off, GWL_STYLE, GetWindowLongA(off, GWL_STYLE) | WS_DISABLED);
  journal().Clear();
  bench.Key('A');
  // Text takes a different way in than key presses, so both are tried and neither may reach the
  // window.
  bench.Type(u"a");
  EXPECT_TRUE(journal().Of({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP}).empty())
      << ::testing::PrintToString(journal().Trace({WM_KEYDOWN, WM_KEYUP, WM_CHAR}));
  SetWindowLongA(off, GWL_STYLE, GetWindowLongA(off, GWL_STYLE) & ~WS_DISABLED);
  bench.Key('A');
  // The journal was not cleared after the first attempt. Finding exactly one press and one release
  // therefore shows that the withheld keys were dropped and not delivered late, and that the focus
  // stayed on the target throughout.
  EXPECT_EQ(journal().Trace({WM_KEYDOWN, WM_KEYUP}),
            (std::vector<std::string>{std::string(row.target) + " WM_KEYDOWN",
                                      std::string(row.target) + " WM_KEYUP"}));
}

INSTANTIATE_TEST_SUITE_P(
    Core, DisabledAncestor,
    ::testing::Values(DisabledRow{"TheWindowItself", "K", "K"},
                      DisabledRow{"ItsParent", "C", "K"},
                      DisabledRow{"ItsTopLevelWindow", "T", "K"},
                      DisabledRow{"AChildOfADisabledTopLevelWindow", "T", "C"}),
    [](const ::testing::TestParamInfo<DisabledRow>& info) { return std::string(info.param.name); });

TEST_F(CoreTest, FocusOnAnotherTopLevelWindowStaysWhenADisabledOneIsAsked) {
  HWND t = MakeTop("T", {100, 100, 400, 400});
  HWND k = MakeChild("K", t, {10, 10, 100, 100});
  HWND u = MakeTop("U", {500, 100, 600, 200});
  ASSERT_EQ(GetFocus(), u);
  // EnableWindow is usable here, unlike in the table tests, because the focus is on U and
  // disabling T does not disturb it.
  EnableWindow(t, FALSE);
  EXPECT_EQ(SetFocus(k), nullptr);
  EXPECT_EQ(GetFocus(), u);
  EXPECT_EQ(GetActiveWindow(), u) << "a refused focus activates nothing";
}

// ---------------------------------------------------------------------------------------------
// Pointer moves in the queue

struct MovesRow {
  const char* name;
  std::vector<POINT> moves;                 // screen points, all queued before the loop runs
  std::vector<std::string> delivered;       // "Window x,y" of each WM_MOUSEMOVE
  friend void PrintTo(const MovesRow& row, std::ostream* os) { *os << row.name; }
};

class QueuedMoves : public CoreTableTest<MovesRow> {};

TEST_P(QueuedMoves, MovesToOneWindowCollapseIntoTheLatestButNeverAcrossWindows) {
  const MovesRow& row = GetParam();
  MakeTop("A", {100, 100, 200, 200});
  MakeTop("B", {200, 100, 300, 200});
  // Starts the pointer outside both windows, and the move is handled and cleared from the journal
  // before the row queues its own.
  bench.MoveTo(50, 50);
  journal().Clear();
  // Only queues the moves. Pumping inside this loop would deliver each one separately and leave
  // nothing to collapse.
  for (POINT p : row.moves) core::InputPointerMove(p.x, p.y);
  bench.Pump();
  std::vector<std::string> delivered;
  for (const Seen& s : journal().Of({WM_MOUSEMOVE}))
    delivered.push_back(journal().Name(s.hwnd) + " " + std::to_string(s.x()) + "," +
                        std::to_string(s.y()));
  EXPECT_EQ(delivered, row.delivered);
}

// Only neighbouring moves to the same window merge. In the last row the five points form the runs
// A, A, then B, B, then A, and the last of each run survives: (120, 110) is A 20,10, (220, 110) is
// B 20,10 and (130, 110) is A 30,10. Merging the two runs over A would lose the fact that the
// pointer left and came back.
INSTANTIATE_TEST_SUITE_P(
    Core, QueuedMoves,
    ::testing::Values(
        MovesRow{"SameWindowKeepsTheLast", {{110, 110}, {120, 120}, {130, 130}}, {"A 30,30"}},
        MovesRow{"TwoWindowsKeepOneEach", {{110, 110}, {210, 110}}, {"A 10,10", "B 10,10"}},
        MovesRow{"BackAndForth",
                 {{110, 110}, {120, 110}, {210, 110}, {220, 110}, {130, 110}},
                 {"A 20,10", "B 20,10", "A 30,10"}}),
    [](const ::testing::TestParamInfo<MovesRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zar::coretest
