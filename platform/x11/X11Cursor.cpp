// The pointer: stock shapes as X font cursors, an invisible cursor, capture as an active pointer
// grab, ClipCursor as a grab confined to an input-only window, and warping.
#include <cstdio>

#include "platform/x11/X11Driver.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

// X.h gives these names to constants of its own (a query class, an event destination); the
// driver never uses them and means ours.
#undef CursorShape
#undef InputFocus

namespace zar::x11 {

namespace {

constexpr unsigned kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                 EnterWindowMask;

unsigned FontGlyph(platform::CursorShape shape) {
  using platform::CursorShape;
  switch (shape) {
    case CursorShape::IBeam: return XC_xterm;
    case CursorShape::Wait: return XC_watch;
    case CursorShape::Cross: return XC_crosshair;
    case CursorShape::UpArrow: return XC_sb_up_arrow;
    case CursorShape::Size: return XC_fleur;
    case CursorShape::Icon: return XC_icon;
    case CursorShape::SizeNWSE: return XC_bottom_right_corner;
    case CursorShape::SizeNESW: return XC_bottom_left_corner;
    case CursorShape::SizeWE: return XC_sb_h_double_arrow;
    case CursorShape::SizeNS: return XC_sb_v_double_arrow;
    case CursorShape::SizeAll: return XC_fleur;
    case CursorShape::No: return XC_X_cursor;
    // Cursors the library builds from planes reach the driver without their planes; they show
    // as the arrow.
    case CursorShape::Custom:
    case CursorShape::Arrow:
    default: return XC_left_ptr;
  }
}

const char* GrabResult(int status) {
  switch (status) {
    case AlreadyGrabbed: return "another client holds the pointer";
    case GrabInvalidTime: return "invalid time";
    case GrabNotViewable: return "the window is not on the screen";
    case GrabFrozen: return "the pointer is frozen by another grab";
    default: return "refused";
  }
}

}  // namespace

XId X11Driver::cursorFor(platform::CursorShape shape) {
  if (!usable()) return 0;
  if (shape == platform::CursorShape::Hidden) {
    if (!blankCursor_) {
      static const char bits[1] = {0};
      Pixmap blank = XCreateBitmapFromData(display_, root_, bits, 1, 1);
      XColor black{};
      blankCursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
      XFreePixmap(display_, blank);
    }
    return blankCursor_;
  }
  unsigned glyph = FontGlyph(shape);
  auto it = cursors_.find(static_cast<int>(glyph));
  if (it != cursors_.end()) return it->second;
  Cursor cursor = XCreateFontCursor(display_, glyph);
  cursors_[static_cast<int>(glyph)] = cursor;
  return cursor;
}

void X11Driver::setCursor(platform::CursorShape shape) {
  if (!usable()) return;
  currentCursor_ = cursorFor(shape);
  // The cursor is one for the whole application, as core keeps it.
  for (auto& entry : windows_) defineCursor(entry.second.xwin);
  if (confineWindow_) defineCursor(confineWindow_);
  if (grabbed_) XChangeActivePointerGrab(display_, kGrabEvents, currentCursor_, CurrentTime);
}

void X11Driver::defineCursor(XId xwin) {
  if (usable() && currentCursor_) XDefineCursor(display_, xwin, currentCursor_);
}

void X11Driver::releaseCursors() {
  for (auto& entry : cursors_) XFreeCursor(display_, entry.second);
  cursors_.clear();
  if (blankCursor_) XFreeCursor(display_, blankCursor_);
  blankCursor_ = 0;
  currentCursor_ = 0;
}

void X11Driver::warpPointer(int x, int y) {
  if (!usable()) return;
  XWarpPointer(display_, None, root_, 0, 0, 0, 0, x, y);
}

void X11Driver::grabPointer(platform::NativeWindowId id, bool on) {
  if (on)
    grabWindow_ = id;
  else if (grabWindow_ == id)
    grabWindow_ = 0;
  else
    return;  // a release for a window that no longer holds the capture
  updateGrab();
}

void X11Driver::confinePointer(bool on, int left, int top, int right, int bottom) {
  confined_ = on && right > left && bottom > top;
  confineLeft_ = left;
  confineTop_ = top;
  confineRight_ = right;
  confineBottom_ = bottom;
  updateGrab();
}

void X11Driver::updateGrab() {
  if (!usable()) return;
  // X confines the pointer to a window only: an input-only window covering the rectangle, at the
  // bottom of the stack so that it never hides one of ours.
  if (confined_) {
    unsigned width = static_cast<unsigned>(confineRight_ - confineLeft_);
    unsigned height = static_cast<unsigned>(confineBottom_ - confineTop_);
    if (!confineWindow_) {
      XSetWindowAttributes attributes{};
      attributes.override_redirect = True;
      attributes.event_mask = kGrabEvents;
      confineWindow_ = XCreateWindow(display_, root_, confineLeft_, confineTop_, width, height, 0,
                                     0, InputOnly, CopyFromParent,
                                     CWOverrideRedirect | CWEventMask, &attributes);
      defineCursor(confineWindow_);
      XLowerWindow(display_, confineWindow_);
      XMapWindow(display_, confineWindow_);
    } else {
      XMoveResizeWindow(display_, confineWindow_, confineLeft_, confineTop_, width, height);
    }
  } else if (confineWindow_) {
    XDestroyWindow(display_, confineWindow_);
    confineWindow_ = 0;
  }

  const WindowState* capture = grabWindow_ ? find(grabWindow_) : nullptr;
  if (!capture && !confined_) {
    if (grabbed_) XUngrabPointer(display_, CurrentTime);
    grabbed_ = false;
    return;
  }
  // Events over our own windows still reach them (owner events); everything else goes to the
  // capturing window, or to the confining one.
  Window grabWindow = capture ? capture->xwin : confineWindow_;
  int status = XGrabPointer(display_, grabWindow, True, kGrabEvents, GrabModeAsync, GrabModeAsync,
                            confined_ ? confineWindow_ : None, currentCursor_, CurrentTime);
  grabbed_ = status == GrabSuccess;
  if (!grabbed_) {
    static int told = 0;
    if (told++ < 5)
      std::fprintf(stderr, "zargui: pointer grab failed: %s\n", GrabResult(status));
  }
}

}  // namespace zar::x11
