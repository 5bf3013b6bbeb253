// The demo's dialogs: the main dialog (every control family, tooltips, OK and Cancel, a button
// that runs a modal dialog, one that opens a resizable dialog and one that opens the tabbed
// dialog of DemoTabs.h), the modal dialog, and the resizable dialog whose controls follow its
// size.
#pragma once

#include <string>
#include <vector>

#include "examples/demo/DemoIds.h"
#include "window/ZARDialog.h"

namespace zar::demo {

class TDemoApplication;

// Ends the program: OK, Cancel and the close button each post the quit.
class TDemoMainDialog : public ZARDialog {
 public:
  explicit TDemoMainDialog(TDemoApplication* app);
  ~TDemoMainDialog() override;

  void InitDone() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

  // The result of the last modal run (-1 before the first), and the status line's text.
  int GetLastModalResult() const { return m_lastModalResult; }
  std::u16string GetStatusText() { return GetItemText(kStatusLabel); }
  std::u16string GetItemText(int id);
  // The auto-repeat button's steps counted so far.
  int GetRepeatCount() const { return m_repeatCount; }
  // The modal dialog while it runs, else null.
  ZARDialog* GetModalDialog() { return m_modal; }

 private:
  void SetStatus(int stringId);
  // The string with its %s replaced by the argument.
  void SetItemText(int id, int stringId, const std::u16string& argument);
  std::u16string String(int id);
  void RunModalDialog();
  // A button's action or step: true when it was one of the main dialog's.
  bool OnAction(int code, int id, void* data);

  TDemoApplication* m_app;
  int m_lastModalResult = -1;
  int m_repeatCount = 0;
  ZARDialog* m_modal = nullptr;
};

// OK ends its run with 1, Cancel (the bar's button, Escape or the close request) with 2.
class TDemoModalDialog : public ZARDialog {
 public:
  TDemoModalDialog(ZARWnd* parent, TDemoApplication* app);
  ~TDemoModalDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;

 private:
  TDemoApplication* m_app;
};

// Modeless; its close button hides it.
class TDemoResizableDialog : public ZARDialog {
 public:
  explicit TDemoResizableDialog(TDemoApplication* app);
  ~TDemoResizableDialog() override;
  void OnClose() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

 private:
  TDemoApplication* m_app;
};

}  // namespace zar::demo
