#include "platform/x11/testkit/X11TestKit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace zar::x11test {

namespace {

bool CanOpen(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

bool HaveProgram(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

XServer& XServer::Shared() {
  static XServer* server = [] {
    auto* s = new XServer;
    if (HaveProgram("Xvfb")) {
      s->Start(1280, 800);
    } else {
      const char* display = std::getenv("DISPLAY");
      if (display && *display && CanOpen(display))
        s->name_ = display;
      else
        s->reason_ = "Xvfb is not installed and $DISPLAY does not open";
    }
    // Stopped when the process ends, whichever way it ends.
    std::atexit([] { Shared().Stop(); });
    return s;
  }();
  return *server;
}

std::unique_ptr<XServer> XServer::StartPrivate(int width, int height) {
  std::unique_ptr<XServer> server(new XServer);
  if (!HaveProgram("Xvfb"))
    server->reason_ = "Xvfb is not installed";
  else
    server->Start(width, height);
  return server;
}

bool XServer::Start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    reason_ = "pipe failed";
    return false;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string fd = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid < 0) {
    reason_ = "fork failed";
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The server goes with the test program, even when that one crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    setsid();
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  pid_ = pid;
  // Xvfb writes the display number it picked once it accepts connections.
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    ssize_t n = read(fds[0], &c, 1);
    if (n <= 0) break;
    if (c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty() || !CanOpen(":" + number)) {
    reason_ = "Xvfb did not start";
    Stop();
    return false;
  }
  name_ = ":" + number;
  return true;
}

void XServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

XServer::~XServer() { Stop(); }

bool CursorPicture::Invisible() const {
  return std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 0; });
}

bool CursorPicture::operator==(const CursorPicture& other) const {
  return width == other.width && height == other.height && hotX == other.hotX &&
         hotY == other.hotY && argb == other.argb;
}

User::User(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  root_ = DefaultRootWindow(display_);
  int opcode = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
  if (XkbQueryExtension(display_, &opcode, &xkbEvent_, &xkbError, &xkbMajor, &xkbMinor))
    XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  else
    xkbEvent_ = -1;
}

User::~User() {
  if (!display_) return;
  // Give back the key codes borrowed for the test.
  for (int keycode : boundKeys_) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display_, keycode, 1, &none, 1);
  }
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XCloseDisplay(display_);
}

void User::Sync() { XSync(display_, False); }

void User::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  Sync();
}

void User::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  Sync();
}

void User::Click(int x, int y, int button) {
  MoveTo(x, y);
  Button(button, true);
  Button(button, false);
}

void User::Key(unsigned long keysym, bool down) {
  KeyCode code = XKeysymToKeycode(display_, keysym);
  if (!code) return;
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  Sync();
}

void User::Tap(unsigned long keysym) {
  Key(keysym, true);
  Key(keysym, false);
}

void User::TapKeycode(int keycode) {
  XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), True, CurrentTime);
  XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
  Sync();
}

int User::BindSpareKey(unsigned long keysym) {
  int low = 0, high = 0;
  XDisplayKeycodes(display_, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
  if (!map) return 0;
  int found = 0;
  for (int code = high; code >= low && !found; --code) {
    if (std::find(boundKeys_.begin(), boundKeys_.end(), code) != boundKeys_.end()) continue;
    bool empty = true;
    for (int i = 0; i < perCode; ++i)
      if (map[(code - low) * perCode + i] != NoSymbol) empty = false;
    if (empty) found = code;
  }
  XFree(map);
  if (!found) return 0;
  KeySym sym = keysym;
  XChangeKeyboardMapping(display_, found, 1, &sym, 1);
  Sync();
  boundKeys_.push_back(found);
  return found;
}

int User::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int User::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

core::Image User::CaptureRoot(int left, int top, int width, int height) {
  if (width <= 0) width = screenWidth() - left;
  if (height <= 0) height = screenHeight() - top;
  core::Image out;
  XImage* image = XGetImage(display_, root_, left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      uint32_t r = static_cast<uint32_t>((p & image->red_mask) >> 16) & 0xFF;
      uint32_t g = static_cast<uint32_t>((p & image->green_mask) >> 8) & 0xFF;
      uint32_t b = static_cast<uint32_t>(p & image->blue_mask) & 0xFF;
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          (r << 16) | (g << 8) | b;
    }
  XDestroyImage(image);
  return out;
}

void User::SetRootColour(uint32_t bgr) {
  XSetWindowBackground(display_, root_, bgr & 0xFFFFFF);
  XClearWindow(display_, root_);
  Sync();
}

void User::PointerAt(int* x, int* y) {
  Window rootReturn = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(display_, root_, &rootReturn, &child, x, y, &wx, &wy, &mask);
}

bool User::CanGrabPointer() {
  int status = XGrabPointer(display_, root_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  if (status == GrabSuccess) XUngrabPointer(display_, CurrentTime);
  Sync();
  return status == GrabSuccess;
}

XId User::FocusWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

void User::Focus(XId window) {
  XSetInputFocus(display_, window ? window : None, RevertToNone, CurrentTime);
  Sync();
}

void User::SendDeleteWindow(XId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
}

void User::CoverAndUncover(int x, int y, int width, int height, uint32_t bgr) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = bgr & 0xFFFFFF;
  Window cover = XCreateWindow(display_, root_, x, y, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  Sync();
  XDestroyWindow(display_, cover);
  Sync();
}

CursorPicture User::CurrentCursor() {
  CursorPicture picture;
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display_, &event, &error)) return picture;
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (!image) return picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.hotX = image->xhot;
  picture.hotY = image->yhot;
  for (int i = 0; i < image->width * image->height; ++i)
    picture.argb.push_back(static_cast<uint32_t>(image->pixels[i]));
  XFree(image);
  return picture;
}

int User::Bells() {
  Sync();
  int bells = 0;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (xkbEvent_ >= 0 && event.type == xkbEvent_ &&
        reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify)
      ++bells;
  }
  return bells;
}

WindowFacts User::Facts(XId window) {
  WindowFacts facts;
  XWindowAttributes attributes{};
  // A window that is gone is an answer here, not an error worth reporting.
  x11::TrapErrors();
  Status ok = XGetWindowAttributes(display_, window, &attributes);
  x11::UntrapErrors();
  if (!ok) return facts;
  facts.exists = true;
  facts.overrideRedirect = attributes.override_redirect;
  facts.mapped = attributes.map_state != IsUnmapped;
  Window child = 0;
  XTranslateCoordinates(display_, window, root_, 0, 0, &facts.x, &facts.y, &child);
  facts.width = attributes.width;
  facts.height = attributes.height;
  return facts;
}

void User::Reconfigure(XId window, int x, int y, int width, int height) {
  XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  Sync();
}

std::vector<XId> User::Stacking(const std::vector<XId>& ours) {
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<XId> order;
  if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return order;
  for (unsigned i = 0; i < count; ++i)
    if (std::find(ours.begin(), ours.end(), children[i]) != ours.end()) order.push_back(children[i]);
  if (children) XFree(children);
  return order;
}

std::string User::Property(XId window, const char* name, std::string* type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  type->clear();
  std::string out;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 16, False,
                         AnyPropertyType, &actual, &format, &count, &after, &data) != Success)
    return out;
  if (actual) {
    char* typeName = XGetAtomName(display_, actual);
    if (typeName) {
      *type = typeName;
      XFree(typeName);
    }
  }
  if (data && format == 8) out.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return out;
}

std::vector<long> User::Property32(XId window, const char* name) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 16, False,
                         AnyPropertyType, &actual, &format, &count, &after, &data) != Success)
    return out;
  if (data && format == 32) {
    auto* values = reinterpret_cast<long*>(data);
    out.assign(values, values + count);
  }
  if (data) XFree(data);
  return out;
}

void User::SetRootCardinals(const char* name, const std::vector<long>& values) {
  XChangeProperty(display_, root_, XInternAtom(display_, name, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  Sync();
}

void User::SetProperty32(XId window, const char* name, const char* type,
                         const std::vector<long>& values) {
  XChangeProperty(display_, window, XInternAtom(display_, name, False),
                  XInternAtom(display_, type, False), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  Sync();
}

void User::PretendWindowManager(bool on) {
  Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  if (on) {
    long self = static_cast<long>(root_);
    XChangeProperty(display_, root_, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
  } else {
    XDeleteProperty(display_, root_, check);
  }
  Sync();
}

void User::DeleteRootProperty(const char* name) {
  XDeleteProperty(display_, root_, XInternAtom(display_, name, False));
  Sync();
}

}  // namespace zar::x11test
