// The demo host on a real X server: a person's clicks and keys (XTest) reach its main dialog's
// controls and handlers, and the server shows exactly the dialog's own pixels; its edit field
// copies to and pastes from another client (xclip), its slider follows a drag and keys, its list
// box takes clicks, keys and the wheel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoX11Fixture.h"
#include "X11Fixture.h"
#include "XclipSupport.h"
#include "controls/ZARListBoxCtrl.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoLists.h"
#include "examples/demo/DemoTabs.h"
#include "controls/ZARComboBoxCtrl.h"
#include "controls/ZARMultiLineEditCtrl.h"
#include "platform/win/clipboard.h"

namespace zar::x11test {
namespace {

// Key symbols.
constexpr unsigned long kEscape = 0xFF1B, kControl = 0xFFE3, kDown = 0xFF54, kLeft = 0xFF51;

class DemoX11Test : public DemoAppX11Test {
 protected:
  void SetUp() override {
    DemoAppX11Test::SetUp();
    if (app_) main_ = app_->GetMainDialog();
  }
  // A point of a dialog's control on the screen, (dx, dy) from its top-left corner.
  void ClickControl(int id, int dx, int dy, ZARDialog* dialog = nullptr) {
    dialog = dialog ? dialog : main_;
    ZARRect window;
    dialog->GetWindowRect(&window);
    const ZARRect c = dialog->GetDlgItemRect(id);
    user_->Click(window.left + c.left + dx, window.top + c.top + dy);
  }
  void ExpectServerShowsTheDialog(ZARDialog* dialog = nullptr) {
    dialog = dialog ? dialog : main_;
    ZARRect r;
    dialog->GetWindowRect(&r);
    const core::Image own = core::CaptureWindow(dialog->GetSafeHwnd());
    const core::Image root = user_->CaptureRoot(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ASSERT_EQ(root.width, own.width);
    ASSERT_EQ(root.height, own.height);
    int differ = 0;
    for (int y = 0; y < own.height; ++y)
      for (int x = 0; x < own.width; ++x)
        if ((root.At(x, y) & 0xFFFFFFu) != (own.At(x, y) & 0xFFFFFFu)) ++differ;
    EXPECT_EQ(differ, 0) << "pixels of the dialog differ on the server";
  }

  demo::TDemoMainDialog* main_ = nullptr;
};

TEST_F(DemoX11Test, ClicksAndKeysReachTheMainDialogsControls) {
  ASSERT_NE(main_, nullptr);
  ExpectServerShowsTheDialog();
  ClickControl(demo::kTwoStateCheckBox, 6, 7);
  Run();
  EXPECT_EQ(main_->IsDlgButtonChecked(demo::kTwoStateCheckBox), 1u);
  ClickControl(demo::kRadioLarge, 6, 7);
  Run();
  EXPECT_EQ(main_->IsDlgButtonChecked(demo::kRadioLarge), 1u);
  ExpectServerShowsTheDialog();
  // Escape is the dialog's Cancel, which ends the demo.
  user_->Tap(kEscape);
  Run();
  EXPECT_EQ(app_->GetEvents(),
            (std::vector<std::string>{"check 110 1", "radio 122", "OnCancel main"}));
}

TEST_F(DemoX11Test, TheTabbedDialogsPagesAndItsUpDownFieldFollowClicksAndKeys) {
  ASSERT_NE(main_, nullptr);
  ClickControl(demo::kOpenTabsButton, 20, 9);
  Run();
  demo::TDemoTabsDialog* tabs = app_->GetTabsDialog();
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->IsWindowVisible());
  EXPECT_EQ(tabs->GetSelectedPageName(), u"Numbers");
  // The upper half of the field's arrow: the variable step from 100 is 10. The pointer comes
  // over the field first and the loop runs, so the new window is on the server (mapped) before
  // the click; a click sent at once could reach the main dialog under it.
  ZARRect window;
  tabs->GetWindowRect(&window);
  const ZARRect field = tabs->GetDlgItemRect(demo::kTabsNumberField);
  user_->MoveTo(window.left + field.left + 116, window.top + field.top + 4);
  Run();
  ClickControl(demo::kTabsNumberField, 116, 4, tabs);
  Run();
  EXPECT_EQ(tabs->GetDlgItemPosition(demo::kTabsNumberField), 110.0f);
  EXPECT_EQ(tabs->GetValueText(), u"Value: 110.00");
  ExpectServerShowsTheDialog(tabs);
  // The second tab: the field goes with its page; Home brings it back.
  ClickControl(demo::kTabs, 300, 11, tabs);
  Run();
  EXPECT_EQ(tabs->GetSelectedPageName(), u"About");
  EXPECT_FALSE(tabs->IsDlgItemVisible(demo::kTabsNumberField));
  ExpectServerShowsTheDialog(tabs);
  user_->Tap(0xFF50);  // Home
  Run();
  EXPECT_EQ(tabs->GetSelectedPageName(), u"Numbers");
  EXPECT_TRUE(tabs->IsDlgItemVisible(demo::kTabsNumberField));
  ExpectServerShowsTheDialog(tabs);
  EXPECT_EQ(app_->GetEvents(),
            (std::vector<std::string>{"open tabs", "page About", "page Numbers"}));
}

// The tabbed dialog's page of text fields: typed text and Enter reach the multi-line field, and
// the combo box's list drops down as an override-redirect window that the server shows over the
// dialog, chosen from by a click.
TEST_F(DemoX11Test, TheTextPageTakesTypingAndItsComboListDropsDownAboveTheDialog) {
  ClickControl(demo::kOpenTabsButton, 20, 9);
  Run();
  demo::TDemoTabsDialog* tabs = app_->GetTabsDialog();
  ASSERT_NE(tabs, nullptr);
  // The pointer over the tab first, so the new window is mapped before the click.
  ZARRect window;
  tabs->GetWindowRect(&window);
  const ZARRect strip = tabs->GetDlgItemRect(demo::kTabs);
  user_->MoveTo(window.left + strip.left + 165, window.top + strip.top + 11);
  Run();
  ClickControl(demo::kTabs, 165, 11, tabs);
  Run();
  ASSERT_EQ(tabs->GetSelectedPageName(), u"Text");
  auto* notes = dynamic_cast<ZARMultiLineEditCtrl*>(tabs->GetControlFromID(demo::kTabsNotes));
  auto* combo = dynamic_cast<ZARComboBoxCtrl*>(tabs->GetControlFromID(demo::kTabsColour));
  ASSERT_NE(notes, nullptr);
  ASSERT_NE(combo, nullptr);
  // The focusing click selects the whole text, which the typing replaces.
  ClickControl(demo::kTabsNotes, 40, 10, tabs);
  Run();
  for (unsigned long keysym : {0x6FUL, 0x6BUL, 0xFF0DUL, 0x7AUL}) user_->Tap(keysym);  // o k Return z
  Run();
  EXPECT_EQ(notes->GetText(), ZARString(reinterpret_cast<const unsigned short*>(u"ok\nz")));
  EXPECT_EQ(notes->GetNbLines(-1), 2);
  ZARRect button;
  combo->GetButtonRect(&button);
  tabs->ClientToScreen(&button);
  user_->Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  Run();
  ASSERT_TRUE(combo->IsListShown());
  TDialogList* dropDown = combo->GetDropDown();
  ASSERT_NE(dropDown, nullptr);
  const WindowFacts facts = user_->Facts(XWin(dropDown->GetSafeHwnd()));
  EXPECT_TRUE(facts.overrideRedirect);
  EXPECT_TRUE(facts.mapped);
  ExpectServerShowsTheDialog(dropDown);
  ZARRect list;
  dropDown->GetWindowRect(&list);
  const int h = combo->GetListBoxCtrl()->GetItemHeight();
  user_->MoveTo(list.left + 20, list.top + 3 + 2 * h + h / 2);
  Run();
  user_->Click(list.left + 20, list.top + 3 + 2 * h + h / 2);
  Run();
  EXPECT_FALSE(combo->IsListShown());
  EXPECT_FALSE(user_->Facts(XWin(dropDown->GetSafeHwnd())).mapped);
  EXPECT_EQ(combo->GetText(), ZARString(reinterpret_cast<const unsigned short*>(u"Coral")));
  EXPECT_EQ(app_->GetEvents(), (std::vector<std::string>{"open tabs", "page Text"}));
}

// The demo's edit field copies to another X client and pastes what it copied: Ctrl+A, Ctrl+C
// and Ctrl+V typed on the server's keyboard, xclip on the other side.
TEST_F(DemoX11Test, TheEditFieldCopiesToAndPastesFromAnotherClient) {
  ASSERT_NE(main_, nullptr);
  const std::string xclip = FindProgram("xclip");
  if (xclip.empty()) GTEST_SKIP() << "xclip is not installed (scripts/deps.sh installs it)";
  ClickControl(demo::kEdit, 20, 9);
  Run();
  const auto chord = [&](unsigned long keysym) {
    user_->Key(kControl, true);
    user_->Tap(keysym);
    user_->Key(kControl, false);
    Run();
  };
  chord('a');
  chord('c');
  const ChildRun out = RunXclip(driver_, xclip, {"-o", "-selection", "clipboard"}, true);
  EXPECT_EQ(out.out, "Type here");
  ASSERT_TRUE(XclipOwns(driver_, xclip, "pasted from xclip \xC3\xA9", "UTF8_STRING",
                        [] { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }));
  chord('a');
  chord('v');
  EXPECT_EQ(main_->GetItemText(demo::kEdit), u"pasted from xclip \u00E9");
}

// The demo's slider follows a drag from anywhere on it, then the Left key steps it down.
TEST_F(DemoX11Test, TheSliderFollowsADragAndTheKeys) {
  ASSERT_NE(main_, nullptr);
  const float before = main_->GetDlgItemPosition(demo::kSlider);
  ZARRect window;
  main_->GetWindowRect(&window);
  const ZARRect slider = main_->GetDlgItemRect(demo::kSlider);
  const int x = window.left + slider.left + 150, y = window.top + slider.top + 12;
  user_->MoveTo(x, y);
  Run();
  user_->Button(1, true);
  Run();
  for (int dx = 20; dx <= 100; dx += 20) {
    user_->MoveTo(x - dx, y);
    Run();
  }
  user_->Button(1, false);
  Run();
  const float dragged = main_->GetDlgItemPosition(demo::kSlider);
  EXPECT_LT(dragged, before);
  user_->Tap(kLeft);
  Run();
  EXPECT_LT(main_->GetDlgItemPosition(demo::kSlider), dragged);
}

// The list dialog's sorted list box takes a click, a key and the wheel on the server.
TEST_F(DemoX11Test, TheListBoxTakesClicksKeysAndTheWheel) {
  ASSERT_NE(main_, nullptr);
  ClickControl(demo::kOpenListsButton, 20, 9);
  Run();
  demo::TDemoListsDialog* lists = app_->GetListsDialog();
  ASSERT_NE(lists, nullptr);
  ASSERT_TRUE(lists->IsWindowVisible());
  ZARListBoxCtrl* sorted = lists->GetList(demo::kListsSorted);
  ASSERT_NE(sorted, nullptr);
  ZARRect window;
  lists->GetWindowRect(&window);
  const ZARRect list = lists->GetDlgItemRect(demo::kListsSorted);
  const int row = sorted->GetItemHeight();
  const POINT at{window.left + list.left + 30, window.top + list.top + 2 + row + row / 2};
  // The pointer comes over from the main dialog first, as a person's would.
  user_->MoveTo(at.x, at.y);
  Run();
  user_->Click(at.x, at.y);
  Run();
  EXPECT_EQ(sorted->GetCurSel(), 1);
  user_->Tap(kDown);
  Run();
  EXPECT_EQ(sorted->GetCurSel(), 2);
  user_->Button(5, true);  // the wheel, towards the user
  user_->Button(5, false);
  Run();
  EXPECT_EQ(sorted->GetTopIndex(), 1);
  EXPECT_NE(lists->GetChoiceText().find(u"Chosen: Amber Falcon"), std::u16string::npos);
}

}  // namespace
}  // namespace zar::x11test
