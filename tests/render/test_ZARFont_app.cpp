// The application's fonts: font 0 built at start-up, the cache, the language that switches the
// extended tables on, and a font file that could not be mapped.
#include <filesystem>

#include "tests/app/AppTestSupport.h"
#include "tests/render/FontTestSupport.h"

namespace zar::apptest {
namespace {

using fonttest::Surface;

using ApplicationFontTest = AppTest;

// A font built the way the font list builds one, from the current application.
class CurrentApplicationFont : public ZARFont {
 public:
  explicit CurrentApplicationFont(unsigned id) : ZARFont(id) {}
};

TEST_F(ApplicationFontTest, FontZeroIsBuiltAtStartUpAndEveryFontOnceFromTheMappedFile) {
  TestApp app(ZARString(W(u"App")), "zr/text_fonts");
  ASSERT_NE(app.GetFontResources(), nullptr);
  ASSERT_TRUE(app.InitInstance());
  const ZARFont* zero = app.GetFont(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetFontID(), 0u);
  EXPECT_EQ(app.GetFont(0), zero);
  EXPECT_TRUE(app.InitInstance());
  EXPECT_EQ(app.GetFont(0), zero);

  const ZARFont* large = app.GetFont(1);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(large, zero);
  EXPECT_EQ(app.GetFont(1), large);
  EXPECT_GT(large->GetFontHeight(), zero->GetFontHeight());

  // The same font as built from the file's bytes, and from the current application.
  const std::vector<uint8_t> file = fonttest::FixtureFonts("text_fonts");
  fonttest::TestFont direct(1, file, true);
  CurrentApplicationFont current(1);
  EXPECT_EQ(large->GetFontHeight(), direct.GetFontHeight());
  EXPECT_EQ(current.GetFontHeight(), direct.GetFontHeight());
  for (int c = 0; c < 256; ++c) {
    const auto u = static_cast<unsigned short>(c);
    EXPECT_EQ(large->GetCharWidthA(u), direct.GetCharWidthA(u)) << c;
    EXPECT_EQ(current.GetCharWidthA(u), direct.GetCharWidthA(u)) << c;
  }
}

TEST_F(ApplicationFontTest, ANumberTheFileDoesNotHoldGivesACachedEmptyFont) {
  TestApp app(ZARString(W(u"App")), "zr/text_fonts");
  // 2 is absent (-1), 4 would be the first record's bytes, the others lie past the file.
  for (int id : {2, 4, 100000, -1}) {
    const ZARFont* font = app.GetFont(id);
    ASSERT_NE(font, nullptr) << id;
    EXPECT_EQ(font->GetFontID(), static_cast<unsigned>(id));
    EXPECT_EQ(font->GetFontHeight(), 0) << id;
    EXPECT_EQ(font->GetStringWidth(W(u"text")), 0) << id;
    EXPECT_EQ(app.GetFont(id), font) << id;
  }
}

TEST_F(ApplicationFontTest, LanguageThreeLoadsTheExtendedTables) {
  const unsigned short zhong = 0x4E2D;
  TestApp three(ZARString(W(u"App")), "zr/text_fonts");
  ASSERT_TRUE(three.UsesUnicodeExtras());
  const ZARFont* cjk = three.GetFont(3);
  EXPECT_NE(cjk->GetCharBits(zhong), cjk->GetCharBits('?'));

  TestApp one(ZARString(W(u"App")), "zr/text_fonts_lang1");
  ASSERT_FALSE(one.UsesUnicodeExtras());
  const ZARFont* fallback = one.GetFont(3);
  EXPECT_EQ(fallback->GetCharBits(zhong), fallback->GetCharBits('?'));
  EXPECT_EQ(fallback->GetCharWidthA(zhong), fallback->GetCharWidthA('?'));
}

TEST_F(ApplicationFontTest, WithoutAMappedFontFileTheFontsAreEmptyAndDrawNothing) {
  const std::string name = CopyFixture("text_fonts", "set");
  std::filesystem::resize_file(PathOf(name, ".zrf"), 0);  // an empty file cannot be mapped
  TestApp app(ZARString(W(u"App")), name.c_str());
  ASSERT_EQ(app.GetFontResources(), nullptr);
  EXPECT_TRUE(app.InitInstance());
  const ZARFont* zero = app.GetFont(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetFontHeight(), 0);
  EXPECT_EQ(zero->GetCharWidthA('W'), 0);
  EXPECT_EQ(zero->GetCharBits('W'), nullptr);
  EXPECT_EQ(zero->GetMaxWordOffset(100, W(u"fits")), 0);
  Surface s(16, 16, 0x00808080);
  const ZARRect r(0, 0, 16, 16);
  EXPECT_EQ(render::TextOut(s.dc(), zero, &r, W(u"Hello"), render::kTextCentred, CLR(0, 0, 0), 0),
            0);
  EXPECT_EQ(s.Picture(0x00808080), Surface(16, 16).Picture());
}

}  // namespace
}  // namespace zar::apptest
