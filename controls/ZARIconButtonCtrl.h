// ZARIconButtonCtrl: a button that shows a picture of the bitmap resource, one part per look,
// optionally on a frame picture with a state overlay. The placement field of the style flags
// (bits 18 to 21) chooses one of eight frames for rows and columns of buttons (pictures 98 to
// 105, overlays 90 to 97); placement 0 draws the record's frame picture as the state overlay.
// Record type 10: icon picture, frame picture.
//
// ZARDoubleIconButtonCtrl adds a second command, chosen by the right button, a Shift or Ctrl
// click or a half-second hold of the left button. Record type 11: icon picture, frame picture,
// second action.
#pragma once

#include "controls/ZARButtonCtrl.h"

class ZARIconButtonCtrl : public ZARButtonCtrl {
 public:
  static constexpr int kTypeCode = 10;
  // Placements with a frame and an overlay of their own; any other value draws as 0.
  static constexpr int kLastPlacement = 8;

  // Alignment 1. A frame picture of -1 means none.
  ZARIconButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int iconPicture, int fontIndex,
                    bool toggle, int framePicture);
  ZARIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARIconButtonCtrl(ZARControl* old) : ZARButtonCtrl(old) {}
  ZARIconButtonCtrl(const ZARIconButtonCtrl&) = default;
  ZARIconButtonCtrl& operator=(const ZARIconButtonCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
  // The own tooltip; else, on a control bar, the bar's menu tooltip of the control's command.
  ZARString GetTooltip() override;
  using ZARControl::GetTooltip;

  // The icon button's slots, in order.
  virtual void PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect);
  // A new icon picture, and a new frame picture unless the second argument is -2. The part
  // count and the erase-first flag stay those of the icon first painted.
  virtual void ChangePicture(int iconPicture, int framePicture);

  int GetPictureID() const { return m_nIconPicture; }
  int GetFramePictureID() const { return m_nFramePicture; }
  int GetIconPartCount() const { return m_nIconParts; }
  // The placement field, 0 for the values without pictures of their own.
  int GetPlacement() const;

 protected:
  // Loads the icon's part count and the erase-first flag on the first paint.
  void LoadIconInfo();
  // The icon by the rules of framed buttons (opacity 0.8 at rest) or of plain ones.
  void PaintIconPart(ZARTrueColorDC* dc, EButtonState state, const ZARRect& rect, bool framed);
  bool IsToggled() const { return m_bToggle && m_nToggleState != 0; }

  int m_nIconPicture = -1;
  int m_nIconParts = -1;
  int m_nFramePicture = -1;
  bool m_bEraseFirst = false;
};

class ZARDoubleIconButtonCtrl : public ZARIconButtonCtrl {
 public:
  static constexpr int kTypeCode = 11;
  static constexpr int kHoldMs = 500;
  enum { DoubleIdle = 0, DoublePrimary = 1, DoubleSecond = 2 };

  // No frame picture, not a toggle button.
  ZARDoubleIconButtonCtrl(ZARDialog* dialog, int id, int secondAction, const ZARRect& rect,
                          int iconPicture, int fontIndex);
  ZARDoubleIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARDoubleIconButtonCtrl(ZARControl* old) : ZARIconButtonCtrl(old) {}
  ZARDoubleIconButtonCtrl(const ZARDoubleIconButtonCtrl&) = default;
  ZARDoubleIconButtonCtrl& operator=(const ZARDoubleIconButtonCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnRButtonDown(unsigned flags, ZARPoint point) override;
  bool OnRButtonUp(unsigned flags, ZARPoint point) override;
  void OnMouseLeave(ZARPoint point) override;
  void OnTimer() override;
  // While the second action is armed, the dialog hears the second action's identifier.
  void Notify(int code, void* data) override;
  void ButtonAction() override;
  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
  void PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) override;
  ZARString GetTooltip() override;
  using ZARControl::GetTooltip;

  // Stores the armed state and marks for redraw; arming the second action notifies 9 with 1.
  virtual void ChangeButtonState(int state);

  int GetSecondAction() const { return m_nSecondAction; }
  void SetSecondAction(int id) { m_nSecondAction = id; }
  int GetButtonState() const { return m_nDoubleState; }

 private:
  // The release of either button: `second` only lets an armed second action run.
  bool Release(ZARPoint point, bool secondOnly);

  int m_nSecondAction = 0;
  int m_nDoubleState = DoubleIdle;
};

namespace zar::buttons {
// The control bar's menu tooltip of a command (at most 199 units); empty when the dialog is no
// control bar or the command has none.
ZARString MenuTooltip(ZARDialog* dialog, int id);
}  // namespace zar::buttons
