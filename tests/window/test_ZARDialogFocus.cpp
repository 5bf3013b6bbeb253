// A real dialog in the window base's focus paths and the message pump's composition placement:
// the focus dialog among a window's children, keys routed to its focus control, focus taken from
// child dialogs, the input-method window placed at the focus control; and hover tracking through
// the dialog's capture.
#include "controls/ZARMouseHoverHelper.h"
#include "platform/core/CoreState.h"
#include "platform/win/messages.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

// A block that logs the keys and characters it receives and consumes them.
class KeyBlock : public TestBlock {
 public:
  KeyBlock(ZARDialog* dialog, int id, const ZARRect& rect) : TestBlock(dialog, id, rect) {
    focusable = true;
  }
  bool OnKeyDown(unsigned key, unsigned, unsigned) override {
    keys.push_back("KeyDown " + std::to_string(key));
    return key == 'A' ? false : true;
  }
  bool OnChar(unsigned character, unsigned, unsigned) override {
    keys.push_back("Char " + std::to_string(character));
    return false;
  }
  std::vector<std::string> keys;
};

class FocusTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(frame.CreateTop(ZARRect(100, 100, 500, 400)));
    dialog = std::make_unique<TestDialog>(3, &frame);
    ASSERT_TRUE(dialog->Create(WS_CHILD | WS_VISIBLE));
    block = new KeyBlock(dialog.get(), 40, ZARRect(10, 8, 40, 20));
    dialog->AddControl(block);
    bench_.Pump();
  }
  void TearDown() override {
    dialog.reset();
    frame.DestroyWindow();
    DialogTest::TearDown();
  }
  wndtest::ProbeWnd frame;
  std::unique_ptr<TestDialog> dialog;
  KeyBlock* block = nullptr;
};

TEST_F(FocusTest, TheChildDialogWithAFocusControlIsTheFocusDialog) {
  EXPECT_EQ(frame.GetFocusDialog(), nullptr) << "no focus control yet";
  ASSERT_TRUE(block->SetFocus());
  EXPECT_EQ(frame.GetFocusDialog(), dialog.get());
  EXPECT_EQ(dialog->GetFocusDialog(), dialog.get());
  // The frame's keys and characters reach the focus control through the dialog.
  frame.OnZARKeyDown('A', 1, 0);
  frame.OnZARChar('a', 1, 0);
  EXPECT_EQ(Joined(block->keys), "KeyDown 65; Char 97");
  // A key the control leaves goes on to the dialog: Enter is its OK.
  frame.OnZARKeyDown(13, 1, 0);
  EXPECT_EQ(Joined(dialog->log), "InitDone; OnOK");
  // The frame taking the focus takes it from its child dialogs.
  frame.RemoveFocusFromChildren();
  EXPECT_EQ(dialog->GetFocusControl(), nullptr);
  EXPECT_EQ(frame.GetFocusDialog(), nullptr);
}

TEST_F(FocusTest, TheCompositionWindowOpensAtTheFocusControl) {
  ASSERT_TRUE(block->SetFocus());
  MSG msg{frame.GetSafeHwnd(), WM_IME_STARTCOMPOSITION, 0, 0, 0, POINT{0, 0}};
  EXPECT_TRUE(app().PreTranslateMessage(&msg));
  // The control's top-left (10, 8) plus (2, 2) in the dialog, which sits at (60, 40) in the
  // frame's client area; the frame is at (100, 100) on the screen, where the driver gets it.
  int x = 0, y = 0;
  ASSERT_TRUE(bench_.driver().imeSpot(core::NativeId(frame.GetSafeHwnd()), &x, &y));
  EXPECT_EQ(x, 100 + 60 + 12);
  EXPECT_EQ(y, 100 + 40 + 10);
}

// A block that tracks the pointer's hover through the dialog's capture.
class HoverBlock : public TestBlock, public ZARMouseHoverHelper {
 public:
  using TestBlock::TestBlock;
  bool OnMouseMove(unsigned flags, ZARPoint point) override {
    return TrackMouseHover(this, flags, point);
  }
  void OnMouseEnter(ZARPoint p) override { hover.push_back("Enter " + wndtest::ProbeWnd::Pt(p)); }
  void OnMouseLeave(ZARPoint p) override { hover.push_back("Leave " + wndtest::ProbeWnd::Pt(p)); }
  std::vector<std::string> hover;
};

TEST_F(DialogTest, HoverTrackingHoldsTheDialogsCaptureWhileThePointerIsOver) {
  auto dialog = Open(1);  // at (40, 30) on the screen
  auto* hover = new HoverBlock(dialog.get(), 50, ZARRect(20, 30, 60, 50));
  dialog->AddControl(hover);
  bench_.Pump();
  dialog->log.clear();
  struct Step {
    int x, y;           // client coordinates
    int capture;        // the dialog's capture control afterwards
    bool hovering;
  } steps[] = {
      {5, 5, -1, false},     // outside: nothing
      {25, 35, 50, true},    // enters: takes the capture
      {55, 45, 50, true},    // moves inside
      {70, 40, -1, false},   // leaves the rectangle: gives the capture back
      {30, 40, 50, true},    // enters again
  };
  for (const Step& s : steps) {
    bench_.MoveTo(40 + s.x, 30 + s.y);
    EXPECT_EQ(dialog->GetCapture(), s.capture) << s.x << "," << s.y;
    EXPECT_EQ(hover->IsHovering(), s.hovering) << s.x << "," << s.y;
  }
  EXPECT_EQ(ZARWnd::GetCapture(), dialog.get());
  EXPECT_EQ(Joined(hover->hover), "Enter (25,35); Leave (70,40); Enter (30,40)");
  EXPECT_EQ(Joined(dialog->log), "Message 9 50 1 true; Message 9 50 0 true; Message 9 50 1 true");
  // Another window over the control ends the hover.
  wndtest::ProbeWnd cover;
  ASSERT_TRUE(cover.CreateTop(ZARRect(40 + 28, 30 + 38, 40 + 50, 30 + 48)));
  bench_.MoveTo(40 + 32, 30 + 42);
  EXPECT_FALSE(hover->IsHovering());
  EXPECT_EQ(dialog->GetCapture(), -1);
}

}  // namespace
}  // namespace zar::dlgtest
