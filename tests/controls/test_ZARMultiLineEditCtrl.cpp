// The multi-line edit field: its wrap, the vertical keys, Enter, the nested bar that scrolls the
// text (keys, arrows held on the shared timer, thumb drags, the wheel), clicks that place the
// caret on a line, the clipboard across lines, and copies that own their bars.
#include "tests/controls/MultiLineTestSupport.h"

#include <algorithm>
#include <random>
#include <vector>

namespace zar::edittest {
namespace {

using wndtest::W;

const char16_t* kTenLines = u"Line 1\nLine 2\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8\nLine 9\nLine 10";

std::vector<int> Starts(ZARMultiLineEditCtrl* f) {
  std::vector<int> starts;
  for (int k = 1; k <= f->GetNbLines(-1); ++k) starts.push_back(f->GetFirstPositionInLine(k));
  return starts;
}

TEST_F(MultiLineTest, TheWrapBreaksAtSpacesAndLineFeedsAndCutsWordsWiderThanTheField) {
  struct Case {
    const char16_t* text;
    std::u16string widthOf;  // the text rectangle is as wide as these characters
    std::vector<int> starts;
  } cases[] = {
      // Overflow at the ninth character: the first word keeps its space.
      {u"hello world", u"hello wor", {0, 6}},
      // A line feed stays in its line; a text ending in one has an empty last line.
      {u"abc\n", u"abcdefghijkl", {0, 4}},
      {u"one\ntwo", u"abcdefghijkl", {0, 4}},
      // A word wider than the field is cut at the character that overflows.
      {u"aaaaaaaaaaaaaaaa", u"aaaaaaaa", {0, 7, 14}},
      // Spaces after the break stay with the line that ends there.
      {u"ab  cd", u"ab  c", {0, 4}},
      {u"", u"abc", {0}},
      {u"fits", u"fits and more", {0}},
  };
  int id = 50;
  for (const Case& c : cases) {
    ZARMultiLineEditCtrl* f = AddField(id++, Width(c.widthOf), 6, c.text);
    EXPECT_EQ(Starts(f), c.starts) << Ascii(ZARString(W(c.text)));
    EXPECT_EQ(f->GetNbLines(-1), static_cast<int>(c.starts.size()));
    // Past the last line: where the last one starts.
    EXPECT_EQ(f->GetFirstPositionInLine(99), c.starts.back());
  }
  ZARMultiLineEditCtrl* f = AddField(id, Width(u"hello wor"), 6, u"hello world");
  // The line of a position: the last line starting at or before it.
  EXPECT_EQ(f->GetNbLines(0), 1);
  EXPECT_EQ(f->GetNbLines(5), 1);
  EXPECT_EQ(f->GetNbLines(6), 2);
  EXPECT_EQ(f->GetNbLines(11), 2);
}

TEST_F(MultiLineTest, TheWrapAfterAnEditIsTheWrapOfTheNewTextFromScratch) {
  // The field keeps its lines across edits and wraps again only around the change; a second
  // field of the same width wraps each new text from nothing.
  ZARMultiLineEditCtrl* kept = AddField(62, Width(u"abcdefghijklmnopq"), 4, u"");
  ZARMultiLineEditCtrl* fresh = AddField(63, Width(u"abcdefghijklmnopq"), 4, u"");
  std::mt19937 random(17);
  std::u16string text;
  const char16_t pieces[] = u"ab cd  efghijklmnopqrstuvw\n x";
  for (int step = 0; step < 400; ++step) {
    const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    if (random() % 3 == 0 && !text.empty()) {
      text.erase(std::min(at, text.size() - 1), 1 + random() % 3);
    } else {
      const size_t count = sizeof pieces / sizeof pieces[0] - 1;
      const size_t from = random() % count;
      text.insert(at, std::u16string(pieces + from, std::min<size_t>(1 + random() % 4, count - from)));
    }
    SetText(kept, text);
    SetText(fresh, text);
    // The fresh field's cache is dropped: its width changes back and forth.
    fresh->SetControlPos(0, 0, Width(u"abcdefghijklmnopq") + 7, 70, ZARControl::PosKeepPosition);
    fresh->CalcRcToWrite(1);
    fresh->GetNbLines(-1);
    fresh->SetControlPos(0, 0, Width(u"abcdefghijklmnopq") + 6, 70, ZARControl::PosKeepPosition);
    ASSERT_EQ(Starts(kept), Starts(fresh)) << "step " << step << ": " << Ascii(ZARString(W(text.c_str())));
  }
}

TEST_F(MultiLineTest, UpDownHomeEndAndPagesMoveTheCaretAcrossLines) {
  ZARMultiLineEditCtrl* f = AddField(60, 250, 3, u"short\nmuch longer line\nmid\nlast line\nx");
  ASSERT_EQ(Starts(f), (std::vector<int>{0, 6, 23, 27, 37}));
  ASSERT_TRUE(f->SetFocus());
  struct Case {
    int from;
    int key;
    int to;
    int top;  // the first line shown afterwards (lines scrolled out above)
  } cases[] = {
      {14, VK_UP, 5, 0},     // column 8 is past "short": its last position (the line feed)
      {2, VK_UP, 2, 0},      // line 1: the caret stays
      {2, VK_DOWN, 8, 0},    // the same column on line 2
      {20, VK_DOWN, 26, 0},  // past "mid": its last position
      {38, VK_DOWN, 38, 2},  // the last line: the caret stays (in view)
      {30, VK_HOME, 27, 1},
      {30, VK_END, 36, 1},   // the line's last position (its line feed)
      {38, VK_END, 38, 2},   // on the last line: the text's end
      {2, VK_NEXT, 29, 1},   // three lines down, column 2
      {30, VK_NEXT, 38, 2},  // the last page: the same column, or the end when shorter
      {30, VK_PRIOR, 3, 0},  // three lines up: line 1, column 3
  };
  for (const Case& c : cases) {
    CaretTo(f, c.from);
    Key(c.key);
    EXPECT_EQ(f->GetCaret(), c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(f->GetSelLength(), 0);
    EXPECT_EQ(f->GetTopLineIndex(), c.top) << "from " << c.from << " key " << c.key;
  }
  // With Shift the caret selects from where it was.
  CaretTo(f, 8);
  ShiftKey(VK_DOWN);
  EXPECT_EQ(Sel(f), "8+17");
  ShiftKey(VK_END);
  EXPECT_EQ(Sel(f), "8+18") << "to the line's last position";
  // Ctrl+Up and Ctrl+Down do nothing.
  CaretTo(f, 8);
  CtrlKey(VK_DOWN);
  EXPECT_EQ(f->GetCaret(), 8);
  CtrlKey(VK_END);
  EXPECT_EQ(f->GetCaret(), 38) << "Ctrl+End: the text's end";
  CtrlKey(VK_HOME);
  EXPECT_EQ(f->GetCaret(), 0);
  EXPECT_EQ(f->GetTopLineIndex(), 0);
}

TEST_F(MultiLineTest, EnterMakesALineWithTheMultiLineFlagOrShiftAndElseGoesToTheDialog) {
  FocusAtEnd(ml);
  Key(VK_RETURN);
  Type(u"again");
  EXPECT_EQ(Text(ml), "hello world\nagain");
  // The characters the platform makes of Enter, Tab and Escape are not text (an X server sends
  // Return's carriage return after the key; the Xvfb demo test types through it).
  for (unsigned c : {13u, 9u, 27u}) EXPECT_FALSE(ml->OnChar(c, 1, 0));
  EXPECT_EQ(Text(ml), "hello world\nagain");
  EXPECT_EQ(ml->GetNbLines(-1), 2);
  EXPECT_EQ(TextChanges(), 6) << "the line feed and five letters";
  ZARMultiLineEditCtrl* plain = Multi(6);
  FocusAtEnd(plain);
  Key(VK_RETURN);
  EXPECT_EQ(Text(plain), "one\ntwo");
  EXPECT_EQ(Joined(dialog->log), "OnOK") << "a plain Enter is the dialog's";
  dialog->log.clear();
  ShiftKey(VK_RETURN);
  EXPECT_EQ(Text(plain), "one\ntwo\n");
  EXPECT_EQ(plain->GetNbLines(-1), 3) << "the empty last line counts";
  // Read-only: Enter is the dialog's as well.
  ZARMultiLineEditCtrl* readOnly = Multi(7);
  ASSERT_TRUE(readOnly->SetFocus());
  dialog->log.clear();
  Key(VK_RETURN);
  EXPECT_EQ(Text(readOnly), "read only");
  EXPECT_EQ(Joined(dialog->log), "OnOK");
}

TEST_F(MultiLineTest, TypingPastTheLastShownLineScrollsItIntoViewAndTheBarFollows) {
  SetText(ml, u"");
  FocusAtEnd(ml);
  const int shown = ml->GetNbDisplayedLines();
  ASSERT_GE(shown, 3);
  bench_.Pump();
  EXPECT_FALSE(ml->GetScrollBar()->IsVisible());
  for (int i = 0; i < shown + 2; ++i) {
    Type(u"row");
    Key(VK_RETURN);
  }
  bench_.Pump();
  EXPECT_EQ(ml->GetNbLines(-1), shown + 3);
  EXPECT_TRUE(ml->GetScrollBar()->IsVisible());
  EXPECT_EQ(ml->GetTopLineIndex(), 3) << "the caret's line is the last shown";
  EXPECT_EQ(ml->GetScrollBar()->GetPosition(), 3.0f);
  ZARRect text = ml->GetTextRect(), r;
  ml->GetControlRect(&r);
  EXPECT_EQ(text.right, r.right - 3 - 14) << "the bar takes its width from the text";
  // Ctrl+Home goes back to the top one line a step.
  CtrlKey(VK_HOME);
  EXPECT_EQ(ml->GetTopLineIndex(), 0);
  // A text that fits again hides the bar and resets the scroll at the next paint.
  Key(VK_END);
  CtrlKey(VK_END);
  ASSERT_GT(ml->GetTopLineIndex(), 0);
  SetText(ml, u"short");
  bench_.Pump();
  EXPECT_FALSE(ml->GetScrollBar()->IsVisible());
  EXPECT_EQ(ml->GetTopLineIndex(), 0);
  EXPECT_EQ(ml->GetTextRect().right, r.right - 3);
}

TEST_F(MultiLineTest, TheBarsArrowScrollsAndRepeatsOnTheSharedTimerThenTheCaretBlinksAgain) {
  SetText(ml, kTenLines);
  FocusAtEnd(ml);
  CtrlKey(VK_HOME);
  bench_.Pump();
  ASSERT_TRUE(ml->GetScrollBar()->IsVisible());
  ZARRect bar;
  ml->GetVScrollRect(&bar);
  const ZARPoint down(bar.left + 7, bar.bottom - 5);
  MoveAt(down);
  EXPECT_TRUE(ml->GetScrollBar()->IsPointerInside());
  dialog->log.clear();
  bench_.Press();
  EXPECT_EQ(ml->GetTopLineIndex(), 1) << "one line at once";
  bench_.Advance(499);
  EXPECT_EQ(ml->GetTopLineIndex(), 1);
  EXPECT_TRUE(ml->IsCaretShown()) << "the blink waits while the arrow is held";
  bench_.Advance(1);
  EXPECT_EQ(ml->GetTopLineIndex(), 2) << "repeats after 500 ms";
  bench_.Advance(40);
  EXPECT_EQ(ml->GetTopLineIndex(), 3) << "then every 40 ms";
  bench_.Release();
  const int top = ml->GetTopLineIndex();
  bench_.Advance(200);
  EXPECT_EQ(ml->GetTopLineIndex(), top) << "the release stops the repetition";
  // The release stopped the shared timer; the blink runs again while the field has the focus.
  EXPECT_TRUE(ml->IsCaretShown());
  bench_.Advance(300);
  EXPECT_FALSE(ml->IsCaretShown());
  bench_.Advance(500);
  EXPECT_TRUE(ml->IsCaretShown());
  EXPECT_EQ(TextChanges(), 0) << "the bar's notifications are not the field's";
  // The pointer leaving the bar over the text gives the text its cursor back.
  MoveAt(ZARPoint(bar.left - 30, bar.top + 10));
  EXPECT_FALSE(ml->GetScrollBar()->IsPointerInside());
}

TEST_F(MultiLineTest, DraggingTheThumbScrollsTheTextAndTheWheelStepsIt) {
  SetText(ml, kTenLines);
  bench_.Pump();
  ASSERT_TRUE(ml->GetScrollBar()->IsVisible());
  ZARRect grab;
  ml->GetScrollBar()->GetGrabRect(&grab);
  const ZARPoint start(grab.left + 5, grab.top + 5);
  MoveAt(start);
  dialog->log.clear();
  bench_.Press();
  EXPECT_TRUE(ml->GetScrollBar()->IsDragging());
  EXPECT_TRUE(ml->HasFocus()) << "the thumb's press focuses the field";
  MoveAt(ZARPoint(start.x, start.y + 40));
  const int dragged = ml->GetTopLineIndex();
  EXPECT_GT(dragged, 2);
  // More than 20 pixels left of the bar the drag snaps back to where it began.
  MoveAt(ZARPoint(start.x - 30, start.y + 40));
  EXPECT_EQ(ml->GetTopLineIndex(), 0);
  MoveAt(ZARPoint(start.x, start.y + 40));
  bench_.Release();
  EXPECT_FALSE(ml->GetScrollBar()->IsDragging());
  EXPECT_EQ(ml->GetTopLineIndex(), dragged);
  EXPECT_EQ(TextChanges(), 0) << "a scroll is no text change";
  EXPECT_TRUE(ml->IsCaretShown()) << "focused by the bar: the caret blinks";
  // The wheel steps the bar, a line per notch.
  MoveAt(ZARPoint(40, 30));
  bench_.Wheel(120);
  EXPECT_LT(ml->GetTopLineIndex(), dragged);
}

TEST_F(MultiLineTest, AClickPlacesTheCaretOnTheLineUnderThePointer) {
  SetText(ml, u"first\nsecond line\nthird");
  FocusAtEnd(ml);
  bench_.Pump();
  const ZARRect t = ml->GetTextRect();
  const int h = ml->GetFont()->GetFontHeight() + 1;
  bench_.Advance(1000);
  // Over the left part of "c" of "second".
  ClickAt(ZARPoint(t.left + Width(u"se") + 1, t.top + h + 4));
  EXPECT_EQ(ml->GetCaret(), 8);
  bench_.Advance(1000);
  // Past the end of line 1: its last position.
  ClickAt(ZARPoint(t.right - 2, t.top + 4));
  EXPECT_EQ(ml->GetCaret(), 5);
  bench_.Advance(1000);
  // Past the end of the last line: the text's end.
  ClickAt(ZARPoint(t.right - 2, t.top + 2 * h + 4));
  EXPECT_EQ(ml->GetCaret(), 23);
  bench_.Advance(1000);
  ClickAt(ZARPoint(t.left + 1, t.top + 1));
  EXPECT_EQ(ml->GetCaret(), 0);
  bench_.Advance(1000);
  // Below every line: the last line.
  ClickAt(ZARPoint(t.left + 1, t.bottom - 2));
  EXPECT_EQ(ml->GetCaret(), 18);
}

TEST_F(MultiLineTest, CutCopyAndPasteCarryLineFeeds) {
  SetText(ml, u"one\ntwo\nthree");
  FocusAtEnd(ml);
  CtrlKey(VK_HOME);
  Key(VK_DOWN);
  bench_.KeyDown(VK_SHIFT);
  Key(VK_DOWN);
  Key(VK_END);
  bench_.KeyUp(VK_SHIFT);
  EXPECT_EQ(Sel(ml), "4+9");
  CtrlKey('C', u"\x03");
  EXPECT_EQ(ClipboardText(), std::string("two\nthree", 10));
  CtrlKey('X', u"\x18");
  EXPECT_EQ(Text(ml), "one\n");
  EXPECT_EQ(ml->GetNbLines(-1), 2);
  CtrlKey(VK_HOME);
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(ml), "two\nthreeone\n");
  EXPECT_EQ(ml->GetNbLines(-1), 3);
}

TEST_F(MultiLineTest, ACopyOwnsABarOfItsOwn) {
  SetText(ml, kTenLines);
  bench_.Pump();
  auto copy = std::make_unique<ZARMultiLineEditCtrl>(*ml);
  ASSERT_NE(copy->GetScrollBar(), ml->GetScrollBar());
  copy->GetScrollBar()->SetPosition(2.0f, true);
  EXPECT_EQ(copy->GetTopLineIndex(), 2) << "the copy's bar scrolls the copy";
  EXPECT_EQ(ml->GetTopLineIndex(), 0);
  ZARMultiLineEditCtrl assigned(*Multi(6));
  assigned = *copy;
  assigned.GetScrollBar()->SetPosition(1.0f, true);
  EXPECT_EQ(assigned.GetTopLineIndex(), 1);
  EXPECT_EQ(copy->GetTopLineIndex(), 2);
  copy.reset();  // its bar goes with it, the original's stays
  ml->GetScrollBar()->SetPosition(3.0f, true);
  EXPECT_EQ(ml->GetTopLineIndex(), 3);
}

TEST_F(MultiLineTest, AFieldSmallerThanItsMarginsStillWrapsPaintsAndTakesKeys) {
  ZARMultiLineEditCtrl* f = AddField(61, -4, 0, u"tiny text\nin no room");
  EXPECT_GE(f->GetNbLines(-1), 10) << "a character or two a line";
  ASSERT_TRUE(f->SetFocus());
  bench_.Pump();
  for (int key : {VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_PRIOR, VK_HOME, VK_RETURN}) Key(key);
  Type(u"x");
  bench_.Pump();
  EXPECT_EQ(f->GetTextLength(), 22) << Text(f) << ": the line feed and the letter";
}

TEST_F(MultiLineTest, LooksAsGoldenImages) {
  std::unique_ptr<TestDialog> looks = Open(2);
  dialog.swap(looks);
  ASSERT_TRUE(Multi(12)->SetFocus());
  Key(VK_END);
  ZARMultiLineEditCtrl* selected = Multi(13);
  ASSERT_TRUE(selected->SetFocus());
  // A focused field shows its selection: the last field to take the focus is this one.
  selected->SetSel(2, 27);
  ZARMultiLineEditCtrl* scrolled = Multi(15);
  scrolled->GetScrollBar()->SetPosition(3.0f, true);
  scrolled->MarkForRedraw();
  bench_.Pump();
  EXPECT_EQ(Golden("multiline_looks"), "");
  // The focused field with its caret, and the scrolled field's bar hovered.
  ASSERT_TRUE(Multi(12)->SetFocus());
  Key(VK_END);
  ZARRect bar;
  scrolled->GetVScrollRect(&bar);
  MoveAt(ZARPoint(bar.left + 7, (bar.top + bar.bottom) / 2));
  bench_.Pump();
  EXPECT_EQ(Golden("multiline_focus_caret"), "");
  dialog.swap(looks);
}

}  // namespace
}  // namespace zar::edittest
