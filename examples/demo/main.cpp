// The demo host: a ZarGui application whose resource set (zardemo.zr* beside the program,
// compiled from demo.zrc over the default skin) describes a main dialog with every control
// family the library has, a modal dialog opened from a button, and a resizable dialog.
//
//   zardemo [--seconds N] [--screenshot FILE]
//
// With a display it opens real windows and a person uses them until the main dialog is closed
// (OK, Cancel, the close button) or N seconds have passed; the screenshot is then what the
// display shows. Without one (or with ZAR_PLATFORM=headless) it plays its scripted run of input
// on the virtual clock, checking each step, and writes a screenshot of each stage beside FILE
// (FILE's name with -start, -main … before its extension) and FILE itself at the end. A bad
// argument gets the usage and status 2; a step that does not do what it should, status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "examples/common/ExampleOptions.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoPlayer.h"
#include "examples/demo/DemoScript.h"
#include "platform/driver.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"

namespace {

using zar::demo::TDemoApplication;

// FILE with "-name" before its extension.
std::string ShotPath(const std::string& file, const std::string& name) {
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return file + "-" + name;
  return file.substr(0, dot) + "-" + name + file.substr(dot);
}

bool Save(const zar::core::Image& image, const std::string& path) {
  if (zar::test::SavePng(image, path)) return true;
  std::fprintf(stderr, "zardemo: cannot write %s\n", path.c_str());
  return false;
}

int RunHeadless(TDemoApplication& app, zar::headless::HeadlessDriver& driver,
                const zar::examples::ExampleOptions& options) {
  const uint64_t minimumMs =
      options.seconds > 0 ? static_cast<uint64_t>(options.seconds) * 1000 : 0;
  const zar::demo::TDemoRunResult run =
      zar::demo::PlayDemoScript(app, driver, zar::demo::DemoScript(), minimumMs);
  if (run.shots.empty()) {
    std::fprintf(stderr, "zardemo: the scripted run took no screenshot\n");
    return 1;
  }
  // The screen at the end is FILE; every stage goes beside it.
  if (!Save(run.shots.back().second, options.screenshot)) return 1;
  for (const auto& [name, image] : run.shots)
    if (!Save(image, ShotPath(options.screenshot, name))) return 1;
  if (!run.failure.empty()) {
    std::fprintf(stderr, "zardemo: the scripted run went wrong at %s\n", run.failure.c_str());
    return 1;
  }
  std::printf("zardemo: headless driver, %zu steps in %llu virtual ms, %zu screenshots, "
              "screenshot written to %s\n",
              zar::demo::DemoScript().size(), static_cast<unsigned long long>(run.virtualMs),
              run.shots.size(), options.screenshot.c_str());
  return run.exitCode;
}

// What the display shows (the root window) while the windows are still there: taken when the
// time is up, so that a menu open then is in it, or when the user ends the demo.
zar::core::Image g_screen;
bool g_screenTaken = false;

int RunOnDisplay(TDemoApplication& app, const char* driverName,
                 const zar::examples::ExampleOptions& options) {
  if (options.seconds > 0)
    ::SetTimer(nullptr, 0, static_cast<UINT>(options.seconds) * 1000,
               [](HWND, UINT, UINT_PTR, DWORD) {
                 if (!g_screenTaken) g_screen = zar::core::CaptureDisplay();
                 g_screenTaken = true;
                 ::PostQuitMessage(0);
               });
  zar::core::Image& screen = g_screen;
  app.SetBeforeClose([&] {
    if (!g_screenTaken) screen = zar::core::CaptureDisplay();
    g_screenTaken = true;
  });
  const int code = app.Start(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  if (code != 0) return code;
  if (!Save(screen, options.screenshot)) return 1;
  std::printf("zardemo: %s driver, screenshot written to %s\n", driverName,
              options.screenshot.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zar::examples::ExampleOptions options;
  const int status = zar::examples::ParseExampleOptions(
      argc, argv, "zardemo", "zardemo.png",
      "play their scripted run and stay open for what is left of N virtual seconds", &options);
  if (status >= 0) return status;

  auto& driver = zar::platform::CurrentDriver();
  auto* headless = dynamic_cast<zar::headless::HeadlessDriver*>(&driver);
  TDemoApplication app;
  // The set that did not open has said why; its quit ends the loop at once.
  if (!app.HasResources()) return TDemoApplication::kMissingResourcesExitCode;
  return headless ? RunHeadless(app, *headless, options) : RunOnDisplay(app, driver.name(), options);
}
