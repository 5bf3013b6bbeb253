// The resource compiler's reader of the six resource files (zarrc --dump). The input is the six
// files one after the other, each behind its 32-bit little-endian length. What the reader
// accepts without a finding, fonts and pictures included, must compile back to the very same
// bytes.
#include <cstdint>
#include <string>

#include "fuzz/ZarrcRoundTrip.h"

namespace {

zar::rc::SetImage Split(const uint8_t* data, size_t size) {
  zar::rc::SetImage image;
  size_t at = 0;
  for (auto& file : image.files) {
    if (size - at < 4) break;
    const uint32_t length = static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                            (static_cast<uint32_t>(data[at + 2]) << 16) |
                            (static_cast<uint32_t>(data[at + 3]) << 24);
    at += 4;
    const size_t n = length < size - at ? length : size - at;
    file.assign(data + at, data + at + n);
    at += n;
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The dump's glyph dumps and PNGs go where the script's re-parse looks for them.
  static const zarfuzz::PrivateFolder folder("zarrc-set-fuzz");
  zarfuzz::DumpCompilesBack(Split(data, size), folder);
  return 0;
}
