#include "render/ZARDC.h"

#include "platform/afx/CWnd.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

namespace {

HWND HandleOf(const CWnd* wnd) { return wnd ? wnd->GetSafeHwnd() : nullptr; }

}  // namespace

ZARDC::ZARDC(CWnd* wnd) : m_pWnd(wnd) {
  // A null window would hand out the screen's context, which no caller of this class means.
  if (HWND hwnd = HandleOf(wnd)) m_hDC = ::GetDC(hwnd);
}

ZARDC::~ZARDC() {
  if (m_hDC) ::ReleaseDC(HandleOf(m_pWnd), m_hDC);
  m_hDC = nullptr;
}

ZARPaintDC::ZARPaintDC(CWnd* wnd) : ZARDC(wnd, nullptr) {
  if (HWND hwnd = HandleOf(wnd)) m_hDC = ::BeginPaint(hwnd, &m_paint);
}

ZARPaintDC::~ZARPaintDC() {
  // The cycle ends even when it handed out no context; the base must not release this one.
  if (HWND hwnd = HandleOf(m_pWnd)) ::EndPaint(hwnd, &m_paint);
  m_hDC = nullptr;
}

void ZARPaintDC::GetUpdateRect(ZARRect* rect) const {
  if (rect) *rect = ZARRect(&m_paint.rcPaint);
}
