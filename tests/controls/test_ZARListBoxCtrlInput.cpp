// Event scripts of the list box through the bench and the dialog's input routing: keys in single
// and multiple selection (with the notifications and beeps they give), clicks with and without
// Shift and Control, drag scrolling, the wheel, the nested scroll bars (arrows, thumb drag, the
// drag zone, the pointer's confinement), horizontal scrolling, and the events lines receive.
#include <string>
#include <vector>

#include "tests/controls/ListBoxTestSupport.h"

namespace zar::listtest {
namespace {

// Plays keys, clicks, drags and wheel turns into a single selection list (5) and a multiple
// selection list (6), and checks the selection, current item, top index, notifications and beeps.
// Input mostly travels through the bench and the dialog; a handler is called directly where its
// return value or its effect alone is of interest. Scroll bars come and go only at a paint, so
// tests that need one paint before they act. Beeps are a running count and Notes() collects until
// it is read, so tests take a difference or empty the notes before a step.
class ListBoxInputTest : public ListBoxTest {
 protected:
  void SetUp() override {
    ListBoxTest::SetUp();
    single = List(5);
    multiple = List(6);
    ASSERT_TRUE(single && multiple);
  }
  // The state as "selection/current/top".
  static std::string State(ZARListBoxCtrl* list) {
    // For example, "0,1,2/2/0" means that items 0 to 2 are selected, 2 is current and the list
    // shows item 0 at the top.
    return Selected(list) + "/" + std::to_string(list->GetCurSelItem()) + "/" +
           std::to_string(list->GetTopIndex());
  }
  ZARListBoxCtrl* single = nullptr;
  ZARListBoxCtrl* multiple = nullptr;
};

TEST_F(ListBoxInputTest, KeysOnAnEmptyListSelectNothingAndBeepOnlyAtEnd) {
  for (ZARListBoxCtrl* list : {single, multiple}) {
    ASSERT_TRUE(list->SetFocus());
    const int beeps = Beeps();
    for (int vk : {VK_DOWN, VK_UP, VK_HOME, VK_DOWN, VK_PRIOR, VK_NEXT, VK_SPACE}) Key(vk);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetSelCount(), 0);
    EXPECT_EQ(list->GetCurSelItem(), -1) << "no current item in an empty list";
    Key(VK_END);
    // Page Down and End meet the end at once (current item -1 = count - 1); Page Up and Up do
    // not beep with no current item.
    EXPECT_EQ(Beeps() - beeps, 2);
    Key(VK_DOWN);  // a key after them reaches no line
    Paint();
  }
}

TEST_F(ListBoxInputTest, SingleSelectionKeysMoveTheSelectionAndScroll) {
  Fill(single, 10);
  ASSERT_TRUE(single->SetFocus());
  Paint();
  const int d = single->GetDisplayedItems();
  // The table below is worked out for four displayed lines: End on ten items puts the top at 10 -
  // 4 = 6. Another line height has to fail here rather than in the middle of the steps.
  ASSERT_EQ(d, 4);
  struct Step {
    int vk;
    // Each row starts from the state the row before it left. Page keys move by four: Page Down
    // from 0 reaches 4, which becomes the lowest displayed line with the top at 4 - 3 = 1, while
    // Page Up from 9 reaches 5, which becomes the top line. Near an end the move is cut, as from 8
    // to 9.
    std::string state;
    int beeps;
  } steps[] = {
      {VK_DOWN, "0/0/0", 0},  {VK_DOWN, "1/1/0", 0},  {VK_DOWN, "2/2/0", 0},
      {VK_DOWN, "3/3/0", 0},  {VK_DOWN, "4/4/1", 0},  {VK_UP, "3/3/1", 0},
      {VK_END, "9/9/6", 0},   {VK_END, "9/9/6", 1},   {VK_DOWN, "9/9/6", 1},
      {VK_HOME, "0/0/0", 0},  {VK_HOME, "0/0/0", 1},  {VK_UP, "0/0/0", 1},
      {VK_NEXT, "4/4/1", 0},  {VK_NEXT, "8/8/5", 0},  {VK_NEXT, "9/9/6", 0},
      {VK_PRIOR, "5/5/5", 0}, {VK_PRIOR, "1/1/1", 0}, {VK_PRIOR, "0/0/0", 0},
  };
  for (const Step& s : steps) {
    const int beeps = Beeps();
    Notes();
    Key(s.vk);
    EXPECT_EQ(State(single), s.state) << s.vk;
    EXPECT_EQ(Beeps() - beeps, s.beeps) << s.vk;
    // A key that beeps has moved nothing and must not notify; each of the others sends exactly one
    // selection note.
    EXPECT_EQ(Notes(), s.beeps ? "" : "5:5") << s.vk;
  }
  // Keys the list box does not know go on to the dialog.
  EXPECT_TRUE(single->OnKeyDown('A', 1, 0));
}

TEST_F(ListBoxInputTest, MultipleSelectionKeysExtendAndShrinkWithShift) {
  Fill(multiple, 10);
  ASSERT_TRUE(multiple->SetFocus());
  Key(VK_DOWN);
  EXPECT_EQ(State(multiple), "0/0/0");
  WithModifier(VK_SHIFT, VK_DOWN);
  WithModifier(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(State(multiple), "0,1,2/2/0");
  // Back over a selected item deselects the one left behind.
  WithModifier(VK_SHIFT, VK_UP);
  EXPECT_EQ(State(multiple), "0,1/1/0");
  Key(VK_DOWN);
  EXPECT_EQ(State(multiple), "2/2/0") << "without Shift only the new item";
  // Shift+Home from 2 with item 0 unselected: 2 down to 0.
  WithModifier(VK_SHIFT, VK_HOME);
  EXPECT_EQ(State(multiple), "2,1,0/0/0");
  // Back up from 2 over 1 and 0 with Shift.
  Key(VK_DOWN);
  // Without Shift each Down replaces the selection, so the two leave only item 2, from which the
  // Shift steps then extend.
  Key(VK_DOWN);
  WithModifier(VK_SHIFT, VK_UP);
  WithModifier(VK_SHIFT, VK_UP);
  EXPECT_EQ(State(multiple), "2,1,0/0/0");
  WithModifier(VK_SHIFT, VK_END);
  // The indices come in selection order, so an ascending 0 to 9 shows that the earlier 2, 1, 0 did
  // not keep its place at the front.
  EXPECT_EQ(Selected(multiple), "0,1,2,3,4,5,6,7,8,9");
  EXPECT_EQ(multiple->GetTopIndex(), 6);
  // Shift+Home with item 0 already selected leaves exactly item 0.
  Key(VK_HOME);
  WithModifier(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(State(multiple), "0,1/1/0");
  WithModifier(VK_SHIFT, VK_HOME);
  EXPECT_EQ(State(multiple), "0/0/0");
  // Page Down with Shift selects a page; Space does nothing in multiple selection.
  WithModifier(VK_SHIFT, VK_NEXT);
  EXPECT_EQ(State(multiple), "0,1,2,3,4/4/1");
  Key(VK_SPACE);
  EXPECT_EQ(State(multiple), "0,1,2,3,4/4/1");
  const int beeps = Beeps();
  Key(VK_HOME);
  WithModifier(VK_SHIFT, VK_HOME);
  // The plain Home moves from item 4 and is silent; only the Shift+Home that finds item 0 already
  // current beeps.
  EXPECT_EQ(Beeps() - beeps, 1) << "Shift+Home on item 0";
}

TEST_F(ListBoxInputTest, TheFocusLeavingClearsTheModifierKeys) {
  Fill(multiple, 5);
  ASSERT_TRUE(multiple->SetFocus());
  Key(VK_DOWN);
  bench_.KeyDown(VK_SHIFT);
  ASSERT_TRUE(single->SetFocus());  // the release goes to the other list
  bench_.KeyUp(VK_SHIFT);
  ASSERT_TRUE(multiple->SetFocus());
  // Were Shift still remembered from before the focus change, this Down would extend the selection
  // and give "0,1/1/0".
  Key(VK_DOWN);
  EXPECT_EQ(State(multiple), "1/1/0") << "Shift is not stuck";
}

TEST_F(ListBoxInputTest, ASingleSelectionClickSelectsOnTheRelease) {
  Fill(single, 3);
  Paint();
  PressOn(ItemPoint(single, 1));
  EXPECT_TRUE(single->HasFocus());
  EXPECT_EQ(single->GetCurSel(), -1) << "nothing yet";
  // The press already moves the focus and the current item, while the selection and its
  // notification wait for the release.
  EXPECT_EQ(single->GetCurSelItem(), 1);
  EXPECT_EQ(Notes(), "");
  bench_.Release();
  EXPECT_EQ(single->GetCurSel(), 1);
  EXPECT_EQ(Notes(), "5:5");
  // A click below the items clears the selection.
  ClickOn(ItemPoint(single, 3));
  // The list holds three items, so position 3 is the first empty row.
  EXPECT_EQ(single->GetCurSel(), -1);
}

TEST_F(ListBoxInputTest, MultipleSelectionClicksWithShiftAndControl) {
  Fill(multiple, 4);
  Paint();
  ClickItem(multiple, 1);
  EXPECT_EQ(Selected(multiple), "1");
  ClickItem(multiple, 2);
  EXPECT_EQ(Selected(multiple), "2") << "a plain click selects only the clicked item";
  ClickItemWith(multiple, 0, VK_CONTROL);
  EXPECT_EQ(Selected(multiple), "2,0");
  ClickItemWith(multiple, 2, VK_CONTROL);
  EXPECT_EQ(Selected(multiple), "0") << "Control toggles";
  // Shift: from the current item (3) to the clicked one, instead of what was selected.
  ClickItemWith(multiple, 3, VK_CONTROL);
  EXPECT_EQ(Selected(multiple), "0,3");
  ClickItemWith(multiple, 1, VK_SHIFT);
  EXPECT_EQ(Selected(multiple), "3,2,1");
  // Shift and Control: added to what was selected.
  ClickItem(multiple, 0);
  bench_.KeyDown(VK_CONTROL);
  ClickItemWith(multiple, 2, VK_SHIFT);
  // Control is still held, so this click adds item 3 to the 0, 1, 2 that the Shift click has just
  // completed.
  ClickItem(multiple, 3);
  bench_.KeyUp(VK_CONTROL);
  EXPECT_EQ(Selected(multiple), "0,1,2,3");
  ClickItemWith(multiple, 1, VK_CONTROL);
  EXPECT_EQ(Selected(multiple), "0,2,3");
  // Control+click on the empty space below the items selects every item.
  ClickOn(ZARPoint(ItemPoint(multiple, 0).x, ItemPoint(multiple, 4).y));
  EXPECT_EQ(Selected(multiple), "") << "a plain click there clears";
  ClickItem(multiple, 1);
  bench_.KeyDown(VK_CONTROL);
  ClickOn(ZARPoint(ItemPoint(multiple, 0).x, ItemPoint(multiple, 4).y));
  bench_.KeyUp(VK_CONTROL);
  EXPECT_EQ(multiple->GetSelCount(), 4);
}

TEST_F(ListBoxInputTest, TheVerticalBarAppearsWhenItemsOverflowAndGoesWhenTheyFit) {
  // Four items fill the four displayed lines exactly, so the bar is first needed for the fifth.
  Fill(single, 4);
  Paint();
  ZARRect before;
  single->GetListRect(&before);
  EXPECT_FALSE(single->GetVScroll()->IsVisible());
  single->AddItem(W(u"one more"));
  EXPECT_FALSE(single->GetVScroll()->IsVisible()) << "only at the next paint";
  Paint();
  EXPECT_TRUE(single->GetVScroll()->IsVisible());
  ZARRect after, bar;
  single->GetListRect(&after);
  // Showing the bar costs the list 15 pixels of width on its right.
  EXPECT_EQ(after.right, before.right - 15);
  single->GetVScroll()->GetControlRect(&bar);
  // Reuses the variable for the bar's expected place, so the old list rectangle has to be compared
  // before this line.
  single->GetVScrollRect(&before);
  EXPECT_EQ(bar, before);
  single->DeleteItem(0);
  Paint();
  EXPECT_FALSE(single->GetVScroll()->IsVisible());
}

TEST_F(ListBoxInputTest, TheWheelScrollsOneLinePerEvent) {
  Fill(single, 10);
  ASSERT_TRUE(single->SetFocus());
  single->OnMouseWheel(0, -120, ZARPoint(0, 0));
  EXPECT_EQ(single->GetTopIndex(), 0) << "no bar shown yet: nothing";
  Paint();
  MoveTo(ItemPoint(single, 1));
  struct Step {
    // A delta smaller than 120 either way does nothing, and a larger one still counts as a single
    // line: -360 moves the top from 1 to 2 and 240 from 1 to 0. The top stays between 0 and 10 - 4
    // = 6.
    int delta;
    int top;
  } steps[] = {{-120, 1}, {-360, 2}, {-119, 2}, {119, 2}, {120, 1}, {240, 0}, {120, 0},
               {-1200, 1}, {-120, 2}, {-120, 3}, {-120, 4}, {-120, 5}, {-120, 6}, {-120, 6}};
  for (const Step& s : steps) {
    bench_.Wheel(s.delta);
    EXPECT_EQ(single->GetTopIndex(), s.top) << s.delta;
  }
  // The bar has to move along with the list, since its position stands for the top index.
  EXPECT_EQ(single->GetVScroll()->GetPosition(), 6.0f);
}

TEST_F(ListBoxInputTest, AnArrowClickOnTheNestedBarScrollsOneLineAndNotifiesWithTheListsId) {
  Fill(single, 10);
  Paint();
  ZARRect bar;
  single->GetVScroll()->GetControlRect(&bar);
  // Five pixels above the bar's bottom edge lies in its down arrow, and 7 from the left is the
  // middle of its 15 pixels.
  const ZARPoint down(bar.left + 7, bar.bottom - 5);
  MoveTo(down);
  MoveTo(down);
  Notes();
  PressOn(down);
  EXPECT_EQ(single->GetTopIndex(), 1);
  bench_.Advance(600);
  // Only a lower bound, so the test requires that the scrolling repeats but does not fix its rate.
  EXPECT_GE(single->GetTopIndex(), 2) << "the bar's repetition runs on the list's timer";
  bench_.Release();
  const int top = single->GetTopIndex();
  // Half a second without a change shows that the release has stopped the repetition.
  bench_.Advance(500);
  EXPECT_EQ(single->GetTopIndex(), top);
  EXPECT_NE(Notes().find("7:5"), std::string::npos);
}

TEST_F(ListBoxInputTest, DraggingTheThumbFarLeftPutsTheListBackWhereTheDragStarted) {
  Fill(single, 20);
  single->SetTopIndex(3);
  // SetTopIndex moves the list, and this puts the bar at 3 as well, so that the thumb is grabbed
  // where the list stands.
  single->GetVScroll()->SetPosition(3, true);
  Paint();
  ZARRect grab;
  single->GetVScroll()->GetGrabRect(&grab);
  const ZARPoint thumb(grab.left + 3, grab.top + 3);
  MoveTo(thumb);
  MoveTo(thumb);
  PressOn(thumb);
  EXPECT_TRUE(single->HasFocus()) << "the bar focuses its list";
  RECT clip{};
  ::GetClipCursor(&clip);
  ZARRect trough;
  single->GetVScroll()->GetBarRect(&trough);
  // Windows reports the clip rectangle in screen coordinates; taking off the dialog's left edge
  // makes it comparable with the trough, which is in dialog coordinates.
  EXPECT_EQ(clip.right - kDialogX, trough.right);
  // The 40 pixels allowed on the left exceed the 20-pixel drag zone, so a confined pointer can
  // still leave the zone.
  EXPECT_EQ(clip.left - kDialogX, trough.left - 40);
  MoveTo(ZARPoint(thumb.x, thumb.y + 20));
  const int moved = single->GetTopIndex();
  EXPECT_GT(moved, 3);
  // 21 is the first distance outside the zone. The height stays the same, so the sideways move
  // alone sends the top back to 3.
  MoveTo(ZARPoint(trough.left - 21, thumb.y + 20));
  EXPECT_EQ(single->GetTopIndex(), 3) << "more than 20 pixels left of the bar";
  MoveTo(ZARPoint(thumb.x, thumb.y + 20));
  EXPECT_EQ(single->GetTopIndex(), moved) << "back in the zone";
  Notes();
  bench_.Release();
  // Ending the drag sends a single event 4 and no selection event.
  EXPECT_EQ(Notes(), "4:5");
}

TEST_F(ListBoxInputTest, AThumbDragLetsThePointerGoWhenTheListLosesTheFocus) {
  Fill(single, 20);
  Paint();
  ZARRect grab;
  single->GetVScroll()->GetGrabRect(&grab);
  const ZARPoint thumb(grab.left + 3, grab.top + 3);
  MoveTo(thumb);
  MoveTo(thumb);
  PressOn(thumb);
  RECT clip{}, screen{};
  ::GetWindowRect(::GetDesktopWindow(), &screen);
  ::GetClipCursor(&clip);
  // An unconfined pointer may reach the screen's right edge. Without making sure that the press
  // did confine it, the same comparison after the focus loss would prove nothing.
  ASSERT_NE(clip.right, screen.right);
  // Called directly while the button is still down, so it is the focus loss and not a release that
  // ends the drag.
  single->OnKillFocus();
  ::GetClipCursor(&clip);
  EXPECT_EQ(clip.right, screen.right);
  EXPECT_FALSE(single->GetVScroll()->IsDragging());
}

TEST_F(ListBoxInputTest, DraggingAboveTheListScrollsOneLinePerMove) {
  Fill(single, 20);
  single->SetTopIndex(5);
  Paint();
  PressOn(ItemPoint(single, 6));
  ZARRect r;
  single->GetControlRect(&r);
  MoveTo(ZARPoint(r.left + 20, r.top - 5));
  EXPECT_EQ(single->GetTopIndex(), 4);
  EXPECT_EQ(single->GetCurSelItem(), 4);
  // Three pixels further up than the first move, yet again just one line: the number of moves
  // counts, not the distance. The new top line also becomes the current item.
  MoveTo(ZARPoint(r.left + 20, r.top - 8));
  EXPECT_EQ(single->GetTopIndex(), 3);
  bench_.Release();
  single->SetStartToDrag(false);
}

TEST_F(ListBoxInputTest, LeftAndRightScrollSidewaysByEightPixelsBetweenTheEnds) {
  single->AddItem(W(u"a rather long item that does not fit into the list"));
  single->AddItem(W(u"short"));
  ASSERT_TRUE(single->SetFocus());
  Paint();
  EXPECT_TRUE(single->GetHScroll()->IsVisible());
  ZARRect list;
  single->GetListRect(&list);
  // The furthest offset, at which the end of the widest item meets the right edge of the list.
  const int limit = single->GetMaxItemWidth() - list.Width();
  int beeps = Beeps();
  Key(VK_LEFT);
  EXPECT_EQ(Beeps() - beeps, 1) << "already at 0";
  Key(VK_RIGHT);
  EXPECT_EQ(single->GetFirstTextPixel(), 8);
  EXPECT_EQ(single->GetHScroll()->GetPosition(), 8.0f);
  for (int i = 0; i < 100; ++i) Key(VK_RIGHT);
  // The last step is cut short, so the offset ends exactly at the limit even when that is no
  // multiple of 8. The Left key below then steps back from there, to limit - 8.
  EXPECT_EQ(single->GetFirstTextPixel(), limit);
  beeps = Beeps();
  Key(VK_RIGHT);
  EXPECT_EQ(Beeps() - beeps, 1);
  Key(VK_LEFT);
  EXPECT_EQ(single->GetFirstTextPixel(), limit - 8);
}

// A line that logs what reaches it and can consume keys.
class LoggingLine : public ZARListBoxLine {
 public:
  // Keeps pointers to the two vectors without owning them, so they must outlive every event and
  // paint that reaches the line.
  LoggingLine(ZARListBoxCtrl* owner, const char16_t* text, std::vector<std::string>* events,
              std::vector<std::string>* draws)
      : ZARListBoxLine(owner, W(text)), m_events(events), m_draws(draws) {}
  // Notes the text and then paints as an ordinary line does, so the vector gives both the number
  // of draws and their order.
  void DrawItem(ZARTrueColorDC* dc, CLR text, CLR background) override {
    m_draws->push_back(Ascii(m_strText));
    ZARListBoxLine::DrawItem(dc, text, background);
  }
  bool OnLButtonDown(unsigned, ZARPoint) override { return Log("down"); }
  bool OnLButtonUp(unsigned, ZARPoint) override { return Log("up"); }
  bool OnLButtonDblClk(unsigned, ZARPoint) override { return Log("dblclk"); }
  // True lets the list go on with the key; false, returned for X alone, keeps the key from it.
  bool OnKeyDown(unsigned key, unsigned, unsigned) override {
    Log("key");
    return key != 'X';
  }
  bool OnKeyUp(unsigned, unsigned, unsigned) override { return Log("keyup"); }

 private:
  // Returns true so that the handlers above can log and let the event pass in one expression.
  bool Log(const char* what) {
    m_events->push_back(std::string(what) + " " + Ascii(m_strText));
    return true;
  }
  std::vector<std::string>* m_events;
  std::vector<std::string>* m_draws;
};

TEST_F(ListBoxInputTest, LinesReceiveTheirEventsAndOnlyChangedLinesAreRedrawn) {
  std::vector<std::string> events, draws;
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
    single->AddItem(new LoggingLine(single, text, &events, &draws));
  Paint();
  EXPECT_EQ(Joined(draws), "a; b; c; d") << "only the displayed lines";
  ClickItem(single, 1);
  EXPECT_EQ(Joined(events), "down b; up b");
  events.clear();
  Key(VK_DOWN);
  // The press goes to the line that is current when it arrives, b. The list then moves on to c,
  // which therefore gets the release of the same key.
  EXPECT_EQ(Joined(events), "key b; keyup c") << "the current line before and after";
  events.clear();
  // A key the current line consumes is not handled by the list.
  EXPECT_FALSE(single->OnKeyDown('X', 1, 0));
  EXPECT_EQ(single->GetCurSel(), 2);
  // The bench takes screen coordinates here, so the dialog's origin is added to the item's point.
  bench_.DoubleClick(kDialogX + ItemPoint(single, 3).x, kDialogY + ItemPoint(single, 3).y);
  EXPECT_NE(Joined(events).find("dblclk d"), std::string::npos);
  // Moving the pointer from line to line redraws the two lines whose look changed, no more.
  single->SetCurSel(2);
  MoveTo(ItemPoint(single, 0));
  Paint();
  // Drops the draws made while the pointer settled on a, so that only the move from a to b is
  // counted. The selected line c and the untouched d must then not be painted.
  draws.clear();
  MoveTo(ItemPoint(single, 1));
  Paint();
  EXPECT_EQ(Joined(draws), "a; b");
  draws.clear();
  Key(VK_DOWN);
  Paint();
  EXPECT_EQ(Joined(draws), "a; b; c; d") << "a navigation key repaints the list whole";
}

}  // namespace
}  // namespace zar::listtest
