// Check boxes and radio buttons: their cycles, groups and keys, driven through the dialog.
#include "controls/ZARCheckBoxCtrl.h"
#include "controls/ZARRadioButtonCtrl.h"
#include "render/ZARFont.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

class CheckTest : public ButtonTest {
 public:
  // A click in the middle of the control, the pointer coming in first.
  void Click(ZARDialog& dialog, int id) {
    const ZARRect r = dialog.GetDlgItemRect(id);
    const int x = (r.left + r.right) / 2 - 20, y = (r.top + r.bottom) / 2;
    Move(x, y);
    Down(dialog, x, y);
    Up(dialog, x, y);
    bench_.Pump();
  }
  // The check state of each control, in order.
  static std::string States(ZARDialog& dialog, std::initializer_list<int> ids) {
    std::string out;
    for (int id : ids) out += std::to_string(dialog.IsDlgButtonChecked(id));
    return out;
  }
};

TEST_F(CheckTest, CheckBoxesCycleThroughTheirStates) {
  struct Case {
    int id;
    const char* states;  // after each of four clicks
    const char* heard;   // the notifications of the four clicks
  } cases[] = {
      {40, "1010", "Message 1 40 0 true"},
      {41, "1201", "Message 1 41 0 true"},
  };
  auto dialog = Open(2);
  for (const Case& c : cases) {
    std::string states;
    for (int i = 0; i < 4; ++i) {
      const size_t mark = dialog->log.size();
      Click(*dialog, c.id);
      states += std::to_string(dialog->IsDlgButtonChecked(c.id));
      std::string heard = LogFrom(*dialog, mark);
      EXPECT_NE(heard.find(c.heard), std::string::npos) << c.id << " click " << i << ": " << heard;
    }
    EXPECT_EQ(states, c.states) << c.id;
  }
}

TEST_F(CheckTest, AThreeStateBoxNotifiesAtOnce) {
  auto dialog = Open(2);
  auto* box = Get<ZARCheckBoxCtrl>(*dialog, 41);
  ASSERT_TRUE(box->IsThreeState());
  const size_t mark = dialog->log.size();
  box->ButtonAction();
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 41 0 true") << "no idle step needed";
  // A two-state box waits for the idle step.
  Get<ZARCheckBoxCtrl>(*dialog, 40)->ButtonAction();
  EXPECT_EQ(LogFrom(*dialog, mark), "Message 1 41 0 true");
}

TEST_F(CheckTest, CheckBoxLooksDiffer) {
  auto dialog = Open(2);
  auto* box = Get<ZARCheckBoxCtrl>(*dialog, 40);
  const core::Image unchecked = Repainted(*dialog, 40);
  box->SetToggleDown(true);
  const core::Image checked = Repainted(*dialog, 40);
  box->SetToggleState(2);
  const core::Image indeterminate = Repainted(*dialog, 40);
  box->Enable(false);
  const core::Image disabled = Repainted(*dialog, 40);
  EXPECT_NE(unchecked, checked);
  EXPECT_NE(checked, indeterminate);
  EXPECT_NE(indeterminate, disabled);
  EXPECT_EQ(dialog->IsDlgButtonChecked(40), 2u);
}

TEST_F(CheckTest, AFrameCheckBoxTakesClicksOnItsTitleOnly) {
  auto dialog = Open(2);
  auto* frame = Get<ZARFrameCheckBoxCtrl>(*dialog, 45);
  const ZARRect title = frame->GetCheckBoxRect();
  EXPECT_EQ(title.left, 124) << "right of the frame's corner";
  EXPECT_EQ(title.top, 26);
  EXPECT_EQ(title.bottom, 26 + frame->GetFont()->GetFontHeight());
  EXPECT_LT(title.right, 250 - 4);
  // Inside the frame, off the title: the click goes on to the controls there.
  EXPECT_TRUE(frame->OnLButtonDown(0, ZARPoint(200, 100)));
  EXPECT_FALSE(frame->IsPressed());
  EXPECT_TRUE(frame->OnMouseMove(0, ZARPoint(200, 100)));
  EXPECT_EQ(dialog->GetCapture(), -1);
  // On the title: a button's click.
  const size_t mark = dialog->log.size();
  Move(title.left + 5, title.top + 5);
  EXPECT_EQ(dialog->GetCapture(), 45);
  Down(*dialog, title.left + 5, title.top + 5);
  EXPECT_TRUE(frame->IsPressed());
  // Leaving the title keeps the press (the capture goes).
  Move(200, 100);
  EXPECT_EQ(dialog->GetCapture(), -1);
  EXPECT_TRUE(frame->IsPressed());
  // A release back on the title is the click.
  Move(title.left + 5, title.top + 5);
  Up(*dialog, title.left + 5, title.top + 5);
  bench_.Pump();
  EXPECT_EQ(LogFrom(*dialog, mark),
            "Message 9 45 1 true; Message 9 45 0 true; Message 9 45 1 true; Message 1 45 0 true");
  EXPECT_EQ(dialog->IsDlgButtonChecked(45), 1u);
}

TEST_F(CheckTest, AFrameCheckBoxsStateChangeRepaintsItsTitleAlone) {
  auto dialog = Open(2);
  auto* frame = Get<ZARFrameCheckBoxCtrl>(*dialog, 45);
  const ZARRect r = dialog->GetDlgItemRect(45);
  const ZARRect title = frame->GetCheckBoxRect();
  const core::Image before = Shown(*dialog, r);
  dialog->CheckDlgButton(45, 1);
  bench_.Pump();
  const core::Image after = Shown(*dialog, r);
  ASSERT_EQ(before.pixels.size(), after.pixels.size());
  int changed = 0, outside = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      if (before.At(x, y) == after.At(x, y)) continue;
      ++changed;
      if (!title.PtInRect(ZARPoint(r.left + x, r.top + y))) ++outside;
    }
  EXPECT_GT(changed, 0) << "the check mark";
  EXPECT_EQ(outside, 0) << "the frame is drawn by full repaints only";
}

TEST_F(CheckTest, RadioGroupsEndAtOtherControlsAndWrapAroundTheList) {
  struct Case {
    int dialog;
    int select;
    const char* before;  // A B C
    const char* after;
  } cases[] = {
      // A, B, P, C: one group across the list's end.
      {3, 52, "110", "001"},
      {3, 50, "011", "100"},
      // A, B, P, C, Q: C alone.
      {4, 52, "110", "111"},
      {4, 51, "101", "011"},
  };
  for (const Case& c : cases) {
    auto dialog = Open(c.dialog);
    const int ids[3] = {50, 51, 52};
    for (int i = 0; i < 3; ++i)
      Get<ZARRadioButtonCtrl>(*dialog, ids[i])->SetToggleState(c.before[i] - '0');
    Click(*dialog, c.select);
    EXPECT_EQ(States(*dialog, {50, 51, 52}), c.after)
        << "dialog " << c.dialog << " selecting " << c.select;
  }
}

TEST_F(CheckTest, ClickingASelectedRadioButtonSendsNothing) {
  auto dialog = Open(3);
  Click(*dialog, 50);
  EXPECT_EQ(dialog->log.back(), "Message 1 50 0 true");
  const size_t mark = dialog->log.size();
  Click(*dialog, 50);
  EXPECT_EQ(LogFrom(*dialog, mark).find("Message 1"), std::string::npos);
  EXPECT_EQ(States(*dialog, {50, 51, 52}), "100");
}

TEST_F(CheckTest, CheckDlgButtonOnARadioButtonClearsItsGroupButHiddenMembersKeep) {
  auto dialog = Open(3);
  dialog->CheckDlgButton(50, 1);
  Get<ZARRadioButtonCtrl>(*dialog, 51)->SetToggleState(1);
  dialog->ShowDlgItem(51, false);
  dialog->CheckDlgButton(52, 1);
  EXPECT_EQ(States(*dialog, {50, 51, 52}), "011") << "the hidden B keeps its state";
}

TEST_F(CheckTest, TheWalkOfADialogOfRadioButtonsAloneEnds) {
  auto dialog = Open(5);
  dialog->CheckDlgButton(50, 1);
  dialog->CheckDlgButton(51, 1);
  EXPECT_EQ(States(*dialog, {50, 51, 52}), "010");
  Get<ZARRadioButtonCtrl>(*dialog, 52)->ButtonAction();
  EXPECT_EQ(States(*dialog, {50, 51, 52}), "001");
}

TEST_F(CheckTest, UpAndDownMoveTheSelectionAndTheFocus) {
  auto dialog = Open(5);
  dialog->CheckDlgButton(50, 1);
  ASSERT_TRUE(Get<ZARRadioButtonCtrl>(*dialog, 50)->SetFocus());
  struct Step {
    int key;
    const char* states;
    int focus;
  } steps[] = {
      {VK_DOWN, "010", 51}, {VK_DOWN, "001", 52}, {VK_DOWN, "100", 50},  // wraps
      {VK_UP, "001", 52},                                               // wraps back
  };
  for (const Step& step : steps) {
    bench_.KeyDown(step.key);
    bench_.KeyUp(step.key);
    EXPECT_EQ(States(*dialog, {50, 51, 52}), step.states);
    ASSERT_NE(dialog->GetFocusControl(), nullptr);
    EXPECT_EQ(dialog->GetFocusControl()->GetControlID(), step.focus);
  }
  EXPECT_EQ(dialog->log.back(), "Message 1 52 0 true");
  // Tab stops at the selected member alone.
  EXPECT_FALSE(Get<ZARRadioButtonCtrl>(*dialog, 50)->HandlesFocus());
  EXPECT_TRUE(Get<ZARRadioButtonCtrl>(*dialog, 52)->HandlesFocus());
}

}  // namespace
}  // namespace zar::btntest

namespace zar::btntest {
namespace {

TEST_F(CheckTest, ProgrammaticSelectorsAreToggleButtonsWithTheirAlignment) {
  auto dialog = Open(5);
  // A check box made by the program draws its label from the left whatever it is given.
  auto* box = new ZARCheckBoxCtrl(dialog.get(), 60, ZARRect(120, 10, 190, 24), 0, 2);
  dialog->AddControl(box);
  EXPECT_EQ(box->GetTextAlign(), 0);
  EXPECT_TRUE(box->IsToggle());
  // A radio button keeps its alignment.
  auto* radio = new ZARRadioButtonCtrl(dialog.get(), 61, ZARRect(120, 30, 190, 44), 0, 2);
  dialog->AddControl(radio);
  EXPECT_EQ(radio->GetTextAlign(), 2);
  EXPECT_TRUE(radio->IsToggle());
  EXPECT_EQ(dialog->IsDlgButtonChecked(61), 0u);
  // Last in the list, behind the check box: its group wraps to 50, 51 and 52 and ends at the
  // check box on its other side.
  dialog->CheckDlgButton(50, 1);
  dialog->CheckDlgButton(61, 1);
  EXPECT_EQ(States(*dialog, {50, 51, 52, 61}), "0001");
  dialog->CheckDlgButton(50, 1);
  EXPECT_EQ(States(*dialog, {50, 51, 52, 61}), "1000");
}

}  // namespace
}  // namespace zar::btntest
