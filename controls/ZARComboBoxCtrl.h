// ZARComboBoxCtrl: an edit field with a drop button at its right end and a list that drops down
// in a borderless top-most window of its own, the drop-down dialog TDialogList. Choosing an item
// writes the texts of the selected items into the field and sends the selection-changed
// notification (5) to the combo box's dialog. A read-only combo box (style flag 0x800) opens its
// list on any click and is never typed into.
//
// The drop-down window is made on the first opening and reused. It never takes the activation
// (on X11 it is an override-redirect window above its dialog) and holds the platform mouse
// capture while the list is open, so a click anywhere else closes the list. The list also
// closes on the drop button, a system key, Escape, and when the application loses the
// activation (an override-redirect list would otherwise float above the other programs).
//
// Ownership: the combo box owns its list for its whole life; the drop-down dialog only hosts it
// while it exists. So a list that was never shown is deleted with the combo box, and a copy of a
// combo box gets a list of its own (the same items) and no drop-down.
#pragma once

#include <cstdio>

#include "controls/ZAREditCtrl.h"
#include "controls/ZARListBoxCtrl.h"
#include "window/ZARDialog.h"

class ZARComboBoxCtrl;

// The combo box's list: only the item under the pointer is highlighted, and a pointer beside or
// below the items picks the nearest one.
class ZARComboListBoxCtrl : public ZARListBoxCtrl {
 public:
  // A list box without a dialog: combo box, control ID, rectangle, font, alignment, flags.
  ZARComboListBoxCtrl(ZARComboBoxCtrl* combo, int id, const ZARRect& rect, int fontIndex,
                      int textAlign, int flags);
  // A list box read from a record; it registers with no dialog.
  ZARComboListBoxCtrl(ZARComboBoxCtrl* combo, FILE* file, int textAlign);
  ~ZARComboListBoxCtrl() override;

  void SetColors(int item, CLR& text, CLR& background) override;
  int ItemFromPoint(ZARPoint point) override;

  // The list's look when it opens: the pointer's item and the current item on the first
  // selected one, everything drawn afresh.
  void PrepareToOpen();
  using ZARListBoxCtrl::SetUserSelection;
  ZARComboBoxCtrl* GetComboBox() const { return m_pComboBox; }

 private:
  ZARComboBoxCtrl* m_pComboBox;
};

// The drop-down window of a combo box's list.
class TDialogList : public ZARDialog {
 public:
  // A dialog without resource whose parent is the combo box's dialog.
  explicit TDialogList(ZARComboBoxCtrl* combo);
  ~TDialogList() override;

  bool OnZARLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnZARLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnZARMouseMove(unsigned flags, ZARPoint point) override;
  void OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnZARChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  // Only the capture control goes: the platform capture stays with the drop-down window, so it
  // receives every mouse event, also outside it, while the list is open.
  bool ReleaseCapture() override;
  void DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) override;
  // A dialog without resource has no buffer of its own: the list's window makes one.
  void InitDone() override;
  // Commits the choice: the field's text, the list closed, 5 to the combo box's dialog.
  void OnOK() override;
  // Closes the list without a commit, unless the keep-open flag is set (then it is cleared).
  void OnCancel() override;

  void SetKeepOpen(bool keep) { m_bKeepOpen = keep; }
  bool GetKeepOpen() const { return m_bKeepOpen; }
  void SetIgnoreRelease(bool ignore) { m_bIgnoreRelease = ignore; }
  bool GetIgnoreRelease() const { return m_bIgnoreRelease; }
  ZARComboBoxCtrl* GetComboBox() const { return m_pComboBox; }
  void Forget() { m_pComboBox = nullptr; }

 protected:
  // The application lost the activation: the list closes.
  afx_msg void OnActivateApp(BOOL active, DWORD threadId);
  DECLARE_MESSAGE_MAP()

 private:
  ZARComboListBoxCtrl* List() const;

  ZARComboBoxCtrl* m_pComboBox;
  bool m_bKeepOpen = false;
  bool m_bIgnoreRelease = false;
};

class ZARComboBoxCtrl : public ZAREditCtrl {
 public:
  static constexpr int kTypeCode = 22;
  static constexpr int kButtonPicture = 70;
  enum { NotifySelectionChanged = 5 };

  // Dialog, control ID, rectangle, font index, text alignment.
  ZARComboBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  // The edit field's record, then the list.
  ZARComboBoxCtrl(ZARDialog* dialog, FILE* file, int textAlign);
  // Takes the old control's place (see ZARControl), then the list.
  explicit ZARComboBoxCtrl(ZARControl* old);
  // A list of its own with the same items and selection, and no drop-down.
  ZARComboBoxCtrl(const ZARComboBoxCtrl& other);
  ZARComboBoxCtrl& operator=(const ZARComboBoxCtrl& other);

  // The factory's entry for type 22: alignment 0.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);
  static int GetDefaultTextAlign() { return 0; }

  ~ZARComboBoxCtrl() override;
  void DestroyControl() override;
  void SetText(const unsigned short* text) override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnSysKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  void DoPaintControl(ZARTrueColorDC* dc, const ZARRect* rect) override;
  void OnMouseEnter(ZARPoint point) override;
  void OnMouseLeave(ZARPoint point) override;
  int VirtualGetDefaultTextAlign() const override;
  // Draws the field's text into the rectangle (a derived combo box may draw the item otherwise).
  virtual void DrawSelectedItem(ZARTrueColorDC* dc, ZARRect* rect);

  // The list's operations.
  int GetCount() const;
  ZARListBoxCtrl* GetListBoxCtrl();
  int AddItem(const unsigned short* text);
  int AddItem(const ZARListBoxLine* line);
  void AddItemToList(int index, ZARListBoxLine* line);
  int AddItemListFromResource(int stringId);
  int DeleteItem(int index);
  void ResetContent();
  void GetSelItems(ZARString* texts);
  int GetCurSel();
  void GetItem(int index, ZARString* text);

  // Selects an item without a notification and shows its text; nothing for an index outside
  // the items.
  void SetSel(int index);
  void ShowListBox();
  void HideListBox();
  bool IsListShown() const;
  // Where the list goes, in the dialog's client coordinates; true when it opens downward.
  bool GetListBoxRect(ZARRect* rect);
  void GetTextRect(ZARRect* rect) const;
  void GetButtonRect(ZARRect* rect) const;
  TDialogList* GetDropDown() const { return m_pDropDown; }
  bool IsOverButton() const { return m_bOverButton; }

  // The texts of the selected items, joined (empty when nothing is selected).
  ZARString SelectedTexts();
  // The choice committed: the text, the redraw mark, the list closed and 5 to the dialog. Also
  // the way of Up and Down on a list that was never shown (no drop-down to do it).
  void CommitSelection();

 protected:
  // SetSel with the selection-changed notification to the combo box's dialog.
  void SetUserSelection(int index);

 private:
  void CreateList(int height);
  void CopyList(const ZARComboBoxCtrl& other);
  // The list out of the drop-down, then the drop-down deleted.
  void DeleteDropDown();
  bool InButtonHotArea(ZARPoint point) const;

  bool m_bOverButton = false;
  TDialogList* m_pDropDown = nullptr;
  ZARComboListBoxCtrl* m_pList = nullptr;
};
