// Shared by the demo's tests on the X server: the demo application started on the test's
// driver (its frame and main dialog open), and its loop run until quiet.
#pragma once

#include <memory>

#include "X11Fixture.h"
#include "examples/demo/DemoApplication.h"

namespace zar::x11test {

class DemoAppX11Test : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_ = std::make_unique<demo::TDemoApplication>(ZAR_DEMO_RESOURCE);
    ASSERT_TRUE(app_->HasResources()) << "the demo's set " << ZAR_DEMO_RESOURCE << " is missing";
    ASSERT_TRUE(app_->InitInstance());
    Settle();
  }
  void TearDown() override {
    if (app_) app_->CloseDialogs();
    app_.reset();
    X11Test::TearDown();
  }
  // The server's events taken and dispatched, and the controls' delayed notifications delivered
  // as the idle steps of a running loop deliver them.
  void Run() {
    Settle();
    while (app_->ProcessWindowMessage(nullptr)) Settle();
  }

  std::unique_ptr<demo::TDemoApplication> app_;
};

}  // namespace zar::x11test
