// ZARListBoxCtrl: construction, the lines, the selection, scrolling and geometry. Input is in
// ZARListBoxCtrlInput.cpp, painting in ZARListBoxCtrlPaint.cpp, the nested scroll bars in
// ZARListBoxCtrlScroll.cpp.
#include "controls/ZARListBoxCtrl.h"

#include <algorithm>
#include <memory>

#include "app/ZARApplication.h"
#include "controls/ZARControlFactory.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"
#include "render/ZARFont.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(ListBox) {
  factory.Register(ZARListBoxCtrl::kTypeCode, &ZARListBoxCtrl::CreateFromResource);
}

// --- ZARListBoxLine ----------------------------------------------------------------------------

ZARListBoxLine::ZARListBoxLine(ZARListBoxCtrl* owner, const unsigned short* text)
    : m_strText(text), m_pOwner(owner) {}

ZARListBoxLine::ZARListBoxLine(ZARListBoxCtrl* owner) : m_pOwner(owner) {}

ZARListBoxLine::ZARListBoxLine(const ZARListBoxLine& other)
    : m_strText(other.m_strText), m_pOwner(other.m_pOwner) {}

ZARListBoxLine& ZARListBoxLine::operator=(const ZARListBoxLine& other) {
  m_strText = other.m_strText;
  return *this;
}

bool ZARListBoxLine::operator==(const ZARListBoxLine& other) const {
  return m_strText == other.m_strText;
}

ZARListBoxLine::~ZARListBoxLine() = default;

// Without an owner or a font the width is 0, so such a line never widens the horizontal scroll
// range.
int ZARListBoxLine::GetItemWidth() {
  const ZARFont* font = m_pOwner ? m_pOwner->GetFont() : nullptr;
  if (!font) return 0;
  int width = 0;
  for (int i = 0; i < m_strText.GetLength(); ++i) width += font->GetCharWidthA(m_strText[i]);
  return width;
}

bool ZARListBoxLine::OnLButtonDown(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnLButtonUp(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnLButtonDblClk(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnRButtonDown(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnRButtonUp(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnMouseMove(unsigned, ZARPoint) { return true; }
bool ZARListBoxLine::OnMouseWheel(unsigned, short, ZARPoint) { return true; }
bool ZARListBoxLine::OnSysKeyDown(unsigned, unsigned, unsigned) { return true; }
bool ZARListBoxLine::OnKeyDown(unsigned, unsigned, unsigned) { return true; }
bool ZARListBoxLine::OnKeyUp(unsigned, unsigned, unsigned) { return true; }
bool ZARListBoxLine::OnChar(unsigned, unsigned, unsigned) { return true; }

// Only marks the owner's widest width as stale; the walk over all lines waits until
// CurrentMaxItemWidth is asked, so changing many texts in a row costs one walk.
void ZARListBoxLine::SetText(const unsigned short* text) {
  m_strText = text;
  if (m_pOwner) m_pOwner->ItemWidthsChanged();
}

// --- construction ------------------------------------------------------------------------------

ZARListBoxCtrl::ZARListBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                               int textAlign, int flags)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, flags) {
  // Must come first: the division below needs the item height that Init sets, and SetItemHeight
  // keeps it at 1 or more.
  Init();
  const int h = m_nItemHeight;
  const int n = (rect.bottom - (rect.top + 2)) / h;
  m_listRect.SetRect(rect.left + 4, rect.top + 2, rect.right - 2, rect.top + h * n);
  SwapInvertedListRect();
}

ZARListBoxCtrl::ZARListBoxCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {
  Init();
  // Uses m_rect, which the base class has filled from the record, with the same insets as
  // SetControlPos and no rounding to whole lines.
  m_listRect.SetRect(m_rect.left + 4, m_rect.top + 2, m_rect.right - 2, m_rect.bottom - 3);
  SwapInvertedListRect();
}

ZARListBoxCtrl::ZARListBoxCtrl(ZARControl* old) : ZARControl(old) {
  Init();
  m_listRect.SetRect(m_rect.left + 4, m_rect.top + 2, m_rect.right - 2, m_rect.bottom - 3);
  SwapInvertedListRect();
}

void ZARListBoxCtrl::Init() {
  // The selection always holds at least one entry, -1 standing for "none", because GetCurSel and
  // others read m_selection[0] without a size check.
  m_selection.Add(-1);
  SetItemHeight(m_pFont ? m_pFont->GetFontHeight() + 1 : 1);
  // Owned here until both exist: a constructor that throws runs no destructor.
  std::unique_ptr<TListBoxVScroll> vertical(new TListBoxVScroll(this));
  std::unique_ptr<TListBoxHScroll> horizontal(new TListBoxHScroll(this));
  // Both pointers are set from here on. GetListRect and everything built on it, such as
  // GetDisplayedItems, dereference them and so cannot be called earlier.
  m_pVScroll = vertical.release();
  m_pHScroll = horizontal.release();
}

// The insets can turn a very small rectangle inside out: a control 4 wide gets left + 4 and right
// - 2, that is, a left edge 2 beyond the right one.
void ZARListBoxCtrl::SwapInvertedListRect() {
  if (m_listRect.left > m_listRect.right) std::swap(m_listRect.left, m_listRect.right);
  if (m_listRect.top > m_listRect.bottom) std::swap(m_listRect.top, m_listRect.bottom);
}

ZARControl* ZARListBoxCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARListBoxCtrl(dialog, file, 0));
}

ZARListBoxCtrl::~ZARListBoxCtrl() {
  for (int i = 0; i < m_lines.GetSize(); ++i) delete m_lines[i];
  m_lines.RemoveAll();
  delete m_pVScroll;
  delete m_pHScroll;
}

void ZARListBoxCtrl::DestroyControl() {
  // A drag of a nested bar holds the pointer confined until the bar lets go.
  m_pVScroll->DestroyControl();
  m_pHScroll->DestroyControl();
  ZARControl::DestroyControl();
}

void ZARListBoxCtrl::SetParentDialog(ZARDialog* dialog) {
  ZARControl::SetParentDialog(dialog);
  // The dialog does not know the bars, so a change of parent reaches them only through the list
  // box.
  m_pVScroll->SetParentDialog(dialog);
  m_pHScroll->SetParentDialog(dialog);
}

void ZARListBoxCtrl::GetText(unsigned short* buffer, int size) const {
  ZARControl::GetText(buffer, size);
}

bool ZARListBoxCtrl::HandlesFocus() const { return IsVisible() && IsEnabled(); }
bool ZARListBoxCtrl::IsCommandControl() const { return true; }

void ZARListBoxCtrl::OverShoot() { MessageBeep(0); }

// --- items -------------------------------------------------------------------------------------

ZARListBoxLine* ZARListBoxCtrl::GetLine(int index) const {
  return IsItemValid(index) ? m_lines[index] : nullptr;
}

int ZARListBoxCtrl::AddItem(const unsigned short* text) {
  const int count = GetCount();
  // The binary search relies on the lines being in order already. It runs only for a text strictly
  // between the first and the last line, which also means that there are at least two lines and
  // mid is set by at least one probe.
  if (IsSorted() && count > 0) {
    const ZARString key(text);
    if (key > m_lines[0]->GetString() && key < m_lines[count - 1]->GetString()) {
      int lo = 0, hi = count, mid = 0;
      while (hi - lo > 1) {
        mid = (lo + hi) / 2;
        if (m_lines[mid]->GetString() > key)
          hi = mid;
        else
          lo = mid;
      }
      // mid is the last line probed, next to the gap, and one more comparison picks the side. For
      // d in a, c, e, g the probes are e, then c; d is greater than c, so it goes to index 2. A
      // text equal to the probed line goes before it.
      return InsertNewLine(key > m_lines[mid]->GetString() ? mid + 1 : mid, text);
    }
    // Smaller than or equal to the first line: to the front. What is left is not below the last
    // line, and the append further down keeps the order.
    if (!(key > m_lines[0]->GetString())) return InsertNewLine(0, text);
  }
  // Through the virtual append, which a derived list may refuse.
  ZARListBoxLine* line = new ZARListBoxLine(this, text);
  const int at = AddItem(static_cast<const ZARListBoxLine*>(line));
  if (at == -1) delete line;
  return at;
}

int ZARListBoxCtrl::AddItem(const ZARListBoxLine* line) {
  if (!line) return -1;
  // The caller hands the line over; the list box deletes it with itself.
  AddItemToList(-1, const_cast<ZARListBoxLine*>(line));
  UpdateScrollRanges();
  MarkForRedraw();
  return GetCount() - 1;
}

int ZARListBoxCtrl::InsertItem(int index, const unsigned short* text) {
  if (index > GetCount() || index < -1) return -1;
  // Leads to the text version of AddItem, so -1 in a sorted list means the sorted place, not the
  // end.
  if (index == -1) return AddItem(text);
  return InsertNewLine(index, text);
}

int ZARListBoxCtrl::InsertNewLine(int index, const unsigned short* text) {
  ZARListBoxLine* line = new ZARListBoxLine(this, text);
  const int at = InsertItem(index, line);
  if (at == -1) delete line;  // a derived class refused it
  return at;
}

int ZARListBoxCtrl::InsertItem(int index, const ZARListBoxLine* line) {
  if (!line) return -1;
  if (index > GetCount() || index < -1) return -1;  // not taken: the caller keeps the line
  if (index == -1) return AddItem(line);
  AddItemToList(index, const_cast<ZARListBoxLine*>(line));
  // The hovered, current and selected indices at or after the new line move up by one, so that
  // they go on naming the same lines: an insertion at 2 turns the selection 1, 3 into 1, 4. The -1
  // entries stay, as index is 0 or more here.
  if (m_nOverItem >= index) ++m_nOverItem;
  if (m_nCurrentItem >= index) ++m_nCurrentItem;
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] >= index) ++m_selection[i];
  UpdateScrollRanges();
  MarkForRedraw();
  return index;
}

int ZARListBoxCtrl::DeleteItem(int index) {
  if (!IsItemValid(index)) return -1;
  RemoveItemFromList(index);
  if (m_nOverItem >= index) --m_nOverItem;
  if (m_nCurrentItem >= index) --m_nCurrentItem;
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] >= index) --m_selection[i];
  const int count = GetCount(), displayed = GetDisplayedItems();
  // Pulls the view back so that no gap opens below the last line: with 4 lines shown, top index 6
  // and 10 items, a deletion leaves 9, which is less than 6 + 4, and the top becomes 5.
  if (count < m_nTopIndex + displayed) SetTopIndex(std::max(0, count - displayed));
  if (IsMultipleSelection()) {
    // Two selected neighbours may now name the same item.
    TArray<int> unique;
    for (int i = 0; i < m_selection.GetSize(); ++i) {
      bool seen = false;
      for (int k = 0; k < unique.GetSize() && !seen; ++k) seen = unique[k] == m_selection[i];
      if (!seen) unique.Add(m_selection[i]);
    }
    m_selection.Copy(unique);
    UpdateSelected();
  }
  MarkForRedraw();
  return count;
}

void ZARListBoxCtrl::ResetContent() {
  for (int i = 0; i < m_lines.GetSize(); ++i) delete m_lines[i];
  m_lines.RemoveAll();
  m_nMaxItemWidth = 0;
  m_bMaxWidthStale = false;
  // Back to the single -1 entry that Init sets up. No selection notification is sent.
  m_selection.RemoveAll();
  m_selection.Add(-1);
  m_nCurrentItem = -1;
  InvalidatePaintCache();
  MarkForRedraw();
}

int ZARListBoxCtrl::AddItemListFromResource(int stringId) {
  // The lookup copies at most as many units as asked, without a terminator when the string is
  // longer: one unit is kept for it.
  unsigned short buffer[kResourceListUnits] = {0};
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  // A failed lookup is treated as an empty string, which still adds one empty item, because the
  // loop adds a piece before it tests for more.
  if (!app || !app->GetString(stringId, buffer, kResourceListUnits - 1)) buffer[0] = 0;
  buffer[kResourceListUnits - 1] = 0;
  int added = 0;
  unsigned short* piece = buffer;
  for (;;) {
    unsigned short* end = piece;
    while (*end && *end != u'|') ++end;
    // Read before the separator is overwritten by the terminator. A separator followed by the end
    // or by another separator finishes the list: "a|b|" gives two items, "a||b" only the first.
    const bool more = *end == u'|' && end[1] != 0 && end[1] != u'|';
    *end = 0;
    AddItem(piece);
    ++added;
    if (!more) break;
    piece = end + 1;
  }
  return added;
}

// Changes only the array and the widest width. Shifting the selection, the scroll ranges and the
// redraw are left to AddItem and InsertItem.
void ZARListBoxCtrl::AddItemToList(int index, ZARListBoxLine* line) {
  if (!line) return;
  if (index >= 0 && index < GetCount())
    m_lines.InsertAt(index, line);
  else
    m_lines.Add(line);
  // The widest item can only grow by an addition: no walk over every line.
  const int width = line->GetItemWidth();
  if (width > m_nMaxItemWidth) m_nMaxItemWidth = width;
}

void ZARListBoxCtrl::RemoveItemFromList(int index) {
  if (!IsItemValid(index)) return;
  ZARListBoxLine* line = m_lines[index];
  // Measured while the line still exists. Only the loss of a line at least as wide as the stored
  // maximum makes a walk over the others necessary.
  const int width = line->GetItemWidth();
  delete line;
  m_lines.RemoveAt(index);
  if (width >= m_nMaxItemWidth) ComputeMaxItemWidth();
}

int ZARListBoxCtrl::ComputeMaxItemWidth() {
  int widest = 0;
  for (int i = 0; i < m_lines.GetSize(); ++i) widest = std::max(widest, m_lines[i]->GetItemWidth());
  m_nMaxItemWidth = widest;
  m_bMaxWidthStale = false;
  return widest;
}

int ZARListBoxCtrl::CurrentMaxItemWidth() {
  return m_bMaxWidthStale ? ComputeMaxItemWidth() : m_nMaxItemWidth;
}

// Returns the stored width as it is; CurrentMaxItemWidth is the one that looks at the stale mark.
int ZARListBoxCtrl::GetMaxItemWidth() { return m_nMaxItemWidth; }

void ZARListBoxCtrl::GetItem(int index, ZARString* text) const {
  if (text && IsItemValid(index)) *text = m_lines[index]->GetString();
}

// Searches from start + 1 to the end, then from 0 up to and including start. The start item is
// thus tested last, and repeated calls fed with the previous result cycle through items of equal
// text.
int ZARListBoxCtrl::FindItem(int start, const unsigned short* text) const {
  const int count = GetCount();
  if (start > count || !text) return -1;
  for (int i = start + 1; i < count; ++i)
    if (m_lines[i]->GetString().CompareNoCase(text) == 0) return i;
  for (int i = 0; i <= start && i < count; ++i)
    if (m_lines[i]->GetString().CompareNoCase(text) == 0) return i;
  return -1;
}

int ZARListBoxCtrl::SelectItem(int start, const unsigned short* text) {
  const int found = FindItem(start, text);
  if (found != -1) SetUserSelection(found, true, nullptr);
  return found;
}

void ZARListBoxCtrl::DrawAllItems() {
  // Without this the next paint would skip the lines whose look has not changed.
  InvalidatePaintCache();
  MarkForRedraw();
}

// The vertical range counts lines, the horizontal one pixels: 10 items with 4 shown give 0 to 6,
// and a widest item of 300 in a list 200 wide gives 0 to 100. A direction in which everything fits
// keeps its old range.
void ZARListBoxCtrl::UpdateScrollRanges() {
  const int count = GetCount(), displayed = GetDisplayedItems();
  if (count > displayed) {
    m_pVScroll->SetPageMagnitude(static_cast<float>(displayed));
    m_pVScroll->SetRange(0.0f, static_cast<float>(count - displayed));
  }
  ZARRect list;
  GetListRect(&list);
  const int w = list.Width(), widest = GetMaxItemWidth();
  if (w < widest) {
    m_pHScroll->SetPageMagnitude(static_cast<float>(w));
    m_pHScroll->SetRange(0.0f, static_cast<float>(widest - w));
  }
}

// --- selection ---------------------------------------------------------------------------------

bool ZARListBoxCtrl::IsSelected(int index) const {
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] == index) return true;
  return false;
}

int ZARListBoxCtrl::SetSel(int index, bool select, ZARDialog*) {
  const int count = GetCount();
  if (index < -1 || index >= count) return -1;
  // With single selection the index replaces the only entry and `select` is not looked at; -1
  // clears the selection.
  if (!IsMultipleSelection()) {
    m_nCurrentItem = index;
    m_selection[0] = index;
    return 1;
  }
  if (index == -1) {
    m_selection.RemoveAll();
    m_nCurrentItem = -1;
    // In an empty list this sets the current item to 0 for a moment; UpdateSelected then restores
    // the -1 entry and resets the current item to -1.
    if (select) {
      m_selection.SetSize(count);
      for (int i = 0; i < count; ++i) m_selection[i] = i;
      m_nCurrentItem = 0;
    }
    UpdateSelected();
    return count;
  }
  int at = -1;
  for (int i = 0; i < m_selection.GetSize() && at == -1; ++i)
    if (m_selection[i] == index) at = i;
  if (at != -1) {
    if (select) {
      m_nCurrentItem = index;
    } else {
      // The current item falls back to the last remaining entry, the one added most recently:
      // taking 7 out of 4, 1, 7 makes 1 current.
      m_selection.RemoveAt(at);
      m_nCurrentItem = -1;
      for (int i = m_selection.GetSize() - 1; i >= 0 && m_nCurrentItem == -1; --i)
        m_nCurrentItem = m_selection[i];
    }
  } else if (select) {
    // Entries stay in the order of selection, not of index. A -1 entry still in front is removed
    // by UpdateSelected below.
    m_selection.Add(index);
    m_nCurrentItem = index;
  }
  UpdateSelected();
  return 1;
}

int ZARListBoxCtrl::SetUserSelection(int index, bool select, ZARDialog* dialog) {
  const int result = SetSel(index, select, dialog);
  if (result == -1) return result;  // refused: nothing changed
  // A dialog passed by the caller takes precedence over the parent. The notification goes out for
  // every accepted call, even if the selection is the same as before.
  ZARDialog* target = dialog ? dialog : m_pParentDialog;
  if (target) target->Notify(NotifySelectionChanged, m_nID, nullptr);
  return result;
}

int ZARListBoxCtrl::SelItemRange(int from, int to, bool select) {
  // Only items: -1 inside a range would stand for all of them.
  const int lo = std::max(std::min(from, to), 0);
  const int hi = std::min(std::max(from, to), GetCount() - 1);
  // The direction matters: entries are stored in the order of selection, and with single selection
  // each call replaces the one before, so the item nearest to `to` remains. SetSel is used because
  // SetUserSelection would notify once per item.
  if (from <= to) {
    for (int i = lo; i <= hi; ++i) SetSel(i, select, nullptr);
  } else {
    for (int i = hi; i >= lo; --i) SetSel(i, select, nullptr);
  }
  m_nCurrentItem = to;
  if (m_pParentDialog) m_pParentDialog->Notify(NotifySelectionChanged, m_nID, nullptr);
  return 0;
}

// Restores the rule that the selection is never empty and that -1 appears only as its sole entry.
// The walk goes backwards because RemoveAt moves the later entries down.
void ZARListBoxCtrl::UpdateSelected() {
  if (m_selection.GetSize() == 0) m_selection.Add(-1);
  if (m_selection.GetSize() > 1)
    for (int i = m_selection.GetSize() - 1; i >= 0; --i)
      if (m_selection[i] == -1) m_selection.RemoveAt(i);
  if (m_selection[0] == -1) m_nCurrentItem = -1;
}

int ZARListBoxCtrl::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) return -1;
  SetUserSelection(index, true, nullptr);
  MarkForRedraw();
  return 0;
}

// Goes straight to SetSel, so the dialog is not notified; the same holds for SelectAll, which does
// nothing with single selection.
void ZARListBoxCtrl::DeselectAll() { SetSel(-1, false, nullptr); }

void ZARListBoxCtrl::SelectAll() {
  if (IsMultipleSelection()) SetSel(-1, true, nullptr);
}

int ZARListBoxCtrl::GetSelCount() {
  if (IsMultipleSelection()) {
    UpdateSelected();
    // The -1 entry is not a selected item and is taken off the count.
    return m_selection.GetSize() - (m_selection[0] == -1 ? 1 : 0);
  }
  return m_selection[0] != -1 ? 1 : 0;
}

// The caller's array must have room for GetSelCount() entries; they come in the order of
// selection. The version for texts has the same requirement.
void ZARListBoxCtrl::GetSelItems(int* items) {
  if (!items) return;
  const int count = GetSelCount();
  for (int i = 0; i < count; ++i) items[i] = m_selection[i];
}

void ZARListBoxCtrl::GetSelItems(ZARString* texts) {
  if (!texts) return;
  const int count = GetSelCount();
  for (int i = 0; i < count; ++i) GetItem(m_selection[i], &texts[i]);
}

// --- scrolling and geometry --------------------------------------------------------------------

int ZARListBoxCtrl::SetTopIndex(int index) {
  const int count = GetCount();
  if (index > count) return -1;
  // The last top index still fills the list: with 10 items and 4 shown, 8 becomes 6. Negative
  // values become 0, and so does any index when all items fit.
  const int top = std::clamp(index, 0, std::max(0, count - GetDisplayedItems()));
  if (top != m_nTopIndex) {
    m_nTopIndex = top;
    MarkForRedraw();
  }
  return m_nTopIndex;
}

int ZARListBoxCtrl::SetFirstTextPixel(int pixels) {
  ZARRect list;
  GetListRect(&list);
  // The limit is 2 pixels more than the hidden width: a widest item of 300 in a list 200 wide
  // scrolls up to 102.
  const int pixel = std::clamp(pixels, 0, std::max(0, GetMaxItemWidth() - list.Width() + 2));
  if (pixel != m_nFirstTextPixel) {
    m_nFirstTextPixel = pixel;
    MarkForRedraw();
  }
  return m_nFirstTextPixel;
}

int ZARListBoxCtrl::GetDisplayedItems() {
  ZARRect list;
  GetListRect(&list);
  // A partly visible line does not count, and a visible horizontal bar lowers the result: with
  // lines of 16, a height of 100 shows 6, and 85 shows 5.
  return list.Height() / m_nItemHeight;
}

void ZARListBoxCtrl::GetListRect(ZARRect* rect) {
  if (!rect) return;
  int right = m_listRect.right, bottom = m_listRect.bottom;
  if (m_pVScroll->IsVisible()) right -= kBarSpace;
  if (m_pHScroll->IsVisible()) bottom -= kBarSpace;
  rect->SetRect(m_listRect.left + 2, m_listRect.top, right - 2, bottom);
}

void ZARListBoxCtrl::GetVScrollRect(ZARRect* rect) {
  if (!rect) return;
  const ZARRect& l = m_listRect;
  rect->SetRect(l.right - 14, l.top, l.right + 1, l.bottom + 2);
  // Ends the vertical bar at l.bottom - 12, exactly where the horizontal bar begins, so the two do
  // not overlap in the corner.
  if (m_pHScroll->IsVisible()) rect->bottom -= 14;
}

void ZARListBoxCtrl::GetHScrollRect(ZARRect* rect) {
  if (!rect) return;
  const ZARRect& l = m_listRect;
  rect->SetRect(l.left - 2, l.bottom - 12, l.right + 1, l.bottom + 2);
  if (m_pVScroll->IsVisible()) rect->right -= 14;
}

void ZARListBoxCtrl::GetUnrolledListRect(ZARRect* rect) {
  if (!rect) return;
  GetListRect(rect);
  const int width = rect->Width();
  // Adds only the pixels scrolled off so far: a list 200 wide that is scrolled by 30 becomes 230
  // wide.
  if (width < GetMaxItemWidth()) rect->right = rect->left + width + m_nFirstTextPixel;
}

void ZARListBoxCtrl::GetItemRect(ZARRect* rect) {
  if (!rect) return;
  ZARRect unrolled;
  GetUnrolledListRect(&unrolled);
  // Starts at 0, 0 because a line is drawn in its own surface, not at its place in the dialog.
  rect->SetRect(0, 0, unrolled.Width() + 5, m_nItemHeight);
}

void ZARListBoxCtrl::SetListRect(ZARRect rect, bool resize) {
  m_listRect.SetRect(rect.left + 4, rect.top + 2, rect.right - 2, rect.bottom - 2);
  if (resize) SetControlPos(0, 0, rect.Width() - 2, rect.Height(), 5);
  ZARRect v, h;
  // The bar rectangles are derived from m_listRect, which therefore has to be set first.
  GetVScrollRect(&v);
  m_pVScroll->SetControlPos(v.left, v.top, v.Width(), v.Height(), 5);
  GetHScrollRect(&h);
  m_pHScroll->SetControlPos(h.left, h.top, h.Width(), h.Height(), 6);
}

void ZARListBoxCtrl::RoundRcList(ZARRect* rect, bool fromTop) {
  if (!rect) return;
  // A height of 50 with lines of 16 becomes 48. A rectangle lower than one line would become empty
  // and is given a height of 2 below.
  const int whole = m_nItemHeight * ((rect->bottom - rect->top) / m_nItemHeight);
  if (fromTop)
    rect->bottom = rect->top + whole;
  else
    rect->top = rect->bottom - whole;
  if (rect->top >= rect->bottom) rect->bottom = rect->top + 2;
}

int ZARListBoxCtrl::ItemFromPoint(ZARPoint point) {
  ZARRect r;
  GetListRect(&r);
  // Takes back the 2 pixels that GetListRect cuts off at each side, so the margins of a line can
  // be hit too; the space of a visible bar stays excluded.
  r.left -= 2;
  r.right += 2;
  if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom) return -1;
  // With lines of 16 and top index 3, a point 40 below the top is in row 2 and names item 5. The
  // empty area below the last item gives -1.
  const int item = (point.y - r.top) / m_nItemHeight + m_nTopIndex;
  return item < GetCount() ? item : -1;
}

void ZARListBoxCtrl::SetControlPos(int x, int y, int width, int height, int flags) {
  if (!(flags & PosKeepSize)) m_listRect.SetRect(x + 4, y + 2, x + width - 2, y + height - 3);
  // What was drawn last belongs to the old place, so the next paint has to redraw every visible
  // line.
  InvalidatePaintCache();
  ZARControl::SetControlPos(x, y, width, height, flags);
  // The dialog does not move the bars, so they are placed here from the updated list rectangle.
  ZARRect v, h;
  GetVScrollRect(&v);
  m_pVScroll->SetControlPos(v.left, v.top, v.Width(), v.Height(), 0);
  GetHScrollRect(&h);
  m_pHScroll->SetControlPos(h.left, h.top, h.Width(), h.Height(), 0);
}
