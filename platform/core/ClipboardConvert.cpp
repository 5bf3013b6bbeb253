#include "platform/core/ClipboardConvert.h"

#include <cstring>

#include "platform/win/codepage.h"

namespace zar::core {

namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4,
                   kBiPng = 5, kBiAlphaBitfields = 6;
constexpr size_t kFileHeader = 14;
// Far beyond any picture a clipboard carries; keeps every product below in range.
constexpr uint64_t kMaxPixelBytes = uint64_t{1} << 32;

// Where the parts of a packed bitmap lie, from its header alone.
struct BitmapLayout {
  size_t prefix = 0;  // header, colour masks and colour table
  size_t pixels = 0;
};

bool LayoutOf(const uint8_t* info, size_t size, BitmapLayout* layout) {
  if (!info || size < 40) return false;
  const uint32_t headerSize = U32(info);
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    return false;
  if (headerSize > size) return false;
  const int32_t width = static_cast<int32_t>(U32(info + 4));
  const int32_t height = static_cast<int32_t>(U32(info + 8));
  const uint16_t planes = U16(info + 12);
  const uint16_t bits = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  const uint32_t imageSize = U32(info + 20);
  const uint32_t coloursUsed = U32(info + 32);
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

  uint64_t masks = 0;
  if (headerSize == 40 && compression == kBiBitfields) masks = 12;
  if (headerSize == 40 && compression == kBiAlphaBitfields) masks = 16;
  uint64_t colours = coloursUsed;
  if (bits <= 8) {
    const uint64_t most = uint64_t{1} << bits;
    if (colours == 0) colours = most;
    if (colours > most) return false;
  } else if (colours > 256) {
    return false;
  }

  uint64_t pixels = 0;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
  switch (compression) {
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields: {
      const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
      if (rows > kMaxPixelBytes / stride) return false;
      pixels = stride * rows;
      break;
    }
    case kBiRle8:
    case kBiRle4:
    case kBiJpeg:
    case kBiPng:
      // Compressed pixels say their size; an RLE picture is stored bottom-up.
      if (imageSize == 0 || ((compression == kBiRle8 || compression == kBiRle4) && height < 0))
        return false;
      pixels = imageSize;
      break;
    default:
      return false;
  }
  const uint64_t prefix = headerSize + masks + colours * 4;
  if (prefix + pixels > kMaxPixelBytes) return false;
  layout->prefix = static_cast<size_t>(prefix);
  layout->pixels = static_cast<size_t>(pixels);
  return true;
}

}  // namespace

size_t ClipboardTextLength(const uint8_t* block, size_t size) {
  if (!block) return 0;
  const void* zero = std::memchr(block, 0, size);
  return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - block) : size;
}

std::vector<uint8_t> ClipboardTextToUtf8(const uint8_t* block, size_t size) {
  const size_t length = ClipboardTextLength(block, size);
  std::u16string wide;
  wide.reserve(length);
  for (size_t i = 0; i < length; ++i) wide.push_back(static_cast<char16_t>(win::Cp1252ToUnicode(block[i])));
  std::string utf8 = win::Utf16ToUtf8(wide);
  return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

std::vector<uint8_t> Utf8ToClipboardText(const uint8_t* utf8, size_t size) {
  std::vector<uint8_t> out;
  if (utf8 && size) {
    const std::u16string wide = win::Utf8ToUtf16(reinterpret_cast<const char*>(utf8), size);
    out.reserve(wide.size() + 1);
    for (size_t i = 0; i < wide.size(); ++i) {
      char32_t ch = wide[i];
      // A surrogate pair is one character, and one '?'.
      if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
          wide[i + 1] <= 0xDFFF) {
        ++i;
        out.push_back('?');
        continue;
      }
      unsigned char byte = 0;
      out.push_back(win::UnicodeToCp1252(ch, &byte) ? byte : '?');
    }
  }
  out.push_back(0);
  return out;
}

size_t PackedBitmapSize(const uint8_t* block, size_t size) {
  BitmapLayout layout;
  if (!LayoutOf(block, size, &layout)) return 0;
  if (layout.prefix > size || layout.pixels > size - layout.prefix) return 0;
  return layout.prefix + layout.pixels;
}

bool PackedBitmapToBmpFile(const uint8_t* block, size_t size, std::vector<uint8_t>* file) {
  BitmapLayout layout;
  const size_t total = PackedBitmapSize(block, size);
  if (!total || !LayoutOf(block, size, &layout) || !file) return false;
  file->clear();
  file->reserve(kFileHeader + total);
  file->push_back('B');
  file->push_back('M');
  Put32(file, static_cast<uint32_t>(kFileHeader + total));
  Put16(file, 0);
  Put16(file, 0);
  Put32(file, static_cast<uint32_t>(kFileHeader + layout.prefix));
  file->insert(file->end(), block, block + total);
  return true;
}

bool BmpFileToPackedBitmap(const uint8_t* file, size_t size, std::vector<uint8_t>* block) {
  if (!file || !block || size < kFileHeader || file[0] != 'B' || file[1] != 'M') return false;
  const uint8_t* info = file + kFileHeader;
  const size_t infoSize = size - kFileHeader;
  BitmapLayout layout;
  if (!LayoutOf(info, infoSize, &layout) || layout.prefix > infoSize) return false;
  // The pixels lie where the file header says, after the colour table.
  const uint64_t offset = U32(file + 10);
  if (offset < kFileHeader + layout.prefix || offset > size || layout.pixels > size - offset)
    return false;
  block->assign(info, info + layout.prefix);
  block->insert(block->end(), file + offset, file + offset + layout.pixels);
  return true;
}

}  // namespace zar::core
