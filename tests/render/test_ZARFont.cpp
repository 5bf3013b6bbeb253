// ZARFont: the record read from the font file, the character lookup with its '?' fallback and
// the extended tables, measuring, line breaking, and damaged files.
#include <functional>

#include "tests/render/FontTestSupport.h"

namespace zar::fonttest {
namespace {

TEST(ZARFontLookup, CharactersOfTheFirst256AndTheFallbackToQuestionMark) {
  FontLayout opts = LayoutFont();
  opts.basic[5] = Block(7, kLayoutHeight, 0);
  opts.basic[32] = Block(2, kLayoutHeight, 1, 40);
  opts.basic['W'] = Block(5, kLayoutHeight, 4);
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, true);
  EXPECT_EQ(font.GetFontID(), 0u);
  EXPECT_EQ(font.GetFontHeight(), kLayoutHeight);
  EXPECT_EQ(font.GetCharWidthA('W'), 5);
  EXPECT_EQ(font.GetCharWidthA(' '), 2);
  // A control character keeps its own width and shows the space glyph.
  EXPECT_EQ(font.GetCharWidthA(5), 7);
  EXPECT_EQ(font.GetCharBits(5), font.GetCharBits(32));
  EXPECT_EQ(font.GetCharBits(31), font.GetCharBits(32));
  EXPECT_NE(font.GetCharBits(33), font.GetCharBits(32));
  // Without extended tables everything past 255 is '?'.
  for (unsigned short c : {0x100, 0x3000, 0x4E2D, 0xF900, 0xFFEF, 0xFFF0, 0xFFFF}) {
    EXPECT_EQ(font.GetCharWidthA(c), 4) << c;
    EXPECT_EQ(font.GetCharBits(c), font.GetCharBits('?')) << c;
  }
  // Glyphs are copies: the font does not read the file after construction.
  const uint8_t* bits = font.GetCharBits('W');
  ASSERT_NE(bits, nullptr);
  EXPECT_FALSE(bits >= file.data() && bits < file.data() + file.size());
  EXPECT_EQ(bits[0], 255);
  EXPECT_EQ(bits[4], 0);
}

TEST(ZARFontLookup, ExtendedTablesOnlyWithUnicodeExtrasAndOnlyInTheirRanges) {
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(ExtendedFont())}});
  TestFont extras(0, file, true);
  TestFont plain(0, file, false);
  struct Case {
    unsigned short c;
    int width;  // with the extended tables loaded; 4 is '?'
  };
  const Case cases[] = {
      {0x2FFF, 4},
      {0x3000, 1},
      {0x3001, 2},
      {0x4E2D, 1 + (0x4E2D - 0x3000) % 7},
      {0x9FFF, 1 + (0x9FFF - 0x3000) % 7},
      {0xA000, 4},
      {0xF8FF, 4},
      {0xF900, 1},
      {0xFFEF, 1 + (0xFFEF - 0xF900) % 7},
      {0xFFF0, 4},
      {0xFFFF, 4},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(extras.GetCharWidthA(k.c), k.width) << std::hex << k.c;
    EXPECT_EQ(plain.GetCharWidthA(k.c), 4) << std::hex << k.c;
    EXPECT_EQ(plain.GetCharBits(k.c), plain.GetCharBits('?')) << std::hex << k.c;
    if (k.width == 4) {
      EXPECT_EQ(extras.GetCharBits(k.c), extras.GetCharBits('?')) << std::hex << k.c;
    }
  }
  // The extended glyphs are not copied: they point into the file.
  for (unsigned short c : {0x3000, 0x9FFF, 0xF900, 0xFFEF}) {
    const uint8_t* bits = extras.GetCharBits(c);
    ASSERT_NE(bits, nullptr);
    EXPECT_TRUE(bits >= file.data() && bits < file.data() + file.size()) << std::hex << c;
    EXPECT_EQ(bits[0], 255);
  }
}

TEST(ZARFontMeasure, StringWidthIsTheSumOfTheAdvances) {
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(LayoutFont())}});
  TestFont font(0, file, false);
  EXPECT_EQ(font.GetStringWidth(W(u"ab c")), 3 + 3 + 2 + 3);
  EXPECT_EQ(font.GetStringWidth(W(u"\u4E2D")), 4);  // '?'
  EXPECT_EQ(font.GetStringWidth(W(u"")), 0);
  EXPECT_EQ(font.GetStringWidth(nullptr), 0);
}

// Letters are 3 wide, the space 2 and the tab 0 in the layout font.
TEST(ZARFontLineBreaking, MaxWordOffsetCases) {
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(LayoutFont())}});
  TestFont font(0, file, false);
  struct Case {
    const char16_t* text;
    int maxWidth;
    int expected;
    const char* why;
  };
  const Case cases[] = {
      {u"ab", 100, 0, "the whole text fits"},
      {u"ab\ncd", 100, 3, "a line feed ends the line and stays in it"},
      {u"\nab", 100, 1, "a leading line feed"},
      {u"abcde fghij", 25, 5, "overflow at index 8: back to the space"},
      {u"ab  cd", 8, 3, "overflow at a space: it and the spaces after it"},
      {u"ab   cd", 8, 4, "overflow at a space: every space behind it joins the line"},
      {u"abcdefgh", 10, 3, "no break: the overflowing character"},
      {u" abcdef", 10, 3, "a break at index 0 does not count"},
      {u"ab\tcdef", 11, 2, "a tab is a break"},
      {u"ab", 6, 1, "reaching the limit exactly is an overflow"},
      {u"abc", 2, 1, "a first character wider than the line is a line of its own"},
      {u"abc", 0, 1, "no room at all"},
      {u"", 10, 0, "empty"},
      {u"", 0, 0, "empty, without room"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(font.GetMaxWordOffset(k.maxWidth, W(k.text)), k.expected) << k.why;
  EXPECT_EQ(font.GetMaxWordOffset(10, nullptr), 0);
}

TEST(ZARFontRealFont, RasterisedFixtureHasItsLatinAndCjkGlyphs) {
  const std::vector<uint8_t> file = FixtureFonts("text_fonts");
  TestFont sans(0, file, true);
  EXPECT_GT(sans.GetFontHeight(), 12);
  EXPECT_GT(sans.GetCharWidthA('W'), sans.GetCharWidthA('i'));
  EXPECT_EQ(sans.GetCharWidthA('\n'), 0);  // control characters take no room
  TestFont cjk(3, file, true);
  TestFont cjkPlain(3, file, false);
  const unsigned short zhong = 0x4E2D;
  ASSERT_NE(cjk.GetCharBits(zhong), nullptr);
  EXPECT_NE(cjk.GetCharBits(zhong), cjk.GetCharBits('?'));
  EXPECT_GT(cjk.GetCharWidthA(zhong), cjk.GetCharWidthA('?'));
  int ink = 0;
  for (int i = 0; i < cjk.GetCharWidthA(zhong) * cjk.GetFontHeight(); ++i)
    ink += cjk.GetCharBits(zhong)[i] > 128;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(cjkPlain.GetCharBits(zhong), cjkPlain.GetCharBits('?'));
  // A fullwidth form of the second range.
  EXPECT_NE(cjk.GetCharBits(0xFF21), cjk.GetCharBits('?'));
}

// Damaged font files: each gives a clean result and never a read outside the file (the file
// is an exactly sized heap block, so the address sanitizer sees any overread).
struct Damage {
  const char* name;
  unsigned number;
  std::function<void(std::vector<uint8_t>*)> damage;
  bool extras;
  // What the font shows afterwards.
  int height;
  int widthOfA;
  bool glyphOfA;
  int widthOfCjk;  // of U+3000: 1 with the extended tables, 4 ('?') without, 0 for an empty font
};

size_t RecordAt(const std::vector<uint8_t>& file) {
  return file[256] | file[257] << 8 | file[258] << 16 | static_cast<size_t>(file[259]) << 24;
}
size_t FlagAt(const std::vector<uint8_t>& file) {
  const size_t r = RecordAt(file);
  return r + kRecordBlock +
         (file[r + kRecordBlockSize] | file[r + kRecordBlockSize + 1] << 8 |
          file[r + kRecordBlockSize + 2] << 16);
}
// Extended table 1's block size, offsets and block, and the start of table 2's widths.
size_t Ext1SizeAt(const std::vector<uint8_t>& f) { return FlagAt(f) + 1 + 8 + 4 * 28672; }
size_t Ext1OffsetsAt(const std::vector<uint8_t>& f) { return Ext1SizeAt(f) + 4; }

TEST(ZARFontDamage, DamagedFilesGiveEmptyFontsBlankGlyphsOrTheFallback) {
  using File = std::vector<uint8_t>;
  const File good = MakeFontFile({{0, MakeRecord(ExtendedFont())}});
  const size_t r = RecordAt(good);
  constexpr size_t a = kRecordOffsets + 4 * 'A';
  constexpr size_t aw = kRecordWidths + 4 * 'A';
  const unsigned pastTheFile = static_cast<unsigned>(good.size() / 4);
  const Damage cases[] = {
      {"sound", 0, [](File*) {}, true, 3, 3, true, 1},
      {"sound without extras", 0, [](File*) {}, false, 3, 3, true, 4},
      {"table entry past the end of the file", pastTheFile, [](File*) {}, true, 0, 0, false, 0},
      {"number past the table: its entry would be the record's height", 1, [](File*) {}, true, 0, 0,
       false, 0},
      {"number whose table entry overflows 32 bits", 0xFFFFFFFFu, [](File*) {}, true, 0, 0, false,
       0},
      {"no font there (-1)", 0, [](File* f) { SetU32(f, 256, 0xFFFFFFFF); }, true, 0, 0, false, 0},
      // A record that starts in the header or in the table holds no font.
      {"record offset into the header", 0, [](File* f) { SetU32(f, 256, 8); }, true, 0, 0, false, 0},
      {"record offset onto its own table entry", 0, [](File* f) { SetU32(f, 256, 256); }, true, 0,
       0, false, 0},
      {"record offset on the table's last byte", 0, [](File* f) { SetU32(f, 256, 259); }, true, 0,
       0, false, 0},
      {"record offset past the end", 0,
       [](File* f) { SetU32(f, 256, static_cast<uint32_t>(f->size())); }, true, 0, 0, false, 0},
      {"record cut short", 0, [r](File* f) { f->resize(r + kRecordBlock - 1); }, true, 0, 0, false,
       0},
      {"file ends in the table", 0, [](File* f) { f->resize(258); }, true, 0, 0, false, 0},
      {"glyph block runs past the file", 0,
       [r](File* f) { SetU32(f, r + kRecordBlockSize, static_cast<uint32_t>(f->size())); }, true, 0,
       0, false, 0},
      {"glyph block size -1", 0, [r](File* f) { SetU32(f, r + kRecordBlockSize, 0xFFFFFFFF); },
       true, 0, 0, false, 0},
      {"negative height", 0, [r](File* f) { SetU32(f, r, 0xFFFFFFFE); }, true, 0, 0, false, 0},
      {"glyph offset past its block", 0, [r](File* f) { SetU32(f, r + a, 0x7FFFFFF0); }, true, 3, 3,
       false, 1},
      {"glyph runs over the block's end", 0,
       [r](File* f) {
         const uint32_t size = (*f)[r + kRecordBlockSize] | (*f)[r + kRecordBlockSize + 1] << 8;
         SetU32(f, r + a, size - 4);
       },
       true, 3, 3, false, 1},
      {"glyph offset -1", 0, [r](File* f) { SetU32(f, r + a, 0xFFFFFFFF); }, true, 3, 3, false, 1},
      {"negative width", 0, [r](File* f) { SetU32(f, r + aw, 0xFFFFFFFF); }, true, 3, 0, true, 1},
      {"huge width", 0, [r](File* f) { SetU32(f, r + aw, 0x7FFFFFFF); }, true, 3,
       ZARFont::kMaxCharWidth, false, 1},
      {"huge height", 0, [r](File* f) { SetU32(f, r, 0x7FFFFFFF); }, true, 0, 0, false, 0},
      {"height one above the tallest", 0,
       [r](File* f) { SetU32(f, r, ZARFont::kMaxFontHeight + 1); }, true, 0, 0, false, 0},
      {"height of the tallest", 0, [r](File* f) { SetU32(f, r, ZARFont::kMaxFontHeight); }, true,
       ZARFont::kMaxFontHeight, 3, false, 1},
      {"flag byte past the end", 0, [](File* f) { f->resize(FlagAt(*f)); }, true, 3, 3, true, 4},
      {"extended tables cut short", 0, [](File* f) { f->resize(Ext1OffsetsAt(*f) + 100); }, true, 3,
       3, true, 4},
      {"extended block 1 runs past the file", 0,
       [](File* f) { SetU32(f, Ext1SizeAt(*f), static_cast<uint32_t>(f->size())); }, true, 3, 3,
       true, 4},
      {"extended glyph outside its block", 0,
       [](File* f) { SetU32(f, Ext1OffsetsAt(*f), 0x10000000); }, true, 3, 3, true, 1},
      {"second extended block cut at the file's end", 0, [](File* f) { f->resize(f->size() - 1); },
       true, 3, 3, true, 1},
  };
  for (const Damage& k : cases) {
    SCOPED_TRACE(k.name);
    File file = good;
    k.damage(&file);
    file.shrink_to_fit();
    TestFont font(k.number, file, k.extras);
    EXPECT_EQ(font.GetFontHeight(), k.height);
    EXPECT_EQ(font.GetCharWidthA('A'), k.widthOfA);
    EXPECT_EQ(font.GetCharBits('A') != nullptr, k.glyphOfA);
    EXPECT_EQ(font.GetCharWidthA(0x3000), k.widthOfCjk);
    if (k.height == 0) {
      for (int c = 0; c < 256; ++c)
        ASSERT_EQ(font.GetCharWidthA(static_cast<unsigned short>(c)), 0) << c;
      EXPECT_EQ(font.GetCharBits(' '), nullptr);
    }
    // Drawing touches only what the checks let through: every character, the extended and the
    // last ones included, over a surface that shows what was drawn.
    Surface surface(64, 8);
    std::u16string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char16_t>(c));
    all += u"\u3000\u9FFF\uF900\uFFEF";
    const ZARRect rect(0, 0, 64, 8);
    render::TextOut(surface.dc(), &font, &rect, W(all), 0, CLR(255, 255, 255), 0);
    render::TextOut(surface.dc(), &font, &rect, W(u"\uFFEF\uF900"), 0, CLR(255, 255, 255), 0);
    if (k.height == 0) {
      EXPECT_EQ(surface.Picture(), Surface(64, 8).Picture());
    }
  }
}

TEST(ZARFontDamage, ControlCharacterWiderThanTheSpaceReadsOnlyTheSpaceGlyph) {
  FontLayout opts = LayoutFont();
  opts.basic[7] = Block(9, kLayoutHeight, 0);
  // The space glyph, inked, is the last glyph of the block: reading past it leaves the copy.
  opts.basic[32] = Block(2, kLayoutHeight, 2);
  std::vector<uint8_t> record = MakeRecord(opts);
  const uint32_t block = record[kRecordBlockSize] | record[kRecordBlockSize + 1] << 8 |
                         record[kRecordBlockSize + 2] << 16;
  std::vector<uint8_t> space(opts.basic[32].bits);
  record.insert(record.begin() + kRecordBlock + block, space.begin(), space.end());
  SetU32(&record, kRecordOffsets + 4 * 32, block);
  SetU32(&record, kRecordBlockSize, block + static_cast<uint32_t>(space.size()));
  const std::vector<uint8_t> file = MakeFontFile({{0, record}});
  TestFont font(0, file, false);
  ASSERT_EQ(font.GetCharWidthA(7), 9);
  Surface surface(12, 3);
  EXPECT_EQ(Text(surface.dc(), font, ZARRect(0, 0, 12, 3), u"\a"), 9);
  // The space's two columns, then blank to the advance.
  EXPECT_EQ(surface.Picture(),
            (std::vector<std::string>{"##..........", "##..........", "##.........."}));
}

}  // namespace
}  // namespace zar::fonttest
