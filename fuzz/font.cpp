// The font file (.zrf) as it is mapped: building any font from damaged bytes and measuring,
// breaking and drawing text with it never reads outside the file or writes outside the surface.
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/ZARRect.h"
#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"

namespace {

class FuzzFont : public ZARFont {
 public:
  FuzzFont(unsigned id, const unsigned char* file, size_t size, bool extras)
      : ZARFont(id, file, size, extras) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the font number and whether the extended tables are read; the rest is
  // the file, copied so that a read past its end is caught.
  const unsigned id = data[0] & 0x7;
  const bool extras = (data[0] & 0x8) != 0;
  std::vector<unsigned char> file(data + 1, data + size);
  FuzzFont font(id, file.empty() ? nullptr : file.data(), file.size(), extras);

  const unsigned short text[] = {'H', 'i', ' ', 0x3042, '\t', 'x', 0xFA10, '\n', 'y', 0xFFFF, 0};
  font.GetStringWidth(text);
  for (int width : {-1, 0, 1, 7, 40, 1 << 30}) font.GetMaxWordOffset(width, text);

  std::vector<uint32_t> pixels(64 * 32, 0x00102030);
  ZARTrueColorDC dc(reinterpret_cast<unsigned char*>(pixels.data()), 64, 32);
  const ZARRect rects[] = {ZARRect(0, 0, 64, 32), ZARRect(-20, -5, 90, 40), ZARRect(10, 10, 20, 12)};
  for (const ZARRect& r : rects)
    for (int flags : {0, 1, 2, 3, 0x10, 0x40})
      zar::render::TextOut(dc, &font, &r, text, flags, CLR(200, 100, 50), 0.5f);
  return 0;
}
