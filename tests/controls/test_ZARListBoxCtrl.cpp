// The list box's items and selection: records, geometry, sorted insertion, the resource list,
// insertion and deletion with the indices that follow them, searching, and the operations that
// refuse indices that name no item.
#include <string>

#include "tests/controls/ListBoxTestSupport.h"

namespace zar::listtest {
namespace {

// Checks the list box's bookkeeping of items and selection by calling its methods directly on
// lists loaded from records: 5 is single selection, 6 multiple, 7 sorted and 8 disabled. A test
// fills a list, changes it and compares the items, the selected indices in selection order, the
// current item and the top index. Reading Notes() also empties it, so a later read shows only
// newer notifications.
TEST_F(ListBoxTest, RecordsGiveListsWithTheirStylesAndGeometry) {
  ZARListBoxCtrl* single = List(5);
  ZARListBoxCtrl* multiple = List(6);
  ZARListBoxCtrl* sorted = List(7);
  ASSERT_TRUE(single && multiple && sorted && List(8));
  EXPECT_FALSE(single->IsMultipleSelection());
  EXPECT_TRUE(multiple->IsMultipleSelection());
  EXPECT_TRUE(sorted->IsSorted());
  EXPECT_EQ(single->GetItemHeight(), single->GetFont()->GetFontHeight() + 1);
  // The record's rectangle 10, 10, 110, 80: the list rectangle is (14, 12, 108, 77), the lines
  // 2 pixels inside it.
  ZARRect list;
  single->GetListRect(&list);
  EXPECT_EQ(list, ZARRect(16, 12, 106, 77));
  // 65 is the height of the list rectangle, 77 - 12; only whole lines count as displayed.
  EXPECT_EQ(single->GetDisplayedItems(), 65 / single->GetItemHeight());
  EXPECT_TRUE(single->HandlesFocus());
  EXPECT_FALSE(List(8)->HandlesFocus()) << "disabled";
  EXPECT_TRUE(single->IsCommandControl());
  EXPECT_FALSE(single->GetVScroll()->IsVisible());
  EXPECT_FALSE(single->GetHScroll()->IsVisible());
  EXPECT_EQ(single->GetCurSel(), -1);
  EXPECT_EQ(single->GetSelCount(), 0);
  EXPECT_EQ(multiple->GetSelCount(), 0);
}

TEST_F(ListBoxTest, ARecordCutShortIsSkipped) {
  auto other = Open(3);
  ASSERT_TRUE(other);
  // The dialog still opens, and the record that ends early leaves no control behind, so 4 is the
  // only id.
  EXPECT_EQ(Ids(*other), "4");
}

TEST_F(ListBoxTest, TheProgrammaticListIsRoundedToWholeLinesAndInvertedEdgesAreSwapped) {
  const int h = List(5)->GetItemHeight();
  // Three and a half lines plus 2 pixels: the half is rounded away and the bottom becomes 3 * h.
  // As the rectangle starts at 2, its height of 3 * h - 2 holds two whole lines.
  ZARListBoxCtrl rounded(dialog.get(), 50, ZARRect(0, 0, 80, 2 + 3 * h + h / 2), 0, 0, 0);
  ZARRect r;
  rounded.GetListRect(&r);
  EXPECT_EQ(r, ZARRect(6, 2, 76, 3 * h));
  EXPECT_EQ(rounded.GetDisplayedItems(), 2) << "the list rectangle starts 2 pixels down";
  ZARListBoxCtrl inverted(dialog.get(), 51, ZARRect(0, 0, 3, 40), 0, 0, 0);
  inverted.GetListRect(&r);
  // (4, 2, 1, …) has its left and right swapped to (1, …, 4).
  EXPECT_EQ(r.left, 3);
  // The 2-pixel inset comes after the swap: 1 + 2 = 3 on the left and 4 - 2 = 2 on the right.
  EXPECT_EQ(r.right, 2);
}

TEST_F(ListBoxTest, SortedInsertionKeepsCodeUnitOrderAndFindIgnoresCase) {
  ZARListBoxCtrl* sorted = List(7);
  // The second A shows that duplicates are kept side by side, and Ba that a longer text follows
  // its own prefix.
  for (const char16_t* text : {u"B", u"A", u"C", u"A", u"Ba", u"0", u"D"}) sorted->AddItem(W(text));
  EXPECT_EQ(Items(sorted), "0,A,A,B,Ba,C,D");
  // The first argument is the index to search after, with -1 for the whole list. The search passes
  // over B at 3 and stops at Ba.
  EXPECT_EQ(sorted->FindItem(-1, W(u"ba")), 4);
  EXPECT_EQ(sorted->FindItem(-1, W(u"a")), 1);
  EXPECT_EQ(sorted->FindItem(1, W(u"a")), 2) << "after the start first";
  EXPECT_EQ(sorted->FindItem(2, W(u"a")), 1) << "then from the beginning to the start";
  EXPECT_EQ(sorted->FindItem(7, W(u"d")), 6) << "a start at the count searches the items only";
  EXPECT_EQ(sorted->FindItem(8, W(u"d")), -1);
  EXPECT_EQ(sorted->FindItem(-1, W(u"E")), -1);
  // Unsorted lists append; InsertItem(-1) of a sorted list inserts in order.
  ZARListBoxCtrl* plain = List(5);
  for (const char16_t* text : {u"B", u"A", u"C"}) plain->AddItem(W(text));
  EXPECT_EQ(Items(plain), "B,A,C");
  // AB sorts behind both A items at 1 and 2 and before B, so it takes index 3.
  EXPECT_EQ(sorted->InsertItem(-1, W(u"AB")), 3);
  EXPECT_EQ(Items(sorted), "0,A,A,AB,B,Ba,C,D");
}

TEST_F(ListBoxTest, SelectItemFindsAndSelectsWithANotification) {
  ZARListBoxCtrl* list = List(5);
  Fill(list, 5);
  EXPECT_EQ(list->SelectItem(-1, W(u"ITEM 03")), 3);
  EXPECT_EQ(list->GetCurSel(), 3);
  // A note reads as the event number, then the list's id: here the selection event 5 from list 5.
  EXPECT_EQ(Notes(), "5:5");
  // A search without a match leaves the selection as it was and notifies nobody.
  EXPECT_EQ(list->SelectItem(-1, W(u"nothing")), -1);
  EXPECT_EQ(list->GetCurSel(), 3);
  EXPECT_EQ(Notes(), "");
}

TEST_F(ListBoxTest, TheResourceListIsCutAtItsSeparators) {
  struct Case {
    int string;
    // The number of items added. It is needed beside the joined text, because a single empty item
    // shows there as "", just as an empty list would.
    int added;
    std::string items;
  } cases[] = {
      {100, 3, "alpha,beta,gamma"},
      {101, 1, ""},           // an empty string adds one empty item
      {102, 1, "one"},        // a doubled separator ends the list
      {103, 1, "first"},      // so does a separator at the end
      {999, 1, ""},           // no such string
  };
  for (const Case& c : cases) {
    ZARListBoxCtrl* list = List(5);
    // The cases share list 5, so what the previous one added has to go first.
    list->ResetContent();
    EXPECT_EQ(list->AddItemListFromResource(c.string), c.added) << c.string;
    EXPECT_EQ(Items(list), c.items) << c.string;
  }
  // A string longer than the list reads is cut at 4,999 units, terminated.
  ZARListBoxCtrl* list = List(6);
  EXPECT_EQ(list->AddItemListFromResource(104), 1);
  ZARString text;
  list->GetItem(0, &text);
  EXPECT_EQ(text.GetLength(), ZARListBoxCtrl::kResourceListUnits - 1);
}

TEST_F(ListBoxTest, InsertionMovesTheIndicesAtAndAfterIt) {
  ZARListBoxCtrl* list = List(6);
  Fill(list, 5);
  list->SetSel(1, true);
  list->SetSel(3, true);
  EXPECT_EQ(list->InsertItem(2, W(u"new")), 2);
  // Index 1 lies before the insertion and stays; 3 lies after it and becomes 4, and the current
  // item moves along.
  EXPECT_EQ(Selected(list), "1,4");
  EXPECT_EQ(list->GetCurSelItem(), 4);
  // The list now holds 6 items: 7 is past the end and -2 names no place, but 6, the count itself,
  // is still valid and puts the item last.
  EXPECT_EQ(list->InsertItem(7, W(u"beyond")), -1);
  EXPECT_EQ(list->InsertItem(-2, W(u"below")), -1);
  EXPECT_EQ(list->InsertItem(6, W(u"end")), 6);
  EXPECT_EQ(list->GetCount(), 7);
  // A line object beyond the count is not taken.
  ZARListBoxLine line(list, W(u"mine"));
  // The line lives on the stack, which works only because a refused line stays with its caller. A
  // line the list accepts belongs to the list, as the allocation below relies on.
  EXPECT_EQ(list->InsertItem(9, &line), -1);
  // AddItemToList with an index past the end appends: no empty slot is ever left.
  list->AddItemToList(20, new ZARListBoxLine(list, W(u"far")));
  EXPECT_EQ(list->GetCount(), 8);
  ZARString last;
  list->GetItem(7, &last);
  EXPECT_EQ(Ascii(last), "far");
  // 8 equals the count, so it is accepted and pulled back to the last full page, which brings the
  // appended line into the paint.
  list->SetTopIndex(8);
  Paint();  // every line is painted: none is null
}

TEST_F(ListBoxTest, DeletionPassesTheSelectionToTheItemBefore) {
  ZARListBoxCtrl* single = List(5);
  Fill(single, 5);
  single->SetSel(2, true);
  // The return value is the number of items left, 5 - 1 = 4, or -1 when the index names no item.
  EXPECT_EQ(single->DeleteItem(2), 4);
  EXPECT_EQ(single->GetCurSel(), 1);
  single->SetSel(0, true);
  EXPECT_EQ(single->DeleteItem(0), 3);
  EXPECT_EQ(single->GetCurSel(), -1) << "deleting item 0 while selected leaves no selection";
  EXPECT_EQ(single->GetSelCount(), 0);
  EXPECT_EQ(single->DeleteItem(3), -1);
  EXPECT_EQ(single->DeleteItem(-1), -1);
  // Two selected neighbours become one selected item, which one toggle deselects.
  ZARListBoxCtrl* multiple = List(6);
  Fill(multiple, 5);
  multiple->SetSel(2, true);
  multiple->SetSel(3, true);
  EXPECT_EQ(multiple->DeleteItem(3), 4);
  EXPECT_EQ(Selected(multiple), "2");
  // Were item 2 entered twice after the merge, this one call would leave a selection count of 1.
  multiple->SetSel(2, false);
  EXPECT_EQ(multiple->GetSelCount(), 0);
}

TEST_F(ListBoxTest, DeletionPullsTheTopIndexBackWhenTheEndComesIntoView) {
  ZARListBoxCtrl* list = List(5);
  Fill(list, 12);
  const int d = list->GetDisplayedItems();
  // The last full page of 12 items starts at 12 - d. After a deletion that start would leave a row
  // empty, so the top moves back by one; with four displayed lines it goes from 8 to 7.
  EXPECT_EQ(list->SetTopIndex(12 - d), 12 - d);
  list->DeleteItem(11);
  EXPECT_EQ(list->GetTopIndex(), 11 - d);
  EXPECT_EQ(list->SetTopIndex(20), -1) << "beyond the count";
  EXPECT_EQ(list->SetTopIndex(11), 11 - d) << "clamped";
  EXPECT_EQ(list->SetTopIndex(-5), 0);
}

TEST_F(ListBoxTest, IndicesThatNameNoItemAreRefused) {
  ZARListBoxCtrl* single = List(5);
  Fill(single, 3);
  EXPECT_EQ(single->SetCurSel(3), -1) << "the count itself names no item";
  EXPECT_EQ(single->SetSel(3, true), -1);
  EXPECT_EQ(single->SetSel(-7, true), -1);
  EXPECT_EQ(single->GetCurSel(), -1);
  EXPECT_EQ(Notes(), "");
  EXPECT_EQ(single->SetCurSel(2), 0);
  // Unlike 3, -1 is accepted here: it clears the selection and returns 0 for success.
  EXPECT_EQ(single->SetCurSel(-1), 0);
  EXPECT_EQ(single->GetCurSel(), -1);
  // Filled beforehand, so that a write by one of the refused GetItem calls would show.
  ZARString text(W(u"kept"));
  single->GetItem(3, &text);
  single->GetItem(-1, &text);
  EXPECT_EQ(Ascii(text), "kept");
  ZARListBoxCtrl* multiple = List(6);
  Fill(multiple, 3);
  EXPECT_EQ(multiple->SetSel(3, true), -1);
  EXPECT_EQ(multiple->SetSel(-1, true), 3) << "all items";
  EXPECT_EQ(Selected(multiple), "0,1,2");
  // Selecting everything makes item 0 the current one, although 2 is the last entry of the
  // selection.
  EXPECT_EQ(multiple->GetCurSelItem(), 0);
  multiple->DeselectAll();
  EXPECT_EQ(multiple->GetSelCount(), 0);
  EXPECT_EQ(multiple->GetCurSelItem(), -1);
}

TEST_F(ListBoxTest, MultipleSelectionKeepsSelectionOrderAndTheCurrentItem) {
  ZARListBoxCtrl* list = List(6);
  Fill(list, 6);
  list->SetSel(4, true);
  list->SetSel(1, true);
  list->SetSel(2, true);
  EXPECT_EQ(Selected(list), "4,1,2");
  EXPECT_EQ(list->GetCurSelItem(), 2);
  list->SetSel(1, true);
  EXPECT_EQ(list->GetCurSelItem(), 1) << "a selected item only becomes the current one";
  list->SetSel(1, false);
  EXPECT_EQ(Selected(list), "4,2");
  EXPECT_EQ(list->GetCurSelItem(), 2) << "the last remaining entry";
  // GetSelItems fills one string for each selected item, so the array needs room for the whole
  // selection, here 4 and 2.
  ZARString texts[2];
  list->GetSelItems(texts);
  EXPECT_EQ(Ascii(texts[0]), "item 04");
  // A range in either direction, one notification, its end the current item.
  Notes();
  // The range runs over 5, 4 and 3. Item 4 is selected already and keeps its place, so only 5 and
  // 3 are added at the end.
  EXPECT_EQ(list->SelItemRange(5, 3, true), 0);
  EXPECT_EQ(Selected(list), "4,2,5,3");
  EXPECT_EQ(list->GetCurSelItem(), 3);
  EXPECT_EQ(Notes(), "5:6");
  list->SelItemRange(-1, 1, true);
  EXPECT_EQ(Selected(list), "4,2,5,3,0,1") << "-1 inside a range stands for no item";
  list->SelectAll();
  EXPECT_EQ(list->GetSelCount(), 6);
  List(5)->SelectAll();
  EXPECT_EQ(List(5)->GetSelCount(), 0) << "single selection has no select-all";
}

TEST_F(ListBoxTest, ResetContentEmptiesTheListAndItsSelection) {
  ZARListBoxCtrl* list = List(6);
  Fill(list, 4);
  list->SetSel(2, true);
  list->ResetContent();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelCount(), 0);
  EXPECT_EQ(list->GetCurSelItem(), -1);
  EXPECT_EQ(list->GetMaxItemWidth(), 0);
}

TEST_F(ListBoxTest, TheWidestItemFollowsAdditionsRemovalsAndTextChanges) {
  ZARListBoxCtrl* list = List(5);
  list->AddItem(W(u"ab"));
  list->AddItem(W(u"abcdef"));
  const int wide = list->GetMaxItemWidth();
  EXPECT_EQ(wide, list->ComputeMaxItemWidth());
  list->AddItem(W(u"a"));
  EXPECT_EQ(list->GetMaxItemWidth(), wide);
  list->DeleteItem(1);
  // With abcdef deleted, the widest of the two texts left is ab, at index 0.
  EXPECT_EQ(list->GetMaxItemWidth(), list->GetLine(0)->GetItemWidth());
  list->GetLine(0)->SetText(W(u"a much longer text now"));
  // The text was changed on the line and not through the list, so the list's width is compared
  // only after a paint.
  Paint();
  EXPECT_EQ(list->GetMaxItemWidth(), list->GetLine(0)->GetItemWidth());
}

TEST_F(ListBoxTest, GetTextCopiesAtMostSizeMinusOneUnits) {
  ZARListBoxCtrl* list = List(5);
  list->SetText(W(u"caption"));
  // Nonzero units, so that a write of even a terminator would show.
  unsigned short buffer[4] = {1, 1, 1, 1};
  list->GetText(buffer, 0);
  EXPECT_EQ(buffer[0], 1) << "a size of 0 writes nothing";
  list->GetText(buffer, -3);
  EXPECT_EQ(buffer[0], 1);
  // Size 4 leaves room for three units and the terminator; without the terminator the string built
  // below would read past the buffer.
  list->GetText(buffer, 4);
  EXPECT_EQ(Ascii(ZARString(buffer)), "cap");
}

}  // namespace
}  // namespace zar::listtest
