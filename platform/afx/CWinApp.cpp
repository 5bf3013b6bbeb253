/*
 * Runs the application's message loop with its idle work, and keeps the current application and
 * the instance handle in process-wide atomics. Run alternates between RunUntilIdle, which works
 * until the queue is empty and idle work is done, and one blocking PumpAndTrackIdle; both take
 * messages through PumpMessage. WM_QUIT ends the loop and stays in m_msgCur, where ExitInstance
 * finds the exit code. The application object must exist before AfxWinInit for its fields to be
 * filled in.
 */
#include "platform/afx/CWinApp.h"

#include <unistd.h>

#include <atomic>

#include "platform/afx/CHandleMap.h"
#include "platform/afx/CWnd.h"
#include "platform/win/window.h"

namespace {

std::atomic<CWinApp*> g_pCurrentApp{nullptr};
std::atomic<HINSTANCE> g_hInstance{nullptr};

constexpr UINT kWmNcMouseMove = 0x00A0;
constexpr UINT kWmCaretTimer = 0x0118;

// The executable's file name without directory and extension; empty when it cannot be read.
std::string ExecutableName() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminator, so the returned count sets the length.
  std::string name(path, static_cast<size_t>(n));
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot is kept: "tool.bin" becomes "tool", but ".tool" stays whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) {
  if (lpszAppName) SetAppName(lpszAppName);
  g_pCurrentApp.store(this);
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // Clears the pointer only while it still names this object: after A and then B are constructed,
  // destroying A leaves B current.
  g_pCurrentApp.compare_exchange_strong(self, nullptr);
}

void CWinApp::SetAppName(LPCSTR lpszAppName) {
  m_strAppName = lpszAppName ? lpszAppName : "";
  // Taken again after the assignment, because the string may have moved its characters.
  m_pszAppName = m_strAppName.c_str();
  if (m_pszProfileName) {
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName.c_str();
  }
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  if (!lpszRegistryKey) return;
  m_strRegistryKey = lpszRegistryKey;
  m_pszRegistryKey = m_strRegistryKey.c_str();
  m_strProfileName = m_pszAppName ? m_pszAppName : "";
  m_pszProfileName = m_strProfileName.c_str();
}

void CWinApp::SetRegistryKey(UINT) {}

void CWinApp::EnableModeless(BOOL) {}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return GetExitCode(); }

CWnd* CWinApp::GetMainWnd() { return m_pMainWnd; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  CWnd* pMainWnd = GetMainWnd();
  HWND hMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(hMain, pMsg)) return TRUE;
  if (!hMain) return FALSE;
  // The walk reached the main window when it lies on the message window's parent chain.
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    if (hWnd == hMain) return FALSE;
  // A message for another window tree, or for no window, has not been offered to the main window
  // yet; for the rest, a call here would be its second.
  return pMainWnd->PreTranslateMessage(pMsg);
}

BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) return TRUE;
  if (lCount == 1) AfxDeleteTempMaps();
  return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == kWmNcMouseMove) {
    // A second WM_MOUSEMOVE at (5, 5) returns FALSE here, so a mouse at rest does not restart idle
    // work.
    if (pMsg->message == m_nLastMouseMsg && pMsg->pt.x == m_ptLastMouse.x &&
        pMsg->pt.y == m_ptLastMouse.y)
      return FALSE;
    m_nLastMouseMsg = pMsg->message;
    m_ptLastMouse = pMsg->pt;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != kWmCaretTimer;
}

BOOL CWinApp::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinApp::PumpAndTrackIdle() {
  if (!PumpMessage()) return FALSE;
  if (IsIdleMessage(&m_msgCur)) {
    m_bIdle = TRUE;
    m_lIdleCount = 0;
  }
  return TRUE;
}

BOOL CWinApp::RunUntilIdle() {
  for (;;) {
    MSG peek;
    // PM_NOREMOVE leaves the message for PumpMessage. With the default OnIdle, count 0 gives TRUE
    // and count 1 gives FALSE, which clears m_bIdle after two calls.
    while (m_bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(m_lIdleCount++)) m_bIdle = FALSE;
    }
    // Looks again because a message may have arrived during OnIdle, or because m_bIdle was FALSE
    // and the loop above did not peek.
    if (!::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) return FALSE;
    if (!PumpAndTrackIdle()) return TRUE;
  }
}

int CWinApp::Run() {
  // The wait is the blocking GetMessage of PumpMessage; on the headless bench it ends with a
  // WM_QUIT of code 0 when no message can ever arrive.
  while (!RunUntilIdle()) {
    if (!PumpAndTrackIdle()) break;
  }
  return ExitInstance();
}

CWinApp* AfxGetApp() { return g_pCurrentApp.load(); }

CWnd* AfxGetMainWnd() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return g_hInstance.load(); }

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  g_hInstance.store(hInstance);
  if (CWinApp* pApp = AfxGetApp()) {
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    // Only a null or empty name is replaced, so one set earlier is kept.
    if (!pApp->m_pszAppName || !*pApp->m_pszAppName) pApp->SetAppName(ExecutableName().c_str());
  }
  return TRUE;
}

void AfxWinTerm() {
  AfxUnhookWindowCreate();
  AfxDeleteTempMaps();
}
