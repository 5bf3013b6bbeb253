// X events into core: pointer motion, buttons and the wheel, focus, exposure, geometry changes made
// by the window manager, close requests and changes of the screen and its work area.
#include "platform/core/InputSink.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// X.h gives these names to constants of its own (a query class, an event destination); the
// driver never uses them and means ours.
#undef CursorShape
#undef InputFocus

namespace zar::x11 {

namespace {

constexpr int kWheelNotch = 120;

// Focus events that only describe the pointer or a window inside ours say nothing about which
// top-level window has the keyboard; grab notifications come from input methods and menus of
// other clients taking the keyboard for a moment.
bool IsRealFocusChange(const XFocusChangeEvent& event) {
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return false;
  return event.detail != NotifyPointer && event.detail != NotifyInferior &&
         event.detail != NotifyPointerRoot && event.detail != NotifyDetailNone;
}

}  // namespace

void X11Driver::drainEvents() {
  while (usable() && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    handleEvent(event);
  }
  finishEventBatch();
}

void X11Driver::finishEventBatch() {
  if (focusLost_) {
    platform::NativeWindowId lost = focusLost_;
    focusLost_ = 0;
    core::InputFocus(lost, false);
  }
}

void X11Driver::handleEvent(XEvent& event) {
  // The input method sees every event first; it keeps the keys of a compose sequence.
  if (im_ && XFilterEvent(&event, None)) return;
  if (handleShmCompletion(event)) return;
  if (clipboard_ && clipboard_->handleEvent(event)) return;
  if (dragSelection_ && dragSelection_->handleEvent(event)) return;
  if (handleDnd(event)) return;
  switch (event.type) {
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    case PropertyNotify:
      if (event.xproperty.window == root_ && (event.xproperty.atom == atoms_.netWorkArea ||
                                              event.xproperty.atom == atoms_.netCurrentDesktop))
        readScreen();
      else if (WindowState* w = findX(event.xproperty.window);
               w && event.xproperty.atom == atom("WM_STATE"))
        onWmStateChanged(*w);
      return;
    default:
      break;
  }
  const bool pointerEvent = event.type == MotionNotify || event.type == ButtonPress ||
                            event.type == ButtonRelease || event.type == EnterNotify;
  // Pointer events come to the root window while it holds the capture for a window of ours that
  // is not on the screen (the drag loop's).
  if (event.xany.window == root_ && !pointerEvent) {
    if (event.type == ConfigureNotify) readScreen();
    return;
  }
  if (event.type == KeyPress || event.type == KeyRelease) {
    handleKey(event);
    return;
  }
  if (pointerEvent) {
    // The pointer is reported in screen coordinates, over whichever of our windows (or the
    // confining window) it is; core decides which window it is for.
    int x = event.type == MotionNotify  ? event.xmotion.x_root
            : event.type == EnterNotify ? event.xcrossing.x_root
                                        : event.xbutton.x_root;
    int y = event.type == MotionNotify  ? event.xmotion.y_root
            : event.type == EnterNotify ? event.xcrossing.y_root
                                        : event.xbutton.y_root;
    core::InputPointerMove(x, y);
    if (event.type == MotionNotify || event.type == EnterNotify) return;
    bool down = event.type == ButtonPress;
    switch (event.xbutton.button) {
      case Button1: core::InputPointerButton(core::MouseButton::Left, down); break;
      case Button2: core::InputPointerButton(core::MouseButton::Middle, down); break;
      case Button3: core::InputPointerButton(core::MouseButton::Right, down); break;
      // The wheel comes as presses of buttons 4 (away from the user) and 5, one per notch.
      case Button4: if (down) core::InputWheel(kWheelNotch); break;
      case Button5: if (down) core::InputWheel(-kWheelNotch); break;
      default: break;  // horizontal wheel and extra buttons: nothing on the platform
    }
    return;
  }

  WindowState* w = findX(event.xany.window);
  if (!w) {
    if (event.type == Expose) handleGLExpose(event.xany.window);
    return;
  }
  platform::NativeWindowId id = w->id;
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      if (!w->exposePending) {
        w->exposePending = true;
        w->exposeLeft = e.x;
        w->exposeTop = e.y;
        w->exposeRight = e.x + e.width;
        w->exposeBottom = e.y + e.height;
      } else {
        if (e.x < w->exposeLeft) w->exposeLeft = e.x;
        if (e.y < w->exposeTop) w->exposeTop = e.y;
        if (e.x + e.width > w->exposeRight) w->exposeRight = e.x + e.width;
        if (e.y + e.height > w->exposeBottom) w->exposeBottom = e.y + e.height;
      }
      if (e.count == 0) {
        // The backing store still holds the pixels: they are presented again, nothing is
        // repainted.
        w->exposePending = false;
        core::InputExpose(id, w->exposeLeft, w->exposeTop, w->exposeRight, w->exposeBottom);
      }
      return;
    }
    case MapNotify:
      w->viewable = true;
      if (pendingFocus_ == id) {
        pendingFocus_ = 0;
        applyFocus(*w);
      }
      return;
    case UnmapNotify:
      w->viewable = false;
      return;
    case ReparentNotify:
      w->reparented = event.xreparent.parent != root_;
      return;
    case ConfigureNotify: {
      const XConfigureEvent& e = event.xconfigure;
      // The answer to a request older than our last one: a newer state is on its way.
      if (e.serial < w->configureSerial || w->empty) return;
      int x = e.x, y = e.y;
      if (w->reparented && !e.send_event) {
        // Inside a frame the event gives the place in the frame; a synthetic one from the
        // window manager gives the place on the screen.
        Window child = 0;
        XTranslateCoordinates(display_, w->xwin, root_, 0, 0, &x, &y, &child);
      }
      if (x == w->x && y == w->y && e.width == w->width && e.height == w->height) return;
      w->x = x;
      w->y = y;
      w->width = e.width;
      w->height = e.height;
      core::InputConfigured(id, x, y, e.width, e.height);
      return;
    }
    case FocusIn:
      if (!IsRealFocusChange(event.xfocus)) return;
      if (focusRequestSerial_ != 0 && w->xwin != focusRequested_ &&
          static_cast<long>(event.xfocus.serial - focusRequestSerial_) < 0)
        return;  // superseded by the focus we asked for since
      setInputContextFocus(*w, true);
      focusLost_ = 0;  // focus moved between our windows: the application keeps it
      core::InputFocus(id, true);
      return;
    case FocusOut:
      if (!IsRealFocusChange(event.xfocus)) return;
      setInputContextFocus(*w, false);
      focusLost_ = id;
      return;
    case ClientMessage:
      if (event.xclient.message_type == atoms_.wmProtocols && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow)
        core::InputCloseRequest(id);
      return;
    default:
      return;
  }
}

}  // namespace zar::x11
