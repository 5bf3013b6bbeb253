#include "examples/demo/DemoDialogs.h"

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"

namespace zar::demo {

namespace {

// The dialogs' own notification of a click (a button's action).
constexpr int kActionCode = 1;

}  // namespace

TDemoMainDialog::TDemoMainDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kMainDialog), m_app(app) {}

TDemoMainDialog::~TDemoMainDialog() { DestroyWindow(); }

void TDemoMainDialog::InitDone() { SetStatus(kStringReady); }

void TDemoMainDialog::OnOK() {
  m_app->Record("OnOK main");
  ::PostQuitMessage(0);
}

void TDemoMainDialog::OnCancel() {
  m_app->Record("OnCancel main");
  ::PostQuitMessage(0);
}

void TDemoMainDialog::OnClose() {
  m_app->Record("OnClose main");
  ::PostQuitMessage(0);
}

bool TDemoMainDialog::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (code == kActionCode) {
    switch (id) {
      case kOpenModalButton:
        RunModalDialog();
        return true;
      case kOpenResizableButton:
        m_app->Record("open resizable");
        m_app->OpenResizableDialog();
        return true;
      default:
        break;
    }
  }
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

void TDemoMainDialog::RunModalDialog() {
  m_app->Record("open modal");
  TDemoModalDialog modal(this, m_app);
  m_modal = &modal;
  m_lastModalResult = modal.DoModal(static_cast<int>(WS_POPUP));
  m_modal = nullptr;
  m_app->Record("modal " + std::to_string(m_lastModalResult));
  SetStatus(m_lastModalResult == ZARDialog::IdOK ? kStringModalOK : kStringModalCancel);
}

void TDemoMainDialog::SetStatus(int stringId) {
  SetDlgItemTextA(kStatusLabel, m_app->GetString(stringId));
}

std::u16string TDemoMainDialog::GetStatusText() {
  unsigned short buffer[256] = {};
  GetDlgItemTextA(kStatusLabel, buffer, 256);
  std::u16string text;
  for (const unsigned short* p = buffer; *p; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

TDemoModalDialog::TDemoModalDialog(ZARWnd* parent, TDemoApplication* app)
    : ZARDialog(parent, kModalDialog), m_app(app) {}

TDemoModalDialog::~TDemoModalDialog() { DestroyWindow(); }

void TDemoModalDialog::OnOK() { EndDialog(ZARDialog::IdOK); }
void TDemoModalDialog::OnCancel() { EndDialog(ZARDialog::IdCancel); }
void TDemoModalDialog::OnClose() { EndDialog(ZARDialog::IdCancel); }

TDemoResizableDialog::TDemoResizableDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kResizableDialog), m_app(app) {}

TDemoResizableDialog::~TDemoResizableDialog() { DestroyWindow(); }

void TDemoResizableDialog::OnClose() {
  m_app->Record("close resizable");
  ShowWindow(SW_HIDE);
}

bool TDemoResizableDialog::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (code == kActionCode && id == kResizableCloseButton) {
    OnClose();
    return true;
  }
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

}  // namespace zar::demo
