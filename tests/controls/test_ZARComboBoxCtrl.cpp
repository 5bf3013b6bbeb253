// The combo box: the drop-down list in its own top-most window, opened by the drop button (any
// click when read-only), choosing by mouse and keys, closing by a click outside, the button,
// Escape, a system key and the application losing the activation; Up and Down on a list never
// shown; where the list goes near the work area's edges; copies and records; its looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ZARComboBoxCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/messages.h"
#include "tests/controls/EditTestSupport.h"

namespace zar::edittest {
namespace {

using wndtest::W;

class ComboTest : public EditTest {
 protected:
  const char* Resource() const override { return "zr/combo"; }
  void SetUp() override {
    EditTest::SetUp();
    combo = Combo(5);
    ASSERT_NE(combo, nullptr);
    for (const char16_t* item : {u"alpha", u"beta", u"gamma", u"delta", u"epsilon"})
      combo->AddItem(W(item));
  }
  ZARComboBoxCtrl* Combo(int id) {
    return dynamic_cast<ZARComboBoxCtrl*>(dialog->GetControlFromID(id));
  }
  ZARPoint ButtonPoint(ZARComboBoxCtrl* c = nullptr) {
    ZARRect b;
    (c ? c : combo)->GetButtonRect(&b);
    return ZARPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  // The screen point over item i of the open list.
  ZARPoint ItemScreenPoint(int i) {
    ZARRect w;
    combo->GetDropDown()->GetWindowRect(&w);
    ZARRect list;
    combo->GetListBoxCtrl()->GetListRect(&list);
    const int h = combo->GetListBoxCtrl()->GetItemHeight();
    return ZARPoint(w.left + list.left + 10, w.top + list.top + i * h + h / 2);
  }
  void OpenByButton() {
    bench_.Advance(1000);  // not a double click
    ClickAt(ButtonPoint());
    ASSERT_TRUE(combo->IsListShown());
    dialog->log.clear();
  }
  int SelectionChanges() {
    int count = 0;
    for (const std::string& line : dialog->log) count += line.rfind("Message 5 5 ", 0) == 0;
    return count;
  }
  bool DropDownShown() {
    return combo->GetDropDown() && ::IsWindowVisible(combo->GetDropDown()->GetSafeHwnd());
  }

  ZARComboBoxCtrl* combo = nullptr;
};

TEST_F(ComboTest, TheDropButtonOpensTheListInATopMostWindowThatHoldsTheCapture) {
  EXPECT_EQ(combo->GetDropDown(), nullptr) << "made on the first opening";
  ClickAt(ButtonPoint());
  ASSERT_TRUE(combo->IsListShown());
  TDialogList* dropDown = combo->GetDropDown();
  ASSERT_NE(dropDown, nullptr);
  HWND hwnd = dropDown->GetSafeHwnd();
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_NE(::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_NE(::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE, 0);
  EXPECT_EQ(::GetActiveWindow(), dialog->GetSafeHwnd()) << "the list does not take the activation";
  EXPECT_EQ(::GetCapture(), hwnd);
  EXPECT_TRUE(combo->HasFocus());
  // Below the field, as wide as it, 5 items high plus 6.
  ZARRect w, r;
  dropDown->GetWindowRect(&w);
  combo->GetControlRect(&r);
  const ZARPoint below = Screen(ZARPoint(r.left, r.bottom));
  EXPECT_EQ(w.left, below.x);
  EXPECT_EQ(w.top, below.y);
  EXPECT_EQ(w.Width(), r.Width());
  // Window sides are even.
  EXPECT_EQ(w.Height(), (5 * combo->GetListBoxCtrl()->GetItemHeight() + 6 + 1) / 2 * 2);
  // The same window the next time.
  bench_.Key(VK_ESCAPE);
  OpenByButton();
  EXPECT_EQ(combo->GetDropDown(), dropDown);
}

TEST_F(ComboTest, TheOpeningReleaseChoosesNothingAndAReleaseOverAnItemCommitsIt) {
  // The list opens under the pointer's press; its release on the list is ignored.
  const ZARPoint button = Screen(ButtonPoint());
  bench_.MoveTo(button.x, button.y);
  bench_.Press();
  ASSERT_TRUE(combo->IsListShown());
  const ZARPoint item = ItemScreenPoint(2);
  dialog->log.clear();
  bench_.Release();
  EXPECT_TRUE(combo->IsListShown());
  EXPECT_EQ(SelectionChanges(), 0);
  bench_.MoveTo(item.x, item.y);
  EXPECT_EQ(combo->GetListBoxCtrl()->GetOverItem(), 2) << "the item under the pointer";
  bench_.Click(item.x, item.y);
  EXPECT_FALSE(combo->IsListShown());
  EXPECT_FALSE(DropDownShown());
  EXPECT_EQ(Text(combo), "gamma");
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(SelectionChanges(), 1);
  EXPECT_NE(::GetCapture(), combo->GetDropDown()->GetSafeHwnd()) << "the capture is back";
}

TEST_F(ComboTest, ClickOutsideTheButtonEscapeASystemKeyAndDeactivationCloseWithoutAChoice) {
  struct Case {
    const char* how;
    std::function<void()> close;
  } cases[] = {
      {"a click elsewhere in the dialog", [this] { ClickAt(ZARPoint(200, 150)); }},
      {"a click outside every window", [this] { bench_.Click(900, 700); }},
      {"the drop button", [this] { ClickAt(ButtonPoint()); }},
      {"Escape", [this] { bench_.Key(VK_ESCAPE); }},
      {"a system key", [this] {
         bench_.KeyDown(VK_MENU);
         bench_.KeyUp(VK_MENU);
       }},
      {"the application losing the activation", [this] {
         ::SetActiveWindow(nullptr);
         bench_.Pump();
       }},
  };
  for (const Case& c : cases) {
    ::SetActiveWindow(dialog->GetSafeHwnd());
    bench_.Pump();
    bench_.Advance(1000);
    OpenByButton();
    const ZARPoint item = ItemScreenPoint(1);
    bench_.MoveTo(item.x, item.y);
    c.close();
    EXPECT_FALSE(combo->IsListShown()) << c.how;
    EXPECT_FALSE(DropDownShown()) << c.how;
    EXPECT_EQ(Text(combo), "pick") << c.how;
    EXPECT_EQ(SelectionChanges(), 0) << c.how;
    for (const std::string& line : dialog->log) EXPECT_NE(line, "OnCancel") << c.how;
  }
}

TEST_F(ComboTest, KeysMoveTheChoiceWithTheListClosedAndWhileItIsOpen) {
  ASSERT_TRUE(combo->SetFocus());
  dialog->log.clear();
  // Never shown: there is no drop-down, and the choice still commits.
  Key(VK_UP);
  EXPECT_EQ(Text(combo), "pick") << "nothing selected: Up does nothing";
  Key(VK_DOWN);
  EXPECT_EQ(combo->GetDropDown(), nullptr);
  EXPECT_EQ(Text(combo), "alpha") << "Down with nothing selected takes the first item";
  Key(VK_DOWN);
  EXPECT_EQ(Text(combo), "beta");
  EXPECT_EQ(SelectionChanges(), 2);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Text(combo), "alpha");
  EXPECT_EQ(SelectionChanges(), 3) << "Up on the first item does nothing";
  combo->SetSel(4);
  dialog->log.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Text(combo), "epsilon");
  EXPECT_EQ(SelectionChanges(), 0) << "Down on the last item does nothing";
  // Open: the keys move the list's selection, the text follows, characters are not typed.
  OpenByButton();
  Key(VK_UP);
  EXPECT_EQ(Text(combo), "delta");
  EXPECT_TRUE(combo->IsListShown());
  Key(VK_HOME);
  EXPECT_EQ(Text(combo), "alpha");
  Type(u"zz");
  EXPECT_EQ(Text(combo), "alpha");
  EXPECT_EQ(SelectionChanges(), 0) << "nothing is committed while the list stays open";
}

TEST_F(ComboTest, TypingGoesIntoTheFieldWhileTheListIsClosed) {
  ClickAt(ZARPoint(40, 18));
  ASSERT_TRUE(combo->HasFocus());
  Key(VK_END);
  Type(u"ed");
  EXPECT_EQ(Text(combo), "picked");
  EXPECT_FALSE(combo->IsListShown()) << "a click on the text does not open the list";
}

TEST_F(ComboTest, AReadOnlyComboBoxOpensOnAnyClickAndShowsNoCaret) {
  ZARComboBoxCtrl* readOnly = Combo(6);
  readOnly->AddItem(W(u"one"));
  readOnly->AddItem(W(u"two"));
  ClickAt(ZARPoint(30, 50));
  EXPECT_TRUE(readOnly->IsListShown());
  EXPECT_FALSE(readOnly->IsCaretShown());
  bench_.Key(VK_ESCAPE);
  EXPECT_FALSE(readOnly->IsListShown());
  Type(u"x");
  EXPECT_EQ(Text(readOnly), "read only");
}

TEST_F(ComboTest, TheListGoesWhereTheWorkAreaHasRoom) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int h = combo->GetListBoxCtrl()->GetItemHeight();
  const int H = 5 * h + 6;
  ZARRect r;
  combo->GetControlRect(&r);
  struct Case {
    const char* where;
    int dialogTop;  // the dialog's screen top
    bool down;
  } cases[] = {
      {"room below", 100, true},
      {"near the bottom: above", static_cast<int>(work.bottom) - r.bottom - 20, false},
  };
  for (const Case& c : cases) {
    ZARRect w;
    dialog->GetWindowRect(&w);
    dialog->SetWindowPos(nullptr, w.left, c.dialogTop, w.Width(), w.Height(), SWP_NOZORDER);
    ZARRect list;
    EXPECT_EQ(combo->GetListBoxRect(&list), c.down) << c.where;
    EXPECT_EQ(list.Height(), H) << c.where;
    EXPECT_EQ(c.down ? list.top : list.bottom, c.down ? r.bottom : r.top) << c.where;
  }
  // An item as wide as the field makes room for the horizontal bar.
  combo->AddItem(W(u"an item much wider than the combo box is"));
  ZARRect list;
  combo->GetListBoxRect(&list);
  EXPECT_EQ(list.Height(), 6 * h + 6 + h);
  // Little room on both sides: shortened on the roomier side, 10 pixels inside the screen.
  for (int i = 0; i < 60; ++i) combo->AddItem(W(u"more"));
  ZARRect w;
  dialog->GetWindowRect(&w);
  dialog->SetWindowPos(nullptr, w.left, 150, w.Width(), w.Height(), SWP_NOZORDER);
  EXPECT_TRUE(combo->GetListBoxRect(&list)) << "more room below";
  ZARPoint bottom(list.left, list.bottom);
  dialog->ClientToScreen(&bottom);
  EXPECT_EQ(bottom.y, work.bottom - 10);
  dialog->SetWindowPos(nullptr, w.left, static_cast<int>(work.bottom) - 150, w.Width(), w.Height(),
                       SWP_NOZORDER);
  EXPECT_FALSE(combo->GetListBoxRect(&list)) << "more room above";
  ZARPoint top(list.left, list.top);
  dialog->ClientToScreen(&top);
  EXPECT_EQ(top.y, 10);
  EXPECT_EQ(list.bottom, r.top);
}

TEST_F(ComboTest, CopiesOwnTheirListsAndAListNeverShownGoesWithItsComboBox) {
  combo->SetSel(1);
  OpenByButton();
  bench_.Key(VK_ESCAPE);
  auto copy = std::make_unique<ZARComboBoxCtrl>(*combo);
  EXPECT_NE(copy->GetListBoxCtrl(), combo->GetListBoxCtrl());
  EXPECT_EQ(copy->GetDropDown(), nullptr);
  EXPECT_EQ(copy->GetCount(), 5);
  EXPECT_EQ(copy->GetCurSel(), 1);
  ZARComboBoxCtrl assigned(*Combo(7));
  assigned = *copy;
  EXPECT_EQ(assigned.GetCount(), 5);
  copy.reset();
  // The original still has its list and drop-down.
  OpenByButton();
  EXPECT_TRUE(combo->IsListShown());
  // A combo box whose list never opened, deleted on its own (the leak check sees the list).
  auto lone = std::make_unique<ZARComboBoxCtrl>(dialog.get(), 40, ZARRect(0, 0, 80, 19), 0, 0);
  lone->AddItem(W(u"never shown"));
  lone.reset();
}

TEST_F(ComboTest, AComboListReadFromARecordRegistersWithNoDialog) {
  // The common record: id, rectangle, flags, alignment, font, empty text and tooltip.
  const int32_t record[] = {33, 0, 0, 80, 60, 0, 0, 0, 0, 0};
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite(record, sizeof record, 1, file);
  std::rewind(file);
  const int before = dialog->GetControlCount();
  {
    ZARComboListBoxCtrl list(combo, file, 0);
    EXPECT_EQ(list.GetParentDialog(), nullptr);
    EXPECT_EQ(list.GetControlID(), 33);
    EXPECT_EQ(list.GetComboBox(), combo);
  }
  std::fclose(file);
  EXPECT_EQ(dialog->GetControlCount(), before);
}

// The looks: plain, the drop button hovered, disabled, read-only; and the open list with the
// pointer over an item.
TEST_F(ComboTest, LooksAsGoldenImages) {
  std::unique_ptr<TestDialog> looks = Open(2);
  dialog.swap(looks);
  ZARComboBoxCtrl* hovered = Combo(12);
  MoveAt(ButtonPoint(hovered));
  bench_.Pump();
  EXPECT_TRUE(hovered->IsOverButton());
  EXPECT_EQ(test::CompareWithGolden(bench_.Window(dialog->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "combo_looks"),
            "");
  dialog.swap(looks);
  looks.reset();
  combo->SetSel(3);
  OpenByButton();
  const ZARPoint item = ItemScreenPoint(1);
  bench_.MoveTo(item.x, item.y);
  bench_.Pump();
  // The dialog and its list below it, as the screen shows them.
  ZARRect w, d;
  dialog->GetWindowRect(&w);
  combo->GetDropDown()->GetWindowRect(&d);
  const core::Image screen = bench_.Screen();
  core::Image crop;
  crop.width = w.Width();
  crop.height = d.bottom - w.top + 4;
  for (int y = 0; y < crop.height; ++y)
    for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(screen.At(w.left + x, w.top + y));
  EXPECT_EQ(test::CompareWithGolden(crop, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, "combo_open_list"),
            "");
}

}  // namespace
}  // namespace zar::edittest
