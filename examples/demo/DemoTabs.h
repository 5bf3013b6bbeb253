// The demo's tabbed dialog: a tab control whose pages hold their own controls, shown and hidden
// with the selected tab. The pages are the TAB blocks of dialog 4 in demo.zrc: a page is added
// there, with its controls inline, and their numbers here in DemoIds.h; the dialog itself needs
// no change for a page that only shows controls. The first page holds an up-down field with its
// arrow button, an up-down button and a slider that follow each other; the last one, "Tree", the
// tree of 3,072 nodes the list dialog shows too.
#pragma once

#include <string>
#include <vector>

#include "examples/demo/DemoPlayer.h"
#include "window/ZARDialog.h"

class ZARTabCtrl;

namespace zar::demo {

class TDemoApplication;

// Modeless; its close button hides it.
class TDemoTabsDialog : public ZARDialog {
 public:
  explicit TDemoTabsDialog(TDemoApplication* app);
  ~TDemoTabsDialog() override;
  void InitDone() override;
  void OnClose() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

  ZARTabCtrl* GetTabs();
  // The selected page's name ("" without the tab control).
  std::u16string GetSelectedPageName();
  // The value line under the up-down field.
  std::u16string GetValueText();

 private:
  void ShowValue();

  TDemoApplication* m_app;
};

// The scripted run's steps with the tabbed dialog: opened from the main dialog, its up-down
// field stepped by its arrow and by a key, its pages chosen by a click on a tab and by a key, a
// screenshot, the tree's page with a region opened by Right and its screenshot, closed.
std::vector<TDemoStep> TabsScript();

}  // namespace zar::demo
