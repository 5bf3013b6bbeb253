// The passive controls and groups on a dialog shown by the X11 driver: the server shows exactly
// what the headless rendering's golden image holds.
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "platform/headless/testkit/Png.h"
#include "window/ZARDialog.h"

namespace zar::x11test {
namespace {

class PassiveApp : public ZARApplication {
 public:
  PassiveApp() : ZARApplication(ZARString("X11 passive controls"), "zr/passive_controls") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

using PassiveControlsTest = X11Test;

TEST_F(PassiveControlsTest, LabelsPicturesFramesAndGroupsLookAsOnTheHeadlessScreen) {
  PassiveApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set passive_controls is missing";
  auto dialog = std::make_unique<ZARDialog>(nullptr, 1);
  ASSERT_TRUE(dialog->Create(static_cast<int>(WS_POPUP)));
  Settle();
  ZARRect r;
  dialog->GetWindowRect(&r);
  ASSERT_EQ(r, ZARRect(20, 20, 340, 282));
  const core::Image shown = user_->CaptureRoot(r.left, r.top, r.Width(), r.Height());
  EXPECT_EQ(test::CompareWithGolden(shown, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "passive_controls"),
            "");
  dialog.reset();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
