// The tree list box on dialog 4 of zr/listbox: rows rebuilt from the tree, expand boxes by click,
// connectors and last-child flags, searching, removal while rows show the removed items, the
// rows' widths, deep levels, and the looks against a golden.
#include <string>
#include <vector>

#include "controls/ZARTreeListBox.h"
#include "platform/headless/testkit/Png.h"
#include "tests/controls/ListBoxTestSupport.h"

namespace zar::listtest {
namespace {

class TreeTest : public ListBoxTest {
 protected:
  int DialogNumber() const override { return 4; }
  void SetUp() override {
    ListBoxTest::SetUp();
    tree = dynamic_cast<ZARTreeListBox*>(dialog->GetControlFromID(5));
    ASSERT_NE(tree, nullptr);
  }
  static ZARTreeListBoxNode* Node(ZARTreeListBoxLine* item) {
    return static_cast<ZARTreeListBoxNode*>(item);
  }
  // The rows as "text/level" with a "*" on last children.
  std::string Rows() {
    std::string all;
    for (int r = 0; r < tree->GetCount(); ++r) {
      all += (r ? " " : "") + Ascii(tree->GetItem(r)->GetString()) + "/" +
             std::to_string(tree->GetRowLevel(r)) + (tree->IsLastChild(r) ? "*" : "");
    }
    return all;
  }
  // A point on a row's expand box.
  ZARPoint BoxPoint(int row) {
    ZARRect list;
    tree->GetListRect(&list);
    return ZARPoint(list.left + 15 * tree->GetRowLevel(row) + 5,
                    list.top + (row - tree->GetTopIndex()) * tree->GetItemHeight() + 5);
  }
  ZARTreeListBox* tree = nullptr;
};

TEST_F(TreeTest, ACollapsedNodeShowsOneRowAndItsBoxClickShowsTheChildren) {
  ZARTreeListBoxLine* node = tree->AddItem(W(u"node"), true);
  for (const char16_t* text : {u"one", u"two", u"three"}) Node(node)->AddItem(W(text), false);
  EXPECT_EQ(Rows(), "node/0*") << "children added through the node wait for Redraw";
  tree->Redraw();
  EXPECT_EQ(Rows(), "node/0*") << "collapsed";
  Paint();
  ClickOn(BoxPoint(0));
  EXPECT_TRUE(Node(node)->IsExpanded());
  EXPECT_EQ(Rows(), "node/0* one/1 two/1 three/1*");
  EXPECT_EQ(tree->GetCurSel(), node) << "the click selects the row too";
  // A click on the text toggles nothing.
  ZARPoint text = BoxPoint(0);
  text.x += 40;
  ClickOn(text);
  EXPECT_TRUE(Node(node)->IsExpanded());
  ClickOn(BoxPoint(0));
  EXPECT_EQ(Rows(), "node/0*");
}

TEST_F(TreeTest, ConnectorMasksAndLastChildren) {
  ZARTreeListBoxLine* a = tree->AddItem(W(u"a"), true);
  ZARTreeListBoxLine* b = tree->AddItem(W(u"b"), false);
  ZARTreeListBoxLine* a1 = Node(a)->AddItem(W(u"a1"), true);
  Node(a)->AddItem(W(u"a2"), false);
  Node(a1)->AddItem(W(u"a11"), false);
  Node(a)->ToggleExpanded();
  Node(a1)->ToggleExpanded();
  tree->Redraw();
  EXPECT_EQ(Rows(), "a/0 a1/1 a11/2* a2/1* b/0*");
  // Own column bits, then the columns 0..L for every row from the last node at level L up.
  const unsigned expected[] = {0xC0000000u, 0xC0000000u, 0x20000000u, 0x40000000u, 0x80000000u};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(tree->GetConnectorMask(r), expected[r]) << r;
  EXPECT_TRUE(tree->IsLastChild(4)) << "the second of two root items is the last child";
  EXPECT_FALSE(tree->IsLastChild(0));
  EXPECT_EQ(tree->RowOf(b), 4);
}

TEST_F(TreeTest, SearchesOverTheRowsAndOverTheWholeTree) {
  ZARTreeListBoxLine* n = tree->AddItem(W(u"Fruits"), true);
  ZARTreeListBoxLine* hidden = Node(n)->AddItem(W(u"Cherry"), false);
  tree->AddItem(W(u"cherry pie"), false);
  tree->Redraw();
  EXPECT_EQ(tree->FindItemInEntireList(W(u"CHERRY")), hidden) << "inside a collapsed node";
  EXPECT_EQ(tree->FindDisplayedItem(-1, W(u"cherry")), -1);
  EXPECT_EQ(tree->FindDisplayedItem(-1, W(u"CHERRY PIE")), 1);
  EXPECT_EQ(tree->FindDisplayedItem(2, W(u"cherry pie")), 1) << "a start at the row count";
  EXPECT_EQ(tree->FindDisplayedItem(3, W(u"cherry pie")), -1);
  EXPECT_EQ(tree->FindItemInEntireList(W(u"none")), nullptr);
}

TEST_F(TreeTest, RemovingANodeWhileItsRowsShowRebuildsTheRows) {
  ZARTreeListBoxLine* keep = tree->AddItem(W(u"keep"), false);
  ZARTreeListBoxLine* gone = tree->AddItem(W(u"gone"), true);
  for (int i = 0; i < 5; ++i) Node(gone)->AddItem(W(u"child"), i % 2 == 0);
  Node(gone)->ToggleExpanded();
  tree->Redraw();
  Paint();
  tree->SetCurSel(Node(gone)->GetChild(4));
  EXPECT_EQ(tree->GetCurSel(), Node(gone)->GetChild(4));
  tree->RemoveItemFromList(gone);
  EXPECT_EQ(Rows(), "keep/0*");
  // The selection row (6) is past the rows now: it names no item.
  EXPECT_EQ(tree->GetCurSel(), nullptr);
  EXPECT_EQ(tree->GetCurSelItem(), nullptr);
  EXPECT_EQ(tree->GetItem(6), nullptr);
  Paint();  // no row points at a deleted item
  Key(VK_DOWN);
  // By row, and an item that is not in the tree.
  ZARTreeListBoxLine stranger(W(u"stranger"));
  tree->RemoveItemFromList(&stranger);
  EXPECT_EQ(tree->GetCount(), 1);
  tree->RemoveItemFromList(0);
  EXPECT_EQ(tree->GetCount(), 0);
  EXPECT_EQ(tree->RowOf(keep), -1);
}

TEST_F(TreeTest, WidthsFollowTheLevelAndAnEmptyTreeIsZeroWide) {
  EXPECT_EQ(tree->ComputeMaxItemWidth(), 0);
  ZARTreeListBoxLine* a = tree->AddItem(W(u"a"), true);
  ZARTreeListBoxLine* b = Node(a)->AddItem(W(u"b"), true);
  Node(b)->AddItem(W(u"text"), false);
  Node(a)->ToggleExpanded();
  Node(b)->ToggleExpanded();
  tree->Redraw();
  int text = 0;
  for (char16_t c : std::u16string(u"text")) text += tree->GetFont()->GetCharWidthA(c);
  EXPECT_EQ(tree->GetItemWidth(2), text + 30 + 30);
  EXPECT_EQ(tree->GetMaxItemWidth(), tree->ComputeMaxItemWidth());
}

TEST_F(TreeTest, LevelsBeyondThirtyTwoColumnsHaveNoConnectorOfTheirOwn) {
  ZARTreeListBoxLine* node = tree->AddItem(W(u"0"), true);
  for (int level = 1; level <= 40; ++level) {
    Node(node)->ToggleExpanded();
    node = Node(node)->AddItem(W(u"deeper"), level < 40);
  }
  tree->Redraw();
  ASSERT_EQ(tree->GetCount(), 41);
  EXPECT_EQ(tree->GetRowLevel(40), 40);
  EXPECT_EQ(tree->GetConnectorMask(40), 0u);
  EXPECT_EQ(tree->GetConnectorMask(31) & 1u, 1u) << "level 31 is the last column";
  tree->SetTopIndex(30);
  Paint();
}

TEST_F(TreeTest, ResetContentDeletesTheTreeAndCopiesOfNodesAreDeep) {
  ZARTreeListBoxLine* node = tree->AddItem(W(u"node"), true);
  Node(node)->AddItem(W(u"child"), false);
  ZARTreeListBoxNode copy(*Node(node));
  EXPECT_EQ(copy.GetChildCount(), 1);
  EXPECT_NE(copy.GetChild(0), Node(node)->GetChild(0));
  tree->ResetContent();
  EXPECT_EQ(tree->GetCount(), 0);
  EXPECT_EQ(tree->GetRootCount(), 0);
  EXPECT_EQ(tree->GetCurSel(), nullptr);
  EXPECT_EQ(Ascii(copy.GetChild(0)->GetString()), "child") << "the copy keeps its own children";
  // The list box's insertion of a foreign line is refused: rows come from the tree.
  ZARListBoxCtrl* list = tree;
  ZARListBoxLine line(list, W(u"foreign"));
  EXPECT_EQ(list->InsertItem(0, &line), -1);
  EXPECT_EQ(list->InsertItem(0, W(u"text")), -1);
  EXPECT_EQ(list->AddItem(&line), -1);
  EXPECT_EQ(list->AddItem(W(u"text")), -1);
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(TreeTest, KeysMoveOverTheRowsAndSelectTheirItems) {
  ZARTreeListBoxLine* node = tree->AddItem(W(u"node"), true);
  ZARTreeListBoxLine* child = Node(node)->AddItem(W(u"child"), false);
  Node(node)->ToggleExpanded();
  tree->Redraw();
  ASSERT_TRUE(tree->SetFocus());
  Key(VK_DOWN);
  EXPECT_EQ(tree->GetCurSel(), node);
  Key(VK_DOWN);
  EXPECT_EQ(tree->GetCurSel(), child);
  EXPECT_EQ(Notes(), "5:5 5:5");
}

// Right and '+' open the current row's collapsed node, Left and '-' close an open one or else
// go to the parent row; the keypad's '+' and '-' act once although a character follows the key.
TEST_F(TreeTest, KeysExpandCollapseAndGoToTheParent) {
  ZARTreeListBoxLine* a = tree->AddItem(W(u"A"), true);
  Node(Node(a)->AddItem(W(u"a1"), true))->AddItem(W(u"a11"), false);
  Node(a)->AddItem(W(u"a2"), false);
  tree->AddItem(W(u"B"), false);
  tree->AddItem(W(u"C"), true);  // a node without children
  tree->Redraw();
  ASSERT_TRUE(tree->SetFocus());
  tree->SetCurSel(a);
  Notes();
  const std::string top = "A/0 B/0 C/0*", open = "A/0 a1/1 a2/1* B/0 C/0*",
                    both = "A/0 a1/1 a11/2* a2/1* B/0 C/0*";
  enum How { Press, Keypad, Char };
  struct Step {
    How how;
    int vk;
    char16_t ch;
    std::string rows, selected, notes;
  } const steps[] = {
      {Press, VK_RIGHT, 0, open, "A", ""},
      {Press, VK_RIGHT, 0, open, "A", ""},  // already open: the list box's scrolling
      {Press, VK_DOWN, 0, open, "a1", "5:5"},
      {Keypad, VK_ADD, u'+', both, "a1", ""},
      {Press, VK_DOWN, 0, both, "a11", "5:5"},
      {Press, VK_RIGHT, 0, both, "a11", ""},  // a leaf
      {Press, VK_LEFT, 0, both, "a1", "5:5"},  // a leaf goes to its parent
      {Keypad, VK_SUBTRACT, u'-', open, "a1", ""},  // closed, and not also sent to A
      {Char, 0, u'-', open, "A", "5:5"},
      {Press, VK_LEFT, 0, top, "A", ""},
      {Press, VK_LEFT, 0, top, "A", ""},  // a closed root: the list box's scrolling
      {Char, 0, u'+', open, "A", ""},
      {Press, VK_END, 0, open, "C", "5:5"},
      {Char, 0, u'+', open, "C", ""},  // nothing to open
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    if (step.how == Char)
      bench_.Type(std::u16string(1, step.ch));
    else
      bench_.Key(step.vk, step.ch ? std::u16string(1, step.ch) : std::u16string());
    EXPECT_EQ(Rows(), step.rows) << "step " << i;
    ASSERT_NE(tree->GetCurSel(), nullptr) << "step " << i;
    EXPECT_EQ(Ascii(tree->GetCurSel()->GetString()), step.selected) << "step " << i;
    EXPECT_EQ(Notes(), step.notes) << "step " << i;
    Paint();
  }
  // The parent comes into view when it was scrolled away.
  ZARTreeListBoxNode* a1 = Node(Node(a)->GetChild(0));
  for (int i = 0; i < 30; ++i) a1->AddItem(W(u"more"), false);
  tree->Redraw();
  tree->SetCurSel(a1);
  Key(VK_RIGHT);
  ASSERT_EQ(tree->GetCount(), 36);
  tree->SetCurSel(a1->GetChild(30));
  ASSERT_EQ(tree->SetTopIndex(20), 20);
  Key(VK_LEFT);
  EXPECT_EQ(tree->GetCurSel(), a1);
  EXPECT_EQ(tree->GetTopIndex(), 1);
}

// The selected items and the current one, as "text,text|current".
std::string SelectedItems(ZARTreeListBox* tree) {
  const int count = tree->GetSelCount();
  std::vector<int> rows(static_cast<size_t>(count) + 1);
  tree->GetSelItems(rows.data());
  std::string all;
  for (int i = 0; i < count; ++i)
    all += (i ? "," : "") + (tree->GetItem(rows[i]) ? Ascii(tree->GetItem(rows[i])->GetString())
                                                    : std::string("?"));
  const ZARTreeListBoxLine* current = tree->GetCurSelItem();
  return all + "|" + (current ? Ascii(current->GetString()) : std::string("-"));
}

// Opening and closing nodes renumbers the rows below: the selection and the current row stay
// with their items, and are painted as those of a tree built that way; an item that goes out
// of sight leaves the selection. The same holds for a single selection.
TEST_F(TreeTest, TheSelectionStaysWithItsItemsWhenNodesOpenAndClose) {
  ZARRect rect;
  tree->GetControlRect(&rect);
  dialog->RemoveControl(tree);
  delete tree;
  // A + B (b1, b2) + C; A holds a1..a3.
  auto build = [&](bool aOpen) {
    auto* multi = new ZARTreeListBox(dialog.get(), 6, rect, 0, 0,
                                     ZARListBoxCtrl::StyleMultipleSelection);
    dialog->AddControl(multi);
    ZARTreeListBoxLine* a = multi->AddItem(W(u"A"), true);
    for (const char16_t* text : {u"a1", u"a2", u"a3"}) Node(a)->AddItem(W(text), false);
    ZARTreeListBoxLine* b = multi->AddItem(W(u"B"), true);
    for (const char16_t* text : {u"b1", u"b2"}) Node(b)->AddItem(W(text), false);
    multi->AddItem(W(u"C"), false);
    if (aOpen) Node(a)->ToggleExpanded();
    Node(b)->ToggleExpanded();
    multi->Redraw();
    return multi;
  };
  tree = build(true);
  ASSERT_TRUE(tree->SetFocus());
  Paint();
  ClickItemWith(tree, 5, VK_CONTROL);  // b1
  ClickItemWith(tree, 7, VK_CONTROL);  // C
  ASSERT_EQ(SelectedItems(tree), "b1,C|C");

  // Closed through the node, then rebuilt.
  ZARTreeListBoxNode* a = Node(tree->GetRootItem(0));
  a->ToggleExpanded();
  tree->Redraw();
  tree->MarkForRedraw();
  EXPECT_EQ(Rows(), "A/0 B/0 b1/1 b2/1* C/0*");
  EXPECT_EQ(SelectedItems(tree), "b1,C|C");
  EXPECT_EQ(Selected(tree), "2,4");
  Paint();
  const core::Image shown = Crop(rect);
  // The same tree built closed, with the same items selected, looks the same.
  dialog->RemoveControl(tree);
  delete tree;
  tree = build(false);
  ASSERT_TRUE(tree->SetFocus());
  Paint();
  ClickItemWith(tree, 2, VK_CONTROL);
  ClickItemWith(tree, 4, VK_CONTROL);
  ASSERT_EQ(SelectedItems(tree), "b1,C|C");
  MoveTo(ZARPoint(0, 0));
  Paint();
  EXPECT_TRUE(Crop(rect).pixels == shown.pixels) << "the selected rows are painted on their items";
  a = Node(tree->GetRootItem(0));

  // A Ctrl click on a box opens or closes the node and toggles its row's selection. B closes:
  // b1 goes out of sight and leaves the selection.
  auto ctrlClickBox = [&](int row) {
    bench_.KeyDown(VK_CONTROL);
    ClickOn(BoxPoint(row));
    bench_.KeyUp(VK_CONTROL);
  };
  ctrlClickBox(1);
  EXPECT_EQ(Rows(), "A/0 B/0 C/0*");
  EXPECT_EQ(SelectedItems(tree), "C,B|B");
  ctrlClickBox(0);  // A opens
  EXPECT_EQ(Rows(), "A/0 a1/1 a2/1 a3/1* B/0 C/0*");
  EXPECT_EQ(SelectedItems(tree), "C,B,A|A");
  EXPECT_EQ(Selected(tree), "5,4,0");
  ctrlClickBox(4);  // B opens again, its row deselected; b1 comes back unselected
  EXPECT_EQ(Rows(), "A/0 a1/1 a2/1 a3/1* B/0 b1/1 b2/1* C/0*");
  EXPECT_EQ(Selected(tree), "7,0");
}

TEST_F(TreeTest, ASingleSelectionStaysWithItsItemOrGoesWithIt) {
  ZARTreeListBoxLine* a = tree->AddItem(W(u"A"), true);
  for (const char16_t* text : {u"a1", u"a2"}) Node(a)->AddItem(W(text), false);
  ZARTreeListBoxLine* b = tree->AddItem(W(u"B"), true);
  ZARTreeListBoxLine* b1 = Node(b)->AddItem(W(u"b1"), false);
  Node(a)->ToggleExpanded();
  Node(b)->ToggleExpanded();
  tree->Redraw();
  tree->SetCurSel(b1);
  ASSERT_EQ(tree->GetCurSel(), b1);
  Node(a)->ToggleExpanded();
  tree->Redraw();
  EXPECT_EQ(tree->GetCurSel(), b1);
  EXPECT_EQ(tree->GetCurSelItem(), b1);
  EXPECT_EQ(ListBoxTest::Selected(tree), "2");
  // Hidden under its closed node it is selected no more.
  Node(b)->ToggleExpanded();
  tree->Redraw();
  EXPECT_EQ(tree->GetCurSel(), nullptr);
  EXPECT_EQ(tree->GetCurSelItem(), nullptr);
  // Removing an item above the selection keeps the selection on its item.
  Node(b)->ToggleExpanded();
  tree->Redraw();
  tree->SetCurSel(b1);
  tree->RemoveItemFromList(a);
  EXPECT_EQ(Rows(), "B/0* b1/1*");
  EXPECT_EQ(tree->GetCurSel(), b1);
}

TEST_F(TreeTest, LooksMatchTheirGolden) {
  const char16_t* const groups[] = {u"Birds", u"Fish", u"Trees"};
  const char16_t* const members[][3] = {{u"Heron", u"Owl", u"Wren"},
                                        {u"Salmon", u"Trout", u"Pike"},
                                        {u"Oak", u"Ash", u"Elm"}};
  for (int g = 0; g < 3; ++g) {
    ZARTreeListBoxLine* node = tree->AddItem(W(groups[g]), true);
    for (int m = 0; m < 3; ++m) Node(node)->AddItem(W(members[g][m]), m == 1 && g == 0);
    if (g != 1) Node(node)->ToggleExpanded();
  }
  Node(Node(tree->GetRootItem(0))->GetChild(1))->AddItem(W(u"Barn owl"), false);
  tree->AddItem(W(u"Empty"), true);
  tree->Redraw();
  ASSERT_TRUE(tree->SetFocus());
  tree->SetCurSel(tree->FindItemInEntireList(W(u"Oak")));
  Paint();
  EXPECT_EQ(test::CompareWithGolden(Crop(), ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, "tree_looks"),
            "");
}

}  // namespace
}  // namespace zar::listtest
