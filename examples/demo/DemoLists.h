// The demo's list dialog: a sorted list box of 300 names given in no order, a multiple-selection
// list read from one string of the set, a line that says what is chosen, and a tree of 3,072
// nodes. Modeless, opened from the main dialog; its close button and Close hide it.
#pragma once

#include <string>
#include <vector>

#include "examples/demo/DemoPlayer.h"
#include "window/ZARDialog.h"

class ZARListBoxCtrl;
class ZARTreeListBox;

namespace zar::demo {

class TDemoApplication;

class TDemoListsDialog : public ZARDialog {
 public:
  // The names of the sorted list, as they are added (not in order).
  static std::vector<std::u16string> Names();

  explicit TDemoListsDialog(TDemoApplication* app);
  ~TDemoListsDialog() override;
  void InitDone() override;
  void OnClose() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

  ZARListBoxCtrl* GetList(int id);
  // The line under the lists.
  std::u16string GetChoiceText();

 private:
  void ShowChoice();

  TDemoApplication* m_app;
};

// The demo's tree of 3,072 nodes: 12 regions of 15 towns of 16 streets, all closed. The list
// dialog and the tabbed dialog's page "Tree" show it.
void FillRegionTree(ZARTreeListBox* tree);

// The scripted run's steps with the list dialog: opened from the main dialog, a click, keys, the
// wheel and Control+clicks, a screenshot, closed.
std::vector<TDemoStep> ListsScript();

}  // namespace zar::demo
