// What the targets that read one file of an application's resource set share: an application on
// the headless driver whose set is a private copy of one that zarrc built beside the target, so
// that each input can replace one of its files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ZARApplication.h"
#include "platform/headless/HeadlessDriver.h"
#include "menu/ZARMenu.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace zar::fuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

// Delivers what is queued (paints of the menu bar and the client area included).
inline void PumpMessages() {
  MSG msg;
  for (int n = 0; n < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A shown top-level window of the library for the menus the targets build.
inline ZARWnd* MakeMenuWindow() {
  ZARWnd* window = new ZARWnd();
  if (!window->Create(nullptr, "fuzz", static_cast<int>(WS_POPUP), ZARRect(0, 0, 320, 200)))
    Broken("the window cannot be created");
  window->ShowWindow(SW_SHOW);
  return window;
}

// Installs the menu on the window (which owns it then), measures and paints the bar, and
// takes it off again.
inline void ShowAsMenuBar(ZARWnd* window, ZARMenu* menu) {
  window->SetMenu(menu);
  DrawMenuBar(window->GetSafeHwnd());
  window->InvalidateRect(nullptr);
  PumpMessages();
  if (GetMenu(window->GetSafeHwnd()) != menu->GetWindowsMenu()) Broken("the bar is not the menu's");
  window->SetMenu(static_cast<ZARMenu*>(nullptr));
}

class FuzzApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// Copies the set `folder`/set.* beside the target to a folder of this process (removed at exit)
// and opens an application on the copy, on the headless driver. Returns the path of the copy's
// file with that extension, the one each input replaces; the application goes to *opened.
inline std::string OpenPrivateSet(const char* folder, const char* extension,
                                  FuzzApp** opened = nullptr) {
  setenv("ZAR_PLATFORM", "headless", 1);
  zar::headless::UseHeadless(true);
  static std::filesystem::path work;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path source = exe.parent_path() / folder;
  work = std::filesystem::temp_directory_path() /
         (std::string("zar-fuzz-") + folder + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
  });
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"})
    std::filesystem::copy_file(source / (std::string("set") + ext), work / (std::string("set") + ext),
                               std::filesystem::copy_options::overwrite_existing);
  static const unsigned short kName[] = {'F', 'u', 'z', 'z', 0};
  static FuzzApp* app = new FuzzApp(ZARString(kName), (std::string(folder) + "/set").c_str());
  if (!app->SetResource((work / "set").c_str())) Broken("the seed set does not open");
  if (opened) *opened = app;
  return (work / (std::string("set") + extension)).string();
}

}  // namespace zar::fuzz
