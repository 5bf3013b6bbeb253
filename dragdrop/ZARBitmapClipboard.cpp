/*
 * Puts grey-scale pixel rows on the clipboard as a device-independent bitmap and reads them back.
 * Both directions take the stored row size from StrideOf and move one row at a time through a
 * buffer of that size, which keeps the padding out of the caller's tightly packed pixels. The base
 * class takes hold of the clipboard at construction, and a successful write gives it up, so a
 * further transfer needs a new object.
 */
#include "dragdrop/ZARBitmapClipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

ZARBitmapClipboardFormat ZARBitmapClipboard::cfBitmap;

namespace {

constexpr int kHeaderSize = 40;
constexpr int kColours = 256;
// Larger headers (later versions of the bitmap header) are skipped up to this size.
constexpr int kLargestHeader = 124;

// Little-endian whatever the host's byte order; the detour through unsigned keeps the shifts well
// defined for negative values. 1024 is stored as 00 04 00 00.
void Put32(unsigned char* p, int value) {
  const auto v = static_cast<unsigned>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, int value) {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
}
int Get32(const unsigned char* p) {
  return static_cast<int>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8 |
                          static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[3]) << 24);
}
int Get16(const unsigned char* p) { return p[0] | p[1] << 8; }

// The bytes of one stored row, whole 4-byte units; 0 when the image has no sensible size.
int StrideOf(int width, int height, int bits) {
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return 0;
  // Rounds up to whole 4-byte units: width 5 at 8 bits gives (40 + 31) >> 3 = 8, while width 4
  // gives 7, which the mask cuts to 4. The product is taken in 64 bits so that a large width
  // cannot overflow it.
  const long long stride = ((static_cast<long long>(width) * bits + 31) >> 3) & ~3LL;
  // Dividing by the height, not multiplying by it, checks without overflow that header, full
  // colour table and all rows together fit in an int.
  if (stride <= 0 || stride > (INT_MAX - kHeaderSize - 4 * kColours) / height) return 0;
  return static_cast<int>(stride);
}

}  // namespace

ZARBitmapClipboard::ZARBitmapClipboard() : ZARClipboard(cfBitmap) {}

bool ZARBitmapClipboard::SetGrayScaleData(int width, int height, unsigned char* pixels,
                                          int bitsPerPixel) {
  const int stride = StrideOf(width, height, bitsPerPixel);
  if (!pixels || !stride || !IsClipboardAvailable()) return false;
  unsigned char header[kHeaderSize] = {};
  Put32(header + 0, kHeaderSize);
  Put32(header + 4, width);
  Put32(header + 8, height);
  Put16(header + 12, 1);
  Put16(header + 14, 8);
  Put32(header + 32, kColours);
  unsigned char colours[4 * kColours];
  for (int i = 0; i < kColours; ++i) {
    // Entry i is the grey of level i, so a pixel byte is its own brightness.
    colours[4 * i] = colours[4 * i + 1] = colours[4 * i + 2] = static_cast<unsigned char>(i);
    colours[4 * i + 3] = 0;
  }
  ZARStream stream(StreamMemoryWrite, nullptr);
  if (!stream.WriteOK(header, kHeaderSize) || !stream.WriteOK(colours, sizeof colours))
    return false;
  // Each row takes its bytes from the caller's row of `width` bytes, never from the next one;
  // the rest of the stored row is zero.
  const int taken = std::min(stride, width);
  std::vector<unsigned char> row(static_cast<size_t>(stride), 0);
  for (int r = 0; r < height; ++r) {
    std::memcpy(row.data(), pixels + static_cast<size_t>(r) * static_cast<size_t>(width),
                static_cast<size_t>(taken));
    if (!stream.WriteOK(row.data(), stride)) return false;
  }
  return SetData(stream);
}

bool ZARBitmapClipboard::GetGrayScaleData(int width, int height, unsigned char* buffer,
                                          int bitsPerPixel) {
  const int stride = StrideOf(width, height, bitsPerPixel);
  if (!buffer || !stride || !IsDataAvailable()) return false;
  ZARStream stream = GetData();
  unsigned char header[kHeaderSize];
  if (!stream.ReadOK(header, kHeaderSize)) return false;
  const int headerSize = Get32(header);
  // The size is read from the block, so it is bounded before it enters the skip length below; a
  // value under 40 could make that length negative.
  if (headerSize < kHeaderSize || headerSize > kLargestHeader) return false;
  if (Get32(header + 4) != width || Get32(header + 8) != height || Get16(header + 12) != 1 ||
      Get16(header + 14) != bitsPerPixel || Get32(header + 16) != 0)
    return false;
  // The colour table holds the colours the header says it uses (all of them when it says 0).
  int colours = Get32(header + 32);
  if (colours < 0 || colours > kColours) return false;
  if (colours == 0) colours = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
  // A 124-byte header with 256 colours skips 84 + 1024 = 1108 bytes to reach the first row.
  std::vector<unsigned char> skipped(static_cast<size_t>(headerSize - kHeaderSize + 4 * colours));
  if (!stream.ReadOK(skipped.data(), static_cast<int>(skipped.size()))) return false;
  const int kept = std::min(stride, width);
  std::vector<unsigned char> row(static_cast<size_t>(stride));
  for (int r = 0; r < height; ++r) {
    // Data that end early fail here with the earlier rows already in the caller's buffer.
    if (!stream.ReadOK(row.data(), stride)) return false;
    std::memcpy(buffer + static_cast<size_t>(r) * static_cast<size_t>(width), row.data(),
                static_cast<size_t>(kept));
  }
  return true;
}

bool ZARBitmapClipboard::GetBitmapInfo(int*, int*, int*) {
  IsDataAvailable();
  return false;
}
