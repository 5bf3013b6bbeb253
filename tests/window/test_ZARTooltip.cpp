// The shared tooltip: when the window base opens and closes it, where it appears, how it looks.
#include <gtest/gtest.h>

#include "platform/headless/testkit/Png.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "tests/window/WndTestSupport.h"
#include "window/ZARTooltip.h"

namespace zar::wndtest {
namespace {

using test::MouseButton;

// An application with the tooltip's font and marks, and an active window whose tooltip text
// is "Hello".
class TooltipTest : public WndTest {
 protected:
  const char* Resource() const override { return "zr/tooltip"; }
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_GT(Font().GetFontHeight(), 0) << "font 0 of zr/tooltip is missing";
    wnd.tooltipText = W(u"Hello");
    ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 400, 300)));
    bench_.Pump();
  }
  ZARTooltip& Tip() { return *app().GetTooltip(); }
  const ZARFont& Font() { return *app().GetFont(0); }
  bool Shown() { return Tip().IsTooltipDisplayed(); }
  ZARRect TipRect() {
    ZARRect r;
    Tip().GetWindowRect(&r);
    return r;
  }
  // Rests the pointer at a screen point long enough for the tooltip to open.
  void Hover(int x, int y) {
    bench_.MoveTo(x, y);
    bench_.Advance(ZARWnd::kHoverDelay);
  }

  ProbeWnd wnd;
};

TEST_F(TooltipTest, OpensAfterTheHoverDelayAndClosesAfterItsLifetime) {
  bench_.MoveTo(150, 150);
  bench_.Advance(ZARWnd::kHoverDelay - 1);
  EXPECT_FALSE(Shown());
  bench_.Advance(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TipRect().left, 160);
  EXPECT_EQ(TipRect().top, 170);
  bench_.Advance(ZARWnd::kTooltipLifetime - 1);
  EXPECT_TRUE(Shown());
  bench_.Advance(1);
  EXPECT_FALSE(Shown());
  // Closed by its lifetime: the next tooltip waits its delay again.
  EXPECT_FALSE(Tip().JustClosed());
}

TEST_F(TooltipTest, EveryMoveRestartsTheDelay) {
  bench_.MoveTo(150, 150);
  bench_.Advance(400);
  bench_.MoveTo(152, 150);
  bench_.Advance(400);
  EXPECT_FALSE(Shown());
  bench_.Advance(200);
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, DoesNotOpenWhileAButtonIsHeld) {
  int x = 150;
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    bench_.MoveTo(x += 20, 150);
    bench_.Press(button);
    bench_.Advance(3 * ZARWnd::kHoverDelay);
    EXPECT_FALSE(Shown());
    bench_.Release(button);
    // At rest again: the hover timer, still running, opens it at its next turn.
    bench_.Advance(ZARWnd::kHoverDelay);
    EXPECT_TRUE(Shown());
    Tip().HideTooltip();
    Tip().PreventFastPopup();
  }
}

TEST_F(TooltipTest, APressClosesAShownTooltip) {
  int x = 150;
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    Hover(x += 20, 150);
    ASSERT_TRUE(Shown());
    bench_.Press(button);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Tip().JustClosed());
    bench_.Release(button);
    bench_.Advance(ZARWnd::kHoverDelay);
  }
}

// The timer looks at where the pointer is when it fires; moves that went to another window
// (here the one holding the capture) leave this window's last move where it was.
TEST_F(TooltipTest, OpensOnlyWithinFourteenPixelsOfTheLastMove) {
  ProbeWnd captor;
  ASSERT_TRUE(captor.CreateTop(ZARRect(800, 100, 900, 200)));
  ASSERT_TRUE(wnd.SetFocus());
  ::SetActiveWindow(wnd.GetSafeHwnd());
  bench_.Pump();
  struct {
    int dx, dy;
    bool opens;
  } cases[] = {{14, 0, true}, {0, -14, true}, {14, 14, true}, {15, 0, false}, {0, 15, false}};
  for (const auto& c : cases) {
    bench_.MoveTo(200, 200);
    captor.SetCapture();
    bench_.MoveTo(200 + c.dx, 200 + c.dy);
    bench_.Advance(ZARWnd::kHoverDelay);
    EXPECT_EQ(Shown(), c.opens) << c.dx << "," << c.dy;
    captor.ReleaseCapture();
    Tip().HideTooltip();
    Tip().PreventFastPopup();
    wnd.KillTimer(ZARWnd::kHoverTimer);
  }
}

TEST_F(TooltipTest, JustClosedLastsThreeHundredMilliseconds) {
  EXPECT_FALSE(Tip().JustClosed());  // no platform window yet
  Hover(150, 150);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Tip().JustClosed());  // shown counts as just closed
  Tip().HideTooltip();
  EXPECT_TRUE(Tip().JustClosed());
  bench_.Advance(ZARTooltip::kJustClosedTime - 1);
  EXPECT_TRUE(Tip().JustClosed());
  bench_.Advance(1);
  EXPECT_FALSE(Tip().JustClosed());
  // Hiding what is already hidden records no new closing.
  Tip().HideTooltip();
  EXPECT_FALSE(Tip().JustClosed());
}

TEST_F(TooltipTest, PreventFastPopupEndsJustClosedAtOnce) {
  Hover(150, 150);
  Tip().HideTooltip();
  ASSERT_TRUE(Tip().JustClosed());
  Tip().PreventFastPopup();
  EXPECT_FALSE(Tip().JustClosed());
}

// Right after a tooltip closed, moving on shows the next one at once.
TEST_F(TooltipTest, AJustClosedTooltipReopensWithoutDelay) {
  Hover(150, 150);
  Tip().HideTooltip();  // closed by somebody else, as when the pointer leaves an item
  bench_.Advance(100);
  bench_.MoveTo(180, 150);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(TipRect().left, 190);

  Tip().HideTooltip();
  bench_.Advance(ZARTooltip::kJustClosedTime);
  bench_.MoveTo(200, 150);
  EXPECT_FALSE(Shown());
  bench_.Advance(ZARWnd::kHoverDelay);
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, AShownTooltipFollowsThePointer) {
  Hover(150, 150);
  bench_.MoveTo(170, 160);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TipRect().left, 180);
  EXPECT_EQ(TipRect().top, 180);
}

TEST_F(TooltipTest, AnInactiveWindowShowsNoTooltip) {
  ProbeWnd other;
  ASSERT_TRUE(other.CreateTop(ZARRect(800, 100, 900, 200)));  // takes the activation
  ASSERT_FALSE(wnd.IsActive());
  Hover(150, 150);
  EXPECT_FALSE(Shown());
}

struct PlacementCase {
  const char* name;
  int x, y;           // the pointer
  int right, bottom;  // -1: 10 right of, 20 below the pointer; else where the tooltip ends
};

class TooltipPlacement : public TooltipTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TooltipPlacement, StaysOnTheScreen) {
  const PlacementCase& c = GetParam();
  ProbeWnd full;
  ASSERT_TRUE(full.CreateTop(ZARRect(0, 0, 1280, 800)));
  const int width = Font().GetStringWidth(W(u"Hello")) + 5;
  const int height = Font().GetFontHeight() + 4;
  Tip().ShowTooltip(&full, ZARPoint(c.x, c.y), W(u"Hello"));
  ASSERT_TRUE(Shown());
  const ZARRect r = TipRect();
  EXPECT_EQ(r.Width(), width);
  EXPECT_EQ(r.Height(), height);
  EXPECT_EQ(r.right, c.right < 0 ? c.x + 10 + width : c.right);
  EXPECT_EQ(r.bottom, c.bottom < 0 ? c.y + 20 + height : c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Table, TooltipPlacement,
                         ::testing::Values(PlacementCase{"Free", 300, 300, -1, -1},
                                           PlacementCase{"FivePixelsFromTheRight", 1275, 300, 1280,
                                                         -1},
                                           PlacementCase{"NearTheBottom", 300, 790, -1, 800},
                                           PlacementCase{"InTheCorner", 1279, 799, 1280, 800}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TooltipTest, ALineFeedMakesTwoLines) {
  const ZARPicture mark(ZARTooltip::kPicture, 0);
  ASSERT_TRUE(mark.IsLoaded());
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Open\nSave as"));
  ASSERT_TRUE(Shown());
  const int widest =
      std::max(Font().GetStringWidth(W(u"Open")), Font().GetStringWidth(W(u"Save as")));
  EXPECT_EQ(TipRect().Height(), 2 * Font().GetFontHeight() + 4);
  EXPECT_EQ(TipRect().Width(), widest + mark.GetWidth() + 8);
}

TEST_F(TooltipTest, ACoveredOwnerShowsNothing) {
  ProbeWnd cover;
  ASSERT_TRUE(
      cover.Create(nullptr, "cover", static_cast<int>(WS_POPUP), ZARRect(140, 140, 200, 200)));
  cover.SetWindowPos(ZARWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  cover.ShowWindow(SW_SHOWNOACTIVATE);
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Hello"));
  EXPECT_FALSE(Shown());
  Tip().ShowTooltip(&wnd, ZARPoint(250, 250), W(u"Hello"));
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, DisabledTooltipsShowNothing) {
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Hello"));
  ASSERT_TRUE(Shown());
  Tip().EnableTooltips(false);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Tip().AreTooltipsEnabled());
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Hello"));
  EXPECT_FALSE(Shown());
  Tip().EnableTooltips(true);
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Hello"));
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, AnInactiveApplicationShowsNothing) {
  app().ActivateApp(false);
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Hello"));
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, TheTooltipNeverTakesTheActivation) {
  Hover(150, 150);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(::GetActiveWindow(), wnd.GetSafeHwnd());
  EXPECT_TRUE(wnd.IsActive());
}

TEST_F(TooltipTest, TwoLinesLookAsTheGoldenImage) {
  Tip().ShowTooltip(&wnd, ZARPoint(150, 150), W(u"Open a file\nSave it as (Ctrl+S)"));
  ASSERT_TRUE(Shown());
  bench_.Pump();
  const core::Image image = bench_.Window(Tip().GetSafeHwnd());
  EXPECT_EQ(
      test::CompareWithGolden(image, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, "tooltip_two_lines"),
      "");
}

}  // namespace
}  // namespace zar::wndtest
