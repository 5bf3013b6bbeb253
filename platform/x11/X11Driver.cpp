// The X11 driver's connection: opening the display, error handling, the monotonic clock, the wait
// on the connection and the wake pipe, screen facts and the small services.
#include "platform/x11/X11Driver.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/win/codepage.h"
#include "platform/x11/X11Clipboard.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// X.h gives these names to constants of its own (a query class, an event destination); the
// driver never uses them and means ours.
#undef CursorShape
#undef InputFocus

namespace zar::x11 {

static_assert(sizeof(XId) == sizeof(XID) && sizeof(XId) == sizeof(Atom), "XId must hold an XID");

namespace {

// Errors trapped around a request that may be refused (the shared-memory attach); otherwise
// errors are reported and the program goes on, as a stray BadWindow must not end it.
int gTrapDepth = 0;
int gTrappedError = 0;
int gReportedErrors = 0;

int OnXError(Display* display, XErrorEvent* error) {
  if (gTrapDepth > 0) {
    if (!gTrappedError) gTrappedError = error->error_code;
    return 0;
  }
  if (gReportedErrors < 20) {
    ++gReportedErrors;
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zargui: X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
  }
  return 0;
}

int OnXIOError(Display* display) {
  std::fprintf(stderr, "zargui: lost the connection to the X server \"%s\"\n",
               DisplayString(display));
#ifndef ZAR_X11_IO_EXIT_HANDLER
  // This Xlib has no exit handler to take over: it ends the program when this returns.
  std::fprintf(stderr, "zargui: the program ends\n");
#endif
  return 0;  // the display's exit handler then marks the driver as lost
}

void InstallErrorHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
}

}  // namespace

void TrapErrors() {
  if (gTrapDepth++ == 0) gTrappedError = 0;
}

int UntrapErrors() {
  if (gTrapDepth > 0) --gTrapDepth;
  return gTrappedError;
}

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  auto wide = reinterpret_cast<LPCWSTR>(text.data());
  int length = static_cast<int>(text.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::u16string Utf16(const char* text, size_t length) {
  if (!text || length == 0 || length > INT_MAX) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length),
                      reinterpret_cast<LPWSTR>(&out[0]), n);
  return out;
}

Options OptionsFromEnvironment() {
  Options options;
  const char* shm = std::getenv("ZAR_X11_SHM");
  if (shm && (!std::strcmp(shm, "0") || !std::strcmp(shm, "off") || !std::strcmp(shm, "no")))
    options.sharedMemory = false;
  return options;
}

std::unique_ptr<X11Driver> Open(const Options& options) {
  std::unique_ptr<X11Driver> driver(new X11Driver);
  if (!driver->connect(options)) return nullptr;
  return driver;
}

std::unique_ptr<platform::Driver> CreateDriver() { return Open(OptionsFromEnvironment()); }

bool X11Driver::connect(const Options& options) {
  const char* name = options.display.empty() ? nullptr : options.display.c_str();
  InstallErrorHandlers();
  display_ = XOpenDisplay(name);
  if (!display_) {
    std::fprintf(stderr, "zargui: cannot open the X display \"%s\"\n", XDisplayName(name));
    return false;
  }
  displayName_ = DisplayString(display_);
#ifdef ZAR_X11_IO_EXIT_HANDLER
  XSetIOErrorExitHandler(display_, &X11Driver::onConnectionLost, this);
#endif

  int fds[2];
  if (pipe(fds) != 0) {
    std::fprintf(stderr, "zargui: cannot create the X driver's wake pipe: %s\n",
                 std::strerror(errno));
    return false;
  }
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }

  screenNumber_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screenNumber_);
  visual_ = DefaultVisual(display_, screenNumber_);
  depth_ = DefaultDepth(display_, screenNumber_);

  const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_MOTIF_WM_HINTS", "_NET_WM_NAME",
                         "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                         "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
                         "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_ACTIVE_WINDOW",
                         "_NET_SUPPORTING_WM_CHECK", "_NET_WM_PID"};
  constexpr int kAtomCount = sizeof names / sizeof names[0];
  Atom atoms[kAtomCount];
  XInternAtoms(display_, const_cast<char**>(names), kAtomCount, False, atoms);
  XId* slots[] = {&atoms_.wmProtocols, &atoms_.wmDeleteWindow, &atoms_.motifWmHints,
                  &atoms_.netWmName, &atoms_.utf8String, &atoms_.netWmWindowType,
                  &atoms_.netWmWindowTypeNormal, &atoms_.netWmWindowTypePopupMenu,
                  &atoms_.netWmWindowTypeTooltip, &atoms_.netWorkArea, &atoms_.netCurrentDesktop,
                  &atoms_.netActiveWindow, &atoms_.netSupportingWmCheck, &atoms_.netWmPid};
  static_assert(sizeof slots / sizeof slots[0] == kAtomCount, "one slot per atom name");
  for (int i = 0; i < kAtomCount; ++i) *slots[i] = atoms[i];

  // The work area and the screen size follow the root window's properties and size.
  XSelectInput(display_, root_, PropertyChangeMask | StructureNotifyMask);
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(display_, root_, GCGraphicsExposures, &values);
  // Held keys repeat as presses only, so a repeat reads as one (with the previous-state bit).
  XkbSetDetectableAutoRepeat(display_, True, nullptr);

  currentCursor_ = cursorFor(platform::CursorShape::Arrow);
  initFramebuffer(options);
  openInputMethod();
  readScreen();
  XSync(display_, False);
  return !lost_;
}

X11Driver::~X11Driver() {
  // GL contexts and windows go while the connection they live on is still open.
  gl_.reset();
  if (display_) {
    // After a lost connection these only free Xlib's memory: it sends nothing any more.
    for (auto& entry : windows_) {
      destroyInputContext(entry.second);
      entry.second.shm.reset();
      XDestroyWindow(display_, entry.second.xwin);
    }
    windows_.clear();
    stores_.clear();
    byXWindow_.clear();
    if (grabbed_) XUngrabPointer(display_, CurrentTime);
    if (confineWindow_) XDestroyWindow(display_, confineWindow_);
    releaseCursors();
    if (gc_) XFreeGC(display_, gc_);
    clipboard_.reset();
    closeInputMethod();
    XCloseDisplay(display_);
  }
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

void X11Driver::onConnectionLost(_XDisplay*, void* self) {
  // Xlib would end the process here; the driver instead stops using the connection, and the
  // next wait() tells the message loop that nothing can arrive any more.
  static_cast<X11Driver*>(self)->lost_ = true;
}

void X11Driver::readScreen() {
  if (!usable()) return;
  platform::ScreenInfo info;
  info.width = DisplayWidth(display_, screenNumber_);
  info.height = DisplayHeight(display_, screenNumber_);
  info.workLeft = 0;
  info.workTop = 0;
  info.workRight = info.width;
  info.workBottom = info.height;

  // _NET_WORKAREA holds x, y, width, height per desktop; a window manager keeps it up to date.
  long desktop = 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, atoms_.netCurrentDesktop, 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      desktop = reinterpret_cast<long*>(data)[0];
    XFree(data);
    data = nullptr;
  }
  if (XGetWindowProperty(display_, root_, atoms_.netWorkArea, 0, 4 * 64, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count >= 4) {
      auto* values = reinterpret_cast<long*>(data);  // format-32 data comes as longs
      if (desktop < 0 || static_cast<unsigned long>(desktop) * 4 + 4 > count) desktop = 0;
      long x = values[desktop * 4], y = values[desktop * 4 + 1];
      long w = values[desktop * 4 + 2], h = values[desktop * 4 + 3];
      // Only a rectangle that lies on the screen is believed.
      if (x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= info.width && y + h <= info.height) {
        info.workLeft = static_cast<int>(x);
        info.workTop = static_cast<int>(y);
        info.workRight = static_cast<int>(x + w);
        info.workBottom = static_cast<int>(y + h);
      }
    }
    XFree(data);
  }
  screen_ = info;
}

bool X11Driver::windowManagerRunning() const {
  if (!usable()) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool running = false;
  if (XGetWindowProperty(display_, root_, atoms_.netSupportingWmCheck, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    running = type == XA_WINDOW && format == 32 && count == 1 &&
              reinterpret_cast<Window*>(data)[0] != 0;
    XFree(data);
  }
  return running;
}

uint64_t X11Driver::nowMs() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void X11Driver::flush() {
  if (!usable()) return;
  XSync(display_, False);
  presentsPending_ = false;
}

bool X11Driver::wait(int64_t timeoutMs) {
  if (!usable()) return false;
  // One round trip per batch of presents copied into a window's own segment, which the next one
  // reuses; presents from a backing store in shared memory are settled by their completion events.
  if (presentsPending_)
    flush();
  else
    XFlush(display_);
  if (lost_) return false;
  if (XEventsQueued(display_, QueuedAlready) == 0) {
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int timeout = timeoutMs < 0 ? -1 : timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs);
    int ready = poll(fds, 2, timeout);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      char buffer[64];
      while (read(wakeRead_, buffer, sizeof buffer) > 0) {
      }
    }
  }
  drainEvents();
  return !lost_;
}

void X11Driver::wake() {
  if (wakeWrite_ < 0) return;
  char byte = 1;
  // A full pipe already holds a wake-up.
  ssize_t written = write(wakeWrite_, &byte, 1);
  (void)written;
}

void X11Driver::beep() {
  if (!usable()) return;
  XBell(display_, 0);
  XFlush(display_);
}

void X11Driver::showHelp(const std::u16string& file, unsigned command, uintptr_t data) {
  // No help viewer is wired in yet; the request is logged so it is not lost silently.
  std::fprintf(stderr, "zargui: help requested: file \"%s\", command %u, data %lu\n",
               Utf8(file).c_str(), command, static_cast<unsigned long>(data));
}

int X11Driver::systemMessageBox(const std::u16string& text, const std::u16string& caption,
                                unsigned) {
  // This box comes before any window exists (a damaged installation, no memory): stderr is the
  // one place sure to be read.
  std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
  return 1;  // IDOK
}

bool X11Driver::readDisplay(int* width, int* height, std::vector<uint32_t>* pixels) {
  if (!usable() || !width || !height || !pixels) return false;
  XSync(display_, False);  // what was presented has reached the server
  const int w = DisplayWidth(display_, screenNumber_);
  const int h = DisplayHeight(display_, screenNumber_);
  XImage* image = XGetImage(display_, root_, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return false;
  // Each channel from its mask, so any true-colour visual reads right.
  auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    const unsigned long value = (pixel >> shift) & mask;
    return static_cast<uint32_t>(mask == 0xFF ? value : value * 255 / mask);
  };
  pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
          channel(p, image->blue_mask);
    }
  XDestroyImage(image);
  *width = w;
  *height = h;
  return true;
}

}  // namespace zar::x11
