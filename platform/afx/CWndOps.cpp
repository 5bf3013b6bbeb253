// CWnd: the window operations, thin over the platform's calls on m_hWnd. Without a window they
// fail (FALSE, 0, null); where a null handle would mean something else to the platform (a thread
// timer, a thread message, every window, the desktop), the call is not made.
#include "platform/afx/CWnd.h"

// Wraps the platform's window calls as members that pass m_hWnd and turn returned handles into
// CWnd pointers through FromHandle. Two file-local helpers do the shared work: ModifyLong edits
// either style word, and ConvertRect maps a rectangle in either direction. Queries such as
// GetFocus and GetDesktopWindow read no member, so their answer does not depend on this window.
DWORD CWnd::GetStyle() const {
  return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// TRUE means the style word differed and was written. FALSE covers both a missing window and a
// request that changes nothing.
BOOL ModifyLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  if (!hWnd || !::IsWindow(hWnd)) return FALSE;
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
  // Removal comes before addition, so a bit named in both ends up set: style 6, remove 2, add 0xA
  // gives 4, then 0xE.
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongA(hWnd, index, static_cast<LONG>(newStyle));
  // The platform caches frame data, so a changed border or caption style shows only if the caller
  // passes SWP_FRAMECHANGED here. Zero skips the call.
  if (nFlags)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

// nMaxCount includes the terminating null, and longer text is cut to fit. The result excludes the
// null; 0 means empty text or failure.
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetWindow(UINT nCmd) const {
  return m_hWnd ? FromHandle(::GetWindow(m_hWnd, nCmd)) : nullptr;
}

// A null handle would name the desktop here.
CWnd* CWnd::GetTopWindow() const { return m_hWnd ? FromHandle(::GetTopWindow(m_hWnd)) : nullptr; }

// A window with no parent or owner yields itself, since the loop never advances.
CWnd* CWnd::GetTopLevelParent() const {
  if (!m_hWnd) return nullptr;
  HWND hWnd = m_hWnd;
  // Parents and owners alike, up to the window that has neither.
  for (HWND hUp = ::GetParent(hWnd); hUp; hUp = ::GetParent(hWnd)) hWnd = hUp;
  return FromHandle(hWnd);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// The result is the previous visibility, not success: non-zero if the window was already visible.
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

// Returns non-zero if the window was disabled before the call, whatever bEnable asks for.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// A null pWndInsertAfter means HWND_TOP, so the window is raised unless nFlags has SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy,
                        nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  if (!lpRect) return;
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, RectExtent(lpRect->left, lpRect->right),
               RectExtent(lpRect->top, lpRect->bottom), bRepaint);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
  if (m_hWnd) ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
  if (m_hWnd) ::ScreenToClient(m_hWnd, lpPoint);
}

namespace {

// Both corners of a rectangle; the rectangle is left alone when the window cannot convert.
void ConvertRect(HWND hWnd, LPRECT lpRect, BOOL (*convert)(HWND, POINT*)) {
  if (!hWnd || !lpRect) return;
  // Works on a copy, so a failure at the second corner cannot leave a half-converted rectangle.
  // With the client origin at screen (100, 50), client {10, 20, 30, 40} becomes {110, 70, 130,
  // 90}.
  POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  if (!convert(hWnd, &corners[0]) || !convert(hWnd, &corners[1])) return;
  *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

void CWnd::ClientToScreen(LPRECT lpRect) const { ConvertRect(m_hWnd, lpRect, &::ClientToScreen); }

void CWnd::ScreenToClient(LPRECT lpRect) const { ConvertRect(m_hWnd, lpRect, &::ScreenToClient); }

// Returns the window that had the focus before, so null may simply mean that none had it.
CWnd* CWnd::SetFocus() { return m_hWnd ? FromHandle(::SetFocus(m_hWnd)) : nullptr; }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetActiveWindow() { return m_hWnd ? FromHandle(::SetActiveWindow(m_hWnd)) : nullptr; }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

CWnd* CWnd::SetCapture() { return m_hWnd ? FromHandle(::SetCapture(m_hWnd)) : nullptr; }

CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// Releases the calling thread's capture whichever of its windows holds it; m_hWnd plays no part.
BOOL CWnd::ReleaseCapture() { return ::ReleaseCapture(); }

// Reusing an nIDEvent on this window replaces that timer. With a null lpfnTimer the ticks arrive
// as WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return m_hWnd ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

// A WM_TIMER already in the queue is not removed, so one more tick may still arrive.
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd ? ::KillTimer(m_hWnd, nIDEvent) : FALSE; }

void CWnd::Invalidate(BOOL bErase) {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
  if (m_hWnd) ::InvalidateRect(m_hWnd, lpRect, bErase);
}

// Paints before returning, but only if part of the window is invalid.
void CWnd::UpdateWindow() {
  if (m_hWnd) ::UpdateWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

// Returns before the message is handled, so anything lParam points to must outlive this call.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}
