// The placement routine of every picture operation, and the helpers around it.
#include "render/PicturePlacement.h"

#include <algorithm>

#include "render/TrueColorKernels.h"
#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

struct Span {
  long long first = 0, end = 0;  // surface coordinates, end exclusive
  long long source = 0;          // picture coordinate of `first`
};

// One dimension. In 64 bits, so that no rectangle or point can overflow the arithmetic.
Span PlaceSpan(long long start, long long stop, long long surface, long long picture,
               const int* visible, bool limited, bool bottomAnchored) {
  Span s;
  if (!limited) {
    // The visible part still starts at the point, so that a repaint of a clip stays in it;
    // the source (the one column or row) does not move.
    s.first = std::max(start + (visible ? std::max(*visible, 0) : 0), 0LL);
    s.end = std::min(stop, surface);
  } else if (visible) {
    s.first = std::max(start + std::max(*visible, 0), 0LL);
    s.end = std::min({start + picture, surface, stop});
    s.source = s.first - start;
  } else {
    s.first = std::max(start, 0LL);
    s.end = std::min({stop, surface, s.first + picture});
    // Rows are bottom-aligned: the picture's last row lands on the area's last row.
    if (bottomAnchored) s.source = picture - (s.end - s.first);
  }
  return s;
}

}  // namespace

bool PlacePicture(const ZARTrueColorDC& dc, int width, int height, const ZARRect& rect,
                  const ZARPoint* visible, bool limitColumns, bool limitRows,
                  PicturePlacement* out) {
  const Span x = PlaceSpan(rect.left, rect.right, dc.GetWidth(), width,
                           visible ? &visible->x : nullptr, limitColumns, false);
  const Span y = PlaceSpan(rect.top, rect.bottom, dc.GetHeight(), height,
                           visible ? &visible->y : nullptr, limitRows, true);
  if (x.first >= x.end || y.first >= y.end) return false;
  // Every value now lies within the surface or the picture, so it fits an int.
  out->x0 = static_cast<int>(x.first);
  out->y0 = static_cast<int>(y.first);
  out->cols = static_cast<int>(x.end - x.first);
  out->rows = static_cast<int>(y.end - y.first);
  out->px0 = static_cast<int>(x.source);
  out->py0 = static_cast<int>(y.source);
  return true;
}

bool CanDraw(const ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect, bool mask) {
  return picture && rect && picture->IsLoaded() && dc.GetDisplayBytes() &&
         ((picture->GetFlags() & ZARPicture::PictureMask) != 0) == mask;
}

bool IsCopyType(ZARTrueColorDC::ECopyPictureType type) {
  return type == ZARTrueColorDC::CopyNormal || type == ZARTrueColorDC::CopyHighlighted ||
         type == ZARTrueColorDC::CopyDisabled;
}

const uint32_t* InLook(ZARTrueColorDC::ECopyPictureType type, const uint32_t* pixels, size_t n,
                       std::vector<uint32_t>* scratch) {
  if (type == ZARTrueColorDC::CopyNormal) return pixels;
  scratch->assign(pixels, pixels + n);
  // The surface's look loops keep the destination's fourth byte: here the pixel's own.
  if (type == ZARTrueColorDC::CopyHighlighted)
    Kernels().highlight(scratch->data(), scratch->data(), n);
  else
    Kernels().disable(scratch->data(), scratch->data(), n);
  return scratch->data();
}

uint32_t ColourInLook(ZARTrueColorDC::ECopyPictureType type, uint32_t pixel) {
  if (type == ZARTrueColorDC::CopyHighlighted) return HighlightedPixel(pixel);
  if (type == ZARTrueColorDC::CopyDisabled) return DisabledPixel(pixel);
  return pixel & kColourMask;
}

unsigned OpacityWeight(float opacity) {
  // Beyond 0..1 the weight would wrap around 8 bits (1.01 would be almost transparent).
  if (!(opacity > 0.0f)) return 0;
  if (opacity >= 1.0f) return 255;
  return static_cast<unsigned>(static_cast<int>(opacity * 255.0f)) & 0xFF;
}

}  // namespace zar::render
