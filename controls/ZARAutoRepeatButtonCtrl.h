// ZARAutoRepeatButtonCtrl: a text button 19 pixels high that reports while it is held: code 8
// with 0 at the press, 1, 2, 3 … every 100 ms (its face blinking between the hover and the
// pressed part) and -1 at the release. Record type 14, no own fields.
#pragma once

#include "controls/ZARButtonCtrl.h"

class ZARAutoRepeatButtonCtrl : public ZARButtonCtrl {
 public:
  static constexpr int kTypeCode = 14;
  static constexpr int kHeight = 19;
  static constexpr int kRepeatMs = 100;

  // The text is "...".
  ZARAutoRepeatButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                          int textAlign);
  ZARAutoRepeatButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARAutoRepeatButtonCtrl(ZARControl* old) : ZARButtonCtrl(old) {}
  ZARAutoRepeatButtonCtrl(const ZARAutoRepeatButtonCtrl&) = default;
  ZARAutoRepeatButtonCtrl& operator=(const ZARAutoRepeatButtonCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  void OnMouseLeave(ZARPoint point) override;
  void OnTimer() override;
  void ButtonAction() override;
  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;

  int GetRepeatCount() const { return m_nRepeatCount; }
  bool IsBlinking() const { return m_bBlink; }

 private:
  bool m_bBlink = false;
  int m_nRepeatCount = 0;
};
