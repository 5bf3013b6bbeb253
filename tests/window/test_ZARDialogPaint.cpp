// Painting a dialog: the frame, caption and gradation as golden images, the invalid rectangle
// and its one copy per paint message, the two passes over the controls by redraw status, the
// background restored under the caption bar, and a dialog without a buffer.
#include <type_traits>

#include "platform/headless/testkit/Png.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

using PaintTest = DialogTest;

static_assert(!std::is_copy_constructible_v<ZARDC> && !std::is_copy_assignable_v<ZARDC>,
              "a copy would give the device context back twice");
static_assert(!std::is_copy_constructible_v<ZARPaintDC>, "a copy would end the paint twice");

std::string Golden(const core::Image& image, const std::string& name) {
  return test::CompareWithGolden(image, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, name);
}

TEST_F(PaintTest, AnEmptyDialogWithFrameAndCaption) {
  auto dialog = Open(1);
  ZARRect client;
  dialog->GetClientRect(&client);
  EXPECT_EQ(client, ZARRect(6, 20, 194, 94));
  EXPECT_EQ(Golden(bench_.Window(dialog->GetSafeHwnd()), "dialog_empty_active"), "");
  // Inactive: the caption's pale colours.
  dialog->Activate(false);
  dialog->PaintDialog();
  dialog->InvalidateRect(nullptr);
  bench_.Pump();
  EXPECT_EQ(Golden(bench_.Window(dialog->GetSafeHwnd()), "dialog_empty_inactive"), "");
}

TEST_F(PaintTest, ATitleStandsInTheCaptionBar) {
  auto dialog = Open(2);
  EXPECT_EQ(Golden(bench_.Window(dialog->GetSafeHwnd()), "dialog_title"), "");
}

TEST_F(PaintTest, AChildDialogContinuesItsParentsGradation) {
  auto parent = Open(2);
  auto child = std::make_unique<TestDialog>(3, parent.get());
  ASSERT_TRUE(child->Create(WS_CHILD | WS_VISIBLE));
  bench_.Pump();
  EXPECT_EQ(Golden(bench_.Window(parent->GetSafeHwnd()), "dialog_child_gradation"), "");
  // Inside its frame the child shows the parent's gradation at the same place: no seam.
  const core::Image withChild = bench_.Window(parent->GetSafeHwnd());
  child.reset();
  bench_.Pump();
  const core::Image alone = bench_.Window(parent->GetSafeHwnd());
  for (ZARPoint p : {ZARPoint(60 + 6, 40 + 6), ZARPoint(60 + 50, 40 + 20), ZARPoint(60 + 93, 40 + 33)})
    EXPECT_EQ(withChild.At(p.x, p.y) & 0xFFFFFF, alone.At(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
}

TEST_F(PaintTest, AHiddenControlsAreaIsErased) {
  auto dialog = Open(4);
  auto* block = static_cast<TestBlock*>(dialog->GetControlFromID(20));
  ASSERT_EQ(block->ShouldRedraw(), 0) << "painted by the initial set-up";
  block->log.clear();
  block->Show(false);
  EXPECT_EQ(block->ShouldRedraw(), 3);
  bench_.Pump();
  EXPECT_EQ(Joined(block->log), "Erase 20");
  EXPECT_EQ(block->ShouldRedraw(), 0);
  EXPECT_EQ(Golden(bench_.Window(dialog->GetSafeHwnd()), "dialog_hidden_control_erased"), "");
}

TEST_F(PaintTest, InvalidRectanglesUniteAndReachTheWindowOncePerPaint) {
  auto dialog = Open(1);
  dialog->blits.clear();
  ZARRect a(10, 10, 20, 20), b(30, 5, 40, 15);
  dialog->InvalidateRect(&a);
  dialog->InvalidateRect(&b);
  EXPECT_EQ(dialog->GetInvalidRect(), ZARRect(10, 5, 40, 20));
  bench_.Pump();
  ASSERT_EQ(dialog->blits.size(), 1u);
  EXPECT_EQ(dialog->blits[0], ZARRect(10, 5, 40, 20));
  EXPECT_TRUE(dialog->GetInvalidRect().IsRectNull());
  // With nothing invalid and no paint rectangle, nothing is copied.
  dialog->UpdateWindow();
  EXPECT_EQ(dialog->blits.size(), 1u);
  // A rectangle reaching outside the window is cut to it.
  ZARRect outside(150, 80, 400, 300);
  dialog->InvalidateRect(&outside);
  bench_.Pump();
  ASSERT_EQ(dialog->blits.size(), 2u);
  EXPECT_EQ(dialog->blits[1], ZARRect(150, 80, 200, 100));
  // Null invalidates the whole window.
  dialog->InvalidateRect(nullptr);
  EXPECT_EQ(dialog->GetInvalidRect(), ZARRect(0, 0, 200, 100));
}

TEST_F(PaintTest, TwoPassesErasureFirstThenPaintsByStatus) {
  auto dialog = Open(4);
  auto* first = static_cast<TestBlock*>(dialog->GetControlFromID(20));
  auto* second = static_cast<TestBlock*>(dialog->GetControlFromID(21));
  auto* third = new TestBlock(dialog.get(), 22, ZARRect(40, 70, 60, 80));
  dialog->AddControl(third);
  struct Case {
    unsigned char first, second, third;
    const char* log;
  } cases[] = {
      {0, 0, 0, ""},
      {1, 2, 0xFF, "Paint 20; PaintFull 21; PaintFull 22"},
      {2, 3, 1, "Erase 21; PaintFull 20; Paint 22"},
      {3, 3, 3, "Erase 20; Erase 21; Erase 22"},
      {1, 0, 3, "Erase 22; Paint 20"},
  };
  for (const Case& c : cases) {
    TestBlock* blocks[] = {first, second, third};
    const unsigned char statuses[] = {c.first, c.second, c.third};
    for (int i = 0; i < 3; ++i) blocks[i]->SetRedrawStatus(statuses[i]);
    TestBlock::PaintOrder().clear();
    ZARTrueColorDC dc(dialog.get());
    dialog->PaintControls(&dc);
    EXPECT_EQ(Joined(TestBlock::PaintOrder()), c.log);
    for (TestBlock* block : blocks) EXPECT_EQ(block->ShouldRedraw(), 0);
  }
}

TEST_F(PaintTest, ErasingUnderTheCaptionRestoresTheBarNotTheGradation) {
  auto dialog = Open(1);
  ZARTrueColorDC dc(dialog.get());
  const ZARRect area(30, 2, 60, 15);
  const unsigned char* beforeBelow = dc.GetDisplayBytes(45, 30);
  const uint32_t gradation = beforeBelow[0] | beforeBelow[1] << 8 | beforeBelow[2] << 16;
  ZARRect paint(0, 0, 200, 20);
  dc.FillRect(&paint, CLR(1, 2, 3));
  dialog->EraseBackground(&dc, &area);
  auto pixel = [&](int x, int y) {
    const unsigned char* p = dc.GetDisplayBytes(x, y);
    return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
  };
  EXPECT_EQ(pixel(45, 10), 0xC0C5D9u) << "the caption colour";
  EXPECT_EQ(pixel(30, 14), 0xC0C5D9u);
  EXPECT_EQ(pixel(29, 10), 0x010203u) << "outside the rectangle's columns";
  EXPECT_EQ(pixel(45, 15), 0x010203u) << "below the rectangle";
  // Row 0 carries the bevel's first offsets over the caption colour.
  EXPECT_EQ(pixel(45, 0), (0xC0u + 23) << 16 | (0xC5u + 22) << 8 | (0xD9u + 13));
  const unsigned char* after = dc.GetDisplayBytes(45, 30);
  EXPECT_EQ(static_cast<uint32_t>(after[0] | after[1] << 8 | after[2] << 16), gradation);
}

TEST_F(PaintTest, ADialogWithoutBufferStillValidatesItsWindow) {
  auto dialog = Open(-1);
  ASSERT_EQ(dialog->GetPixelBuffer(), nullptr);
  dialog->SetWindowPos(nullptr, 10, 10, 80, 60, SWP_NOZORDER);
  dialog->ShowWindow(SW_SHOW);
  dialog->InvalidateRect(nullptr);
  // The pump returns: the paint message was answered with a paint cycle.
  bench_.Pump();
  ZARPaintDC paint(dialog.get());
  ZARRect left;
  paint.GetUpdateRect(&left);
  EXPECT_TRUE(left.IsRectEmpty());
  EXPECT_TRUE(dialog->blits.empty());
}

TEST(GoldenRefresh, IsRefusedUnderCI) {
  const core::Image image{1, 1, {0x123456}};
  const std::string dir = std::string(ZAR_TEST_OUTPUT_DIR) + "/golden_refusal";
  ::setenv("ZAR_UPDATE_GOLDEN", "1", 1);
  const char* ci = std::getenv("CI");
  const std::string savedCi = ci ? ci : "";
  ::setenv("CI", "true", 1);
  const std::string refused = test::CompareWithGolden(image, dir, dir, "never_written");
  if (ci)
    ::setenv("CI", savedCi.c_str(), 1);
  else
    ::unsetenv("CI");
  ::unsetenv("ZAR_UPDATE_GOLDEN");
  EXPECT_NE(refused.find("refusing to refresh"), std::string::npos) << refused;
  core::Image missing;
  EXPECT_FALSE(test::LoadPng(dir + "/never_written.png", &missing));
}

}  // namespace
}  // namespace zar::dlgtest
