// The edit field under the mouse: the click that gives the focus, placing the caret, drag
// selections (past the left edge too), double clicks on words, and the hover look and cursor.
#include "tests/controls/EditTestSupport.h"

#include "controls/ZARCursor.h"

namespace zar::edittest {
namespace {

using wndtest::W;

class EditMouseTest : public EditTest {
 protected:
  // A click as the dialog hands it to the field: press, release.
  void Click(ZARPoint p) {
    field->OnLButtonDown(MK_LBUTTON, p);
    field->OnLButtonUp(0, p);
    bench_.Pump();
  }
  // The platform's double click: press, release, double click, release.
  void DoubleClick(ZARPoint p) {
    field->OnLButtonDown(MK_LBUTTON, p);
    field->OnLButtonUp(0, p);
    field->OnLButtonDblClk(MK_LBUTTON, p);
    field->OnLButtonUp(0, p);
    bench_.Pump();
  }
  // Press at one point, drag through the others, release at the last.
  void Drag(ZARPoint from, std::initializer_list<ZARPoint> through) {
    field->OnLButtonDown(MK_LBUTTON, from);
    ZARPoint last = from;
    for (ZARPoint p : through) {
      field->OnMouseMove(MK_LBUTTON, p);
      bench_.Pump();  // the field repaints between moves, as it scrolls
      last = p;
    }
    field->OnLButtonUp(0, last);
    bench_.Pump();
  }
  // The field focused by a first click, which only selects everything.
  void FocusByClick() {
    Click(CharPoint(0));
    dialog->log.clear();
  }
};

TEST_F(EditMouseTest, TheClickThatGivesTheFocusSelectsEverythingAndDragsNothing) {
  const ZARPoint p = CharPoint(3);
  EXPECT_TRUE(field->OnLButtonDown(MK_LBUTTON, p));
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(Sel(), "0+11");
  EXPECT_EQ(Notifications(), "1 5") << "the click-focus notification";
  EXPECT_TRUE(field->OnMouseMove(MK_LBUTTON, CharPoint(8)));
  EXPECT_EQ(Sel(), "0+11") << "no drag selection on that click";
  EXPECT_EQ(field->GetCaret(), 11);
  EXPECT_TRUE(field->OnLButtonUp(0, CharPoint(8)));
  EXPECT_EQ(Sel(), "0+11") << "the release keeps the whole-text selection";
  EXPECT_TRUE(field->IsCaretShown());
}

TEST_F(EditMouseTest, AClickInTheFocusedFieldPlacesTheCaret) {
  FocusByClick();
  for (int i : {0, 3, 5, 6, 10}) {
    Click(CharPoint(i));
    EXPECT_EQ(field->GetCaret(), i);
    EXPECT_EQ(field->GetAnchor(), i);
    EXPECT_EQ(Sel(), std::to_string(i) + "+0");
  }
  // Past the end of the text: the caret at the end.
  ZARRect r;
  field->GetControlRect(&r);
  Click(ZARPoint(r.right - 4, r.top + 8));
  EXPECT_EQ(field->GetCaret(), 11);
  EXPECT_EQ(field->GetAnchor(), 11);
  EXPECT_EQ(Notifications(), "") << "clicks in a focused field notify nothing";
}

TEST_F(EditMouseTest, DraggingSelectsBetweenThePressAndThePointer) {
  FocusByClick();
  Drag(CharPoint(3), {CharPoint(5), CharPoint(8)});
  EXPECT_EQ(Sel(), "3+5");
  EXPECT_EQ(field->GetCaret(), 8);
  Drag(CharPoint(8), {CharPoint(4), CharPoint(1)});
  EXPECT_EQ(Sel(), "1+7") << "leftwards from the press";
  EXPECT_EQ(field->GetCaret(), 1);
  // Shift+arrows go on from the press.
  ShiftKey(VK_RIGHT);
  EXPECT_EQ(Sel(), "2+6");
}

TEST_F(EditMouseTest, DraggingPastTheLeftEdgeScrollsOneCharacterAMove) {
  std::u16string longText;
  for (int i = 0; i < 60; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  field->SetText(W(longText.c_str()));
  FocusByClick();
  Key(VK_END);
  bench_.Pump();
  const int first = field->GetFirstVisible();
  ASSERT_GT(first, 10) << "the end of a long text is in view";
  ZARRect r;
  field->GetControlRect(&r);
  const ZARPoint outside(r.left, r.top + 8);
  Drag(CharPoint(first + 5), {outside, outside, outside});
  EXPECT_EQ(field->GetFirstVisible(), first - 3);
  EXPECT_EQ(field->GetCaret(), first - 3);
  EXPECT_EQ(field->GetAnchor(), first + 5);
  EXPECT_EQ(Sel(), std::to_string(first - 2) + "+7")
      << "the selection as it stood at the last move, before the step left";
}

TEST_F(EditMouseTest, DoubleClickSelectsTheWordAndTheSpaceAfterIt) {
  FocusByClick();
  struct Case {
    int at;
    const char* sel;
  } cases[] = {
      {2, "0+6"},   // inside the first word: the word and its space
      {0, "0+6"},   // on its first letter
      {5, "0+6"},   // on the space
      {6, "6+5"},   // the second word's first letter
      {8, "6+5"},   // inside the second word: to the end
      {10, "6+5"},  // its last letter
  };
  for (const Case& c : cases) {
    DoubleClick(CharPoint(c.at));
    EXPECT_EQ(Sel(), c.sel) << c.at;
  }
  // The release after the double click keeps the word selected.
  EXPECT_EQ(Sel(), "6+5");
  EXPECT_EQ(field->GetCaret(), 11);
}

TEST_F(EditMouseTest, AClickInAnEmptyFieldSelectsNothing) {
  field->SetText(W(u""));
  FocusByClick();
  Click(CharPoint(0));
  EXPECT_EQ(field->GetCaret(), 0);
  EXPECT_EQ(Sel(), "0+0");
  DoubleClick(CharPoint(0));
  EXPECT_EQ(Sel(), "0+0");
}

TEST_F(EditMouseTest, HoveringTakesTheCaptureAndShowsTheTextBeam) {
  bench_.Pump();
  EXPECT_EQ(field->GetCursorID(), 2) << "an editable field's cursor";
  EXPECT_EQ(Edit(6)->GetCursorID(), 1) << "a read-only field keeps the arrow";
  EXPECT_EQ(Edit(7)->GetCursorID(), 1) << "so does a disabled one";
  ZARSetCursor(1);
  EXPECT_FALSE(field->OnMouseMove(0, CharPoint(2)));
  EXPECT_TRUE(field->IsHovering());
  EXPECT_EQ(dialog->GetCapture(), 5);
  EXPECT_EQ(ZARSetCursor(1), 2) << "the text beam while over the field";
  ZARSetCursor(2);
  EXPECT_EQ(Notifications(), "9 5");
  ZARRect r;
  field->GetControlRect(&r);
  field->OnMouseMove(0, ZARPoint(r.right + 5, r.top));
  EXPECT_FALSE(field->IsHovering());
  EXPECT_EQ(dialog->GetCapture(), -1);
  EXPECT_EQ(ZARSetCursor(1), 1) << "the arrow again";
}

}  // namespace
}  // namespace zar::edittest
