// The controls that set a float position inside a range: ZARBaseScrollCtrl (the shared mouse,
// wheel and key handling over ZARKbdUpDownHelper) and the horizontal and vertical scroll bars
// (arrows, a trough and a thumb whose length shows the page). The slider family builds on the
// same base (controls/ZARSliderCtrl.h); the list box and other containers nest the scroll bars
// through their programmatic constructors and the helper's position and range calls.
//
// Notifications (data null): 7 while the position is changing (a drag, or a step while a mouse
// button is down), 4 once it has settled, 9 on hover.
//
// A drag confines the pointer (ClipCursor) until it ends; the confinement is also released when
// the control loses the focus, is hidden, disabled or destroyed in the middle of a drag, so the
// pointer is never left confined system-wide.
//
// Degenerate ranges (maximum not above minimum, a value that is not finite, a bar shorter than
// its thumb) put the thumb at the start of the bar, and a point then stands for the minimum.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"
#include "controls/ZARKbdUpDownHelper.h"
#include "controls/ZARMouseHoverHelper.h"

class ZARBaseScrollCtrl : public ZARControl,
                          public ZARMouseHoverHelper,
                          public ZARKbdUpDownHelper {
 public:
  enum { NotifyChanging = 7, NotifySettled = 4 };

  // Alignment 0, style flags 0; the caller adds the control to the dialog.
  ZARBaseScrollCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex);
  // The common record, then minimum, maximum, line step and page step (float32 each); the
  // position starts at the maximum as read.
  ZARBaseScrollCtrl(ZARDialog* dialog, FILE* file);
  // Takes the old control's place (see ZARControl) with the default range and steps.
  explicit ZARBaseScrollCtrl(ZARControl* old);
  ZARBaseScrollCtrl(const ZARBaseScrollCtrl&) = default;
  ZARBaseScrollCtrl& operator=(const ZARBaseScrollCtrl&) = default;
  ~ZARBaseScrollCtrl() override;

  // The position a point of the control stands for.
  virtual float GetPositionFromPoint(ZARPoint point) = 0;
  // Confines the pointer for a drag.
  virtual void SetCursorClipRect() = 0;

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool HandlesFocus() const override;
  bool IsCommandControl() const override;
  void OnKillFocus() override;
  void Show(bool show) override;
  void Enable(bool enable) override;
  void DestroyControl() override;

  void SetRange(float minimum, float maximum) override;
  // Wheel forward (positive delta) moves towards the minimum, one line per 120.
  bool OnHelperMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  void NotifyPositionChange() override;

  bool IsDragging() const { return m_bDragging; }

 protected:
  // Screen-coordinate confinement of a client rectangle of the dialog.
  void ClipCursorToClientRect(const ZARRect& rect);
  // Ends a drag without a notification: the confinement goes, and a repetition timer stops.
  virtual void AbandonDrag();
  // (position - minimum) / (maximum - minimum) for a sound range; false otherwise.
  bool Fraction(float position, double* fraction) const;
  // A pixel count from a double, truncated and kept inside what an int holds (0 for NaN).
  static int Pixels(double value);

  bool m_bDragging = false;
  float m_fDragStartPosition = 0.0f;
  float m_fGrabOffset = 0.0f;
  bool m_bCursorClipped = false;

 private:
  void SetDefaults();
};

// The two scroll bars share one implementation; `vertical` exchanges the axes.
class ZARScrollBarCtrl : public ZARBaseScrollCtrl {
 public:
  using PositionCallback = void (*)(int id, float position);
  enum { kArrowLength = 16, kThickness = 14, kMinGrabLength = 20 };

  ZARScrollBarCtrl(const ZARScrollBarCtrl&) = default;
  ZARScrollBarCtrl& operator=(const ZARScrollBarCtrl&) = default;

  // The trough between the arrows.
  void GetBarRect(ZARRect* rect) const;
  // The thumb.
  void GetGrabRect(ZARRect* rect) const;
  // The thumb's length in pixels: the page's share of the bar, at least 20.
  int GetGrabLength() const;
  void SetPositionCallback(PositionCallback callback) { m_pCallback = callback; }
  bool IsVertical() const { return m_bVertical; }

  // The stored maximum is the requested one plus the line step, so a full page fits at the end.
  void SetRange(float minimum, float maximum) override;
  void SetLineMagnitude(float step) override;
  // Always clamps; the callback sees the value as requested.
  bool SetPosition(float value, bool clamp) override;
  float GetPositionFromPoint(ZARPoint point) override;
  void SetCursorClipRect() override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  void OnTimer() override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;

  bool IsFirstArrowHot() const { return m_bFirstArrowHot; }
  bool IsSecondArrowHot() const { return m_bSecondArrowHot; }

 protected:
  ZARScrollBarCtrl(bool vertical, ZARDialog* dialog, int id, const ZARRect& rect,
                   PositionCallback callback, int fontIndex);
  ZARScrollBarCtrl(bool vertical, ZARDialog* dialog, FILE* file);
  void AbandonDrag() override;
  // For bars that track the pointer themselves (nested in another control).
  void SetArrowsHot(bool first, bool second) {
    m_bFirstArrowHot = first;
    m_bSecondArrowHot = second;
  }

 private:
  void ForceThickness();
  // One step of the held button's repetition at the point: true when the point asked for one.
  bool StepAt(ZARPoint point);
  // The coordinate along the bar's axis, and across it.
  int Along(ZARPoint point) const { return m_bVertical ? point.y : point.x; }
  int Across(ZARPoint point) const { return m_bVertical ? point.x : point.y; }

  bool m_bVertical;
  int m_nThumbGrabOffset = 0;
  PositionCallback m_pCallback = nullptr;
  bool m_bFirstArrowHot = false;
  bool m_bSecondArrowHot = false;
};

class ZARHScrollBarCtrl : public ZARScrollBarCtrl {
 public:
  // The height is forced to 14 pixels.
  ZARHScrollBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect, PositionCallback callback,
                    int fontIndex);
  ZARHScrollBarCtrl(const ZARHScrollBarCtrl&) = default;
  ZARHScrollBarCtrl& operator=(const ZARHScrollBarCtrl&) = default;
  // A record of type 26; null when it is broken. No position callback.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

 private:
  ZARHScrollBarCtrl(ZARDialog* dialog, FILE* file) : ZARScrollBarCtrl(false, dialog, file) {}
};

class ZARVScrollBarCtrl : public ZARScrollBarCtrl {
 public:
  // The width is forced to 14 pixels.
  ZARVScrollBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect, PositionCallback callback,
                    int fontIndex);
  ZARVScrollBarCtrl(const ZARVScrollBarCtrl&) = default;
  ZARVScrollBarCtrl& operator=(const ZARVScrollBarCtrl&) = default;
  // A record of type 25; null when it is broken. No position callback.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Page Up/Down page, End and Home go to the ends, Left/Up step down a line, Right/Down up.
  bool OnHelperKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;

 private:
  ZARVScrollBarCtrl(ZARDialog* dialog, FILE* file) : ZARScrollBarCtrl(true, dialog, file) {}
};
