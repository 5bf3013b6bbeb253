// The OpenGL window on the X server: GLX renders into a child window over the GL window's
// client area, and the server shows the frame; a change of size moves the frame with it.
// Skipped when the server offers no GLX (or libGL is missing).
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "platform/win/gdi.h"
#include "platform/win/gl.h"
#include "render/ZAROpenGLWnd.h"
#include "tests/render/GLTestSupport.h"

namespace zar::x11test {
namespace {

constexpr unsigned kColourBufferBit = 0x4000, kScissorTest = 0x0C11;

class GLApp : public ZARApplication {
 public:
  GLApp() : ZARApplication(ZARString("X11 OpenGL"), "zr/msgbox") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// Red on the left half, green on the right, as scissored clears.
class HalvesWnd : public ZAROpenGLWnd {
 public:
  HalvesWnd() : ZAROpenGLWnd(nullptr, -1) {}
  ~HalvesWnd() override { DestroyWindow(); }
  void RenderGL() override {
    auto clearColor = Gl<void (*)(float, float, float, float)>("glClearColor");
    auto clear = Gl<void (*)(unsigned)>("glClear");
    auto enable = Gl<void (*)(unsigned)>("glEnable");
    auto disable = Gl<void (*)(unsigned)>("glDisable");
    auto scissor = Gl<void (*)(int, int, int, int)>("glScissor");
    if (!clearColor || !clear || !enable || !disable || !scissor) return;
    ZARRect client;
    GetClientRect(&client);
    clearColor(1.0f, 0.0f, 0.0f, 1.0f);
    clear(kColourBufferBit);
    enable(kScissorTest);
    scissor(client.Width() / 2, 0, client.Width() - client.Width() / 2, client.Height());
    clearColor(0.0f, 1.0f, 0.0f, 1.0f);
    clear(kColourBufferBit);
    disable(kScissorTest);
    ++renders;
  }
  template <class Fn>
  static Fn Gl(const char* name) {
    return reinterpret_cast<Fn>(wglGetProcAddress(name));
  }
  int renders = 0;
};

using OpenGLTest = X11Test;

bool GLXAvailable() {
  HWND probe = CreateTestWindow(0, 0, 8, 8, 0);
  const bool available = gltest::PixelFormatAvailable(probe);
  ::DestroyWindow(probe);
  return available;
}

TEST_F(OpenGLTest, TheServerShowsTheFrameAndFollowsAChangeOfSize) {
  if (!GLXAvailable()) GTEST_SKIP() << "the X server offers no GLX (or libGL is missing)";
  GLApp app;
  auto wnd = std::make_unique<HalvesWnd>();
  ASSERT_TRUE(wnd->Create(nullptr, "gl", static_cast<int>(WS_POPUP | WS_VISIBLE),
                          ZAROpenGLWnd::kDoubleBuffer, ZARRect(200, 150, 280, 210)));
  ASSERT_NE(wnd->GetHGLRC(), nullptr);
  Settle();
  // The first frame may have gone to a window the server had not mapped yet: the exposure
  // brings the next.
  wnd->InvalidateRect(nullptr);
  Settle();
  EXPECT_GE(wnd->renders, 1);
  core::Image shown = user_->CaptureRoot(200, 150, 80, 60);
  EXPECT_EQ(shown.At(10, 30) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.At(70, 30) & 0xFFFFFF, 0x00FF00u);

  const HGLRC first = wnd->GetHGLRC();
  ASSERT_TRUE(wnd->SetWindowPos(nullptr, 200, 150, 120, 60, SWP_NOZORDER));
  EXPECT_NE(wnd->GetHGLRC(), first);
  wnd->InvalidateRect(nullptr);
  Settle();
  shown = user_->CaptureRoot(200, 150, 120, 60);
  EXPECT_EQ(shown.At(50, 30) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.At(70, 30) & 0xFFFFFF, 0x00FF00u) << "the halves of the new width";
  EXPECT_EQ(shown.At(115, 30) & 0xFFFFFF, 0x00FF00u);
  wnd.reset();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
