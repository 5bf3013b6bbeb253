/*
 * Gives the host an off-screen surface to draw into and copies it into the dialog whenever the
 * control paints. Construction and size changes both go through AllocateSurface, which takes its
 * size from GetUserDisplayRect, the same source PaintControl uses for the target area. The hover
 * state is shared between the mouse handling, the loss of focus and painting, where it helps to
 * choose the copy mode.
 */
#include "controls/ZARUserDisplayCtrl.h"

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(UserDisplay) {
  factory.Register(18, &ZARUserDisplayCtrl::CreateFromResource);
}

namespace {

// No dialog's buffer is larger: a display area beyond it gets no surface.
constexpr int kMaxSurfaceSide = 16384;

}  // namespace

ZARUserDisplayCtrl::ZARUserDisplayCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                       bool highlightOnHover, int fontIndex, int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0),
      m_bHighlightOnHover(highlightOnHover) {
  // While this constructor runs, the virtual GetUserDisplayRect resolves to this class's version,
  // so an override in a derived class has no say in the size of the first surface.
  AllocateSurface();
}

ZARUserDisplayCtrl::ZARUserDisplayCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign),
      m_bHighlightOnHover(!(m_nFlags & StyleNoHoverHighlight)) {
  if (!IsRecordBroken()) AllocateSurface();
}

ZARUserDisplayCtrl::ZARUserDisplayCtrl(ZARControl* old)
    : ZARControl(old), m_bHighlightOnHover(!(m_nFlags & StyleNoHoverHighlight)) {
  AllocateSurface();
}

ZARUserDisplayCtrl::~ZARUserDisplayCtrl() = default;

ZARControl* ZARUserDisplayCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARUserDisplayCtrl(dialog, file, 0));
}

void ZARUserDisplayCtrl::AllocateSurface() {
  // The old surface goes first, so each early return below leaves a null pointer, which
  // PaintControl checks, and not a surface of a former size.
  m_pDisplay.reset();
  ZARRect area;
  GetUserDisplayRect(&area);
  if (!zar::paint::IsPaintable(m_rect) || area.Width() <= 0 || area.Height() <= 0 ||
      area.Width() > kMaxSurfaceSide || area.Height() > kMaxSurfaceSide)
    return;
  const ZARRect size(0, 0, area.Width(), area.Height());
  auto surface = std::make_unique<ZARTrueColorDC>(&size);
  // An empty surface is one whose buffer could not be had.
  if (surface->GetWidth() > 0 && surface->GetHeight() > 0) m_pDisplay = std::move(surface);
}

void ZARUserDisplayCtrl::GetUserDisplayRect(ZARRect* rect) const {
  // A control from (10, 10) to (113, 63) gets the area (12, 12) to (112, 62), which is 100 by 50;
  // SetUserDisplayRect adds the same 3 back to each side.
  if (rect) rect->SetRect(m_rect.left + 2, m_rect.top + 2, m_rect.right - 1, m_rect.bottom - 1);
}

void ZARUserDisplayCtrl::SetUserDisplayRect(const ZARRect* rect) {
  if (rect) SetControlPos(0, 0, rect->Width() + 3, rect->Height() + 3, PosKeepPosition);
}

void ZARUserDisplayCtrl::SetControlPos(int x, int y, int width, int height, int flags) {
  const int oldWidth = m_rect.Width(), oldHeight = m_rect.Height();
  ZARControl::SetControlPos(x, y, width, height, flags);
  // Compared after the base call because the flags can keep parts of the old rectangle, so the
  // arguments alone do not tell whether the size changed.
  if (m_rect.Width() != oldWidth || m_rect.Height() != oldHeight) AllocateSurface();
}

void ZARUserDisplayCtrl::OnKillFocus() {
  ZARControl::OnKillFocus();
  if (!m_bHovering) return;
  m_bHovering = false;
  MarkForRedraw();
}

bool ZARUserDisplayCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  Notify(3, nullptr);
  return OnLButtonUp(flags, point);
}

bool ZARUserDisplayCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  return TrackMouseHover(this, flags, point);
}

void ZARUserDisplayCtrl::PaintFrame(ZARTrueColorDC* dc) {
  if (dc && zar::paint::IsPaintable(m_rect)) zar::paint::SunkenFrame(dc, m_rect);
}

void ZARUserDisplayCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  if (!dc) return;
  // Background, frame and contents go in this order because each is drawn over the one before;
  // PaintControl alone renews neither background nor frame.
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  PaintFrame(dc);
  PaintControl(dc);
}

void ZARUserDisplayCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !m_pDisplay) return;
  ZARTrueColorDC::ECopyPictureType type = ZARTrueColorDC::CopyNormal;
  // Disabled is tested first, so a display disabled under the pointer is dimmed and not
  // highlighted.
  if (!m_bEnabled)
    type = ZARTrueColorDC::CopyDisabled;
  else if (m_bHighlightOnHover && m_bHovering)
    type = ZARTrueColorDC::CopyHighlighted;
  ZARRect area;
  GetUserDisplayRect(&area);
  m_pDisplay->BlitToTrueColor(dc, &area, nullptr, type);
}
