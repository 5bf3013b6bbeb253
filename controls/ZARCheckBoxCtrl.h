// ZARCheckBoxCtrl: a small box with a check mark and a label. Its check state is the toggle
// state of the button: 0 unchecked, 1 checked, 2 indeterminate (three-state boxes, style flag
// 0x2000, pass 0 -> 1 -> 2 -> 0 and notify at once; two-state ones notify delayed as a button
// does). Record type 15.
//
// ZARFrameCheckBoxCtrl: a check box whose label is the title of a frame drawn around the whole
// control; clicks outside the title go on to the controls inside the frame. Record type 31.
#pragma once

#include "controls/ZARButtonCtrl.h"
#include "foundation/CLR.h"

namespace zar::buttons {
// The labels of check boxes and radio buttons.
extern const CLR kLabelLight;
extern const CLR kLabelDark;
// The disabled look of a selector's mark and label: the mark (when shown) at opacity 0.4, the
// label faded, dark while the button is down.
void PaintDisabledSelection(ZARTrueColorDC* dc, ZARButtonCtrl& button, int markPicture,
                            ZARRect* markAt, bool marked, const ZARRect& text);
}  // namespace zar::buttons

class ZARCheckBoxCtrl : public ZARButtonCtrl {
 public:
  static constexpr int kTypeCode = 15;
  enum { StyleThreeState = 0x2000 };

  // The alignment is 0 whatever the argument.
  ZARCheckBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARCheckBoxCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARCheckBoxCtrl(ZARControl* old);
  ZARCheckBoxCtrl(const ZARCheckBoxCtrl&) = default;
  ZARCheckBoxCtrl& operator=(const ZARCheckBoxCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
  void ButtonAction() override;
  int VirtualGetDefaultTextAlign() const override { return 0; }
  static int GetDefaultTextAlign() { return 0; }

  // The area of the box and its label.
  virtual ZARRect GetCheckBoxRect();

  bool IsThreeState() const { return (m_nFlags & StyleThreeState) != 0; }
};

class ZARFrameCheckBoxCtrl : public ZARCheckBoxCtrl {
 public:
  static constexpr int kTypeCode = 31;

  ZARFrameCheckBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                       int textAlign)
      : ZARCheckBoxCtrl(dialog, id, rect, fontIndex, textAlign) {}
  ZARFrameCheckBoxCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
      : ZARCheckBoxCtrl(dialog, file, defaultAlign) {}
  explicit ZARFrameCheckBoxCtrl(ZARControl* old) : ZARCheckBoxCtrl(old) {}
  ZARFrameCheckBoxCtrl(const ZARFrameCheckBoxCtrl&) = default;
  ZARFrameCheckBoxCtrl& operator=(const ZARFrameCheckBoxCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // The title area: the box and the label at the frame's top-left.
  ZARRect GetCheckBoxRect() override;
  // Handled as a button's inside the title area; true (go on) elsewhere. A press keeps when the
  // pointer leaves the title.
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  // Tracks hovering over the title area alone.
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  // The frame around the control, then the title.
  void PaintFullControl(ZARTrueColorDC* dc) override;
};
