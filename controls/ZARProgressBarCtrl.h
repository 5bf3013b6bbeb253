// ZARProgressBarCtrl: a segmented progress bar drawn from the fixed pictures 128 to 135. Its
// width snaps to a whole number of segment slots, and it repaints only when the position has
// advanced far enough to fill another segment, so a long operation can report every step
// cheaply. The bar only moves forward: a smaller position is ignored until a full repaint empties
// the segments again. Its text is kept but not drawn (a status bar shows it as the caption).
//
// A bar too narrow for one slot draws its frame only and ignores every position.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"

class ZARProgressBarCtrl : public ZARControl {
 public:
  // Dialog, identifier, rectangle, font index, text alignment, style flags; the height becomes
  // the frame picture's, then the width snaps.
  ZARProgressBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
                     int flags);
  // The common record and nothing of its own; the width snaps.
  ZARProgressBarCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old control's place; the width snaps.
  explicit ZARProgressBarCtrl(ZARControl* old);
  ZARProgressBarCtrl(const ZARProgressBarCtrl&) = default;
  ZARProgressBarCtrl& operator=(const ZARProgressBarCtrl&) = default;
  ~ZARProgressBarCtrl() override;

  // Record type 33; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // A range of 0 is taken as 1. The next accepted position is the start of the segment after the
  // one the current position lies in.
  void SetRange(float range);
  float GetRange() const { return 1.0f / m_fScale; }
  // Ignored below the next threshold; otherwise stored and, when the bar is visible and enabled,
  // the newly due segments are painted and put on screen at once.
  void SetPosition(float position);
  float GetPosition() const { return m_fPosition; }
  int GetSegmentCount() const { return m_nSegments; }
  int GetFilledSegments() const { return m_nFilled; }
  float GetNextThreshold() const { return m_fNextThreshold; }

  // The frame and the empty segment row; the segments are filled anew from the next position.
  void PaintFullControl(ZARTrueColorDC* dc) override;
  // The segments due since the last paint, with the leading edge after the last of them.
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;

 private:
  void SnapWidth();

  float m_fScale = 0.01f;
  float m_fPosition = 0.0f;
  int m_nSegments = 0;
  int m_nFilled = 0;
  float m_fNextThreshold = -1.0f;
};
