// Reading one picture out of the picture file (.zrb).
//
// Layout (32-bit little-endian integers): 256 header bytes that the loader does not read; at
// 256 + 4 x id the signed offset of picture id's record (negative: no record); the table has
// no count and runs up to the first record. A record holds the number of parts, the flags, the
// width and the height, then the parts one after the other, each height x bytes-per-line bytes,
// bottom row first.
#pragma once

#include <cstdio>
#include <memory>

namespace zar::render {

// Bytes per line of a picture of that kind and width: (width + 3) rounded down to a multiple of
// 4 for a mask picture (flag 0x4), else 4 x width. 0 when the width is not positive or the
// line would not fit 32 bits.
int PictureBytesPerLine(int flags, int width);

struct PictureRecord {
  int flags = 0;
  int width = 0;
  int height = 0;
  int parts = 0;
  int bytesPerLine = 0;
  std::unique_ptr<unsigned char[]> bits;  // height x bytesPerLine bytes of the part asked for
};

// Reads part `part` of picture `id` from the open file. False, with *out untouched, unless the
// table holds an offset for id, the record lies in the file with positive sizes whose products
// fit 32 bits, `part` is one of its parts and every part's pixels are in the file. A number past
// the table (its entry would lie behind the first record) has no record.
bool ReadPictureRecord(std::FILE* file, unsigned id, unsigned part, PictureRecord* out);

}  // namespace zar::render
