// ZAREditCtrl: the single-line text entry field. It owns its text (the control text), a caret, a
// selection, a horizontal scroll position (the first visible character) and one undo snapshot,
// and takes keys only while it is its dialog's focus control. While focused and editable its
// caret blinks through the control's timer, 500 ms on and 500 ms off.
//
// Indices count 16-bit units of the text. A selection of length 0 is no selection, whatever its
// start. The undo snapshot is the state before the current run of insertions or deletions began,
// so a run is undone as a whole; undoing twice redoes.
//
// A read-only field (style flag 0x800) never shows a caret or a selection, never edits, copies,
// cuts or pastes, and ignores the navigation keys.
//
// Cut, copy and paste go through the text clipboard (8-bit text of the system code page). A cut
// removes the selection only once the clipboard took it.
//
// The up-down field, the combo box and the multi-line field build on this class and override its
// virtual operations.
#pragma once

#include "controls/ZARControl.h"
#include "controls/ZARMouseHoverHelper.h"

class ZAREditCtrl : public ZARControl, public ZARCursorHelper {
 public:
  static constexpr int kTypeCode = 19;
  // Style flag: the field cannot be edited.
  static constexpr int StyleReadOnly = 0x800;
  // Notification codes sent to the dialog (null data).
  enum { NotifyClickFocus = 1, NotifyTextChanged = 4 };
  // The caret's blink half-period.
  static constexpr int kBlinkMs = 500;

  // Dialog, control ID, rectangle, font index, text alignment (0 left, 1 centred, 2 right).
  ZAREditCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  // The common control record alone; the alignment is the argument, whatever the record says.
  ZAREditCtrl(ZARDialog* dialog, FILE* file, int textAlign);
  // Takes the old control's place in its dialog (see ZARControl).
  explicit ZAREditCtrl(ZARControl* old);
  ZAREditCtrl(const ZAREditCtrl&) = default;
  ZAREditCtrl& operator=(const ZAREditCtrl&) = default;

  // The factory's entry for type 19: centred, whatever the record's alignment.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);
  static int GetDefaultTextAlign() { return 1; }

  // Slots of the control base.
  ~ZAREditCtrl() override;
  void DestroyControl() override;
  void SetText(const unsigned short* text) override;
  using ZARControl::GetText;
  // At most size - 1 units and a terminator; a size of 0 or less writes nothing.
  void GetText(unsigned short* buffer, int size) const override;
  bool SetFocus() override;
  void LoseFocus(bool moveOn) override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  void OnTimer() override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  void PaintControl(ZARTrueColorDC* dc) override;
  bool HandlesFocus() const override;
  bool IsCommandControl() const override;
  int VirtualGetDefaultTextAlign() const override;

  // The field's own slots, in order.
  // Background, caret and text into the rectangle.
  virtual void DoPaintControl(ZARTrueColorDC* dc, const ZARRect* rect);
  // The caret's pixel position in a text area.
  virtual ZARPoint GetCursorPosition(ZARRect area);
  virtual void OnCopy();
  virtual void OnPaste();
  virtual void OnCut();
  // Undo: exchanges the live state with the snapshot.
  virtual void OnAnnul();
  // After every change the user makes: the text-changed notification.
  virtual void OnTextModified();
  // Moves the caret to the character under the point; false (caret at the end) past the text.
  virtual bool FindFirstMatchingLetter(ZARPoint point);

  // Selects first..last inclusive (last -1: an empty selection at first). False, and nothing
  // changes, for first < 0, last >= length, or last < first with last != -1. The caret stays.
  bool SetSel(int first, int last);
  void ClearSel();
  void SelectAll();
  void PutCursorAtEnd();
  int GetTextLength() const;
  // Removes the selected characters (nothing when none or read-only); no notification.
  void DeleteSelection();
  // Undo bookkeeping: takes the snapshot when a run of the other kind (insertions or deletions)
  // begins.
  void Sauvegarde(bool deleting);
  bool IsReadOnly() const { return (m_nFlags & StyleReadOnly) != 0; }

  // The state, read by the tests and the fields built on this one.
  int GetCaret() const { return m_nCaret; }
  int GetSelStart() const { return m_nSelStart; }
  int GetSelLength() const { return m_nSelLength; }
  int GetAnchor() const { return m_nAnchor; }
  int GetFirstVisible() const { return m_nFirstVisible; }
  int GetTextOffset() const { return m_nTextOffset; }
  bool IsCaretShown() const { return m_bCaretShown; }
  int GetCursorID() const { return m_nCursor; }

 protected:
  // The frame's six relative lines around a rectangle.
  void DoPaintFullControl(ZARTrueColorDC* dc, const ZARRect* rect);
  // Width of the units [from, to) of the text.
  int TextWidth(int from, int to) const;
  // Caret moves: the selection between anchor and caret, or an empty one with anchor = caret.
  void SelectToCaret();
  void Collapse();
  // Keeps the caret within 0..length, where every operation expects it.
  void ClampCaret();
  // Stops and restarts the blink with the caret shown (keys and clicks keep it visible).
  void RestartBlink();
  // Inserts units at the caret and moves the caret past them.
  void InsertAtCaret(const unsigned short* units, int count);
  // The end of the characters from `from` that reach into `room` pixels (the first that crosses
  // its edge included).
  int VisibleEnd(int from, int room) const;
  // The text between two indices, as a string of its own.
  ZARString Slice(int from, int to) const;

  ZARString m_strUndoText;
  int m_nFirstVisible = 0;
  int m_nUndoSelStart = 0;
  int m_nUndoSelLength = 0;
  int m_nUndoCaret = 0;
  bool m_bUndoEditRun = true;
  int m_nUndoFirstVisible = 0;
  bool m_bEditRun = true;
  int m_nSelStart = 0;
  int m_nSelLength = 0;
  int m_nCaret = 0;
  int m_nAnchor = 0;
  bool m_bShiftDown = false;
  bool m_bCtrlDown = false;
  bool m_bDoubleClick = false;
  bool m_bFocusClick = false;
  int m_nTextOffset = 0;
  bool m_bCaretShown = false;

 private:
  // The own fields' initial values for the current text.
  void InitEditState();
};
