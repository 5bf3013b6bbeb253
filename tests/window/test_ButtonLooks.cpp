// Golden images of the buttons, check boxes, radio buttons, icon buttons, the dialog bar's
// buttons and the close button in each of their looks, as the dialog's window shows them; and
// of a whole dialog with its bar.
#include <algorithm>
#include <vector>

#include "controls/TControlLinks.h"
#include "controls/ZARCheckBoxCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

class LooksTest : public ButtonTest {
 public:
  enum { kPlain, kHover, kPressed, kFocused, kDisabled, kOn, kLooks };

  // The control with a margin of 2, in one look.
  core::Image Look(ZARDialog& dialog, int id, int look) {
    ZARControl* control = dialog.GetControlFromID(id);
    ZARRect r = dialog.GetDlgItemRect(id);
    ZARPoint at(r.left + 6, r.top + 6);
    if (auto* frame = dynamic_cast<ZARFrameCheckBoxCtrl*>(control)) {
      const ZARRect title = frame->GetCheckBoxRect();
      at = ZARPoint(title.left + 4, title.top + 4);
    }
    const ZARRect margin(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    Move(300, 300);
    core::Image image;
    switch (look) {
      case kPlain: image = Repainted(dialog, id); break;
      case kHover:
        Move(at.x, at.y);
        break;
      case kPressed:
        Move(at.x, at.y);
        Down(dialog, at.x, at.y);
        break;
      case kFocused:
        control->SetFocus();
        control->MarkForRedraw();
        bench_.Pump();
        break;
      case kDisabled:
        control->Enable(false);
        bench_.Pump();
        break;
      case kOn:
        if (!zar::links::IsToggleButton(control)) return core::Image();
        dialog.CheckDlgButton(id, 1);
        control->MarkForRedraw();
        bench_.Pump();
        break;
    }
    image = Shown(dialog, margin);
    // Back to rest.
    if (look == kPressed) control->OnLButtonUp(0, ZARPoint(-100, -100));
    Move(300, 300);
    if (look == kFocused) dialog.RemoveFocusControl();
    if (look == kDisabled) control->Enable(true);
    if (look == kOn) dialog.CheckDlgButton(id, 0);
    bench_.Pump();
    return image;
  }
};

TEST_F(LooksTest, EveryButtonInEveryLook) {
  struct Row {
    int dialog;
    int id;
  } rows[] = {{1, 1},  {1, 30}, {1, 31}, {2, 40}, {2, 41}, {2, 45}, {5, 50}, {5, 51},
              {6, 70}, {6, 71}, {6, 72}, {6, 73}, {7, 2},  {7, 8}};
  std::vector<std::vector<core::Image>> cells;
  int cellWidth = 0;
  std::vector<int> heights;
  for (const Row& row : rows) {
    auto dialog = Open(row.dialog);
    ASSERT_NE(dialog->GetControlFromID(row.id), nullptr) << row.id;
    std::vector<core::Image> looks;
    int height = 0;
    for (int look = 0; look < kLooks; ++look) {
      looks.push_back(Look(*dialog, row.id, look));
      cellWidth = std::max(cellWidth, looks.back().width);
      height = std::max(height, looks.back().height);
    }
    cells.push_back(looks);
    heights.push_back(height);
  }
  const int gap = 4;
  core::Image sheet;
  sheet.width = kLooks * (cellWidth + gap) + gap;
  sheet.height = gap;
  for (int h : heights) sheet.height += h + gap;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFFFFFF);
  int y = gap;
  for (size_t r = 0; r < cells.size(); ++r) {
    for (int look = 0; look < kLooks; ++look) {
      const core::Image& cell = cells[r][static_cast<size_t>(look)];
      const int x0 = gap + look * (cellWidth + gap);
      for (int cy = 0; cy < cell.height; ++cy)
        for (int cx = 0; cx < cell.width; ++cx)
          sheet.pixels[static_cast<size_t>(y + cy) * sheet.width + x0 + cx] = cell.At(cx, cy);
    }
    y += heights[r] + gap;
  }
  EXPECT_EQ(test::CompareWithGolden(sheet, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "button_looks"),
            "");
}

TEST_F(LooksTest, ADialogWithItsBarAndCloseButton) {
  auto dialog = Open(7);
  EXPECT_EQ(test::CompareWithGolden(bench_.Window(dialog->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "dialog_bar"),
            "");
}

}  // namespace
}  // namespace zar::btntest
