// ZARDialog: placement and size. The window's sizes are always even and at least the minimum;
// a drag of the caption moves the window, a drag of the 6-pixel frame (26 pixels along each edge
// from a corner are the corner's) resizes it; after a size change the buffer is made anew, the
// constrained controls follow the change, and everything is painted again.
#include "controls/ZARControl.h"
#include "controls/ZARCursor.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

constexpr int kCornerReach = 26;

// Rounded up to an even number.
int Even(int d) { return (d + 1) & ~1; }

// The cursor of each resize zone, by EResizeType; 0: the window base's.
constexpr int kZoneCursor[] = {0, 11, 11, 10, 10, 8, 9, 9, 8};

bool MovesLeft(ZARWnd::EResizeType t) {
  return t == ZARWnd::ResizeLeft || t == ZARWnd::ResizeTopLeft || t == ZARWnd::ResizeBottomLeft;
}
bool MovesRight(ZARWnd::EResizeType t) {
  return t == ZARWnd::ResizeRight || t == ZARWnd::ResizeTopRight ||
         t == ZARWnd::ResizeBottomRight;
}
bool MovesTop(ZARWnd::EResizeType t) {
  return t == ZARWnd::ResizeTop || t == ZARWnd::ResizeTopLeft || t == ZARWnd::ResizeTopRight;
}
bool MovesBottom(ZARWnd::EResizeType t) {
  return t == ZARWnd::ResizeBottom || t == ZARWnd::ResizeBottomLeft ||
         t == ZARWnd::ResizeBottomRight;
}

// How a constrained control follows a change of its dialog's size along one axis: moved by the
// whole change, by half of it, or stretched by it.
void Follow(int constraint, int delta, int move, int half, int* position, int* length) {
  if (constraint == move)
    *position += delta;
  else if (constraint == half)
    *position += delta / 2;
  else if (constraint == (move | half))
    *length += delta;
}

}  // namespace

int ZARDialog::EvenWidth(int width) const {
  const int even = Even(width);
  return even < GetMinWindowSize().cx ? GetMinWindowSize().cx : even;
}

int ZARDialog::EvenHeight(int height) const {
  const int even = Even(height);
  return even < GetMinWindowSize().cy ? GetMinWindowSize().cy : even;
}

bool ZARDialog::SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags) {
  const bool placing = m_bPlacing;
  m_bPlacing = true;
  const bool done = ZARWnd::SetWindowPos(insertAfter, x, y, EvenWidth(cx), EvenHeight(cy), flags);
  m_bPlacing = placing;
  return done;
}

void ZARDialog::OnZARSize(unsigned, int cx, int cy) {
  // The dialog's own placement lays the window out itself, once the size is final.
  if (m_bPlacing || !m_pPixels || !m_hWnd) return;
  if (cx == m_bufferWidth && cy == m_bufferHeight) return;
  // The window system sized the window: to an even size of at least the minimum, then laid out
  // for it (when the correction changed nothing, SetWindowPos saw no change to lay out).
  ZARRect before;
  GetWindowRect(&before);
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_hWnd) return;
  ZARRect after;
  GetWindowRect(&after);
  if (after.Width() != m_bufferWidth || after.Height() != m_bufferHeight) Resized(&before);
}

void ZARDialog::Resized(const ZARRect* previous) {
  // The change the controls follow is the one from the size they were laid out for (the
  // buffer's), so that a size the window system gave first and the dialog corrected after is
  // followed once, in full.
  const bool hadBuffer = m_pPixels != nullptr;
  const int oldWidth = m_bufferWidth, oldHeight = m_bufferHeight;
  // The buffer is the load's to make: a dialog whose load made none (no resource, a failed load)
  // paints nothing, whatever its size.
  if (!hadBuffer) return;
  ReleasePixelBuffer();
  ZARRect window;
  GetWindowRect(&window);
  if (!AllocatePixelBuffer(window.Width(), window.Height())) return;
  if (previous) {
    const int dw = window.Width() - oldWidth;
    const int dh = window.Height() - oldHeight;
    for (int i = 0; i < m_controls.GetSize(); ++i) {
      ZARControl* control = m_controls[i];
      if (!control->IsConstrained()) continue;
      ZARRect rect;
      control->GetControlRect(&rect);
      int x = rect.left, y = rect.top, width = rect.Width(), height = rect.Height();
      Follow(control->GetHorizontalConstraint(), dw, 0x4000, 0x8000, &x, &width);
      Follow(control->GetVerticalConstraint(), dh, 0x10000, 0x20000, &y, &height);
      int flags = ZARControl::PosKeepPosition | ZARControl::PosKeepSize;
      if (x != rect.left || y != rect.top) flags &= ~ZARControl::PosKeepPosition;
      if (width != rect.Width() || height != rect.Height()) flags &= ~ZARControl::PosKeepSize;
      control->SetControlPos(x, y, width, height, flags);
    }
  }
  if (!m_bSetupDone) return;
  for (int i = 0; i < m_controls.GetSize(); ++i) m_controls[i]->MarkForFullRedraw();
  PaintDialog();
  InvalidateRect(nullptr);
}

ZARWnd::EResizeType ZARDialog::GetResizeType(ZARPoint p) {
  if ((m_nFlags & (FlagFrame | FlagResizable)) != (FlagFrame | FlagResizable)) return ResizeNone;
  ZARRect w;
  GetWindowRect(&w);
  constexpr int edge = kFrameWidth, corner = kCornerReach;
  if (p.x < w.left + edge)
    return p.y < w.top + corner ? ResizeTopLeft : p.y < w.bottom - corner ? ResizeLeft
                                                                         : ResizeBottomLeft;
  if (p.x >= w.right - edge)
    return p.y < w.top + corner ? ResizeTopRight : p.y < w.bottom - corner ? ResizeRight
                                                                          : ResizeBottomRight;
  if (p.y < w.top + edge)
    return p.x < w.left + corner ? ResizeTopLeft : p.x >= w.right - corner ? ResizeTopRight
                                                                          : ResizeTop;
  if (p.y >= w.bottom - edge)
    return p.x < w.left + corner ? ResizeBottomLeft
                                 : p.x >= w.right - corner ? ResizeBottomRight : ResizeBottom;
  return ResizeNone;
}

bool ZARDialog::OnZARSetCursor() {
  // Through a drag the cursor stays the one of the zone it began in.
  EResizeType type = m_eResizeType;
  if (!m_bMoveResizeDrag) {
    ZARPoint cursor;
    if (!ZARGetCursorPos(&cursor)) return false;
    type = GetResizeType(cursor);
  }
  if (type <= ResizeNone || type > ResizeBottomRight) return false;
  ZARSetCursor(kZoneCursor[type]);
  return true;
}

void ZARDialog::DragWindowTo(ZARPoint screen) {
  ZARRect w;
  GetWindowRect(&w);
  const EResizeType type = m_eResizeType;
  int dx = screen.x - m_dragOrigin.x;
  int dy = screen.y - m_dragOrigin.y;
  if (type == ResizeNone) {
    if (!(m_nFlags & FlagNotMovable))
      SetWindowPos(nullptr, w.left + dx, w.top + dy, w.Width(), w.Height(),
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_dragOrigin = screen;
    return;
  }
  dx = Even(dx);
  dy = Even(dy);
  // The edges the zone moves follow the pointer; the opposite edges stay where they are, also
  // when the minimum size holds the moving edge back.
  int left = w.left, top = w.top, right = w.right, bottom = w.bottom;
  if (MovesLeft(type)) left += dx;
  if (MovesRight(type)) right += dx;
  if (MovesTop(type)) top += dy;
  if (MovesBottom(type)) bottom += dy;
  const int width = EvenWidth(right - left);
  const int height = EvenHeight(bottom - top);
  if (MovesLeft(type)) left = w.right - width;
  if (MovesTop(type)) top = w.bottom - height;
  SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_hWnd) return;
  // The origin moves with the edge actually moved, so that an edge held back by the minimum
  // size does not drift away from the pointer.
  ZARRect now;
  GetWindowRect(&now);
  if (MovesLeft(type)) m_dragOrigin.x += now.left - w.left;
  if (MovesRight(type)) m_dragOrigin.x += now.right - w.right;
  if (MovesTop(type)) m_dragOrigin.y += now.top - w.top;
  if (MovesBottom(type)) m_dragOrigin.y += now.bottom - w.bottom;
}

bool ZARDialog::ComputeIdealPosition(ZARPoint* point, const ZARSize& size) {
  if (!point || !(m_nFlags & (FlagCentre | FlagParentRelative))) return false;
  RECT work{0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const ZARPoint before = *point;
  if (point->x + size.cx > work.right) point->x = work.right - size.cx;
  if (point->y + size.cy > work.bottom) point->y = work.bottom - size.cy;
  if (point->x < work.left) point->x = work.left;
  if (point->y < work.top) point->y = work.top;
  return point->x != before.x || point->y != before.y;
}
