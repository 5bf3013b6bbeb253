// A combo box's drop-down list on a real X server: an override-redirect window that the server
// shows above its dialog while the list is open, and that a click outside takes away again.
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "controls/ZARComboBoxCtrl.h"
#include "window/ZARDialog.h"

namespace zar::x11test {
namespace {

class ComboApp : public ZARApplication {
 public:
  ComboApp() : ZARApplication(ZARString("X11 combo"), "zr/combo") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

using ComboX11Test = X11Test;

TEST_F(ComboX11Test, TheDropDownIsAnOverrideRedirectWindowAboveItsDialog) {
  ComboApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set combo is missing";
  auto dialog = std::make_unique<ZARDialog>(nullptr, 1);
  ASSERT_TRUE(dialog->Create(static_cast<int>(WS_POPUP)));
  auto* combo = dynamic_cast<ZARComboBoxCtrl*>(dialog->GetControlFromID(5));
  ASSERT_NE(combo, nullptr);
  for (const char16_t* item : {u"alpha", u"beta", u"gamma", u"delta"})
    combo->AddItem(reinterpret_cast<const unsigned short*>(item));
  Settle();
  ZARRect button;
  combo->GetButtonRect(&button);
  dialog->ClientToScreen(&button);
  user_->Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  Settle();
  ASSERT_TRUE(combo->IsListShown());
  TDialogList* dropDown = combo->GetDropDown();
  ASSERT_NE(dropDown, nullptr);
  const WindowFacts facts = user_->Facts(XWin(dropDown->GetSafeHwnd()));
  EXPECT_TRUE(facts.exists);
  EXPECT_TRUE(facts.overrideRedirect);
  EXPECT_TRUE(facts.mapped);
  ZARRect list, frame;
  dropDown->GetWindowRect(&list);
  dialog->GetWindowRect(&frame);
  EXPECT_EQ(facts.x, list.left);
  EXPECT_EQ(facts.y, list.top);
  ASSERT_GT(list.bottom, list.top);
  ASSERT_LT(list.top, frame.bottom) << "the list lies over the dialog";
  // Over the dialog the server shows the list's pixels, not the dialog's.
  const core::Image own = core::CaptureWindow(dropDown->GetSafeHwnd());
  const core::Image shown = user_->CaptureRoot(list.left, list.top, list.Width(), list.Height());
  ASSERT_EQ(own.width, shown.width);
  ASSERT_EQ(own.height, shown.height);
  int differing = 0;
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width; ++x) differing += (own.At(x, y) & 0xFFFFFF) != (shown.At(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
  // A click far outside closes the list and unmaps its window.
  user_->Click(frame.right + 200, frame.bottom + 100);
  Settle();
  EXPECT_FALSE(combo->IsListShown());
  EXPECT_FALSE(user_->Facts(XWin(dropDown->GetSafeHwnd())).mapped);
  dialog.reset();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
