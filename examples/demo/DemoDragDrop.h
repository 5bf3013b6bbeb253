// The demo's drag-and-drop dialog: names dragged from one list box into another (a format of
// the demo's own, the dragged block holding the name), a menu icon button with the context
// menu, and an expandable icon button whose strip offers three tools. Modeless, opened by the
// scripted run (and the application's OpenDragDropDialog); its close button hides it.
#pragma once

#include <string>
#include <vector>

#include "examples/demo/DemoPlayer.h"
#include "window/ZARDialog.h"

class ZARListBoxCtrl;

namespace zar::demo {

class TDemoApplication;

class TDemoDragDropDialog : public ZARDialog {
 public:
  explicit TDemoDragDropDialog(TDemoApplication* app);
  ~TDemoDragDropDialog() override;
  // The record's list boxes become the drag source and the drop target.
  void InitDone() override;
  void OnClose() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

  ZARListBoxCtrl* GetList(int id);
  // The line that says what happened last.
  std::u16string GetStatusText();

 private:
  void SetStatus(const std::u16string& text);

  TDemoApplication* m_app;
};

// The names a drop can carry: the text of the block, at most this many units; the block may
// come from anywhere, so its size bounds every read.
std::u16string DroppedName(void* handle);
constexpr int kMaxDroppedName = 200;

// The scripted run's steps: the dialog opened, a name dragged from one list to the other, a
// command from the menu icon button's menu, a tool chosen from the expandable button's strip.
std::vector<TDemoStep> DragDropScript();

}  // namespace zar::demo
