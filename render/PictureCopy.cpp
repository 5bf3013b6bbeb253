// The picture copies: straight, and under a global opacity. Plain copies move whole rows with
// block copies; the looks go through the surface's tables; transparency and opacity use 8-bit
// weights with a shift by 8.
#include <vector>

#include "render/PictureDraw.h"
#include "render/PictureKernels.h"
#include "render/PicturePlacement.h"
#include "render/TrueColorKernels.h"
#include "render/TrueColorSurface.h"
#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

// The source row in the look; the common normal look costs no call per row.
inline const uint32_t* Looked(ECopyPictureType type, const uint32_t* s, size_t n,
                              std::vector<uint32_t>* scratch) {
  return type == ZARTrueColorDC::CopyNormal ? s : InLook(type, s, n, scratch);
}

}  // namespace

void CopyPicture(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                 ECopyPictureType type, const ZARPoint* visible) {
  if (!CanDraw(dc, picture, rect, false)) return;
  const int flags = picture->GetFlags();
  const bool additive = (flags & ZARPicture::PictureAdditive) != 0;
  if (!additive && !IsCopyType(type)) return;
  PicturePlacement at;
  if (!PlacePicture(dc, picture->GetWidth(), picture->GetHeight(), *rect, visible, true, true, &at))
    return;
  const PictureKernels& kernels = ActivePictureKernels();
  const PixelKernels& surface = Kernels();
  const auto n = static_cast<size_t>(at.cols);
  std::vector<uint32_t> scratch;
  for (int k = at.rows - 1; k >= 0; --k) {
    uint32_t* d = PixelAt(dc, at.x0, at.y0 + k);
    const uint32_t* s = PictureRow(*picture, at.py0 + k) + at.px0;
    if (additive) {
      kernels.additive(d, s, n);
    } else if (flags & ZARPicture::PictureTransparent) {
      // An opaque pixel is copied whole in the normal look, its colour only in the others.
      kernels.transparent(d, Looked(type, s, n, &scratch), n,
                          type == ZARTrueColorDC::CopyNormal ? 0xFFFFFFFFu : kColourMask);
    } else if (type == ZARTrueColorDC::CopyNormal) {
      surface.copy(d, s, n);
    } else if (type == ZARTrueColorDC::CopyHighlighted) {
      surface.highlight(d, s, n);
    } else {
      surface.disable(d, s, n);
    }
  }
}

void CopyPictureAlpha(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                      float opacity, ECopyPictureType type, const ZARPoint* visible) {
  if (!CanDraw(dc, picture, rect, false)) return;
  const int flags = picture->GetFlags();
  const bool additive = (flags & ZARPicture::PictureAdditive) != 0;
  if (!additive && !IsCopyType(type)) return;
  PicturePlacement at;
  if (!PlacePicture(dc, picture->GetWidth(), picture->GetHeight(), *rect, visible, true, true, &at))
    return;
  const PictureKernels& kernels = ActivePictureKernels();
  const unsigned o = OpacityWeight(opacity);
  const auto n = static_cast<size_t>(at.cols);
  std::vector<uint32_t> scratch;
  for (int k = at.rows - 1; k >= 0; --k) {
    uint32_t* d = PixelAt(dc, at.x0, at.y0 + k);
    const uint32_t* s = PictureRow(*picture, at.py0 + k) + at.px0;
    if (additive)
      kernels.additiveOpacity(d, s, n, o);
    else if (flags & ZARPicture::PictureTransparent)
      kernels.transparentOpacity(d, Looked(type, s, n, &scratch), n, o);
    else
      kernels.opacity(d, Looked(type, s, n, &scratch), n, o);
  }
}

}  // namespace zar::render
