// The demo's application object: its resource set is zardemo.zr* beside the program (compiled
// from demo.zrc at build time), its start-up makes the frame (the main window: menu bar, tool
// bar, status bar, view) and opens the controls dialog over it, it runs the frame's commands
// from the menus, the tool bar and the accelerators (Ctrl+D, Ctrl+P and the others), and it keeps
// the log of what the user did, which the scripted run checks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZARApplication.h"

namespace zar::demo {

class TDemoListsDialog;
class TDemoFrame;
class TDemoDragDropDialog;
class TDemoMainDialog;
class TDemoOpenGLDialog;
class TDemoResizableDialog;
class TDemoTabsDialog;

class TDemoApplication : public ZARApplication {
 public:
  // With the resource name (null: the set beside the program under its own name).
  explicit TDemoApplication(const char* resourceName = nullptr);
  ~TDemoApplication() override;

  // The language word of the demo's set: anything else means the set did not open.
  static constexpr int kLanguage = 1;
  bool HasResources() const { return GetApplicationLanguage() == kLanguage; }

  // Makes the frame, the main window, and opens the main dialog over its view.
  bool InitZARInstance() override;
  // The frame's commands (from its menus, its bars and the accelerators), their states and
  // their probes.
  bool OnZARCommand(int code, int id, void* data) override;
  bool OnZARCommandProbe(int code, int id) override;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }

  TDemoMainDialog* GetMainDialog() { return m_main.get(); }
  // The frame while its window lives (its window's end deletes it), else null.
  TDemoFrame* GetFrame() { return m_frame; }
  void FrameGone(TDemoFrame* frame);
  // Shows the main dialog again, or opens it anew when it has gone.
  void ShowMainDialog();
  // The resizable dialog, opened (or shown again) on request; null before the first request.
  TDemoResizableDialog* GetResizableDialog() { return m_resizable.get(); }
  TDemoResizableDialog* OpenResizableDialog();
  // The list dialog, the same way.
  TDemoListsDialog* GetListsDialog() { return m_lists.get(); }
  // The drag-and-drop dialog, opened (or shown again) on request.
  TDemoDragDropDialog* GetDragDropDialog() { return m_dragDrop.get(); }
  TDemoDragDropDialog* OpenDragDropDialog();
  TDemoListsDialog* OpenListsDialog();
  // The tabbed dialog, likewise.
  TDemoTabsDialog* GetTabsDialog() { return m_tabs.get(); }
  TDemoTabsDialog* OpenTabsDialog();
  // The OpenGL window (Tools > OpenGL window), likewise.
  TDemoOpenGLDialog* GetOpenGLDialog() { return m_openGL.get(); }
  TDemoOpenGLDialog* OpenOpenGLDialog();
  // Destroys the dialogs; before the framework ends.
  // Destroys the dialogs and the frame; before the framework ends.
  void CloseDialogs();
  // When the loop has ended: the callback given here (while the dialogs still show), then the
  // dialogs are closed.
  int ExitInstance() override;
  void SetBeforeClose(std::function<void()> callback) { m_beforeClose = std::move(callback); }

  // What happened, one line per event, in order ("OnOK main", "modal 1" …).
  void Record(const std::string& event) { m_events.push_back(event); }
  const std::vector<std::string>& GetEvents() const { return m_events; }

 private:
  bool OpenMainDialog();

  TDemoFrame* m_frame = nullptr;
  std::unique_ptr<TDemoMainDialog> m_main;
  std::unique_ptr<TDemoResizableDialog> m_resizable;
  std::unique_ptr<TDemoListsDialog> m_lists;
  std::unique_ptr<TDemoTabsDialog> m_tabs;
  std::unique_ptr<TDemoDragDropDialog> m_dragDrop;
  std::unique_ptr<TDemoOpenGLDialog> m_openGL;
  std::vector<std::string> m_events;
  std::function<void()> m_beforeClose;
};

}  // namespace zar::demo
