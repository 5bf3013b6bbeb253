// The surface's picture operations; the work is in the picture units (render/PictureDraw.h).
#include "render/PictureDraw.h"
#include "render/ZARTrueColorDC.h"

namespace render = zar::render;

void ZARTrueColorDC::CopyPicture(const ZARPicture* picture, const ZARRect* rect,
                                 ECopyPictureType type, const ZARPoint* visible) {
  render::CopyPicture(*this, picture, rect, type, visible);
}

void ZARTrueColorDC::CopyPictureAlpha(const ZARPicture* picture, const ZARRect* rect, float opacity,
                                      ECopyPictureType type, const ZARPoint* visible) {
  render::CopyPictureAlpha(*this, picture, rect, opacity, type, visible);
}

void ZARTrueColorDC::CopyAlphaOnlyColors(const ZARPicture* picture, const ZARRect* rect,
                                         const CLR& colour, const ZARPoint* visible) {
  render::CopyAlphaOnlyColors(*this, picture, rect, colour, visible);
}

void ZARTrueColorDC::ExtrudePictureHorizontally(const ZARPicture* picture, const ZARRect* rect,
                                                ECopyPictureType type, const ZARPoint* visible) {
  render::ExtrudePictureHorizontally(*this, picture, rect, type, visible);
}

void ZARTrueColorDC::ExtrudePictureHorizontallyAlpha(const ZARPicture* picture,
                                                     const ZARRect* rect, float opacity,
                                                     ECopyPictureType type,
                                                     const ZARPoint* visible) {
  render::ExtrudePictureHorizontallyAlpha(*this, picture, rect, opacity, type, visible);
}

void ZARTrueColorDC::ExtrudePictureVertically(const ZARPicture* picture, const ZARRect* rect,
                                              ECopyPictureType type, const ZARPoint* visible) {
  render::ExtrudePictureVertically(*this, picture, rect, type, visible);
}

void ZARTrueColorDC::ExtrudePictureVerticallyAlpha(const ZARPicture* picture, const ZARRect* rect,
                                                   float opacity, ECopyPictureType type,
                                                   const ZARPoint* visible) {
  render::ExtrudePictureVerticallyAlpha(*this, picture, rect, opacity, type, visible);
}
