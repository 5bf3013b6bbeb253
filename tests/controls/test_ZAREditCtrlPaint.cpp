// The edit field's pixels: its looks as golden images, the caret's blink on the virtual clock,
// the text's alignment, and the scrolling that keeps the caret in view.
#include "tests/controls/EditTestSupport.h"

#include "platform/headless/testkit/Png.h"

namespace zar::edittest {
namespace {

using wndtest::W;

constexpr uint32_t kFocusedFill = 0xFAFAFF;
constexpr uint32_t kPlainFill = 0xF2F3FA;

class EditPaintTest : public EditTest {
 protected:
  // The caret's column: where GetCursorPosition puts it in the field's text area.
  int CaretX(ZAREditCtrl* f = nullptr) {
    f = f ? f : field;
    ZARRect r;
    f->GetControlRect(&r);
    return f->GetCursorPosition(ZARRect(r.left + 6, r.top + 2, r.right - 3, r.bottom - 1)).x;
  }
  // Width of the field's text area.
  static int AreaWidth(ZAREditCtrl* f) {
    ZARRect r;
    f->GetControlRect(&r);
    return (r.right - 3) - (r.left + 6);
  }
  static int Width(ZAREditCtrl* f, int from, int to) {
    int width = 0;
    const ZARString text = f->GetText();
    for (int i = from; i < to; ++i) width += f->GetFont()->GetCharWidthA(text[i]);
    return width;
  }
  std::string Golden(const char* name) {
    return test::CompareWithGolden(bench_.Window(dialog->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                   ZAR_TEST_OUTPUT_DIR, name);
  }
};

TEST_F(EditPaintTest, TheCaretBlinksEvery500MillisecondsWhileTheFieldHasTheFocus) {
  FocusAtEnd();
  bench_.Pump();
  const int x = CaretX();
  ZARRect r;
  field->GetControlRect(&r);
  const int y = r.top + 5;
  ASSERT_TRUE(field->IsCaretShown());
  EXPECT_EQ(Pixel(x, y), 0x000000u) << "the caret, black";
  bench_.Advance(499);
  EXPECT_EQ(Pixel(x, y), 0x000000u);
  bench_.Advance(1);
  EXPECT_FALSE(field->IsCaretShown());
  EXPECT_EQ(Pixel(x, y), kFocusedFill) << "off for 500 ms";
  bench_.Advance(500);
  EXPECT_EQ(Pixel(x, y), 0x000000u) << "on again";
  // A key shows the caret at once and restarts the period.
  bench_.Advance(500);
  ASSERT_FALSE(field->IsCaretShown());
  bench_.Advance(200);
  Key(VK_SHIFT);
  EXPECT_TRUE(field->IsCaretShown());
  bench_.Advance(499);
  EXPECT_TRUE(field->IsCaretShown());
  bench_.Advance(1);
  EXPECT_FALSE(field->IsCaretShown());
  // Losing the focus stops the blink and the caret goes.
  field->LoseFocus(false);
  dialog->SetFocusControlID(-1);
  bench_.Advance(1000);
  EXPECT_EQ(Pixel(x, y), kPlainFill);
}

TEST_F(EditPaintTest, ShortTextsAreAlignedAndLongOnesStartAtTheFirstVisibleCharacter) {
  struct Case {
    int align;
    const char16_t* text;
  } cases[] = {{0, u"abc"}, {1, u"abc"}, {2, u"abc"}, {2, u"a much longer text than fits here"}};
  for (const Case& c : cases) {
    auto* f = new ZAREditCtrl(dialog.get(), 30, ZARRect(10, 100, 90, 119), 0, c.align);
    dialog->AddControl(f);
    f->SetText(W(c.text));
    bench_.Pump();
    const int area = AreaWidth(f), whole = Width(f, 0, f->GetTextLength());
    const int expected = whole > area ? 0 : c.align == 2 ? area - whole : c.align == 1 ? (area - whole) / 2 - 1 : 0;
    EXPECT_EQ(f->GetTextOffset(), expected) << c.align << " " << Ascii(f->GetText());
    EXPECT_EQ(f->GetFirstVisible(), 0);
    dialog->RemoveControl(f);
    delete f;
  }
}

TEST_F(EditPaintTest, TheTextScrollsToKeepTheCaretInView) {
  std::u16string longText;
  for (int i = 0; i < 80; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  field->SetText(W(longText.c_str()));
  FocusAtEnd();
  bench_.Pump();
  const int area = AreaWidth(field);
  const int first = field->GetFirstVisible();
  EXPECT_GT(first, 0);
  EXPECT_LE(Width(field, first, 80), area) << "the caret inside the area";
  EXPECT_GT(Width(field, first - 1, 80), area) << "and no further than needed";
  EXPECT_EQ(field->GetTextOffset(), 0) << "a text wider than the area is not centred";
  Key(VK_HOME);
  bench_.Pump();
  EXPECT_EQ(field->GetFirstVisible(), 0);
  // Deleting from the end brings the start back into view once the text fits.
  field->SetText(W(longText.substr(0, 30).c_str()));
  FocusAtEnd();
  bench_.Pump();
  const int scrolled = field->GetFirstVisible();
  for (int i = 0; i < 30; ++i) Key(VK_BACK, u"\b");
  bench_.Pump();
  EXPECT_LT(field->GetFirstVisible(), scrolled > 0 ? scrolled : 1);
  EXPECT_EQ(field->GetFirstVisible(), 0);
}

TEST_F(EditPaintTest, AFieldNarrowerThanItsMarginsStillPaints) {
  ZAREditCtrl* narrow = Edit(8);
  ASSERT_LT(AreaWidth(narrow), 0);
  FocusAtEnd(narrow);
  bench_.Pump();
  EXPECT_EQ(narrow->GetCaret(), 6);
  EXPECT_LE(narrow->GetFirstVisible(), narrow->GetCaret());
  Type(u"!");
  EXPECT_EQ(Text(narrow), "narrow!");
  EXPECT_LE(narrow->GetFirstVisible(), narrow->GetCaret());
}

TEST_F(EditPaintTest, TypingCopiesOnlyTheFieldToTheWindow) {
  FocusAtEnd();
  bench_.Pump();
  dialog->blits.clear();
  Type(u"!");
  ASSERT_FALSE(dialog->blits.empty());
  ZARRect r;
  field->GetControlRect(&r);
  for (const ZARRect& blit : dialog->blits) EXPECT_EQ(blit, r);
}

class EditLooksTest : public EditPaintTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Open(2);
    field = Edit(12);
    ASSERT_NE(field, nullptr);
  }
};

TEST_F(EditLooksTest, PlainFocusedWithACaretDisabledAndReadOnlyLookAsTheGoldenImage) {
  FocusAtEnd();
  bench_.Pump();
  ASSERT_TRUE(field->IsCaretShown());
  EXPECT_EQ(Golden("edit_looks"), "");
}

TEST_F(EditLooksTest, ASelectionAndTheHoverLookAsTheGoldenImage) {
  FocusAtEnd(Edit(14));
  CtrlShiftKey(VK_LEFT);
  ASSERT_EQ(Sel(Edit(14)), "9+5");
  // The caret stands at the selection's start, under its first cell.
  ASSERT_EQ(Edit(14)->GetCaret(), 9);
  // The pointer over the plain field: its text darkens.
  Edit(11)->OnMouseMove(0, ZARPoint(40, 12));
  bench_.Pump();
  EXPECT_EQ(Golden("edit_selection"), "");
}

}  // namespace
}  // namespace zar::edittest
