// A picture as zarrc holds it: the record of the picture file (.zrb) and the PNG it comes from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zar::rc {

// Flag bits of a picture record.
constexpr int32_t kPictureTransparent = 0x1;  // the fourth byte is a transparency, 0 opaque
constexpr int32_t kPictureAdditive = 0x2;     // colour bytes are signed amounts
constexpr int32_t kPictureMask = 0x4;         // one byte per pixel, rows padded to 4 bytes
constexpr int32_t kPictureKnownFlags = 0x7;

struct Picture {
  int32_t flags = 0;
  int32_t width = 0;
  int32_t height = 0;  // of one part
  int32_t parts = 1;
  // Every part as stored, one after the other: height x bytes-per-line bytes each, bottom row
  // first; bytes per line 4 x width, or width rounded up to a multiple of 4 for a mask.
  std::vector<uint8_t> pixels;
  // The PNG the picture comes from, as the script names it (relative to the script's folder).
  std::u16string source;

  bool operator==(const Picture& o) const {
    return flags == o.flags && width == o.width && height == o.height && parts == o.parts &&
           pixels == o.pixels;
  }
  bool operator!=(const Picture& o) const { return !(*this == o); }
};

}  // namespace zar::rc
