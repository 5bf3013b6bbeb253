// The highlight and disable tables, and the disabled look computed exactly as the library always
// has: single-precision constants, double arithmetic, truncation toward zero.
#include "render/TrueColorTables.h"

#include <cmath>

#include "render/ZARTrueColorDC.h"

namespace zar::render {
namespace {

struct ColourTables {
  unsigned char highlight[256];
  unsigned char disable[256];
  ColourTables() {
    const double q = static_cast<double>(1.0f / 255.0f);
    for (int i = 0; i < 256; ++i) {
      const double x = i * q;
      highlight[i] = static_cast<unsigned char>(static_cast<int>(std::pow(x, 0.8) * 215 + 40));
      disable[i] = static_cast<unsigned char>(static_cast<int>(std::pow(x, 0.5) * 255));
    }
  }
};

const ColourTables& Tables() {
  static const ColourTables tables;
  return tables;
}

}  // namespace

const unsigned char* HighlightTable() { return Tables().highlight; }
const unsigned char* DisableTable() { return Tables().disable; }

uint32_t DisabledPixel(uint32_t p) {
  const int b = static_cast<int>(p & 0xFF);
  const int g = static_cast<int>((p >> 8) & 0xFF);
  const int r = static_cast<int>((p >> 16) & 0xFF);
  const double k035 = 0.35f, k015 = 0.15f, k06 = 0.6f, k04 = 0.4f;
  // Only the low eight bits of the grey value count; it never exceeds 255.
  const int v = static_cast<int>(0.5 * g + k035 * r + k015 * b) & 0xFF;
  const int d = DisableTable()[v];
  const auto blue = static_cast<uint32_t>(k06 * d + k04 * b);
  const auto green = static_cast<uint32_t>(k04 * g + k06 * d);
  const auto red = static_cast<uint32_t>(k06 * d + k04 * r);
  return blue | (green << 8) | (red << 16);
}

}  // namespace zar::render

void ZARTrueColorDC::InitColorTables() { zar::render::HighlightTable(); }

CLR ZARTrueColorDC::HiglightedColor(const CLR& c) {
  const unsigned char* h = zar::render::HighlightTable();
  return CLR(h[c.red], h[c.green], h[c.blue]);
}

CLR ZARTrueColorDC::DisabledColor(const CLR& c) {
  const unsigned char* d = zar::render::DisableTable();
  return CLR(d[c.red], d[c.green], d[c.blue]);
}
