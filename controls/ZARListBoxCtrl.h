// ZARListBoxCtrl: a framed vertical list of one-line items with single or multiple selection, a
// keyboard caret (the current item), hover highlighting, and a vertical and a horizontal scroll
// bar that appear only when the items need them. The bars are two private controls owned by the
// list box and unknown to the dialog: they share the list box's control ID (so a click on them
// focuses the list box, their timer is its timer and their notifications carry its ID), the list
// box hands them its pointer events and paints them itself.
//
// Items are ZARListBoxLine objects, so that a host (and the tree list box) can derive a line
// class that draws itself differently and reacts to events; the list box owns its lines.
//
// Painting is incremental: the list box remembers what it drew last (top index, count, first
// text pixel, current and over item, selection) and redraws only the lines whose look changed.
//
// Notifications to the dialog: 5 when the selection changes (null data), 7 and 4 from the scroll
// bars, 9 on hover.
//
// Indices: an item index is 0..count-1; -1 stands for "none" (or, where an operation says so,
// for all items). Operations refuse indices outside those with -1 and change nothing.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"
#include "controls/ZARMouseHoverHelper.h"
#include "controls/ZARScrollBarCtrl.h"
#include "foundation/CLR.h"
#include "foundation/TArray.h"

class ZARListBoxCtrl;

// One item of a list box: its text, drawn in its owner's font. The event handlers all return
// true (nothing consumed); a derived line overrides them to react to, or consume, an event the
// list box hands to the line under the pointer or to the current item.
class ZARListBoxLine {
 public:
  ZARListBoxLine(ZARListBoxCtrl* owner, const unsigned short* text);
  explicit ZARListBoxLine(ZARListBoxCtrl* owner);
  // Copies the text and the owner.
  ZARListBoxLine(const ZARListBoxLine& other);
  // Copies the text only.
  ZARListBoxLine& operator=(const ZARListBoxLine& other);
  // The texts are equal.
  bool operator==(const ZARListBoxLine& other) const;

  // Virtual operations, in slot order.
  virtual ~ZARListBoxLine();
  // Fills the owner's item rectangle of the line surface with the background and draws the
  // text in the text colour.
  virtual void DrawItem(ZARTrueColorDC* dc, CLR text, CLR background);
  // The sum of the widths of the text's characters in the owner's font.
  virtual int GetItemWidth();
  virtual bool OnLButtonDown(unsigned flags, ZARPoint point);
  virtual bool OnLButtonUp(unsigned flags, ZARPoint point);
  virtual bool OnLButtonDblClk(unsigned flags, ZARPoint point);
  virtual bool OnRButtonDown(unsigned flags, ZARPoint point);
  virtual bool OnRButtonUp(unsigned flags, ZARPoint point);
  virtual bool OnMouseMove(unsigned flags, ZARPoint point);
  virtual bool OnMouseWheel(unsigned flags, short delta, ZARPoint point);
  virtual bool OnSysKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  virtual bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  virtual bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags);
  virtual bool OnChar(unsigned character, unsigned repeatCount, unsigned flags);

  const unsigned short* GetText() const { return m_strText; }
  const ZARString& GetString() const { return m_strText; }
  // No redraw; the owner learns that its widest item may have changed.
  void SetText(const unsigned short* text);
  ZARListBoxCtrl* GetOwner() const { return m_pOwner; }

 protected:
  ZARString m_strText;
  ZARListBoxCtrl* m_pOwner = nullptr;
};

class ZARListBoxCtrl : public ZARControl, public ZARMouseHoverHelper {
 public:
  static constexpr int kTypeCode = 27;
  // Style flags.
  static constexpr int StyleSorted = 0x100;
  static constexpr int StyleMultipleSelection = 0x200;
  enum { NotifySelectionChanged = 5 };
  // The scroll bars' thickness taken from the list, and their line steps.
  static constexpr int kBarSpace = 15;
  static constexpr int kVerticalLineStep = 1;
  static constexpr int kHorizontalLineStep = 8;
  // Pixels per Left or Right key.
  static constexpr int kKeyPixels = 8;
  // Units of the string that AddItemListFromResource reads, its terminator included.
  static constexpr int kResourceListUnits = 5000;

  // The two nested scroll bars. They take pointer events while their pointer-inside flag is set
  // (or the point is on them), and move the list through their SetPosition.
  class TListBoxVScroll : public ZARVScrollBarCtrl {
   public:
    explicit TListBoxVScroll(ZARListBoxCtrl* list);
    ~TListBoxVScroll() override;
    bool OnMouseMove(unsigned flags, ZARPoint point) override;
    bool SetPosition(float value, bool clamp) override;
    bool IsPointerInside() const { return m_bPointerInside; }
    void SetPointerInside(bool inside) { m_bPointerInside = inside; }

   private:
    bool m_bPointerInside = false;
    ZARListBoxCtrl* m_pListBox;
  };
  class TListBoxHScroll : public ZARHScrollBarCtrl {
   public:
    explicit TListBoxHScroll(ZARListBoxCtrl* list);
    ~TListBoxHScroll() override;
    bool OnMouseMove(unsigned flags, ZARPoint point) override;
    bool SetPosition(float value, bool clamp) override;
    bool IsPointerInside() const { return m_bPointerInside; }
    void SetPointerInside(bool inside) { m_bPointerInside = inside; }

   private:
    bool m_bPointerInside = false;
    ZARListBoxCtrl* m_pListBox;
  };

  // Dialog, control ID, rectangle, font index, text alignment, style flags; the list rectangle
  // is rounded to whole lines. The caller adds the control to the dialog.
  ZARListBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
                 int flags);
  // The common control record alone (a list box has no fields of its own).
  ZARListBoxCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old control's place in its dialog (see ZARControl).
  explicit ZARListBoxCtrl(ZARControl* old);
  // A list box owns its lines and bars: copies would delete them twice.
  ZARListBoxCtrl(const ZARListBoxCtrl&) = delete;
  ZARListBoxCtrl& operator=(const ZARListBoxCtrl&) = delete;

  // The factory's entry for type 27 (alignment 0); null when the record is broken.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Slots of the control base.
  ~ZARListBoxCtrl() override;
  void DestroyControl() override;
  void SetParentDialog(ZARDialog* dialog) override;
  void MarkForRedraw() override;
  using ZARControl::GetText;
  // At most size - 1 units and a terminator; a size of 0 or less writes nothing.
  void GetText(unsigned short* buffer, int size) const override;
  void SetControlPos(int x, int y, int width, int height, int flags) override;
  void Show(bool show) override;
  bool SetFocus() override;
  void LoseFocus(bool moveOn) override;
  void OnKillFocus() override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnTimer() override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  void PaintControl(ZARTrueColorDC* dc) override;
  bool HandlesFocus() const override;
  bool IsCommandControl() const override;

  // The list box's own slots, in order.
  // A key step ran against an end of the list: a beep.
  virtual void OverShoot();
  // The list box's own status when not 0, else that of a scroll bar that needs painting.
  unsigned char ShouldRedraw() const override;
  // Whole lines that fit the list rectangle.
  virtual int GetDisplayedItems();
  virtual int GetMaxItemWidth();
  // The widest item, stored and returned; 0 for an empty list.
  virtual int ComputeMaxItemWidth();
  virtual void GetListRect(ZARRect* rect);
  // The rectangle of one line in its own small surface.
  virtual void GetItemRect(ZARRect* rect);
  // SetSel for every item from `from` to `to` inclusive (either direction); the current item
  // becomes `to`; one selection-changed notification. 0.
  virtual int SelItemRange(int from, int to, bool select);
  // The list rectangle from a rectangle (and the control's size with `resize`).
  virtual void SetListRect(ZARRect rect, bool resize);
  // Appends the caller's line (never sorted); the list box owns it from now on. Its index.
  virtual int AddItem(const ZARListBoxLine* line);
  // The caller's line at the index (-1: AddItem); -1 for an index beyond the count, and the
  // caller keeps the line.
  virtual int InsertItem(int index, const ZARListBoxLine* line);
  virtual void DrawItemBox(ZARTrueColorDC* dc);
  // Text and background colours of an item.
  virtual void SetColors(int item, CLR& text, CLR& background);
  virtual void GetVScrollRect(ZARRect* rect);
  virtual void GetHScrollRect(ZARRect* rect);
  // The list rectangle, wide enough to hold the scrolled-off pixels of the widest item.
  virtual void GetUnrolledListRect(ZARRect* rect);
  // Rounds the rectangle to whole lines from its top (or its bottom).
  virtual void RoundRcList(ZARRect* rect, bool fromTop);
  // The item under a point of the dialog, or -1.
  virtual int ItemFromPoint(ZARPoint point);

  // Items.
  // A new line with the text: in order with the sorted style, else appended. Its index.
  int AddItem(const unsigned short* text);
  // A new line at the index (-1: AddItem); -1 for an index beyond the count.
  int InsertItem(int index, const unsigned short* text);
  // The new count, or -1 for an index that names no item.
  int DeleteItem(int index);
  void ResetContent();
  // One item per piece of the string, separated by '|'; the number added.
  int AddItemListFromResource(int stringId);
  // -1 appends, and so does an index beyond the count (a gap would hold no line).
  void AddItemToList(int index, ZARListBoxLine* line);
  void RemoveItemFromList(int index);
  int GetCount() const { return m_lines.GetSize(); }
  int GetItemHeight() const { return m_nItemHeight; }
  int GetTopIndex() const { return m_nTopIndex; }
  int GetFirstTextPixel() const { return m_nFirstTextPixel; }
  int GetOverItem() const { return m_nOverItem; }
  int GetCurSelItem() const { return m_nCurrentItem; }
  // The line of an item, or null.
  ZARListBoxLine* GetLine(int index) const;
  // The text of an item; an index that names no item leaves the result as it is.
  void GetItem(int index, ZARString* text) const;
  // Case-insensitive search after `start`, wrapping round to it; -1 searches the whole list.
  int FindItem(int start, const unsigned short* text) const;
  // FindItem, then the found item is selected (notified). Its index or -1.
  int SelectItem(int start, const unsigned short* text);
  void DrawAllItems();
  void SetStartToDrag(bool start) { m_bStartToDrag = start; }

  // Selection.
  int GetCurSel() const { return m_selection[0]; }
  // Sends nothing; see the description of the class for -1. 1 (or the count for -1 in multiple
  // selection), -1 when refused.
  int SetSel(int index, bool select, ZARDialog* dialog = nullptr);
  // -1 for an index beyond the items, else 0 (selection notified).
  int SetCurSel(int index);
  void DeselectAll();
  void SelectAll();
  int GetSelCount();
  void GetSelItems(int* items);
  void GetSelItems(ZARString* texts);
  bool IsMultipleSelection() const { return (m_nFlags & StyleMultipleSelection) != 0; }
  bool IsSorted() const { return (m_nFlags & StyleSorted) != 0; }
  bool IsSelected(int index) const;

  // Scrolling: both clamp and return the new value (-1 for a top index beyond the count).
  int SetTopIndex(int index);
  int SetFirstTextPixel(int pixels);

  // The frame's six lines around the control rectangle.
  void PaintBorder(ZARTrueColorDC* dc);
  // For derived classes that show the selection in one line.
  void DrawSelectedItemBox(ZARTrueColorDC* dc);
  void DrawSelectedItem(ZARTrueColorDC* dc, const ZARRect* rect);

  TListBoxVScroll* GetVScroll() const { return m_pVScroll; }
  TListBoxHScroll* GetHScroll() const { return m_pHScroll; }
  // The line widths changed behind the list box's back (a line's SetText).
  void ItemWidthsChanged() { m_bMaxWidthStale = true; }

 protected:
  // The line is made by the list box and freed again when the insertion refuses it.
  int InsertNewLine(int index, const unsigned short* text);
  void SetItemHeight(int height) { m_nItemHeight = height > 0 ? height : 1; }
  // 0 <= index < count.
  bool IsItemValid(int index) const { return index >= 0 && index < GetCount(); }
  int SetUserSelection(int index, bool select, ZARDialog* dialog);
  void UpdateSelected();
  // The next paint redraws the box and every visible line.
  void InvalidatePaintCache() { m_cache.count = -1; }
  // The scroll ranges after an add or an insert.
  void UpdateScrollRanges();
  // The bar that takes a pointer event at the point, or null.
  ZARScrollBarCtrl* BarAt(ZARPoint point) const;
  // Paints a bar into a new surface of the dialog.
  void PaintBarNow(ZARScrollBarCtrl* bar);
  // One row into the line surface: the line's own DrawItem (the tree list box draws its rows
  // itself).
  virtual void DrawRow(ZARTrueColorDC* dc, int row, CLR text, CLR background);

  ZARRect m_listRect{0, 0, 0, 0};
  int m_nTopIndex = 0;
  int m_nFirstTextPixel = 0;
  int m_nMaxItemWidth = 0;
  TArray<int> m_selection;
  int m_nCurrentItem = -1;
  int m_nOverItem = -1;
  int m_nItemHeight = 1;
  bool m_bCtrlDown = false;
  bool m_bShiftDown = false;
  bool m_bStartToDrag = false;
  struct SPaintCache {
    int topIndex = 0;
    int count = -1;
    int firstTextPixel = 0;
    TArray<int> selection;
    int currentItem = -1;
    int overItem = -1;
  } m_cache;
  TArray<ZARListBoxLine*> m_lines;
  TListBoxVScroll* m_pVScroll = nullptr;
  TListBoxHScroll* m_pHScroll = nullptr;

 private:
  void Init();
  void SwapInvertedListRect();
  // The widest item, recomputed when a line's width changed behind the list box's back.
  int CurrentMaxItemWidth();
  bool CacheMatches() const;
  // One of the key table's rows.
  bool KeyUp(int c, int n, int d);
  bool KeyDown(int c, int n, int d);
  bool KeyHome(int c, int n, int d);
  bool KeyEnd(int c, int n, int d);
  bool KeyPageUp(int c, int n, int d);
  bool KeyPageDown(int c, int n, int d);
  bool KeyHorizontal(bool right);
  // The tail of a navigation key: the top index through the vertical bar, a full repaint.
  bool KeyTail();
  // With the item selected before, keep it alone, else select from `from` to it.
  void ShiftSelectTo(int from, int target, bool wasSelected, int beside);

  bool m_bMaxWidthStale = false;
};
