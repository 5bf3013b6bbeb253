// The demo's OpenGL window played alone: with the headless renderer its cube turns, fills the
// client area and gets a new context at a new size (the steps check it); on a driver without
// OpenGL the dialog shows its note in place of the cube and the demo says so on its error output
// (the library's failure box is not asked for), and the steps go through all the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoOpenGL.h"
#include "examples/demo/DemoPlayer.h"
#include "platform/core/CoreInspect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/headless/testkit/Png.h"

namespace zar::demo {
namespace {

// The headless driver of a machine without OpenGL: every pixel format refused.
class NoOpenGLDriver : public headless::HeadlessDriver {
 public:
  bool glSupports(const GLFormat&) override { return false; }
};

struct Outcome {
  TDemoRunResult run;
  bool cube = false, note = false;
  std::vector<std::string> events;
};

// The OpenGL steps after the start; what the dialog held once they ran.
Outcome PlayOpenGLSteps(headless::HeadlessDriver& driver) {
  Outcome outcome;
  TDemoApplication app(ZAR_DEMO_RESOURCE);
  EXPECT_TRUE(app.HasResources());
  std::vector<TDemoStep> steps = {{"start", nullptr, nullptr}};
  for (TDemoStep& step : OpenGLScript()) steps.push_back(std::move(step));
  steps.push_back({"look at the dialog", nullptr, [&outcome](TDemoApplication& a) {
                     TDemoOpenGLDialog* dialog = a.GetOpenGLDialog();
                     if (!dialog) return std::string("no OpenGL window");
                     outcome.cube = dialog->GetCubeWnd() != nullptr;
                     outcome.note = dialog->IsDlgItemVisible(kOpenGLNote);
                     return std::string();
                   }});
  outcome.run = PlayDemoScript(app, driver, steps);
  outcome.events = app.GetEvents();
  return outcome;
}

bool RendererAvailable(headless::HeadlessDriver& driver) {
  platform::Driver::GLFormat format;
  format.doubleBuffer = true;
  format.depthBits = 32;
  return driver.glSupports(format);
}

TEST(DemoOpenGL, TheCubeTurnsAndFollowsTheDialogsSize) {
  test::Bench bench;
  if (!RendererAvailable(bench.driver()))
    GTEST_SKIP() << "no OpenGL renderer on the headless driver (libOSMesa.so.8)";
  const Outcome outcome = PlayOpenGLSteps(bench.driver());
  EXPECT_EQ(outcome.run.failure, "");
  EXPECT_TRUE(outcome.cube);
  EXPECT_FALSE(outcome.note);
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"open opengl", "close opengl"}));
  EXPECT_EQ(outcome.run.shots.size(), 3u);
}

TEST(DemoOpenGL, WithoutARendererTheNoteTakesTheCubesPlace) {
  test::Bench bench;
  core::ResetForTests();
  platform::InstallDriver(std::make_unique<NoOpenGLDriver>());
  core::ResetForTests();
  auto& driver = static_cast<headless::HeadlessDriver&>(platform::CurrentDriver());
  platform::ScreenInfo screen;
  screen.width = screen.workRight = 1280;
  screen.height = screen.workBottom = 800;
  driver.SetScreen(screen);
  testing::internal::CaptureStderr();
  const Outcome outcome = PlayOpenGLSteps(driver);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.run.failure, "");
  EXPECT_FALSE(outcome.cube);
  EXPECT_TRUE(outcome.note);
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"open opengl", "close opengl"}));
  EXPECT_NE(said.find("zardemo: no OpenGL renderer here"), std::string::npos) << said;
  ASSERT_EQ(outcome.run.shots.size(), 3u);
  test::SavePng(outcome.run.shots[2].second,
                std::string(ZAR_TEST_OUTPUT_DIR) + "/demo_opengl_without_renderer.png");
  headless::UseHeadless(true);
}

}  // namespace
}  // namespace zar::demo
