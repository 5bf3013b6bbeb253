// What a top-level window tells the window manager after its creation: its frame (decorated or
// not) and size limits, a change of styles (topmost, no-activate), its show state (maximised
// through _NET_WM_STATE, minimised as an icon: core takes it off the screen and the manager is
// asked to keep it iconic), its icons (_NET_WM_ICON) and the keyboard grab of an open menu; and
// what the manager does on its own (minimise, restore: WM_STATE) goes back to core. Without a
// window manager (a bare Xvfb) the hints and the state property are still set.
#include <vector>

#include "platform/core/InputSink.h"
#include "platform/win/constants.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zar::x11 {

unsigned long X11Driver::atom(const char* name) { return XInternAtom(display_, name, False); }

void X11Driver::setFrameHints(WindowState& w, const platform::NativeWindowDesc& desc) {
  // A caption or sizing border is the window manager's to draw; the library draws the frames of
  // its own pop-ups (dialogs, message boxes), which ask for none.
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } motif{2 /* decorations field is valid */, 0, desc.decorated ? 1ul /* all */ : 0ul, 0, 0};
  XChangeProperty(display_, w.xwin, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&motif), 5);
  XSizeHints* size = XAllocSizeHints();
  if (!size) return;
  // Core chose the place: the window manager should not pick another.
  size->flags = USPosition | USSize | PPosition | PSize;
  size->x = w.x;
  size->y = w.y;
  size->width = w.width;
  size->height = w.height;
  if (desc.minWidth > 0 || desc.minHeight > 0) {
    size->flags |= PMinSize;
    size->min_width = desc.minWidth;
    size->min_height = desc.minHeight;
  }
  if (desc.maxWidth > 0 || desc.maxHeight > 0) {
    size->flags |= PMaxSize;
    size->max_width = desc.maxWidth > 0 ? desc.maxWidth : screen_.width;
    size->max_height = desc.maxHeight > 0 ? desc.maxHeight : screen_.height;
  }
  XSetWMNormalHints(display_, w.xwin, size);
  XFree(size);
}

void X11Driver::restyle(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  bool unmanaged = IsUnmanaged(desc);
  if (unmanaged != w->overrideRedirect) {
    // X lets a window change between managed and unmanaged only while it is unmapped.
    bool remap = w->shown && !w->empty;
    if (remap) {
      if (w->overrideRedirect)
        XUnmapWindow(display_, w->xwin);
      else
        XWithdrawWindow(display_, w->xwin, screenNumber_);
      w->viewable = false;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = unmanaged ? True : False;
    XChangeWindowAttributes(display_, w->xwin, CWOverrideRedirect, &attributes);
    w->overrideRedirect = unmanaged;
    setWindowHints(*w, desc);
    if (remap) XMapWindow(display_, w->xwin);
    return;
  }
  setWindowHints(*w, desc);
}

void X11Driver::setWindowState(platform::NativeWindowId id, int showCmd) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  const bool managed = !w->overrideRedirect && windowManagerRunning();
  const unsigned long netState = atom("_NET_WM_STATE");
  const unsigned long maxV = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  const unsigned long maxH = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  bool maximise = showCmd == SW_SHOWMAXIMIZED;
  if (showCmd == SW_SHOWMINIMIZED) {
    // Core has taken the window off the screen. A window manager is asked to keep it as an icon
    // instead (ICCCM: mapped again in the iconic state); without one it stays away.
    w->minimised = true;
    if (managed) {
      setInitialState(*w, IconicState);
      XMapWindow(display_, w->xwin);
    }
    return;
  }
  if (w->minimised) {
    w->minimised = false;
    setInitialState(*w, NormalState);
  }
  if (managed && w->viewable) {
    // A mapped window asks the manager (EWMH: a client message to the root window).
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w->xwin;
    event.xclient.message_type = netState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximise ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = static_cast<long>(maxV);
    event.xclient.data.l[2] = static_cast<long>(maxH);
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    return;
  }
  // Unmapped, or no manager: the property itself says it (core has sized the window already).
  if (maximise) {
    long atoms[2] = {static_cast<long>(maxV), static_cast<long>(maxH)};
    XChangeProperty(display_, w->xwin, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms), 2);
  } else {
    XDeleteProperty(display_, w->xwin, netState);
  }
}

void X11Driver::setInitialState(WindowState& w, int state) {
  XWMHints* hints = XGetWMHints(display_, w.xwin);
  if (!hints) hints = XAllocWMHints();
  if (!hints) return;
  hints->flags |= StateHint;
  hints->initial_state = state;
  XSetWMHints(display_, w.xwin, hints);
  XFree(hints);
}

void X11Driver::onWmStateChanged(WindowState& w) {
  if (w.overrideRedirect) return;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long state = -1;
  unsigned long wmState = atom("WM_STATE");
  if (XGetWindowProperty(display_, w.xwin, wmState, 0, 2, False, wmState, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    if (format == 32 && count >= 1) state = reinterpret_cast<long*>(data)[0];
    XFree(data);
  }
  // Only what the manager did on its own: the states core asked for are already core's.
  if (state == IconicState && !w.minimised)
    core::InputShowStateRequest(w.id, true);
  else if (state == NormalState && w.minimised)
    core::InputShowStateRequest(w.id, false);
}

void X11Driver::setIcon(platform::NativeWindowId id, const platform::IconImage& big,
                        const platform::IconImage& small) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  const unsigned long netIcon = atom("_NET_WM_ICON");
  // EWMH: width, height and ARGB rows for each size, in one CARDINAL array (longs for format 32).
  std::vector<long> data;
  for (const platform::IconImage* icon : {&big, &small}) {
    if (icon->width <= 0 || icon->height <= 0 ||
        icon->pixels.size() != static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height))
      continue;
    data.push_back(icon->width);
    data.push_back(icon->height);
    for (uint32_t p : icon->pixels) data.push_back(static_cast<long>(p));  // already A,R,G,B
  }
  if (data.empty()) {
    XDeleteProperty(display_, w->xwin, netIcon);
    return;
  }
  XChangeProperty(display_, w->xwin, netIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void X11Driver::grabKeyboard(platform::NativeWindowId id, bool on) {
  if (!usable()) return;
  WindowState* w = find(id);
  if (on && w && w->viewable) {
    // owner_events: keys still go to our own windows as usual, the rest come to the menu's owner.
    if (XGrabKeyboard(display_, w->xwin, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
        GrabSuccess)
      keyboardGrab_ = id;
  } else if (!on && keyboardGrab_) {
    XUngrabKeyboard(display_, CurrentTime);
    keyboardGrab_ = 0;
  }
}

}  // namespace zar::x11
