// ZARDialog: life of the dialog, its creation from the built-in template, its initial set-up, and
// the routing of its notifications.
#include "window/ZARDialog.h"

#include "app/ZARApplication.h"
#include "controls/ZARControl.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"

namespace {

// The dialog template of Create and DoModal: no items, menu, class or title; placed off-screen,
// since the real position and size come from the resource during the initial set-up.
#pragma pack(push, 2)
struct TDialogTemplate {
  DLGTEMPLATE header;
  WORD menu;
  WORD windowClass;
  WORD title;
};
#pragma pack(pop)
static_assert(sizeof(TDialogTemplate) == 24, "the built-in template is 24 bytes");

constexpr DWORD kTemplateStyleBits = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x06000000

// The platform dialog's procedure: it answers only the initialisation; every other message
// reaches the dialog through the class library's window procedure.
INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  if (ZARDialog* dialog = dynamic_cast<ZARDialog*>(CWnd::FromHandlePermanent(hwnd)))
    return dialog->OnZARInitDialog() ? TRUE : FALSE;
  return FALSE;
}

}  // namespace

ZARDialog::ZARDialog(ZARWnd* parent, int dialogNumber, int helpContext)
    : ZARWnd(parent, helpContext), m_nDialogNumber(dialogNumber) {}

ZARDialog::~ZARDialog() {
  // The window base's destructor destroys the window without this class's handler.
  if (m_hWnd)
    DestroyWindow();
  else if (!m_bControlsDestroyed)
    ZARDialog::OnZARDestroyWindow();
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) delete m_controls[i];
  m_controls.RemoveAll();
  m_backgroundControls.RemoveAll();
  ReleasePixelBuffer();
}

bool ZARDialog::OnZARDestroyWindow() {
  // Once per window: the destructor after DestroyWindow does not destroy the controls again.
  if (!m_bControlsDestroyed)
    for (int i = m_controls.GetSize() - 1; i >= 0; --i) m_controls[i]->DestroyControl();
  m_bControlsDestroyed = true;
  return ZARWnd::OnZARDestroyWindow();
}

bool ZARDialog::CreateFromTemplate(int style, ZARWnd* owner) {
  TDialogTemplate dialogTemplate{};
  dialogTemplate.header.style = static_cast<DWORD>(style) | kTemplateStyleBits;
  dialogTemplate.header.x = -1000;
  dialogTemplate.header.y = -1000;
  dialogTemplate.header.cx = 100;
  dialogTemplate.header.cy = 100;
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), &dialogTemplate.header,
                                           owner ? owner->GetSafeHwnd() : nullptr, &DialogProc, 0);
  AfxUnhookWindowCreate();
  return hwnd && m_hWnd == hwnd;
}

bool ZARDialog::OnZARInitDialog() {
  InitialSetup();
  return true;
}

void ZARDialog::InitialSetup() {
  m_bControlsDestroyed = false;
  if (m_nDialogNumber != -1) {
    LoadDialogResources();
  } else {
    SetMinWindowSize(ZARSize(12, 20));
    SetWindowPos(nullptr, -1000, -1000, 100, 100, SWP_NOZORDER);
  }
  Activate(true);
  SetupWindow();
  for (int i = 0; i < m_controls.GetSize(); ++i) m_controls[i]->SetupControl();
  PaintDialog();
  m_bSetupDone = true;
  InitDone();
}

void ZARDialog::InitDone() {}

void ZARDialog::CleanUp() {
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) delete m_controls[i];
  m_controls.RemoveAll();
  m_backgroundControls.RemoveAll();
  m_nFocusControl = m_nTooltipControl = m_nTooltipSuppressedControl = -1;
  m_nCaptureControl = -1;
  ReleasePixelBuffer();
}

void ZARDialog::SetCaption(const unsigned short* caption) {
  SetWindowTextA(caption);
  if (!(m_nFlags & FlagCaption) || !m_pPixels) return;
  ZARTrueColorDC dc(this);
  DrawCaption(&dc);
}

bool ZARDialog::ShowWindow(int command) {
  if (command == SW_HIDE) {
    RemoveFocusControl();
    if (m_hWnd && CWnd::GetFocus() == this) ::SetFocus(nullptr);
  }
  return ZARWnd::ShowWindow(command);
}

bool ZARDialog::IsWindowVisible() const { return ZARWnd::IsWindowVisible(); }
bool ZARDialog::IsWindowMaximized() const { return ZARWnd::IsWindowMaximized(); }
bool ZARDialog::IsWindowMinimized() const { return ZARWnd::IsWindowMinimized(); }

void ZARDialog::Notify(int code, int id, void* data) {
  if (code == 1) {
    switch (id) {
      case IdOK: OnOK(); return;
      case IdCancel: OnCancel(); return;
      case IdClose: OnClose(); return;
      case IdHelp: OnHelp(); return;
      case IdLoad: OnLoad(); return;
      case IdNew: OnNew(); return;
      case IdSave: OnSave(); return;
      default: break;
    }
  }
  ProcessZARMessage(code, id, data, true);
}

void ZARDialog::OnOK() {}
void ZARDialog::OnClose() {}
void ZARDialog::OnCancel() {}
void ZARDialog::OnHelp() {}
void ZARDialog::OnLoad() {}
void ZARDialog::OnNew() {}
void ZARDialog::OnSave() {}

// What the window base and the message pump ask of dialogs.
namespace zar::links {

ZARDialog* AsDialog(ZARWnd* wnd) { return dynamic_cast<ZARDialog*>(wnd); }
ZARWnd* DialogWindow(ZARDialog* dialog) { return dialog; }
bool HasFocusControl(ZARDialog* dialog) { return dialog && dialog->GetFocusControl(); }
void RemoveFocusControl(ZARDialog* dialog) {
  if (dialog) dialog->RemoveFocusControl();
}
bool GetFocusControlTopLeft(ZARDialog* dialog, ZARPoint* topLeft) {
  ZARControl* control = dialog ? dialog->GetFocusControl() : nullptr;
  if (!control) return false;
  ZARRect rect;
  control->GetControlRect(&rect);
  if (topLeft) *topLeft = rect.TopLeft();
  return true;
}

}  // namespace zar::links
