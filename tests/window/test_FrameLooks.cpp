// The frame's looks as goldens: the frame with a menu bar, a tool bar, a left bar, its view and
// the status bar; a docked bar on its own; the status bar's panes with a progress bar at 40 %.
#include "controls/ZARProgressBarCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/window/FrameTestSupport.h"

namespace zar::frametest {
namespace {

class FrameLooks : public FrameTest {
 protected:
  std::string Golden(const char* name) {
    frame_->PlaceElements();
    bench_.Pump();
    return test::CompareWithGolden(bench_.Window(frame_->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                   ZAR_TEST_OUTPUT_DIR, name);
  }
};

TEST_F(FrameLooks, TheFrameWithItsMenuBarBarsViewAndStatusBar) {
  MakeFrame(480, 260);
  app_->enabled = {120, 121, 122, 123};
  ASSERT_TRUE(::SetMenu(frame_->GetSafeHwnd(), MakeMenuBar({"&File", "&Edit", "&View", "&Help"})));
  AddStatusBar()->SetPaneText(0, wndtest::W(u"Ready"));
  AddBar(1, ZARControlBar::PlacementTop);
  AddBar(3, ZARControlBar::PlacementLeft);
  AddView();
  EXPECT_EQ(Golden("frame_menu_bar"), "");
}

TEST_F(FrameLooks, ABarDockedAtTheTopAndOneAtTheRight) {
  MakeFrame(420, 120);
  app_->enabled = {120, 121};  // 122 has no handler: disabled by the first update
  AddBar(1, ZARControlBar::PlacementTop);
  AddBar(4, ZARControlBar::PlacementRight);
  AddView();
  EXPECT_EQ(Golden("frame_docked_bar"), "");
}

TEST_F(FrameLooks, TheStatusBarsPanesWithAProgressBar) {
  MakeFrame(420, 22);
  ZARStatusBar* status = AddStatusBar();
  frame_->PlaceElements();
  status->SetPaneText(1, wndtest::W(u"Line 12"));
  status->InitProgressBar(100.0f, 130);
  status->UpdateProgressBar(40.0f);
  EXPECT_EQ(Golden("frame_status_progress"), "");
}

}  // namespace
}  // namespace zar::frametest
