#include "examples/demo/DemoDialogs.h"

#include <cstdint>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"

namespace zar::demo {

namespace {

// The controls' notifications the dialogs answer: an action (a click, a check change) and a step
// of the auto-repeat button (its data the step's number, -1 at the release).
constexpr int kActionCode = 1;
constexpr int kRepeatCode = 8;

std::u16string ToText(const ZARString& s) {
  std::u16string text;
  for (const unsigned short* p = s; p && *p; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

std::u16string Number(int n) {
  std::u16string text;
  for (char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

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
  if (OnAction(code, id, data)) return true;
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

bool TDemoMainDialog::OnAction(int code, int id, void* data) {
  if (code == kRepeatCode && id == kRepeatButton) {
    if (reinterpret_cast<intptr_t>(data) > 0) {
      ++m_repeatCount;
      SetItemText(kRepeatLabel, kStringRepeated, Number(m_repeatCount));
    }
    return true;
  }
  if (code != kActionCode) return false;
  switch (id) {
    case kOpenModalButton:
      RunModalDialog();
      return true;
    case kOpenResizableButton:
      m_app->Record("open resizable");
      m_app->OpenResizableDialog();
      SetStatus(kStringResizableOpen);
      return true;
    case kOpenListsButton:
      m_app->Record("open lists");
      m_app->OpenListsDialog();
      return true;
    case kOpenTabsButton:
      m_app->Record("open tabs");
      m_app->OpenTabsDialog();
      SetStatus(kStringTabsOpen);
      return true;
    case kTwoStateCheckBox:
    case kThreeStateCheckBox: {
      const unsigned state = IsDlgButtonChecked(id);
      m_app->Record("check " + std::to_string(id) + " " + std::to_string(state));
      SetItemText(kStatusLabel, id == kTwoStateCheckBox ? kStringTwoStates : kStringThreeStates,
                  String(kStringOff + static_cast<int>(state > 2 ? 2 : state)));
      return true;
    }
    case kGroupCheckBox:
      ShowDlgItem(kGroup, IsDlgButtonChecked(id) != 0);
      return true;
    case kRadioSmall:
    case kRadioMedium:
    case kRadioLarge:
      m_app->Record("radio " + std::to_string(id));
      SetItemText(kStatusLabel, kStringSize, String(kStringSmall + id - kRadioSmall));
      return true;
    case kToggleButton:
      SetItemText(kStatusLabel, kStringToggle, String(kStringUp + (IsDlgButtonChecked(id) ? 1 : 0)));
      return true;
    case kIconButton:
      m_app->Record("icon button");
      SetStatus(kStringIconButton);
      return true;
    case kDoubleIconButton:
    case kDoubleIconSecondAction:
      m_app->Record("double icon " + std::to_string(id));
      SetStatus(id == kDoubleIconButton ? kStringDoubleFirst : kStringDoubleSecond);
      return true;
    default:
      return false;
  }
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

void TDemoMainDialog::SetStatus(int stringId) { SetItemText(kStatusLabel, stringId, u""); }

std::u16string TDemoMainDialog::String(int id) { return ToText(m_app->GetString(id)); }

void TDemoMainDialog::SetItemText(int id, int stringId, const std::u16string& argument) {
  std::u16string text = String(stringId);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, argument);
  SetDlgItemTextA(id, reinterpret_cast<const unsigned short*>(text.c_str()));
}

std::u16string TDemoMainDialog::GetItemText(int id) {
  unsigned short buffer[512] = {};
  GetDlgItemTextA(id, buffer, 512);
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
