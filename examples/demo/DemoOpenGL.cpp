#include "examples/demo/DemoOpenGL.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoFrame.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoSteps.h"
#include "platform/core/CoreInspect.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "platform/win/gl.h"

namespace zar::demo {

namespace {

struct Vec3 {
  float x, y, z;
};

// Row-major 3 x 3 rotations.
struct Mat3 {
  float m[3][3];
  Vec3 operator*(const Vec3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Mat3 operator*(const Mat3& o) const {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
    return r;
  }
};

constexpr float kPi = 3.14159265f;

Mat3 RotationX(float degrees) {
  const float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
  return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Mat3 RotationY(float degrees) {
  const float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

// The cube's turn at an angle: about its upright axis by the angle, tipped forward by a slower
// turn about the horizontal axis, so that every face comes round.
Mat3 Turn(float degrees) { return RotationX(20.0f + degrees * 0.5f) * RotationY(degrees); }

struct Face {
  Vec3 normal;
  Vec3 colour;
  Vec3 corners[4];
};

const Face kFaces[6] = {
    {{1, 0, 0}, {0.90f, 0.32f, 0.26f}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
    {{-1, 0, 0}, {0.26f, 0.80f, 0.84f}, {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}},
    {{0, 1, 0}, {0.96f, 0.80f, 0.26f}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
    {{0, -1, 0}, {0.74f, 0.38f, 0.82f}, {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{0, 0, 1}, {0.32f, 0.76f, 0.36f}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{0, 0, -1}, {0.28f, 0.46f, 0.92f}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
};

// From the upper left, in front: where the light comes from, in the viewer's space.
constexpr Vec3 kLight = {-0.30f, 0.45f, 0.84f};
constexpr float kAmbient = 0.42f;
constexpr float kGround[3] = {0.10f, 0.12f, 0.17f};

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

bool OpenGLAvailable(HWND hwnd) {
  HDC dc = ::GetDC(hwnd);
  if (!dc) return false;
  // The descriptor the cube's window asks for (ZAROpenGLWnd's, with its double buffer).
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  const bool available = ChoosePixelFormat(dc, &pfd) != 0;
  ::ReleaseDC(hwnd, dc);
  return available;
}

TDemoCubeWnd::TDemoCubeWnd(ZARWnd* parent) : ZAROpenGLWnd(parent, -1) {}

TDemoCubeWnd::~TDemoCubeWnd() { DestroyWindow(); }

void TDemoCubeWnd::RenderGL() {
  ZARRect client;
  GetClientRect(&client);
  const double aspect =
      client.Height() > 0 ? static_cast<double>(client.Width()) / client.Height() : 1.0;
  glClearColor(kGround[0], kGround[1], kGround[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // The narrower side of the window sees the same width of the scene, so the cube keeps its
  // shape and fits whatever the window's proportions.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  constexpr double kHalf = 0.5, kNear = 1.0, kFar = 10.0;
  const double wide = aspect >= 1.0 ? kHalf * aspect : kHalf;
  const double high = aspect >= 1.0 ? kHalf : kHalf / aspect;
  glFrustum(-wide, wide, -high, high, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
  // The turn goes to GL as its matrix, and lights the faces here: each face is as bright as
  // it faces the light, with a little light from above on its upper corners.
  const Mat3 turn = Turn(m_angle);
  float matrix[16] = {0};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) matrix[column * 4 + row] = turn.m[row][column];
  matrix[15] = 1.0f;
  glMultMatrixf(matrix);
  glBegin(GL_QUADS);
  for (const Face& face : kFaces) {
    const float diffuse = std::fmax(0.0f, Dot(turn * face.normal, kLight));
    const float light = kAmbient + (1.0f - kAmbient) * diffuse;
    for (const Vec3& corner : face.corners) {
      const float above = 0.92f + 0.08f * (turn * corner).y / 1.7320508f;
      const float shade = std::fmin(1.0f, light * above);
      glColor3f(face.colour.x * shade, face.colour.y * shade, face.colour.z * shade);
      glVertex3f(corner.x, corner.y, corner.z);
    }
  }
  glEnd();
  glDisable(GL_DEPTH_TEST);
  ++m_frames;
}

TDemoOpenGLDialog::TDemoOpenGLDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kOpenGLDialog), m_app(app) {}

TDemoOpenGLDialog::~TDemoOpenGLDialog() {
  m_cube.reset();
  DestroyWindow();
}

void TDemoOpenGLDialog::SetupWindow() {
  ZARDialog::SetupWindow();
  if (!OpenGLAvailable(GetSafeHwnd())) {
    std::fprintf(stderr,
                 "zardemo: no OpenGL renderer here (the headless driver needs Mesa's "
                 "off-screen renderer, libOSMesa.so.8; an X server needs GLX): the OpenGL "
                 "window shows a note in place of its cube\n");
    return;
  }
  ZARRect client;
  GetClientRect(&client);
  m_cube = std::make_unique<TDemoCubeWnd>(this);
  if (!m_cube->Create(this, "cube", static_cast<int>(WS_CHILD | WS_VISIBLE),
                      ZAROpenGLWnd::kDoubleBuffer, client)) {
    m_cube.reset();  // the library's box has said why
    return;
  }
  ShowDlgItem(kOpenGLNote, false);
  SetTimer(kSpinTimer, kSpinPeriod);
}

void TDemoOpenGLDialog::Resized(const ZARRect* previousWindowRect) {
  ZARDialog::Resized(previousWindowRect);
  if (!m_cube || !m_cube->GetSafeHwnd()) return;
  ZARRect client;
  GetClientRect(&client);
  m_cube->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
  m_cube->InvalidateRect(nullptr);
}

void TDemoOpenGLDialog::OnZARTimer(unsigned id) {
  if (id != kSpinTimer) {
    ZARDialog::OnZARTimer(id);
    return;
  }
  if (!m_cube) return;
  m_cube->SetAngle(std::fmod(m_cube->GetAngle() + kDegreesPerStep, 720.0f));
  m_cube->InvalidateRect(nullptr);
}

void TDemoOpenGLDialog::Hide() {
  m_app->Record("close opengl");
  KillTimer(kSpinTimer);
  ShowWindow(SW_HIDE);
}

void TDemoOpenGLDialog::OnClose() { Hide(); }
void TDemoOpenGLDialog::OnCancel() { Hide(); }

void TDemoOpenGLDialog::Reopen() {
  ShowWindow(SW_SHOW);
  if (m_cube) SetTimer(kSpinTimer, kSpinPeriod);
}

namespace {

using namespace steps;

TDemoOpenGLDialog* GLDialog(TDemoApplication& app) { return app.GetOpenGLDialog(); }
TDemoCubeWnd* Cube(TDemoApplication& app) {
  return GLDialog(app) ? GLDialog(app)->GetCubeWnd() : nullptr;
}

// The cube's own pixels: the cube in the middle on the ground, which fills the corners.
std::string CubeShows(TDemoApplication& app) {
  TDemoCubeWnd* cube = Cube(app);
  if (!cube) return "";  // the note shows in its place
  const core::Image image = core::CaptureWindow(cube->GetSafeHwnd());
  if (image.width < 8 || image.height < 8) return "the cube's window has no pixels";
  const uint32_t corner = image.At(2, 2) & 0xFFFFFF;
  const uint32_t middle = image.At(image.width / 2, image.height / 2) & 0xFFFFFF;
  const uint32_t ground = static_cast<uint32_t>(kGround[2] * 255) |
                          static_cast<uint32_t>(kGround[1] * 255) << 8 |
                          static_cast<uint32_t>(kGround[0] * 255) << 16;
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  };
  if (!near(corner, ground)) return "the corner is not the ground";
  return Expect(!near(middle, ground), "no cube in the middle");
}

// The window's pixels at one step, to compare with those of a later one.
struct Frames {
  core::Image first;
  float angle = 0.0f;
  HGLRC context = nullptr;
  ZARRect window;
};

}  // namespace

std::vector<TDemoStep> OpenGLScript() {
  std::vector<TDemoStep> s;
  auto seen = std::make_shared<Frames>();
  // A click on the frame's view, right of the controls dialog, makes the frame the active
  // window, whose menu bar Alt+T opens.
  s.push_back({"move to the frame's view", [](TDemoPlayer& p) {
                 ZARRect frame;
                 p.app().GetFrame()->GetWindowRect(&frame);
                 p.MoveTo(POINT{frame.right - 100, frame.top + 200});
               },
               nullptr});
  s.push_back(Press());
  s.push_back(Release("the frame's view"));
  s.push_back(AltKey('T'));
  s.push_back(Key("O", 'O', [](TDemoApplication& app) {
    TDemoOpenGLDialog* dialog = GLDialog(app);
    if (!dialog || !dialog->IsWindowVisible()) return std::string("no OpenGL window");
    if (!Cube(app)) return Expect(dialog->IsDlgItemVisible(kOpenGLNote), "neither cube nor note");
    return Expect(!dialog->IsDlgItemVisible(kOpenGLNote), "the note shows over the cube");
  }));
  s.push_back(Wait(200, CubeShows));
  s.push_back({"look at the cube", [seen](TDemoPlayer& p) {
                 if (TDemoCubeWnd* cube = Cube(p.app())) {
                   seen->first = core::CaptureWindow(cube->GetSafeHwnd());
                   seen->angle = cube->GetAngle();
                 }
               },
               nullptr});
  s.push_back(Shot("opengl"));
  s.push_back(Wait(400, [seen](TDemoApplication& app) {
    TDemoCubeWnd* cube = Cube(app);
    if (!cube) return std::string();
    const float turned = cube->GetAngle() - seen->angle;
    if (turned < 20.0f) return "the cube turned by " + std::to_string(turned) + " degrees only";
    const core::Image now = core::CaptureWindow(cube->GetSafeHwnd());
    if (now.pixels == seen->first.pixels) return std::string("the picture did not change");
    return CubeShows(app);
  }));
  s.push_back(Shot("opengl_turned"));
  // Larger by its bottom-right corner: the cube's window fills the new client area, with a new
  // context of the new size.
  s.push_back({"to the OpenGL window's corner", [seen](TDemoPlayer& p) {
                 GLDialog(p.app())->GetWindowRect(&seen->window);
                 if (TDemoCubeWnd* cube = Cube(p.app())) seen->context = cube->GetHGLRC();
                 p.MoveTo(POINT{seen->window.right - 3, seen->window.bottom - 3});
               },
               nullptr});
  s.push_back(Press());
  for (int i = 0; i < 3; ++i) s.push_back(MoveBy("drag", 40, 30));
  s.push_back(Release("the corner", [seen](TDemoApplication& app) {
    ZARRect window;
    GLDialog(app)->GetWindowRect(&window);
    if (window.Width() != seen->window.Width() + 120 ||
        window.Height() != seen->window.Height() + 90)
      return "the OpenGL window is " + std::to_string(window.Width()) + " x " +
             std::to_string(window.Height());
    TDemoCubeWnd* cube = Cube(app);
    if (!cube) return std::string();
    ZARRect client, own;
    GLDialog(app)->GetClientRect(&client);
    GLDialog(app)->ClientToScreen(&client);
    cube->GetWindowRect(&own);
    if (own != client) return std::string("the cube's window does not fill the client area");
    return Expect(cube->GetHGLRC() && cube->GetHGLRC() != seen->context,
                  "no new context for the new size");
  }));
  s.push_back(Wait(100, CubeShows));
  s.push_back(Shot("opengl_resized"));
  // Escape hides it; the cube stops.
  s.push_back(Key("Escape", VK_ESCAPE, [](TDemoApplication& app) {
    return Expect(GLDialog(app) && !GLDialog(app)->IsWindowVisible(),
                  "the OpenGL window still shows");
  }));
  s.push_back({"look at the angle", [seen](TDemoPlayer& p) {
                 if (TDemoCubeWnd* cube = Cube(p.app())) seen->angle = cube->GetAngle();
               },
               nullptr});
  s.push_back(Wait(200, [seen](TDemoApplication& app) {
    TDemoCubeWnd* cube = Cube(app);
    return Expect(!cube || cube->GetAngle() == seen->angle, "the hidden cube goes on turning");
  }));
  return s;
}

}  // namespace zar::demo
