// A dialog run modally: created from the template with its owner disabled, running its own loop
// with the idle timer until EndDialog, then hidden, the owner enabled and active again, the
// window destroyed, and the value given to EndDialog returned.
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

class EndingDialog : public TestDialog {
 public:
  EndingDialog(int number, ZARWnd* owner, wndtest::ProbeWnd* watched)
      : TestDialog(number, owner), m_watched(watched) {}
  void InitDone() override {
    TestDialog::InitDone();
    SetTimer(kEndTimer, 30);
  }
  void OnZARTimer(unsigned id) override {
    if (id == kEndTimer) {
      KillTimer(kEndTimer);
      ownerEnabledInside = m_watched->IsWindowEnabled() != FALSE;
      modalInside = IsModal();
      EndDialog(7);
      return;
    }
    if (id == 2) ++idleSteps;
    TestDialog::OnZARTimer(id);
  }
  static constexpr int kEndTimer = 5;
  bool ownerEnabledInside = true;
  bool modalInside = false;
  int idleSteps = 0;

 private:
  wndtest::ProbeWnd* m_watched;
};

using ModalTest = DialogTest;

TEST_F(ModalTest, DoModalRunsUntilEndDialogAndReturnsItsValue) {
  wndtest::ProbeWnd owner;
  ASSERT_TRUE(owner.CreateTop(ZARRect(0, 0, 400, 300)));
  bench_.Pump();
  EndingDialog dialog(2, &owner, &owner);
  const uint64_t start = bench_.Now();
  EXPECT_EQ(dialog.DoModal(static_cast<int>(WS_POPUP)), 7);
  EXPECT_GE(bench_.Now() - start, 30u);
  EXPECT_TRUE(dialog.modalInside);
  EXPECT_FALSE(dialog.ownerEnabledInside) << "the owner is disabled while the dialog runs";
  EXPECT_GE(dialog.idleSteps, 1) << "the idle timer runs inside the loop";
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_FALSE(dialog.IsWindow()) << "the window is destroyed after the loop";
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(::GetActiveWindow(), owner.GetSafeHwnd());
  EXPECT_EQ(Joined(dialog.log), "InitDone");
}

}  // namespace
}  // namespace zar::dlgtest
