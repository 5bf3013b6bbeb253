// Shared pieces of the menu tests: the application on the fixture set zr/menus (menus 1 and 2,
// the accelerators, the default skin's fonts, pictures and strings) and a top-level window that
// answers commands and command updates from tables and updates its platform pop-ups as the
// frame window does (every item through a CCmdUI when the pop-up opens).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ZARApplication.h"
#include "menu/ZARCmdUI.h"
#include "menu/ZARMenu.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace zar::menutest {

inline const unsigned short* W(const char16_t* s) {
  return reinterpret_cast<const unsigned short*>(s);
}
inline std::u16string U(const ZARString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(s)),
                        static_cast<size_t>(s.GetLength()));
}

class MenuApp : public ZARApplication {
 public:
  MenuApp() : ZARApplication(ZARString("Menus"), "zr/menus") {}
  void LoadFile(const unsigned short* name) override { loaded.push_back(U(ZARString(name))); }
  bool CanCloseApplication() override { return true; }
  std::vector<std::u16string> loaded;
};

// Commands reach `commands`; those in `handled` are handled (and answer the probe). An update
// request for a command in `states` sets its enabled and check states (and text, if given).
class MenuHost : public ZARWnd {
 public:
  ~MenuHost() override { DestroyWindow(); }
  bool CreateAt(const ZARRect& rect) {
    if (!Create(nullptr, "menu host", static_cast<int>(WS_POPUP), rect)) return false;
    ShowWindow(SW_SHOW);
    return true;
  }
  struct State {
    bool enabled = true;
    int check = 0;
    const char16_t* text = nullptr;
  };
  bool OnZARCommand(int code, int id, void* data) override {
    if (code == kCommand) {
      commands.push_back(id);
      if (handled.count(id)) return true;
      return forwardToApp && AfxGetApp() && App()->ProcessZARMessage(code, id, data, true);
    }
    if (code == kUpdateCommand && data) {
      updates.push_back(id);
      auto it = states.find(id);
      if (it == states.end())
        return forwardToApp && App() && App()->ProcessZARMessage(code, id, data, true);
      ZARCmdUI* ui = static_cast<ZARCmdUI*>(data);
      ui->Enable(it->second.enabled);
      ui->SetCheck(it->second.check);
      if (it->second.text) ui->SetText(W(it->second.text));
      return true;
    }
    return false;
  }
  bool OnZARCommandProbe(int code, int id) override {
    probes.push_back(code);
    return code == kCommand && handled.count(id) != 0;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) UpdatePopup(reinterpret_cast<HMENU>(wParam));
    return ZARWnd::WindowProc(message, wParam, lParam);
  }
  void UpdatePopup(HMENU popup) {
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
      CCmdUI ui;
      ui.m_nID = GetMenuItemID(popup, i);
      ui.m_nIndex = static_cast<UINT>(i);
      ui.m_nIndexMax = static_cast<UINT>(count);
      ui.m_pMenu = CMenu::FromHandle(popup);
      if (ui.m_nID != 0 && ui.m_nID != 0xFFFFFFFFu) ui.DoUpdate(this, FALSE);
    }
  }

  std::vector<int> commands;
  std::vector<int> updates;
  std::vector<int> probes;
  std::set<int> handled;
  // Commands and updates no table answers go on to the application, as the frame sends them.
  bool forwardToApp = false;
  static ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }
  std::map<int, State> states;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<MenuApp>();
    ASSERT_EQ(app_->GetApplicationLanguage(), 1) << "the fixture set zr/menus is missing";
  }
  void TearDown() override { app_.reset(); }
  MenuApp& app() { return *app_; }

  test::Bench bench_;
  std::unique_ptr<MenuApp> app_;
};

}  // namespace zar::menutest
