// The tab control: tab widths in each alignment mode, tab indices out of range, bounded names,
// hidden tabs, tabs chosen by clicks and keys through the dialog's routing with the attached
// controls' visibility following, wishes recorded for controls of other tabs, records that break
// the format, the dialog's removal and replacement of attached controls, the extension strip in
// the parent dialog, and the looks as a golden image.
#include "controls/ZARTabCtrl.h"

#include <string>
#include <vector>

#include "controls/ZAREditCtrl.h"
#include "controls/ZARGroupCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/constants.h"
#include "platform/win/messages.h"
#include "render/ZARFont.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

std::u16string Name(const ZARTabCtrl& tabs, int tab) {
  unsigned short buffer[ZARTabCtrl::kMaxNameUnits];
  if (!tabs.GetTabName(tab, buffer)) return u"<none>";
  std::u16string name;
  for (const unsigned short* p = buffer; *p; ++p) name.push_back(static_cast<char16_t>(*p));
  return name;
}

const unsigned short* U(const char16_t* text) { return reinterpret_cast<const unsigned short*>(text); }

class TabTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/tabs"; }
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Open(1);
    tabs = dynamic_cast<ZARTabCtrl*>(dialog->GetControlFromID(70));
    ASSERT_NE(tabs, nullptr);
  }
  void TearDown() override {
    dialog.reset();
    DialogTest::TearDown();
  }
  // A tab control built by the program in dialog 1, whose tab area is exactly `width` wide
  // (7 pixels in from each end of the control).
  ZARTabCtrl* Strip(int width, std::initializer_list<const char16_t*> names) {
    auto* strip = new ZARTabCtrl(dialog.get(), 90, ZARRect(40, 150, 40 + width + 14, 173), 0, 1);
    dialog->AddControl(strip);
    for (const char16_t* name : names) strip->InsertTab(U(name), -1);
    return strip;
  }
  static std::string Widths(ZARTabCtrl* strip) {
    std::string out;
    for (int i = 0; i < strip->GetTabCount(); ++i)
      out += (out.empty() ? "" : " ") + std::to_string(strip->GetTabWidth(i));
    return out;
  }
  // "v" or "h" for each control, in order.
  std::string Shown(std::initializer_list<int> ids) {
    std::string out;
    for (int id : ids) {
      ZARControl* c = dialog->GetControlFromID(id);
      out += !c ? "?" : c->IsVisible() ? "v" : "h";
    }
    return out;
  }
  // The tab selections notified since the last call (code 1), as "code id" pairs.
  std::string Notifications() {
    std::string all;
    for (const std::string& line : dialog->log)
      if (line.rfind("Message 1 ", 0) == 0) {
        const size_t second = line.find(' ', 8);
        const size_t third = line.find(' ', second + 1);
        all += (all.empty() ? "" : "; ") + line.substr(8, third - 8);
      }
    dialog->log.clear();
    return all;
  }
  // A routed click at the centre of a tab.
  void ClickTab(int tab) {
    ZARRect w, r;
    dialog->GetWindowRect(&w);
    ASSERT_TRUE(tabs->GetTabRect(tab, &r));
    bench_.Click(w.left + (r.left + r.right) / 2, w.top + r.top + 10);
    bench_.Pump();
  }

  std::unique_ptr<TestDialog> dialog;
  ZARTabCtrl* tabs = nullptr;
};

TEST_F(TabTest, TabWidthsInEachAlignmentMode) {
  ZARTabCtrl* strip = Strip(100, {u"a", u"a", u"a"});
  ZARRect area;
  strip->GetActiveControlArea(&area);
  EXPECT_EQ(area.Width(), 100);
  EXPECT_EQ(Widths(strip), "33 33 34") << "mode 0: the area shared, adding up to it exactly";
  const int a = strip->GetFont()->GetCharWidthA('a');
  strip->SetTabAlignmentMode(TabAlignText);
  EXPECT_EQ(strip->GetTabWidth(0), a + 40);
  strip->SetTabAlignmentMode(TabAlignFixed);
  EXPECT_EQ(Widths(strip), "100 100 100");
  EXPECT_TRUE(strip->SetTabWidth(2, 70)) << "mode 2: every tab, whatever the index";
  EXPECT_EQ(Widths(strip), "70 70 70");
  strip->SetTabAlignmentMode(TabAlignText);
  EXPECT_FALSE(strip->SetTabWidth(0, 10)) << "mode 1 has no fixed width";
  EXPECT_EQ(strip->GetFixedTabWidth(), 70);
  // Mode 3: text + 20, then all grow (or shrink) alike by the rest of the area over the count.
  strip->SetTabAlignmentMode(TabAlignTextFill);
  const int rest = (100 - 3 * (a + 20)) / 3;
  EXPECT_EQ(strip->GetTabWidth(0), a + 20 + rest);
  strip->SetTabName(1, U(u"a much longer name than fits in a hundred pixels"));
  int sum = 0;
  for (int i = 0; i < 3; ++i) sum += strip->GetTabWidth(i);
  EXPECT_GT(sum, 100) << "the texts do not fit";
  EXPECT_LT(strip->GetTabWidth(0), a + 20) << "so every tab is narrower than its text + 20";
  EXPECT_EQ(strip->GetTabWidth(0), strip->GetTabWidth(2)) << "by the same amount";
  // Tab rectangles follow each other over the visible tabs only.
  strip->SetTabAlignmentMode(TabAlignFixed);
  strip->ShowTab(1, false);
  ZARRect r0, r2;
  strip->GetTabRect(0, &r0);
  strip->GetTabRect(2, &r2);
  EXPECT_EQ(r0.left, area.left);
  EXPECT_EQ(r2.left, r0.right) << "the hidden tab takes no room";
}

TEST_F(TabTest, WithNoVisibleTabArrangingDoesNothing) {
  ZARTabCtrl* strip = Strip(100, {u"a", u"b"});
  ASSERT_TRUE(strip->ShowTab(0, false));
  ASSERT_TRUE(strip->DeleteTab(1)) << "the last visible tab goes: none is visible";
  EXPECT_EQ(strip->GetVisibleTabCount(), 0);
  const int before = strip->GetTabWidth(0);
  for (ETabAlignmentMode mode : {TabAlignShared, TabAlignText, TabAlignFixed, TabAlignTextFill}) {
    strip->SetTabAlignmentMode(mode);
    EXPECT_EQ(strip->GetTabWidth(0), before) << "mode " << mode;
  }
  ZARTrueColorDC dc(dialog.get());
  strip->PaintFullControl(&dc);
  EXPECT_EQ(strip->GetTabFromPoint(ZARPoint(60, 160)), -1);
}

TEST_F(TabTest, TabIndicesOutOfRangeAreRefusedEverywhere) {
  ZARTabCtrl* strip = Strip(100, {u"a", u"b"});
  auto* label = new ZARControl(dialog.get(), 91, ZARRect(0, 0, 4, 4), 0, 0, 0);
  dialog->AddControl(label);
  unsigned short buffer[8] = {7, 7};
  ZARRect r(1, 2, 3, 4);
  for (int bad : {-1, -2, 2, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(strip->GetTabRect(bad, &r));
    EXPECT_EQ(r, ZARRect(1, 2, 3, 4));
    EXPECT_EQ(strip->GetTabWidth(bad), -1);
    EXPECT_FALSE(strip->SetTabName(bad, U(u"x")));
    EXPECT_FALSE(strip->GetTabName(bad, buffer, 8));
    EXPECT_EQ(buffer[0], 7u);
    EXPECT_FALSE(strip->SetTabWidth(bad, 5));
    EXPECT_FALSE(strip->DisplayTab(bad, true));
    EXPECT_FALSE(strip->ShowTab(bad, false));
    EXPECT_FALSE(strip->AddControlToTab(bad, label));
    EXPECT_FALSE(strip->RemoveControlFromTab(bad, label));
    EXPECT_FALSE(strip->DeleteTab(bad));
    strip->SelectTab(bad);
    EXPECT_EQ(strip->GetSelectedTab(), 0);
  }
  EXPECT_EQ(label->GetParentControl(), nullptr);
  // Insertion: -1 and indices past the end append; other negative indices insert nothing.
  strip->InsertTab(U(u"end"), 99);
  strip->InsertTab(U(u"front"), 0);
  strip->InsertTab(U(u"never"), -5);
  EXPECT_EQ(strip->GetTabCount(), 4);
  EXPECT_EQ(Name(*strip, 0), u"front");
  EXPECT_EQ(Name(*strip, 3), u"end");
}

TEST_F(TabTest, NamesAreBoundedWhenStoredAndWhenRead) {
  ZARTabCtrl* strip = Strip(100, {u"abcdef"});
  unsigned short buffer[4] = {9, 9, 9, 9};
  EXPECT_TRUE(strip->GetTabName(0, buffer, 4));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), 4), std::u16string(u"abc\0", 4));
  buffer[0] = 9;
  EXPECT_FALSE(strip->GetTabName(0, buffer, 0)) << "a size of 0 writes nothing";
  EXPECT_EQ(buffer[0], 9u);
  // A name longer than the capacity is cut to it, so the two-argument form never overruns.
  std::u16string huge(20000, u'w');
  strip->SetTabName(0, U(huge.c_str()));
  EXPECT_EQ(Name(*strip, 0).size(), static_cast<size_t>(ZARTabCtrl::kMaxNameUnits - 1));
  strip->InsertTab(U(huge.c_str()), -1);
  EXPECT_EQ(Name(*strip, 1).size(), static_cast<size_t>(ZARTabCtrl::kMaxNameUnits - 1));
  strip->InsertTab(nullptr, -1);
  EXPECT_EQ(Name(*strip, 2), u"");
}

TEST_F(TabTest, TheRecordsTabsAndTheirControlsStartWithTheFirstTabShown) {
  EXPECT_EQ(tabs->GetTabCount(), 3);
  EXPECT_EQ(Name(*tabs, 0), u"One");
  EXPECT_EQ(Name(*tabs, 2), u"Three");
  EXPECT_EQ(tabs->GetSelectedTab(), 0);
  EXPECT_EQ(Shown({11, 12, 21, 22, 23, 24, 31, 40}), "vvhhhhhv");
  for (int id : {11, 12, 21, 22, 23, 31})
    EXPECT_EQ(dialog->GetControlFromID(id)->GetParentControl(), tabs) << id;
  EXPECT_EQ(dialog->GetControlFromID(24)->GetParentControl(), dialog->GetControlFromID(23));
  EXPECT_EQ(tabs->GetOwnerTabIndex(dialog->GetControlFromID(31)), 2);
  EXPECT_EQ(tabs->GetOwnerTabIndex(dialog->GetControlFromID(40)), -1);
  // The tab area of a control away from the dialog's edges: 7 pixels in at each end.
  ZARRect area;
  tabs->GetActiveControlArea(&area);
  EXPECT_EQ(area, ZARRect(17, 10, 283, 33));
  EXPECT_EQ(Widths(tabs), "88 89 89");
}

TEST_F(TabTest, ClicksAndKeysChooseTabsAndTheAttachedControlsFollow) {
  struct Step {
    const char* what;
    int click;  // a tab to click, or -1
    int key;    // a key to press, or 0
    int selected;
    const char* shown;  // 11 12 21 22 23 24 31 40
    const char* notified;
  };
  const Step steps[] = {
      {"click Two", 1, 0, 1, "hhvhvvhv", "1 70"},
      {"click Two again", 1, 0, 1, "hhvhvvhv", ""},
      {"Right", -1, VK_RIGHT, 2, "hhhhhhvv", "1 70"},
      {"Right at the end", -1, VK_RIGHT, 2, "hhhhhhvv", ""},
      {"Up at the end", -1, VK_UP, 2, "hhhhhhvv", ""},
      {"Home", -1, VK_HOME, 0, "vvhhhhhv", "1 70"},
      {"Left at the start", -1, VK_LEFT, 0, "vvhhhhhv", ""},
      {"End", -1, VK_END, 2, "hhhhhhvv", "1 70"},
      {"Down", -1, VK_DOWN, 1, "hhvhvvhv", "1 70"},
      {"Up", -1, VK_UP, 2, "hhhhhhvv", "1 70"},
      {"Left", -1, VK_LEFT, 1, "hhvhvvhv", "1 70"},
      {"click One", 0, 0, 0, "vvhhhhhv", "1 70"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.click >= 0) ClickTab(step.click);
    if (step.key) bench_.Key(step.key);
    EXPECT_EQ(tabs->GetSelectedTab(), step.selected);
    EXPECT_EQ(Shown({11, 12, 21, 22, 23, 24, 31, 40}), step.shown);
    EXPECT_EQ(Notifications(), step.notified);
    EXPECT_TRUE(tabs->HasFocus()) << "a click on the tabs gives them the focus";
  }
  // Other keys go on to the dialog: Tab moves the focus to the field of the first tab.
  bench_.Key(VK_TAB);
  ZARControl* focus = dialog->GetFocusControl();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->GetControlID(), 12);
}

TEST_F(TabTest, AHiddenTabIsSkippedAndHidingTheSelectedOneSelectsTheNext) {
  ASSERT_TRUE(tabs->ShowTab(1, false));
  EXPECT_EQ(tabs->GetVisibleTabCount(), 2);
  tabs->SetFocus();
  bench_.Key(VK_RIGHT);
  EXPECT_EQ(tabs->GetSelectedTab(), 2) << "Right passes over the hidden tab";
  tabs->SelectTab(1);
  EXPECT_EQ(tabs->GetSelectedTab(), 2) << "a hidden tab cannot be selected";
  // Hiding the selected last tab wraps to the first visible one.
  ASSERT_TRUE(tabs->ShowTab(2, false));
  EXPECT_EQ(tabs->GetSelectedTab(), 0);
  EXPECT_EQ(Shown({11, 12, 21, 31}), "vvhh");
  EXPECT_FALSE(tabs->ShowTab(0, false)) << "the last visible tab stays";
  EXPECT_TRUE(tabs->ShowTab(0, true)) << "already visible";
  ASSERT_TRUE(tabs->ShowTab(2, true));
  tabs->SelectTab(2);
  EXPECT_EQ(Shown({11, 12, 31}), "hhv") << "the check box's wish was kept while its tab was hidden";
}

TEST_F(TabTest, AControlShownOrHiddenWhileItsTabIsNotSelectedOnlyHasItsWishRecorded) {
  ZARControl* check = dialog->GetControlFromID(31);
  ZARControl* hiddenLabel = dialog->GetControlFromID(22);
  check->Show(false);
  hiddenLabel->Show(true);
  EXPECT_EQ(Shown({22, 31}), "hh") << "nothing changes on screen";
  tabs->SelectTab(2);
  EXPECT_EQ(Shown({31}), "h") << "hidden by the host while its tab was not selected";
  tabs->SelectTab(1);
  EXPECT_EQ(Shown({21, 22}), "vv") << "shown by the host while its tab was not selected";
  // A control of the selected tab obeys at once, and the tab remembers it when it is left.
  dialog->GetControlFromID(21)->Show(false);
  EXPECT_EQ(Shown({21}), "h");
  tabs->SelectTab(0);
  tabs->SelectTab(1);
  EXPECT_EQ(Shown({21, 22}), "hv");
}

TEST_F(TabTest, HidingTheTabControlHidesTheSelectedTabsControlsAndShowingRestoresThem) {
  tabs->SelectTab(1);
  dialog->ShowDlgItem(70, false);
  EXPECT_EQ(Shown({70, 21, 22, 23, 24, 11}), "hhhhhh");
  EXPECT_FALSE(tabs->IsControlInVisibleTab(dialog->GetControlFromID(21)));
  dialog->ShowDlgItem(70, true);
  EXPECT_EQ(Shown({70, 21, 22, 23, 24, 11}), "vvhvvh");
  // Selecting a tab while the tab control is hidden moves the selection only; showing the tab
  // control then shows the new tab's controls, and the old tab keeps its wishes.
  dialog->ShowDlgItem(70, false);
  dialog->log.clear();
  tabs->SelectTab(0);
  EXPECT_EQ(Notifications(), "1 70");
  EXPECT_EQ(Shown({11, 12, 21, 24}), "hhhh");
  dialog->ShowDlgItem(70, true);
  EXPECT_EQ(Shown({11, 12, 21, 24}), "vvhh");
  tabs->SelectTab(1);
  EXPECT_EQ(Shown({11, 12, 21, 22, 24}), "hhvhv");
}

TEST_F(TabTest, AClickRightOfTheLastTabIsNoHitAndReachesTheControlsUnderIt) {
  tabs->SetTabAlignmentMode(TabAlignText);
  ZARRect last;
  tabs->GetTabRect(2, &last);
  ASSERT_LT(last.right, 283);
  EXPECT_TRUE(tabs->IsPointInControl(ZARPoint(last.right - 1, 20)));
  EXPECT_FALSE(tabs->IsPointInControl(ZARPoint(last.right, 20)));
  ZARRect w;
  dialog->GetWindowRect(&w);
  bench_.Click(w.left + last.right + 5, w.top + 20);
  bench_.Pump();
  EXPECT_EQ(tabs->GetSelectedTab(), 0);
  EXPECT_FALSE(tabs->HasFocus());
}

TEST_F(TabTest, TheHoveredTabFollowsThePointerAndIsForgottenWhenItLeaves) {
  ZARRect w, r;
  dialog->GetWindowRect(&w);
  tabs->GetTabRect(2, &r);
  bench_.MoveTo(w.left + r.left + 10, w.top + 20);
  bench_.Pump();
  EXPECT_EQ(tabs->GetHoveredTab(), 2);
  EXPECT_TRUE(tabs->IsHovering());
  tabs->GetTabRect(1, &r);
  bench_.MoveTo(w.left + r.left + 10, w.top + 20);
  EXPECT_EQ(tabs->GetHoveredTab(), 1);
  bench_.MoveTo(w.left + 150, w.top + 120);
  bench_.Pump();
  EXPECT_EQ(tabs->GetHoveredTab(), -1);
  EXPECT_FALSE(tabs->IsHovering());
}

TEST_F(TabTest, RemovingAndReplacingAttachedControls) {
  ZARControl* check = dialog->GetControlFromID(31);
  // Taken out of a tab that is not selected: its own wish back, at once, and no longer routed
  // through the tab control.
  check->Show(true);
  ASSERT_TRUE(tabs->RemoveControlFromTab(2, check));
  EXPECT_EQ(Shown({31}), "v");
  EXPECT_EQ(check->GetParentControl(), nullptr);
  EXPECT_FALSE(tabs->RemoveControlFromTab(2, check));
  check->Show(false);
  EXPECT_EQ(Shown({31}), "h");
  // The dialog's removal makes every tab control forget the control, groups on tabs included.
  ZARControl* grouped = dialog->GetControlFromID(24);
  auto* group = dynamic_cast<ZARGroupCtrl*>(dialog->GetControlFromID(23));
  dialog->RemoveControl(grouped);
  EXPECT_EQ(group->FindControl(grouped), -1);
  delete grouped;
  ZARControl* field = dialog->GetControlFromID(21);
  dialog->RemoveControl(field);
  EXPECT_EQ(tabs->GetOwnerTabIndex(field), -1);
  delete field;
  // A deleted tab lets its controls go as they are.
  ASSERT_TRUE(tabs->DeleteTab(0));
  EXPECT_EQ(Shown({11, 12}), "vv");
  EXPECT_EQ(dialog->GetControlFromID(11)->GetParentControl(), nullptr);
  EXPECT_EQ(tabs->GetSelectedTab(), 0) << "the selected index is not adjusted";
}

TEST_F(TabTest, AReplacingTabControlTakesTheTabsAndTheirControls) {
  tabs->SelectTab(1);
  auto* replacement = new ZARTabCtrl(tabs);
  tabs = nullptr;
  EXPECT_EQ(dialog->GetControlFromID(70), replacement);
  EXPECT_EQ(replacement->GetTabCount(), 3);
  EXPECT_EQ(replacement->GetSelectedTab(), 1);
  ZARRect r;
  replacement->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(10, 10, 290, 33));
  for (int id : {11, 21, 23, 31})
    EXPECT_EQ(dialog->GetControlFromID(id)->GetParentControl(), replacement) << id;
  replacement->SelectTab(2);
  EXPECT_EQ(Shown({21, 24, 31}), "hhv");
  // An attached control replaced in the dialog keeps its place on its tab.
  auto* field = new ZAREditCtrl(dialog->GetControlFromID(21));
  EXPECT_EQ(replacement->GetOwnerTabIndex(field), 1);
  EXPECT_EQ(field->GetParentControl(), replacement);
  replacement->SelectTab(1);
  EXPECT_EQ(Shown({21, 31}), "vh") << "visible when tab Two was left, so shown with it again";
  replacement->SelectTab(0);
  field->Show(false);
  replacement->SelectTab(1);
  EXPECT_EQ(Shown({21}), "h") << "the replacement's own wish is recorded on its tab";
}

TEST_F(TabTest, ATabControlInAGroupHidesAndShowsItsSelectedTabWithTheGroup) {
  auto* group = new ZARGroupCtrl(dialog.get(), 95);
  dialog->AddControl(group);
  ASSERT_TRUE(group->AddControlToGroup(tabs));
  EXPECT_FALSE(group->AddControlToGroup(group)) << "a group cannot hold itself";
  EXPECT_FALSE(tabs->AddControlToTab(0, group)) << "nor a tab control the group that holds it";
  group->Show(false);
  EXPECT_EQ(Shown({70, 11, 12, 21, 31}), "hhhhh") << "the group's change reaches the tab's controls";
  // Chosen while hidden: shown when the group shows the tab control again.
  tabs->SelectTab(1);
  EXPECT_EQ(Shown({21, 24}), "hh");
  group->Show(true);
  EXPECT_EQ(Shown({70, 11, 12, 21, 22, 23, 24, 31}), "vhhvhvvh");
  // The group's removal from the dialog leaves the tab control without a parent.
  dialog->RemoveControl(group);
  delete group;
  EXPECT_EQ(tabs->GetParentControl(), nullptr);
  tabs->SelectTab(0);
  EXPECT_EQ(Shown({11, 21}), "vh");
}

class TabRecordsTest : public TabTest {};

TEST_F(TabRecordsTest, RecordsThatBreakTheFormatAreRefusedAndTheNextLoads) {
  auto next = Open(3);
  EXPECT_EQ(Ids(*next), "52 53 56") << "the cut tab control, its first control, the last";
  auto* cut = dynamic_cast<ZARTabCtrl*>(next->GetControlFromID(52));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetTabCount(), 1);
  EXPECT_EQ(cut->GetOwnerTabIndex(next->GetControlFromID(53)), 0);
  auto* loaded = dynamic_cast<ZARTabCtrl*>(next->GetControlFromID(56));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetTabAlignmentMode(), TabAlignText);
}

TEST_F(TabRecordsTest, TheExtensionStripInTheParentDialogGoesWithTheTabControl) {
  auto parent = Open(4);
  const int before = parent->GetControlCount();
  auto child = Open(5, parent.get(), static_cast<int>(WS_CHILD));
  auto* wide = dynamic_cast<ZARTabCtrl*>(child->GetControlFromID(60));
  ASSERT_NE(wide, nullptr);
  ZARTabCtrl* strip = wide->GetExtensionStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(parent->GetControlCount(), before + 1);
  EXPECT_EQ(parent->GetControlAt(before), strip);
  ZARRect r, parentWindow;
  strip->GetControlRect(&r);
  parent->GetWindowRect(&parentWindow);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.right, parentWindow.Width() - 1);
  EXPECT_EQ(r.top, 50) << "the child's top 40 + the control's 10";
  // The child goes first: the strip leaves the parent and is deleted (the leak checker would
  // see it otherwise).
  child.reset();
  EXPECT_EQ(parent->GetControlCount(), before);
}

class TabLooksTest : public TabTest {};

TEST_F(TabLooksTest, TheFourModesWithTheSelectedTabFirstInTheMiddleAndLastAsTheGoldenImage) {
  auto looks = Open(2);
  auto tab = [&](int id) { return dynamic_cast<ZARTabCtrl*>(looks->GetControlFromID(id)); };
  tab(72)->SelectTab(1);
  tab(73)->SelectTab(2);
  tab(74)->SelectTab(1);
  ZARRect w, r;
  looks->GetWindowRect(&w);
  tab(72)->GetTabRect(2, &r);
  bench_.MoveTo(w.left + r.left + 8, w.top + r.top + 12);
  bench_.Pump();
  ASSERT_EQ(tab(72)->GetHoveredTab(), 2);
  EXPECT_EQ(test::CompareWithGolden(bench_.Window(looks->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "tab_looks"),
            "");
}

}  // namespace
}  // namespace zar::dlgtest
