// A library dialog under real XTest input: dragging its caption moves the real X window, and
// dragging its frame resizes it to even sizes, the dialog's pixels following on the server.
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "window/ZARDialog.h"

namespace zar::x11test {
namespace {

class TestApp : public ZARApplication {
 public:
  TestApp() : ZARApplication(ZARString("Test"), "zr/dialogs") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// A dialog whose flags the test chooses after the load.
class Dialog : public ZARDialog {
 public:
  explicit Dialog(int number) : ZARDialog(nullptr, number) {}
  ~Dialog() override { DestroyWindow(); }
  void SetFlags(int flags) { m_nFlags = flags; }
};

class DialogDragTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_ = std::make_unique<TestApp>();
    ASSERT_EQ(app_->GetApplicationLanguage(), 1) << "the fixture set zr/dialogs is missing";
    dialog_ = std::make_unique<Dialog>(1);  // (40, 30), 200 x 100, frame and caption
    ASSERT_TRUE(dialog_->Create(WS_POPUP));
    Settle();
  }
  void TearDown() override {
    dialog_.reset();
    app_.reset();
    X11Test::TearDown();
  }
  // The press, and the move that leaves the drag rectangle, are on the server before the loop
  // runs, so the drag detection finds them. The move goes up and left, into the window: it is
  // made before the drag holds the pointer, so outside the window it would reach no window.
  void PressAndLeave(int x, int y) {
    user_->MoveTo(x, y);
    user_->Button(1, true);
    user_->MoveTo(x - 4, y - 4);
    Settle();
  }
  void ExpectGeometry(int x, int y, int width, int height) {
    ZARRect r;
    dialog_->GetWindowRect(&r);
    EXPECT_EQ(r, ZARRect(x, y, x + width, y + height));
    WindowFacts facts = user_->Facts(XWin(dialog_->GetSafeHwnd()));
    EXPECT_TRUE(facts.mapped);
    EXPECT_EQ(facts.x, x) << "the X window follows the dialog";
    EXPECT_EQ(facts.y, y);
    EXPECT_EQ(facts.width, width);
    EXPECT_EQ(facts.height, height);
    // The server shows the dialog's own pixels there: its caption colour at the top left
    // (inside the bevel), the desktop just outside its right edge.
    core::Image root = user_->CaptureRoot();
    const core::Image own = core::CaptureWindow(dialog_->GetSafeHwnd());
    EXPECT_EQ(root.At(x + 10, y + 10) & 0xFFFFFFu, own.At(10, 10) & 0xFFFFFFu);
    EXPECT_EQ(root.At(x + width - 3, y + height - 3) & 0xFFFFFFu,
              own.At(width - 3, height - 3) & 0xFFFFFFu);
    EXPECT_EQ(root.At(x + width + 1, y + 10) & 0xFFFFFFu, core::kDesktopColour);
  }

  std::unique_ptr<TestApp> app_;
  std::unique_ptr<Dialog> dialog_;
};

TEST_F(DialogDragTest, DraggingTheCaptionMovesTheRealWindow) {
  ExpectGeometry(40, 30, 200, 100);
  PressAndLeave(40 + 100, 30 + 10);
  ASSERT_TRUE(dialog_->IsLButtonDown()) << "the press started a drag";
  for (int step = 1; step <= 4; ++step) user_->MoveTo(140 - 4 + 20 * step, 40 - 4 + 15 * step);
  Settle();
  ExpectGeometry(40 + 76, 30 + 56, 200, 100);
  user_->Button(1, false);
  Settle();
  EXPECT_FALSE(dialog_->IsLButtonDown());
  EXPECT_EQ(ZARWnd::GetCapture(), nullptr);
  EXPECT_TRUE(user_->CanGrabPointer()) << "the drag let the pointer go";
  ExpectGeometry(116, 86, 200, 100);
}

TEST_F(DialogDragTest, DraggingTheFrameResizesTheRealWindowToEvenSizes) {
  dialog_->SetFlags(ZARDialog::FlagFrame | ZARDialog::FlagCaption | ZARDialog::FlagResizable);
  // The bottom-right corner, 3 pixels inside it.
  PressAndLeave(40 + 197, 30 + 97);
  ASSERT_TRUE(dialog_->IsLButtonDown());
  ASSERT_EQ(dialog_->GetDragResizeType(), ZARWnd::ResizeBottomRight);
  user_->MoveTo(40 + 197 + 31, 30 + 97 + 17);
  Settle();
  ExpectGeometry(40, 30, 232, 118);
  user_->Button(1, false);
  Settle();
  ExpectGeometry(40, 30, 232, 118);
}

}  // namespace
}  // namespace zar::x11test
