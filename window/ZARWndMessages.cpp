// ZARWnd's message map: each platform message becomes its OnZAR handler with library values.
// Button messages get the platform's default processing first; most others after the handler.
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/WndMessageMap.h"
#include "window/ZARWnd.h"

BEGIN_MESSAGE_MAP(ZARWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_SIZING()
  ON_WM_MENUSELECT()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_WM_NCACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
  ON_WM_MENUCHAR()
  ON_COMMAND_RANGE(0, 0xFFFF, &ZARWnd::OnCommandRange)
  ON_UPDATE_COMMAND_UI_RANGE(0, 0xFFFF, &ZARWnd::OnUpdateCommandRange)
END_MESSAGE_MAP()

namespace {

ZARPoint LibraryPoint(CPoint point) { return ZARPoint(point.x, point.y); }

}  // namespace

void ZARWnd::OnPaint() { UpdateWindow(); }

void ZARWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  Default();
  OnZARLButtonDown(nFlags, LibraryPoint(point));
}

void ZARWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  Default();
  OnZARLButtonUp(nFlags, LibraryPoint(point));
}

void ZARWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  Default();
  OnZARLButtonDblClk(nFlags, LibraryPoint(point));
}

void ZARWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  Default();
  OnZARRButtonDown(nFlags, LibraryPoint(point));
}

void ZARWnd::OnRButtonUp(UINT nFlags, CPoint point) {
  Default();
  OnZARRButtonUp(nFlags, LibraryPoint(point));
}

void ZARWnd::OnMouseMove(UINT nFlags, CPoint point) { OnZARMouseMove(nFlags, LibraryPoint(point)); }

BOOL ZARWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  OnZARMouseWheel(nFlags, zDelta, LibraryPoint(pt));
  return static_cast<BOOL>(Default());
}

void ZARWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  OnZARKeyDown(nChar, nRepCnt, nFlags);
  Default();
}

void ZARWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  OnZARKeyDown(nChar, nRepCnt, nFlags);
  Default();
}

void ZARWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  OnZARKeyUp(nChar, nRepCnt, nFlags);
  Default();
}

void ZARWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  OnZARChar(nChar, nRepCnt, nFlags);
  Default();
}

BOOL ZARWnd::OnSetCursor(CWnd*, UINT, UINT) {
  if (OnZARSetCursor()) return TRUE;
  return static_cast<BOOL>(Default());
}

void ZARWnd::OnTimer(UINT_PTR nIDEvent) {
  OnZARTimer(static_cast<unsigned>(nIDEvent) - static_cast<unsigned>(kTimerOffset));
}

void ZARWnd::OnSize(UINT nType, int cx, int cy) {
  OnZARSize(nType, cx, cy);
  Default();
}

void ZARWnd::OnSizing(UINT fwSide, LPRECT pRect) {
  OnZARSizing(fwSide, pRect);
  Default();
}

void ZARWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
  OnZARMenuSelect(nItemID, nFlags);
  Default();
}

void ZARWnd::OnKillFocus(CWnd* pNewWnd) {
  OnZARKillFocus(dynamic_cast<ZARWnd*>(pNewWnd));
  Default();
}

void ZARWnd::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) ReleaseCapture();
  Default();
}

void ZARWnd::OnClose() {
  OnZARClose();
  Default();
}

void ZARWnd::OnSysCommand(UINT nID, LPARAM) {
  // The platform keeps its own bits in the low four bits of the command.
  if ((nID & 0xFFF0u) == SC_CLOSE && !CanClose()) return;
  Default();
}

BOOL ZARWnd::OnNcActivate(BOOL bActive) {
  const bool active = bActive != FALSE;
  if (active != IsActive()) Activate(active);
  return static_cast<BOOL>(Default());
}

// Application activation is the frame window's business: other windows neither handle it nor
// pass it on.
void ZARWnd::OnActivateApp(BOOL, DWORD) {}

void ZARWnd::OnCommandRange(UINT nID) {
  ProcessZARMessage(ZARMessageMapHelper::kCommand, static_cast<int>(nID), nullptr, true);
}
