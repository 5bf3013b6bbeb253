// Copies between surfaces. The two rectangles are aligned at their bottom rows and the copy
// proceeds upwards, row by row; pixels that would come from or land outside either surface are
// skipped, so no rectangle can make the copy read or write outside a buffer, while every pixel
// that is copied comes from where it always came from. A copy within one buffer reads its whole
// source before it writes, as if through a temporary copy.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/TrueColorKernels.h"
#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

void ZARTrueColorDC::BlitToTrueColor(ZARTrueColorDC* dest, const ZARRect* destRect,
                                     const ZARRect* srcRect, ECopyPictureType type) {
  if (!dest || !destRect || (type != CopyNormal && type != CopyHighlighted && type != CopyDisabled))
    return;
  const ZARRect src = srcRect ? *srcRect : ZARRect(0, 0, m_width, m_height);
  const ZARRect& dst = *destRect;
  const long long width = std::min(static_cast<long long>(src.right) - src.left,
                                   static_cast<long long>(dst.right) - dst.left);
  const long long height = std::min(static_cast<long long>(src.bottom) - src.top,
                                    static_cast<long long>(dst.bottom) - dst.top);
  if (width <= 0 || height <= 0) return;
  const long long destBottom = dst.bottom > dest->m_height ? dest->m_height - 1 : dst.bottom;
  const long long srcLeft = src.left;
  const long long destLeft = std::max(dst.left, 0);

  // Column j of the copy reads column srcLeft + j and writes column destLeft + j; row k reads
  // row src.bottom - 1 - k and writes row destBottom - 1 - k. Keep j and k where both lie inside.
  const long long j0 = std::max<long long>(0, -srcLeft);
  const long long j1 = std::min({width, m_width - srcLeft, dest->m_width - destLeft});
  const long long k0 =
      std::max({0LL, static_cast<long long>(src.bottom) - m_height, destBottom - dest->m_height});
  const long long k1 = std::min({height, static_cast<long long>(src.bottom), destBottom});
  if (j0 >= j1 || k0 >= k1) return;
  const auto count = static_cast<size_t>(j1 - j0);
  const auto sx = static_cast<int>(srcLeft + j0), dx = static_cast<int>(destLeft + j0);
  const auto rowOf = [](long long bottom, long long k) { return static_cast<int>(bottom - 1 - k); };

  const zar::render::PixelKernels& kernels = zar::render::Kernels();
  const auto rows = static_cast<size_t>(k1 - k0);
  // A copy within one buffer behaves as if through a copy of the source: overlapping rows are
  // read before any of them is written.
  const auto lo = [](const ZARTrueColorDC& dc) { return reinterpret_cast<uintptr_t>(dc.m_origin); };
  const auto hi = [](const ZARTrueColorDC& dc) {
    return reinterpret_cast<uintptr_t>(dc.m_origin) +
           static_cast<uintptr_t>(dc.m_height) * static_cast<uintptr_t>(dc.m_bytesPerLine);
  };
  std::vector<uint32_t> snapshot;
  if (lo(*dest) < hi(*this) && lo(*this) < hi(*dest)) {
    snapshot.resize(count * rows);
    for (size_t k = 0; k < rows; ++k)
      kernels.copy(
          &snapshot[k * count],
          zar::render::PixelAt(*this, sx, rowOf(src.bottom, k0 + static_cast<long long>(k))),
          count);
  } else if (type == CopyNormal && count == static_cast<size_t>(m_width) &&
             m_width == dest->m_width) {
    // Whole rows of equally wide surfaces lie back to back, from the lowest row copied (the
    // first, in a bottom-up buffer) on: one block copy does them all.
    kernels.copy(zar::render::PixelAt(*dest, dx, rowOf(destBottom, k0)),
                 zar::render::PixelAt(*this, sx, rowOf(src.bottom, k0)), count * rows);
    return;
  }
  if (type == CopyNormal) {
    // Each row up is one line further on in memory, in the surfaces and in the snapshot alike.
    const auto* from = reinterpret_cast<const unsigned char*>(
        snapshot.empty() ? zar::render::PixelAt(*this, sx, rowOf(src.bottom, k0)) : snapshot.data());
    kernels.copyRows(reinterpret_cast<unsigned char*>(zar::render::PixelAt(*dest, dx, rowOf(destBottom, k0))),
                     dest->m_bytesPerLine, from,
                     snapshot.empty() ? m_bytesPerLine : static_cast<ptrdiff_t>(count * 4), count,
                     rows);
    return;
  }
  for (size_t k = 0; k < rows; ++k) {
    uint32_t* to =
        zar::render::PixelAt(*dest, dx, rowOf(destBottom, k0 + static_cast<long long>(k)));
    const uint32_t* from =
        snapshot.empty()
            ? zar::render::PixelAt(*this, sx, rowOf(src.bottom, k0 + static_cast<long long>(k)))
            : &snapshot[k * count];
    if (type == CopyHighlighted)
      kernels.highlight(to, from, count);
    else
      kernels.disable(to, from, count);
  }
}
