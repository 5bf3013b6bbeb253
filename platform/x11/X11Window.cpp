// X windows for top-level windows: creation with the window-manager hints that keep them
// undecorated, override-redirect pop-ups, mapping, geometry, stacking, titles and activation.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/constants.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zar::x11 {

namespace {

// createWindow uses this mask twice, because XSelectInput replaces a client's whole mask: adding
// the input method's events means naming these again.
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | FocusChangeMask | PropertyChangeMask;

// readlink writes no terminator, so one byte of the buffer is kept back for it. The part after the
// last slash is returned: "/usr/bin/demo" gives "demo".
std::string ProgramName() {
  char path[512];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "zargui";
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

// Pop-ups that must never take activation: tooltips, menus, drop-downs and strips. The window
// manager is kept out of their way, so they appear exactly where core puts them.
bool IsUnmanaged(const platform::NativeWindowDesc& desc) {
  // One match is enough. createWindow stores the answer as overrideRedirect, which later decides
  // the window type, how the window is hidden and how it gets the focus.
  return desc.noActivate || (desc.style & WS_DISABLED) ||
         (desc.exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
}

X11Driver::WindowState* X11Driver::find(platform::NativeWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

const X11Driver::WindowState* X11Driver::find(platform::NativeWindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

// Goes from X window to id to state, and gives null for an X window that createWindow did not
// register, such as a GL child window.
X11Driver::WindowState* X11Driver::findX(XId xwin) {
  auto it = byXWindow_.find(xwin);
  return it == byXWindow_.end() ? nullptr : find(it->second);
}

XId X11Driver::xWindow(platform::NativeWindowId id) const {
  const WindowState* w = find(id);
  return w ? w->xwin : 0;
}

// A second call for a known id changes nothing. The state is built in a local and stored only once
// the X window exists.
void X11Driver::createWindow(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) {
  if (!usable() || windows_.count(id)) return;
  WindowState w;
  w.id = id;
  w.overrideRedirect = IsUnmanaged(desc);
  w.x = desc.x;
  w.y = desc.y;
  // X refuses a zero width or height, so a 0 by 20 window is made 1 by 20 and marked empty;
  // showWindow then leaves it unmapped until moveWindow gives it a real size.
  w.empty = desc.width <= 0 || desc.height <= 0;
  w.width = std::max(desc.width, 1);
  w.height = std::max(desc.height, 1);

  XSetWindowAttributes attributes{};
  // No background: the server leaves exposed pixels alone until they are presented again from
  // the backing store, so nothing flashes.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  // On a resize the server keeps the old pixels anchored at the top left; the default gravity
  // would discard them.
  attributes.bit_gravity = NorthWestGravity;
  attributes.override_redirect = w.overrideRedirect ? True : False;
  attributes.event_mask = kWindowEvents;
  unsigned long mask = CWBackPixmap | CWBorderPixel | CWBitGravity | CWOverrideRedirect | CWEventMask;
  // Read before the call, since NextRequest names the serial that the next request will carry.
  w.configureSerial = NextRequest(display_);
  w.xwin = XCreateWindow(display_, root_, w.x, w.y, static_cast<unsigned>(w.width),
                         static_cast<unsigned>(w.height), 0, CopyFromParent, InputOutput,
                         CopyFromParent, mask, &attributes);
  if (!w.xwin) return;
  setWindowHints(w, desc);
  defineCursor(w.xwin);
  createInputContext(w);
  // Has to follow createInputContext: without a context inputMethodEventMask returns 0, and the
  // input method would miss the events it filters.
  XSelectInput(display_, w.xwin, kWindowEvents | static_cast<long>(inputMethodEventMask(w)));
  byXWindow_[w.xwin] = id;
  auto& stored = windows_[id];
  stored = std::move(w);
  // setTitle looks the window up by id, so it can run only after the state is in windows_.
  setTitle(id, desc.title);
}

void X11Driver::setWindowHints(WindowState& w, const platform::NativeWindowDesc& desc) {
  Window xwin = w.xwin;

  // With this protocol set, the window manager sends a message when the user closes the window,
  // instead of cutting the client's connection.
  Atom protocols[] = {atoms_.wmDeleteWindow};
  XSetWMProtocols(display_, xwin, protocols, 1);

  XWMHints* hints = XAllocWMHints();
  if (hints) {
    hints->flags = InputHint | StateHint;
    hints->input = desc.noActivate ? False : True;
    hints->initial_state = NormalState;
    XSetWMHints(display_, xwin, hints);
    XFree(hints);
  }
  setFrameHints(w, desc);
  // Worked out once for the process. XSetClassHint only reads the strings, which is why the casts
  // are harmless, and XFree releases just the structure.
  static const std::string program = ProgramName();
  XClassHint* cls = XAllocClassHint();
  if (cls) {
    cls->res_name = const_cast<char*>(program.c_str());
    cls->res_class = const_cast<char*>("ZarGui");
    XSetClassHint(display_, xwin, cls);
    XFree(cls);
  }
  // A managed window is normal; an unmanaged one is a tooltip if disabled and a pop-up menu
  // otherwise.
  Atom type = !w.overrideRedirect              ? atoms_.netWmWindowTypeNormal
              : (desc.style & WS_DISABLED) ? atoms_.netWmWindowTypeTooltip
                                           : atoms_.netWmWindowTypePopupMenu;
  XChangeProperty(display_, xwin, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the pid is
  // widened first.
  long pid = static_cast<long>(getpid());
  XChangeProperty(display_, xwin, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
}

void X11Driver::destroyWindow(platform::NativeWindowId id) {
  stores_.erase(id);
  WindowState* w = find(id);
  if (!w) return;
  // The owner is cleared before updateGrab runs, so that it no longer finds this window as the
  // grab's owner.
  if (grabWindow_ == id) {
    grabWindow_ = 0;
    updateGrab();
  }
  if (keyboardGrab_ == id) keyboardGrab_ = 0;  // the server lets the grab go with the window
  if (pendingFocus_ == id) pendingFocus_ = 0;
  if (focusLost_ == id) focusLost_ = 0;
  // The input context names this X window as its client, so it goes first. Without a usable
  // display the X window is left alone, but the maps are still cleaned.
  destroyInputContext(*w);
  w->shm.reset();
  if (usable()) XDestroyWindow(display_, w->xwin);
  // Reads w, so it must come before the erase below, which destroys the state w points to.
  byXWindow_.erase(w->xwin);
  windows_.erase(id);
}

void X11Driver::showWindow(platform::NativeWindowId id, bool visible) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  // Recorded for an empty window too: moveWindow checks it to map the window once it has a size.
  w->shown = visible;
  if (visible) {
    if (!w->empty) XMapWindow(display_, w->xwin);
    return;
  }
  // Cleared at once, so that an activateWindow right after hiding waits instead of asking for the
  // focus.
  w->viewable = false;
  if (w->overrideRedirect)
    XUnmapWindow(display_, w->xwin);
  else
    XWithdrawWindow(display_, w->xwin, screenNumber_);  // tells the window manager too
}

void X11Driver::moveWindow(platform::NativeWindowId id, int x, int y, int width, int height) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  bool wasEmpty = w->empty;
  w->empty = width <= 0 || height <= 0;
  if (w->empty) {
    // X has no empty windows: an empty one is kept off the screen until it has a size again.
    if (!wasEmpty && w->shown) XUnmapWindow(display_, w->xwin);
    // Only the position is taken. A 200 by 100 window moved to 0 by 100 still has 200 by 100
    // stored, the size its X window keeps.
    w->x = x;
    w->y = y;
    return;
  }
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->configureSerial = NextRequest(display_);
  XMoveResizeWindow(display_, w->xwin, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  // Mapped after the resize, so the window does not appear at its old geometry first.
  if (wasEmpty && w->shown) XMapWindow(display_, w->xwin);
}

void X11Driver::restack(platform::NativeWindowId id, platform::NativeWindowId zorderBelow) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  // Zero or an unknown id means no sibling to go below, and the window is raised to the top.
  WindowState* above = zorderBelow ? find(zorderBelow) : nullptr;
  if (!above) {
    XRaiseWindow(display_, w->xwin);
    return;
  }
  XWindowChanges changes{};
  changes.sibling = above->xwin;
  changes.stack_mode = Below;
  // Under a window manager the siblings are its frames; this call then asks the manager.
  XReconfigureWMWindow(display_, w->xwin, screenNumber_, CWSibling | CWStackMode, &changes);
}

void X11Driver::setTitle(platform::NativeWindowId id, const std::u16string& title) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  std::string utf8 = Utf8(title);
  auto bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  XChangeProperty(display_, w->xwin, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace, bytes,
                  static_cast<int>(utf8.size()));
  // WM_NAME for older window managers: Latin-1 when the title fits, else UTF-8.
  bool latin1 = std::all_of(title.begin(), title.end(), [](char16_t c) { return c < 0x100; });
  // XA_STRING is Latin-1, one byte a character: U+00E9 becomes the byte E9, where UTF-8 needs two.
  if (latin1) {
    std::string narrow(title.begin(), title.end());
    XChangeProperty(display_, w->xwin, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(narrow.data()),
                    static_cast<int>(narrow.size()));
  } else {
    XChangeProperty(display_, w->xwin, XA_WM_NAME, atoms_.utf8String, 8, PropModeReplace, bytes,
                    static_cast<int>(utf8.size()));
  }
}

void X11Driver::activateWindow(platform::NativeWindowId id) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  if (!w->viewable) {
    // The server refuses the focus for a window that is not on the screen yet.
    pendingFocus_ = id;
    return;
  }
  pendingFocus_ = 0;
  applyFocus(*w);
}

void X11Driver::applyFocus(WindowState& w) {
  focusRequestSerial_ = NextRequest(display_);
  focusRequested_ = w.xwin;
  // A window manager decides the focus of the windows it manages, so it is asked through a message
  // to the root. Override-redirect windows are outside its control and take the focus directly, as
  // do all windows when no manager runs.
  if (!w.overrideRedirect && windowManagerRunning()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xwin;
    event.xclient.message_type = atoms_.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // the request comes from an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    return;
  }
  XSetInputFocus(display_, w.xwin, RevertToParent, CurrentTime);
}

}  // namespace zar::x11
