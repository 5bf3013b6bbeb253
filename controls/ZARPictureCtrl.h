// ZARPictureCtrl: a picture of the bitmap resource (its part 0) with its top-left at the
// control's top-left, cut to the control's rectangle. A click sends notification 1 with the
// control's identifier, as a button's would.
//
// A picture read from the dialog resource belongs to the dialog's background: the dialog draws
// it whenever it restores its background there, and its own paint only restores the background.
// A picture built by the program draws itself.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"

class ZARPictureCtrl : public ZARControl {
 public:
  // Dialog, identifier, rectangle, picture number; font 0, alignment 0, style 0; not part of the
  // background.
  ZARPictureCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int pictureID);
  // The common record and the picture number (int32); then the control joins the background.
  ZARPictureCtrl(ZARDialog* dialog, FILE* file);
  ZARPictureCtrl(const ZARPictureCtrl&) = default;
  ZARPictureCtrl& operator=(const ZARPictureCtrl&) = default;
  ~ZARPictureCtrl() override;

  // Record type 7; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Notification 1, then the base's handling and its result.
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  // The part of the picture inside the clip rectangle.
  void PaintControl(ZARTrueColorDC* dc, const ZARRect& clip) override;
  // Restores the background and, unless the picture is part of it, draws the picture.
  void PaintControl(ZARTrueColorDC* dc) override;

  // Stores the number and marks the control for redraw.
  void ChangePicture(int pictureID);
  int GetPictureID() const { return m_nPictureID; }

 protected:
  int m_nPictureID = 0;
};
