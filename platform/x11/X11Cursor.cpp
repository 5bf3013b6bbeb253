// The pointer: stock shapes as X font cursors, an invisible cursor, capture as an active pointer
// grab, ClipCursor as a grab confined to an input-only window, and warping.
#include <cstdio>
#include <vector>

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
    // Cursors built from planes come through setCursorImage.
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
  useCursor(cursorFor(shape));
}

void X11Driver::setCursorImage(const platform::CursorImage& image) {
  if (!usable()) return;
  const int w = image.width, h = image.height;
  const size_t rowIn = static_cast<size_t>((w + 15) / 16) * 2;
  if (w <= 0 || h <= 0 || image.andPlane.size() < rowIn * h || image.xorPlane.size() < rowIn * h)
    return;
  // X bitmaps are least significant bit first with rows padded to bytes: the mask shows every
  // pixel that is not transparent, the source is white where the cursor is white (inverted
  // pixels show as black: X cursors have no screen inversion).
  const size_t rowOut = static_cast<size_t>((w + 7) / 8);
  std::vector<char> source(rowOut * h, 0), mask(rowOut * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t in = y * rowIn + x / 8;
      const int bit = 7 - x % 8;
      const bool andBit = (image.andPlane[in] >> bit) & 1;
      const bool xorBit = (image.xorPlane[in] >> bit) & 1;
      const size_t out = y * rowOut + x / 8;
      const char outBit = static_cast<char>(1 << (x % 8));
      if (!(andBit && !xorBit)) mask[out] = static_cast<char>(mask[out] | outBit);
      if (!andBit && xorBit) source[out] = static_cast<char>(source[out] | outBit);
    }
  Pixmap src = XCreateBitmapFromData(display_, root_, source.data(), static_cast<unsigned>(w),
                                     static_cast<unsigned>(h));
  Pixmap msk = XCreateBitmapFromData(display_, root_, mask.data(), static_cast<unsigned>(w),
                                     static_cast<unsigned>(h));
  XColor white{}, black{};
  white.red = white.green = white.blue = 0xFFFF;
  white.flags = black.flags = DoRed | DoGreen | DoBlue;
  const int hotX = image.hotX < 0 ? 0 : image.hotX >= w ? w - 1 : image.hotX;
  const int hotY = image.hotY < 0 ? 0 : image.hotY >= h ? h - 1 : image.hotY;
  Cursor cursor = XCreatePixmapCursor(display_, src, msk, &white, &black,
                                      static_cast<unsigned>(hotX), static_cast<unsigned>(hotY));
  XFreePixmap(display_, src);
  XFreePixmap(display_, msk);
  XId previous = imageCursor_;
  imageCursor_ = cursor;
  useCursor(cursor);
  if (previous) XFreeCursor(display_, previous);
}

void X11Driver::useCursor(XId cursor) {
  currentCursor_ = cursor;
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
  if (imageCursor_) XFreeCursor(display_, imageCursor_);
  imageCursor_ = 0;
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
  // A capturing window that is not on the screen (the drag loop's) cannot be grabbed for: the
  // root window holds the grab for it, and core still sends the events to the capture.
  Window grabWindow = capture ? (capture->viewable ? capture->xwin : root_) : confineWindow_;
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
