// Event scripts of the tooltips over a dialog's controls on the virtual clock: the hover delay,
// the lifetime, the next tooltip at once after one closed, the control that holds the pointer's
// moves while its tooltip shows, and the suppression after a press or a timeout, which ends once
// the pointer has left the control, whether or not a tooltip is on screen meanwhile.
#include "tests/window/DialogInputSupport.h"
#include "window/ZARTooltip.h"

namespace zar::dlgtest {
namespace {

constexpr int kX = 40, kY = 30;

enum class Act { Move, Wait, Click, RightClick };

struct Step {
  Act act;
  int x, y;        // client coordinates for Move and the clicks; milliseconds in x for Wait
  int shown;       // the position of the control whose tooltip is on screen; -1: none
  int suppressed;  // the tooltip-suppressed control's position afterwards
};

struct Script {
  const char* name;
  std::vector<Step> steps;
  friend void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }
};

class TooltipScriptTest : public InputTest, public ::testing::WithParamInterface<Script> {};

// Position 0: A at (20, 30)-(80, 70) with tooltip "alpha"; 1: B at (90, 30)-(150, 70), "beta";
// 2: C at (20, 75)-(80, 95) without a tooltip.
TEST_P(TooltipScriptTest, ShowsTheTooltipOfTheControlUnderThePointer) {
  auto dialog = OpenFlagDialog(1);
  auto* a = new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
  auto* b = new InputBlock(dialog.get(), 51, ZARRect(90, 30, 150, 70), input);
  auto* c = new InputBlock(dialog.get(), 52, ZARRect(20, 75, 80, 95), input);
  a->SetTooltip(W(u"alpha"));
  b->SetTooltip(W(u"beta"));
  for (ZARControl* control : {static_cast<ZARControl*>(a), static_cast<ZARControl*>(b),
                              static_cast<ZARControl*>(c)})
    dialog->AddControl(control);
  bench_.MoveTo(kX + 190, kY + 95);
  bench_.Advance(1000);
  ZARTooltip& tip = *app().GetTooltip();
  int n = 0;
  for (const Step& s : GetParam().steps) {
    switch (s.act) {
      case Act::Move: bench_.MoveTo(kX + s.x, kY + s.y); break;
      case Act::Wait: bench_.Advance(static_cast<uint64_t>(s.x)); break;
      case Act::Click: bench_.Click(kX + s.x, kY + s.y); break;
      case Act::RightClick: bench_.Click(kX + s.x, kY + s.y, test::MouseButton::Right); break;
    }
    ++n;
    EXPECT_EQ(tip.IsTooltipDisplayed(), s.shown != -1) << "step " << n;
    EXPECT_EQ(dialog->GetTooltipControl(), s.shown) << "step " << n;
    EXPECT_EQ(dialog->GetTooltipSuppressedControl(), s.suppressed) << "step " << n;
  }
}

constexpr int kDelay = ZARWnd::kHoverDelay, kLife = ZARWnd::kTooltipLifetime;

const Script kScripts[] = {
    {"OpensAfterTheDelayAndClosesAfterItsLifetime",
     {{Act::Move, 30, 40, -1, -1},
      {Act::Wait, kDelay - 1, 0, -1, -1},
      {Act::Wait, 1, 0, 0, -1},
      {Act::Move, 35, 45, 0, -1},  // moves on the control keep it
      {Act::Wait, kLife, 0, -1, 0}}},
    {"LeavingTheControlClosesItAndTheNextOpensAtOnce",
     {{Act::Move, 70, 40, -1, -1},
      {Act::Wait, kDelay, 0, 0, -1},
      {Act::Move, 85, 40, -1, -1},   // between the two: closed
      {Act::Move, 100, 40, 1, -1},   // just closed: B's at once
      {Act::Move, 100, 80, -1, -1},  // off both: closed
      {Act::Wait, 400, 0, -1, -1},
      {Act::Move, 30, 40, -1, -1},   // the just-closed time is over: A waits its delay
      {Act::Wait, kDelay, 0, 0, -1}}},
    {"TimedOutStaysSuppressedUntilThePointerLeavesWithNothingOnScreen",
     {{Act::Move, 30, 40, -1, -1},
      {Act::Wait, kDelay, 0, 0, -1},
      {Act::Wait, kLife, 0, -1, 0},
      {Act::Move, 40, 50, -1, 0},
      {Act::Wait, kDelay, 0, -1, 0},  // on the same control: not again
      {Act::Move, 100, 85, -1, -1},   // off it, with no tooltip on screen: the suppression ends
      {Act::Move, 30, 40, -1, -1},
      {Act::Wait, kDelay, 0, 0, -1}}},
    {"APressClosesItAndSuppressesTheControlPressed",
     {{Act::Move, 30, 40, -1, -1},
      {Act::Wait, kDelay, 0, 0, -1},
      {Act::Click, 30, 40, -1, 0},
      {Act::Wait, kDelay, 0, -1, 0},
      {Act::Move, 32, 42, -1, 0},
      {Act::Wait, kDelay, 0, -1, 0},
      {Act::Move, 100, 40, -1, -1},  // onto B: its tooltip follows after the delay
      {Act::Wait, kDelay, 0, 1, -1}}},
    {"ARightPressClosesIt",
     {{Act::Move, 100, 40, -1, -1},
      {Act::Wait, kDelay, 0, 1, -1},
      {Act::RightClick, 100, 40, -1, 1}}},
    {"NoneOverAControlWithoutATooltipOrOverNoControl",
     {{Act::Move, 30, 85, -1, -1},
      {Act::Wait, kDelay, 0, -1, -1},
      {Act::Move, 180, 90, -1, -1},
      {Act::Wait, kDelay, 0, -1, -1}}},
};

INSTANTIATE_TEST_SUITE_P(Dialog, TooltipScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, WhileItsTooltipShowsTheControlAloneGetsTheMoves) {
  auto dialog = OpenFlagDialog(1);
  auto* under = new InputBlock(dialog.get(), 50, ZARRect(20, 30, 80, 70), input);
  auto* over = new InputBlock(dialog.get(), 51, ZARRect(20, 30, 80, 70), input);
  under->SetTooltip(W(u"under"));
  dialog->AddControl(under);
  dialog->AddControl(over);
  bench_.MoveTo(kX + 30, kY + 40);
  bench_.Advance(kDelay);
  ASSERT_EQ(dialog->GetTooltipControl(), 0) << "the topmost control with a tooltip";
  input->clear();
  bench_.MoveTo(kX + 31, kY + 41);
  EXPECT_EQ(Take(), "50 Move (31,41)");
  bench_.MoveTo(kX + 90, kY + 41);
  EXPECT_EQ(dialog->GetTooltipControl(), -1);
  EXPECT_EQ(Take(), "") << "the move that closed it reaches no control under the pointer";
}

}  // namespace
}  // namespace zar::dlgtest
