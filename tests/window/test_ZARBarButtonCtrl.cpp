// The dialog bar's buttons and the caption's close button: where the bar puts them, what they
// are numbered, and the dialog's handler each click reaches.
#include "tests/controls/ButtonTestSupport.h"
#include "window/ZARBarButtonCtrl.h"

namespace zar::btntest {
namespace {

TEST_F(ButtonTest, TheBarStacksItsButtonsFromTheCorner) {
  auto dialog = Open(7);
  struct Slot {
    int id;
    ZARRect rect;
    int position;
    int background;
    const char* tooltip;
  } slots[] = {
      {12, ZARRect(231, 213, 259, 239), 0, 59, "Save"},
      {11, ZARRect(231, 187, 259, 213), 1, 60, "New"},
      {10, ZARRect(231, 161, 259, 187), 2, 60, "Open"},
      // 10 rows of gap between the groups.
      {9, ZARRect(231, 125, 259, 151), 3, 60, "Help"},
      {2, ZARRect(231, 99, 259, 125), 4, 60, "Cancel"},
      {1, ZARRect(231, 73, 259, 99), 5, 60, "OK"},
  };
  for (const Slot& slot : slots) {
    auto* button = Get<ZARBarButtonCtrl>(*dialog, slot.id);
    ASSERT_NE(button, nullptr) << slot.id;
    EXPECT_EQ(dialog->GetDlgItemRect(slot.id), slot.rect) << slot.id;
    EXPECT_EQ(button->GetBarPosition(), slot.position) << slot.id;
    EXPECT_EQ(button->GetBackgroundPicture(), slot.background) << slot.id;
    EXPECT_EQ(button->GetEndPicture(), slot.position == 0 ? 68 : 67) << slot.id;
    EXPECT_EQ(button->GetFramePictureID(), 0) << slot.id;
    EXPECT_EQ(button->GetTooltip(), ZARString(slot.tooltip)) << slot.id;
  }
  // The record's own control 9 gave way to the bar's; control 80 stays.
  EXPECT_EQ(Ids(*dialog), "80 8 12 11 10 9 2 1");
  ASSERT_NE(dialog->GetFocusControl(), nullptr);
  EXPECT_EQ(dialog->GetFocusControl()->GetControlID(), 1);
  // The close button stands in the caption bar at the right edge.
  auto* close = Get<ZARIconButtonCtrl>(*dialog, 8);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(dialog->GetDlgItemRect(8), ZARRect(260 - 6 - 18, 4, 260 - 6, 18));
  EXPECT_EQ(close->GetPictureID(), 55);
  EXPECT_EQ(close->GetFramePictureID(), 56);
  EXPECT_EQ(close->GetFlags() & 0x4000, 0x4000);
  EXPECT_EQ(close->GetTooltip(), ZARString("Close"));
}

TEST_F(ButtonTest, OKAndCancelAloneTakeTheCornerAndThePositionAboveTheGap) {
  auto dialog = Open(8);
  EXPECT_EQ(Ids(*dialog), "2 1");
  EXPECT_EQ(Get<ZARBarButtonCtrl>(*dialog, 2)->GetBarPosition(), 0);
  EXPECT_EQ(Get<ZARBarButtonCtrl>(*dialog, 1)->GetBarPosition(), 2);
  EXPECT_EQ(dialog->GetDlgItemRect(2), ZARRect(171, 123, 199, 149));
  EXPECT_EQ(dialog->GetDlgItemRect(1), ZARRect(171, 97, 199, 123));
}

TEST_F(ButtonTest, EachBarButtonAndTheCloseButtonReachTheirHandler) {
  auto dialog = Open(7);
  struct Case {
    int id;
    const char* handler;
  } cases[] = {{1, "OnOK"},   {2, "OnCancel"}, {9, "OnHelp"}, {10, "OnLoad"},
               {11, "OnNew"}, {12, "OnSave"},  {8, "OnClose"}};
  for (const Case& c : cases) {
    const ZARRect r = dialog->GetDlgItemRect(c.id);
    const int x = r.left + 10, y = r.top + 8;
    Move(x, y);
    ASSERT_EQ(dialog->GetCapture(), c.id);
    const size_t mark = dialog->log.size();
    Down(*dialog, x, y);
    Up(*dialog, x, y);
    EXPECT_EQ(LogFrom(*dialog, mark), c.handler) << c.id;
    Move(100, 120);
  }
}

TEST_F(ButtonTest, TheBarButtonsLooksDiffer) {
  auto dialog = Open(7);
  const core::Image plain = Repainted(*dialog, 2);
  Move(240, 110);
  const core::Image hover = ShownControl(*dialog, 2);
  Down(*dialog, 240, 110);
  const core::Image pressed = ShownControl(*dialog, 2);
  Move(100, 120);
  dialog->EnableDlgItem(2, false);
  bench_.Pump();
  const core::Image disabled = ShownControl(*dialog, 2);
  EXPECT_NE(plain, hover);
  EXPECT_NE(hover, pressed);
  EXPECT_NE(plain, disabled);
}

}  // namespace
}  // namespace zar::btntest
