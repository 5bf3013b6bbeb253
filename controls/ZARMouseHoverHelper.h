// ZARMouseHoverHelper: tells a control when the pointer enters and leaves it. The control calls
// TrackMouseHover from its OnMouseMove; on entering, the control takes its dialog's capture, so
// that every later move reaches it until the pointer leaves its rectangle or another window
// covers it, when the capture goes back. Entering and leaving are notified with code 9 (data 1
// and 0) and mark the control for redraw (its hover look).
//
// ZARCursorHelper adds a cursor shown while the pointer is over an enabled control.
#pragma once

#include "foundation/ZARPoint.h"

class ZARControl;

class ZARMouseHoverHelper {
 public:
  ZARMouseHoverHelper() = default;
  virtual ~ZARMouseHoverHelper() = default;

  // Virtual operations, in slot order.
  virtual void OnMouseEnter(ZARPoint point);  // nothing
  virtual void OnMouseLeave(ZARPoint point);  // nothing
  // The point in the dialog's client coordinates; false.
  virtual bool TrackMouseHover(ZARControl* control, unsigned flags, ZARPoint point);

  bool IsHovering() const { return m_bHovering; }

 protected:
  bool m_bHovering = false;
  ZARControl* m_pHoverControl = nullptr;
};

class ZARCursorHelper : public ZARMouseHoverHelper {
 public:
  // The cursor shown over the control, and the one to restore (both cursor numbers).
  ZARCursorHelper(int cursor = 1, int savedCursor = 1)
      : m_nCursor(cursor), m_nSavedCursor(savedCursor) {}

  void OnMouseEnter(ZARPoint point) override;
  void OnMouseLeave(ZARPoint point) override;

 protected:
  int m_nCursor;
  int m_nSavedCursor;
};
