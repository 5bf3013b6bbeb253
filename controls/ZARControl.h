// ZARControl: the base of every control. A control is not a platform window: it lives inside one
// ZARDialog, knows its rectangle in the dialog's client coordinates, and paints itself into the
// dialog's drawing surface when the dialog's paint cycle asks it to. The dialog owns its
// controls, routes input, focus, capture and timers to them and receives their notifications.
//
// Painting is incremental: a control that changes marks itself (MarkForRedraw,
// MarkForFullRedraw) and invalidates its rectangle; the dialog's paint cycle then calls the
// paint operation its redraw status asks for, and that operation resets the status.
//
// A control read from the dialog resource begins with the common control record (read here);
// the class's own fields follow. A record that breaks the format (a length out of range, a field
// cut short) marks the control broken: CreateFromResource of its class gives null, and the
// dialog skips the record by its length.
#pragma once

#include <cstdio>

#include "foundation/ZARPoint.h"
#include "foundation/ZARRect.h"
#include "foundation/ZARString.h"

class ZARDialog;
class ZARFont;
class ZARTrueColorDC;

class ZARControl {
 public:
  // Redraw status values.
  enum : unsigned char {
    RedrawNone = 0,
    RedrawContents = 1,
    RedrawFull = 2,
    RedrawErase = 3,
    RedrawNever = 0xFF,
  };
  // Style-flag bits interpreted by the base.
  enum {
    StyleHidden = 0x1,
    StyleDisabled = 0x2,
    StyleHorizontalConstraint = 0xC000,
    StyleVerticalConstraint = 0x30000,
    StyleBackground = 0x400000,
  };
  // SetControlPos flags.
  enum { PosKeepPosition = 1, PosKeepSize = 2, PosNoErase = 4 };
  // A text or tooltip holds at most this many units, its terminator included.
  static constexpr int kMaxTextUnits = 10000;
  // A record's rectangle has every edge within this distance of the dialog's origin (twice the
  // largest window's side), so that no control's layout arithmetic leaves the int range.
  static constexpr int kMaxCoordinate = 16384;

  // Reads the common control record from the stream, then registers the control with the dialog
  // (AddControl). A record alignment other than 0, 1 or 2 gives `defaultAlign`; an edge beyond
  // kMaxCoordinate breaks the record.
  ZARControl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // A control built by the program; the caller adds it to the dialog.
  ZARControl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
             int flags);
  // Takes the old control's place in its dialog (copying its state through its getters), then
  // deletes it. Null leaves a bare control.
  explicit ZARControl(ZARControl* old);
  // Memberwise; the copy belongs to no dialog's list.
  ZARControl(const ZARControl&) = default;
  ZARControl& operator=(const ZARControl&) = default;

  // A plain control from a record of type 1; null when the record is broken.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Virtual operations, in slot order.
  virtual ~ZARControl();
  virtual void SetupControl();
  virtual void DestroyControl();
  virtual void SetParentDialog(ZARDialog* dialog);
  virtual ZARDialog* GetParentDialog() const;
  virtual void SetParentControl(ZARControl* control);
  virtual ZARControl* GetParentControl() const;
  virtual void Notify(int code, void* data);
  virtual void PostDelayedNotification(int code, void* data);
  virtual void SetTextAlign(int align);
  virtual int GetTextAlign() const;
  virtual bool IsPointInControl(const ZARPoint& point) const;
  virtual void GetControlRect(ZARRect* rect) const;
  // Whether the rectangles share an area (touching edges do not); visibility is not consulted.
  virtual bool Overlapps(const ZARRect* rect) const;
  virtual unsigned char ShouldRedraw() const;
  virtual void MarkForRedraw();
  virtual void MarkForFullRedraw();
  virtual void Invalidate();
  virtual void SetText(const unsigned short* text);
  virtual ZARString GetText();
  // At most size - 1 units and a terminator at index size - 1; a size of 0 or less writes
  // nothing.
  virtual void GetText(unsigned short* buffer, int size) const;
  virtual void SetControlPos(int x, int y, int width, int height, int flags);
  virtual void Show(bool show);
  virtual bool IsVisible() const;
  virtual void Enable(bool enable);
  virtual bool IsEnabled() const;
  virtual bool HasFocus() const;
  virtual bool SetFocus();
  virtual void LoseFocus(bool moveOn);
  virtual void OnKillFocus();
  virtual void SetTimer(int ms);
  virtual bool KillTimer();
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
  virtual void OnTimer();
  virtual void PaintFullControl(ZARTrueColorDC* dc);
  virtual void PaintControl(ZARTrueColorDC* dc, const ZARRect& clip);
  virtual void PaintControl(ZARTrueColorDC* dc);
  virtual void EraseControl(ZARTrueColorDC* dc);
  virtual bool HasTooltip() const;
  virtual ZARString GetTooltip();
  virtual void SetTooltip(const unsigned short* tooltip);
  virtual bool HandlesFocus() const;
  virtual bool IsCommandControl() const;
  virtual int VirtualGetDefaultTextAlign() const;

  int GetControlID() const { return m_nID; }
  const ZARFont* GetFont() const { return m_pFont; }
  void SetFont(int fontIndex);
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int flags);
  void SetRedrawStatus(unsigned char status) { m_nRedraw = status; }
  bool IsConstrained() const { return (m_nFlags & 0x3C000) != 0; }
  int GetHorizontalConstraint() const { return m_nFlags & StyleHorizontalConstraint; }
  int GetVerticalConstraint() const { return m_nFlags & StyleVerticalConstraint; }
  bool SetCapture();
  bool ReleaseCapture();
  bool IsCapture() const;
  // False when the tooltip is empty or the size is 0 or less; else at most
  // min(size, length + 1) units with a terminator at index size - 1.
  bool GetTooltip(unsigned short* buffer, int size) const;
  static int GetDefaultTextAlign() { return 0; }

  // Whether the record this control was read from broke the format.
  bool IsRecordBroken() const { return m_bRecordBroken; }
  // The end of every class's CreateFromResource: a control read from a broken record is taken
  // out of its dialog and deleted (null); any other is returned as it is.
  static ZARControl* Finished(ZARControl* control);

 protected:
  // Readers of the class's own fields from a record, for the reading constructors of the
  // classes: each gives false, and marks the record broken, when the stream ends first.
  bool ReadInt(FILE* file, int* value);
  bool ReadFloat(FILE* file, float* value);
  // A length-prefixed text: the count of units (terminator included; 0 for an empty text), then
  // the units. A negative count or one above kMaxTextUnits breaks the record.
  bool ReadText(FILE* file, ZARString* text);
  void MarkRecordBroken() { m_bRecordBroken = true; }

  unsigned char m_nRedraw = RedrawNever;
  ZARRect m_rect{0, 0, 0, 0};
  ZARDialog* m_pParentDialog = nullptr;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  ZARString m_strText;
  ZARString m_strTooltip;
  int m_nID = 0;
  int m_nFlags = 0;
  const ZARFont* m_pFont = nullptr;
  int m_nTextAlign = 0;
  ZARControl* m_pParentControl = nullptr;

 private:
  bool m_bRecordBroken = false;
  bool m_bRegistered = false;  // in its dialog's list by the reading constructor
  // Registered, and Finished has not yet seen it: a derived constructor may still throw (an
  // exhausted heap), and then the destructor takes the control out of its dialog's list.
  bool m_bUnfinished = false;
};
