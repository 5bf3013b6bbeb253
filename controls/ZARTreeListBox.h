// ZARTreeListBox: a list box that shows a tree. Items are leaf lines or nodes; nodes hold
// children and are expanded or collapsed; each visible item is a row drawn indented by its depth
// with connector pictures, an expand box for nodes, an icon and its text. The tree lives in item
// objects the control owns; the list box underneath sees only the flat sequence of visible rows,
// rebuilt from the tree after every structural change (FillListItem). Selection, keys,
// scrolling and notifications are the list box's, by row, except the tree's own keys: Right and
// '+' expand the current row's collapsed node, Left and '-' collapse its expanded node or else
// select its parent row. The selection belongs to items: a rebuild puts it on the rows that
// now show them.
//
// Pictures: 123 (connectors and expand boxes, 15 pixels a column) and 124 (node and leaf icons).
// Depth is drawn in 32 columns (levels 0 to 31); a deeper row draws no connector of its own.
#pragma once

#include <vector>

#include <cstdio>

#include "controls/ZARListBoxCtrl.h"
#include "foundation/TArray.h"

class ZARFont;
class ZARTreeListBox;

// A leaf of the tree.
class ZARTreeListBoxLine {
 public:
  enum { KindLine = 0, KindNode = 1 };

  ZARTreeListBoxLine() = default;
  explicit ZARTreeListBoxLine(const unsigned short* text) : m_strText(text) {}
  ZARTreeListBoxLine(const ZARTreeListBoxLine&) = default;
  ZARTreeListBoxLine& operator=(const ZARTreeListBoxLine&) = default;

  // Virtual operations, in slot order.
  virtual ~ZARTreeListBoxLine();
  // Appends this item's row (and, for an expanded node, its children's) to the tree's rows.
  virtual void AddItemToList(ZARTreeListBox* tree, TArray<ZARListBoxLine*>* rows,
                             TArray<int>* levels, int level, TArray<bool>* lastFlags, bool last);
  virtual void DrawItemText(ZARTrueColorDC* dc, const ZARFont* font, const ZARRect* rect, int flags,
                            const CLR& colour, float intensity);

  int GetKind() const { return m_nKind; }
  bool IsNode() const { return m_nKind == KindNode; }
  const unsigned short* GetText() const { return m_strText; }
  const ZARString& GetString() const { return m_strText; }
  void SetText(const unsigned short* text) { m_strText = text; }

 protected:
  int m_nKind = KindLine;
  ZARString m_strText;
};

// A node: its children (owned, in insertion order) and whether they are shown.
class ZARTreeListBoxNode : public ZARTreeListBoxLine {
 public:
  ZARTreeListBoxNode() { m_nKind = KindNode; }
  explicit ZARTreeListBoxNode(const unsigned short* text) : ZARTreeListBoxLine(text) {
    m_nKind = KindNode;
  }
  // Copies are deep: the copy owns copies of the children (lines and nodes).
  ZARTreeListBoxNode(const ZARTreeListBoxNode& other);
  ZARTreeListBoxNode& operator=(const ZARTreeListBoxNode& other);
  ~ZARTreeListBoxNode() override;

  void AddItemToList(ZARTreeListBox* tree, TArray<ZARListBoxLine*>* rows, TArray<int>* levels,
                     int level, TArray<bool>* lastFlags, bool last) override;
  // Depth-first through the children, expanded or not, ignoring case; null when none.
  virtual ZARTreeListBoxLine* FindItemInEntireList(const unsigned short* text);

  // A new child node (true) or line; the tree's rows are not rebuilt (its Redraw does that).
  ZARTreeListBoxLine* AddItem(const unsigned short* text, bool node);
  // The node takes the child over; null is refused.
  ZARTreeListBoxLine* AddItem(ZARTreeListBoxLine* item);
  void ToggleExpanded() { m_bExpanded = !m_bExpanded; }
  bool IsExpanded() const { return m_bExpanded; }
  bool IsEmpty() const { return m_children.GetSize() == 0; }
  int GetChildCount() const { return m_children.GetSize(); }
  ZARTreeListBoxLine* GetChild(int index) const {
    return index >= 0 && index < m_children.GetSize() ? m_children[index] : nullptr;
  }
  // Deletes every child, emptying child nodes first.
  void EmptyNode();
  // Deletes the item where it is found below this node; false when it is not there.
  bool RemoveItemFromList(ZARTreeListBoxLine* item);

 private:
  void CopyChildren(const ZARTreeListBoxNode& other);

  TArray<ZARTreeListBoxLine*> m_children;
  bool m_bExpanded = false;
};

// The list box's line of one visible row: the tree item it shows (not owned).
class ZARListBoxLineForTreeListBox : public ZARListBoxLine {
 public:
  ZARListBoxLineForTreeListBox(ZARListBoxCtrl* owner, ZARTreeListBoxLine* item)
      : ZARListBoxLine(owner), m_pItem(item) {}
  ZARTreeListBoxLine* GetTreeItem() const { return m_pItem; }

 private:
  ZARTreeListBoxLine* m_pItem;
};

class ZARTreeListBox : public ZARListBoxCtrl {
 public:
  static constexpr int kTypeCode = 32;
  static constexpr int kColumn = 15;         // pixels per level
  static constexpr int kColumns = 32;        // levels that have a connector column
  static constexpr int kConnectorPicture = 123;
  static constexpr int kIconPicture = 124;

  ZARTreeListBox(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
                 int flags);
  ZARTreeListBox(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARTreeListBox(ZARControl* old);
  // The factory's entry for type 32 (alignment 0); null when the record is broken.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Slots of the list box.
  ~ZARTreeListBox() override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  using ZARListBoxCtrl::PaintControl;
  void PaintControl(ZARTrueColorDC* dc) override;
  int ComputeMaxItemWidth() override;

  // The tree's own slots, in order.
  // The row's item is removed and the rows rebuilt.
  virtual void RemoveItemFromList(int row);
  // The item (a node with its children) is deleted where it is found; the rows are rebuilt.
  virtual void RemoveItemFromList(ZARTreeListBoxLine* item);
  // Like the list box's FindItem over the rows' texts; -1 for a start beyond the rows.
  virtual int FindDisplayedItem(int start, const unsigned short* text);
  // Depth-first over the whole tree, expanded or not, ignoring case; null when none.
  virtual ZARTreeListBoxLine* FindItemInEntireList(const unsigned short* text);
  virtual void DrawItem(ZARTrueColorDC* dc, int row, CLR text, CLR background);
  // The row's text width + 15 per level + 30.
  virtual int GetItemWidth(int row);
  virtual void ResetContent();

  // A new root node (true) or line; the rows are rebuilt.
  ZARTreeListBoxLine* AddItem(const unsigned short* text, bool node);
  // The tree takes the item over as a root item; the rows are rebuilt. Null is refused.
  ZARTreeListBoxLine* AddItem(ZARTreeListBoxLine* item);
  // Rebuilds the rows (after changes made through the nodes).
  void Redraw() { FillListItem(); }
  // Selects the row that shows the item; an item without a row changes nothing.
  void SetCurSel(ZARTreeListBoxLine* item);
  // The item of the selected row, of the current row, of a row; null where there is none.
  ZARTreeListBoxLine* GetCurSel() const;
  ZARTreeListBoxLine* GetCurSelItem() const;
  ZARTreeListBoxLine* GetItem(int row) const;
  // The row that shows the item, or -1.
  int RowOf(const ZARTreeListBoxLine* item) const;
  int GetRootCount() const { return m_rootItems.GetSize(); }
  ZARTreeListBoxLine* GetRootItem(int index) const {
    return index >= 0 && index < m_rootItems.GetSize() ? m_rootItems[index] : nullptr;
  }
  // A row's depth, whether it is a last child, and its connector mask (bit 31 - c: column c).
  int GetRowLevel(int row) const { return IsRow(row) ? m_rowLevels[row] : -1; }
  bool IsLastChild(int row) const { return IsRow(row) && m_lastFlags[row]; }
  unsigned GetConnectorMask(int row) const {
    return IsRow(row) ? static_cast<unsigned>(m_connectorMasks[row]) : 0u;
  }

 protected:
  // Rebuilds the rows from the tree: levels, last-child flags, connector masks, the scroll
  // ranges and the widest row. The selection and the current row stay with their items (an
  // item no longer shown leaves the selection). Not marked for redraw.
  void FillListItem();
  void DrawRow(ZARTrueColorDC* dc, int row, CLR text, CLR background) override;

 private:
  // Rows are rebuilt from the tree: a line put in through the list box would not be one of
  // them. Both refuse (-1; the caller keeps the line).
  int AddItem(const ZARListBoxLine* line) override;
  int InsertItem(int index, const ZARListBoxLine* line) override;
  bool IsRow(int row) const {
    return row >= 0 && row < GetCount() && row < m_rowLevels.GetSize() &&
           row < m_lastFlags.GetSize() && row < m_connectorMasks.GetSize();
  }
  void ReleaseRows();
  void DeleteRootItems();
  // The selection as items (in selection order) and the current item, taken before the rows are
  // rebuilt and put back on the new rows after.
  struct SItemSelection {
    std::vector<const ZARTreeListBoxLine*> selected;
    const ZARTreeListBoxLine* current = nullptr;
  };
  SItemSelection TakeSelection() const;
  void RestoreSelection(const SItemSelection& taken);
  // The tree's keys on the current row; false when they did nothing there (the list box's
  // handling follows).
  bool ExpandCurrent();
  bool CollapseCurrent();

  TArray<ZARTreeListBoxLine*> m_rootItems;
  TArray<int> m_rowLevels;
  TArray<bool> m_lastFlags;
  TArray<int> m_connectorMasks;
  // The numeric keypad's '+' and '-' also arrive as characters: the one a key-down handled.
  unsigned m_nHandledChar = 0;
};
