// The demo's OpenGL window on a real X server: the server shows the cube that GLX draws in the
// dialog's client area, with the dialog's own frame and caption around it; its timer turns the
// cube; a dialog sized by the program or from outside (as a window manager does) has the GLX
// window fill its new client area. Skipped when the server offers no GLX (or libGL is missing).
#include <gtest/gtest.h>

#include <memory>

#include "DemoX11Fixture.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoOpenGL.h"
#include "platform/win/constants.h"

namespace zar::x11test {
namespace {

// The cube's ground, as the server shows it (B,G,R).
constexpr uint32_t kGround = 0x1A1F2B;

bool NearGround(uint32_t pixel) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((pixel >> shift) & 0xFF) -
                  static_cast<int>((kGround >> shift) & 0xFF);
    if (d < -2 || d > 2) return false;
  }
  return true;
}

class DemoOpenGLX11Test : public DemoAppX11Test {
 protected:
  // The cube's window as the server shows it.
  core::Image Shown(demo::TDemoCubeWnd* cube) {
    ZARRect r;
    cube->GetWindowRect(&r);
    return user_->CaptureRoot(r.left, r.top, r.Width(), r.Height());
  }
  void ExpectCubeShown(demo::TDemoCubeWnd* cube, const char* when) {
    SCOPED_TRACE(when);
    const core::Image shown = Shown(cube);
    ASSERT_GT(shown.width, 8);
    EXPECT_TRUE(NearGround(shown.At(2, 2) & 0xFFFFFF)) << std::hex << shown.At(2, 2);
    EXPECT_TRUE(NearGround(shown.At(shown.width - 3, shown.height - 3) & 0xFFFFFF));
    EXPECT_FALSE(NearGround(shown.At(shown.width / 2, shown.height / 2) & 0xFFFFFF))
        << "no cube in the middle";
    // The GLX window lies exactly over the cube's window.
    ZARRect r;
    cube->GetWindowRect(&r);
    const WindowFacts facts =
        user_->Facts(driver_->glWindow(reinterpret_cast<uint64_t>(cube->GetSafeHwnd())));
    EXPECT_TRUE(facts.mapped);
    EXPECT_EQ(facts.x, r.left);
    EXPECT_EQ(facts.y, r.top);
    EXPECT_EQ(facts.width, r.Width());
    EXPECT_EQ(facts.height, r.Height());
  }
  // The dialog's caption as the server shows it is the dialog's own.
  void ExpectCaptionShown(demo::TDemoOpenGLDialog* dialog) {
    ZARRect r;
    dialog->GetWindowRect(&r);
    const core::Image own = core::CaptureWindow(dialog->GetSafeHwnd());
    const core::Image root = user_->CaptureRoot(r.left, r.top, r.Width(), 20);
    int differ = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < r.Width(); ++x)
        if ((root.At(x, y) & 0xFFFFFF) != (own.At(x, y) & 0xFFFFFF)) ++differ;
    EXPECT_EQ(differ, 0) << "the caption differs on the server";
  }
};

TEST_F(DemoOpenGLX11Test, TheServerShowsTheTurningCubeInTheDialogAndFollowsItsSize) {
  demo::TDemoOpenGLDialog* dialog = app_->OpenOpenGLDialog();
  ASSERT_NE(dialog, nullptr);
  demo::TDemoCubeWnd* cube = dialog->GetCubeWnd();
  if (!cube) GTEST_SKIP() << "the X server offers no GLX (or libGL is missing)";
  Run();
  // The first frame may have gone to a GLX window the server had not mapped yet.
  cube->InvalidateRect(nullptr);
  Run();
  ExpectCubeShown(cube, "opened");
  ExpectCaptionShown(dialog);

  // The timer turns it: a later frame differs.
  const core::Image before = Shown(cube);
  const float angle = cube->GetAngle();
  for (int round = 0; round < 100 && cube->GetAngle() < angle + 10.0f; ++round) {
    driver_->wait(10);
    Run();
  }
  EXPECT_GE(cube->GetAngle(), angle + 10.0f) << "the timer did not turn the cube";
  Run();
  EXPECT_NE(Shown(cube).pixels, before.pixels) << "the server shows the same picture";

  // Larger: the cube's window and its GLX window fill the new client area.
  ZARRect window;
  dialog->GetWindowRect(&window);
  ASSERT_TRUE(dialog->SetWindowPos(nullptr, window.left, window.top, window.Width() + 100,
                                   window.Height() + 60, SWP_NOZORDER));
  Run();
  ZARRect client, own;
  dialog->GetClientRect(&client);
  dialog->ClientToScreen(&client);
  cube->GetWindowRect(&own);
  EXPECT_EQ(own, client);
  cube->InvalidateRect(nullptr);
  Run();
  ExpectCubeShown(cube, "made larger");
  ExpectCaptionShown(dialog);

  // Sized from outside, as a window manager does: the dialog lays itself out for the size the
  // server gave it, and the cube follows.
  const HGLRC larger = cube->GetHGLRC();
  dialog->GetWindowRect(&window);
  const int width = window.Width() - 80, height = window.Height() - 40;
  user_->Reconfigure(XWin(dialog->GetSafeHwnd()), window.left, window.top, width, height);
  Run();
  dialog->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), width) << "the dialog took the server's size";
  EXPECT_EQ(window.Height(), height);
  dialog->GetClientRect(&client);
  dialog->ClientToScreen(&client);
  cube->GetWindowRect(&own);
  EXPECT_EQ(own, client);
  EXPECT_NE(cube->GetHGLRC(), larger) << "a new context for the new size";
  cube->InvalidateRect(nullptr);
  Run();
  ExpectCubeShown(cube, "sized from outside");
}

}  // namespace
}  // namespace zar::x11test
