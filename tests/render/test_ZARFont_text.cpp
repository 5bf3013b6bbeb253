// TextOutA: line layout and alignment, tabs, rows, the 8-bit blend in each mode, italic, and
// staying inside the surface whatever the rectangle.
#include <climits>
#include <cmath>

#include "tests/render/FontTestSupport.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::fonttest {
namespace {

using Rows = std::vector<std::string>;

class TextOutTest : public ::testing::Test {
 protected:
  const std::vector<uint8_t> file_ = MakeFontFile({{0, MakeRecord(LayoutFont())}});
  TestFont font_{0, file_, false};
};

// Letters are 3 wide with two inked columns, the space 2 wide, the font 3 rows high.
TEST_F(TextOutTest, LeftAlignedTextStopsBeforeTheCharacterThatWouldCrossTheRightEdge) {
  Surface s(12, 3);
  EXPECT_EQ(Text(s.dc(), font_, ZARRect(0, 0, 8, 3), u"abc"), 6);
  EXPECT_EQ(s.Picture(), Rows(3, "##.##......."));
  Surface t(12, 3);
  EXPECT_EQ(Text(t.dc(), font_, ZARRect(1, 0, 12, 3), u"a b"), 8);
  EXPECT_EQ(t.Picture(), Rows(3, ".##...##...."));
}

TEST_F(TextOutTest, CentredTextOfTwoWordsThatOverflowsShowsTheFirstWordCentredOnItsOwnWidth) {
  // The ninth character (index 8) reaches the width 25: the line is "abcde", 15 wide.
  Surface s(30, 3);
  EXPECT_EQ(Text(s.dc(), font_, ZARRect(0, 0, 25, 3), u"abcde fghij", render::kTextCentred), 15);
  EXPECT_EQ(s.Picture(), Rows(3, ".....##.##.##.##.##..........."));
}

TEST_F(TextOutTest, AlignmentPlacesTheLine) {
  struct Case {
    int flags;
    ZARRect rect;
    const char16_t* text;
    int advance;
    const char* row;
  };
  const Case cases[] = {
      {0, ZARRect(2, 0, 20, 3), u"ab", 6, "..##.##............."},
      {render::kTextRight, ZARRect(0, 0, 20, 3), u"ab", 6, "..............##.##."},
      // Centred: trunc((right - w - left) * 0.5 + left) = trunc(5.5 + 3) = 8.
      {render::kTextCentred, ZARRect(3, 0, 20, 3), u"ab", 6, "........##.##......."},
      // Centring truncates toward zero: the line "ab   " (12 wide, grown by its trailing
      // spaces) in a box 7 wide starts at trunc(-2.5) = -2, and its 'a' is off the surface.
      {render::kTextCentred, ZARRect(0, 0, 7, 3), u"ab    cd", 6, ".##...."},
      // Both flags add both offsets: 7 + 14 = 21, past the rectangle.
      {render::kTextCentred | render::kTextRight, ZARRect(0, 0, 20, 3), u"ab", 6,
       ".....................##.##.............."},
      // A line feed ends an aligned line; without alignment it is one more character.
      {render::kTextRight, ZARRect(0, 0, 20, 3), u"ab\ncd", 6, "..............##.##."},
      {0, ZARRect(0, 0, 20, 3), u"ab\ncd", 12, "##.##.##.##........."},
  };
  for (const Case& k : cases) {
    const int width = static_cast<int>(std::string(k.row).size());
    Surface s(width, 3);
    EXPECT_EQ(Text(s.dc(), font_, k.rect, k.text, k.flags), k.advance) << k.row;
    EXPECT_EQ(s.Picture(), Rows(3, k.row)) << k.flags;
  }
}

TEST_F(TextOutTest, TabsMoveThePenToTheNextMultipleOfFiftyFromTheLineStart) {
  FontLayout opts = LayoutFont();
  opts.basic['w'] = Block(73, kLayoutHeight, 0);
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  Surface s(200, 3);
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 200, 3), u"\t"), 50);
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 200, 3), u"w\t"), 100);
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 200, 3), u"\t\t"), 100);
  // A tab is not held back by the right edge; the character after it is.
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 10, 3), u"\ta"), 50);
  EXPECT_EQ(s.Picture(), Rows(3, std::string(200, '.')));
  Surface t(60, 3);
  EXPECT_EQ(Text(t.dc(), font, ZARRect(5, 0, 60, 3), u"\ta"), 53);
  EXPECT_EQ(t.Picture(), Rows(3, std::string(55, '.') + "##..."));
}

TEST_F(TextOutTest, TheTextStandsOnTheRectanglesBottomRow) {
  // A 12-row glyph whose row j (from the bottom) has coverage 10 (j + 1); white on black
  // gives (255 t) >> 8 on each channel.
  FontLayout opts;
  opts.height = 12;
  Glyph g;
  g.width = 1;
  for (int j = 0; j < 12; ++j) g.bits.push_back(static_cast<uint8_t>(10 * (j + 1)));
  opts.basic['g'] = g;
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  auto channel = [](int t) { return static_cast<uint32_t>((255 * t) >> 8) * 0x010101u; };

  Surface tall(1, 40);
  EXPECT_EQ(Text(tall.dc(), font, ZARRect(0, 5, 1, 35), u"g"), 1);
  for (int y = 0; y < 40; ++y) {
    const uint32_t expected = y >= 23 && y <= 34 ? channel(10 * (34 - y + 1)) : 0;
    EXPECT_EQ(tall.At(0, y), expected) << y;
  }
  // Only the glyph's bottom 8 rows fit an 8-row rectangle.
  Surface low(1, 10);
  EXPECT_EQ(Text(low.dc(), font, ZARRect(0, 0, 1, 8), u"g"), 1);
  for (int y = 0; y < 10; ++y) {
    const uint32_t expected = y < 8 ? channel(10 * (7 - y + 1)) : 0;
    EXPECT_EQ(low.At(0, y), expected) << y;
  }
}

TEST_F(TextOutTest, ControlCharactersShowTheSpaceGlyphWithTheirOwnWidth) {
  FontLayout opts = LayoutFont();
  opts.basic[' '] = Block(4, kLayoutHeight, 4);
  opts.basic[5] = Block(2, kLayoutHeight, 0);
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  Surface s(8, 3);
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 8, 3),
                 u"\x05"
                 u"a"),
            5);
  EXPECT_EQ(s.Picture(), Rows(3, "####...."));
}

TEST_F(TextOutTest, CharactersOfTheExtendedRangesNeedTheirTables) {
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(ExtendedFont())}});
  TestFont extras(0, file, true);
  TestFont plain(0, file, false);
  // With the tables, U+3000 is one inked column 1 wide; without them it is '?' (4 wide, ink on
  // the middle row). U+FFF0 is '?' either way.
  Surface a(10, 3), b(10, 3);
  EXPECT_EQ(Text(a.dc(), extras, ZARRect(0, 0, 10, 3), u"\u3000\uFFF0"), 5);
  EXPECT_EQ(a.Picture(), (Rows{"#.........", "#####.....", "#........."}));
  EXPECT_EQ(Text(b.dc(), plain, ZARRect(0, 0, 10, 3), u"\u3000\uFFF0"), 8);
  EXPECT_EQ(b.Picture(), (Rows{"..........", "########..", ".........."}));
}

TEST_F(TextOutTest, ItalicSlantsEveryFourRowsAndLeavesRoomOnTheRight) {
  FontLayout opts;
  opts.height = 8;
  opts.basic['i'] = Block(2, 8, 1);
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  Surface s(6, 8);
  EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 6, 8), u"i", render::kTextItalic), 2);
  EXPECT_EQ(s.Picture(),
            (Rows{".#....", ".#....", ".#....", ".#....", "#.....", "#.....", "#.....", "#....."}));
  // The right edge moves in by height / 4 = 2: four characters of 2 no longer fit in 9.
  Surface t(10, 8);
  EXPECT_EQ(Text(t.dc(), font, ZARRect(0, 0, 9, 8), u"iiii"), 8);
  EXPECT_EQ(Text(t.dc(), font, ZARRect(0, 0, 9, 8), u"iiii", render::kTextItalic), 6);
}

// The blend of one pixel: a 1 x 1 glyph per coverage value over a 1 x 1 surface.
TEST(TextOutBlend, EightBitWeightsInEachMode) {
  FontLayout opts;
  opts.height = 1;
  const uint8_t coverages[] = {255, 0, 100, 55, 254};
  for (int i = 0; i < 5; ++i) {
    Glyph g;
    g.width = 1;
    g.bits = {coverages[i]};
    opts.basic['A' + i] = g;
  }
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  // Pixels as 0xXXRRGGBB, colours as CLR(red, green, blue).
  struct Case {
    const char* what;
    char16_t glyph;
    int flags;
    CLR colour;
    float intensity;
    uint32_t surface;
    uint32_t expected;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"full coverage modulates", 'A', render::kTextModulate, CLR(30, 20, 10), 0, 0x5AC8C8C8,
       0x5A170F07},
      {"full coverage covers", 'A', 0, CLR(30, 20, 10), 0, 0x5AC8C8C8, 0x5A1E140A},
      {"intensity 0.5: t = 127", 'A', 0, CLR(255, 255, 255), 0.5f, 0x00646464, 0x00B0B0B0},
      {"intensity 0.7: t = 178", 'A', 0, CLR(255, 255, 255), 0.7f, 0, 0x00B1B1B1},
      {"zero coverage leaves the pixel", 'B', 0, CLR(255, 255, 255), 0, 0x11223344, 0x11223344},
      {"inverted zero coverage covers", 'B', render::kTextInverted, CLR(1, 2, 3), 0, 0x11223344,
       0x11010203},
      {"inverted full coverage leaves the pixel", 'A', render::kTextInverted, CLR(1, 2, 3), 0,
       0x11223344, 0x11223344},
      // (s (255 - t) + c t) >> 8 with t = 100.
      {"partial coverage", 'C', 0, CLR(0, 50, 200), 0, 0x00FF640A, 0x009A5054},
      // ((t c s) >> 16) + ((s (255 - t)) >> 8) with t = 100.
      {"partial coverage modulates", 'C', render::kTextModulate, CLR(0, 50, 200), 0, 0x00FF640A,
       0x009A4309},
      {"inverted, then scaled: t = 100", 'D', render::kTextInverted, CLR(0, 50, 200), 0.5f,
       0x00FF640A, 0x009A5054},
      {"the scaled weight keeps its low 8 bits: t = 381 & 255", 'E', 0, CLR(255, 255, 255), 1.5f, 0,
       0x007C7C7C},
      {"an intensity that is not a number blends nothing", 'A', 0, CLR(255, 255, 255), nan,
       0x00102030, 0x00102030},
  };
  for (const Case& k : cases) {
    Surface s(1, 1, k.surface);
    const char16_t text[] = {k.glyph, 0};
    EXPECT_EQ(Text(s.dc(), font, ZARRect(0, 0, 1, 1), text, k.flags, k.colour, k.intensity), 1)
        << k.what;
    EXPECT_EQ(s.At(0, 0), k.expected) << k.what << std::hex << " got 0x" << s.At(0, 0);
  }
}

// Every weight over every channel value, in both modes, plain and inverted, at every level: a
// 256-wide glyph whose column x has coverage x is drawn over rows whose channels run through
// 0-255, and each pixel is compared with the formulas as they are written, the cases t = 0
// and t = 255 included.
TEST(TextOutBlend, EveryWeightOverEveryChannelValue) {
  FontLayout opts;
  opts.height = 1;
  Glyph ramp;
  ramp.width = 256;
  for (int x = 0; x < 256; ++x) ramp.bits.push_back(static_cast<uint8_t>(x));
  opts.basic['r'] = ramp;
  const std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(opts)}});
  TestFont font(0, file, false);
  using Formula = unsigned (*)(unsigned s, unsigned c, unsigned t);
  const Formula plain = [](unsigned s, unsigned c, unsigned t) {
    return t == 0 ? s : t == 255 ? c : (s * (255 - t) + c * t) >> 8;
  };
  const Formula modulate = [](unsigned s, unsigned c, unsigned t) {
    return t == 0 ? s : t == 255 ? (c * s) >> 8 : ((t * c * s) >> 16) + ((s * (255 - t)) >> 8);
  };
  const CLR colours[] = {CLR(0, 0, 0), CLR(255, 255, 255), CLR(17, 128, 254), CLR(200, 3, 99)};
  for (render::SimdLevel level : rendertest::AvailableLevels()) {
    SCOPED_TRACE(rendertest::LevelName(level));
    rendertest::LevelScope scope(level);
    for (const CLR& colour : colours) {
      for (int flags : {0, int{render::kTextModulate}, int{render::kTextInverted},
                        render::kTextModulate | render::kTextInverted}) {
        Surface s(256, 256);
        for (int y = 0; y < 256; ++y)
          for (int x = 0; x < 256; ++x)
            s.Put(x, y,
                  0xA5000000u | static_cast<uint32_t>(y) << 16 |
                      static_cast<uint32_t>(255 - y) << 8 | static_cast<uint32_t>((y * 7) & 255));
        for (int y = 0; y < 256; ++y)
          ASSERT_EQ(Text(s.dc(), font, ZARRect(0, y, 256, y + 1), u"r", flags, colour), 256);
        for (int y = 0; y < 256; ++y) {
          for (unsigned coverage = 0; coverage < 256; ++coverage) {
            const unsigned t = (flags & render::kTextInverted) ? 255 - coverage : coverage;
            const unsigned sr = y, sg = 255 - y, sb = (y * 7) & 255;
            const Formula f = (flags & render::kTextModulate) ? modulate : plain;
            const uint32_t expected = 0xA5000000u | f(sr, colour.red, t) << 16 |
                                      f(sg, colour.green, t) << 8 | f(sb, colour.blue, t);
            ASSERT_EQ(s.At(static_cast<int>(coverage), y), expected)
                << "t " << t << " row " << y << " flags " << flags;
          }
        }
      }
    }
  }
}

TEST_F(TextOutTest, NothingToDraw) {
  Surface s(8, 3);
  EXPECT_EQ(Text(s.dc(), font_, ZARRect(0, 0, 8, 3), u""), 0);
  const ZARRect rect(0, 0, 8, 3);
  EXPECT_EQ(render::TextOut(s.dc(), nullptr, &rect, W(u"a"), 0, CLR(1, 1, 1), 0), 0);
  EXPECT_EQ(render::TextOut(s.dc(), &font_, nullptr, W(u"a"), 0, CLR(1, 1, 1), 0), 0);
  EXPECT_EQ(render::TextOut(s.dc(), &font_, &rect, nullptr, 0, CLR(1, 1, 1), 0), 0);
  EXPECT_EQ(s.Picture(), Rows(3, "........"));
}

// A rectangle reaching past the surface is cut as the surface's other copies cut theirs: left
// and top to 0, a right or bottom past the edge to the size - 1.
TEST_F(TextOutTest, RectanglesPastTheSurfaceAreCutToIt) {
  const ZARRect huge[] = {ZARRect(-100, -100, 1000, 1000),
                          ZARRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)};
  for (const ZARRect& r : huge) {
    for (int flags = 0; flags < 32; ++flags) {
      rendertest::GuardedSurface a(24, 6), b(24, 6);
      const int drawn = Text(a.dc(), font_, r, u"abc def ghi jkl", flags);
      EXPECT_EQ(drawn, Text(b.dc(), font_, ZARRect(0, 0, 23, 5), u"abc def ghi jkl", flags));
      EXPECT_EQ(a.Pixels(), b.Pixels()) << flags;
      EXPECT_TRUE(a.Intact());
    }
  }
  // The text stands on row height - 2 of a surface whose height the rectangle passes.
  Surface s(6, 5);
  Text(s.dc(), font_, ZARRect(0, 0, 6, 9), u"a");
  EXPECT_EQ(s.Picture(), (Rows{"......", "##....", "##....", "##....", "......"}));
}

TEST_F(TextOutTest, RectanglesOutsideOrInvertedDrawNothing) {
  const ZARRect rects[] = {ZARRect(20, 5, 2, 1),     ZARRect(-50, 0, -10, 6),
                           ZARRect(0, 100, 24, 120), ZARRect(0, -20, 24, -2),
                           ZARRect(0, 3, 24, 3),     ZARRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN)};
  for (const ZARRect& r : rects) {
    for (int flags = 0; flags < 32; ++flags) {
      rendertest::GuardedSurface s(24, 6);
      Text(s.dc(), font_, r, u"abc def", flags);
      EXPECT_TRUE(s.Intact());
      EXPECT_EQ(s.Pixels(), std::vector<uint32_t>(24 * 6, 0)) << r.left << " " << flags;
    }
  }
}

// Lines that the layout puts partly outside the surface: those pixels are skipped and every
// other one is what a surface large enough for the whole line shows.
TEST_F(TextOutTest, GlyphsOutsideTheSurfaceAreSkippedAndTheRestIsUnchanged) {
  struct Case {
    const char* what;
    ZARRect rect;
    const char16_t* text;
  };
  const Case cases[] = {
      // The line is "ab" and three spaces, 12 wide: centred at -3, right-aligned at -6.
      {"aligned line grown by trailing spaces, wider than the box", ZARRect(0, 0, 6, 6),
       u"ab    cd"},
      {"aligned line at the right edge", ZARRect(15, 0, 24, 6), u"abcdefg hij"},
      {"a line wider than the surface", ZARRect(0, 0, 24, 6), u"abcdefghijklmnopqrstuvwxyz"},
      {"a box one column wide", ZARRect(23, 0, 24, 6), u"a b"},
  };
  constexpr int kMargin = 64;
  for (render::SimdLevel level : rendertest::AvailableLevels()) {
    rendertest::LevelScope scope(level);
    for (const Case& k : cases) {
      for (int flags = 0; flags < 32; ++flags) {
        SCOPED_TRACE(std::string(k.what) + ", flags " + std::to_string(flags) + ", " +
                     rendertest::LevelName(level));
        rendertest::GuardedSurface small(24, 6, 0x00102030);
        Surface large(24 + 2 * kMargin, 6 + 2 * kMargin, 0x00102030);
        const ZARRect moved(k.rect.left + kMargin, k.rect.top + kMargin, k.rect.right + kMargin,
                            k.rect.bottom + kMargin);
        const int a = Text(small.dc(), font_, k.rect, k.text, flags, CLR(200, 100, 50));
        const int b = Text(large.dc(), font_, moved, k.text, flags, CLR(200, 100, 50));
        EXPECT_EQ(a, b);
        EXPECT_TRUE(small.Intact());
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 24; ++x)
            ASSERT_EQ(rendertest::At(small.dc(), x, y), large.At(x + kMargin, y + kMargin))
                << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace zar::fonttest
