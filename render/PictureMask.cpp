// The coloured fill through a mask picture: one byte per picture pixel says how much of the
// colour the surface pixel takes.
#include "render/PictureDraw.h"
#include "render/PictureKernels.h"
#include "render/PicturePlacement.h"
#include "render/TrueColorSurface.h"

namespace zar::render {

void CopyAlphaOnlyColors(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                         const CLR& colour, const ZARPoint* visible) {
  if (!CanDraw(dc, picture, rect, true)) return;
  PicturePlacement at;
  if (!PlacePicture(dc, picture->GetWidth(), picture->GetHeight(), *rect, visible, true, true, &at))
    return;
  const PictureKernels& kernels = ActivePictureKernels();
  const uint32_t c = PackColour(colour);
  for (int k = at.rows - 1; k >= 0; --k)
    kernels.mask(PixelAt(dc, at.x0, at.y0 + k), PictureRowBytes(*picture, at.py0 + k) + at.px0,
                 static_cast<size_t>(at.cols), c);
}

}  // namespace zar::render
