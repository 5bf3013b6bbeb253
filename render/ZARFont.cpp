// Building a font from its record in the mapped font file, and the per-character lookups,
// measuring and line breaking.
//
// Record layout (all integers 32-bit little-endian, offsets from the record's start):
//   0 height, 4 widths of characters 0-255, 1028 glyph block size L, 1032 the 256 glyph
//   offsets (from the block's start), 2056 the glyph block, 2056 + L a flag byte, non-zero
//   when the extended part follows: 8 unread bytes, 28,672 widths, block size B, 28,672
//   offsets, block 1 (B bytes), 8 unread bytes, 1,776 widths, 1,776 offsets, block 2 (to the
//   end of the file, as far as this record is concerned).
#include "render/ZARFont.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "app/ZARApplication.h"
#include "foundation/LittleEndian_internal.h"

namespace {

constexpr size_t kTableStart = 256;
constexpr size_t kWidthsAt = 4;
constexpr size_t kBlockSizeAt = 1028;
constexpr size_t kOffsetsAt = 1032;
constexpr size_t kBlockAt = 2056;
constexpr size_t kUnreadBytes = 8;
// The character shown for one the font has no table for.
constexpr int kFallback = '?';

uint32_t ReadU32(const unsigned char* p) {
  return zar::LittleEndian32(p);
}

int CleanWidth(const unsigned char* p) {
  const int32_t w = static_cast<int32_t>(ReadU32(p));
  return std::clamp<int32_t>(w, 0, ZARFont::kMaxCharWidth);
}

// The glyph of `width` x `height` bytes at `offset` of a block of `blockSize` bytes, or null
// when it does not lie wholly inside.
const unsigned char* GlyphIn(const unsigned char* block, uint64_t blockSize, uint32_t offset,
                             int width, int height) {
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (offset > blockSize || bytes > blockSize - offset) return nullptr;
  return block + offset;
}

}  // namespace

ZARFont::ZARFont(unsigned fontID) : m_nFontID(fontID) {
  const ZARApplication* app = dynamic_cast<const ZARApplication*>(AfxGetApp());
  if (app) Build(app->GetFontResources(), app->GetFontResourcesSize(), app->UsesUnicodeExtras());
}

ZARFont::ZARFont(unsigned fontID, const unsigned char* file, size_t fileSize, bool unicodeExtras)
    : m_nFontID(fontID) {
  Build(file, fileSize, unicodeExtras);
}

ZARFont::~ZARFont() = default;

void ZARFont::Build(const unsigned char* file, size_t fileSize, bool unicodeExtras) {
  // Anything that does not fit leaves the empty font the members start as.
  if (!file) return;
  // The table's length is not stored: it ends where the first record begins. An entry at or
  // past that point is record data, not a font number of this file.
  const uint64_t entry = kTableStart + 4ull * m_nFontID;
  uint64_t tableEnd = fileSize;
  for (uint64_t at = kTableStart; at + 4 <= tableEnd && at <= entry; at += 4) {
    const uint64_t offset = ReadU32(file + at);
    if (offset != 0xFFFFFFFFu && offset >= at + 4 && offset < tableEnd) tableEnd = offset;
  }
  if (entry + 4 > tableEnd) return;
  const uint64_t record = ReadU32(file + entry);
  // A record starting in the header or in the table up to this entry is no record.
  if (record < entry + 4 || record > fileSize || fileSize - record < kBlockAt) return;
  const unsigned char* r = file + record;
  const int32_t height = static_cast<int32_t>(ReadU32(r));
  const uint64_t blockSize = ReadU32(r + kBlockSizeAt);
  if (height < 0 || height > kMaxFontHeight || blockSize > fileSize - record - kBlockAt) return;

  m_nHeight = height;
  m_pGlyphData = std::make_unique<unsigned char[]>(static_cast<size_t>(blockSize));
  std::memcpy(m_pGlyphData.get(), r + kBlockAt, static_cast<size_t>(blockSize));
  for (int i = 0; i < 256; ++i) {
    m_widths[i] = CleanWidth(r + kWidthsAt + 4 * i);
    m_glyphs[i] = GlyphIn(m_pGlyphData.get(), blockSize, ReadU32(r + kOffsetsAt + 4 * i),
                          m_widths[i], height);
  }
  for (int i = 0; i < 32; ++i) m_glyphs[i] = m_glyphs[32];

  const uint64_t flag = record + kBlockAt + blockSize;
  if (unicodeExtras && flag < fileSize && file[flag] != 0)
    BuildExtended(file, fileSize, static_cast<size_t>(flag + 1));
}

void ZARFont::BuildExtended(const unsigned char* file, size_t fileSize, size_t at) {
  const uint64_t widths1 = at + kUnreadBytes;
  const uint64_t blockSize1At = widths1 + 4ull * kExtended1Count;
  const uint64_t offsets1 = blockSize1At + 4;
  const uint64_t block1 = offsets1 + 4ull * kExtended1Count;
  if (block1 > fileSize) return;
  const uint64_t blockSize1 = ReadU32(file + blockSize1At);
  if (blockSize1 > fileSize - block1) return;
  const uint64_t widths2 = block1 + blockSize1 + kUnreadBytes;
  const uint64_t offsets2 = widths2 + 4ull * kExtended2Count;
  const uint64_t block2 = offsets2 + 4ull * kExtended2Count;
  if (block2 > fileSize) return;
  // Block 2's size is not stored; its glyphs may run to the end of the file.
  const uint64_t blockSize2 = fileSize - block2;

  auto w1 = std::make_unique<int[]>(kExtended1Count);
  auto g1 = std::make_unique<const unsigned char*[]>(kExtended1Count);
  for (int i = 0; i < kExtended1Count; ++i) {
    w1[i] = CleanWidth(file + widths1 + 4ull * i);
    g1[i] =
        GlyphIn(file + block1, blockSize1, ReadU32(file + offsets1 + 4ull * i), w1[i], m_nHeight);
  }
  auto w2 = std::make_unique<int[]>(kExtended2Count);
  auto g2 = std::make_unique<const unsigned char*[]>(kExtended2Count);
  for (int i = 0; i < kExtended2Count; ++i) {
    w2[i] = CleanWidth(file + widths2 + 4ull * i);
    g2[i] =
        GlyphIn(file + block2, blockSize2, ReadU32(file + offsets2 + 4ull * i), w2[i], m_nHeight);
  }
  m_pExtWidths1 = std::move(w1);
  m_pExtGlyphs1 = std::move(g1);
  m_pExtWidths2 = std::move(w2);
  m_pExtGlyphs2 = std::move(g2);
}

int ZARFont::GetCharWidthA(unsigned short c) const {
  if (c < 256) return m_widths[c];
  if (m_pExtWidths1) {
    if (c >= kExtended1First && c < kExtended1First + kExtended1Count)
      return m_pExtWidths1[c - kExtended1First];
    if (c >= kExtended2First && c < kExtended2First + kExtended2Count)
      return m_pExtWidths2[c - kExtended2First];
  }
  return m_widths[kFallback];
}

const unsigned char* ZARFont::GetCharBits(unsigned short c) const {
  if (c < 256) return m_glyphs[c];
  if (m_pExtGlyphs1) {
    if (c >= kExtended1First && c < kExtended1First + kExtended1Count)
      return m_pExtGlyphs1[c - kExtended1First];
    if (c >= kExtended2First && c < kExtended2First + kExtended2Count)
      return m_pExtGlyphs2[c - kExtended2First];
  }
  return m_glyphs[kFallback];
}

int ZARFont::GetStringWidth(const unsigned short* text) const {
  if (!text) return 0;
  long long sum = 0;
  for (; *text && sum < INT_MAX; ++text) sum += GetCharWidthA(*text);
  return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

int ZARFont::GetMaxWordOffset(int maxWidth, const unsigned short* text) const {
  if (!text) return 0;
  long long sum = 0;
  int i = 0;
  for (;; ++i) {
    const unsigned short c = text[i];
    // The end of the text is never an overflow: whatever is left fits.
    if (c == 0) return 0;
    if (c == 10) return i + 1;
    sum += GetCharWidthA(c);
    if (sum >= maxWidth) break;
  }
  int k = i;
  for (int j = i; j >= 1; --j) {
    if (text[j] <= 32) {
      k = j;
      break;
    }
  }
  while (text[k + 1] == 32) ++k;
  // A first character wider than the line still makes a line of its own; 0 would read as
  // "the whole text fits".
  return std::max(k, 1);
}
