// The demo's dialogs: the main dialog (every control family, tooltips, OK and Cancel, a button
// that runs a modal dialog and one that opens a resizable dialog), the modal dialog, and the
// resizable dialog whose controls follow its size.
#pragma once

#include <string>
#include <vector>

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
  std::u16string GetStatusText();
  // The modal dialog while it runs, else null.
  ZARDialog* GetModalDialog() { return m_modal; }

 private:
  void SetStatus(int stringId);
  void RunModalDialog();

  TDemoApplication* m_app;
  int m_lastModalResult = -1;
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
