// The OpenGL window on the X server: GLX renders into a child window over the GL window's
// client area, and the server shows the frame; a change of size moves the frame with it, and
// the GLX window follows a GL window moved, sized, hidden or shown at once, before any repaint.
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
  explicit HalvesWnd(ZARWnd* parent = nullptr) : ZAROpenGLWnd(parent, -1) {}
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

// A plain top-level window for GL windows to live in, and a plain child window to hold one.
class HostWnd : public ZARWnd {
 public:
  explicit HostWnd(ZARWnd* parent = nullptr) : ZARWnd(parent, -1) {}
  ~HostWnd() override { DestroyWindow(); }
};

class GLChildTest : public X11Test {
 protected:
  // The GLX window of the GL window: where the server has it on the screen, and whether mapped.
  WindowFacts Surface() {
    return user_->Facts(driver_->glWindow(reinterpret_cast<uint64_t>(gl_->GetSafeHwnd())));
  }
  // What the server has now, without letting the loop repaint anything.
  void ServerOnly() {
    driver_->flush();
    user_->Sync();
  }
  ZARRect ScreenRect() {
    ZARRect rect;
    gl_->GetWindowRect(&rect);
    return rect;
  }
  // The red and green halves where the GL window is on the screen.
  void ExpectHalvesShown(const char* when) {
    SCOPED_TRACE(when);
    const ZARRect r = ScreenRect();
    const core::Image shown = user_->CaptureRoot(r.left, r.top, r.Width(), r.Height());
    EXPECT_EQ(shown.At(4, r.Height() / 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.At(r.Width() - 4, r.Height() / 2) & 0xFFFFFF, 0x00FF00u);
  }
  void ExpectSurfaceAtTheWindow(const char* when) {
    SCOPED_TRACE(when);
    const WindowFacts facts = Surface();
    const ZARRect r = ScreenRect();
    ASSERT_TRUE(facts.exists);
    EXPECT_TRUE(facts.mapped);
    EXPECT_EQ(facts.x, r.left);
    EXPECT_EQ(facts.y, r.top);
    EXPECT_EQ(facts.width, r.Width());
    EXPECT_EQ(facts.height, r.Height());
  }
  std::unique_ptr<HostWnd> top_, box_;
  std::unique_ptr<HalvesWnd> gl_;
};

// The GL window is a child of a child of the top-level window; each change reaches the GLX
// window while no paint has run.
TEST_F(GLChildTest, TheGLXWindowFollowsMovesSizesAndVisibilityWithoutARepaint) {
  if (!GLXAvailable()) GTEST_SKIP() << "the X server offers no GLX (or libGL is missing)";
  GLApp app;
  top_ = std::make_unique<HostWnd>();
  ASSERT_TRUE(top_->Create(nullptr, "top", static_cast<int>(WS_POPUP | WS_VISIBLE),
                           ZARRect(100, 80, 420, 320)));
  box_ = std::make_unique<HostWnd>(top_.get());
  ASSERT_TRUE(box_->Create(top_.get(), "box", static_cast<int>(WS_CHILD | WS_VISIBLE),
                           ZARRect(10, 10, 250, 200)));
  gl_ = std::make_unique<HalvesWnd>(box_.get());
  ASSERT_TRUE(gl_->Create(box_.get(), "gl", static_cast<int>(WS_CHILD | WS_VISIBLE),
                          ZAROpenGLWnd::kDoubleBuffer, ZARRect(20, 30, 100, 90)));
  Settle();
  gl_->InvalidateRect(nullptr);
  Settle();
  ExpectSurfaceAtTheWindow("created");
  ExpectHalvesShown("created");
  const int renders = gl_->renders;

  // A move keeps the frame: the server carries the GLX window's pixels along.
  ASSERT_TRUE(gl_->SetWindowPos(nullptr, 70, 50, 80, 60, SWP_NOZORDER));
  ServerOnly();
  ExpectSurfaceAtTheWindow("moved");
  ExpectHalvesShown("moved");
  // The window that holds it moves: the GLX window goes along.
  ASSERT_TRUE(box_->SetWindowPos(nullptr, 40, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
  ServerOnly();
  ExpectSurfaceAtTheWindow("its parent moved");
  ExpectHalvesShown("its parent moved");
  // A new size (and a new context) sizes the GLX window before the frame of that size comes.
  ASSERT_TRUE(gl_->SetWindowPos(nullptr, 70, 50, 120, 40, SWP_NOZORDER));
  ServerOnly();
  ExpectSurfaceAtTheWindow("resized");
  // Hidden with its parent, shown again.
  box_->ShowWindow(SW_HIDE);
  ServerOnly();
  EXPECT_FALSE(Surface().mapped) << "hidden with the window that holds it";
  box_->ShowWindow(SW_SHOW);
  ServerOnly();
  ExpectSurfaceAtTheWindow("shown again");
  EXPECT_EQ(gl_->renders, renders) << "all of it without a paint";

  // The next paint draws the halves of the new size where the window is.
  Settle();
  gl_->InvalidateRect(nullptr);
  Settle();
  EXPECT_GT(gl_->renders, renders);
  ExpectHalvesShown("repainted");
  gl_.reset();
  box_.reset();
  top_.reset();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
