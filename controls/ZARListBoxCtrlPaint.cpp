// ZARListBoxCtrl: redraw marks and painting. A paint compares the state with what the last paint
// drew (the paint cache) and redraws only the lines whose look changed; a change of the top
// index, the count or the horizontal offset redraws the box and every visible line. Each line is
// drawn into a small surface of its own and copied from the horizontal offset on, which is how
// the list scrolls sideways. The scroll bars are shown and hidden here, by the count and the
// widest item.
#include <algorithm>

#include "controls/PaintPieces.h"
#include "controls/ZARListBoxCtrl.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

const CLR kTextPlain(90, 95, 125);
const CLR kTextMarked(45, 47, 62);
const CLR kBackgroundSelected(212, 215, 230);
const CLR kBackgroundFocused(250, 250, 255);
const CLR kBackgroundPlain(242, 243, 250);
const CLR kSelectedText(0, 0, 0);
constexpr float kSelectedTextOpacity = 0.7f;
// No dialog's buffer is wider: a list rectangle beyond it (read from a file) draws no lines
// rather than allocate a line surface that no window could show.
constexpr int kMaxLineWidth = 16384;

void MoveBar(ZARScrollBarCtrl* bar, const ZARRect& r) {
  bar->SetControlPos(r.left, r.top, r.Width(), r.Height(), 0);
}

}  // namespace

// Draws in the coordinates of the owner's item rectangle, on the separate line surface and not at
// the row's place in the list. The fill goes 3 pixels past the right edge to match the surface
// PaintControl makes. The text starts 4 pixels in, which PaintControl evens out by placing the
// copy 4 pixels left of the list.
void ZARListBoxLine::DrawItem(ZARTrueColorDC* dc, CLR text, CLR background) {
  if (!dc || !m_pOwner) return;
  ZARRect r;
  m_pOwner->GetItemRect(&r);
  const ZARRect fill(r.left, r.top, r.right + 3, r.bottom);
  dc->FillRect(&fill, background);
  const ZARRect area(r.left + 4, r.top, r.right + 2, r.bottom);
  dc->TextOutA(m_pOwner->GetFont(), &area, m_strText, 0, text, 0.0f);
}

void ZARListBoxCtrl::MarkForRedraw() {
  if (m_bVisible) ZARControl::MarkForRedraw();
  if (m_pVScroll && m_pVScroll->IsVisible()) m_pVScroll->MarkForRedraw();
  if (m_pHScroll && m_pHScroll->IsVisible()) m_pHScroll->MarkForRedraw();
}

unsigned char ZARListBoxCtrl::ShouldRedraw() const {
  const unsigned char own = ZARControl::ShouldRedraw();
  if (own != RedrawNone) return own;
  for (const ZARScrollBarCtrl* bar : {static_cast<const ZARScrollBarCtrl*>(m_pVScroll),
                                      static_cast<const ZARScrollBarCtrl*>(m_pHScroll)}) {
    const unsigned char status = bar ? bar->ShouldRedraw() : static_cast<unsigned char>(RedrawNone);
    // A bar that merely waits to be erased does not make the list ask for a repaint; PaintControl
    // passes over such a bar as well.
    if (status != RedrawNone && status != RedrawErase) return status;
  }
  return RedrawNone;
}

void ZARListBoxCtrl::Show(bool show) {
  if (!show) {
    m_pVScroll->Show(false);
    m_pHScroll->Show(false);
    ZARControl::Show(false);
    return;
  }
  const int n = GetCount(), d = GetDisplayedItems();
  if (n > d) {
    m_pVScroll->SetPageMagnitude(static_cast<float>(d));
    m_pVScroll->SetRange(0.0f, static_cast<float>(n - d));
    // Pulls the view back when it would end in empty rows. With 20 items, 5 displayed and top
    // index 17, 3 rows would be left, so the top index returns to 15.
    if (n - m_nTopIndex < d) SetTopIndex(n - d);
    InvalidatePaintCache();
    MarkForRedraw();
  } else {
    m_nTopIndex = 0;
  }
  ZARRect list;
  GetListRect(&list);
  const int w = list.Width(), widest = GetMaxItemWidth();
  if (w < widest) {
    m_pHScroll->SetPageMagnitude(static_cast<float>(w * 0.1));
    m_pHScroll->SetRange(0.0f, static_cast<float>(widest - w));
    // The same sideways: with a widest item of 500, a list of 300 and an offset of 250, 250 pixels
    // remain, so the offset returns to 200.
    if (widest - m_nFirstTextPixel < w) SetFirstTextPixel(widest - w);
    InvalidatePaintCache();
    MarkForRedraw();
  } else {
    m_nFirstTextPixel = 0;
  }
  ZARControl::Show(true);
}

void ZARListBoxCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  // Both calls are needed: PaintControl returns early while the cache matches, and it draws rows
  // only under a redraw status. The border goes first because its background erase covers the
  // whole control and would wipe rows drawn before it.
  InvalidatePaintCache();
  MarkForRedraw();
  PaintBorder(dc);
  PaintControl(dc);
}

void ZARListBoxCtrl::PaintBorder(ZARTrueColorDC* dc) {
  if (!dc || !zar::paint::IsPaintable(m_rect)) return;
  const ZARRect& r = m_rect;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &r);
  const int across = r.right - r.left - 3, down = r.bottom - r.top;
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.top + 1), across, CLR(221, 221, 231));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.top), across, CLR(246, 245, 248));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.bottom - 1), across, CLR(29, 27, 15));
  dc->DrawVerticalLineRelative(ZARPoint(r.left, r.top + 1), down - 2, CLR(246, 245, 248));
  dc->DrawVerticalLineRelative(ZARPoint(r.left + 1, r.top + 2), down - 4, CLR(221, 221, 230));
  dc->DrawVerticalLineRelative(ZARPoint(r.right - 1, r.top + 1), down - 2, CLR(29, 26, 15));
}

// The focus and the item texts are not compared, so code that changes them must call
// InvalidatePaintCache. The selection is compared in order: {2, 5} against {5, 2} counts as a
// change, though the row test in PaintControl then finds no row whose selection differs.
bool ZARListBoxCtrl::CacheMatches() const {
  const SPaintCache& c = m_cache;
  if (c.topIndex != m_nTopIndex || c.count != GetCount() || c.firstTextPixel != m_nFirstTextPixel ||
      c.overItem != m_nOverItem || c.currentItem != m_nCurrentItem ||
      c.selection.GetSize() != m_selection.GetSize())
    return false;
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (c.selection[i] != m_selection[i]) return false;
  return true;
}

void ZARListBoxCtrl::PaintControl(ZARTrueColorDC* dc) {
  if (CacheMatches()) return;
  if (!m_pVScroll || !m_pHScroll) return;
  if (!dc || !zar::paint::IsPaintable(m_rect)) {
    // Drops the request but leaves the cache alone, so the next paint that can draw still compares
    // with what was really drawn.
    m_nRedraw = RedrawNone;
    return;
  }

  // Which scroll bars the items need.
  const int count = GetCount();
  ZARRect v, h;
  // Bars no longer needed are hidden before missing ones are shown. Each change also moves the
  // other bar, because the strip measured for it may differ once its neighbour has come or gone.
  if (count <= GetDisplayedItems() && m_pVScroll->IsVisible()) {
    m_pVScroll->Show(false);
    GetHScrollRect(&h);
    MoveBar(m_pHScroll, h);
  }
  if (CurrentMaxItemWidth() <= m_listRect.right - m_listRect.left && m_pHScroll->IsVisible()) {
    m_pHScroll->Show(false);
    GetVScrollRect(&v);
    MoveBar(m_pVScroll, v);
  }
  if (count > GetDisplayedItems() && !m_pVScroll->IsVisible()) {
    m_pVScroll->Show(true);
    GetVScrollRect(&v);
    MoveBar(m_pVScroll, v);
    GetHScrollRect(&h);
    MoveBar(m_pHScroll, h);
  }
  // Read after the vertical bar is settled, so that the width test for the horizontal bar works
  // with the list as it now stands.
  ZARRect list;
  GetListRect(&list);
  if (GetMaxItemWidth() > list.Width() && !m_pHScroll->IsVisible()) {
    m_pHScroll->Show(true);
    GetHScrollRect(&h);
    MoveBar(m_pHScroll, h);
    GetVScrollRect(&v);
    MoveBar(m_pVScroll, v);
  }

  ZARRect item;
  GetItemRect(&item);
  item.right += 3;
  if (list.Width() > kMaxLineWidth) {
    m_nRedraw = RedrawNone;
    return;
  }
  ZARTrueColorDC line(&item);
  // Starts as the whole line surface; its left edge then moves by the horizontal offset, so an
  // offset of 40 leaves the first 40 pixels of each row out of the copy.
  ZARRect source = item;
  source.left += m_nFirstTextPixel;

  const bool sameRows = m_cache.topIndex == m_nTopIndex && m_cache.count == count &&
                        m_cache.firstTextPixel == m_nFirstTextPixel;
  // After a scroll or a change of the count the box is cleared first: the loop below draws no rows
  // past the last item, and old text would stay there.
  if (!sameRows) DrawItemBox(dc);

  if (m_bVisible &&
      (m_nRedraw == RedrawContents || m_nRedraw == RedrawFull || m_nRedraw == RedrawNever)) {
    // Read again, since the horizontal bar may have been shown after the first reading.
    GetListRect(&list);
    list.left -= 4;
    list.right += 3;
    const int top = std::max(m_nTopIndex, 0), displayed = GetDisplayedItems();
    const auto inCache = [this](int i) {
      for (int k = 0; k < m_cache.selection.GetSize(); ++k)
        if (m_cache.selection[k] == i) return true;
      return false;
    };
    for (int i = top; i < top + displayed && i < count; ++i) {
      if (sameRows) {
        // When the hover moves from row 3 to row 5, this picks just those two, one to lose its
        // mark and one to get it. The current item is handled alike, while the selection is
        // compared for each visible row.
        const bool over = m_cache.overItem != m_nOverItem && (i == m_cache.overItem || i == m_nOverItem);
        const bool selection = inCache(i) != IsSelected(i);
        const bool current =
            m_cache.currentItem != m_nCurrentItem && (i == m_cache.currentItem || i == m_nCurrentItem);
        if (!over && !selection && !current) continue;
      }
      CLR text, background;
      SetColors(i, text, background);
      DrawRow(&line, i, text, background);
      const int y = list.top + (i - top) * m_nItemHeight;
      const ZARRect target(list.left, y, list.right, y + m_nItemHeight);
      line.BlitToTrueColor(dc, &target, &source, ZARTrueColorDC::CopyNormal);
    }
  }

  m_nRedraw = RedrawNone;
  for (ZARScrollBarCtrl* bar : {static_cast<ZARScrollBarCtrl*>(m_pVScroll),
                                static_cast<ZARScrollBarCtrl*>(m_pHScroll)}) {
    const unsigned char status = bar->ShouldRedraw();
    if (status == RedrawContents || status == RedrawFull || status == RedrawNever)
      bar->PaintControl(dc);
  }

  m_cache.topIndex = m_nTopIndex;
  m_cache.count = count;
  m_cache.firstTextPixel = m_nFirstTextPixel;
  m_cache.selection.Copy(m_selection);
  m_cache.currentItem = m_nCurrentItem;
  m_cache.overItem = m_nOverItem;
}

// There is no range check: row must be a valid index, which PaintControl's loop ensures by keeping
// it from 0 to count - 1.
void ZARListBoxCtrl::DrawRow(ZARTrueColorDC* dc, int row, CLR text, CLR background) {
  m_lines[row]->DrawItem(dc, text, background);
}

void ZARListBoxCtrl::SetColors(int item, CLR& text, CLR& background) {
  // Validity is tested first because IsSelected counts -1 as present when nothing is selected.
  const bool selected = IsItemValid(item) && IsSelected(item);
  text = kTextPlain;
  if (item == m_nCurrentItem || item == m_nOverItem || selected) text = kTextMarked;
  if (selected)
    background = kBackgroundSelected;
  else
    background = HasFocus() ? kBackgroundFocused : kBackgroundPlain;
}

// The box stops at the edges of the visible bars, since PaintControl repaints a bar only when it
// is marked and a fill across it could stay on show.
void ZARListBoxCtrl::DrawItemBox(ZARTrueColorDC* dc) {
  if (!dc) return;
  const ZARRect& l = m_listRect;
  ZARRect box(l.left - 2, l.top, l.right + 1, l.bottom + 2);
  if (m_pVScroll->IsVisible()) {
    ZARRect bar;
    m_pVScroll->GetControlRect(&bar);
    box.right = bar.left;
  }
  if (m_pHScroll->IsVisible()) {
    ZARRect bar;
    m_pHScroll->GetControlRect(&bar);
    box.bottom = bar.top;
  }
  dc->FillRect(&box, HasFocus() ? kBackgroundFocused : kBackgroundPlain);
  if (m_pParentDialog) m_pParentDialog->InvalidateRect(&box);
}

void ZARListBoxCtrl::DrawSelectedItemBox(ZARTrueColorDC* dc) {
  if (!dc) return;
  const ZARRect box(m_rect.left + 2, m_rect.top + 2, m_rect.right - 3,
                    m_rect.top + 2 + m_nItemHeight);
  dc->FillRect(&box, HasFocus() ? kBackgroundFocused : kBackgroundPlain);
  DrawSelectedItem(dc, &box);
}

// Rebuilds m_strText from empty, so repeated calls do not pile up text; with a null dc or rect it
// does that and draws nothing. Items come in the order of m_selection. In a multiple-selection
// list each one, the last too, is followed by the separator, as in "A; B; ".
void ZARListBoxCtrl::DrawSelectedItem(ZARTrueColorDC* dc, const ZARRect* rect) {
  m_strText.Empty();
  for (int i = 0; i < m_selection.GetSize(); ++i) {
    const ZARListBoxLine* line = GetLine(m_selection[i]);
    if (!line) continue;
    m_strText += line->GetString();
    if (IsMultipleSelection()) m_strText += ZARString("; ");
  }
  if (dc && rect) dc->TextOutA(m_pFont, rect, m_strText, 0, kSelectedText, kSelectedTextOpacity);
}
