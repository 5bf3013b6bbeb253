// Text drawn with fonts rasterised from real TrueType files, compared byte for byte with the
// images in tests/golden/ (ZAR_UPDATE_GOLDEN=1 writes them instead) at every vector level:
// each alignment, wrapping at spaces, line feeds and inside long words, the blending modes,
// and the extended tables.
#include <functional>

#include "tests/render/FontTestSupport.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::fonttest {
namespace {

constexpr uint32_t kPaper = 0x00F4F1EA;
const CLR kInk(40, 44, 60);
const CLR kFrame(200, 196, 186);

class TextGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(file_.size(), 256u); }
  // A box outline just outside the rectangle, so the image shows where the text was asked to go.
  static void Frame(Surface& s, const ZARRect& r) {
    s.dc().DrawRect(ZARRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1), kFrame);
  }
  // Draws the image at each level and compares every one with the golden.
  static void ExpectGolden(const std::string& name, int width, int height,
                           const std::function<void(Surface&)>& draw) {
    for (render::SimdLevel level : rendertest::AvailableLevels()) {
      rendertest::LevelScope scope(level);
      Surface s(width, height, kPaper);
      draw(s);
      EXPECT_EQ(rendertest::Golden(s.dc(), name), "") << rendertest::LevelName(level);
    }
  }
  const std::vector<uint8_t> file_ = FixtureFonts("text_fonts");
  TestFont sans_{0, file_, true};
  TestFont large_{1, file_, true};
  TestFont cjk_{3, file_, true};
};

TEST_F(TextGoldenTest, Alignment) {
  ExpectGolden("text_alignment", 360, 268, [&](Surface& s) {
    int top = 8;
    auto line = [&](const ZARFont& font, int left, int right, const char16_t* text, int flags) {
      const ZARRect r(left, top, right, top + font.GetFontHeight());
      Frame(s, r);
      Text(s.dc(), font, r, text, flags, kInk);
      top += font.GetFontHeight() + 6;
    };
    line(sans_, 8, 352, u"Left: the quick brown fox jumps over the lazy dog", 0);
    line(sans_, 8, 352, u"Centred: Sphinx of black quartz, judge my vow", render::kTextCentred);
    line(sans_, 8, 352, u"Right: 0123456789 (=+-*/) [@#$%&] {~^}", render::kTextRight);
    // Too long for the box: left-aligned text is cut at the last whole character, aligned
    // text at the break the line rule finds.
    line(sans_, 60, 300, u"A left-aligned line that is far too long for the box it is drawn in", 0);
    line(sans_, 60, 300, u"A centred line that is far too long for the box it is drawn in",
         render::kTextCentred);
    line(sans_, 60, 300, u"A right-aligned line that is far too long for the box it is drawn in",
         render::kTextRight);
    line(sans_, 8, 352, u"Tabs:\tone\ttwo\tthree\tfour", 0);
    line(sans_, 8, 352, u"Latin-1: àáâãäå çèéêë ñòóôõö ùúûü ÀÉÎÕÜ ß ¿¡ © ° ± µ", 0);
    line(large_, 8, 352, u"Größe 20: ÄÖÜ äöü Qjgpy", render::kTextCentred);
    // A box taller than the font: the text stands on its bottom row.
    const ZARRect tall(8, top, 352, top + 2 * sans_.GetFontHeight() + 4);
    Frame(s, tall);
    Text(s.dc(), sans_, tall, u"A taller box: the text stands on its bottom row",
         render::kTextCentred, kInk);
  });
}

// Word wrapping as a multi-line label does it: each line is what the line rule gives, and the
// next starts after the spaces and tabs that follow.
void WrapInto(Surface& s, const ZARFont& font, const ZARRect& box, const std::u16string& text,
              int flags) {
  const int h = font.GetFontHeight();
  ZARRect line(box.left, box.top, box.right, box.top + h);
  size_t start = 0;
  while (line.bottom <= box.bottom && start < text.size()) {
    const std::u16string rest = text.substr(start);
    const int n = font.GetMaxWordOffset(box.right - box.left, W(rest));
    const std::u16string shown = n == 0 ? rest : rest.substr(0, static_cast<size_t>(n));
    Text(s.dc(), font, line, shown.c_str(), flags, kInk);
    if (n == 0) break;
    start += static_cast<size_t>(n);
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    line.top += h;
    line.bottom += h;
  }
}

TEST_F(TextGoldenTest, Wrapping) {
  ExpectGolden("text_wrapping", 400, 200, [&](Surface& s) {
    const std::u16string text =
        u"Words wrap at spaces when a line is full.\nA line feed ends a line. "
        u"Averyveryverylongwordwithoutanybreak is cut where it overflows.";
    const int flags[] = {0, render::kTextCentred, render::kTextRight};
    for (int i = 0; i < 3; ++i) {
      const ZARRect box(8 + 132 * i, 8, 8 + 132 * i + 120, 192);
      Frame(s, box);
      WrapInto(s, sans_, box, text, flags[i]);
    }
  });
}

TEST_F(TextGoldenTest, BlendingModes) {
  ExpectGolden("text_blending", 300, 190, [&](Surface& s) {
    const int h = large_.GetFontHeight();
    int top = 6;
    auto band = [&](const CLR& background, const char16_t* text, int flags, const CLR& colour,
                    float intensity) {
      const ZARRect r(6, top, 294, top + h);
      s.dc().FillRect(&r, background);
      Text(s.dc(), large_, r, text, flags, colour, intensity);
      top += h + 4;
    };
    const CLR paper(234, 241, 244);
    band(paper, u"Plain ink at full strength", 0, kInk, 0);
    band(paper, u"Faded to half strength", 0, kInk, 0.5f);
    band(CLR(255, 255, 255), u"Inverted: cells painted", render::kTextInverted, CLR(150, 110, 110),
         0);
    band(CLR(250, 160, 40), u"Modulated over orange", render::kTextModulate, CLR(120, 120, 160), 0);
    band(paper, u"Italic, slanted every 4 rows", render::kTextItalic, kInk, 0);
    band(paper, u"Italic and centred", render::kTextItalic | render::kTextCentred, CLR(160, 30, 30),
         0);
  });
}

TEST_F(TextGoldenTest, ExtendedTables) {
  TestFont plain(3, file_, false);
  ExpectGolden("text_extended", 380, 96, [&](Surface& s) {
    const std::u16string mixed = u"中文字体 日本語 ひらがな カタカナ ＡＢＣ１２３ \uF900\uF901";
    struct Line {
      const ZARFont* font;
      const char16_t* text;
    };
    const Line lines[] = {
        {&cjk_, mixed.c_str()},   // language 3: the extended tables
        {&plain, mixed.c_str()},  // another language: '?' for each
        {&sans_, mixed.c_str()},  // a font without the tables: '?' as well
        {&cjk_, u"Latin from the same face: Hello, 世界!"},
    };
    int top = 6;
    for (const Line& line : lines) {
      const ZARRect r(6, top, 374, top + cjk_.GetFontHeight());
      Text(s.dc(), *line.font, r, line.text, 0, kInk);
      top += cjk_.GetFontHeight() + 6;
    }
  });
}

}  // namespace
}  // namespace zar::fonttest
