// The window base: creation and destruction, timers, placement and size, capture.
#include <gtest/gtest.h>

#include "platform/win/messages.h"
#include "tests/window/MessageBoxTestSupport.h"
#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

TEST_F(WndTest, CreateMakesPopupsTopLevelAndOthersChildren) {
  ProbeWnd parent;
  ASSERT_TRUE(parent.CreateTop(ZARRect(100, 100, 400, 300), nullptr));
  EXPECT_EQ(parent.setupCalls, 1);
  EXPECT_FALSE(parent.IsChildWindow());
  EXPECT_EQ(parent.GetExStyle(), 0u);
  char title[8] = "x";
  ::GetWindowTextA(parent.GetSafeHwnd(), title, sizeof title);
  EXPECT_STREQ(title, "");  // a null title counts as empty

  ProbeWnd child;
  ASSERT_TRUE(child.CreateChild(&parent, ZARRect(10, 10, 50, 50)));
  EXPECT_EQ(child.setupCalls, 1);
  EXPECT_TRUE(child.IsChildWindow());
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(::GetParent(child.GetSafeHwnd()), parent.GetSafeHwnd());
  EXPECT_EQ(child.GetDlgCtrlID(), 0);
}

TEST_F(WndTest, FailedCreateRunsNoSetup) {
  ProbeWnd child;
  EXPECT_FALSE(child.CreateChild(nullptr, ZARRect(0, 0, 10, 10)));  // a child needs a parent
  EXPECT_EQ(child.setupCalls, 0);
  EXPECT_FALSE(child.IsWindow());
}

TEST_F(WndTest, ConstructorParentStaysUnlessCreateNamesAnother) {
  ProbeWnd first, second;
  ASSERT_TRUE(first.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(second.CreateTop(ZARRect(200, 0, 300, 100)));
  ProbeWnd wnd(&first);
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 200, 100, 300)));
  EXPECT_EQ(wnd.GetParent(), &first);
  ProbeWnd other(&first);
  ASSERT_TRUE(other.Create(&second, "x", static_cast<int>(WS_POPUP), ZARRect(0, 0, 10, 10)));
  EXPECT_EQ(other.GetParent(), &second);
}

TEST_F(WndTest, RefusedDestructionKeepsTheWindow) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  wnd.allowDestroy = false;
  EXPECT_EQ(wnd.DestroyWindow(), FALSE);
  EXPECT_TRUE(wnd.IsWindow());
  wnd.allowDestroy = true;
  EXPECT_EQ(wnd.DestroyWindow(), TRUE);
  EXPECT_FALSE(wnd.IsWindow());
}

TEST_F(WndTest, WindowTimerNIsPlatformTimer60000PlusN) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(wnd.SetTimer(3, 100));
  wnd.log.clear();
  bench_.Advance(100);
  EXPECT_EQ(wnd.Only({"Timer"}), "Timer 3");
  ASSERT_TRUE(wnd.KillTimer(3));
  // It was the platform's timer 60003: nothing is left to kill there.
  EXPECT_FALSE(::KillTimer(wnd.GetSafeHwnd(), 60003));
  wnd.log.clear();
  bench_.Advance(300);
  EXPECT_EQ(wnd.Only({"Timer"}), "");
}

TEST_F(WndTest, TimersNeedAPlatformWindow) {
  ProbeWnd wnd;
  EXPECT_FALSE(wnd.SetTimer(0, 10));
  EXPECT_FALSE(wnd.KillTimer(0));
}

struct MinSizeCase {
  const char* name;
  ZARSize minimum;
  bool resized;
  ZARSize after;
};

class WndMinSize : public WndTest, public ::testing::WithParamInterface<MinSizeCase> {};

TEST_P(WndMinSize, ResizesOnlyWhenTheWindowIsSmaller) {
  const MinSizeCase& c = GetParam();
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(50, 60, 250, 160)));  // 200 x 100
  EXPECT_EQ(wnd.SetMinWindowSize(c.minimum), c.resized);
  EXPECT_EQ(wnd.GetMinWindowSize(), c.minimum);
  ZARRect r;
  wnd.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), c.after);
  EXPECT_EQ(r.left, 50);  // never moved
  EXPECT_EQ(r.top, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WndMinSize,
    ::testing::Values(MinSizeCase{"Smaller", {150, 80}, false, {200, 100}},
                      MinSizeCase{"Equal", {200, 100}, false, {200, 100}},
                      // Too low but wide enough: narrowed to the minimum width as well.
                      MinSizeCase{"TooLow", {150, 120}, true, {150, 120}},
                      MinSizeCase{"TooNarrow", {260, 50}, true, {260, 50}}),
    [](const ::testing::TestParamInfo<MinSizeCase>& info) { return std::string(info.param.name); });

TEST_F(WndTest, MinSizeWithoutAWindowIsOnlyStored) {
  ProbeWnd wnd;
  EXPECT_FALSE(wnd.SetMinWindowSize(ZARSize(30, 40)));
  EXPECT_EQ(wnd.GetMinWindowSize(), ZARSize(30, 40));
}

TEST_F(WndTest, SetWindowPosAddsNoActivateUnlessTheSizeIsKept) {
  ProbeWnd a, b;
  ASSERT_TRUE(b.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(a.CreateTop(ZARRect(200, 0, 300, 100)));
  ASSERT_EQ(::GetActiveWindow(), a.GetSafeHwnd());
  b.log.clear();
  ASSERT_TRUE(b.SetWindowPos(ZARWnd::wndTop, 10, 20, 120, 90, 0));
  EXPECT_EQ(::GetActiveWindow(), a.GetSafeHwnd());
  EXPECT_NE(b.Joined().find("Resized (0,0,100,100)"), std::string::npos);
  b.log.clear();
  ASSERT_TRUE(b.SetWindowPos(ZARWnd::wndTop, 30, 40, 0, 0, SWP_NOSIZE));
  EXPECT_EQ(::GetActiveWindow(), b.GetSafeHwnd());
  EXPECT_EQ(b.Joined().find("Resized"), std::string::npos);  // only moved
}

TEST_F(WndTest, InsertionMarkersStandForThePlatformPositions) {
  ProbeWnd a, b;
  ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(b.CreateTop(ZARRect(50, 50, 150, 150)));
  const ZARPoint overlap(75, 75);
  EXPECT_EQ(a.WindowFromPoint(overlap), &b);
  ASSERT_TRUE(
      b.SetWindowPos(ZARWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(a.WindowFromPoint(overlap), &a);
  ASSERT_TRUE(
      b.SetWindowPos(ZARWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(a.WindowFromPoint(overlap), &b);
  EXPECT_NE(b.GetExStyle() & WS_EX_TOPMOST, 0u);
  ASSERT_TRUE(
      b.SetWindowPos(ZARWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(b.GetExStyle() & WS_EX_TOPMOST, 0u);
}

TEST_F(WndTest, SetCaptureReleasesThePreviousHolderFirst) {
  ProbeWnd a, b;
  ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(b.CreateTop(ZARRect(200, 0, 300, 100)));
  EXPECT_EQ(a.SetCapture(), nullptr);
  EXPECT_EQ(ZARWnd::GetCapture(), &a);
  a.log.clear();
  EXPECT_EQ(b.SetCapture(), &a);
  EXPECT_EQ(ZARWnd::GetCapture(), &b);
  EXPECT_EQ(a.log.front(), "ReleaseCapture");
}

// The loser of the capture is told after the new holder has it; its release must not take the
// capture away from the window that has just gained it.
TEST_F(WndTest, LosingTheCaptureLeavesItWithTheNewHolder) {
  ProbeWnd a, b;
  ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(b.CreateTop(ZARRect(200, 0, 300, 100)));
  a.SetCapture();
  ::SetCapture(b.GetSafeHwnd());
  EXPECT_EQ(::GetCapture(), b.GetSafeHwnd());
  EXPECT_TRUE(b.ReleaseCapture());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(a.ReleaseCapture());  // nothing of a's to release
}

TEST_F(WndTest, WindowFromPointKnowsOnlyLibraryWindows) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 200, 200)));
  HWND foreign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 300, 100, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(wnd.WindowFromPoint(ZARPoint(150, 150)), &wnd);
  EXPECT_EQ(wnd.WindowFromPoint(ZARPoint(350, 150)), nullptr);
  EXPECT_EQ(wnd.WindowFromPoint(ZARPoint(900, 700)), nullptr);  // the desktop
  ::DestroyWindow(foreign);
}

TEST_F(WndTest, CoordinatesConvertThroughThePlatform) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 50, 300, 150)));
  ZARPoint p(5, 6);
  wnd.ClientToScreen(&p);
  EXPECT_EQ(p, ZARPoint(105, 56));
  ZARRect r(0, 0, 10, 10);
  wnd.ClientToScreen(&r);
  EXPECT_EQ(r, ZARRect(100, 50, 110, 60));
  wnd.ScreenToClient(&r);
  EXPECT_EQ(r, ZARRect(0, 0, 10, 10));
  ZARRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client, ZARRect(0, 0, 200, 100));
}

TEST_F(WndTest, WindowTextIsStoredAndGivenToThePlatform) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  wnd.SetWindowTextA(W(u"Grüße"));
  EXPECT_EQ(wnd.GetWindowTextA().Compare(W(u"Grüße")), 0);
  WCHAR text[16] = {};
  ::GetWindowTextW(wnd.GetSafeHwnd(), text, 16);
  EXPECT_EQ(ZARString(text).Compare(W(u"Grüße")), 0);
}

TEST_F(WndTest, ActivationFollowsTheNonClientActivation) {
  ProbeWnd a, b;
  ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100)));
  EXPECT_TRUE(a.IsActive());
  a.log.clear();
  ASSERT_TRUE(b.CreateTop(ZARRect(200, 0, 300, 100)));
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  EXPECT_NE(a.Joined().find("Activated 0"), std::string::npos);
  a.log.clear();
  a.Activate(false);  // the same state: nothing happens
  EXPECT_EQ(a.Joined(), "");
}

TEST_F(WndTest, PlacementReportsMaximisedAndMinimised) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  EXPECT_FALSE(wnd.IsWindowMaximized());
  EXPECT_FALSE(wnd.IsWindowMinimized());
  wnd.ShowWindow(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(wnd.IsWindowMaximized());
  wnd.ShowWindow(SW_SHOWMINIMIZED);
  EXPECT_TRUE(wnd.IsWindowMinimized());
  EXPECT_FALSE(wnd.IsWindowMaximized());
}

TEST_F(WndTest, ClickReachesTheHandlersWithClientPoints) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  bench_.Pump();
  wnd.log.clear();
  bench_.Click(110, 130);
  EXPECT_EQ(wnd.Only({"Mouse", "LButton"}),
            "MouseMove 0x0 (10,30); LButtonDown 0x1 (10,30); LButtonUp 0x0 (10,30)");
}

// The application's message boxes, owned by the window: the library's own box, whose texts come
// from the string file and are formatted with the arguments.
TEST_F(WndTest, MessagesShowTheApplicationsTexts) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  msgtest::BoxAnswerer answers(bench_.driver());
  answers.ThenKey(VK_ESCAPE);
  EXPECT_EQ(wnd.Message(W(u"Plain"), MB_OK), IDOK);
  answers.ThenKey(VK_ESCAPE);
  EXPECT_EQ(wnd.Message(1, MB_OKCANCEL), IDCANCEL);
  wnd.Message(100, W(u"x.txt"), MB_ICONERROR);
  answers.ThenKey('N');
  EXPECT_EQ(wnd.Message(101, W(u"a"), W(u"b"), MB_YESNO), IDNO);
  const auto& boxes = answers.boxes;
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, u"Plain");
  EXPECT_EQ(boxes[1].text, u"Cancel");
  EXPECT_EQ(boxes[2].text, u"Cannot open x.txt.");
  EXPECT_EQ(boxes[3].text, u"Copy a to b?");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, u"Test");
    EXPECT_EQ(box.owner, wnd.GetSafeHwnd());
  }
  EXPECT_EQ(boxes[2].type, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_TRUE(bench_.driver().messageBoxes().empty());
}

}  // namespace
}  // namespace zar::wndtest
