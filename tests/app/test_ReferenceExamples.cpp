// The examples of docs/resource-script.md live in fixtures/reference_examples.zrc.in, compiled
// at build time: the set they make opens, and each example reads back as the library sees it —
// strings, every dialog with the controls its statements name, both menus and the accelerators.
#include <initializer_list>

#include "menu/TMenuItem.h"
#include "menu/ZARMenu.h"
#include "platform/win/constants.h"
#include "tests/app/AppTestSupport.h"
#include "window/ZARDialog.h"

namespace zar::apptest {
namespace {

// Opens the compiled reference set through an application object and checks that its strings,
// fonts, dialogs, menus and accelerators read back with the expected values. The fixture declares
// the bench before the application, so the headless driver exists when the application is built
// and is still there when it is destroyed. Each test first requires language 1, because the later
// reads prove nothing if the set did not open.
class ReferenceExamples : public ::testing::Test {
 protected:
  test::Bench bench_;
  TestApp app_{ZARString("Reference"), "zr/reference_examples"};
};

TEST_F(ReferenceExamples, StringsReadBackAsTheReferenceWritesThem) {
  ASSERT_EQ(app_.GetApplicationLanguage(), 1) << "the fixture set zr/reference_examples is missing";
  EXPECT_EQ(U16(app_.GetString(1000)), u"The file \"%s\" cannot be opened.");
  EXPECT_EQ(U16(app_.GetString(1001)),
            u"Do you want to save the changes?\nYour changes will be lost if you don't save them.");
  EXPECT_EQ(U16(app_.GetString(1002)), u"Fertig \u2713");
  EXPECT_NE(app_.GetFont(0), nullptr);
  EXPECT_NE(app_.GetFont(1), nullptr);
}

TEST_F(ReferenceExamples, EveryDialogCreatesWithTheControlsItsStatementsName) {
  ASSERT_EQ(app_.GetApplicationLanguage(), 1);
  struct Case {
    int dialog;
    std::initializer_list<int> ids;
  };
  const Case cases[] = {
      {1, {}},
      {2, {}},
      {3, {100, 101, 102, 103, 104, 105, 106, 107, 108}},
      {4, {200, 201, 202, 203, 204, 205, 206, 207, 208, 212}},
      {5, {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312}},
      {6, {400}},
  };
  // Each dialog lives for one turn of the loop, so it is gone before the next is created. The
  // trace names the dialog number in a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    ZARDialog dialog(nullptr, c.dialog);
    ASSERT_TRUE(dialog.Create(static_cast<int>(WS_POPUP)));
    bench_.Pump();
    // An empty id list, as for dialogs 1 and 2, checks creation alone.
    for (int id : c.ids) EXPECT_NE(dialog.GetControlFromID(id), nullptr) << "control " << id;
  }
  // Dialog 1 is made a second time because the loop above never looks at window sizes.
  ZARDialog settings(nullptr, 1);
  ASSERT_TRUE(settings.Create(static_cast<int>(WS_POPUP)));
  ZARRect window;
  settings.GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 320);
  EXPECT_EQ(window.Height(), 200);
}

TEST_F(ReferenceExamples, MenusAndAcceleratorsLoad) {
  ASSERT_EQ(app_.GetApplicationLanguage(), 1);
  ZARMenu bar(1, nullptr);
  ASSERT_EQ(bar.GetItemCount(), 2);
  ASSERT_NE(bar.GetSubMenu(0), nullptr);
  EXPECT_EQ(bar.GetSubMenu(0)->GetItemCount(), 3);
  // The separator at index 1 counts as an item, which is why the submenu has three.
  EXPECT_TRUE(bar.GetSubMenu(0)->GetItem(1)->IsSeparator());
  ZARMenu hex(2, nullptr);
  ASSERT_EQ(hex.GetItemCount(), 1);
  EXPECT_EQ(hex.GetItem(0)->m_nCommand, 7);
  EXPECT_EQ(U16(hex.GetItem(0)->GetDisplayText()), u"A");
  // Each accelerator's key and modifier bits (0x04 Shift, 0x08 Ctrl) as the table stores them.
  struct Accelerator {
    int command, key, flags;
  };
  // Flags add up: 0x0C is 0x08 + 0x04, so command 103 is Ctrl+Shift+S.
  for (const Accelerator& a : {Accelerator{101, 'O', 0x08}, Accelerator{103, 'S', 0x0C},
                               Accelerator{401, 0x70, 0}, Accelerator{105, 0x2E, 0x08}}) {
    SCOPED_TRACE(a.command);
    // Starting from -1 exposes a lookup that answers true without writing, since 0 is a valid
    // flags value.
    int key = -1, flags = -1;
    ASSERT_TRUE(app_.GetAcceleratorFromCommandID(a.command, &key, &flags));
    EXPECT_EQ(key, a.key);
    EXPECT_EQ(flags, a.flags);
  }
  int key = 0, flags = 0;
  EXPECT_FALSE(app_.GetAcceleratorFromCommandID(104, &key, &flags)) << "Exit has no accelerator";
}

}  // namespace
}  // namespace zar::apptest
