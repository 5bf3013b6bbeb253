// Event scripts of the pointer in a dialog: which controls a press, a release, a double click and
// a move reach (the capture control alone, else the controls under the pointer from the topmost
// down until one consumes the event), the capture a button holds while the pointer moves between
// controls or leaves, and the action that follows at the next idle step.
#include "tests/window/DialogInputSupport.h"

namespace zar::dlgtest {
namespace {

// Dialog 1 is at (40, 30) on the screen; control rectangles are in its client coordinates.
constexpr int kX = 40, kY = 30;

enum class Act { Move, Press, Release, Click, DoubleClick, RightClick };

struct Step {
  Act act;
  int x, y;              // client coordinates
  const char* expected;  // what the controls logged, in order
  int capture;           // the dialog's capture control afterwards
};

struct Script {
  const char* name;
  std::function<void(InputBlock& a, InputBlock& b, InputBlock& c)> setup;
  std::vector<Step> steps;
  friend void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }
};

class RoutingTest : public InputTest, public ::testing::WithParamInterface<Script> {};

// A (50) at (20, 30)-(80, 70); B (51) at (60, 40)-(120, 80), over A's right part and later in the
// list; C (52) at (130, 30)-(180, 70), disabled.
TEST_P(RoutingTest, ReachesTheCaptureControlOrTheControlsUnderThePointerTopmostFirst) {
  auto dialog = OpenFlagDialog(1);
  auto* a = new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
  auto* b = new InputBlock(dialog.get(), 51, ZARRect(60, 40, 120, 80), input);
  auto* c = new InputBlock(dialog.get(), 52, ZARRect(130, 30, 180, 70), input,
                           ZARControl::StyleDisabled);
  for (ZARControl* control : {static_cast<ZARControl*>(a), static_cast<ZARControl*>(b),
                              static_cast<ZARControl*>(c)})
    dialog->AddControl(control);
  GetParam().setup(*a, *b, *c);
  bench_.Pump();
  input->clear();
  for (const Step& s : GetParam().steps) {
    const int x = kX + s.x, y = kY + s.y;
    switch (s.act) {
      case Act::Move: bench_.MoveTo(x, y); break;
      case Act::Press: bench_.MoveTo(x, y); input->clear(); bench_.Press(); break;
      case Act::Release: bench_.MoveTo(x, y); input->clear(); bench_.Release(); break;
      case Act::Click: bench_.MoveTo(x, y); input->clear(); bench_.Click(x, y); break;
      case Act::DoubleClick: bench_.MoveTo(x, y); input->clear(); bench_.DoubleClick(x, y); break;
      case Act::RightClick:
        bench_.MoveTo(x, y);
        input->clear();
        bench_.Click(x, y, test::MouseButton::Right);
        break;
    }
    EXPECT_EQ(Take(), s.expected) << "at (" << s.x << "," << s.y << ")";
    EXPECT_EQ(dialog->GetCapture(), s.capture) << "at (" << s.x << "," << s.y << ")";
  }
}

const Script kScripts[] = {
    {"OverlapBothGetTheClickTopmostFirst",
     [](InputBlock&, InputBlock&, InputBlock&) {},
     {{Act::Click, 70, 50, "51 LDown (70,50); 50 LDown (70,50); 51 LUp (70,50); 50 LUp (70,50)", -1},
      {Act::RightClick, 70, 50,
       "51 RDown (70,50); 50 RDown (70,50); 51 RUp (70,50); 50 RUp (70,50)", -1},
      {Act::Click, 30, 35, "50 LDown (30,35); 50 LUp (30,35)", -1},
      {Act::Click, 5, 5, "", -1}}},
    {"TheTopmostConsumesTheClick",
     [](InputBlock&, InputBlock& b, InputBlock&) { b.pass = false; },
     {{Act::Click, 70, 50, "51 LDown (70,50); 51 LUp (70,50)", -1},
      {Act::Move, 75, 55, "51 Move (75,55)", -1},
      {Act::Click, 30, 35, "50 LDown (30,35); 50 LUp (30,35)", -1}}},
    {"ADisabledControlGetsMovesButNoButtons",
     [](InputBlock&, InputBlock&, InputBlock&) {},
     {{Act::Move, 150, 50, "52 Move (150,50)", -1},
      {Act::Click, 150, 50, "", -1},
      {Act::DoubleClick, 150, 50, "", -1}}},
    {"DoubleClickReachesTheControls",
     [](InputBlock&, InputBlock&, InputBlock&) {},
     {{Act::DoubleClick, 100, 70,
       "51 LDown (100,70); 51 LUp (100,70); 51 LDbl (100,70); 51 LUp (100,70)", -1}}},
    {"WithACaptureAClickOutsideEveryControlGoesToTheCaptureControl",
     [](InputBlock& a, InputBlock&, InputBlock&) { a.SetCapture(); },
     {{Act::Move, 100, 70, "50 Move (100,70)", 50},
      {Act::Click, 190, 90, "50 LDown (190,90); 50 LUp (190,90)", 50},
      {Act::RightClick, 70, 50, "50 RDown (70,50); 50 RUp (70,50)", 50}}},
    {"ADisabledCaptureControlIsPassedOverForButtons",
     [](InputBlock&, InputBlock&, InputBlock& c) { c.SetCapture(); },
     {{Act::Click, 30, 35, "50 LDown (30,35); 50 LUp (30,35)", -1}}},
};

INSTANTIATE_TEST_SUITE_P(Dialog, RoutingTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// Two push buttons side by side: the one pressed holds the capture while the pointer moves over
// the other, and its action comes only from a release inside it.
class ButtonScriptTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    dialog = OpenFlagDialog(1);
    left = new PressBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
    right = new PressBlock(dialog.get(), 51, ZARRect(90, 30, 150, 70), input);
    dialog->AddControl(left);
    dialog->AddControl(right);
    bench_.Pump();
    dialog->log.clear();
    input->clear();
  }
  void TearDown() override {
    dialog.reset();
    InputTest::TearDown();
  }
  std::unique_ptr<FlagDialog> dialog;
  PressBlock* left = nullptr;
  PressBlock* right = nullptr;
};

TEST_F(ButtonScriptTest, MovingBetweenTwoButtonsUnderCapture) {
  struct {
    Act act;
    int x, y;
    const char* expected;
    int capture;
    bool leftPressed;
    const char* messages;  // what reached the dialog's message map
  } steps[] = {
      {Act::Move, 30, 40, "50 Move (30,40)", -1, false, ""},
      {Act::Press, 30, 40, "50 LDown (30,40)", 50, true, ""},
      {Act::Move, 100, 40, "50 Move (100,40)", 50, true, ""},  // over the right button
      {Act::Move, 120, 60, "50 Move (120,60)", 50, true, ""},
      {Act::Release, 120, 60, "50 LUp (120,60)", -1, false, ""},  // released over the other one
      {Act::Move, 125, 60, "51 Move (125,60)", -1, false, ""},
      {Act::Press, 125, 60, "51 LDown (125,60)", 51, false, ""},
      {Act::Release, 125, 60, "51 LUp (125,60)", -1, false, "Message 1 51 0 true"},
  };
  for (const auto& s : steps) {
    const int x = kX + s.x, y = kY + s.y;
    bench_.MoveTo(x, y);
    if (s.act != Act::Move) input->clear();
    if (s.act == Act::Press) bench_.Press();
    if (s.act == Act::Release) bench_.Release();
    EXPECT_EQ(Take(), s.expected) << s.x << "," << s.y;
    EXPECT_EQ(dialog->GetCapture(), s.capture) << s.x << "," << s.y;
    EXPECT_EQ(left->pressed, s.leftPressed) << s.x << "," << s.y;
    EXPECT_EQ(Joined(dialog->log), s.messages) << s.x << "," << s.y;
  }
}

TEST_F(ButtonScriptTest, APressReleasedOutsideGivesNoActionAndLetsTheCaptureGo) {
  bench_.MoveTo(kX + 30, kY + 40);
  input->clear();
  bench_.Press();
  ASSERT_EQ(dialog->GetCapture(), 50);
  EXPECT_EQ(ZARWnd::GetCapture(), dialog.get()) << "the window holds the platform capture";
  // Off the dialog altogether: the capture still brings the moves and the release.
  bench_.MoveTo(kX + 300, kY + 200);
  bench_.Release();
  EXPECT_EQ(Take(), "50 LDown (30,40); 50 Move (300,200); 50 LUp (300,200)");
  EXPECT_EQ(dialog->GetCapture(), -1);
  EXPECT_EQ(ZARWnd::GetCapture(), nullptr);
  bench_.Pump();
  EXPECT_EQ(Joined(dialog->log), "") << "no action";
}

TEST_F(ButtonScriptTest, TheActionArrivesAtTheNextIdleStepAndTheButtonHasTheFocus) {
  bench_.MoveTo(kX + 30, kY + 40);
  bench_.Press();
  EXPECT_EQ(dialog->GetFocusControl(), nullptr) << "this block's press does not take the focus";
  left->SetFocus();
  // The release posts; the message pump's idle step delivers, once.
  bench_.Release();
  EXPECT_EQ(Joined(dialog->log), "Message 1 50 0 true");
  bench_.Advance(100);
  EXPECT_EQ(Joined(dialog->log), "Message 1 50 0 true");
  EXPECT_EQ(dialog->GetFocusControl(), left);
}

TEST_F(InputTest, ReleaseCaptureWithoutACaptureControlIsFalse) {
  auto dialog = OpenFlagDialog(1);
  EXPECT_FALSE(dialog->ReleaseCapture());
  auto* a = new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
  dialog->AddControl(a);
  ASSERT_TRUE(a->SetCapture());
  EXPECT_TRUE(a->IsCapture());
  EXPECT_TRUE(dialog->ReleaseCapture());
  EXPECT_FALSE(a->IsCapture());
  EXPECT_FALSE(dialog->ReleaseCapture());
}

TEST_F(InputTest, ARemovedCaptureControlReleasesTheCapture) {
  auto dialog = OpenFlagDialog(1);
  auto* a = new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
  dialog->AddControl(a);
  a->SetCapture();
  dialog->RemoveControl(a);
  EXPECT_EQ(dialog->GetCapture(), -1);
  EXPECT_EQ(ZARWnd::GetCapture(), nullptr);
  bench_.Click(kX + 190, kY + 90);
  EXPECT_EQ(Take(), "") << "the removed control hears nothing";
  delete a;
}

// A handler that takes every control out of the dialog, itself included: the walk over the
// controls under the pointer ends without touching a control that is gone.
TEST_F(InputTest, AHandlerThatTakesControlsAwayEndsTheWalkSafely) {
  auto dialog = OpenFlagDialog(1);
  struct Remover : InputBlock {
    using InputBlock::InputBlock;
    bool OnLButtonDown(unsigned f, ZARPoint p) override {
      InputBlock::OnLButtonDown(f, p);
      ZARDialog* d = GetParentDialog();
      while (d->GetControlCount() > 0) {
        ZARControl* first = d->GetControlAt(0);
        d->RemoveControl(first);
        if (first != this) delete first;
      }
      return true;
    }
  };
  dialog->AddControl(new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input));
  auto remover = std::make_unique<Remover>(dialog.get(), 51, ZARRect(20, 30, 80, 70), input);
  dialog->AddControl(remover.get());
  bench_.MoveTo(kX + 30, kY + 40);
  input->clear();
  bench_.Click(kX + 30, kY + 40);
  EXPECT_EQ(Take(), "51 LDown (30,40)");
  EXPECT_EQ(dialog->GetControlCount(), 0);
}

}  // namespace
}  // namespace zar::dlgtest
