// The OpenGL window on the headless driver's off-screen renderer: a known scene read back from
// the window's pixels (golden), the context made anew at each change of size with the viewport
// of the new client area and kept across moves, single- and double-buffered frames, a pixel
// format the renderer refuses, and the window's end. Skipped where the renderer is missing.
#include <memory>
#include <string>

#include "platform/headless/testkit/Png.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "platform/win/gl.h"
#include "platform/win/window.h"
#include "render/ZAROpenGLWnd.h"
#include "tests/render/GLTestSupport.h"
#include "tests/window/MessageBoxTestSupport.h"
#include "tests/window/WndTestSupport.h"

namespace zar::gltest {
namespace {

constexpr unsigned kColourBufferBit = 0x4000, kScissorTest = 0x0C11, kViewport = 0x0BA2;

// Draws a known scene: a dark blue ground, a red block at the top-left quarter and a green one
// at the bottom-right quarter (as scissored clears, which every renderer fills exactly), and
// records the viewport it was drawn with.
class SceneWnd : public ZAROpenGLWnd {
 public:
  explicit SceneWnd(ZARWnd* parent = nullptr) : ZAROpenGLWnd(parent, -1) {}
  ~SceneWnd() override { DestroyWindow(); }
  void RenderGL() override {
    ++renders;
    current = wglGetCurrentContext();
    auto clearColor = Gl<void (*)(float, float, float, float)>("glClearColor");
    auto clear = Gl<void (*)(unsigned)>("glClear");
    auto enable = Gl<void (*)(unsigned)>("glEnable");
    auto disable = Gl<void (*)(unsigned)>("glDisable");
    auto scissor = Gl<void (*)(int, int, int, int)>("glScissor");
    auto getIntegers = Gl<void (*)(unsigned, int*)>("glGetIntegerv");
    if (!clearColor || !clear || !enable || !disable || !scissor || !getIntegers) return;
    getIntegers(kViewport, viewport);
    const int w = viewport[2], h = viewport[3];
    clearColor(0.0f, 0.0f, 0.5f, 1.0f);
    clear(kColourBufferBit);
    enable(kScissorTest);
    // GL counts rows from the bottom.
    scissor(0, h - h / 2, w / 2, h / 2);
    clearColor(1.0f, 0.0f, 0.0f, 1.0f);
    clear(kColourBufferBit);
    scissor(w / 2, 0, w - w / 2, h / 2);
    clearColor(0.0f, 1.0f, 0.0f, 1.0f);
    clear(kColourBufferBit);
    disable(kScissorTest);
  }
  template <class Fn>
  static Fn Gl(const char* name) {
    return reinterpret_cast<Fn>(wglGetProcAddress(name));
  }
  int renders = 0;
  HGLRC current = nullptr;
  int viewport[4] = {-1, -1, -1, -1};
};

class OpenGLWndTest : public wndtest::WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    answers_ = std::make_unique<msgtest::BoxAnswerer>(bench_.driver());
  }
  void TearDown() override {
    answers_.reset();
    WndTest::TearDown();
  }
  // Whether the driver renders GL at all: the pixel format of a plain window.
  bool RendererAvailable() {
    wndtest::ProbeWnd probe;
    return probe.CreateTop(ZARRect(0, 0, 8, 8)) && PixelFormatAvailable(probe.GetSafeHwnd());
  }
  std::unique_ptr<SceneWnd> Open(int pixelFlags, const ZARRect& rect = ZARRect(100, 80, 164, 128)) {
    auto wnd = std::make_unique<SceneWnd>();
    EXPECT_TRUE(wnd->Create(nullptr, "gl", static_cast<int>(WS_POPUP | WS_VISIBLE), pixelFlags,
                            rect));
    bench_.Pump();
    return wnd;
  }
  uint32_t Pixel(SceneWnd& wnd, int x, int y) {
    const core::Image image = bench_.Window(wnd.GetSafeHwnd());
    return image.At(x, y) & 0xFFFFFF;
  }
  std::unique_ptr<msgtest::BoxAnswerer> answers_;
};

#define REQUIRE_RENDERER()                                                                    \
  if (!RendererAvailable())                                                                   \
  GTEST_SKIP() << "no OpenGL renderer on the headless driver (libOSMesa.so.8, Debian's "      \
                  "libosmesa6)"

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x00007F;

TEST_F(OpenGLWndTest, TheSceneIsReadBackFromTheWindowsPixels) {
  REQUIRE_RENDERER();
  auto wnd = Open(ZAROpenGLWnd::kDoubleBuffer);
  ASSERT_NE(wnd->GetHGLRC(), nullptr);
  EXPECT_TRUE(wnd->IsDoubleBuffered());
  EXPECT_GE(wnd->renders, 1);
  EXPECT_EQ(wnd->current, wnd->GetHGLRC()) << "current while the host draws";
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "none current after the paint";
  EXPECT_EQ(wnd->viewport[2], 64);
  EXPECT_EQ(wnd->viewport[3], 48);
  EXPECT_EQ(Pixel(*wnd, 5, 5), kRed);
  EXPECT_EQ(Pixel(*wnd, 60, 44), kGreen);
  EXPECT_EQ(Pixel(*wnd, 60, 5) & 0xFFFF00, 0u) << "the ground";
  EXPECT_EQ(test::CompareWithGolden(bench_.Window(wnd->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "opengl_scene"),
            "");
  EXPECT_TRUE(answers_->boxes.empty());
}

TEST_F(OpenGLWndTest, AChangeOfSizeMakesANewContextWithTheNewViewport) {
  REQUIRE_RENDERER();
  auto wnd = Open(ZAROpenGLWnd::kDoubleBuffer);
  const HGLRC first = wnd->GetHGLRC();
  ASSERT_NE(first, nullptr);
  // A move that keeps the size, and a call without a size, keep the context.
  EXPECT_TRUE(wnd->SetWindowPos(nullptr, 120, 90, 64, 48, SWP_NOZORDER));
  EXPECT_EQ(wnd->GetHGLRC(), first);
  EXPECT_TRUE(wnd->SetWindowPos(nullptr, 130, 90, 10, 10, SWP_NOZORDER | SWP_NOSIZE));
  EXPECT_EQ(wnd->GetHGLRC(), first);
  ZARRect rect;
  wnd->GetWindowRect(&rect);
  EXPECT_EQ(rect, ZARRect(130, 90, 194, 138));

  EXPECT_TRUE(wnd->SetWindowPos(nullptr, 130, 90, 100, 60, SWP_NOZORDER));
  EXPECT_NE(wnd->GetHGLRC(), nullptr);
  EXPECT_NE(wnd->GetHGLRC(), first) << "a new context for the new size";
  wnd->InvalidateRect(nullptr);
  bench_.Pump();
  EXPECT_EQ(wnd->current, wnd->GetHGLRC());
  EXPECT_EQ(wnd->viewport[2], 100);
  EXPECT_EQ(wnd->viewport[3], 60);
  EXPECT_EQ(Pixel(*wnd, 49, 29), kRed);
  EXPECT_EQ(Pixel(*wnd, 50, 30), kGreen);
  EXPECT_EQ(Pixel(*wnd, 99, 59), kGreen);

  // Sides below 1 become 1.
  EXPECT_TRUE(wnd->SetWindowPos(nullptr, 0, 0, 0, -5, SWP_NOZORDER | SWP_NOMOVE));
  wnd->GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 1);
  EXPECT_EQ(rect.Height(), 1);
}

TEST_F(OpenGLWndTest, OnlyADoubleBufferedWindowSwaps) {
  REQUIRE_RENDERER();
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double-buffered" : "single-buffered");
    auto wnd = Open(doubled ? ZAROpenGLWnd::kDoubleBuffer : 0);
    const int swaps = bench_.driver().glSwaps();
    wnd->InvalidateRect(nullptr);
    bench_.Pump();
    EXPECT_EQ(bench_.driver().glSwaps() - swaps, doubled ? 1 : 0);
    EXPECT_EQ(wnd->IsDoubleBuffered(), doubled);
    // Both show the frame: the single-buffered one once it is finished.
    EXPECT_EQ(Pixel(*wnd, 5, 5), kRed);
    EXPECT_EQ(Pixel(*wnd, 60, 44), kGreen);
  }
}

// A format the renderer cannot give (stereo): the message box, no context, Create false.
TEST_F(OpenGLWndTest, AFormatThatCannotBeHadGivesTheMessageAndNoContext) {
  SceneWnd wnd;
  EXPECT_FALSE(wnd.Create(nullptr, "gl", static_cast<int>(WS_POPUP | WS_VISIBLE),
                          ZAROpenGLWnd::kDoubleBuffer | PFD_STEREO, ZARRect(0, 0, 40, 40)));
  ASSERT_EQ(answers_->boxes.size(), 1u);
  EXPECT_EQ(answers_->boxes[0].text, u"OpenGL initialisation failed...");
  EXPECT_EQ(answers_->boxes[0].caption, u"Error");
  EXPECT_EQ(wnd.GetHGLRC(), nullptr);
}

// A window that cannot be made (a child without a parent) ends Create before any device
// context: no format is asked for the screen and no message shows.
TEST_F(OpenGLWndTest, AWindowThatCannotBeMadeEndsCreateAtOnce) {
  SceneWnd wnd;
  EXPECT_FALSE(wnd.Create(nullptr, "gl", static_cast<int>(WS_CHILD | WS_VISIBLE), 0,
                          ZARRect(0, 0, 40, 40)));
  EXPECT_TRUE(answers_->boxes.empty());
  EXPECT_EQ(wnd.GetHGLRC(), nullptr);
}

TEST_F(OpenGLWndTest, TheContextGoesWithTheWindow) {
  REQUIRE_RENDERER();
  {
    auto wnd = Open(ZAROpenGLWnd::kDoubleBuffer);
    EXPECT_EQ(bench_.driver().glContextsAlive(), 1);
    wnd->DestroyWindow();
    EXPECT_EQ(bench_.driver().glContextsAlive(), 0);
    EXPECT_EQ(wnd->GetHGLRC(), nullptr);
  }
  {
    // Deleted without DestroyWindow first.
    auto wnd = Open(0);
    EXPECT_EQ(bench_.driver().glContextsAlive(), 1);
  }
  EXPECT_EQ(bench_.driver().glContextsAlive(), 0);
}

// The fixed-function calls of the platform layer, as a host draws with them: quads through the
// matrices and the depth test. A green quad nearer than a red one drawn after it keeps the
// overlap; the right half is left to the ground.
class QuadsWnd : public ZAROpenGLWnd {
 public:
  QuadsWnd() : ZAROpenGLWnd(nullptr, -1) {}
  ~QuadsWnd() override { DestroyWindow(); }
  void RenderGL() override {
    glGetIntegerv(GL_VIEWPORT, viewport);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moved left by half the window: x from -1 to 0 covers the left half.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0, 0, 1};
    glMultMatrixf(shift);
    Quad(0.0f, 1.0f, 0.0f, 0.25f, 0.5f, -0.5f);  // green, near: the middle of the left half
    Quad(1.0f, 0.0f, 0.0f, 0.5f, 1.0f, 0.5f);    // red, far: the whole left half
    glDisable(GL_DEPTH_TEST);
  }
  // A rectangle of the colour around the origin (before the shift), at depth z.
  static void Quad(float r, float g, float b, float halfWidth, float halfHeight, float z) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-halfWidth, -halfHeight, z);
    glVertex3f(halfWidth, -halfHeight, z);
    glVertex3f(halfWidth, halfHeight, z);
    glVertex3f(-halfWidth, halfHeight, z);
    glEnd();
  }
  int viewport[4] = {-1, -1, -1, -1};
};

TEST_F(OpenGLWndTest, TheFixedFunctionCallsDrawThroughTheMatricesAndTheDepthTest) {
  REQUIRE_RENDERER();
  QuadsWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, "gl", static_cast<int>(WS_POPUP | WS_VISIBLE),
                         ZAROpenGLWnd::kDoubleBuffer, ZARRect(0, 0, 80, 40)));
  bench_.Pump();
  EXPECT_EQ(wnd.viewport[2], 80);
  EXPECT_EQ(wnd.viewport[3], 40);
  const core::Image image = bench_.Window(wnd.GetSafeHwnd());
  const auto at = [&](int x, int y) { return image.At(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(20, 20), kGreen) << "the near quad keeps the overlap";
  EXPECT_EQ(at(3, 20), kRed) << "the far quad around it";
  EXPECT_EQ(at(60, 20), 0x0000FFu) << "the right half is the ground";
  EXPECT_EQ(at(20, 3), kRed);
  test::SavePng(image, std::string(ZAR_TEST_OUTPUT_DIR) + "/opengl_quads.png");
}

// Without a current context the calls do nothing (and read nothing).
TEST_F(OpenGLWndTest, TheCallsDoNothingWithoutAContext) {
  ASSERT_EQ(wglGetCurrentContext(), nullptr);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glEnd();
  glGetIntegerv(GL_VIEWPORT, nullptr);
  int viewport[4] = {-7, -7, -7, -7};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], -7);
  EXPECT_EQ(viewport[3], -7);
}

// A GL window inside a dialog's window: its frame lands at its place in the top-level window.
TEST_F(OpenGLWndTest, AChildWindowsFrameLandsAtItsPlace) {
  REQUIRE_RENDERER();
  wndtest::ProbeWnd top;
  ASSERT_TRUE(top.CreateTop(ZARRect(50, 40, 250, 190)));
  SceneWnd wnd(&top);
  ASSERT_TRUE(wnd.Create(&top, "gl", static_cast<int>(WS_CHILD | WS_VISIBLE),
                         ZAROpenGLWnd::kDoubleBuffer, ZARRect(20, 30, 84, 78)));
  bench_.Pump();
  const core::Image image = bench_.Window(top.GetSafeHwnd());
  EXPECT_EQ(image.At(20 + 5, 30 + 5) & 0xFFFFFF, kRed);
  EXPECT_EQ(image.At(20 + 60, 30 + 44) & 0xFFFFFF, kGreen);
  EXPECT_NE(image.At(10, 10) & 0xFFFFFF, kBlue) << "nothing outside the child";
}

}  // namespace
}  // namespace zar::gltest
