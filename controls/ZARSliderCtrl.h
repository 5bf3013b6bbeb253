// The slider (a track with a fill bar and a knob, dragged anywhere on the control) and the
// picture slider (a picture whose part follows the position, for knobs and dials). Both keep
// the scroll controls' keys, wheel and notifications (controls/ZARScrollBarCtrl.h). A slider
// may have two buddies: controls with a position that follow the slider's without notifying.
//
// A range whose maximum is not above its minimum puts the knob at the left and shows the
// picture's first part; a picture without parts draws nothing.
#pragma once

#include "controls/ZARScrollBarCtrl.h"

class ZARSliderCtrl : public ZARBaseScrollCtrl, public ZARCursorHelper {
 public:
  enum { kNoBuddy = -1, kCursor = 10 };

  ZARSliderCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex);
  // Takes the old control's place with the default range, cursor 10 and no buddies.
  explicit ZARSliderCtrl(ZARControl* old);
  ZARSliderCtrl(const ZARSliderCtrl&) = default;
  ZARSliderCtrl& operator=(const ZARSliderCtrl&) = default;
  // A record of type 23: the four floats, then the two buddy IDs. Null when it is broken.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  virtual void SetBuddyControlID1(int id);
  virtual void SetBuddyControlID2(int id);
  // The part of the control that paints: 6 rows in from the top and the bottom.
  virtual void GetSliderRect(ZARRect* rect);

  int GetBuddyControlID1() const { return m_nBuddy1; }
  int GetBuddyControlID2() const { return m_nBuddy2; }
  // Whether the pointer is over the slider (the look that follows the pointer).
  bool IsPointerOver() const { return ZARCursorHelper::m_bHovering; }

  // The buddies follow with the same value and clamp.
  bool SetPosition(float value, bool clamp) override;
  float GetPositionFromPoint(ZARPoint point) override;
  void SetCursorClipRect() override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  void Invalidate() override;

 protected:
  ZARSliderCtrl(ZARDialog* dialog, FILE* file);

 private:
  int m_nBuddy1 = kNoBuddy;
  int m_nBuddy2 = kNoBuddy;
};

class ZARPictureSliderCtrl : public ZARSliderCtrl {
 public:
  // Font index 0; the number of parts is read from the picture now.
  ZARPictureSliderCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int pictureID);
  ZARPictureSliderCtrl(const ZARPictureSliderCtrl&) = default;
  ZARPictureSliderCtrl& operator=(const ZARPictureSliderCtrl&) = default;
  // A record of type 24: the slider's fields, then the picture ID. Null when it is broken.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void GetSliderRect(ZARRect* rect) override;
  // The drag is relative: the control's width sweeps the whole range from where it began.
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  float GetPositionFromPoint(ZARPoint point) override;
  void SetCursorClipRect() override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  // The sunken frame around the picture.
  void PaintFrame(ZARTrueColorDC* dc);

  int GetPictureID() const { return m_nPictureID; }
  int GetNumberOfParts() const { return m_nParts; }

 private:
  ZARPictureSliderCtrl(ZARDialog* dialog, FILE* file);
  void ReadParts();

  int m_nPictureID = 0;
  int m_nParts = 0;
  int m_nAnchorX = 0;
};
