// OpenGL on windows: which window has which pixel format, the rendering contexts and which one
// is current. The driver renders; core tells it where each window's surface lies in its
// top-level window whenever a context is made current or a frame is shown, and whenever the
// window (or one it lies in) moves, changes size, shows or hides, and, for a driver
// whose renderer draws off-screen, copies the finished frame into the window's pixels like any
// other drawing (clipped to what of the window shows, and presented).
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/CoreState.h"
#include "platform/core/InputSink.h"
#include "platform/win/gdi.h"
#include "platform/win/gl.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

using GLFormat = zar::platform::Driver::GLFormat;

struct Surface {
  GLFormat format;
};

struct Context {
  uint64_t id = 0;  // the driver's
  HWND hwnd = nullptr;
};

struct GLTables {
  std::map<HWND, Surface> surfaces;
  std::map<uintptr_t, Context> contexts;
  HGLRC current = nullptr;
};

GLTables& GL() {
  static GLTables* tables = new GLTables;
  return *tables;
}

uint64_t SurfaceId(HWND hwnd) { return reinterpret_cast<uint64_t>(hwnd); }

Context* FindContext(HGLRC context) {
  auto it = GL().contexts.find(reinterpret_cast<uintptr_t>(context));
  return it == GL().contexts.end() ? nullptr : &it->second;
}

Surface* FindSurface(HWND hwnd) {
  auto it = GL().surfaces.find(hwnd);
  return it == GL().surfaces.end() ? nullptr : &it->second;
}

// What the descriptor asks, when a GL renderer could give it.
bool FormatOf(const PIXELFORMATDESCRIPTOR* pfd, GLFormat* format) {
  if (!pfd || pfd->nSize != sizeof(PIXELFORMATDESCRIPTOR) || pfd->nVersion != 1) return false;
  if (!(pfd->dwFlags & PFD_SUPPORT_OPENGL) || pfd->iPixelType != PFD_TYPE_RGBA) return false;
  if (pfd->dwFlags & (PFD_STEREO | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI)) return false;
  format->doubleBuffer = (pfd->dwFlags & PFD_DOUBLEBUFFER) != 0;
  format->colourBits = pfd->cColorBits;
  format->depthBits = pfd->cDepthBits;
  return true;
}

// Tells the driver where the window's client area lies in its top-level window now.
void PlaceSurface(HWND hwnd) {
  Window* w = Find(hwnd);
  RECT clip;
  POINT origin;
  if (!w || !ClientRectInTop(hwnd, &clip, &origin)) return;
  Drv().glPlaceSurface(SurfaceId(hwnd), origin.x, origin.y, w->ClientWidth(), w->ClientHeight(),
                       IsVisibleChain(hwnd));
}

// An off-screen renderer's frame becomes the window's pixels.
void Compose(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  const int width = w->ClientWidth(), height = w->ClientHeight();
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!Drv().glReadSurface(SurfaceId(hwnd), width, height, pixels.data())) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = ::GetDC(hwnd);
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(hwnd, dc);
}

template <class Fn>
Fn Proc(const char* name) {
  return reinterpret_cast<Fn>(Drv().glProcAddress(name));
}

// A GL call on the current context's renderer; nothing without a context (or the function).
template <class Fn, class... Args>
void CallGL(const char* name, Args... args) {
  if (!GL().current) return;
  if (Fn fn = Proc<Fn>(name)) fn(args...);
}

}  // namespace

namespace zar::core {

void ForgetGLSurface(HWND hwnd) {
  GLTables& gl = GL();
  for (auto it = gl.contexts.begin(); it != gl.contexts.end();) {
    if (it->second.hwnd != hwnd) {
      ++it;
      continue;
    }
    if (reinterpret_cast<uintptr_t>(gl.current) == it->first) {
      Drv().glMakeCurrent(0, 0);
      gl.current = nullptr;
    }
    Drv().glDeleteContext(it->second.id);
    it = gl.contexts.erase(it);
  }
  if (gl.surfaces.erase(hwnd)) Drv().glDestroySurface(SurfaceId(hwnd));
}

void PlaceGLSurfacesWithin(HWND hwnd) {
  for (const auto& entry : GL().surfaces)
    if (entry.first == hwnd || ::IsChild(hwnd, entry.first)) PlaceSurface(entry.first);
}

void InputSurfaceExposed(uint64_t surface) {
  HWND hwnd = reinterpret_cast<HWND>(surface);
  if (FindSurface(hwnd)) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void ResetOpenGL() {
  // The driver that held the surfaces and contexts is gone with them.
  GLTables& gl = GL();
  gl.surfaces.clear();
  gl.contexts.clear();
  gl.current = nullptr;
}

}  // namespace zar::core

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  GLFormat format;
  if (!::WindowFromDC(dc) || !FormatOf(descriptor, &format)) return 0;
  return Drv().glSupports(format) ? 1 : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  HWND hwnd = ::WindowFromDC(dc);
  GLFormat wanted;
  if (format != 1 || !hwnd || !Find(hwnd) || FindSurface(hwnd)) return FALSE;
  if (!FormatOf(descriptor, &wanted) || !Drv().glSupports(wanted)) return FALSE;
  if (!Drv().glCreateSurface(SurfaceId(hwnd), NativeId(TopOf(hwnd)), wanted)) return FALSE;
  GL().surfaces[hwnd].format = wanted;
  PlaceSurface(hwnd);
  return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
  HWND hwnd = ::WindowFromDC(dc);
  if (!hwnd || !FindSurface(hwnd)) return nullptr;
  const uint64_t id = Drv().glCreateContext(SurfaceId(hwnd));
  if (!id) return nullptr;
  HGLRC context = reinterpret_cast<HGLRC>(NewHandleValue());
  GL().contexts[reinterpret_cast<uintptr_t>(context)] = Context{id, hwnd};
  return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  GLTables& gl = GL();
  if (!context) {
    if (gl.current) Drv().glMakeCurrent(0, 0);
    gl.current = nullptr;
    return TRUE;
  }
  Context* c = FindContext(context);
  if (!c || ::WindowFromDC(dc) != c->hwnd) return FALSE;
  PlaceSurface(c->hwnd);
  if (!Drv().glMakeCurrent(SurfaceId(c->hwnd), c->id)) return FALSE;
  gl.current = context;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
  GLTables& gl = GL();
  Context* c = FindContext(context);
  if (!c) return FALSE;
  if (gl.current == context) {
    Drv().glMakeCurrent(0, 0);
    gl.current = nullptr;
  }
  Drv().glDeleteContext(c->id);
  gl.contexts.erase(reinterpret_cast<uintptr_t>(context));
  return TRUE;
}

HGLRC wglGetCurrentContext() { return GL().current; }

PROC wglGetProcAddress(const char* name) {
  if (!name || !GL().current) return nullptr;
  return Proc<PROC>(name);
}

BOOL SwapBuffers(HDC dc) {
  HWND hwnd = ::WindowFromDC(dc);
  Surface* surface = hwnd ? FindSurface(hwnd) : nullptr;
  if (!surface) return FALSE;
  PlaceSurface(hwnd);
  Drv().glSwapBuffers(SurfaceId(hwnd));
  if (surface->format.doubleBuffer) Compose(hwnd);
  return TRUE;
}

void glFinish() {
  Context* c = FindContext(GL().current);
  if (!c) return;
  if (auto finish = Proc<void (*)()>("glFinish")) finish();
  // A single-buffered window shows what was drawn as soon as it is finished.
  Surface* surface = FindSurface(c->hwnd);
  if (surface && !surface->format.doubleBuffer) Compose(c->hwnd);
}

void glViewport(int x, int y, int width, int height) {
  CallGL<void (*)(int, int, int, int)>("glViewport", x, y, width, height);
}

void glClearColor(float red, float green, float blue, float alpha) {
  CallGL<void (*)(float, float, float, float)>("glClearColor", red, green, blue, alpha);
}
void glClear(unsigned mask) { CallGL<void (*)(unsigned)>("glClear", mask); }
void glEnable(unsigned capability) { CallGL<void (*)(unsigned)>("glEnable", capability); }
void glDisable(unsigned capability) { CallGL<void (*)(unsigned)>("glDisable", capability); }
void glGetIntegerv(unsigned name, int* values) {
  if (values) CallGL<void (*)(unsigned, int*)>("glGetIntegerv", name, values);
}
void glMatrixMode(unsigned mode) { CallGL<void (*)(unsigned)>("glMatrixMode", mode); }
void glLoadIdentity() { CallGL<void (*)()>("glLoadIdentity"); }
void glFrustum(double left, double right, double bottom, double top, double zNear, double zFar) {
  CallGL<void (*)(double, double, double, double, double, double)>("glFrustum", left, right,
                                                                   bottom, top, zNear, zFar);
}
void glTranslatef(float x, float y, float z) {
  CallGL<void (*)(float, float, float)>("glTranslatef", x, y, z);
}
void glMultMatrixf(const float* matrix) {
  if (matrix) CallGL<void (*)(const float*)>("glMultMatrixf", matrix);
}
void glBegin(unsigned mode) { CallGL<void (*)(unsigned)>("glBegin", mode); }
void glEnd() { CallGL<void (*)()>("glEnd"); }
void glColor3f(float red, float green, float blue) {
  CallGL<void (*)(float, float, float)>("glColor3f", red, green, blue);
}
void glVertex3f(float x, float y, float z) {
  CallGL<void (*)(float, float, float)>("glVertex3f", x, y, z);
}
