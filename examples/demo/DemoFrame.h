// The demo's main window: a frame with the library's menu bar (menu 1), a tool bar docked at the
// top, a status bar with its panes and a progress run, and a view whose context menu is menu 2.
// The commands of the menus, the tool bar and the accelerators all go through the frame's
// routing to the application, which hands them to RunCommand.
#pragma once

#include "window/ZARDialog.h"
#include "window/ZARFrameWnd.h"

class ZARControlBar;
class ZARStatusBar;

namespace zar::demo {

class TDemoApplication;

// The frame's view: a child dialog whose right-button click (without a drag) opens its menu, the
// context menu.
class TDemoView : public ZARDialog {
 public:
  TDemoView(ZARFrameWnd* frame, TDemoApplication* app);
  ~TDemoView() override;
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;
  // The colour of the view's first label toggles between its own and blue.
  void ToggleColour();

 private:
  TDemoApplication* m_app;
  bool m_blue = false;
};

class TDemoFrame : public ZARFrameWnd {
 public:
  enum { kProgressTimer = 7, kProgressPeriod = 40, kProgressStep = 10, kProgressRange = 100 };

  explicit TDemoFrame(TDemoApplication* app);
  ~TDemoFrame() override;

  // The menu bar, the bars, the view and the icon.
  void FillFrame() override;
  void OnZARTimer(unsigned id) override;

  // A command of the frame: true when it is one (it ran).
  bool RunCommand(int id);
  // Whether the command is the frame's, and whether it may run now.
  static bool IsFrameCommand(int id);
  bool IsCommandEnabled(int id) const;
  // The check mark of View > Status bar and Tool bar: 1 while the bar shows.
  int GetCommandCheck(int id) const;

  ZARStatusBar* GetDemoStatusBar() const { return m_status; }
  ZARControlBar* GetToolBar() const { return m_toolBar; }
  TDemoView* GetView() const { return m_view; }
  bool IsProgressRunning() const { return m_progress >= 0; }
  int GetProgressRuns() const { return m_runs; }
  // The status bar's pane 0 as UTF-16.
  std::u16string GetStatusText();

 private:
  void ToggleBar(ZARControlBar* bar, int command);
  void StartProgress();
  void ShowMessageBoxes();

  TDemoApplication* m_app;
  ZARStatusBar* m_status = nullptr;
  ZARControlBar* m_toolBar = nullptr;
  TDemoView* m_view = nullptr;
  int m_progress = -1;  // the run's position; -1 while none runs
  int m_runs = 0;
};

}  // namespace zar::demo
