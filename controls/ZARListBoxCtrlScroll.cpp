// ZARListBoxCtrl's nested scroll bars. They are not in the dialog's list: the list box hands
// them its pointer events, and they track the pointer themselves (without the dialog's capture,
// which the list box holds). Moving a bar moves the list at once: the dialog repaints and the bar
// is copied to the window immediately, so that a drag follows the pointer.
#include <cmath>

#include "controls/ZARListBoxCtrl.h"
#include "render/ZARDC.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

// Paints a bar into the dialog's surface and copies it to the window at once.
void PaintAndCopy(ZARScrollBarCtrl* bar) {
  ZARDialog* dialog = bar->GetParentDialog();
  if (!dialog || !bar->IsVisible()) return;
  {
    ZARTrueColorDC dc(dialog);
    bar->PaintControl(&dc);
  }
  ZARDC window(dialog);
  ZARRect rect;
  bar->GetControlRect(&rect);
  dialog->DoBlit(&window, &rect);
}

// Tracking of a bar that is not dragged: the pointer-inside and hovering flags.
void TrackPointer(bool* inside, bool* hovering, const ZARRect& rect, ZARPoint point) {
  if (!rect.PtInRect(point)) {
    *inside = false;
    *hovering = false;
  } else if (!*inside) {
    *inside = true;
    *hovering = true;
  }
}

// The end of a nested bar's SetPosition: the list moved from `before` to `now` (-1: refused)
// and repaints at once when it moved, then the bar takes the position and is shown at once.
bool FinishMove(ZARScrollBarCtrl* bar, int before, int now, float value, bool clamp) {
  if (now == -1) return true;
  ZARDialog* dialog = bar->GetParentDialog();
  if (now != before && dialog) dialog->UpdateWindow();
  const bool result = bar->ZARScrollBarCtrl::SetPosition(value, clamp);
  PaintAndCopy(bar);
  return result;
}

// A move during a nested bar's thumb drag: the list follows the pointer, or goes back to where
// the drag started when the pointer is far off. False when the bar is not being dragged.
bool DragMove(ZARScrollBarCtrl* bar, bool farOff, float start, ZARPoint point) {
  if (!bar->IsDragging()) return false;
  bar->SetPosition(farOff ? start : bar->GetPositionFromPoint(point), true);
  bar->Notify(ZARBaseScrollCtrl::NotifyChanging, nullptr);
  PaintAndCopy(bar);
  return true;
}

}  // namespace

// --- vertical ----------------------------------------------------------------------------------

ZARListBoxCtrl::TListBoxVScroll::TListBoxVScroll(ZARListBoxCtrl* list)
    : ZARVScrollBarCtrl(list->GetParentDialog(), list->GetControlID(), ZARRect(0, 0, 0, 0),
                        nullptr, 0),
      m_pListBox(list) {
  Show(false);
  UpdatePosition(0.0f, false);
  SetLineMagnitude(static_cast<float>(kVerticalLineStep));
}

ZARListBoxCtrl::TListBoxVScroll::~TListBoxVScroll() = default;

bool ZARListBoxCtrl::TListBoxVScroll::SetPosition(float value, bool clamp) {
  const int before = m_pListBox->GetTopIndex();
  return FinishMove(this, before, m_pListBox->SetTopIndex(Pixels(static_cast<double>(value) + 0.5)),
                    value, clamp);
}

bool ZARListBoxCtrl::TListBoxVScroll::OnMouseMove(unsigned, ZARPoint point) {
  // Far to the left of the bar the list goes back to where the drag started.
  if (DragMove(this, point.x < m_rect.left - 20, m_fDragStartPosition, point)) return false;
  ZARRect bar;
  GetBarRect(&bar);
  TrackPointer(&m_bPointerInside, &m_bHovering, m_rect, point);
  SetArrowsHot(m_bHovering && point.y < bar.top, m_bHovering && point.y > bar.bottom);
  MarkForRedraw();
  return false;
}

// --- horizontal --------------------------------------------------------------------------------

ZARListBoxCtrl::TListBoxHScroll::TListBoxHScroll(ZARListBoxCtrl* list)
    : ZARHScrollBarCtrl(list->GetParentDialog(), list->GetControlID(), ZARRect(0, 0, 0, 0),
                        nullptr, 0),
      m_pListBox(list) {
  Show(false);
  UpdatePosition(0.0f, false);
  SetLineMagnitude(static_cast<float>(kHorizontalLineStep));
}

ZARListBoxCtrl::TListBoxHScroll::~TListBoxHScroll() = default;

bool ZARListBoxCtrl::TListBoxHScroll::SetPosition(float value, bool clamp) {
  const int before = m_pListBox->GetFirstTextPixel();
  return FinishMove(this, before,
                    m_pListBox->SetFirstTextPixel(Pixels(static_cast<double>(value) + 0.5)), value,
                    clamp);
}

bool ZARListBoxCtrl::TListBoxHScroll::OnMouseMove(unsigned, ZARPoint point) {
  // Far below the bar the list goes back to where the drag started.
  if (DragMove(this, point.y >= m_rect.bottom + 20, m_fDragStartPosition, point)) return false;
  ZARRect bar;
  GetBarRect(&bar);
  TrackPointer(&m_bPointerInside, &m_bHovering, m_rect, point);
  SetArrowsHot(m_bHovering && point.x < bar.left, m_bHovering && point.x > bar.right);
  MarkForRedraw();
  return false;
}
