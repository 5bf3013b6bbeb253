// A dialog of the library loaded by number from its resource set and shown by the X11 driver:
// the server shows exactly what the headless rendering's golden image holds.
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "app/ZARApplication.h"
#include "platform/headless/testkit/Png.h"
#include "window/ZARDialog.h"

namespace zar::x11test {
namespace {

class DialogApp : public ZARApplication {
 public:
  DialogApp() : ZARApplication(ZARString("X11 dialog"), "zr/dialogs") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

using DialogTest = X11Test;

TEST_F(DialogTest, ADialogFromTheResourceSetLooksAsOnTheHeadlessScreen) {
  DialogApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set dialogs is missing";
  auto dialog = std::make_unique<ZARDialog>(nullptr, 2);
  ASSERT_TRUE(dialog->Create(static_cast<int>(WS_POPUP)));
  Settle();
  ZARRect r;
  dialog->GetWindowRect(&r);
  ASSERT_EQ(r, ZARRect(40, 30, 240, 130));
  const core::Image shown = user_->CaptureRoot(r.left, r.top, r.Width(), r.Height());
  EXPECT_EQ(test::CompareWithGolden(shown, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "dialog_title"),
            "");
  dialog.reset();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
