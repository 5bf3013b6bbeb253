// ZARMultiLineEditCtrl: the edit field with its text wrapped into lines. Long lines break at
// spaces to fit the field's width, line feeds start new lines, and a vertical scroll bar of its
// own appears when the lines do not fit. Text, caret, selection, undo, clipboard and characters
// are the edit field's; painting, the caret's position, the pointer's hit test and the vertical
// navigation keys are this class's.
//
// Line numbers count from 1. A line's start is where the previous line ended; the wrap is the
// font's line breaking with the field's text width. The wrap is kept for the text it was made
// from and made again when the text, the width or the font changes.
//
// The nested bar is not in the dialog's list: the field paints it and hands it the pointer
// events over it. It shares the field's control identifier, so its arrow repetition runs on the
// field's timer: while an arrow or the trough is held the ticks go to the bar, otherwise they
// blink the caret, and the blink starts again when the bar lets go while the field has the
// focus. The bar's own notifications are not passed on: to the dialog they would read as the
// field's (4 is "text changed").
//
// Style flag 0x400: Enter inserts a line feed (without it only Shift+Enter does, and a plain
// Enter goes on to the dialog). The programmatic constructor sets it.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "controls/ZAREditCtrl.h"
#include "controls/ZARScrollBarCtrl.h"

class ZARMultiLineEditCtrl : public ZAREditCtrl {
 public:
  static constexpr int kTypeCode = 20;
  static constexpr int StyleMultiLine = 0x400;

  // The nested vertical bar: scrolling it scrolls the text.
  class TListBoxVScroll : public ZARVScrollBarCtrl {
   public:
    TListBoxVScroll(ZARMultiLineEditCtrl* field, const ZARRect& rect);
    TListBoxVScroll(const TListBoxVScroll&) = default;
    TListBoxVScroll& operator=(const TListBoxVScroll&) = default;
    ~TListBoxVScroll() override;

    // The field's top line follows the position (rounded), then the bar's own position.
    bool SetPosition(float value, bool clamp) override;
    // A thumb drag, or the pointer-inside flag and the hover look.
    bool OnMouseMove(unsigned flags, ZARPoint point) override;
    // Swallowed: the dialog would take them for the field's.
    void Notify(int code, void* data) override;
    void PostDelayedNotification(int code, void* data) override;

    bool IsPointerInside() const { return m_bPointerInside; }
    void SetField(ZARMultiLineEditCtrl* field) { m_pField = field; }

   private:
    bool m_bPointerInside = false;
    ZARMultiLineEditCtrl* m_pField;
  };

  // Dialog, control ID, rectangle, font index, text alignment; style flag 0x400 set.
  ZARMultiLineEditCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                       int textAlign);
  // The common control record alone; the flags as stored.
  ZARMultiLineEditCtrl(ZARDialog* dialog, FILE* file, int textAlign);
  // Each field owns its bar: a copy gets a bar of its own.
  ZARMultiLineEditCtrl(const ZARMultiLineEditCtrl& other);
  ZARMultiLineEditCtrl& operator=(const ZARMultiLineEditCtrl& other);

  // The factory's entry for type 20: centred.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);
  static int GetDefaultTextAlign() { return 1; }

  ~ZARMultiLineEditCtrl() override;
  // The field's own status when set, else the bar's (a hover or drag of the bar alone).
  unsigned char ShouldRedraw() const override;
  void MarkForRedraw() override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  // Enter's carriage return (the key has inserted the line feed), Tab's and Escape's characters
  // are not text: their keys belong to the dialog.
  bool OnChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  void OnTimer() override;
  void LoseFocus(bool moveOn) override;
  void DestroyControl() override;
  // The bar moves with the field (a constrained field in a resizable dialog).
  void SetControlPos(int x, int y, int width, int height, int flags) override;
  int VirtualGetDefaultTextAlign() const override;
  void DoPaintControl(ZARTrueColorDC* dc, const ZARRect* rect) override;
  ZARPoint GetCursorPosition(ZARRect area) override;
  bool FindFirstMatchingLetter(ZARPoint point) override;

  // With flag 0 the bar is first shown or hidden for the text; the text rectangle is then the
  // control's less its margins and, while the bar shows, the bar's width.
  void CalcRcToWrite(int flag);
  void GetVScrollRect(ZARRect* rect) const;
  int GetNbDisplayedLines() const;
  // -1: the number of lines (at least 1); else the number of the line holding the position.
  int GetNbLines(int position);
  // Where a line starts; past the last line, where the last starts.
  int GetFirstPositionInLine(int line);
  // Stored as it is (the bar keeps it in range).
  int SetTopLineIndex(int index) { return m_nTopLineIndex = index; }
  int GetTopLineIndex() const { return m_nTopLineIndex; }
  const ZARRect& GetTextRect() const { return m_rcText; }
  TListBoxVScroll* GetScrollBar() const { return m_pVScroll.get(); }

 private:
  struct TLine {
    int start;  // where the previous line ended
    int text;   // where its characters begin (a single leading space skipped)
  };
  void CreateScrollBar();
  // The wrap of the current text in the current width, made again only when either changed.
  const std::vector<TLine>& Lines();
  // The characters of line `line` (1-based): [text, end).
  int LineEnd(int line);
  // Whether the bar takes a pointer event at the point.
  bool BarTakes(ZARPoint point) const;
  // The bar's press has ended: the caret blinks again while the field has the focus.
  void AfterBarRelease();
  int LineHeight() const;
  // Moves the caret to p, selecting from the anchor with Shift held.
  void MoveCaretTo(int p);
  void ScrollCaretIntoView();

  std::unique_ptr<TListBoxVScroll> m_pVScroll;
  ZARRect m_rcText{0, 0, 0, 0};
  int m_nTopLineIndex = 0;
  // The bar holds a press that repeats (arrow or trough) on the shared timer.
  bool m_bBarRepeating = false;

  // The wrap's cache: the text it was made from (sharing its buffer, so any change to the text
  // detaches the field's copy), the width and the font.
  ZARString m_strWrapped;
  const unsigned short* m_pWrappedBuffer = nullptr;
  int m_nWrappedWidth = -1;
  const ZARFont* m_pWrappedFont = nullptr;
  std::vector<TLine> m_lines;
  // The bar's range and page as last set, so a repaint does not mark the bar again.
  int m_nBarLines = -1;
  int m_nBarPage = -1;
};
