#include "controls/ZARTextButtonCtrl.h"

#include "controls/ZARControlFactory.h"
#include "render/ZARPicture.h"
#include "window/ZARDialog.h"

namespace zar::buttons {

void PaintThreePieces(ZARTrueColorDC* dc, const ZARRect& rect, const ZARPicture& left,
                      const ZARPicture& middle, const ZARPicture& right,
                      ZARTrueColorDC::ECopyPictureType type) {
  ZARRect at = rect;
  dc->CopyPicture(&left, &at, type);
  ZARRect end(rect.right - right.GetWidth(), rect.top, rect.right, rect.bottom);
  dc->CopyPicture(&right, &end, type);
  ZARRect span(rect.left + left.GetWidth(), rect.top, rect.right - right.GetWidth(), rect.bottom);
  if (span.left < span.right) dc->ExtrudePictureHorizontally(&middle, &span, type);
}

void PaintThreePieces(ZARTrueColorDC* dc, const ZARRect& rect, int left, int middle, int right,
                      int part, ZARTrueColorDC::ECopyPictureType type) {
  // The skin's shared copies: a repaint reads no file.
  const auto l = ZARPicture::Shared(left, part), m = ZARPicture::Shared(middle, part),
             r = ZARPicture::Shared(right, part);
  PaintThreePieces(dc, rect, *l, *m, *r, type);
}

}  // namespace zar::buttons

namespace {

// Pictures of the face.
enum { kInnerLeft = 1, kInnerMiddle = 2, kInnerRight = 3 };

}  // namespace

ZARTextButtonCtrl::ZARTextButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     int fontIndex, int textAlign)
    : ZARButtonCtrl(dialog, id, rect, fontIndex, textAlign, false) {}

ZARTextButtonCtrl::ZARTextButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARButtonCtrl(dialog, file, defaultAlign) {}

ZARControl* ZARTextButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARTextButtonCtrl(dialog, file, 1));
}

void ZARTextButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (!dc) return;
  PaintOuterFace(dc);
  CLR colour(0, 0, 0);
  float intensity = state == ButtonHover ? 0.7f : 1.0f;
  if (IsEnabled()) {
    zar::buttons::PaintThreePieces(dc, m_rect, kInnerLeft, kInnerMiddle, kInnerRight, state,
                                   ZARTrueColorDC::CopyNormal);
  } else {
    const auto l = ZARPicture::Shared(kInnerLeft, 0), m = ZARPicture::Shared(kInnerMiddle, 0),
               r = ZARPicture::Shared(kInnerRight, 0);
    zar::buttons::PaintThreePieces(dc, m_rect, *l, *m, *r, ZARTrueColorDC::CopyNormal);
    zar::buttons::PaintThreePieces(dc, m_rect, *l, *m, *r, ZARTrueColorDC::CopyDisabled);
    colour = CLR(128, 128, 128);
    intensity = 0.7f;
  }
  PaintFaceText(dc, colour, intensity);
}

ZAR_CONTROL_FAMILY(TextButton) {
  factory.Register(ZARTextButtonCtrl::kTypeCode, &ZARTextButtonCtrl::CreateFromResource);
}
