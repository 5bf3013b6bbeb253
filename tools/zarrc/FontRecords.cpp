/*
 * Packs glyph images into binary font records, joins records into a font file behind a table of
 * offsets, and takes such a file apart again. BuildFontRecord lays out each range through LayOut
 * and GlyphBlock; CheckFontRecord walks the same layout with bounds checks, so the two must change
 * together. AppendFontFile and DecodeFontFile are the matching pair for the file, where offsets
 * count from the file's start, while glyph offsets count from the start of their block.
 * WriteGlyphDumps hands decoded records to a FileBatch as side files.
 */
#include "tools/zarrc/FontRecords.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

namespace {

// Fixed start of a record: the height at 0, 256 widths from 4, the block size at 1028, 256 glyph
// offsets from 1032 to 2056, then the glyph block and a flag byte.
constexpr size_t kWidthsAt = 4;
constexpr size_t kBlockSizeAt = 1028;
constexpr size_t kOffsetsAt = 1032;
constexpr size_t kBlockAt = 2056;
// Written as zeros before each extended range's widths, and skipped by CheckFontRecord.
constexpr size_t kUnreadBytes = 8;
// Block sizes and glyph offsets are stored in 32 bits.
constexpr uint64_t kMaxBlock = std::numeric_limits<uint32_t>::max();

std::string Hex(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", c);
  return text;
}

// A glyph block under construction; glyphs with the same bytes share one place.
class GlyphBlock {
 public:
  uint32_t Add(const std::vector<uint8_t>& bits) {
    // A glyph without bytes gets offset 0, which stays valid even when the block is empty.
    if (bits.empty()) return 0;
    // Two different 12-byte glyphs get offsets 0 and 12; a repeat of the first gets 0 again and
    // adds nothing.
    auto found = places_.find(bits);
    if (found != places_.end()) return found->second;
    const uint32_t at = static_cast<uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), bits.begin(), bits.end());
    places_.emplace(bits, at);
    return at;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::map<std::vector<uint8_t>, uint32_t> places_;
};

// The widths, then (through `block`) the glyphs of a range; false when a glyph's bytes do not
// match its width and the height, or the block outgrows 32-bit offsets.
bool LayOut(const std::vector<GlyphImage>& glyphs, int32_t height, uint32_t first,
            std::vector<int32_t>* widths, std::vector<uint32_t>* offsets, GlyphBlock* block,
            std::string* error) {
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const GlyphImage& g = glyphs[i];
    // The clamp keeps a negative width from turning into a huge unsigned product; the next test
    // rejects it. Width 7 at height 13 needs 91 bytes.
    const uint64_t bytes = static_cast<uint64_t>(std::max(g.width, 0)) * height;
    if (g.width < 0 || g.bits.size() != bytes) {
      *error = "the glyph of " + Hex(first + static_cast<uint32_t>(i)) +
               " does not have width x height bytes";
      return false;
    }
    // Tested before Add, so its cast to 32 bits cannot lose anything. A repeated glyph is counted
    // here too, although it would take no room.
    if (block->bytes().size() + g.bits.size() > kMaxBlock) {
      *error = "a glyph block would exceed 4 GiB";
      return false;
    }
    widths->push_back(g.width);
    offsets->push_back(block->Add(g.bits));
  }
  return true;
}

void AppendRange(const std::vector<int32_t>& values, std::vector<uint8_t>* out) {
  for (int32_t v : values) AppendI32(out, v);
}
void AppendRange(const std::vector<uint32_t>& values, std::vector<uint8_t>* out) {
  for (uint32_t v : values) AppendU32(out, v);
}

// Reads a table of `count` widths at `widthsAt` and offsets at `offsetsAt` and checks every
// glyph against a block of `blockSize` bytes. The caller has checked that the tables fit.
bool CheckGlyphs(const std::vector<uint8_t>& record, size_t widthsAt, size_t offsetsAt, int count,
                 uint32_t first, int32_t height, uint64_t blockSize, std::string* problem) {
  for (int i = 0; i < count; ++i) {
    const int32_t width = GetI32(record, widthsAt + 4 * static_cast<size_t>(i));
    const uint32_t c = first + static_cast<uint32_t>(i);
    if (width < 0) {
      *problem = Hex(c) + " has the negative width " + std::to_string(width);
      return false;
    }
    const uint64_t offset = GetU32(record, offsetsAt + 4 * static_cast<size_t>(i));
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The offset is tested first, so the subtraction cannot wrap. In a block of 100 bytes, a
    // 20-byte glyph at 90 fails because 20 > 10.
    if (offset > blockSize || bytes > blockSize - offset) {
      *problem = "the glyph of " + Hex(c) + " (" + std::to_string(bytes) + " bytes at " +
                 std::to_string(offset) + ") lies outside its block of " +
                 std::to_string(blockSize) + " bytes";
      return false;
    }
  }
  return true;
}

}  // namespace

bool BuildFontRecord(const FontGlyphs& font, std::vector<uint8_t>* record, std::string* error) {
  // The extended tables are measured only when the flag is set; otherwise their contents are
  // ignored.
  if (font.height < 0 || font.basic.size() != kBasicGlyphs ||
      (font.extended && (font.extended1.size() != static_cast<size_t>(kExtended1Glyphs) ||
                         font.extended2.size() != static_cast<size_t>(kExtended2Glyphs)))) {
    *error = "the font's height or glyph tables are malformed";
    return false;
  }
  std::vector<int32_t> widths;
  std::vector<uint32_t> offsets;
  GlyphBlock block;
  // Runs before the record is cleared, so a bad basic glyph leaves the caller's bytes alone. A bad
  // extended glyph is found after the basic part was written, so use the record only on success.
  if (!LayOut(font.basic, font.height, 0, &widths, &offsets, &block, error)) return false;
  record->clear();
  AppendI32(record, font.height);
  AppendRange(widths, record);
  AppendU32(record, static_cast<uint32_t>(block.bytes().size()));
  AppendRange(offsets, record);
  record->insert(record->end(), block.bytes().begin(), block.bytes().end());
  // This byte tells a reader whether the two extended ranges follow.
  record->push_back(font.extended ? 1 : 0);
  if (!font.extended) return true;

  std::vector<int32_t> widths1, widths2;
  std::vector<uint32_t> offsets1, offsets2;
  GlyphBlock block1, block2;
  if (!LayOut(font.extended1, font.height, kExtended1First, &widths1, &offsets1, &block1, error) ||
      !LayOut(font.extended2, font.height, kExtended2First, &widths2, &offsets2, &block2, error))
    return false;
  record->insert(record->end(), kUnreadBytes, 0);
  AppendRange(widths1, record);
  AppendU32(record, static_cast<uint32_t>(block1.bytes().size()));
  AppendRange(offsets1, record);
  record->insert(record->end(), block1.bytes().begin(), block1.bytes().end());
  record->insert(record->end(), kUnreadBytes, 0);
  // Unlike the other two, this range stores no block size: its block runs to the end of the
  // record.
  AppendRange(widths2, record);
  AppendRange(offsets2, record);
  record->insert(record->end(), block2.bytes().begin(), block2.bytes().end());
  return true;
}

bool CheckFontRecord(const std::vector<uint8_t>& record, std::string* problem) {
  const uint64_t size = record.size();
  // The smallest record has an empty block and a zero flag: 2057 bytes.
  if (size < kBlockAt + 1) {
    *problem = "a record has at least " + std::to_string(kBlockAt + 1) + " bytes, this one " +
               std::to_string(size);
    return false;
  }
  const int32_t height = GetI32(record, 0);
  if (height < 0) {
    *problem = "the height " + std::to_string(height) + " is negative";
    return false;
  }
  const uint64_t blockSize = GetU32(record, kBlockSizeAt);
  // The extra 1 keeps room for the flag byte, so reading it below stays in bounds. The size test
  // above keeps the subtraction from wrapping.
  if (blockSize > size - kBlockAt - 1) {
    *problem = "the glyph block of " + std::to_string(blockSize) +
               " bytes runs past the end of the record";
    return false;
  }
  if (!CheckGlyphs(record, kWidthsAt, kOffsetsAt, kBasicGlyphs, 0, height, blockSize, problem))
    return false;
  const uint64_t flag = kBlockAt + blockSize;
  // Without the flag the record is accepted here, and bytes after it are not examined.
  if (record[flag] == 0) return true;

  // With a basic block of 1000 bytes the flag is at 3056 and these widths start at 3065.
  const uint64_t widths1 = flag + 1 + kUnreadBytes;
  const uint64_t blockSize1At = widths1 + 4ull * kExtended1Glyphs;
  const uint64_t offsets1 = blockSize1At + 4;
  const uint64_t block1 = offsets1 + 4ull * kExtended1Glyphs;
  // Must precede the read of the block size, which lies within these tables.
  if (block1 > size) {
    *problem = "the extended tables are cut short by the end of the record";
    return false;
  }
  const uint64_t blockSize1 = GetU32(record, blockSize1At);
  if (blockSize1 > size - block1) {
    *problem = "extended block 1 of " + std::to_string(blockSize1) +
               " bytes runs past the end of the record";
    return false;
  }
  // The sums are 64-bit, so a large stored block size cannot wrap them past the check below.
  const uint64_t widths2 = block1 + blockSize1 + kUnreadBytes;
  const uint64_t offsets2 = widths2 + 4ull * kExtended2Glyphs;
  const uint64_t block2 = offsets2 + 4ull * kExtended2Glyphs;
  if (block2 > size) {
    *problem = "the second extended tables are cut short by the end of the record";
    return false;
  }
  // The second block's size is whatever remains after its tables.
  return CheckGlyphs(record, widths1, offsets1, kExtended1Glyphs, kExtended1First, height,
                     blockSize1, problem) &&
         CheckGlyphs(record, widths2, offsets2, kExtended2Glyphs, kExtended2First, height,
                     size - block2, problem);
}

bool AppendFontFile(const std::map<int32_t, FontResource>& fonts, std::vector<uint8_t>* file,
                    std::string* error) {
  // No fonts means no table at all; the file is left as it is.
  if (fonts.empty()) return true;
  const size_t table = file->size();
  // The map is sorted, so its last key sizes the table: fonts 0 and 5 make six entries, 24 bytes.
  // Numbers without a font keep 0xFFFFFFFF, which DecodeFontFile skips. Keys must not be negative,
  // and the file must already hold kHeaderSize bytes for DecodeFontFile to find the table.
  file->resize(table + 4 * (static_cast<size_t>(fonts.rbegin()->first) + 1), 0xFF);
  for (const auto& [number, font] : fonts) {
    if (file->size() + font.record.size() >
        static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      *error = "the font file would exceed 2 GiB";
      return false;
    }
    // The offset is taken before the record is appended, so it is the record's first byte.
    PutU32(file, table + 4 * static_cast<size_t>(number), static_cast<uint32_t>(file->size()));
    file->insert(file->end(), font.record.begin(), font.record.end());
  }
  return true;
}

void DecodeFontFile(const std::vector<uint8_t>& file, std::map<int32_t, FontResource>* fonts,
                    std::vector<std::string>* problems) {
  // The table's length is not stored: it runs up to the first record (or the end of the file).
  std::map<int32_t, uint32_t> records;
  size_t limit = file.size();
  // The limit shrinks as offsets are read: a record 24 bytes after the header ends the table at
  // six entries, even if a later font's entry came first.
  for (size_t entry = kHeaderSize; entry + 4 <= limit; entry += 4) {
    const uint32_t offset = GetU32(file, entry);
    if (offset == 0xFFFFFFFFu) continue;
    const size_t index = (entry - kHeaderSize) / 4;
    if (index > static_cast<size_t>(std::numeric_limits<int32_t>::max())) break;
    const int32_t number = static_cast<int32_t>(index);
    const std::string name = "font " + std::to_string(number);
    if (offset >= file.size()) {
      problems->push_back(name + ": the record offset " + std::to_string(offset) +
                          " lies past the end of the file");
      continue;
    }
    // A record cannot start before the end of the entry that names it. Such an offset must not
    // lower the limit either, or it would end the table too soon.
    if (offset < entry + 4) {
      problems->push_back(name + ": the record offset " + std::to_string(offset) +
                          " points into the header or table");
      continue;
    }
    limit = std::min<size_t>(limit, offset);
    records[number] = offset;
  }
  // Records carry no length, so each ends at the next distinct start. Fonts at 100, 100 and 500 in
  // a 900-byte file give 100 to 500 twice, then 500 to 900.
  std::set<uint32_t> starts;
  for (const auto& entry : records) starts.insert(entry.second);
  for (const auto& [number, offset] : records) {
    auto next = starts.upper_bound(offset);
    const size_t end = next == starts.end() ? file.size() : *next;
    FontResource font;
    font.source = FontResource::Source::Glyphs;
    font.record.assign(file.begin() + offset, file.begin() + static_cast<ptrdiff_t>(end));
    std::string problem;
    // Problems are only reported: the font is stored with its raw bytes even when the check fails
    // or its number is too high.
    if (!CheckFontRecord(font.record, &problem))
      problems->push_back("font " + std::to_string(number) + ": " + problem);
    if (number > kMaxResourceNumber)
      problems->push_back("font " + std::to_string(number) + ": the number is above " +
                          std::to_string(kMaxResourceNumber) + ", which scripts cannot use");
    (*fonts)[number] = std::move(font);
  }
}

bool WriteGlyphDumps(std::map<int32_t, FontResource>* fonts, const DumpSideFiles& place,
                     FileBatch* batch, std::string* error) {
  for (auto& [number, font] : *fonts) {
    // A font that already has a path needs no dump.
    if (!font.path.empty()) continue;
    const std::string suffix = ".font" + std::to_string(number) + ".glyphs";
    // Font 7 gets the suffix ".font7.glyphs". The file appears under its final name only once the
    // caller commits the batch.
    if (!batch->Add(place.Path(suffix), font.record, error)) return false;
    // Set only after a successful Add, so a font whose dump failed keeps an empty path.
    font.path = Utf16FromUtf8(place.Name(suffix));
  }
  return true;
}

}  // namespace zar::rc
