// Owned windows: they stay above their owner through every change of the stacking order, follow
// it up and down in the order they had, and hand the activation back to it when they go.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// The top-level windows a test made, top first, by name.
std::vector<std::string> Stack(const Journal& j) {
  std::vector<std::string> out;
  // The walk covers hidden windows too; top-level windows the journal has no name for are skipped.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (j.names.count(w)) out.push_back(j.Name(w));
  return out;
}

using Windows = std::map<std::string, HWND>;

// The table is built before any window exists, so a neighbour is given by name and looked up when
// the step runs. afterName is dereferenced to test for empty, so it must be "" and not null when
// unused; when it is set, after is ignored.
struct StackStep {
  const char* window;
  HWND after;              // SetWindowPos's insertion point, or a marker
  const char* afterName;   // when not empty: right below this window instead
};

struct StackRow {
  const char* name;
  std::vector<StackStep> steps;
  std::vector<std::string> stack;     // top first, afterwards
  std::vector<std::string> topmost;   // windows that are topmost afterwards
  friend void PrintTo(const StackRow& row, std::ostream* os) { *os << row.name; }
};

class OwnedStacking : public CoreTableTest<StackRow> {};

// Each row starts from the same five windows, applies its steps in order and compares the whole
// stack, so a window that moved without being asked to is noticed as well.
TEST_P(OwnedStacking, OwnedWindowsStayAboveTheirOwnerInTheOrderTheyHad) {
  const StackRow& row = GetParam();
  // O owns A and B; A owns C; X has nothing to do with them. Made in this order, each new window
  // on top: X, C, B, A, O.
  Windows w;
  w["O"] = MakeTop("O", {0, 0, 100, 100});
  w["A"] = MakeTop("A", {10, 10, 60, 60}, {WS_POPUP | WS_VISIBLE, 0, w["O"]});
  w["B"] = MakeTop("B", {20, 20, 70, 70}, {WS_POPUP | WS_VISIBLE, 0, w["O"]});
  w["C"] = MakeTop("C", {30, 30, 80, 80}, {WS_POPUP | WS_VISIBLE, 0, w["A"]});
  w["X"] = MakeTop("X", {40, 40, 90, 90});
  ASSERT_EQ(Stack(journal()), (std::vector<std::string>{"X", "C", "B", "A", "O"}));
  for (const StackStep& step : row.steps) {
    HWND after = *step.afterName ? w[step.afterName] : step.after;
    // SWP_NOACTIVATE keeps activation out of it: activating a window raises it too, which would
    // blur what the insertion point alone does.
    EXPECT_TRUE(SetWindowPos(w[step.window], after, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  }
  EXPECT_EQ(Stack(journal()), row.stack);
  std::vector<std::string> topmost;
  // Walks the stack from the top, so the expected topmost names have to be listed in stacking
  // order.
  for (const std::string& name : Stack(journal()))
    if (GetWindowLongA(w[name], GWL_EXSTYLE) & WS_EX_TOPMOST) topmost.push_back(name);
  EXPECT_EQ(topmost, row.topmost);
}

// For RaisingAnOwnedOwnerBringsOnlyItsOwn the start is X, C, B, A, O. Raising O gives C, B, A, O,
// X; raising A then takes C along but passes B, giving C, A, B, O, X. Where A is placed below O,
// it stops just above O with C still on top of it: X, B, C, A, O.
INSTANTIATE_TEST_SUITE_P(
    Core, OwnedStacking,
    ::testing::Values(
        StackRow{"RaisingTheOwnerBringsItsWindowsAlongInTheirOrder",
                 {{"O", HWND_TOP, ""}},
                 {"C", "B", "A", "O", "X"}, {}},
        StackRow{"RaisingAnOwnedOwnerBringsOnlyItsOwn",
                 {{"O", HWND_TOP, ""}, {"A", HWND_TOP, ""}},
                 {"C", "A", "B", "O", "X"}, {}},
        StackRow{"LoweringTheOwnerTakesItsWindowsDownWithIt",
                 {{"O", HWND_TOP, ""}, {"O", HWND_BOTTOM, ""}},
                 {"X", "C", "B", "A", "O"}, {}},
        StackRow{"TheOwnerPlacedBelowAnotherWindow",
                 {{"O", HWND_TOP, ""}, {"O", nullptr, "X"}},
                 {"X", "C", "B", "A", "O"}, {}},
        StackRow{"AnOwnedWindowSentToTheBottomStopsRightAboveItsOwner",
                 {{"B", HWND_BOTTOM, ""}},
                 {"X", "C", "A", "B", "O"}, {}},
        StackRow{"AnOwnedWindowPlacedBelowItsOwnerStopsRightAboveIt",
                 {{"A", nullptr, "O"}},
                 {"X", "B", "C", "A", "O"}, {}},
        StackRow{"AWindowOwnedTwiceOverStaysAboveBoth",
                 {{"C", HWND_BOTTOM, ""}},
                 {"X", "B", "C", "A", "O"}, {}},
        StackRow{"AnOwnedWindowMayRiseAboveOthers",
                 {{"O", HWND_TOP, ""}, {"B", HWND_TOP, ""}},
                 {"B", "C", "A", "O", "X"}, {}},
        StackRow{"ATopmostOwnerMakesItsWindowsTopmost",
                 {{"O", HWND_TOPMOST, ""}},
                 {"C", "B", "A", "O", "X"}, {"C", "B", "A", "O"}}),
    [](const ::testing::TestParamInfo<StackRow>& info) { return std::string(info.param.name); });

// A is never shown, yet it has to travel with O. From X, B, A, O the raise gives B, A, O, X, so A
// would not turn up in a wrong place if it were shown later.
TEST_F(CoreTest, HiddenOwnedWindowsKeepTheirPlaceAboveTheirOwner) {
  HWND o = MakeTop("O", {0, 0, 100, 100});
  MakeTop("A", {10, 10, 60, 60}, {WS_POPUP, 0, o});  // hidden
  MakeTop("B", {20, 20, 70, 70}, {WS_POPUP | WS_VISIBLE, 0, o});
  MakeTop("X", {40, 40, 90, 90});
  SetWindowPos(o, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Stack(journal()), (std::vector<std::string>{"B", "A", "O", "X"}));
}

// A, B and X all start at x 400 or further right, so the click at (10, 10) can only hit O.
TEST_F(CoreTest, ActivatingOrClickingTheOwnerRaisesItsWindowsInTheirOrder) {
  HWND o = MakeTop("O", {0, 0, 300, 300});
  MakeTop("A", {400, 0, 500, 100}, {WS_POPUP | WS_VISIBLE, 0, o});
  MakeTop("B", {500, 0, 600, 100}, {WS_POPUP | WS_VISIBLE, 0, o});
  HWND x = MakeTop("X", {700, 0, 800, 100});
  ASSERT_EQ(Stack(journal()), (std::vector<std::string>{"X", "B", "A", "O"}));
  SetActiveWindow(o);
  EXPECT_EQ(Stack(journal()), (std::vector<std::string>{"B", "A", "O", "X"}));
  // Makes X active again, so that the click below has an activation and a stacking order to
  // change.
  SetActiveWindow(x);
  bench.Click(10, 10);
  EXPECT_EQ(GetActiveWindow(), o);
  EXPECT_EQ(Stack(journal()), (std::vector<std::string>{"B", "A", "O", "X"}));
}

// A is created without WS_EX_TOPMOST and has to get it from its owner. T is made last and starts
// above both; raising O must then lift O and A over another topmost window.
TEST_F(CoreTest, AWindowMadeForATopmostOwnerIsTopmost) {
  HWND o = MakeTop("O", {0, 0, 100, 100}, {WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST});
  HWND a = MakeTop("A", {10, 10, 60, 60}, {WS_POPUP | WS_VISIBLE, 0, o});
  MakeTop("T", {40, 40, 90, 90}, {WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST});
  EXPECT_NE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  SetWindowPos(o, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Stack(journal()), (std::vector<std::string>{"A", "O", "T"}));
}

// ---------------------------------------------------------------------------------------------
// Activation when an owned window goes

struct LeaveRow {
  const char* name;
  std::function<void(HWND owned)> leave;
  bool ownerDisabled;
  const char* active;  // afterwards
  friend void PrintTo(const LeaveRow& row, std::ostream* os) { *os << row.name; }
};

class OwnedLeaves : public CoreTableTest<LeaveRow> {};

// Next below D in the stack is X, not the owner. A result of O therefore comes from ownership,
// while X is what remains when the owner is disabled.
TEST_P(OwnedLeaves, TheActiveOwnedWindowHandsTheActivationToItsOwner) {
  const LeaveRow& row = GetParam();
  HWND o = MakeTop("O", {0, 0, 300, 300});
  MakeTop("X", {100, 100, 400, 400});  // between the owned window and its owner
  HWND d = MakeTop("D", {50, 50, 150, 150}, {WS_POPUP | WS_VISIBLE, 0, o});
  ASSERT_EQ(Stack(journal()), (std::vector<std::string>{"D", "X", "O"}));
  ASSERT_EQ(GetActiveWindow(), d);
  // Done only after D is active, so the owner is disabled by the time D goes, as under a modal
  // loop.
  if (row.ownerDisabled) EnableWindow(o, FALSE);
  row.leave(d);
  HWND active = GetActiveWindow();
  // With no active window the name is taken as empty, so such a result fails the comparison
  // instead of looking up a null handle.
  EXPECT_EQ(active ? journal().Name(active) : std::string(), row.active);
}

// Destroying, hiding and minimising D all lead to O while the owner is enabled. With the owner
// disabled, destroying D passes the activation to X, but hiding it with SWP_NOACTIVATE leaves the
// hidden D active.
INSTANTIATE_TEST_SUITE_P(
    Core, OwnedLeaves,
    ::testing::Values(
        LeaveRow{"Destroyed", [](HWND d) { DestroyWindow(d); }, false, "O"},
        LeaveRow{"Hidden", [](HWND d) { ShowWindow(d, SW_HIDE); }, false, "O"},
        LeaveRow{"HiddenByPosition",
                 [](HWND d) {
                   // Without SWP_NOACTIVATE, hiding through SetWindowPos has to pass the
                   // activation on just as ShowWindow with SW_HIDE does.
                   SetWindowPos(d, nullptr, 0, 0, 0, 0,
                                SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
                 },
                 false, "O"},
        LeaveRow{"Minimised", [](HWND d) { ShowWindow(d, SW_MINIMIZE); }, false, "O"},
        // Hiding without activation leaves the activation where it is: the caller (a modal
        // loop that ends) activates the owner itself once it has enabled it again.
        LeaveRow{"HiddenWithoutActivation",
                 [](HWND d) {
                   SetWindowPos(d, nullptr, 0, 0, 0, 0,
                                SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                    SWP_NOACTIVATE);
                 },
                 true, "D"},
        LeaveRow{"ADisabledOwnerCannotTakeIt", [](HWND d) { DestroyWindow(d); }, true, "X"}),
    [](const ::testing::TestParamInfo<LeaveRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zar::coretest
