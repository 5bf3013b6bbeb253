// ZARTextButtonCtrl: a push button whose skinned face (an outer face of pictures 4, 5, 6 and an
// inner face of pictures 1, 2, 3 with one part per look) is stretched to the control's width,
// with the control's text on it. Record type 8, no own fields.
#pragma once

#include "controls/ZARButtonCtrl.h"
#include "render/ZARTrueColorDC.h"

class ZARPicture;

class ZARTextButtonCtrl : public ZARButtonCtrl {
 public:
  static constexpr int kTypeCode = 8;

  // Not a toggle button.
  ZARTextButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARTextButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARTextButtonCtrl(ZARControl* old) : ZARButtonCtrl(old) {}
  ZARTextButtonCtrl(const ZARTextButtonCtrl&) = default;
  ZARTextButtonCtrl& operator=(const ZARTextButtonCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
};

namespace zar::buttons {

// Draws a face of three pieces into the rectangle: the left piece at its left, the right piece
// against its right edge, the middle piece stretched between them.
void PaintThreePieces(ZARTrueColorDC* dc, const ZARRect& rect, const ZARPicture& left,
                      const ZARPicture& middle, const ZARPicture& right,
                      ZARTrueColorDC::ECopyPictureType type);
// The same with the three pictures of those numbers, part `part` of each.
void PaintThreePieces(ZARTrueColorDC* dc, const ZARRect& rect, int left, int middle, int right,
                      int part, ZARTrueColorDC::ECopyPictureType type);

}  // namespace zar::buttons
