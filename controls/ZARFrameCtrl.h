// The drawn frames of a dialog, built from fixed pictures of the bitmap resource:
//  - ZARFrameCtrl: a frame around other controls (corners 114-117, edges 118-121), with an
//    optional title in its top edge, placed by the text alignment, followed by the gap 122;
//  - ZARBumpFrameCtrl: a raised frame of eight pieces (corners 84, 85, 79, 80; edges 83, 81,
//    78, 82); read from the dialog resource it belongs to the dialog's background;
//  - ZARVSeparatorCtrl: a vertical rule (119);
//  - ZARHSeparatorCtrl: a horizontal rule (120) with an optional title (and the gap 122).
// None of them takes the focus; their insides are the dialog's background.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"

class ZARFrameCtrl : public ZARControl {
 public:
  // Dialog, identifier, rectangle, font index, text alignment; style flags 0.
  ZARFrameCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARFrameCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  ~ZARFrameCtrl() override;
  // Record type 3; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  virtual void DrawFrameCtrl(ZARTrueColorDC* dc);
};

class ZARBumpFrameCtrl : public ZARControl {
 public:
  ZARBumpFrameCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  // The common record; then the control joins the dialog's background.
  ZARBumpFrameCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  ~ZARBumpFrameCtrl() override;
  // Record type 4; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // The pieces where they meet the clip rectangle within the dialog's client area.
  void PaintControl(ZARTrueColorDC* dc, const ZARRect& clip) override;
  // Restores the background and, unless the frame is part of it, draws the frame.
  void PaintControl(ZARTrueColorDC* dc) override;
};

class ZARVSeparatorCtrl : public ZARControl {
 public:
  ZARVSeparatorCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARVSeparatorCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  ~ZARVSeparatorCtrl() override;
  // Record type 5; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  virtual void DrawVLineCtrl(ZARTrueColorDC* dc);
};

class ZARHSeparatorCtrl : public ZARControl {
 public:
  ZARHSeparatorCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARHSeparatorCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  ~ZARHSeparatorCtrl() override;
  // Record type 6; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  virtual void DrawHLineCtrl(ZARTrueColorDC* dc);
};
