// The picture file (.zrb): reading any picture and part out of damaged bytes gives a record
// whose pixels lie inside the file, or none.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes pick the picture and the part; the rest is the file.
  const unsigned id = data[0];
  const unsigned part = data[1] & 0x3;
  std::vector<unsigned char> bytes(data + 2, data + size);
  std::FILE* file = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  zar::render::PictureRecord record;
  if (zar::render::ReadPictureRecord(file, id, part, &record)) {
    // The part's pixels are all there: touch every byte so a short buffer is caught.
    const size_t n = static_cast<size_t>(record.height) * static_cast<size_t>(record.bytesPerLine);
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += record.bits[i];
    if (record.width <= 0 || record.height <= 0 || record.parts <= static_cast<int>(part))
      __builtin_trap();
    (void)sum;
  }
  std::fclose(file);
  return 0;
}
