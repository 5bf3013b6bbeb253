#include "examples/demo/DemoApplication.h"

#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoLists.h"
#include "platform/win/constants.h"

namespace zar::demo {

TDemoApplication::TDemoApplication(const char* resourceName)
    : ZARApplication(ZARString("ZarGui demo"), resourceName) {
  if (HasResources()) SetAppName(GetString(kStringAppName));
}

TDemoApplication::~TDemoApplication() { CloseDialogs(); }

bool TDemoApplication::InitZARInstance() {
  m_main = std::make_unique<TDemoMainDialog>(this);
  m_pMainWnd = m_main.get();
  if (!m_main->Create(static_cast<int>(WS_POPUP))) {
    m_pMainWnd = nullptr;
    return false;
  }
  return true;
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

int TDemoApplication::ExitInstance() {
  if (m_beforeClose) m_beforeClose();
  CloseDialogs();
  return ZARApplication::ExitInstance();
}

void TDemoApplication::CloseDialogs() {
  m_resizable.reset();
  m_lists.reset();
  if (m_pMainWnd == m_main.get()) m_pMainWnd = nullptr;
  m_main.reset();
}

}  // namespace zar::demo
