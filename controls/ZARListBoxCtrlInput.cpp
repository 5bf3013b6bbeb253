// ZARListBoxCtrl: the mouse, the wheel, the keys, the focus and the timer. The selection changes
// at the button's release; a press on the list starts a drag that scrolls one line per move
// above the list or in the horizontal bar's strip. A navigation key ends with "the tail": the top
// index is pushed through the vertical bar (which clamps it) and the list repaints whole.
#include <algorithm>

#include "controls/ZARListBoxCtrl.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

constexpr unsigned kShift = 0x10, kControl = 0x11, kSpace = 0x20, kPageUp = 0x21,
                   kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                   kRight = 0x27, kDown = 0x28;
// Key flags of pointer events.
constexpr unsigned kLeftButton = 0x1, kShiftFlag = 0x4, kControlFlag = 0x8;

}  // namespace

// A bar that reports the pointer inside keeps getting the events even when the point has left its
// rectangle. The vertical bar is asked first and wins when both would answer; a hidden bar is
// passed over.
ZARScrollBarCtrl* ZARListBoxCtrl::BarAt(ZARPoint point) const {
  if (m_pVScroll->IsVisible() &&
      (m_pVScroll->IsPointerInside() || m_pVScroll->IsPointInControl(point)))
    return m_pVScroll;
  if (m_pHScroll->IsVisible() &&
      (m_pHScroll->IsPointerInside() || m_pHScroll->IsPointInControl(point)))
    return m_pHScroll;
  return nullptr;
}

void ZARListBoxCtrl::PaintBarNow(ZARScrollBarCtrl* bar) {
  if (!m_pParentDialog || !bar->IsVisible()) return;
  ZARTrueColorDC dc(m_pParentDialog);
  bar->PaintControl(&dc);
}

// --- mouse -------------------------------------------------------------------------------------

bool ZARListBoxCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  if (ZARScrollBarCtrl* bar = BarAt(point)) {
    const bool hadFocus = HasFocus();
    const bool result = bar->OnLButtonDown(flags, point);
    // CacheMatches does not compare the focus, yet the background colour depends on it. A press
    // that may bring the focus here therefore has to drop the cache, or the rows could keep their
    // unfocused colour.
    if (!hadFocus) InvalidatePaintCache();
    MarkForRedraw();
    return result;
  }
  m_bStartToDrag = true;
  if (!HasFocus()) SetFocus();
  const int item = ItemFromPoint(point);
  // With Shift or Control held in a multiple-selection list the current item stays put, because
  // OnLButtonUp reads it as the anchor of a range. With 3 current, Shift+click on 7 selects 3 to
  // 7; moving the current item here would shrink that to 7 alone.
  if (!IsMultipleSelection() || !(flags & (kShiftFlag | kControlFlag))) m_nCurrentItem = item;
  if (ZARListBoxLine* line = GetLine(item)) line->OnLButtonDown(flags, point);
  MarkForRedraw();
  return false;
}

bool ZARListBoxCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  m_bStartToDrag = false;
  if (ZARScrollBarCtrl* bar = BarAt(point)) {
    const bool result = bar->OnLButtonUp(flags, point);
    PaintBarNow(bar);
    return result;
  }
  const int item = ItemFromPoint(point);
  if (IsMultipleSelection()) {
    // Without Control a click starts a new selection, Shift+click too (a range in place of what
    // was selected); with Control it adds to it.
    const int anchor = m_nCurrentItem;  // deselecting forgets it
    if (!m_bCtrlDown && GetSelCount() != 0) SetSel(-1, false, nullptr);
    if (m_bShiftDown) {
      SelItemRange(anchor, item, true);
      m_nCurrentItem = item;
    } else {
      // -1 counts as present when nothing is selected.
      SetUserSelection(item, !IsSelected(item), nullptr);
    }
  } else {
    SetUserSelection(item, true, nullptr);
  }
  if (ZARListBoxLine* line = GetLine(item)) line->OnLButtonUp(flags, point);
  MarkForRedraw();
  return false;
}

bool ZARListBoxCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  // Drag scrolling is tested before BarAt, so a drag from the list that reaches the horizontal bar
  // scrolls the rows and is not handed to the bar. A press on a bar does not set m_bStartToDrag,
  // so it starts no such scrolling. With top index 4, a move above the list makes item 3 current
  // and asks the bar for position 3.
  if (m_bStartToDrag && point.y <= m_rect.top) {
    m_nOverItem = m_nCurrentItem = m_nTopIndex == 0 ? 0 : m_nTopIndex - 1;
    m_pVScroll->SetPosition(static_cast<float>(m_nTopIndex - 1), true);
    MarkForRedraw();
    return false;
  }
  ZARRect strip;
  GetHScrollRect(&strip);
  if (m_bStartToDrag && point.y >= strip.top) {
    const int count = GetCount(), displayed = GetDisplayedItems();
    // Picks the row just below the visible ones: with top index 4, 5 displayed and 20 items it is
    // item 9, and the bar is asked for position 5. From top index 15 on there is no such row, so
    // the last item, 19, is taken.
    m_nOverItem = m_nCurrentItem =
        m_nTopIndex < count - displayed ? m_nTopIndex + displayed : count - 1;
    m_pVScroll->SetPosition(static_cast<float>(m_nTopIndex + 1), true);
    MarkForRedraw();
    return false;
  }
  if (ZARScrollBarCtrl* bar = BarAt(point)) {
    m_nOverItem = -1;
    const bool result = bar->OnMouseMove(flags, point);
    TrackMouseHover(this, flags, point);
    MarkForRedraw();
    PaintBarNow(bar);
    return result;
  }
  m_nOverItem = ItemFromPoint(point);
  if (flags & kLeftButton) m_nCurrentItem = m_nOverItem;
  if (ZARListBoxLine* line = GetLine(m_nOverItem)) line->OnMouseMove(flags, point);
  MarkForRedraw();
  return TrackMouseHover(this, flags, point);
}

bool ZARListBoxCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  for (ZARScrollBarCtrl* bar : {static_cast<ZARScrollBarCtrl*>(m_pVScroll),
                                static_cast<ZARScrollBarCtrl*>(m_pHScroll)})
    if (bar->IsPointInControl(point)) {
      const bool result = bar->OnLButtonDblClk(flags, point);
      MarkForRedraw();
      return result;
    }
  if (ZARListBoxLine* line = GetLine(ItemFromPoint(point))) line->OnLButtonDblClk(flags, point);
  return false;
}

bool ZARListBoxCtrl::OnMouseWheel(unsigned flags, short delta, ZARPoint point) {
  if (!m_pVScroll->IsVisible()) return false;
  if (ZARListBoxLine* line = GetLine(m_nOverItem)) line->OnMouseWheel(flags, delta, point);
  if (delta > -120 && delta < 120) return true;
  const int last = std::max(0, GetCount() - GetDisplayedItems());
  // One line per event, whatever the magnitude.
  if (delta <= -120)
    m_nTopIndex = std::min(m_nTopIndex + 1, last);
  else
    m_nTopIndex = std::max(m_nTopIndex - 1, 0);
  m_pVScroll->SetPosition(static_cast<float>(m_nTopIndex), true);
  MarkForRedraw();
  return false;
}

// --- keys --------------------------------------------------------------------------------------

bool ZARListBoxCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  // The current line gets the key first, and false from it ends the handling here, before the
  // modifier flags are touched. OnKeyUp works alike.
  if (ZARListBoxLine* line = GetLine(m_nCurrentItem))
    if (!line->OnKeyDown(key, repeatCount, flags)) return false;
  // Taken once, before a handler runs: deselecting forgets the current item, and the handlers
  // still need the old one as the start of a step or a range.
  const int c = m_nCurrentItem, n = GetCount(), d = GetDisplayedItems();
  switch (key) {
    case kShift: m_bShiftDown = true; return false;
    case kControl: m_bCtrlDown = true; return false;
    case kSpace:
      if (IsMultipleSelection()) return false;
      SetCurSel(c);
      InvalidatePaintCache();
      MarkForRedraw();
      return false;
    case kUp: return KeyUp(c, n, d);
    case kDown: return KeyDown(c, n, d);
    case kHome: return KeyHome(c, n, d);
    case kEnd: return KeyEnd(c, n, d);
    case kPageUp: return KeyPageUp(c, n, d);
    case kPageDown: return KeyPageDown(c, n, d);
    case kLeft: return KeyHorizontal(false);
    case kRight: return KeyHorizontal(true);
    default: return true;
  }
}

// The row handlers set m_nTopIndex first and finish here; false reports the key as used. Page Down
// in a single-selection list may overshoot the index: from item 17 of 20 with 5 displayed it
// writes 18, and the bar's clamp brings that back to 15.
bool ZARListBoxCtrl::KeyTail() {
  m_pVScroll->SetPosition(static_cast<float>(m_nTopIndex), true);
  InvalidatePaintCache();
  MarkForRedraw();
  return false;
}

// Callers read wasSelected before they call DeselectAll, which would lose the answer, and come
// here with the selection cleared. The argument beside is the target's neighbour on the side of
// from, which keeps the target out of the range being deselected. Shift+Home from item 5 leaves
// item 0 alone selected if it was selected before, and otherwise selects 5 to 0.
void ZARListBoxCtrl::ShiftSelectTo(int from, int target, bool wasSelected, int beside) {
  if (wasSelected) {
    // Back onto a selected end: it stays selected alone.
    SetSel(target, true, nullptr);
    SelItemRange(from, beside, false);
  } else {
    SelItemRange(from, target, true);
  }
}

bool ZARListBoxCtrl::KeyUp(int c, int n, int d) {
  if (c == -1) {
    m_nTopIndex = n - d;
    if (IsMultipleSelection())
      SetUserSelection(n - 1, true, nullptr);
    else
      SetCurSel(n - 1);
  } else if (c == 0) {
    OverShoot();
  } else if (!IsMultipleSelection()) {
    if (m_nTopIndex > c - 1) --m_nTopIndex;
    SetCurSel(c - 1);
  } else if (!m_bShiftDown) {
    if (m_nTopIndex > c - 1) --m_nTopIndex;
    DeselectAll();
    SetUserSelection(c - 1, true, nullptr);
  } else {
    if (c - 1 < m_nTopIndex) --m_nTopIndex;
    // Back over a selected item: the one left behind is deselected.
    if (IsSelected(c - 1))
      SetUserSelection(c, false, nullptr);
    else
      SetUserSelection(c - 1, true, nullptr);
    // Set by hand because the shrinking branch acts on c, the item left behind, while the current
    // item has to move on to c - 1. If 3 to 6 are selected and 6 is current, Shift+Up deselects 6
    // and makes 5 current.
    m_nCurrentItem = c - 1;
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyDown(int c, int n, int d) {
  if (c == -1) {
    m_nTopIndex = 0;
    if (IsMultipleSelection())
      SetUserSelection(0, true, nullptr);
    else
      SetCurSel(0);
  } else if (c >= n - 1) {
    OverShoot();
  } else if (!IsMultipleSelection()) {
    // The last visible row is m_nTopIndex + d - 1. With top index 3 and 5 displayed that is 7, so
    // a step from 7 to 8 raises the top index to 4.
    if (c + 1 > m_nTopIndex + d - 1) ++m_nTopIndex;
    SetCurSel(c + 1);
  } else if (!m_bShiftDown) {
    if (c + 1 > m_nTopIndex + d - 1) ++m_nTopIndex;
    DeselectAll();
    SetUserSelection(c + 1, true, nullptr);
  } else {
    if (c + 1 > m_nTopIndex + d - 1) ++m_nTopIndex;
    if (IsSelected(c + 1))
      SetUserSelection(c, false, nullptr);
    else
      SetUserSelection(c + 1, true, nullptr);
    m_nCurrentItem = c + 1;
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyHome(int c, int, int) {
  if (!IsMultipleSelection()) {
    if (c == 0) {
      OverShoot();
    } else {
      m_nTopIndex = 0;
      SetCurSel(0);
    }
  } else if (c == -1 || !m_bShiftDown) {
    m_nTopIndex = 0;
    DeselectAll();
    SetUserSelection(0, true, nullptr);
  } else if (c == 0) {
    OverShoot();
  } else {
    m_nTopIndex = 0;
    const bool wasSelected = IsSelected(0);
    DeselectAll();
    ShiftSelectTo(c, 0, wasSelected, 1);
    m_nCurrentItem = 0;
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyEnd(int c, int n, int d) {
  if (c == n - 1) {
    OverShoot();
  } else if (!IsMultipleSelection()) {
    m_nTopIndex = n - d;
    SetCurSel(n - 1);
  } else if (c == -1 || !m_bShiftDown) {
    m_nTopIndex = n - d;
    DeselectAll();
    SetUserSelection(n - 1, true, nullptr);
  } else {
    m_nTopIndex = n - d;
    const bool wasSelected = IsSelected(n - 1);
    DeselectAll();
    ShiftSelectTo(c, n - 1, wasSelected, n - 2);
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyPageUp(int c, int, int d) {
  if (c == 0) {
    OverShoot();
    return KeyTail();
  }
  // From item 12 with 5 displayed this lands on 7, which also becomes the top row; from item 3, or
  // with no current item, it lands on 0.
  const int t = std::max(c - d, 0);
  m_nTopIndex = t;
  if (!IsMultipleSelection()) {
    SetCurSel(t);
  } else if (c == -1 || !m_bShiftDown) {
    DeselectAll();
    SetUserSelection(t, true, nullptr);
  } else {
    const bool wasSelected = IsSelected(t);
    DeselectAll();
    ShiftSelectTo(c, t, wasSelected, t + 1);
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyPageDown(int c, int n, int d) {
  if (c == n - 1) {
    OverShoot();
    return KeyTail();
  }
  const int t = std::min(c + d, n - 1);
  if (!IsMultipleSelection()) {
    m_nTopIndex = c + 1;
    SetCurSel(t);
    return KeyTail();
  }
  // Puts the item after c at the top unless that comes close to the end. With 20 items and 5
  // displayed, c = 12 gives 13, while c = 13 already gives the last top index, 15.
  m_nTopIndex = c + 1 >= n - d - 1 ? n - d : c + 1;
  if (c == -1 || !m_bShiftDown) {
    DeselectAll();
    SetUserSelection(t, true, nullptr);
  } else {
    const bool wasSelected = IsSelected(t);
    DeselectAll();
    ShiftSelectTo(c, t, wasSelected, t - 1);
  }
  return KeyTail();
}

bool ZARListBoxCtrl::KeyHorizontal(bool right) {
  ZARRect list;
  GetListRect(&list);
  // The furthest offset is where the widest item's right end meets the list's edge: 500 pixels of
  // text in a list of 300 give 200. When the items fit, the limit is zero or less, and from offset
  // 0 neither direction can move.
  const int limit = GetMaxItemWidth() - list.Width();
  const bool can = right ? m_nFirstTextPixel < limit : m_nFirstTextPixel > 0;
  if (!can) {
    OverShoot();
    return false;
  }
  m_nFirstTextPixel = right ? std::min(m_nFirstTextPixel + kKeyPixels, limit)
                            : std::max(m_nFirstTextPixel - kKeyPixels, 0);
  m_pHScroll->SetPosition(static_cast<float>(m_nFirstTextPixel), true);
  InvalidatePaintCache();
  MarkForRedraw();
  return false;
}

bool ZARListBoxCtrl::OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) {
  if (ZARListBoxLine* line = GetLine(m_nCurrentItem))
    if (!line->OnKeyUp(key, repeatCount, flags)) return false;
  if (key == kShift) {
    m_bShiftDown = false;
    return false;
  }
  if (key == kControl) {
    m_bCtrlDown = false;
    return false;
  }
  return true;
}

// --- focus and timer ---------------------------------------------------------------------------

bool ZARListBoxCtrl::SetFocus() {
  const bool result = m_pParentDialog && m_pParentDialog->SetFocusControlID(m_nID);
  InvalidatePaintCache();
  MarkForRedraw();
  return result;
}

void ZARListBoxCtrl::LoseFocus(bool moveOn) {
  // The modifier keys' releases go to the next focus control.
  m_bShiftDown = m_bCtrlDown = false;
  InvalidatePaintCache();
  MarkForRedraw();
  ZARControl::LoseFocus(moveOn);
}

void ZARListBoxCtrl::OnKillFocus() {
  // A bar in the middle of a drag lets the pointer go; the modifier keys' releases go elsewhere.
  m_pVScroll->OnKillFocus();
  m_pHScroll->OnKillFocus();
  m_bShiftDown = m_bCtrlDown = false;
  // Drag scrolling in OnMouseMove looks at this flag and not at the button, so if it stayed set, a
  // later move above the list would scroll with no button held.
  m_bStartToDrag = false;
  InvalidatePaintCache();
  MarkForRedraw();
}

void ZARListBoxCtrl::OnTimer() {
  if (m_pVScroll->IsPointerInside())
    m_pVScroll->OnTimer();
  else if (m_pHScroll->IsPointerInside())
    m_pHScroll->OnTimer();
}
