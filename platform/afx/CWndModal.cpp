// CWnd: the modal state hooks and the modal loop.
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

namespace {

constexpr UINT kWmCaretTimer = 0x0118;

// One message through the application's pump, so its PreTranslateMessage sees it; a plain pump
// when there is no application. FALSE on WM_QUIT; *ppMsg is the message taken.
BOOL PumpOne(MSG* pLocal, const MSG** ppMsg) {
  if (CWinApp* pApp = AfxGetApp()) {
    BOOL more = pApp->PumpMessage();
    *ppMsg = &pApp->m_msgCur;
    return more;
  }
  *ppMsg = pLocal;
  if (!::GetMessageA(pLocal, nullptr, 0, 0)) return FALSE;
  if (pLocal->message != WM_KICKIDLE) {
    ::TranslateMessage(pLocal);
    ::DispatchMessageA(pLocal);
  }
  return TRUE;
}

BOOL IsIdleMessage(MSG* pMsg) {
  if (CWinApp* pApp = AfxGetApp()) return pApp->IsIdleMessage(pMsg);
  return pMsg->message != WM_PAINT && pMsg->message != kWmCaretTimer;
}

}  // namespace

void CWnd::BeginModalState() {
  m_bModalState = TRUE;
  ::EnableWindow(m_hWnd, FALSE);
}

void CWnd::EndModalState() {
  m_bModalState = FALSE;
  ::EnableWindow(m_hWnd, TRUE);
}

BOOL CWnd::InModalState() const { return m_bModalState; }

BOOL CWnd::ContinueModal() { return (m_nFlags & kContinueModal) ? TRUE : FALSE; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & kContinueModal) {
    m_nFlags &= ~kContinueModal;
    // Wakes a loop that is blocked waiting for a message.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  if (!m_hWnd) return -1;
  bool idle = true;
  LONG idleCount = 0;
  bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= kModalLoop | kContinueModal;
  // Ended by EndModalLoop, or the window went away (its wake-up message went with it).
  auto ended = [this] { return !ContinueModal() || !m_hWnd; };
  MSG local{};
  MSG peek{};
  while (!ended()) {
    // Idle phase: while nothing is queued.
    while (idle && !ended() && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showOnIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && idleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      if ((dwFlags & MLF_NOKICKIDLE) ||
          !::SendMessageA(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
        idle = false;
    }
    if (ended()) break;
    // Pump phase: while messages are queued.
    do {
      const MSG* pMsg = nullptr;
      if (!PumpOne(&local, &pMsg)) {
        // The quit belongs to the enclosing loop: end this one and hand it on.
        m_nFlags &= ~(kModalLoop | kContinueModal);
        ::PostQuitMessage(static_cast<int>(pMsg->wParam));
        return -1;
      }
      if (ended()) break;
      if (showOnIdle && (pMsg->message == kWmCaretTimer || pMsg->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      MSG taken = *pMsg;
      if (IsIdleMessage(&taken)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
  m_nFlags &= ~(kModalLoop | kContinueModal);
  return m_nModalResult;
}
