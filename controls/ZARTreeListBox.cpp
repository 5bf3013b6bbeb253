#include "controls/ZARTreeListBox.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "controls/ZARControlFactory.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

ZAR_CONTROL_FAMILY(TreeListBox) {
  factory.Register(ZARTreeListBox::kTypeCode, &ZARTreeListBox::CreateFromResource);
}

namespace {

constexpr float kTextIntensity = 0.7f;
constexpr unsigned kLeft = 0x25, kRight = 0x27, kAdd = 0x6B, kSubtract = 0x6D;

// Parts of picture 123.
enum { kVertical = 0, kBranch = 1, kBoxEmpty = 2, kBoxCollapsed = 3, kBoxExpanded = 4,
       kLastBranch = 5, kLastOffset = 4 };
// Parts of picture 124.
enum { kNodeIcon = 0, kLeafIcon = 1 };

void Put(ZARTrueColorDC* dc, int number, int part, const ZARRect& rect) {
  ZARPicture picture(static_cast<unsigned>(number), static_cast<unsigned>(part));
  dc->CopyPicture(&picture, &rect, ZARTrueColorDC::CopyNormal);
}

ZARTreeListBoxLine* CopyOf(const ZARTreeListBoxLine* item) {
  if (item->IsNode()) return new ZARTreeListBoxNode(*static_cast<const ZARTreeListBoxNode*>(item));
  return new ZARTreeListBoxLine(*item);
}

// Deletes an item (a node after its children).
void Delete(ZARTreeListBoxLine* item) {
  if (item->IsNode()) static_cast<ZARTreeListBoxNode*>(item)->EmptyNode();
  delete item;
}

// Depth-first: the first item of the list, or below one of its nodes, whose text matches.
ZARTreeListBoxLine* FindIn(const TArray<ZARTreeListBoxLine*>& items, const unsigned short* text) {
  if (!text) return nullptr;
  for (int i = 0; i < items.GetSize(); ++i) {
    ZARTreeListBoxLine* item = items[i];
    if (item->GetString().CompareNoCase(text) == 0) return item;
    if (item->IsNode())
      if (ZARTreeListBoxLine* found = static_cast<ZARTreeListBoxNode*>(item)->FindItemInEntireList(text))
        return found;
  }
  return nullptr;
}

// Removes the first item of the list that is the item, else asks each node in turn.
bool RemoveFrom(TArray<ZARTreeListBoxLine*>* items, ZARTreeListBoxLine* item) {
  for (int i = 0; i < items->GetSize(); ++i)
    if ((*items)[i] == item) {
      items->RemoveAt(i);
      Delete(item);
      return true;
    }
  for (int i = 0; i < items->GetSize(); ++i)
    if ((*items)[i]->IsNode() && static_cast<ZARTreeListBoxNode*>((*items)[i])->RemoveItemFromList(item))
      return true;
  return false;
}

}  // namespace

// --- items -------------------------------------------------------------------------------------

ZARTreeListBoxLine::~ZARTreeListBoxLine() = default;

void ZARTreeListBoxLine::AddItemToList(ZARTreeListBox* tree, TArray<ZARListBoxLine*>* rows,
                                       TArray<int>* levels, int level, TArray<bool>* lastFlags,
                                       bool last) {
  rows->Add(new ZARListBoxLineForTreeListBox(tree, this));
  levels->Add(level);
  lastFlags->Add(last);
}

void ZARTreeListBoxLine::DrawItemText(ZARTrueColorDC* dc, const ZARFont* font, const ZARRect* rect,
                                      int flags, const CLR& colour, float intensity) {
  if (dc) dc->TextOutA(font, rect, m_strText, flags, colour, intensity);
}

ZARTreeListBoxNode::ZARTreeListBoxNode(const ZARTreeListBoxNode& other)
    : ZARTreeListBoxLine(other), m_bExpanded(other.m_bExpanded) {
  CopyChildren(other);
}

ZARTreeListBoxNode& ZARTreeListBoxNode::operator=(const ZARTreeListBoxNode& other) {
  if (this == &other) return *this;
  EmptyNode();
  ZARTreeListBoxLine::operator=(other);
  m_bExpanded = other.m_bExpanded;
  CopyChildren(other);
  return *this;
}

void ZARTreeListBoxNode::CopyChildren(const ZARTreeListBoxNode& other) {
  for (int i = 0; i < other.m_children.GetSize(); ++i) m_children.Add(CopyOf(other.m_children[i]));
}

ZARTreeListBoxNode::~ZARTreeListBoxNode() { EmptyNode(); }

void ZARTreeListBoxNode::AddItemToList(ZARTreeListBox* tree, TArray<ZARListBoxLine*>* rows,
                                       TArray<int>* levels, int level, TArray<bool>* lastFlags,
                                       bool last) {
  ZARTreeListBoxLine::AddItemToList(tree, rows, levels, level, lastFlags, last);
  if (!m_bExpanded) return;
  const int count = m_children.GetSize();
  for (int i = 0; i < count; ++i)
    m_children[i]->AddItemToList(tree, rows, levels, level + 1, lastFlags, i == count - 1);
}

ZARTreeListBoxLine* ZARTreeListBoxNode::FindItemInEntireList(const unsigned short* text) {
  return FindIn(m_children, text);
}

ZARTreeListBoxLine* ZARTreeListBoxNode::AddItem(const unsigned short* text, bool node) {
  return AddItem(node ? static_cast<ZARTreeListBoxLine*>(new ZARTreeListBoxNode(text))
                      : new ZARTreeListBoxLine(text));
}

ZARTreeListBoxLine* ZARTreeListBoxNode::AddItem(ZARTreeListBoxLine* item) {
  if (!item || item == this) return nullptr;
  m_children.Add(item);
  return item;
}

void ZARTreeListBoxNode::EmptyNode() {
  for (int i = 0; i < m_children.GetSize(); ++i) Delete(m_children[i]);
  m_children.RemoveAll();
}

bool ZARTreeListBoxNode::RemoveItemFromList(ZARTreeListBoxLine* item) {
  return RemoveFrom(&m_children, item);
}

// --- the tree ----------------------------------------------------------------------------------

ZARTreeListBox::ZARTreeListBox(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                               int textAlign, int flags)
    : ZARListBoxCtrl(dialog, id, rect, fontIndex, textAlign, flags) {}

ZARTreeListBox::ZARTreeListBox(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARListBoxCtrl(dialog, file, defaultAlign) {}

ZARTreeListBox::ZARTreeListBox(ZARControl* old) : ZARListBoxCtrl(old) {}

ZARControl* ZARTreeListBox::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARTreeListBox(dialog, file, 0));
}

ZARTreeListBox::~ZARTreeListBox() {
  ReleaseRows();
  DeleteRootItems();
}

int ZARTreeListBox::AddItem(const ZARListBoxLine*) { return -1; }
int ZARTreeListBox::InsertItem(int, const ZARListBoxLine*) { return -1; }

void ZARTreeListBox::ReleaseRows() {
  for (int i = 0; i < m_lines.GetSize(); ++i) delete m_lines[i];
  m_lines.RemoveAll();
  m_rowLevels.RemoveAll();
  m_lastFlags.RemoveAll();
  m_connectorMasks.RemoveAll();
}

void ZARTreeListBox::DeleteRootItems() {
  for (int i = 0; i < m_rootItems.GetSize(); ++i) Delete(m_rootItems[i]);
  m_rootItems.RemoveAll();
}

ZARTreeListBoxLine* ZARTreeListBox::AddItem(const unsigned short* text, bool node) {
  return AddItem(node ? static_cast<ZARTreeListBoxLine*>(new ZARTreeListBoxNode(text))
                      : new ZARTreeListBoxLine(text));
}

ZARTreeListBoxLine* ZARTreeListBox::AddItem(ZARTreeListBoxLine* item) {
  if (!item) return nullptr;
  m_rootItems.Add(item);
  FillListItem();
  return item;
}

ZARTreeListBox::SItemSelection ZARTreeListBox::TakeSelection() const {
  SItemSelection taken;
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (const ZARTreeListBoxLine* item = GetItem(m_selection[i])) taken.selected.push_back(item);
  taken.current = GetItem(m_nCurrentItem);
  return taken;
}

// The items are only compared, never read: a removal has already deleted some of them.
void ZARTreeListBox::RestoreSelection(const SItemSelection& taken) {
  std::unordered_map<const ZARTreeListBoxLine*, int> rows;
  if (!taken.selected.empty() || taken.current)
    for (int r = 0; r < GetCount(); ++r) rows.emplace(GetItem(r), r);
  auto rowOf = [&](const ZARTreeListBoxLine* item) {
    auto it = item ? rows.find(item) : rows.end();
    return it == rows.end() ? -1 : it->second;
  };
  m_selection.RemoveAll();
  for (const ZARTreeListBoxLine* item : taken.selected) {
    const int row = rowOf(item);
    if (row == -1) continue;
    bool seen = false;
    for (int i = 0; i < m_selection.GetSize() && !seen; ++i) seen = m_selection[i] == row;
    if (!seen) m_selection.Add(row);
  }
  if (m_selection.GetSize() == 0) m_selection.Add(-1);
  m_nCurrentItem = rowOf(taken.current);
  // A current item that went out of sight hands over to the last selected row, as a deselected
  // one does in the list box.
  if (m_nCurrentItem == -1 && taken.current)
    m_nCurrentItem = m_selection[m_selection.GetSize() - 1];
}

void ZARTreeListBox::FillListItem() {
  // Rows are renumbered when a node opens or closes above them: the selection follows its items.
  const SItemSelection taken = TakeSelection();
  ReleaseRows();
  const int roots = m_rootItems.GetSize();
  for (int i = 0; i < roots; ++i)
    m_rootItems[i]->AddItemToList(this, &m_lines, &m_rowLevels, 0, &m_lastFlags, i == roots - 1);

  // Connector masks: each row's own column, then for each column L every row from the last node
  // at level L upwards carries the columns 0 to L.
  const int count = m_lines.GetSize();
  m_connectorMasks.SetSize(count);
  for (int r = 0; r < count; ++r) {
    const int level = m_rowLevels[r];
    // A level beyond the columns has no bit of its own.
    m_connectorMasks[r] = level >= 0 && level < kColumns
                              ? static_cast<int>(0x80000000u >> static_cast<unsigned>(level))
                              : 0;
  }
  // The last node row of each column.
  std::vector<int> lastNode(kColumns, -1);
  for (int r = 0; r < count; ++r) {
    const ZARTreeListBoxLine* item = GetItem(r);
    const int level = m_rowLevels[r];
    if (item && item->IsNode() && level >= 0 && level < kColumns) lastNode[level] = r;
  }
  for (int column = 0; column < kColumns; ++column) {
    const int from = lastNode[column];
    const unsigned bits = ~0u << static_cast<unsigned>(kColumns - 1 - column);
    for (int r = from; r >= 0; --r)
      m_connectorMasks[r] = static_cast<int>(static_cast<unsigned>(m_connectorMasks[r]) | bits);
  }

  const int displayed = GetDisplayedItems();
  if (count > displayed) {
    m_pVScroll->SetPageMagnitude(static_cast<float>(displayed));
    m_pVScroll->SetRange(0.0f, static_cast<float>(count - displayed));
    m_pVScroll->Show(true);
  } else {
    m_pVScroll->Show(false);
  }
  // A bar shown here is placed here too: the paint places only the bars it shows itself.
  ZARRect v, h;
  GetVScrollRect(&v);
  m_pVScroll->SetControlPos(v.left, v.top, v.Width(), v.Height(), 0);
  GetHScrollRect(&h);
  m_pHScroll->SetControlPos(h.left, h.top, h.Width(), h.Height(), 0);
  // A collapse can leave the top index past the rows, which would then show none.
  const int lastTop = std::max(0, count - GetDisplayedItems());
  if (m_nTopIndex > lastTop) m_nTopIndex = lastTop;
  RestoreSelection(taken);
  ComputeMaxItemWidth();
  ZARRect list;
  GetListRect(&list);
  const int w = list.Width();
  if (w < GetMaxItemWidth()) {
    m_pHScroll->SetPageMagnitude(static_cast<float>(w));
    m_pHScroll->SetRange(0.0f, static_cast<float>(GetMaxItemWidth() - w));
  }
  InvalidatePaintCache();
}

int ZARTreeListBox::GetItemWidth(int row) {
  const ZARTreeListBoxLine* item = GetItem(row);
  if (!item) return 0;
  int width = 0;
  if (const ZARFont* font = GetFont())
    for (int i = 0; i < item->GetString().GetLength(); ++i)
      width += font->GetCharWidthA(item->GetString()[i]);
  return width + kColumn * GetRowLevel(row) + 30;
}

int ZARTreeListBox::ComputeMaxItemWidth() {
  int widest = 0;
  for (int r = 0; r < GetCount(); ++r) widest = std::max(widest, GetItemWidth(r));
  m_nMaxItemWidth = widest;
  return widest;
}

ZARTreeListBoxLine* ZARTreeListBox::GetItem(int row) const {
  // A row past the rows names nothing.
  const auto* line = dynamic_cast<const ZARListBoxLineForTreeListBox*>(GetLine(row));
  return line ? line->GetTreeItem() : nullptr;
}

ZARTreeListBoxLine* ZARTreeListBox::GetCurSel() const { return GetItem(ZARListBoxCtrl::GetCurSel()); }

ZARTreeListBoxLine* ZARTreeListBox::GetCurSelItem() const {
  return GetItem(ZARListBoxCtrl::GetCurSelItem());
}

int ZARTreeListBox::RowOf(const ZARTreeListBoxLine* item) const {
  if (!item) return -1;
  for (int r = 0; r < GetCount(); ++r)
    if (GetItem(r) == item) return r;
  return -1;
}

void ZARTreeListBox::SetCurSel(ZARTreeListBoxLine* item) {
  const int row = RowOf(item);
  if (row != -1) ZARListBoxCtrl::SetCurSel(row);
}

void ZARTreeListBox::RemoveItemFromList(int row) {
  if (ZARTreeListBoxLine* item = GetItem(row)) RemoveItemFromList(item);
}

void ZARTreeListBox::RemoveItemFromList(ZARTreeListBoxLine* item) {
  if (!item || !RemoveFrom(&m_rootItems, item)) return;
  // The rows pointed at what was deleted: rebuilt at once.
  FillListItem();
  MarkForRedraw();
}

int ZARTreeListBox::FindDisplayedItem(int start, const unsigned short* text) {
  const int count = GetCount();
  if (start > count || !text) return -1;
  for (int r = start + 1; r < count; ++r)
    if (GetItem(r) && GetItem(r)->GetString().CompareNoCase(text) == 0) return r;
  for (int r = 0; r <= start && r < count; ++r)
    if (GetItem(r) && GetItem(r)->GetString().CompareNoCase(text) == 0) return r;
  return -1;
}

ZARTreeListBoxLine* ZARTreeListBox::FindItemInEntireList(const unsigned short* text) {
  return FindIn(m_rootItems, text);
}

void ZARTreeListBox::ResetContent() {
  ReleaseRows();
  DeleteRootItems();
  ZARListBoxCtrl::ResetContent();
}

bool ZARTreeListBox::OnLButtonDown(unsigned flags, ZARPoint point) {
  const int row = ItemFromPoint(point);
  const ZARTreeListBoxLine* item = GetItem(row);
  if (item && item->IsNode()) {
    ZARRect list;
    GetListRect(&list);
    const int level = GetRowLevel(row), dx = point.x - list.left;
    if (dx >= kColumn * level - 1 && dx <= kColumn * level + 14) {
      static_cast<ZARTreeListBoxNode*>(const_cast<ZARTreeListBoxLine*>(item))->ToggleExpanded();
      FillListItem();
    }
  }
  return ZARListBoxCtrl::OnLButtonDown(flags, point);
}

bool ZARTreeListBox::ExpandCurrent() {
  ZARTreeListBoxLine* item = GetItem(m_nCurrentItem);
  if (!item || !item->IsNode()) return false;
  auto* node = static_cast<ZARTreeListBoxNode*>(item);
  if (node->IsEmpty() || node->IsExpanded()) return false;
  // The rows above the node do not change: the current row still shows it.
  node->ToggleExpanded();
  FillListItem();
  MarkForRedraw();
  return true;
}

bool ZARTreeListBox::CollapseCurrent() {
  const int row = m_nCurrentItem;
  ZARTreeListBoxLine* item = GetItem(row);
  if (!item) return false;
  if (item->IsNode() && static_cast<ZARTreeListBoxNode*>(item)->IsExpanded()) {
    static_cast<ZARTreeListBoxNode*>(item)->ToggleExpanded();
    FillListItem();
    MarkForRedraw();
    return true;
  }
  // The parent is the nearest row above at one level less.
  const int level = GetRowLevel(row);
  int parent = row - 1;
  while (parent >= 0 && GetRowLevel(parent) != level - 1) --parent;
  if (level <= 0 || parent < 0) return false;
  if (parent < m_nTopIndex) m_nTopIndex = parent;
  if (IsMultipleSelection()) {
    DeselectAll();
    SetUserSelection(parent, true, nullptr);
  } else {
    ZARListBoxCtrl::SetCurSel(parent);
  }
  m_pVScroll->SetPosition(static_cast<float>(m_nTopIndex), true);
  InvalidatePaintCache();
  MarkForRedraw();
  return true;
}

bool ZARTreeListBox::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  m_nHandledChar = 0;
  bool handled = false;
  if (key == kRight || key == kAdd)
    handled = ExpandCurrent();
  else if (key == kLeft || key == kSubtract)
    handled = CollapseCurrent();
  if (!handled) return ZARListBoxCtrl::OnKeyDown(key, repeatCount, flags);
  if (key == kAdd) m_nHandledChar = '+';
  if (key == kSubtract) m_nHandledChar = '-';
  return false;
}

bool ZARTreeListBox::OnChar(unsigned character, unsigned repeatCount, unsigned flags) {
  const unsigned handled = m_nHandledChar;
  m_nHandledChar = 0;
  if (character == handled) return false;
  if (character == '+') return !ExpandCurrent();
  if (character == '-') return !CollapseCurrent();
  return ZARListBoxCtrl::OnChar(character, repeatCount, flags);
}

void ZARTreeListBox::PaintControl(ZARTrueColorDC* dc) { ZARListBoxCtrl::PaintControl(dc); }

void ZARTreeListBox::DrawRow(ZARTrueColorDC* dc, int row, CLR text, CLR background) {
  DrawItem(dc, row, text, background);
}

void ZARTreeListBox::DrawItem(ZARTrueColorDC* dc, int row, CLR text, CLR background) {
  ZARTreeListBoxLine* item = GetItem(row);
  if (!dc || !item || !IsRow(row)) return;
  ZARRect r;
  GetItemRect(&r);
  r.right += 2;
  dc->FillRect(&r, background);
  const int level = m_rowLevels[row];
  const bool last = m_lastFlags[row];
  const unsigned mask = static_cast<unsigned>(m_connectorMasks[row]);
  for (int c = 0; c < kColumns; ++c) {
    if (!(mask & (0x80000000u >> static_cast<unsigned>(c)))) continue;
    const int part = c == level ? (last ? kLastBranch : kBranch) : kVertical;
    Put(dc, kConnectorPicture, part, ZARRect(3 + kColumn * c, r.top, r.right, r.bottom));
  }
  const int x0 = kColumn * level + 3;
  if (item->IsNode()) {
    const auto* node = static_cast<const ZARTreeListBoxNode*>(item);
    Put(dc, kIconPicture, kNodeIcon, ZARRect(x0 + kColumn, r.top, r.right, r.bottom));
    const int box = node->IsEmpty() ? kBoxEmpty : (node->IsExpanded() ? kBoxExpanded : kBoxCollapsed);
    Put(dc, kConnectorPicture, box + (last ? kLastOffset : 0),
        ZARRect(x0, r.top, kColumn * level + 18, r.bottom));
  } else {
    Put(dc, kIconPicture, kLeafIcon, ZARRect(x0 + kColumn, r.top, r.right, r.bottom));
  }
  const ZARRect area(kColumn * level + 34, r.top, r.right, r.bottom);
  item->DrawItemText(dc, GetFont(), &area, 0, text, kTextIntensity);
}
