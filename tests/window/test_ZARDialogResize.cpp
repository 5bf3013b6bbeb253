// Event scripts of the window's own drags: the caption moves the dialog, the frame resizes it
// with even sizes and within the minimum size, the constrained controls follow, the cursors show
// the zone, and the resize zones themselves.
#include "controls/ZARCursor.h"
#include "tests/window/DialogInputSupport.h"

namespace zar::dlgtest {
namespace {

constexpr int kFrame = 0x1, kCaption = 0x2, kResizable = 0x400, kNotMovable = 0x1000;

struct DragRow {
  const char* name;
  int flags;
  ZARSize minimum;
  ZARPoint press;                 // window coordinates (the window is at (40, 30), 200 x 100)
  std::vector<ZARPoint> moves;    // pointer offsets from the press, in order
  std::vector<ZARRect> expected;  // the window rectangle after each move
  ZARWnd::EResizeType type;
  friend void PrintTo(const DragRow& r, std::ostream* os) { *os << r.name; }
};

class DragTest : public InputTest, public ::testing::WithParamInterface<DragRow> {};

TEST_P(DragTest, MovesOrResizesTheWindowWithEvenSizesWithinTheMinimum) {
  const DragRow& row = GetParam();
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(row.flags);
  dialog->SetMinWindowSize(row.minimum);
  ZARRect start;
  dialog->GetWindowRect(&start);
  ASSERT_EQ(start, ZARRect(40, 30, 240, 130));
  const int px = start.left + row.press.x, py = start.top + row.press.y;
  PressAndDrag(px, py);
  EXPECT_TRUE(dialog->IsLButtonDown()) << "the press started a drag";
  EXPECT_EQ(dialog->GetDragResizeType(), row.type);
  EXPECT_EQ(ZARWnd::GetCapture(), dialog.get());
  for (size_t i = 0; i < row.moves.size(); ++i) {
    bench_.MoveTo(px + row.moves[i].x, py + row.moves[i].y);
    ZARRect now;
    dialog->GetWindowRect(&now);
    EXPECT_EQ(now, row.expected[i]) << "after move " << i;
    EXPECT_EQ(dialog->GetBufferWidth(), now.Width()) << "the buffer follows the size";
    EXPECT_EQ(dialog->GetBufferHeight(), now.Height());
  }
  bench_.Release();
  EXPECT_FALSE(dialog->IsLButtonDown());
  EXPECT_EQ(dialog->GetDragResizeType(), ZARWnd::ResizeNone);
  EXPECT_EQ(ZARWnd::GetCapture(), nullptr);
  // Moves after the release drag nothing.
  ZARRect before, after;
  dialog->GetWindowRect(&before);
  bench_.MoveTo(px + 50, py + 30);
  dialog->GetWindowRect(&after);
  EXPECT_EQ(after, before);
}

constexpr int kSizable = kFrame | kCaption | kResizable;

const DragRow kDrags[] = {
    {"CaptionMovesTheWindow", kFrame | kCaption, {12, 20}, {100, 10},
     {{7, 3}, {-20, 15}},
     {{47, 33, 247, 133}, {20, 45, 220, 145}}, ZARWnd::ResizeNone},
    {"ClientAreaOfAFixedSizeDialogMovesItAlsoFromTheFrame", kFrame | kCaption, {12, 20}, {198, 50},
     {{5, 0}},
     {{45, 30, 245, 130}}, ZARWnd::ResizeNone},
    {"NotMovableStaysPut", kFrame | kCaption | kNotMovable, {12, 20}, {100, 10},
     {{7, 3}, {30, 30}},
     {{40, 30, 240, 130}, {40, 30, 240, 130}}, ZARWnd::ResizeNone},
    {"RightEdgeByFiveWidensBySix", kSizable, {12, 20}, {198, 50},
     {{5, 0}, {5, 7}, {4, 0}},
     {{40, 30, 246, 130}, {40, 30, 246, 130}, {40, 30, 244, 130}}, ZARWnd::ResizeRight},
    {"RightEdgeStopsAtTheMinimumAndComesBackWithThePointer", kSizable, {150, 20}, {198, 50},
     {{-100, 0}, {-70, 0}, {-40, 0}},
     {{40, 30, 190, 130}, {40, 30, 190, 130}, {40, 30, 200, 130}}, ZARWnd::ResizeRight},
    {"BottomEdge", kSizable, {12, 80}, {100, 97},
     {{0, 9}, {0, -40}, {0, -10}},
     {{40, 30, 240, 140}, {40, 30, 240, 110}, {40, 30, 240, 120}}, ZARWnd::ResizeBottom},
    {"LeftEdgeKeepsTheRightEdgeAtTheMinimum", kSizable, {150, 20}, {2, 50},
     {{10, 0}, {80, 0}, {-20, 0}},
     {{50, 30, 240, 130}, {90, 30, 240, 130}, {20, 30, 240, 130}}, ZARWnd::ResizeLeft},
    {"TopEdgeKeepsTheBottomEdgeAtTheMinimum", kSizable, {12, 60}, {100, 2},
     {{0, -9}, {0, 60}},
     {{40, 22, 240, 130}, {40, 70, 240, 130}}, ZARWnd::ResizeTop},
    {"TopLeftCorner", kSizable, {12, 20}, {3, 10},
     {{-5, -5}, {10, 10}},
     {{36, 26, 240, 130}, {50, 40, 240, 130}}, ZARWnd::ResizeTopLeft},
    {"TopRightCorner", kSizable, {12, 20}, {197, 3},
     {{5, -5}},
     {{40, 26, 246, 130}}, ZARWnd::ResizeTopRight},
    {"BottomLeftCorner", kSizable, {12, 20}, {3, 97},
     {{-3, 3}},
     {{38, 30, 240, 134}}, ZARWnd::ResizeBottomLeft},
    {"BottomRightCorner", kSizable, {12, 20}, {195, 95},
     {{11, 21}, {-11, -21}},
     {{40, 30, 252, 152}, {40, 30, 230, 110}}, ZARWnd::ResizeBottomRight},
};

INSTANTIATE_TEST_SUITE_P(Dialog, DragTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, APressWithoutADragStartsNothing) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(kSizable);
  bench_.Click(40 + 198, 30 + 50);
  EXPECT_FALSE(dialog->IsLButtonDown());
  EXPECT_EQ(ZARWnd::GetCapture(), nullptr);
  ZARRect r;
  dialog->GetWindowRect(&r);
  EXPECT_EQ(r, ZARRect(40, 30, 240, 130));
}

TEST_F(InputTest, ConstrainedControlsFollowTheChangeOfSize) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(kSizable);
  struct {
    int flags;
    ZARRect after;  // once the window grew by 40 x 20
  } rows[] = {
      {0, {20, 30, 40, 40}},                // unconstrained
      {0x4000, {60, 30, 80, 40}},           // moves by the width's change
      {0x8000, {40, 30, 60, 40}},           // by half of it
      {0xC000, {20, 30, 80, 40}},           // widens by it
      {0x10000, {20, 50, 40, 60}},          // moves by the height's change
      {0x20000, {20, 40, 40, 50}},          // by half of it
      {0x30000, {20, 30, 40, 60}},          // grows by it
      {0xC000 | 0x10000, {20, 50, 80, 60}}, // both at once
  };
  std::vector<ZARControl*> blocks;
  int id = 80;
  for (const auto& r : rows) {
    auto* block = new InputBlock(dialog.get(), id++, ZARRect(20, 30, 40, 40), input);
    block->SetFlags(r.flags);
    dialog->AddControl(block);
    blocks.push_back(block);
  }
  bench_.Pump();
  // A drag of the bottom-right corner by (39, 19): even, so (40, 20).
  PressAndDrag(40 + 196, 30 + 96);
  bench_.MoveTo(40 + 196 + 39, 30 + 96 + 19);
  bench_.Release();
  ZARRect window;
  dialog->GetWindowRect(&window);
  ASSERT_EQ(window, ZARRect(40, 30, 280, 150));
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(dialog->GetDlgItemRect(blocks[i]->GetControlID()), rows[i].after)
        << "flags " << wndtest::Hex(static_cast<unsigned>(rows[i].flags));
  // The whole dialog was painted again: the stretched block shows in its new place on the
  // screen, the frame's corner where the window now ends.
  bench_.Pump();
  EXPECT_EQ(bench_.ScreenPixel(40 + 75, 30 + 55), 0x204080u) << "the block widened and moved down";
  EXPECT_NE(bench_.ScreenPixel(40 + 279, 30 + 149), bench_.ScreenPixel(40 + 150, 30 + 80))
      << "the frame's edge is drawn at the new size";
}

TEST_F(InputTest, ASizeTheWindowSystemGivesIsMadeEvenAndLaidOutOnce) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(kSizable);
  auto* block = new InputBlock(dialog.get(), 80, ZARRect(20, 30, 40, 40), input);
  block->SetFlags(0x4000);
  dialog->AddControl(block);
  bench_.Pump();
  bench_.Reconfigure(dialog->GetSafeHwnd(), 40, 30, 231, 107);
  ZARRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(window, ZARRect(40, 30, 272, 138));
  EXPECT_EQ(dialog->GetBufferWidth(), 232);
  EXPECT_EQ(dialog->GetDlgItemRect(80), ZARRect(52, 30, 72, 40)) << "moved by 32, once";
}

TEST_F(InputTest, SetWindowPosRoundsUpToEvenSizesThenAppliesTheMinimum) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetMinWindowSize(ZARSize(151, 20));
  struct {
    int cx, cy;
    ZARSize size;
  } rows[] = {{201, 101, {202, 102}}, {200, 100, {200, 100}}, {100, 9, {151, 20}},
              {151, 21, {152, 22}}};
  for (const auto& r : rows) {
    dialog->SetWindowPos(nullptr, 40, 30, r.cx, r.cy, SWP_NOZORDER);
    ZARRect w;
    dialog->GetWindowRect(&w);
    EXPECT_EQ(ZARSize(w.Width(), w.Height()), r.size) << r.cx << " x " << r.cy;
  }
}

TEST_F(InputTest, ResizeZones) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(kSizable);
  dialog->SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER);
  const int l = 100, t = 100, r = 400, b = 300;
  struct {
    int x, y;
    ZARWnd::EResizeType type;
  } rows[] = {
      {l + 3, t + 10, ZARWnd::ResizeTopLeft},      {l + 100, b - 2, ZARWnd::ResizeBottom},
      {l + 5, t + 100, ZARWnd::ResizeLeft},        {l + 6, t + 100, ZARWnd::ResizeNone},
      {r - 6, t + 100, ZARWnd::ResizeRight},       {r - 7, t + 100, ZARWnd::ResizeNone},
      {l + 2, b - 26, ZARWnd::ResizeBottomLeft},   {l + 2, b - 27, ZARWnd::ResizeLeft},
      {r - 1, t + 25, ZARWnd::ResizeTopRight},     {r - 1, b - 1, ZARWnd::ResizeBottomRight},
      {l + 25, t + 5, ZARWnd::ResizeTopLeft},      {l + 26, t + 5, ZARWnd::ResizeTop},
      {r - 26, t + 1, ZARWnd::ResizeTopRight},     {r - 26, b - 6, ZARWnd::ResizeBottomRight},
      {l + 150, t + 6, ZARWnd::ResizeNone},
  };
  for (const auto& row : rows)
    EXPECT_EQ(dialog->GetResizeType(ZARPoint(row.x, row.y)), row.type) << row.x << "," << row.y;
  for (int flags : {kFrame | kCaption, kResizable | kCaption})
    for (const auto& row : rows) {
      dialog->SetFlags(flags);
      EXPECT_EQ(dialog->GetResizeType(ZARPoint(row.x, row.y)), ZARWnd::ResizeNone)
          << "flags " << flags;
    }
}

TEST_F(InputTest, TheCursorShowsTheZoneUnderThePointerAndHoldsThroughADrag) {
  auto dialog = OpenFlagDialog(1);
  dialog->SetFlags(kSizable);
  using platform::CursorShape;
  struct {
    int x, y;  // window coordinates
    CursorShape shape;
  } rows[] = {
      {198, 50, CursorShape::SizeWE},  {100, 2, CursorShape::SizeNS},
      {2, 2, CursorShape::SizeNWSE},   {198, 98, CursorShape::SizeNWSE},
      {198, 2, CursorShape::SizeNESW}, {2, 98, CursorShape::SizeNESW},
  };
  for (const auto& r : rows) {
    bench_.MoveTo(40 + r.x, 30 + r.y);
    EXPECT_EQ(bench_.driver().cursor(), r.shape) << r.x << "," << r.y;
  }
  ZARSetCursor(1);
  bench_.MoveTo(40 + 100, 30 + 50);
  EXPECT_EQ(bench_.driver().cursor(), CursorShape::Arrow) << "inside: the window base's cursor";
  // Through a drag of the right edge, the cursor stays the edge's even where the frame is not.
  PressAndDrag(40 + 198, 30 + 50);
  bench_.MoveTo(40 + 190, 30 + 60);
  EXPECT_EQ(bench_.driver().cursor(), CursorShape::SizeWE);
  bench_.Release();
}

}  // namespace
}  // namespace zar::dlgtest
