/*
 * Moves a float position by snapped steps. Keys and wheel turns lead to Step or StepToEnd, which
 * work out a target and hand it to the control's SetPosition; that calls UpdatePosition, whose
 * result tells Step whether the target lay outside the range. NotifyPositionChange follows each
 * completed move, even one that clamping left in place.
 */
#include "controls/ZARKbdUpDownHelper.h"

#include <cmath>

namespace {

bool Usable(float step) { return std::isfinite(step) && step > 0.0f; }

}  // namespace

float ZARKbdUpDownHelper::GetPosition() { return m_fPosition; }

bool ZARKbdUpDownHelper::UpdatePosition(float value, bool clamp) {
  if (value == m_fPosition) return false;
  m_fPosition = value;
  if (m_fMin <= value && value <= m_fMax) return false;
  if (clamp && value < m_fMin) m_fPosition = m_fMin;
  // Tests the position already raised to the minimum, so in an inverted range the maximum wins.
  if (clamp && m_fPosition > m_fMax) m_fPosition = m_fMax;
  return true;
}

void ZARKbdUpDownHelper::SetLineMagnitude(float step) { m_fLineStep = step; }
void ZARKbdUpDownHelper::SetPageMagnitude(float step) { m_fPageStep = step; }
float ZARKbdUpDownHelper::GetLineMagnitude() { return m_fLineStep; }
float ZARKbdUpDownHelper::GetPageMagnitude() { return m_fPageStep; }
float ZARKbdUpDownHelper::GetRangeMin() { return m_fMin; }
float ZARKbdUpDownHelper::GetRangeMax() { return m_fMax; }

void ZARKbdUpDownHelper::SetRange(float minimum, float maximum) {
  m_fMin = minimum;
  m_fMax = maximum;
}

void ZARKbdUpDownHelper::Step(float step, bool up, bool page) {
  const float p = GetPosition();
  if (!Usable(step) || !std::isfinite(p)) return;
  const float quotient = p / step;
  // trunc cuts toward zero, so a step away from zero adds just over 1 and a step toward it just
  // under 1. With step 4, 8 goes up by 2 + 1.01 = 3.01 to 12, and -8 by -2 + 0.99 = -1.01 to -4.
  float f;
  if (up)
    f = p >= 0.0f ? 1.01f : 0.99f;
  else
    f = p > 0.0f ? 0.99f : 1.01f;
  const float grid = up ? quotient + f : quotient - f;
  const float next = step * std::trunc(grid);
  if (!std::isfinite(next)) return;  // a step too small for the position
  const bool outside = SetPosition(next, true);
  if (outside) {
    // A line step overshoots whenever its target was outside; a page step only if it started at
    // the end. In 0 to 10 with page step 4, 8 moves to 10 silently and the next page up
    // overshoots.
    if (!page)
      OverShoot();
    else if (p == (up ? GetRangeMax() : GetRangeMin()))
      OverShoot();
  }
  NotifyPositionChange();
}

void ZARKbdUpDownHelper::IncrementLine() { Step(GetLineMagnitude(), true, false); }
void ZARKbdUpDownHelper::DecrementLine() { Step(GetLineMagnitude(), false, false); }
void ZARKbdUpDownHelper::IncrementPage() { Step(GetPageMagnitude(), true, true); }
void ZARKbdUpDownHelper::DecrementPage() { Step(GetPageMagnitude(), false, true); }

bool ZARKbdUpDownHelper::OnHelperMouseWheel(unsigned, short delta, ZARPoint) {
  if (delta >= 120) {
    // A delta of 240 gives two steps; a remainder below 120 is dropped, not saved for the next
    // event.
    for (int i = delta / 120; i > 0; --i) IncrementLine();
  } else if (delta <= -120) {
    for (int i = -delta / 120; i > 0; --i) DecrementLine();
  }
  return false;
}

bool ZARKbdUpDownHelper::OnHelperKeyDown(unsigned key, unsigned, unsigned) {
  switch (key) {
    case 0x21: IncrementPage(); return false;
    case 0x22: DecrementPage(); return false;
    case 0x23: StepToEnd(true); return false;
    case 0x24: StepToEnd(false); return false;
    case 0x25:
    case 0x28: DecrementLine(); return false;
    case 0x26:
    case 0x27: IncrementLine(); return false;
    default: return true;
  }
}

void ZARKbdUpDownHelper::StepToEnd(bool maximum) {
  const float end = maximum ? GetRangeMax() : GetRangeMin();
  // Compared before SetPosition, after which the position would normally equal the end.
  if (GetPosition() == end) OverShoot();
  SetPosition(end, true);
  NotifyPositionChange();
}

void ZARKbdUpDownHelper::OverShoot() {}
