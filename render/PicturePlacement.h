// What the picture operations share: where on the surface a picture lands, the rows of a
// picture, the looks of its pixels and the global opacity as an 8-bit weight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/ZARRect.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

namespace zar::render {

// Surface columns x0 .. x0 + cols - 1 and rows y0 .. y0 + rows - 1 are drawn; picture column px0
// and picture row py0 (counted from the top) land on (x0, y0).
struct PicturePlacement {
  int x0 = 0, y0 = 0, cols = 0, rows = 0;
  int px0 = 0, py0 = 0;
};

// The placement of a width x height picture anchored in rect, with the visible part starting at
// *visible when given. A dimension that is not limited by the picture (the one an extrusion
// repeats in) spans the rectangle within the surface, from the visible point on. False when
// nothing is drawn.
bool PlacePicture(const ZARTrueColorDC& dc, int width, int height, const ZARRect& rect,
                  const ZARPoint* visible, bool limitColumns, bool limitRows,
                  PicturePlacement* out);

// Whether the operation can draw at all: a surface with pixels, a loaded picture of the kind the
// operation takes (a mask for the mask fill, 4-byte pixels for the others), and a rectangle.
bool CanDraw(const ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect, bool mask);

bool IsCopyType(ZARTrueColorDC::ECopyPictureType type);

// Picture row py (0 at the top): rows are stored bottom-up. The operations walk the rows from the
// bottom up, in the order of memory on both sides, which the processor's prefetching follows.
inline const unsigned char* PictureRowBytes(const ZARPicture& picture, int py) {
  return picture.GetBits() +
         static_cast<ptrdiff_t>(picture.GetHeight() - 1 - py) * picture.GetLargeurLigne();
}
inline const uint32_t* PictureRow(const ZARPicture& picture, int py) {
  return reinterpret_cast<const uint32_t*>(PictureRowBytes(picture, py));
}

// n source pixels in the look of the copy type, each keeping its fourth byte: the pixels
// themselves for CopyNormal, else their transform written into *scratch.
const uint32_t* InLook(ZARTrueColorDC::ECopyPictureType type, const uint32_t* pixels, size_t n,
                       std::vector<uint32_t>* scratch);
// One pixel's colour channels in the look, fourth byte 0.
uint32_t ColourInLook(ZARTrueColorDC::ECopyPictureType type, uint32_t pixel);

// o = trunc(opacity x 255) in single precision, the opacity taken within 0..1 (not a number: 0).
unsigned OpacityWeight(float opacity);

}  // namespace zar::render
