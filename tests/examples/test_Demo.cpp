// The demo host's scripted run, played headless on the demo's own resource set: every step does
// what it should, the run ends through the main dialog, and the main dialog looks as its golden
// does. The player itself names the step that went wrong.
#include <gtest/gtest.h>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoPlayer.h"
#include "examples/demo/DemoScript.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/headless/testkit/Png.h"

namespace zar::demo {
namespace {

class DemoTest : public ::testing::Test {
 protected:
  test::Bench bench_;
  TDemoApplication app_{ZAR_DEMO_RESOURCE};
};

TEST_F(DemoTest, ScriptedRunPlaysThroughAndShowsTheMainDialogAsItsGolden) {
  ASSERT_TRUE(app_.HasResources());
  const TDemoRunResult run = PlayDemoScript(app_, bench_.driver(), DemoScript());
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.exitCode, 0);
  // What the user did reached the dialogs' handlers in this order.
  const std::vector<std::string> expected = {
      "check 110 1", "check 111 1", "check 111 2", "radio 122", "radio 121", "icon button",
      "open modal",  "modal 1",     "open resizable", "close resizable", "open lists", "close lists",
      "open tabs", "page About", "page Numbers", "page Tree", "close tabs",
      // The tabbed dialog's page of text fields.
      "open tabs", "page Text", "close tabs",
      // Drag and drop: a name, the menu icon button's menu, the expandable button's strip.
      "dropped Barbara", "command 1012", "tool 512", "close drag and drop",
      // The frame: the tool bar's button, Ctrl+P, View > Tool bar, Tools > Run progress, the
      // view's context menu, Alt+V T.
      "progress", "progress done", "progress", "progress done", "hide 1022", "progress",
      "progress done", "view colour", "show 1022",
      // The OpenGL window from the Tools menu, closed by Escape.
      "open opengl", "close opengl", "OnOK main"};
  EXPECT_EQ(app_.GetEvents(), expected);
  std::vector<std::string> names;
  for (const auto& shot : run.shots) names.push_back(shot.first);
  EXPECT_EQ(names, (std::vector<std::string>{"start", "tooltip", "main", "modal", "resized",
                                             "lists", "tabs", "tree", "text", "combo", "dragdrop", "strip",
                                             "progress", "menu",
                                             "frame", "opengl", "opengl_turned",
                                             "opengl_resized", "end"}));
  ASSERT_FALSE(run.mainDialog.pixels.empty()) << "no screenshot named main";
  EXPECT_EQ(test::CompareWithGolden(run.mainDialog, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "demo_main_dialog"),
            "");
}

TEST_F(DemoTest, APlayerNamesTheStepThatWentWrongAndEndsTheRun) {
  ASSERT_TRUE(app_.HasResources());
  int checked = 0;
  const std::vector<TDemoStep> steps = {
      {"look", nullptr, [&](TDemoApplication&) { ++checked; return std::string(); }},
      {"wait", [](TDemoPlayer& p) { p.Wait(250); }, nullptr},
      {"expect a second main dialog", nullptr,
       [&](TDemoApplication&) { ++checked; return std::string("there is only one"); }},
      {"never played", nullptr, [&](TDemoApplication&) { ++checked; return std::string(); }},
  };
  const TDemoRunResult run = PlayDemoScript(app_, bench_.driver(), steps);
  EXPECT_EQ(run.failure, "step 3 (expect a second main dialog): there is only one");
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(run.virtualMs, 250u);
  // The run ended through its loop, with the dialogs closed before the framework ended.
  EXPECT_EQ(app_.GetMainDialog(), nullptr);
}

TEST_F(DemoTest, ARunStaysOpenForTheTimeAsked) {
  const TDemoRunResult run =
      PlayDemoScript(app_, bench_.driver(), {{"look", nullptr, nullptr}}, 3000);
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.virtualMs, 3000u);
}

}  // namespace
}  // namespace zar::demo
