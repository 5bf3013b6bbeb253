// Icon and double icon buttons: their second actions, their pictures by look, and records whose
// picture numbers, placements, fonts and alignments do not exist.
#include "controls/ZARCheckBoxCtrl.h"
#include "controls/ZARIconButtonCtrl.h"
#include "controls/ZARRadioButtonCtrl.h"
#include "controls/ZARTextButtonCtrl.h"
#include "render/ZARPicture.h"
#include "tests/controls/ButtonTestSupport.h"

namespace zar::btntest {
namespace {

// The tests open dialog 6 or 9, move the bench's pointer over a button, press and release, and
// compare the dialog's log, the button's getters or the painted images. The log keeps growing, so
// a test notes its size just before the step it cares about and reads only what came after. Images
// are compared with one another and not with stored ones, so the checks do not depend on
// particular pictures.
constexpr unsigned kShift = 0x4, kCtrl = 0x8;

TEST_F(ButtonTest, ADoubleIconButtonChoosesItsSecondAction) {
  struct Case {
    const char* what;
    unsigned flags;
    bool right;
    // Milliseconds between press and release; 0 leaves the clock alone. The pair 499 and 500
    // brackets the hold time that turns a press into the second action.
    int holdMs;
    // Each text must start with "Message " and the event number, because the toggle check below
    // reads character 8: '1' means the primary action ran alone, '9' that the second action came
    // first.
    const char* heard;  // after the pointer has entered
  } cases[] = {
      {"a click", 0, false, 0, "Message 1 72 0 true"},
      {"a Shift click", kShift, false, 0, "Message 9 500 1 true; Message 1 500 0 true"},
      {"a Ctrl click", kCtrl, false, 0, "Message 9 500 1 true; Message 1 500 0 true"},
      {"a click held 499 ms", 0, false, 499, "Message 1 72 0 true"},
      {"a click held 500 ms", 0, false, 500, "Message 9 500 1 true; Message 1 500 0 true"},
      {"the right button", 0, true, 0, "Message 9 500 1 true; Message 1 500 0 true"},
  };
  for (const Case& c : cases) {
    auto dialog = Open(6);
    auto* button = Get<ZARDoubleIconButtonCtrl>(*dialog, 72);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSecondAction(), 500);
    Move(110, 20);
    const size_t mark = dialog->log.size();
    Down(*dialog, 110, 20, c.flags, c.right);
    if (c.holdMs) bench_.Advance(c.holdMs);
    // The release carries no modifier flags, so the second action must have been chosen from the
    // flags of the press.
    Up(*dialog, 110, 20, 0, c.right);
    EXPECT_EQ(LogFrom(*dialog, mark), c.heard) << c.what;
    EXPECT_EQ(button->GetButtonState(), ZARDoubleIconButtonCtrl::DoubleIdle) << c.what;
    // The primary action flips the toggle state; the second leaves it.
    EXPECT_EQ(button->IsToggleDown(), c.heard[8] == '1' ? 1 : 0) << c.what;
    // Leaves the button, so that the next case's move to (110, 20) enters it anew.
    Move(300, 300);
  }
}

TEST_F(ButtonTest, ADoubleIconButtonReleasedOutsideOrLeftDoesNothing) {
  auto dialog = Open(6);
  auto* button = Get<ZARDoubleIconButtonCtrl>(*dialog, 72);
  Move(110, 20);
  Down(*dialog, 110, 20);
  // Taken after the press this time, so only what the release logs is compared.
  size_t mark = dialog->log.size();
  // Handed straight to the button: moving the pointer out first would already have disarmed it,
  // and the release point itself would go untested.
  button->OnLButtonUp(0, ZARPoint(300, 300));
  EXPECT_EQ(LogFrom(*dialog, mark), "");
  // The right release runs only an armed second action.
  Down(*dialog, 110, 20);
  mark = dialog->log.size();
  Up(*dialog, 110, 20, 0, true);
  EXPECT_EQ(LogFrom(*dialog, mark), "") << "the right release leaves a primary action";
  Down(*dialog, 110, 20);
  Move(300, 300);
  EXPECT_EQ(button->GetButtonState(), ZARDoubleIconButtonCtrl::DoubleIdle) << "leaving disarms";
  mark = dialog->log.size();
  // 600 ms is past the 500 ms hold, so a timer still running would have logged the second action.
  bench_.Advance(600);
  EXPECT_EQ(LogFrom(*dialog, mark), "") << "and stops the hold timer";
}

TEST_F(ButtonTest, AnIconWithTwoPartsShowsPartOneOnHover) {
  auto dialog = Open(6);
  auto* button = Get<ZARIconButtonCtrl>(*dialog, 70);
  EXPECT_EQ(button->GetIconPartCount(), 2);
  EXPECT_EQ(button->GetFramePictureID(), -1);
  const core::Image plain = Repainted(*dialog, 70);
  Move(20, 20);
  const core::Image hover = ShownControl(*dialog, 70);
  Down(*dialog, 20, 20);
  const core::Image pressed = ShownControl(*dialog, 70);
  EXPECT_NE(plain, hover);
  EXPECT_EQ(plain, pressed) << "no third part: the pressed look is part 0";
}

TEST_F(ButtonTest, APlacementGivesTheFrameAndOverlay) {
  auto dialog = Open(6);
  EXPECT_EQ(Get<ZARIconButtonCtrl>(*dialog, 71)->GetFramePictureID(), 101);
  EXPECT_EQ(Get<ZARIconButtonCtrl>(*dialog, 71)->GetPlacement(), 4);
  // ChangePicture keeps the frame with -2 and the cached part count.
  auto* button = Get<ZARIconButtonCtrl>(*dialog, 70);
  button->ChangePicture(52, -2);
  EXPECT_EQ(button->GetPictureID(), 52);
  // -1 is the value this button had before the call; had -2 been stored as a picture number, it
  // would show here.
  EXPECT_EQ(button->GetFramePictureID(), -1);
  EXPECT_EQ(button->GetIconPartCount(), 2);
  button->ChangePicture(52, 56);
  EXPECT_EQ(button->GetFramePictureID(), 56);
}

TEST_F(ButtonTest, RecordsWithNumbersThatDoNotExistLoadAndDrawNothingMissing) {
  auto dialog = Open(9);
  // A bad number must cost neither its own control nor the ones after it, so all eight ids are
  // expected.
  EXPECT_EQ(Ids(*dialog), "90 91 92 93 94 95 96 97");
  // Establishes that 99999 names no picture, which the frame check below relies on.
  EXPECT_FALSE(ZARPicture(99999, 0).IsLoaded());
  auto* noPlacement = Get<ZARIconButtonCtrl>(*dialog, 91);
  EXPECT_EQ(noPlacement->GetPlacement(), 0) << "placement 15 draws as 0";
  EXPECT_EQ(noPlacement->GetFramePictureID(), 99999) << "and keeps the record's frame";
  EXPECT_EQ(Get<ZARIconButtonCtrl>(*dialog, 92)->GetFramePictureID(), 105) << "placement 8";
  EXPECT_EQ(Get<ZARTextButtonCtrl>(*dialog, 93)->GetTextAlign(), 1) << "the default alignment";
  EXPECT_EQ(Get<ZARCheckBoxCtrl>(*dialog, 94)->GetTextAlign(), 0);
  // Every look of every control paints without touching what is not there.
  for (int i = 0; i < dialog->GetControlCount(); ++i) {
    ZARControl* control = dialog->GetControlAt(i);
    ZARRect r;
    control->GetControlRect(&r);
    Move(r.left + 3, r.top + 3);
    Down(*dialog, r.left + 3, r.top + 3);
    Up(*dialog, r.left + 3, r.top + 3);
    // Disabling comes after the hover, press and release, so those act on the control as it was
    // loaded; the forced redraw and the pump then cover the disabled look.
    control->Enable(false);
    control->MarkForFullRedraw();
    bench_.Pump();
    Move(300, 300);
  }
  // An icon button without any picture leaves the dialog's background alone.
  const ZARRect r = dialog->GetDlgItemRect(90);
  dialog->ShowDlgItem(90, false);
  bench_.Pump();
  const core::Image background = Shown(*dialog, r);
  dialog->ShowDlgItem(90, true);
  // The loop above disabled every control, so 90 is enabled again before its look is compared with
  // the bare background.
  dialog->EnableDlgItem(90, true);
  bench_.Pump();
  EXPECT_EQ(Shown(*dialog, r), background);
}

TEST_F(ButtonTest, TheIconButtonsTooltipIsItsOwnOffAControlBar) {
  auto dialog = Open(6);
  auto* button = Get<ZARDoubleIconButtonCtrl>(*dialog, 72);
  EXPECT_TRUE(button->GetTooltip().IsEmpty()) << "no control bar, no menu tooltip";
  button->SetTooltip(dlgtest::W(u"Mine"));
  EXPECT_EQ(button->GetTooltip(), ZARString("Mine"));
}

}  // namespace
}  // namespace zar::btntest
