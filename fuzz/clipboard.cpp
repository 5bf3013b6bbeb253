// The clipboard's readers over blocks another program left: text blocks of any size and content
// read into buffers of any size, grey-scale bitmap blocks read into buffers of exactly the asked
// picture, and the conversions from the forms other programs send (UTF-8 text, BMP files).
//
// Input: a selector byte (low two bits: 0 text block, 1 bitmap block, 2 BMP file, 3 UTF-8
// text), two parameter bytes, then the block.
//   text: parameter 1 is the buffer size (signed).
//   bitmap: width and height 1..32 from the low five bits of the parameters; the top three bits
//   of parameter 2 pick the bits per pixel.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dragdrop/ZARBitmapClipboard.h"
#include "dragdrop/ZARTextClipboard.h"
#include "platform/core/Clipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/clipboard.h"
#include "StreamWalker.h"

namespace {

using zar::fuzz::Broken;

void Text(int size, const std::string& block) {
  if (!zar::core::ClipboardPutAsOtherProgram({{CF_TEXT, block}})) Broken("put text");
  const size_t length = zar::core::ClipboardTextLength(
      reinterpret_cast<const uint8_t*>(block.data()), block.size());
  // A buffer of exactly `size` units: any unit written past it is caught.
  std::unique_ptr<unsigned short[]> buffer(size > 0 ? new unsigned short[static_cast<size_t>(size)] : nullptr);
  ZARTextClipboard reader;
  const bool read = reader.GetText(size > 0 ? buffer.get() : nullptr, size);
  if (read != (size > 0)) Broken("GetText result");
  if (read) {
    if (buffer[size - 1] != 0) Broken("no zero at size - 1");
    size_t n = 0;
    while (buffer[n]) ++n;
    if (n != std::min(length, static_cast<size_t>(size - 1))) Broken("text cut at the wrong place");
  }
  ZARString whole = reader.GetText();
  if (static_cast<size_t>(whole.GetLength()) != length) Broken("GetText() length");
}

void Bitmap(int width, int height, int bits, const std::string& block) {
  if (!zar::core::ClipboardPutAsOtherProgram({{CF_DIB, block}})) Broken("put bitmap");
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
  const bool read = ZARBitmapClipboard().GetGrayScaleData(width, height, pixels.get(), bits);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  const size_t packed = zar::core::PackedBitmapSize(bytes, block.size());
  if (packed > block.size()) Broken("packed size beyond the block");
  std::vector<uint8_t> file, back;
  if (zar::core::PackedBitmapToBmpFile(bytes, block.size(), &file) != (packed != 0))
    Broken("BMP file of a packed bitmap");
  if (packed && (!zar::core::BmpFileToPackedBitmap(file.data(), file.size(), &back) ||
                 back.size() != packed || std::memcmp(back.data(), bytes, packed) != 0))
    Broken("packed bitmap through a BMP file");
  if (!read || bits != 8) return;
  // What was read writes back and reads again the same.
  if (!ZARBitmapClipboard().SetGrayScaleData(width, height, pixels.get(), bits)) Broken("write back");
  std::unique_ptr<unsigned char[]> again(new unsigned char[size]);
  if (!ZARBitmapClipboard().GetGrayScaleData(width, height, again.get(), bits) ||
      std::memcmp(again.get(), pixels.get(), size) != 0)
    Broken("read after write back");
}

void BmpFile(const std::string& file) {
  std::vector<uint8_t> packed;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (!zar::core::BmpFileToPackedBitmap(bytes, file.size(), &packed)) return;
  if (zar::core::PackedBitmapSize(packed.data(), packed.size()) != packed.size())
    Broken("a packed bitmap from a file is not whole");
}

void Utf8Text(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::vector<uint8_t> block = zar::core::Utf8ToClipboardText(bytes, text.size());
  if (block.empty() || block.back() != 0) Broken("text block without its zero");
  std::vector<uint8_t> utf8 = zar::core::ClipboardTextToUtf8(block.data(), block.size());
  // What the code page holds comes back, at most three bytes per byte of text.
  if (utf8.size() > 3 * block.size()) Broken("UTF-8 of a text block too long");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zar::headless::UseHeadless(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string block(reinterpret_cast<const char*>(data + 3), size - 3);
  static const int kBits[] = {8, 8, 8, 8, 1, 4, 16, 24};
  switch (data[0] & 3) {
    case 0: Text(static_cast<int8_t>(data[1]), block); break;
    case 1: Bitmap((data[1] & 31) + 1, (data[2] & 31) + 1, kBits[data[2] >> 5], block); break;
    case 2: BmpFile(block); break;
    default: Utf8Text(block); break;
  }
  return 0;
}
