// Labels: the record's fields and the defaults, the redraw marks of a text and a colour change,
// the faded intensity of a disabled label, and the line layout: one line on the bottom rows
// below two font heights, word-wrapped from the top above, line feeds, skipped blanks and
// words cut at the width.
#include "controls/ZARLabelCtrl.h"

#include "render/ZARFont.h"
#include "tests/controls/PassiveTestSupport.h"

namespace zar::dlgtest {
namespace {

class LabelTest : public PassiveTest {
 protected:
  void SetUp() override {
    PassiveTest::SetUp();
    dialog = Open(2);
    ASSERT_EQ(dialog->GetControlFromID(51)->GetFont()->GetFontHeight(), 14)
        << "the skin's font 0 is 14 rows high";
  }
  // A label the dialog owns, painted at once into the dialog's buffer.
  ZARLabelCtrl* Painted(const ZARRect& r, const char16_t* text, int align = 0) {
    auto* label = new ZARLabelCtrl(dialog.get(), 300 + count++, r, 0, align, 0.0f,
                                   ZARLabelCtrl::GetDefaultColor());
    dialog->AddControl(label);
    label->SetText(W(text));
    Paint(*dialog);
    return label;
  }
  std::unique_ptr<TestDialog> dialog;
  int count = 0;
};

TEST_F(LabelTest, TheRecordGivesOpacityAndColourAndTheReplacementTheDefaults) {
  auto loaded = Open(1);
  auto* blue = Get<ZARLabelCtrl>(*loaded, 3);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->GetColor(), CLR(47, 102, 214));
  EXPECT_EQ(blue->GetTextAlign(), 2);
  EXPECT_FALSE(blue->HandlesFocus());
  auto* faded = Get<ZARLabelCtrl>(*loaded, 6);
  ASSERT_NE(faded, nullptr);
  EXPECT_EQ(faded->GetOpacity(), 0.5f);
  EXPECT_EQ(faded->GetColor(), CLR(0, 0, 0));

  // A label put in the place of a plain control: (45, 47, 62) at full strength.
  auto* plain = new ZARControl(dialog.get(), 90, ZARRect(0, 0, 10, 10), 0, 1, 0);
  dialog->AddControl(plain);
  auto* label = new ZARLabelCtrl(plain);
  EXPECT_EQ(dialog->GetControlFromID(90), label);
  EXPECT_EQ(label->GetColor(), CLR(45, 47, 62));
  EXPECT_EQ(label->GetOpacity(), 0.0f);
  EXPECT_EQ(label->GetTextAlign(), 1);
}

TEST_F(LabelTest, ADisabledLabelFades) {
  struct Case {
    float opacity;
    bool enabled;
    float intensity;
  } cases[] = {{0.0f, true, 0.0f}, {0.5f, true, 0.5f}, {0.0f, false, 0.4f}, {0.5f, false, 0.2f}};
  for (const Case& c : cases) {
    ZARLabelCtrl label(dialog.get(), 1, ZARRect(0, 0, 1, 1), 0, 0, c.opacity, CLR(0, 0, 0));
    label.Enable(c.enabled);
    EXPECT_FLOAT_EQ(label.GetIntensity(), c.intensity) << c.opacity << " " << c.enabled;
  }
}

TEST_F(LabelTest, ATextChangeMarksTheLabelAndAColourChangeWaitsForThePaint) {
  auto* label = Painted(ZARRect(10, 80, 90, 94), u"one");
  ASSERT_EQ(label->ShouldRedraw(), 0);
  label->SetColor(CLR(200, 0, 0));
  EXPECT_EQ(label->ShouldRedraw(), 0);
  label->SetText(W(u"two"));
  EXPECT_EQ(label->ShouldRedraw(), 1);
  Paint(*dialog);
  EXPECT_EQ(label->ShouldRedraw(), 0);
  // The new colour shows with the new text.
  bool red = false;
  for (int y = 80; y < 94; ++y)
    for (int x = 10; x < 90; ++x) {
      const unsigned p = Pixel(*dialog, x, y);
      red |= (p >> 16) > 180 && (p & 0xFF) < 120;
    }
  EXPECT_TRUE(red);
}

TEST_F(LabelTest, LinesAreLaidOutByTheLabelsHeight) {
  // Rows with ink, from the label's top: '#' ink, '.' none.
  struct Case {
    int height;
    const char16_t* text;
    int lines;        // text lines that show
    bool atBottom;    // a single line stands on the bottom rows
  } cases[] = {
      {27, u"Wrapped words would go here", 1, true},  // below 2 x 14: one line, bottom rows
      {28, u"Top\nSecond", 1, false},                 // wrapped: only the first line ends above
      {29, u"Top\nSecond", 2, false},
      {60, u"One\n   \tTwo\nThree", 3, false},         // blanks after a line feed are skipped
  };
  for (const Case& c : cases) {
    const ZARRect r(100, 50, 190, 50 + c.height);
    auto* label = Painted(r, c.text);
    const std::string rows = InkRows(*dialog, r);
    int bands = 0;
    for (size_t i = 0; i < rows.size(); ++i) bands += rows[i] == '#' && (i == 0 || rows[i - 1] != '#');
    EXPECT_EQ(bands, c.lines) << c.height << ": " << rows;
    // The rows the text may use: the bottom font height for one line, the top `lines` font
    // heights when wrapped.
    const size_t first = c.atBottom ? static_cast<size_t>(c.height - 14) : 0;
    const size_t end = c.atBottom ? rows.size() : static_cast<size_t>(c.lines) * 14;
    for (size_t i = 0; i < rows.size(); ++i)
      if (i < first || i >= end) {
        EXPECT_EQ(rows[i], '.') << c.height << " row " << i << ": " << rows;
      }
    dialog->RemoveControl(label);
    delete label;
  }
}

TEST_F(LabelTest, AWordWiderThanTheLabelIsCutAndContinuesOnTheNextLine) {
  const ZARRect r(100, 50, 140, 110);
  Painted(r, u"WWWWWWWWWWWW");
  const std::string rows = InkRows(*dialog, r);
  EXPECT_NE(rows.substr(0, 14).find('#'), std::string::npos) << rows;
  EXPECT_NE(rows.substr(14, 14).find('#'), std::string::npos) << rows;
  // No column right of the label is touched.
  for (int y = r.top; y < r.bottom; ++y) EXPECT_EQ(Pixel(*dialog, r.right, y) >> 16 < 160, false);
}

TEST_F(LabelTest, AnEmptyTextOrAnEmptyFontDrawsNothing) {
  const ZARRect r(100, 50, 190, 100);
  Painted(r, u"");
  EXPECT_EQ(Ink(*dialog, r), 0);
  auto* label = Painted(ZARRect(100, 50, 190, 64), u"no font");
  label->SetFont(999);
  label->MarkForRedraw();
  Paint(*dialog);
  EXPECT_EQ(Ink(*dialog, r), 0);
}

}  // namespace
}  // namespace zar::dlgtest
