// Menu icon buttons and expandable menu icon buttons: where their menu opens, what they tell the
// dialog (the menu button nothing of its own; the expandable one only its primary action), the
// command chosen in the menu reaching the dialog, and the state they are left in when the menu
// has closed. Every opening runs a script that closes the menu again (the menu's loop waits
// for input otherwise).
#include <functional>

#include "controls/ZARMenuIconButtonCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::btntest {
namespace {

constexpr unsigned kShift = 0x4, kCtrl = 0x8;

using coretest::OpenPopups;
using coretest::Script;

class MenuButtonTest : public ButtonTest {
 protected:
  const char* Resource() const override { return "zr/multibuttons"; }
  void SetUp() override {
    ButtonTest::SetUp();
    dialog = Open(1);
    menu = Get<ZARMenuIconButtonCtrl>(*dialog, 72);
    expandable = Get<ZARExpandableMenuIconButtonCtrl>(*dialog, 73);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(expandable, nullptr);
  }
  // The key of the input that closes the menu: the menu ends on its going down, so it goes up
  // after the menu (Settle).
  static Script& Last(Script& script, int vk) {
    return script.Then([=] { core::InputKey(vk, true); });
  }
  // The keys left down by Last go up, and what they posted is handled.
  void Settle() {
    for (int vk : {VK_ESCAPE, VK_RETURN, int('T')})
      if (GetAsyncKeyState(vk) & 0x8000) core::InputKey(vk, false);
    bench_.Pump();
  }
  // The dialog's log from the mark on, a command update (code 20, its data the update object)
  // as "update" and its command.
  std::string Heard(size_t mark) const {
    std::string all;
    for (size_t i = mark; i < dialog->log.size(); ++i) {
      std::string line = dialog->log[i];
      if (line.rfind("Message 20 ", 0) == 0) {
        const size_t end = line.find(' ', 11);
        line = "update " + line.substr(11, end - 11);
      }
      all += (all.empty() ? "" : "; ") + line;
    }
    return all;
  }

  std::unique_ptr<TestDialog> dialog;
  ZARMenuIconButtonCtrl* menu = nullptr;
  ZARExpandableMenuIconButtonCtrl* expandable = nullptr;
};

TEST_F(MenuButtonTest, TheRecordsGiveTheMenus) {
  EXPECT_EQ(menu->GetMenuID(), 5);
  EXPECT_EQ(expandable->GetSecondAction(), 6);
}

// Two thirds across and down from the top-left corner, truncated: (100, 30) + (16, 16).
TEST_F(MenuButtonTest, TheMenuOpensAtTwoThirdsOfTheButton) {
  ZARPoint expected(116, 46);
  dialog->ClientToScreen(&expected);
  EXPECT_EQ(zar::buttons::MenuAnchor(*menu), expected);
  auto* wide = new ZARMenuIconButtonCtrl(dialog.get(), 90, 5, ZARRect(0, 0, 100, 10), 201, 0,
                                         false, -1);
  ZARPoint corner(66, 6);
  dialog->ClientToScreen(&corner);
  EXPECT_EQ(zar::buttons::MenuAnchor(*wide), corner);
  delete wide;
}

// Either button opens the menu; the button itself tells the dialog of no action, and it is left
// neither pressed nor hovered.
TEST_F(MenuButtonTest, TheMenuButtonOpensOnEitherButtonAndSendsNoAction) {
  for (bool right : {false, true}) {
    Move(110, 40);
    const size_t mark = dialog->log.size();
    size_t open = 0;
    Script script(bench_);
    Last(script.Then([&] { open = OpenPopups().size(); }), VK_ESCAPE);
    Down(*dialog, 110, 40, 0, right);
    EXPECT_EQ(open, 1u) << right;
    EXPECT_TRUE(script.done()) << right;
    EXPECT_TRUE(OpenPopups().empty()) << right;
    EXPECT_FALSE(menu->IsPressed()) << right;
    EXPECT_FALSE(menu->IsHovering()) << right;
    EXPECT_EQ(dialog->GetFocusControl(), menu) << right;
    Up(*dialog, 110, 40, 0, right);
    Settle();
    // The menu's commands are updated as it opens; the button says nothing itself.
    EXPECT_EQ(Heard(mark), "update 601; update 602; update 603") << right;
    Move(300, 300);
    bench_.Advance(600);
  }
  // A disabled one opens nothing and takes no focus.
  menu->Enable(false);
  dialog->SetFocusControlID(-1);
  Move(110, 40);
  size_t open = 0;
  Script script(bench_);
  script.Then([&] { open = OpenPopups().size(); });
  const size_t mark = dialog->log.size();
  Down(*dialog, 110, 40);
  EXPECT_EQ(open, 0u);
  EXPECT_EQ(Heard(mark), "");
  EXPECT_EQ(dialog->GetFocusControl(), nullptr);
  Up(*dialog, 110, 40);
}

// The menu's command reaches the dialog's routing as a command message; Escape brings nothing.
TEST_F(MenuButtonTest, TheChosenCommandReachesTheDialog) {
  struct Case {
    const char* what;
    std::function<void(Script&)> keys;
    const char* heard;
  } cases[] = {
      // The menu opens with no item selected: the first Down selects the first item.
      {"Down Enter", [](Script& s) { Last(s.Key(VK_DOWN), VK_RETURN); }, "Message 2 601 0 true"},
      {"Down Down Enter", [](Script& s) { Last(s.Key(VK_DOWN).Key(VK_DOWN), VK_RETURN); },
       "Message 2 602 0 true"},
      // The separator is passed over.
      {"Down Down Down Enter",
       [](Script& s) { Last(s.Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN), VK_RETURN); },
       "Message 2 603 0 true"},
      {"Up Enter (round to the last)", [](Script& s) { Last(s.Key(VK_UP), VK_RETURN); },
       "Message 2 603 0 true"},
      {"a mnemonic",
       [](Script& s) { s.Then([] { core::InputKey('T', true, 0, false, u"t"); }); },
       "Message 2 603 0 true"},
      {"Escape", [](Script& s) { Last(s, VK_ESCAPE); }, ""},
      {"Down Escape", [](Script& s) { Last(s.Key(VK_DOWN), VK_ESCAPE); }, ""},
  };
  for (const Case& c : cases) {
    Move(110, 40);
    const size_t mark = dialog->log.size();
    Script script(bench_);
    c.keys(script);
    Down(*dialog, 110, 40);
    EXPECT_TRUE(script.done()) << c.what;
    Up(*dialog, 110, 40);
    Settle();
    EXPECT_EQ(Heard(mark), std::string("update 601; update 602; update 603") +
                               (*c.heard ? "; " : "") + c.heard)
        << c.what;
    EXPECT_TRUE(OpenPopups().empty()) << c.what;
    EXPECT_FALSE(menu->IsPressed()) << c.what;
    Move(300, 300);
    bench_.Advance(600);
  }
}

// A click on an item chooses it as well: the menu's first item lies under the anchor.
TEST_F(MenuButtonTest, AClickInTheMenuChoosesItsItem) {
  const ZARPoint anchor = zar::buttons::MenuAnchor(*menu);
  Move(110, 40);
  const size_t mark = dialog->log.size();
  Script script(bench_);
  script.Click(anchor.x + 10, anchor.y + 6);
  Down(*dialog, 110, 40);
  EXPECT_TRUE(script.done());
  bench_.Pump();
  EXPECT_EQ(Heard(mark), "update 601; update 602; update 603; Message 2 601 0 true");
}

// The menu open under its button: the button as the menu left it, the menu at the anchor with
// its second item selected.
TEST_F(MenuButtonTest, TheOpenMenuMatchesItsGolden) {
  bench_.Pump();
  core::Image shot;
  Move(110, 40);
  Script script(bench_);
  Last(script.Key(VK_DOWN).Key(VK_DOWN).Then([&] { shot = bench_.Screen(); }), VK_ESCAPE);
  Down(*dialog, 110, 40);
  Up(*dialog, 110, 40);
  Settle();
  ASSERT_GT(shot.width, 0);
  ZARPoint corner(90, 20);
  dialog->ClientToScreen(&corner);
  const RECT area{corner.x, corner.y, corner.x + 150, corner.y + 100};
  EXPECT_EQ(test::CompareWithGolden(Crop(shot, area), ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "menu_icon_button_open"),
            "");
}

TEST_F(MenuButtonTest, TheExpandableMenuButtonIssuesOnlyItsPlainClick) {
  struct Case {
    const char* what;
    unsigned flags;
    bool right;
    int holdMs;
    const char* heard;
  } cases[] = {
      {"a click", 0, false, 0, "Message 1 73 0 true"},
      {"a click held 499 ms", 0, false, 499, "Message 1 73 0 true"},
      // The second action opens the menu: nothing is issued, the button is idle again.
      {"a click held 500 ms", 0, false, 500, ""},
      {"a Shift click", kShift, false, 0, ""},
      {"a Ctrl click", kCtrl, false, 0, ""},
      {"the right button", 0, true, 0, ""},
  };
  for (const Case& c : cases) {
    Move(150, 40);
    const size_t mark = dialog->log.size();
    const bool opens = *c.heard == '\0';
    size_t open = 0;
    Script script(bench_);
    if (opens) Last(script.Then([&] { open = OpenPopups().size(); }), VK_ESCAPE);
    Down(*dialog, 150, 40, c.flags, c.right);
    if (c.holdMs) bench_.Advance(c.holdMs);
    Up(*dialog, 150, 40, 0, c.right);
    Settle();
    EXPECT_EQ(open, opens ? 1u : 0u) << c.what;
    EXPECT_TRUE(script.done()) << c.what;
    EXPECT_EQ(Heard(mark), opens ? "update 611; update 612" : c.heard) << c.what;
    EXPECT_EQ(expandable->GetButtonState(), ZARDoubleIconButtonCtrl::DoubleIdle) << c.what;
    Move(300, 300);
    bench_.Advance(600);
  }
}

// The second action's menu returns its command to the dialog; the button's own command is not
// issued with it.
TEST_F(MenuButtonTest, TheExpandableMenuButtonsMenuReturnsItsCommand) {
  struct Case {
    const char* what;
    unsigned flags;
    bool right;
    int holdMs;
  } cases[] = {{"a long press", 0, false, 500},
               {"a Shift click", kShift, false, 0},
               {"a Ctrl click", kCtrl, false, 0},
               {"the right button", 0, true, 0}};
  for (const Case& c : cases) {
    Move(150, 40);
    const size_t mark = dialog->log.size();
    Script script(bench_);
    Last(script.Key(VK_DOWN).Key(VK_DOWN), VK_RETURN);
    Down(*dialog, 150, 40, c.flags, c.right);
    if (c.holdMs) bench_.Advance(c.holdMs);
    Up(*dialog, 150, 40, 0, c.right);
    Settle();
    EXPECT_TRUE(script.done()) << c.what;
    EXPECT_EQ(Heard(mark), "update 611; update 612; Message 2 612 0 true") << c.what;
    EXPECT_EQ(expandable->GetButtonState(), ZARDoubleIconButtonCtrl::DoubleIdle) << c.what;
    Move(300, 300);
    bench_.Advance(600);
  }
}

// Hover notifications of an idle button go nowhere.
TEST_F(MenuButtonTest, TheExpandableMenuButtonIsSilentWhileIdle) {
  Move(300, 300);
  const size_t mark = dialog->log.size();
  Move(150, 40);
  Move(300, 300);
  EXPECT_EQ(LogFrom(*dialog, mark), "");
}

}  // namespace
}  // namespace zar::btntest
