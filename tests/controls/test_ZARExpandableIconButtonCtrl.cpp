// Expandable icon buttons: the icon part of each look, the strip of alternatives (its layout,
// hovering, choosing, closing), the quick click, the long press and the right button, the
// tooltip, and records that lie about their items.
#include "app/ZARApplication.h"
#include "controls/TDialogExpandedButton.h"
#include "controls/ZARExpandableIconButtonCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARPicture.h"
#include "window/ZARTooltip.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

class ExpandableTest : public ButtonTest {
 protected:
  const char* Resource() const override { return "zr/multibuttons"; }
  void SetUp() override {
    ButtonTest::SetUp();
    dialog = Open(1);
    button = Get<ZARExpandableIconButtonCtrl>(*dialog, 70);
    ASSERT_NE(button, nullptr);
  }
  // The strip's window on the screen, or null while it is hidden.
  HWND StripWindow() const {
    TDialogExpandedButton* strip = button->GetStrip();
    return strip && IsWindowVisible(strip->GetSafeHwnd()) ? strip->GetSafeHwnd() : nullptr;
  }
  // A point of the strip on the screen.
  ZARPoint OnStrip(int x, int y) const {
    ZARPoint p(x, y);
    button->GetStrip()->ClientToScreen(&p);
    return p;
  }
  // Holds the left button on the expandable button until its strip opens.
  void OpenByHolding() {
    Move(20, 40);
    Down(*dialog, 20, 40);
    bench_.Advance(ZARExpandableIconButtonCtrl::kHoldMs);
    ASSERT_NE(StripWindow(), nullptr);
  }

  std::unique_ptr<TestDialog> dialog;
  ZARExpandableIconButtonCtrl* button = nullptr;
};

TEST_F(ExpandableTest, TheRecordGivesTheItemsAndTheirTooltips) {
  EXPECT_EQ(button->GetItemCount(), 3);
  EXPECT_EQ(button->GetCurrentButton(), 0);
  struct {
    int index, action;
    const char* tooltip;
  } cases[] = {{0, 301, "Pen"}, {1, 302, "Brush"}, {2, 303, ""}, {-1, -1, ""}, {3, -1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(button->GetButtonActionFromIndex(c.index), c.action) << c.index;
    EXPECT_EQ(button->GetItemToolTip(c.index), ZARString(c.tooltip)) << c.index;
  }
}

// An index outside the items never becomes the current one.
TEST_F(ExpandableTest, OnlyAnItemCanBecomeCurrent) {
  for (int index : {-1, 3, 1000, -7}) {
    button->SetCurrentButton(index);
    EXPECT_EQ(button->GetCurrentButton(), 0) << index;
  }
  button->SetCurrentButton(2);
  EXPECT_EQ(button->GetCurrentButton(), 2);
}

TEST_F(ExpandableTest, TheIconPartOfEachLook) {
  using S = ZARButtonCtrl;
  auto* framed = Get<ZARExpandableIconButtonCtrl>(*dialog, 71);
  auto* normalOnly = Get<ZARExpandableIconButtonCtrl>(*dialog, 74);
  for (auto* b : {button, framed, normalOnly}) b->SetCurrentButton(1);
  struct {
    ZARExpandableIconButtonCtrl* button;
    S::EButtonState look;
    bool enabled;
    int part;
  } cases[] = {
      {button, S::ButtonNormal, true, 1},      {button, S::ButtonHover, true, 4},
      {button, S::ButtonPressed, true, 7},     {button, S::ButtonNormal, false, 10},
      {button, S::ButtonToggledDown, true, -1},
      // A picture with the normal group alone shows it in every look.
      {normalOnly, S::ButtonHover, true, 1},   {normalOnly, S::ButtonPressed, true, 1},
      {normalOnly, S::ButtonNormal, false, 1},
      // With a frame picture the current item, whatever the look.
      {framed, S::ButtonHover, true, 1},       {framed, S::ButtonNormal, false, 1},
  };
  for (const auto& c : cases) {
    c.button->Enable(c.enabled);
    EXPECT_EQ(c.button->FindPicButton(c.look), c.part)
        << c.button->GetControlID() << " look " << c.look << (c.enabled ? "" : " disabled");
    c.button->Enable(true);
  }
}

TEST_F(ExpandableTest, AQuickClickIssuesTheCurrentItem) {
  button->SetCurrentButton(1);
  Move(20, 40);
  const size_t mark = dialog->log.size();
  Down(*dialog, 20, 40);
  bench_.Advance(ZARExpandableIconButtonCtrl::kHoldMs - 1);
  Up(*dialog, 20, 40);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 302 0 true");
  EXPECT_EQ(button->GetStrip(), nullptr);
  EXPECT_EQ(dialog->GetCapture(), -1);
}

// The expandable button has no second action of its own: Shift and Ctrl leave a quick click
// issuing the current item.
TEST_F(ExpandableTest, ModifiersLeaveAQuickClickAsItIs) {
  button->SetCurrentButton(1);
  for (unsigned flags : {0x4u, 0x8u}) {
    Move(20, 40);
    const size_t mark = dialog->log.size();
    Down(*dialog, 20, 40, flags);
    Up(*dialog, 20, 40, flags);
    EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 302 0 true") << flags;
    EXPECT_EQ(button->GetStrip(), nullptr) << flags;
    Move(300, 300);
    bench_.Advance(600);
  }
}

// One item: the first cell and the right end, 27 + 9 (the last and middle cells cancel out).
TEST_F(ExpandableTest, AStripOfOneItemIsItsCellAndTheEnd) {
  int action = 7;
  auto* single = new ZARExpandableIconButtonCtrl(dialog.get(), 95, ZARRect(200, 60, 224, 84), 200,
                                                 1, &action, 0);
  dialog->AddControl(single);
  single->OnRButtonDown(0, ZARPoint(210, 70));
  ASSERT_NE(single->GetStrip(), nullptr);
  EXPECT_EQ(single->GetStrip()->StripWidth(), ZARPicture(110, 0).GetWidth() + 9);
  EXPECT_EQ(single->GetStrip()->HitTest(ZARPoint(10, 10)), 0);
  EXPECT_EQ(single->GetStrip()->HitTest(ZARPoint(ZARPicture(110, 0).GetWidth(), 10)), -1);
  const size_t mark = dialog->log.size();
  const ZARPoint cell = [&] {
    ZARPoint p(10, 10);
    single->GetStrip()->ClientToScreen(&p);
    return p;
  }();
  bench_.MoveTo(cell.x, cell.y);
  bench_.Press(test::MouseButton::Right);
  bench_.Release(test::MouseButton::Right);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 7 1 true; Message 1 7 0 true");
}

// 27 + 24 + 24 + 9 with the default skin's cells (first 27 wide, the others 24).
TEST_F(ExpandableTest, TheStripIsLaidOutByItsCells) {
  OpenByHolding();
  TDialogExpandedButton* strip = button->GetStrip();
  EXPECT_EQ(strip->StripWidth(), ZARPicture(111, 0).GetWidth() + ZARPicture(112, 0).GetWidth() +
                                     ZARPicture(110, 0).GetWidth() + 9);
  RECT r;
  GetWindowRect(StripWindow(), &r);
  EXPECT_EQ(r.right - r.left, 84);
  // The dialog's sizes are even: the middle picture's 29 rows make 30.
  EXPECT_EQ(r.bottom - r.top, (ZARPicture(109, 0).GetHeight() + 1) & ~1);
  // Anchored two thirds across and one third down the button, plus 2.
  const ZARPoint anchor = [&] {
    ZARPoint p(10 + 16 + 2, 30 + 7);
    dialog->ClientToScreen(&p);
    return p;
  }();
  EXPECT_EQ(r.left, anchor.x);
  EXPECT_EQ(r.top, anchor.y);
  struct {
    int x, y, item;
  } hits[] = {{0, 0, 0},   {26, 10, 0}, {27, 10, 1}, {50, 24, 1}, {51, 0, 2},
              {74, 5, 2},  {75, 5, -1}, {10, 25, -1}, {-1, 5, -1}, {10, -1, -1}};
  for (const auto& h : hits)
    EXPECT_EQ(strip->HitTest(ZARPoint(h.x, h.y)), h.item) << h.x << "," << h.y;
  EXPECT_EQ(GetCapture(), StripWindow());
  Up(*dialog, 300, 200);
}

TEST_F(ExpandableTest, HeldOpenHoveredAndReleasedOverAnItemChoosesIt) {
  OpenByHolding();
  size_t mark = dialog->log.size();
  const ZARPoint third = OnStrip(60, 10);
  bench_.MoveTo(third.x, third.y);
  EXPECT_EQ(button->GetStrip()->GetHoveredItem(), 2);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 303 1 true");
  // Off the cells: the owner's own hover notification, with no data.
  mark = dialog->log.size();
  const ZARPoint below = OnStrip(60, 27);
  bench_.MoveTo(below.x, below.y);
  EXPECT_EQ(button->GetStrip()->GetHoveredItem(), -1);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 9 301 0 true");
  bench_.MoveTo(third.x, third.y);
  mark = dialog->log.size();
  bench_.Release();
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 303 0 true");
  EXPECT_EQ(button->GetCurrentButton(), 2);
  EXPECT_EQ(StripWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ExpandableTest, ReleasedOutsideTheStripNothingChanges) {
  OpenByHolding();
  const size_t mark = dialog->log.size();
  Up(*dialog, 200, 100);
  EXPECT_EQ(LogFrom(*dialog, mark), "");
  EXPECT_EQ(button->GetCurrentButton(), 0);
  EXPECT_EQ(StripWindow(), nullptr);
  // The strip is kept for the next opening.
  EXPECT_NE(button->GetStrip(), nullptr);
}

TEST_F(ExpandableTest, TheRightButtonOpensTheStripAtOnce) {
  Move(20, 40);
  Down(*dialog, 20, 40, 0, true);
  ASSERT_NE(StripWindow(), nullptr);
  const ZARPoint second = OnStrip(30, 10);
  bench_.MoveTo(second.x, second.y);
  const size_t mark = dialog->log.size();
  bench_.Release(test::MouseButton::Right);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 302 0 true");
  EXPECT_EQ(button->GetCurrentButton(), 1);
  EXPECT_EQ(StripWindow(), nullptr);
}

TEST_F(ExpandableTest, TheTooltipJoinsTheItemsAndTheButtons) {
  EXPECT_EQ(button->GetTooltip(), ZARString("Pen\nTool"));
  button->SetCurrentButton(2);  // an item without a tooltip
  EXPECT_EQ(button->GetTooltip(), ZARString("Tool"));
  button->SetTooltip(ZARString(""));
  button->SetCurrentButton(1);
  EXPECT_EQ(button->GetTooltip(), ZARString("Brush"));
}

// The hovered item's tooltip shows at the pointer once the hover delay has passed.
TEST_F(ExpandableTest, AHoveredItemShowsItsTooltip) {
  OpenByHolding();
  const ZARPoint second = OnStrip(30, 10);
  bench_.MoveTo(second.x, second.y);
  bench_.Advance(700);
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->GetTooltip()->IsTooltipDisplayed());
  bench_.Release();
  EXPECT_FALSE(app->GetTooltip()->IsTooltipDisplayed());
}

TEST_F(ExpandableTest, RecordsThatLieAboutTheirItemsMakeNoControl) {
  auto lying = Open(2);
  EXPECT_EQ(Ids(*lying), "83");
  auto* none = Get<ZARExpandableIconButtonCtrl>(*lying, 83);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetItemCount(), 0);
  EXPECT_EQ(none->GetButtonActionFromIndex(0), -1);
  // Without items there is no strip to open, by the right button or by holding the left, and
  // no action to issue.
  none->OnRButtonDown(0, ZARPoint(40, 20));
  EXPECT_EQ(none->GetStrip(), nullptr);
  Move(40, 20);
  const size_t mark = lying->log.size();
  Down(*lying, 40, 20);
  bench_.Advance(ZARExpandableIconButtonCtrl::kHoldMs);
  EXPECT_EQ(none->GetStrip(), nullptr);
  Up(*lying, 40, 20);
  Move(40, 20);
  Down(*lying, 40, 20);
  Up(*lying, 40, 20);
  EXPECT_EQ(LogFrom(*lying, mark), "");
}

// The button takes its strip with it, open or not, and the pointer is free again.
TEST_F(ExpandableTest, TheStripGoesWithItsButton) {
  for (bool open : {true, false}) {
    auto again = Open(1);
    auto* held = Get<ZARExpandableIconButtonCtrl>(*again, 70);
    ASSERT_NE(held, nullptr);
    Move(20, 40);
    Down(*again, 20, 40);
    bench_.Advance(ZARExpandableIconButtonCtrl::kHoldMs);
    ASSERT_NE(held->GetStrip(), nullptr);
    const HWND strip = held->GetStrip()->GetSafeHwnd();
    if (!open) Up(*again, 200, 100);
    const size_t mark = again->log.size();
    again->RemoveControl(held);
    delete held;
    EXPECT_FALSE(IsWindow(strip)) << open;
    EXPECT_EQ(GetCapture(), nullptr) << open;
    EXPECT_EQ(again->GetCapture(), -1) << open;
    if (open) Up(*again, 200, 100);
    EXPECT_EQ(LogFrom(*again, mark), "") << open;
    bench_.Advance(600);
  }
}

TEST_F(ExpandableTest, AButtonBuiltInCodeCopiesItsActions) {
  int actions[] = {5, 6};
  auto* built = new ZARExpandableIconButtonCtrl(dialog.get(), 90, ZARRect(200, 60, 224, 84), 200,
                                                2, actions, 0);
  actions[0] = 99;
  EXPECT_EQ(built->GetButtonActionFromIndex(0), 5);
  EXPECT_EQ(built->GetItemToolTip(0), ZARString());
  auto* without = new ZARExpandableIconButtonCtrl(dialog.get(), 91, ZARRect(0, 0, 1, 1), 200, 2,
                                                  nullptr, 0);
  EXPECT_EQ(without->GetItemCount(), 2);
  EXPECT_EQ(without->GetButtonActionFromIndex(1), -1);
  // Items without commands report nothing; the built one reports its current item's.
  const size_t mark = dialog->log.size();
  without->Notify(1, nullptr);
  built->Notify(1, nullptr);
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 5 0 true");
  auto* negative = new ZARExpandableIconButtonCtrl(dialog.get(), 92, ZARRect(0, 0, 1, 1), 200, -4,
                                                   actions, 0);
  EXPECT_EQ(negative->GetItemCount(), 0);
  delete built;
  delete without;
  delete negative;
}

// The button in its looks and the strip open over the dialog, with the third item hovered.
TEST_F(ExpandableTest, LooksAndTheOpenStripMatchTheirGoldens) {
  button->SetCurrentButton(1);
  auto* framed = Get<ZARExpandableIconButtonCtrl>(*dialog, 71);
  framed->SetCurrentButton(2);
  Get<ZARExpandableIconButtonCtrl>(*dialog, 74)->Enable(false);
  bench_.Pump();
  Move(60, 40);  // the framed one hovered
  OpenByHolding();
  const ZARPoint third = OnStrip(60, 10);
  bench_.MoveTo(third.x, third.y);
  EXPECT_EQ(test::CompareWithGolden(Crop(bench_.Screen(), RECT{40, 30, 280, 140}),
                                    ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "expandable_strip_open"),
            "");
  bench_.Release();
}

}  // namespace
}  // namespace zar::btntest
