// ZARBarButtonCtrl: a button of the dialog bar, the strip of standard buttons (OK, Cancel, Help
// and the three file buttons) in the bottom-right corner of a dialog. It behaves as the icon
// button it is and paints its slot of the strip as its face, its icon in the slot's
// bottom-right corner. Only the dialog bar makes it (see BuildDialogBar in
// window/ZARBarButtonCtrl.cpp, which also builds the caption bar's close button).
#pragma once

#include "controls/ZARIconButtonCtrl.h"

class ZARBarButtonCtrl : public ZARIconButtonCtrl {
 public:
  // Identifier, the slot's rectangle, the icon picture, the slot's pieces (background and end
  // picture) and the button's number in the bar. Font 0, not a toggle button; frame picture 0,
  // so the disabled icon is drawn as a framed button's.
  ZARBarButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int iconPicture,
                   int backgroundPicture, int endPicture, int barPosition);
  ~ZARBarButtonCtrl() override;

  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
  // The icon by the rules of framed buttons.
  void PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) override;

  int GetBackgroundPicture() const { return m_nBackgroundPicture; }
  int GetEndPicture() const { return m_nEndPicture; }
  int GetBarPosition() const { return m_nBarPosition; }

 private:
  int m_nBackgroundPicture;
  int m_nEndPicture;
  int m_nBarPosition;
};
