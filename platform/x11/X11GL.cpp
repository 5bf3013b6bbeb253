// OpenGL through GLX. An X window's visual is fixed when it is made, and the top-level window
// has the screen's visual, so a GL surface is a child window of the top-level window with the
// visual of its pixel format, kept over the GL window's client area; the server clips the
// top-level window's presents around it. The child selects only exposures: pointer events fall
// through to the top-level window as for any other part of it, and an exposure asks core to
// repaint the GL window, since nothing keeps GL pixels.
//
// libGL is loaded when a pixel format is first asked for, so the library needs no GL at all
// where it is not used; without it (or without the server's GLX) every format is refused.
// The project's headers come before X's, whose macros (None, Bool) they must not meet.
#include "platform/core/InputSink.h"
#include "platform/x11/X11Driver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <map>
#include <type_traits>

#if __has_include(<GL/glx.h>)
#include <GL/glx.h>
#define ZAR_X11_HAVE_GLX 1
#endif
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zar::x11 {

#ifdef ZAR_X11_HAVE_GLX

// The vendor library and driver that libGL loaded for the server stay loaded to the end, so
// that what they keep until then is still theirs (and named so) when the process ends.
int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libGLX")))
    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
void PinVendorLibraries() { dl_iterate_phdr(&PinLibrary, nullptr); }

struct X11GLState {
  Display* display = nullptr;
  XId root = 0;
  int screen = 0;
  bool loadTried = false;
  void* library = nullptr;
  XVisualInfo* (*chooseVisual)(Display*, int, int*) = nullptr;
  GLXContext (*createContext)(Display*, XVisualInfo*, GLXContext, Bool) = nullptr;
  void (*destroyContext)(Display*, GLXContext) = nullptr;
  Bool (*makeCurrent)(Display*, GLXDrawable, GLXContext) = nullptr;
  void (*swapBuffers)(Display*, GLXDrawable) = nullptr;
  Bool (*queryExtension)(Display*, int*, int*) = nullptr;
  void (*(*getProcAddress)(const GLubyte*))() = nullptr;

  struct Surface {
    XId xwin = 0;
    Colormap colormap = 0;
    XVisualInfo* visual = nullptr;
    platform::Driver::GLFormat format;
    bool mapped = false;
  };
  std::map<uint64_t, Surface> surfaces;
  std::map<uint64_t, std::pair<GLXContext, uint64_t>> contexts;  // context, its surface
  uint64_t nextContext = 1;
  std::map<XId, uint64_t> byWindow;

  bool Load() {
    if (loadTried) return library != nullptr;
    loadTried = true;
    void* lib = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    auto load = [lib](const char* name, auto* fn) {
      *fn = reinterpret_cast<std::remove_pointer_t<decltype(fn)>>(dlsym(lib, name));
      return *fn != nullptr;
    };
    const bool complete = load("glXChooseVisual", &chooseVisual) &&
                          load("glXCreateContext", &createContext) &&
                          load("glXDestroyContext", &destroyContext) &&
                          load("glXMakeCurrent", &makeCurrent) &&
                          load("glXSwapBuffers", &swapBuffers) &&
                          load("glXQueryExtension", &queryExtension) &&
                          load("glXGetProcAddressARB", &getProcAddress);
    int errorBase = 0, eventBase = 0;
    if (!complete || !queryExtension(display, &errorBase, &eventBase)) return false;
    library = lib;  // stays loaded: the server-side objects it made may outlive us
    return true;
  }

  XVisualInfo* Choose(const platform::Driver::GLFormat& format) {
    int attributes[] = {GLX_RGBA,
                        GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, format.depthBits > 24 ? 24 : format.depthBits,
                        format.doubleBuffer ? GLX_DOUBLEBUFFER : 0,
                        None};
    XVisualInfo* visual = chooseVisual(display, screen, attributes);
    PinVendorLibraries();
    return visual;
  }

  ~X11GLState() {
    if (!library) return;
    makeCurrent(display, None, nullptr);
    for (auto& context : contexts) destroyContext(display, context.second.first);
    TrapErrors();
    for (auto& entry : surfaces) {
      XDestroyWindow(display, entry.second.xwin);
      XFreeColormap(display, entry.second.colormap);
      XFree(entry.second.visual);
    }
    UntrapErrors();
  }
};

void X11GLStateDeleter::operator()(X11GLState* state) const { delete state; }

X11GLState& X11Driver::gl() {
  if (!gl_) {
    gl_.reset(new X11GLState);
    gl_->display = display_;
    gl_->root = root_;
    gl_->screen = screenNumber_;
  }
  return *gl_;
}

bool X11Driver::glSupports(const GLFormat& format) {
  if (!usable() || format.colourBits > 32 || format.depthBits > 32) return false;
  X11GLState& state = gl();
  if (!state.Load()) return false;
  XVisualInfo* visual = state.Choose(format);
  if (!visual) return false;
  XFree(visual);
  return true;
}

bool X11Driver::glCreateSurface(uint64_t surface, platform::NativeWindowId top,
                                const GLFormat& format) {
  WindowState* w = find(top);
  X11GLState& state = gl();
  if (!w || !usable() || !state.Load() || state.surfaces.count(surface)) return false;
  XVisualInfo* visual = state.Choose(format);
  if (!visual) return false;
  X11GLState::Surface s;
  s.visual = visual;
  s.format = format;
  s.colormap = XCreateColormap(display_, root_, visual->visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = s.colormap;
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask;
  s.xwin = XCreateWindow(display_, w->xwin, 0, 0, 1, 1, 0, visual->depth, InputOutput,
                         visual->visual, CWColormap | CWBorderPixel | CWEventMask, &attributes);
  state.surfaces[surface] = s;
  state.byWindow[s.xwin] = surface;
  return true;
}

void X11Driver::glPlaceSurface(uint64_t surface, int x, int y, int width, int height,
                               bool visible) {
  if (!gl_ || !usable()) return;
  auto it = gl_->surfaces.find(surface);
  if (it == gl_->surfaces.end()) return;
  X11GLState::Surface& s = it->second;
  // X has no empty windows: an empty surface is hidden.
  const bool shown = visible && width > 0 && height > 0;
  XMoveResizeWindow(display_, s.xwin, x, y, static_cast<unsigned>(width > 0 ? width : 1),
                    static_cast<unsigned>(height > 0 ? height : 1));
  if (shown != s.mapped) {
    if (shown)
      XMapWindow(display_, s.xwin);
    else
      XUnmapWindow(display_, s.xwin);
    s.mapped = shown;
  }
}

void X11Driver::glDestroySurface(uint64_t surface) {
  if (!gl_) return;
  auto it = gl_->surfaces.find(surface);
  if (it == gl_->surfaces.end()) return;
  for (auto c = gl_->contexts.begin(); c != gl_->contexts.end();) {
    if (c->second.second == surface) {
      gl_->makeCurrent(display_, None, nullptr);
      gl_->destroyContext(display_, c->second.first);
      c = gl_->contexts.erase(c);
    } else {
      ++c;
    }
  }
  // The top-level window may be gone already, and its children with it.
  TrapErrors();
  XDestroyWindow(display_, it->second.xwin);
  XFreeColormap(display_, it->second.colormap);
  UntrapErrors();
  XFree(it->second.visual);
  gl_->byWindow.erase(it->second.xwin);
  gl_->surfaces.erase(it);
}

uint64_t X11Driver::glCreateContext(uint64_t surface) {
  if (!gl_ || !usable()) return 0;
  auto it = gl_->surfaces.find(surface);
  if (it == gl_->surfaces.end()) return 0;
  GLXContext context = gl_->createContext(display_, it->second.visual, nullptr, True);
  if (!context) return 0;
  const uint64_t id = gl_->nextContext++;
  gl_->contexts[id] = {context, surface};
  return id;
}

void X11Driver::glDeleteContext(uint64_t context) {
  if (!gl_) return;
  auto it = gl_->contexts.find(context);
  if (it == gl_->contexts.end()) return;
  gl_->destroyContext(display_, it->second.first);
  gl_->contexts.erase(it);
}

bool X11Driver::glMakeCurrent(uint64_t surface, uint64_t context) {
  if (!gl_ || !gl_->library || !usable()) return false;
  if (!surface && !context) return gl_->makeCurrent(display_, None, nullptr) == True;
  auto s = gl_->surfaces.find(surface);
  auto c = gl_->contexts.find(context);
  if (s == gl_->surfaces.end() || c == gl_->contexts.end() || c->second.second != surface)
    return false;
  return gl_->makeCurrent(display_, s->second.xwin, c->second.first) == True;
}

void X11Driver::glSwapBuffers(uint64_t surface) {
  if (!gl_ || !usable()) return;
  auto it = gl_->surfaces.find(surface);
  if (it != gl_->surfaces.end() && it->second.format.doubleBuffer)
    gl_->swapBuffers(display_, it->second.xwin);
}

void* X11Driver::glProcAddress(const char* name) {
  if (!gl_ || !gl_->library || !name) return nullptr;
  return reinterpret_cast<void*>(gl_->getProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

XId X11Driver::glWindow(uint64_t surface) const {
  if (!gl_) return 0;
  auto it = gl_->surfaces.find(surface);
  return it == gl_->surfaces.end() ? 0 : it->second.xwin;
}

bool X11Driver::handleGLExpose(XId xwin) {
  if (!gl_) return false;
  auto it = gl_->byWindow.find(xwin);
  if (it == gl_->byWindow.end()) return false;
  core::InputSurfaceExposed(it->second);
  return true;
}

#else  // no GLX headers at build time: no pixel format is supported

struct X11GLState {};
void X11GLStateDeleter::operator()(X11GLState* state) const { delete state; }
X11GLState& X11Driver::gl() {
  if (!gl_) gl_.reset(new X11GLState);
  return *gl_;
}
bool X11Driver::glSupports(const GLFormat&) { return false; }
bool X11Driver::glCreateSurface(uint64_t, platform::NativeWindowId, const GLFormat&) { return false; }
void X11Driver::glPlaceSurface(uint64_t, int, int, int, int, bool) {}
void X11Driver::glDestroySurface(uint64_t) {}
uint64_t X11Driver::glCreateContext(uint64_t) { return 0; }
void X11Driver::glDeleteContext(uint64_t) {}
bool X11Driver::glMakeCurrent(uint64_t, uint64_t) { return false; }
void X11Driver::glSwapBuffers(uint64_t) {}
void* X11Driver::glProcAddress(const char*) { return nullptr; }
XId X11Driver::glWindow(uint64_t) const { return 0; }
bool X11Driver::handleGLExpose(XId) { return false; }

#endif

}  // namespace zar::x11
