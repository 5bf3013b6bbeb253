// ZARDialog: creation from the built-in template, the modal run and its end. While a modal
// dialog runs, its timer 2 fires every millisecond and gives the application one step of its
// message processing, so delayed notifications and idle work go on; the application's modeless
// windows and the dialog's owner are disabled meanwhile and enabled again, in the platform's
// order, when the loop ends.
#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

// The dialog's owner: its parent, else the application's main window.
ZARWnd* OwnerOf(ZARWnd* parent) {
  if (parent) return parent;
  CWinApp* app = AfxGetApp();
  return app ? dynamic_cast<ZARWnd*>(app->m_pMainWnd) : nullptr;
}

}  // namespace

bool ZARDialog::Create(int style) {
  m_bModal = false;
  return CreateFromTemplate(style, OwnerOf(GetParent()));
}

int ZARDialog::DoModal(int style) {
  ::ReleaseCapture();
  m_bModal = true;
  CWinApp* app = AfxGetApp();
  ZARWnd* owner = OwnerOf(GetParent());
  if (app) app->EnableModeless(FALSE);
  const bool ownerWasEnabled = owner && owner->IsWindow() && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(FALSE);
  int result = -1;
  if (CreateFromTemplate(style, owner) && m_hWnd) {
    // The application's delayed notifications and idle work go on while the dialog runs.
    SetTimer(kModalIdleTimer, kModalIdlePeriod);
    result = RunModalLoop(MLF_SHOWONIDLE);
    if (m_hWnd) {
      const bool wasActive = CWnd::GetActiveWindow() == this;
      CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (ownerWasEnabled && owner->IsWindow()) owner->EnableWindow(TRUE);
      if (wasActive && owner && owner->IsWindow()) owner->SetActiveWindow();
      DestroyWindow();
    } else if (ownerWasEnabled && owner->IsWindow()) {
      owner->EnableWindow(TRUE);
    }
  } else if (ownerWasEnabled && owner->IsWindow()) {
    owner->EnableWindow(TRUE);
  }
  if (app) app->EnableModeless(TRUE);
  m_bModal = false;
  return result;
}

void ZARDialog::EndDialog(int result) {
  if (!m_hWnd) return;
  if (m_bModal) {
    EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
    return;
  }
  ::EndDialog(m_hWnd, result);
  // A modeless dialog has no loop to end: its window goes.
  DestroyWindow();
}

void ZARDialog::ModalDialogIdleProcessing() {
  if (ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp()))
    app->ProcessWindowMessage(nullptr);
}

