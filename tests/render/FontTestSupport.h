// Shared pieces of the font and text tests: font files written byte by byte (independently of
// the resource compiler), fonts built from them or from the compiled fixture sets, UTF-16
// literals as the library's strings, and surfaces shown as rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"

namespace zar::fonttest {

inline const unsigned short* W(const char16_t* s) {
  return reinterpret_cast<const unsigned short*>(s);
}
inline const unsigned short* W(const std::u16string& s) {
  return reinterpret_cast<const unsigned short*>(s.c_str());
}

// A font made and destroyed by a test; the library keeps construction to the application.
class TestFont : public ZARFont {
 public:
  TestFont(unsigned id, const std::vector<uint8_t>& file, bool unicodeExtras)
      : ZARFont(id, file.empty() ? nullptr : file.data(), file.size(), unicodeExtras) {}
  TestFont(unsigned id, const uint8_t* file, size_t size, bool unicodeExtras)
      : ZARFont(id, file, size, unicodeExtras) {}
};

// One glyph of a synthetic font: its advance and its coverage bytes, bottom row first.
struct Glyph {
  int32_t width = 0;
  std::vector<uint8_t> bits;
};

// A font to be written as a record.
struct FontLayout {
  int32_t height = 0;
  std::vector<Glyph> basic = std::vector<Glyph>(256);
  bool extended = false;
  std::vector<Glyph> extended1;  // 28,672 when extended
  std::vector<Glyph> extended2;  // 1,776 when extended
};

inline void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void SetU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Widths, block size (when `withSize`), offsets and block of one table; each glyph is stored
// separately, in character order.
inline void AppendTable(const std::vector<Glyph>& glyphs, bool withSize,
                        std::vector<uint8_t>* out) {
  std::vector<uint8_t> block;
  std::vector<uint32_t> offsets;
  for (const Glyph& g : glyphs) {
    offsets.push_back(static_cast<uint32_t>(block.size()));
    block.insert(block.end(), g.bits.begin(), g.bits.end());
  }
  for (const Glyph& g : glyphs) PutU32(out, static_cast<uint32_t>(g.width));
  if (withSize) PutU32(out, static_cast<uint32_t>(block.size()));
  for (uint32_t o : offsets) PutU32(out, o);
  out->insert(out->end(), block.begin(), block.end());
}

inline std::vector<uint8_t> MakeRecord(const FontLayout& opts) {
  std::vector<uint8_t> r;
  PutU32(&r, static_cast<uint32_t>(opts.height));
  AppendTable(opts.basic, true, &r);
  r.push_back(opts.extended ? 1 : 0);
  if (opts.extended) {
    r.insert(r.end(), 8, 0xEE);  // unread bytes
    AppendTable(opts.extended1, true, &r);
    r.insert(r.end(), 8, 0xEE);
    AppendTable(opts.extended2, false, &r);
  }
  return r;
}

// A font file: a 256-byte header, the offset table (-1 for missing numbers), the records.
inline std::vector<uint8_t> MakeFontFile(const std::map<int, std::vector<uint8_t>>& records) {
  std::vector<uint8_t> file(256, 0);
  const int count = records.empty() ? 0 : records.rbegin()->first + 1;
  const size_t table = file.size();
  file.resize(table + 4 * static_cast<size_t>(count), 0xFF);
  for (const auto& [number, record] : records) {
    SetU32(&file, table + 4 * static_cast<size_t>(number), static_cast<uint32_t>(file.size()));
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// Record offsets used to damage files.
constexpr size_t kRecordWidths = 4;
constexpr size_t kRecordBlockSize = 1028;
constexpr size_t kRecordOffsets = 1032;
constexpr size_t kRecordBlock = 2056;

// A glyph of `width` columns whose first `ink` columns are `value` on every row.
inline Glyph Block(int width, int height, int ink, uint8_t value = 255) {
  Glyph g;
  g.width = width;
  g.bits.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < ink && x < width; ++x) g.bits[static_cast<size_t>(y) * width + x] = value;
  return g;
}

// The layout font: 3 rows; letters and digits 3 wide with two inked columns; space 2 wide and
// blank; '?' 4 wide with ink on its middle row only, so that a fallback shows.
constexpr int kLayoutHeight = 3;
inline FontLayout LayoutFont() {
  FontLayout opts;
  opts.height = kLayoutHeight;
  for (int c = 33; c < 256; ++c) opts.basic[c] = Block(3, kLayoutHeight, 2);
  opts.basic[' '] = Block(2, kLayoutHeight, 0);
  Glyph question = Block(4, kLayoutHeight, 0);
  for (int x = 0; x < 4; ++x) question.bits[1 * 4 + x] = 255;
  opts.basic['?'] = question;
  return opts;
}

// The layout font with extended tables whose widths tell the characters apart:
// width = 1 + index % 7, with one inked column.
inline FontLayout ExtendedFont() {
  FontLayout opts = LayoutFont();
  opts.extended = true;
  for (int i = 0; i < 28672; ++i) opts.extended1.push_back(Block(1 + i % 7, kLayoutHeight, 1));
  for (int i = 0; i < 1776; ++i) opts.extended2.push_back(Block(1 + i % 7, kLayoutHeight, 1));
  return opts;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The font file of a compiled fixture set (tests/fixtures/NAME.zrc[.in]).
inline std::vector<uint8_t> FixtureFonts(const std::string& name) {
  std::vector<uint8_t> file = ReadFile(std::string(ZAR_TEST_RESOURCE_DIR) + "/" + name + ".zrf");
  EXPECT_GT(file.size(), 256u) << name;
  return file;
}

// A surface of its own, filled with one colour.
class Surface {
 public:
  Surface(int width, int height, uint32_t fill = 0)
      : pixels_(static_cast<size_t>(width) * height, fill) {
    dc_ = std::make_unique<ZARTrueColorDC>(reinterpret_cast<unsigned char*>(pixels_.data()), width,
                                           height);
  }
  ZARTrueColorDC& dc() { return *dc_; }
  // The pixel word at (x, y), row 0 at the top.
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, dc_->GetDisplayBytes(x, y), 4);
    return v;
  }
  void Put(int x, int y, uint32_t v) { std::memcpy(dc_->GetDisplayBytes(x, y), &v, 4); }
  // The rows from the top, '#' where the pixel differs from `background`, '.' elsewhere.
  std::vector<std::string> Picture(uint32_t background = 0) const {
    std::vector<std::string> rows;
    for (int y = 0; y < dc_->GetHeight(); ++y) {
      std::string row;
      for (int x = 0; x < dc_->GetWidth(); ++x) row += At(x, y) == background ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::vector<uint32_t> pixels_;
  std::unique_ptr<ZARTrueColorDC> dc_;
};

inline int Text(ZARTrueColorDC& dc, const ZARFont& font, const ZARRect& rect, const char16_t* text,
                int flags = 0, CLR colour = CLR(255, 255, 255), float intensity = 0) {
  return render::TextOut(dc, &font, &rect, W(text), flags, colour, intensity);
}

}  // namespace zar::fonttest
