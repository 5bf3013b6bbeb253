// The extrusions: one column (horizontal) or one row (vertical) of a picture stretched across a
// rectangle, straight or under a global opacity. Each drawn row is prepared once as a row of
// source pixels carrying the colour in its look and the transparency that applies, then mixed
// in by the copy loops; only colour channels are written.
#include <algorithm>
#include <vector>

#include "render/PictureDraw.h"
#include "render/PictureKernels.h"
#include "render/PicturePlacement.h"
#include "render/TrueColorSurface.h"
#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

constexpr unsigned kNoOpacity = 256;  // a straight extrusion

enum class Direction { Horizontal, Vertical };

// A prepared row into the surface: straight (opacity kNoOpacity) or under opacity o.
void MixRow(const PictureKernels& kernels, int flags, uint32_t* d, const uint32_t* s, size_t n,
            unsigned opacity) {
  if (flags & ZARPicture::PictureAdditive) {
    if (opacity == kNoOpacity)
      kernels.additive(d, s, n);
    else
      kernels.additiveOpacity(d, s, n, opacity);
  } else if (opacity == kNoOpacity) {
    kernels.transparent(d, s, n, kColourMask);
  } else if (flags & ZARPicture::PictureTransparent) {
    kernels.transparentOpacity(d, s, n, opacity);
  } else {
    kernels.opacity(d, s, n, opacity);
  }
}

// A source pixel as the mixing loops take it: additive pixels as they are; otherwise the colour
// in its look, with the transparency `a` (0, opaque, for plain pictures).
uint32_t Prepared(int flags, ECopyPictureType type, uint32_t pixel, uint32_t a) {
  if (flags & ZARPicture::PictureAdditive) return pixel;
  if (!(flags & ZARPicture::PictureTransparent)) a = 0;
  return ColourInLook(type, pixel) | (a << 24);
}

void Extrude(Direction direction, ZARTrueColorDC& dc, const ZARPicture* picture,
             const ZARRect* rect, unsigned opacity, ECopyPictureType type,
             const ZARPoint* visible) {
  if (!CanDraw(dc, picture, rect, false)) return;
  const int flags = picture->GetFlags();
  if (!(flags & ZARPicture::PictureAdditive) && !IsCopyType(type)) return;
  const bool horizontal = direction == Direction::Horizontal;
  PicturePlacement at;
  if (!PlacePicture(dc, picture->GetWidth(), picture->GetHeight(), *rect, visible, !horizontal,
                    horizontal, &at))
    return;
  const PictureKernels& kernels = ActivePictureKernels();
  const auto n = static_cast<size_t>(at.cols);
  std::vector<uint32_t> row(n);
  if (horizontal) {
    // One source pixel per row, colour and transparency, across every column.
    for (int k = at.rows - 1; k >= 0; --k) {
      const uint32_t s = PictureRow(*picture, at.py0 + k)[0];
      std::fill(row.begin(), row.end(), Prepared(flags, type, s, s >> 24));
      MixRow(kernels, flags, PixelAt(dc, at.x0, at.y0 + k), row.data(), n, opacity);
    }
    return;
  }
  // The bottom row, each column its own colour; the transparency of the row's first pixel
  // serves every column.
  const uint32_t* bottom = PictureRow(*picture, picture->GetHeight() - 1);
  const uint32_t a = bottom[0] >> 24;
  for (size_t i = 0; i < n; ++i) row[i] = Prepared(flags, type, bottom[at.px0 + i], a);
  for (int k = at.rows - 1; k >= 0; --k)
    MixRow(kernels, flags, PixelAt(dc, at.x0, at.y0 + k), row.data(), n, opacity);
}

}  // namespace

void ExtrudePictureHorizontally(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                                ECopyPictureType type, const ZARPoint* visible) {
  Extrude(Direction::Horizontal, dc, picture, rect, kNoOpacity, type, visible);
}

void ExtrudePictureHorizontallyAlpha(ZARTrueColorDC& dc, const ZARPicture* picture,
                                     const ZARRect* rect, float opacity, ECopyPictureType type,
                                     const ZARPoint* visible) {
  Extrude(Direction::Horizontal, dc, picture, rect, OpacityWeight(opacity), type, visible);
}

void ExtrudePictureVertically(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                              ECopyPictureType type, const ZARPoint* visible) {
  Extrude(Direction::Vertical, dc, picture, rect, kNoOpacity, type, visible);
}

void ExtrudePictureVerticallyAlpha(ZARTrueColorDC& dc, const ZARPicture* picture,
                                   const ZARRect* rect, float opacity, ECopyPictureType type,
                                   const ZARPoint* visible) {
  Extrude(Direction::Vertical, dc, picture, rect, OpacityWeight(opacity), type, visible);
}

}  // namespace zar::render
