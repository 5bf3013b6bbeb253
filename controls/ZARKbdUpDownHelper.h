// ZARKbdUpDownHelper: a float position in a range with a line step and a page step, stepped by
// the navigation keys and the mouse wheel. A control combines it with ZARControl and forwards
// OnKeyDown to OnHelperKeyDown and OnMouseWheel to OnHelperMouseWheel; the dialog's
// SetDlgItemPosition and GetDlgItemPosition reach every control that has it.
//
// Steps snap to multiples of the step size, in single-precision arithmetic. A step that is 0 or
// less, or not a finite number, does nothing (it cannot divide the position), and neither does a
// position that is not finite.
#pragma once

#include "foundation/ZARPoint.h"

class ZARKbdUpDownHelper {
 public:
  ZARKbdUpDownHelper() = default;
  virtual ~ZARKbdUpDownHelper() = default;

  // Virtual operations, in slot order.
  virtual float GetPosition();
  // The position becomes the value; true when it lay outside the range (then, with clamp, it is
  // brought to the nearer end).
  virtual bool UpdatePosition(float value, bool clamp);
  // The control updates its display and calls UpdatePosition with the same arguments.
  virtual bool SetPosition(float value, bool clamp) = 0;
  virtual void NotifyPositionChange() = 0;
  virtual void SetLineMagnitude(float step);
  virtual void SetPageMagnitude(float step);
  virtual float GetLineMagnitude();
  virtual float GetPageMagnitude();
  virtual float GetRangeMin();
  virtual float GetRangeMax();
  // No check that min <= max; the position is not adjusted.
  virtual void SetRange(float minimum, float maximum);
  virtual void IncrementLine();
  virtual void DecrementLine();
  virtual void IncrementPage();
  virtual void DecrementPage();
  // One line step per 120 of wheel delta; false.
  virtual bool OnHelperMouseWheel(unsigned flags, short delta, ZARPoint point);
  // Page Up/Down, End, Home and the four arrows; false for those, true for any other key.
  virtual bool OnHelperKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  virtual void OverShoot();  // nothing; a step ran against an end of the range

 protected:
  // End and Home: to the maximum or the minimum (an overshoot when already there), notified.
  void StepToEnd(bool maximum);

  float m_fMin = 0.0f;
  float m_fMax = 0.0f;
  float m_fPosition = 0.0f;
  float m_fLineStep = 1.0f;
  float m_fPageStep = 1.0f;

 private:
  // One snapped step up or down by `step`; `page` asks for the overshoot rule of page steps.
  void Step(float step, bool up, bool page);
};
