// Solid fills.
#include "render/TrueColorKernels.h"
#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

void ZARTrueColorDC::FillRect(const ZARRect* rect, const CLR& c) {
  ZARRect r;
  if (!zar::render::ClipToSurface(*this, rect, &r)) return;
  // Every row gets the same pixels; filling them in memory order (the bottom row of the
  // rectangle comes first in a bottom-up buffer) lets contiguous rows go as one span.
  zar::render::Kernels().fillRows(GetDisplayBytes(r.left, r.bottom - 1), m_bytesPerLine,
                                  static_cast<size_t>(r.Width()), static_cast<size_t>(r.Height()),
                                  zar::render::PackColour(c));
}
