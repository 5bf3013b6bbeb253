#include "tools/zarrc/StringCoverage.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/FontRecords.h"

namespace zar::rc {
namespace {

constexpr size_t kBasicWidths = 4;
constexpr size_t kBasicBlockSize = 1028;
constexpr size_t kBasicOffsets = 1032;
constexpr size_t kBasicBlock = 2056;
constexpr size_t kUnreadBytes = 8;

// The 32-bit word at `offset`, or false when the record ends before it.
bool WordAt(const std::vector<uint8_t>& record, size_t offset, int32_t* value) {
  if (offset > record.size() || record.size() - offset < 4) return false;
  *value = GetI32(record, offset);
  return true;
}

// One glyph as the record holds it: its advance width and its width x height bytes.
struct GlyphView {
  int32_t width = 0;
  const uint8_t* bits = nullptr;
  size_t size = 0;
};

// The glyph from its tables: the width at `widths`, the offset at `offsets` into the block
// at `block`. False when any of it lies outside the record.
bool ReadGlyph(const std::vector<uint8_t>& record, int32_t height, size_t widths, size_t offsets,
               size_t block, GlyphView* glyph) {
  int32_t offset = 0;
  if (!WordAt(record, widths, &glyph->width) || !WordAt(record, offsets, &offset) ||
      glyph->width < 0 || offset < 0 || height < 0)
    return false;
  glyph->size = static_cast<size_t>(glyph->width) * static_cast<size_t>(height);
  const size_t at = block + static_cast<size_t>(offset);
  if (at > record.size() || record.size() - at < glyph->size) return false;
  glyph->bits = record.data() + at;
  return true;
}

// The glyph of `c`, wherever its tables are; false when the record has none for it.
bool GlyphOf(const std::vector<uint8_t>& record, char16_t c, bool unicodeExtras,
             GlyphView* glyph) {
  int32_t height = 0, blockSize = 0;
  if (!WordAt(record, 0, &height) || !WordAt(record, kBasicBlockSize, &blockSize) ||
      blockSize < 0)
    return false;
  if (c < kBasicGlyphs)
    return ReadGlyph(record, height, kBasicWidths + 4 * size_t{c}, kBasicOffsets + 4 * size_t{c},
                     kBasicBlock, glyph);
  const bool inFirst = c >= kExtended1First && c < kExtended1First + kExtended1Glyphs;
  const bool inSecond = c >= kExtended2First && c < kExtended2First + kExtended2Glyphs;
  if (!unicodeExtras || (!inFirst && !inSecond)) return false;
  const size_t flag = kBasicBlock + static_cast<size_t>(blockSize);
  if (flag >= record.size() || record[flag] != 1) return false;
  const size_t widths1 = flag + 1 + kUnreadBytes;
  const size_t size1 = widths1 + 4 * size_t{kExtended1Glyphs};
  const size_t offsets1 = size1 + 4;
  const size_t block1 = offsets1 + 4 * size_t{kExtended1Glyphs};
  if (inFirst) {
    const size_t i = c - kExtended1First;
    return ReadGlyph(record, height, widths1 + 4 * i, offsets1 + 4 * i, block1, glyph);
  }
  int32_t block1Size = 0;
  if (!WordAt(record, size1, &block1Size) || block1Size < 0) return false;
  const size_t widths2 = block1 + static_cast<size_t>(block1Size) + kUnreadBytes;
  const size_t offsets2 = widths2 + 4 * size_t{kExtended2Glyphs};
  const size_t block2 = offsets2 + 4 * size_t{kExtended2Glyphs};
  const size_t i = c - kExtended2First;
  return ReadGlyph(record, height, widths2 + 4 * i, offsets2 + 4 * i, block2, glyph);
}

bool SameGlyph(const GlyphView& a, const GlyphView& b) {
  return a.width == b.width && a.size == b.size && std::equal(a.bits, a.bits + a.size, b.bits);
}

}  // namespace

bool FontDrawsCharacter(const std::vector<uint8_t>& record, char16_t c, bool unicodeExtras) {
  GlyphView glyph;
  if (!GlyphOf(record, c, unicodeExtras, &glyph) || glyph.width <= 0) return false;
  // zarrc gives a character the face lacks a copy of '?', so a glyph equal to it is that
  // stand-in, not the character.
  GlyphView question;
  if (c == u'?' || !GlyphOf(record, u'?', false, &question) || question.width <= 0) return true;
  return !SameGlyph(glyph, question);
}

std::vector<std::string> FindUndrawnCharacters(const ResourceSet& set) {
  std::vector<std::string> messages;
  if (set.fonts.empty()) return messages;
  const bool extras = set.language[static_cast<int>(FileKind::Dialogs)] == 3;
  constexpr size_t kListed = 8;  // characters named per string; the rest are counted
  for (const auto& [number, text] : set.strings) {
    std::set<char16_t> undrawn;
    for (char16_t c : text) {
      if (c < 0x20 || undrawn.count(c)) continue;
      bool drawn = false;
      for (const auto& font : set.fonts)
        if (FontDrawsCharacter(font.second.record, c, extras)) {
          drawn = true;
          break;
        }
      if (!drawn) undrawn.insert(c);
    }
    if (undrawn.empty()) continue;
    std::string message = "string " + std::to_string(number) + " uses ";
    size_t listed = 0;
    for (char16_t c : undrawn) {
      if (listed == kListed) break;
      char name[16];
      std::snprintf(name, sizeof name, "%sU+%04X", listed ? ", " : "", static_cast<unsigned>(c));
      message += name;
      ++listed;
    }
    if (undrawn.size() > listed)
      message += " and " + std::to_string(undrawn.size() - listed) + " more";
    message += ", which no font of the set draws";
    messages.push_back(message);
  }
  return messages;
}

}  // namespace zar::rc
