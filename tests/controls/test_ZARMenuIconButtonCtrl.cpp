// Menu icon buttons and expandable menu icon buttons: where their menu opens, what they tell the
// dialog (the menu button nothing of its own; the expandable one only its primary action), and
// the state they are left in when the menu has closed.
#include "controls/ZARMenuIconButtonCtrl.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

constexpr unsigned kShift = 0x4, kCtrl = 0x8;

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
    Down(*dialog, 110, 40, 0, right);
    EXPECT_FALSE(menu->IsPressed()) << right;
    EXPECT_FALSE(menu->IsHovering()) << right;
    EXPECT_EQ(dialog->GetFocusControl(), menu) << right;
    Up(*dialog, 110, 40, 0, right);
    EXPECT_EQ(LogFrom(*dialog, mark), "") << right;
    Move(300, 300);
    bench_.Advance(600);
  }
  // A disabled one opens nothing and takes no focus.
  menu->Enable(false);
  dialog->SetFocusControlID(-1);
  Move(110, 40);
  Down(*dialog, 110, 40);
  EXPECT_EQ(dialog->GetFocusControl(), nullptr);
  Up(*dialog, 110, 40);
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
    Down(*dialog, 150, 40, c.flags, c.right);
    if (c.holdMs) bench_.Advance(c.holdMs);
    Up(*dialog, 150, 40, 0, c.right);
    EXPECT_EQ(LogFrom(*dialog, mark), c.heard) << c.what;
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
