// The library's frame window on a real (private, manager-less) X server: its icon from a picture
// reaches _NET_WM_ICON, its caption and sizing border ask the manager for decoration and its
// minimum size goes into the size hints, and the menu bar's strip, the docked bar and the status
// bar show on the server as in the headless rendering.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "platform/core/CoreInspect.h"
#include "window/ZARControlBar.h"
#include "window/ZARDialog.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARStatusBar.h"

namespace zar::x11test {
namespace {

class FrameApp : public ZARApplication {
 public:
  FrameApp() : ZARApplication(ZARString("X11 frame"), "zr/frame") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

using FrameX11 = X11Test;

TEST_F(FrameX11, TheIconHintsAndBarsReachTheServer) {
  FrameApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set frame is missing";
  auto* frame = new ZARFrameWnd(ZARSize(320, 200));
  ASSERT_TRUE(frame->Create("Frame", static_cast<int>(WS_OVERLAPPEDWINDOW), ZARRect(30, 40, 510, 300)));
  frame->AddControlBar(new ZARStatusBar(frame, 2));
  frame->AddControlBar(new ZARControlBar(frame, 1, ZARControlBar::PlacementTop));
  frame->ShowWindow(SW_SHOW);
  EXPECT_EQ(frame->ZARSetIcon(301, 1), 0);
  Settle();
  const XId xwin = XWin(frame->GetSafeHwnd());
  std::vector<long> icon = user_->Property32(xwin, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 32u * 32u);
  EXPECT_EQ(icon[0], 32);
  EXPECT_EQ(icon[1], 32);
  // The picture's PNG pixel (x, y) is red x * 8, green y * 8, blue 100; its top-left 2 x 2 clear.
  EXPECT_EQ(icon[2], 0) << "transparent";
  EXPECT_EQ(static_cast<uint32_t>(icon[2 + 2]), 0xFF100064u);
  EXPECT_EQ(static_cast<uint32_t>(icon[2 + 31 * 32 + 5]), 0xFF28F864u);
  // Decorated by a manager (caption and border), the minimum size in the normal hints.
  const std::vector<long> motif = user_->Property32(xwin, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[2], 1) << "the window manager draws caption and border";
  const std::vector<long> hints = user_->Property32(xwin, "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 7u);
  EXPECT_EQ(hints[5], 320) << "minimum width";
  EXPECT_EQ(hints[6], 200) << "minimum height";
  // The server shows the frame's own composition.
  const core::Image shown = user_->CaptureRoot(30, 40, 480, 260);
  const core::Image composed = core::CaptureWindow(frame->GetSafeHwnd());
  EXPECT_EQ(shown.pixels, composed.pixels);
  frame->DestroyWindow();
  Settle();
}

// Another program has the focus, and the window system hands it straight to one of the frame's
// pop-ups: the frame's caption turns active with it, and goes again with the next program.
TEST_F(FrameX11, TheCaptionTurnsActiveWithAPopUpActivatedFromAnotherProgram) {
  FrameApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set frame is missing";
  auto* frame = new ZARFrameWnd(ZARSize(320, 200));
  ASSERT_TRUE(
      frame->Create("Frame", static_cast<int>(WS_OVERLAPPEDWINDOW), ZARRect(30, 40, 510, 300)));
  frame->ShowWindow(SW_SHOW);
  auto owned = std::make_unique<ZARDialog>(frame, 7);
  ASSERT_TRUE(owned->Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  frame->SetActiveWindow();
  Settle();
  user_->Focus(0);  // to another program
  Settle();
  ASSERT_FALSE(frame->IsActive());
  user_->Focus(XWin(owned->GetSafeHwnd()));
  Settle();
  EXPECT_EQ(GetActiveWindow(), owned->GetSafeHwnd());
  EXPECT_TRUE(frame->IsActive()) << "its own pop-up is active";
  user_->Focus(0);
  Settle();
  EXPECT_FALSE(frame->IsActive());
  owned.reset();
  frame->DestroyWindow();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
