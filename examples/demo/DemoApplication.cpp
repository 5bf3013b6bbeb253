#include "examples/demo/DemoApplication.h"

#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoDragDrop.h"
#include "examples/demo/DemoFrame.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoLists.h"
#include "examples/demo/DemoOpenGL.h"
#include "examples/demo/DemoTabs.h"
#include "menu/ZARCmdUI.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"

namespace zar::demo {

TDemoApplication::TDemoApplication(const char* resourceName)
    : ZARApplication(ZARString("ZarGui demo"), resourceName) {
  if (HasResources()) SetAppName(GetString(kStringAppName));
}

TDemoApplication::~TDemoApplication() { CloseDialogs(); }

namespace {

// The frame's place on the screen, and the main dialog's inside its view.
constexpr int kFrameWidth = 1120, kFrameHeight = 760;
constexpr int kMainDialogLeft = 24, kMainDialogTop = 60;

}  // namespace

bool TDemoApplication::InitZARInstance() {
  m_frame = new TDemoFrame(this);
  SetFrameWnd(m_frame);
  if (!m_frame || !m_frame->IsWindow()) return false;
  m_frame->SetWindowPos(nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOZORDER);
  m_frame->ShowWindow(SW_SHOW);
  return OpenMainDialog();
}

bool TDemoApplication::OpenMainDialog() {
  m_main = std::make_unique<TDemoMainDialog>(this);
  if (!m_main->Create(static_cast<int>(WS_POPUP))) {
    m_main.reset();
    return false;
  }
  // Over the frame's view, near its top-left corner.
  if (m_frame && m_frame->GetView()) {
    ZARRect view, own;
    m_frame->GetView()->GetWindowRect(&view);
    m_main->GetWindowRect(&own);
    m_main->SetWindowPos(nullptr, view.left + kMainDialogLeft, view.top + kMainDialogTop,
                         own.Width(), own.Height(), SWP_NOZORDER | SWP_NOSIZE);
  }
  return true;
}

void TDemoApplication::ShowMainDialog() {
  if (m_main && m_main->GetSafeHwnd()) {
    m_main->ShowWindow(SW_SHOW);
    m_main->SetFocus();
    return;
  }
  OpenMainDialog();
}

void TDemoApplication::FrameGone(TDemoFrame* frame) {
  if (m_frame == frame) m_frame = nullptr;
}

bool TDemoApplication::OnZARCommand(int code, int id, void* data) {
  if (m_frame && TDemoFrame::IsFrameCommand(id)) {
    if (code == kUpdateCommand) {
      if (auto* ui = static_cast<ZARCmdUI*>(data)) {
        ui->Enable(m_frame->IsCommandEnabled(id));
        if (id == kCommandToolBar || id == kCommandStatusBar) ui->SetCheck(m_frame->GetCommandCheck(id));
      }
      return true;
    }
    if (code == kCommand || code == kAction) return m_frame->RunCommand(id);
  }
  return ZARApplication::OnZARCommand(code, id, data);
}

bool TDemoApplication::OnZARCommandProbe(int code, int id) {
  if (TDemoFrame::IsFrameCommand(id) && (code == kCommand || code == kAction)) return true;
  return ZARApplication::OnZARCommandProbe(code, id);
}

TDemoResizableDialog* TDemoApplication::OpenResizableDialog() {
  if (!m_resizable || !m_resizable->GetSafeHwnd()) {
    m_resizable = std::make_unique<TDemoResizableDialog>(this);
    if (!m_resizable->Create(static_cast<int>(WS_POPUP))) return nullptr;
  } else {
    m_resizable->ShowWindow(SW_SHOW);
  }
  return m_resizable.get();
}

TDemoListsDialog* TDemoApplication::OpenListsDialog() {
  if (!m_lists || !m_lists->GetSafeHwnd()) {
    m_lists = std::make_unique<TDemoListsDialog>(this);
    if (!m_lists->Create(static_cast<int>(WS_POPUP))) return nullptr;
  } else {
    m_lists->ShowWindow(SW_SHOW);
  }
  return m_lists.get();
}

TDemoTabsDialog* TDemoApplication::OpenTabsDialog() {
  if (!m_tabs || !m_tabs->GetSafeHwnd()) {
    m_tabs = std::make_unique<TDemoTabsDialog>(this);
    if (!m_tabs->Create(static_cast<int>(WS_POPUP))) return nullptr;
  } else {
    m_tabs->ShowWindow(SW_SHOW);
  }
  return m_tabs.get();
}

TDemoDragDropDialog* TDemoApplication::OpenDragDropDialog() {
  if (!m_dragDrop || !m_dragDrop->GetSafeHwnd()) {
    m_dragDrop = std::make_unique<TDemoDragDropDialog>(this);
    if (!m_dragDrop->Create(static_cast<int>(WS_POPUP))) return nullptr;
  } else {
    m_dragDrop->ShowWindow(SW_SHOW);
  }
  return m_dragDrop.get();
}

TDemoOpenGLDialog* TDemoApplication::OpenOpenGLDialog() {
  Record("open opengl");
  if (!m_openGL || !m_openGL->GetSafeHwnd()) {
    m_openGL = std::make_unique<TDemoOpenGLDialog>(this);
    // The dialog's own drawing leaves the cube's window alone.
    if (!m_openGL->Create(static_cast<int>(WS_POPUP | WS_CLIPCHILDREN))) return nullptr;
  } else {
    m_openGL->Reopen();
  }
  return m_openGL.get();
}

int TDemoApplication::ExitInstance() {
  if (m_beforeClose) m_beforeClose();
  CloseDialogs();
  return ZARApplication::ExitInstance();
}

void TDemoApplication::CloseDialogs() {
  m_resizable.reset();
  m_lists.reset();
  m_tabs.reset();
  m_dragDrop.reset();
  m_openGL.reset();
  m_main.reset();
  if (m_frame) {
    // The loop has ended already: the frame's end must not ask for another quit.
    if (m_pMainWnd == m_frame) m_pMainWnd = nullptr;
    m_frame->DestroyWindow();  // which deletes it
  }
  m_frame = nullptr;
}

}  // namespace zar::demo
