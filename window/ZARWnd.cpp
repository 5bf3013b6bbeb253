// ZARWnd: life of the window, its placement and size, timers, capture, coordinates, text,
// notifications and message boxes.
#include "window/ZARWnd.h"

#include <cstdint>

#include "app/ResourceTextFormat.h"
#include "app/ZARApplication.h"
#include "foundation/ZARWin32.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARMessageBox.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

const ZARWnd* Marker(intptr_t value) { return reinterpret_cast<const ZARWnd*>(value); }

// The platform's insertion point for one of the library's: a marker or a window.
const CWnd* PlatformInsertAfter(const ZARWnd* insertAfter) {
  // The markers must be recognised first, because they are small numbers cast to pointers and not
  // objects. A real window or null passes through unchanged.
  if (insertAfter == ZARWnd::wndTop) return &CWnd::wndTop;
  if (insertAfter == ZARWnd::wndBottom) return &CWnd::wndBottom;
  if (insertAfter == ZARWnd::wndTopMost) return &CWnd::wndTopMost;
  if (insertAfter == ZARWnd::wndNoTopMost) return &CWnd::wndNoTopMost;
  return insertAfter;
}

// Window timer n is platform timer 60000 + n (in unsigned arithmetic, as the platform's ids are).
UINT_PTR PlatformTimer(int id) {
  // Timer 1 becomes 60001, and -1 becomes 59999, since unsigned addition wraps instead of
  // overflowing.
  return static_cast<UINT_PTR>(static_cast<unsigned>(id) +
                               static_cast<unsigned>(ZARWnd::kTimerOffset));
}

// A message text of the string file is formatted into this many units, terminator included.
constexpr int kMessageUnits = 5000;

}  // namespace

const ZARWnd* const ZARWnd::wndTop = Marker(1);
const ZARWnd* const ZARWnd::wndBottom = Marker(2);
const ZARWnd* const ZARWnd::wndTopMost = Marker(3);
const ZARWnd* const ZARWnd::wndNoTopMost = Marker(4);
IDataObject* ZARWnd::pCurrentDragData = nullptr;
bool ZARWnd::bDragInProgress = false;

// The parent is kept as a plain pointer that GetParentFrame follows, so it must stay valid as long
// as this object may use it.
ZARWnd::ZARWnd(ZARWnd* parent, int helpContext) : m_pParent(parent), m_nHelpContext(helpContext) {}

ZARWnd::~ZARWnd() {
  // During destruction virtual calls reach only ZARWnd's own versions, so OnZARDestroyWindow
  // answers true here and an override's refusal no longer counts.
  ZARWnd::DestroyWindow();
  zar::links::DeleteMenu(m_pMenu);
  m_pMenu = nullptr;
}

bool ZARWnd::Create(ZARWnd* parent, const char* title, int style, const ZARRect& rect) {
  if (parent) m_pParent = parent;
  const char* name = title ? title : "";
  RECT r;
  rect.MakeRECT(&r);
  const DWORD dwStyle = static_cast<DWORD>(style);
  BOOL created = FALSE;
  if (dwStyle & WS_POPUP) {
    LPCSTR className = AfxRegisterWndClass(0);
    created = className && CWnd::CreateEx(0, className, name, dwStyle, r, parent, 0);
  } else {
    created = CWnd::Create(nullptr, name, dwStyle, r, parent, 0);
  }
  // SetupWindow runs only once the platform window exists. A failed Create still leaves the new
  // m_pParent in place.
  if (!created) return false;
  SetupWindow();
  return true;
}

void ZARWnd::SetupWindow() {}

BOOL ZARWnd::DestroyWindow() {
  // A window that refuses keeps everything it has, its drop registration included.
  if (!OnZARDestroyWindow()) return FALSE;
  if (!m_hWnd) return FALSE;
  // Must come before the platform window goes, because RevokeDragDrop needs a live handle.
  // WM_NCDESTROY leads to the same cleanup again; m_bDropRegistered is false by then, so the
  // registration is revoked only once.
  ForgetPlatformWindow();
  return CWnd::DestroyWindow();
}

bool ZARWnd::OnZARDestroyWindow() {
  if (ZARApplication* app = App()) app->FlushWindowMessages(this, -1, -1);
  return true;
}

void ZARWnd::ForgetPlatformWindow() {
  if (m_bDropRegistered) {
    ::RevokeDragDrop(m_hWnd);
    m_bDropRegistered = false;
  }
  if (ZARApplication* app = App()) app->FlushWindowMessages(this, -1, -1);
}

LRESULT ZARWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_CHAR) {
    // A character of the system code page, its lead byte (if any) in the high 8 bits.
    const unsigned value = static_cast<unsigned>(wParam) & 0xFFFFu;
    char bytes[2];
    int count = 0;
    // 0x82A0 becomes the two bytes 0x82 and 0xA0, while 0x41 is a single byte.
    if (value > 0xFF) bytes[count++] = static_cast<char>(value >> 8);
    bytes[count++] = static_cast<char>(value & 0xFF);
    WCHAR wide[2] = {0, 0};
    // Only a character that converts to exactly one unit is passed on; a failed conversion, or one
    // that gives two units, is dropped.
    if (MultiByteToWideChar(CP_ACP, 0, bytes, count, wide, 2) == 1)
      OnZARChar(wide[0], 1, HIWORD(lParam));
    // The message stops here, because the platform's default handling would send the same
    // character again as WM_CHAR.
    return 0;
  }
  // However the platform window goes (DestroyWindow, the default of WM_CLOSE, its parent's
  // destruction), nothing queued for it may reach the object afterwards.
  if (message == WM_NCDESTROY) ForgetPlatformWindow();
  // The base class detaches the handle while it handles WM_NCDESTROY, so the cleanup has to run
  // before this call.
  return CWnd::WindowProc(message, wParam, lParam);
}

void ZARWnd::BeginModalState() { ::EnableWindow(m_hWnd, FALSE); }

void ZARWnd::EndModalState() { ::EnableWindow(m_hWnd, TRUE); }

void ZARWnd::OnZARClose() {}

bool ZARWnd::CanClose() { return true; }

void ZARWnd::SetWindowTextA(const unsigned short* text) {
  m_strText = text;
  if (m_hWnd) ZARSetWindowText(m_hWnd, m_strText);
}

bool ZARWnd::IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

bool ZARWnd::IsWindowMaximized() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  return m_hWnd && CWnd::GetWindowPlacement(&placement) && placement.showCmd == SW_SHOWMAXIMIZED;
}

bool ZARWnd::IsWindowMinimized() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  return m_hWnd && CWnd::GetWindowPlacement(&placement) && placement.showCmd == SW_SHOWMINIMIZED;
}

void ZARWnd::UpdateWindow() {
  if (!m_hWnd) return;
  PAINTSTRUCT paint;
  // Without this cycle the update region would stay invalid and the platform would keep sending
  // WM_PAINT.
  if (::BeginPaint(m_hWnd, &paint)) ::EndPaint(m_hWnd, &paint);
}

// As on the platform, the result tells whether the window was visible before, not whether the call
// succeeded; it is also false without a platform window.
bool ZARWnd::ShowWindow(int command) { return m_hWnd && CWnd::ShowWindow(command); }

void ZARWnd::InvalidateRect(ZARRect* rect) {
  if (!m_hWnd) return;
  if (!rect) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  RECT r;
  rect->MakeRECT(&r);
  ::InvalidateRect(m_hWnd, &r, TRUE);
}

// Handled before the call returns, unlike PostDelayedNotification, which goes through the
// application and does nothing without one.
void ZARWnd::Notify(int code, int id, void* data) { ProcessZARMessage(code, id, data, true); }

void ZARWnd::PostDelayedNotification(int code, int id, void* data) {
  if (ZARApplication* app = App()) app->PostDelayedNotification(this, code, id, data);
}

void ZARWnd::Activated() {}

void ZARWnd::Activate(bool active) {
  if (active == m_bActive) return;
  // Set before Activated runs, so an override sees the new state. A call that repeats the current
  // state has already returned.
  m_bActive = active;
  Activated();
  if (!active) CloseTooltip();
}

bool ZARWnd::SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags) {
  if (!m_hWnd) return false;
  UINT platformFlags = static_cast<UINT>(flags);
  if (!(platformFlags & SWP_NOSIZE)) platformFlags |= SWP_NOACTIVATE;
  // The real rectangles are compared, not cx and cy, because the platform may adjust the requested
  // size. A window already held at a minimum width of 200 and asked for 100 at the same height
  // reports no resize.
  ZARRect before;
  GetWindowRect(&before);
  const bool done =
      CWnd::SetWindowPos(PlatformInsertAfter(insertAfter), x, y, cx, cy, platformFlags) != FALSE;
  // The window may have gone in a handler of the change.
  if (!m_hWnd) return done;
  ZARRect after;
  GetWindowRect(&after);
  if (after.Width() != before.Width() || after.Height() != before.Height()) Resized(&before);
  return done;
}

void ZARWnd::Resized(const ZARRect*) {}

// The old rectangle is not known here, so overrides of Resized must accept null.
void ZARWnd::OnZARSize(unsigned, int, int) { Resized(nullptr); }

void ZARWnd::OnZARSizing(unsigned, tagRECT* proposed) {
  if (!proposed) return;
  ZARRect current;
  GetWindowRect(&current);
  const ZARRect next(proposed);
  // A proposal that only moves the window is ignored. Resized runs here while the window still has
  // its old size.
  if (next.Width() != current.Width() || next.Height() != current.Height()) Resized(nullptr);
}

void ZARWnd::GetClientRect(ZARRect* rect) const {
  if (!rect) return;
  RECT r{0, 0, 0, 0};
  if (m_hWnd) CWnd::GetClientRect(&r);
  *rect = ZARRect(&r);
}

void ZARWnd::GetWindowRect(ZARRect* rect) const {
  if (!rect) return;
  RECT r{0, 0, 0, 0};
  if (m_hWnd) CWnd::GetWindowRect(&r);
  *rect = ZARRect(&r);
}

bool ZARWnd::ReleaseCapture() {
  // Releasing what another window holds would take the capture away from the window that has
  // just gained it (this runs when the capture moves elsewhere).
  if (!m_hWnd || ::GetCapture() != m_hWnd) return false;
  return ::ReleaseCapture() != FALSE;
}

tagFORMATETC* ZARWnd::GetAcceptableFormat() { return nullptr; }

bool ZARWnd::IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

bool ZARWnd::IsChildWindow() const { return m_hWnd && (GetStyle() & WS_CHILD) != 0; }

ZARFrameWnd* ZARWnd::GetParentFrame() {
  if (!m_hWnd) return nullptr;
  for (ZARWnd* wnd = m_pParent; wnd; wnd = wnd->m_pParent)
    if (ZARFrameWnd* frame = zar::links::AsFrame(wnd)) return frame;
  return nullptr;
}

ZARFrameWnd* ZARWnd::GetTopLevelFrame() {
  ZARFrameWnd* frame = zar::links::AsFrame(this);
  if (!frame) return GetParentFrame();
  for (;;) {
    ZARWnd* wnd = zar::links::FrameWindow(frame);
    ZARFrameWnd* up = wnd ? wnd->GetParentFrame() : nullptr;
    // For a frame inside a dialog inside another frame, the first round moves to the outer frame;
    // the second finds nothing above that one and returns it. The comparison with frame ends the
    // loop if a frame reports itself.
    if (!up || up == frame) return frame;
    frame = up;
  }
}

bool ZARWnd::SetTimer(int id, int ms) {
  if (!m_hWnd) return false;
  const UINT_PTR platformId = PlatformTimer(id);
  return CWnd::SetTimer(platformId, static_cast<UINT>(ms)) == platformId;
}

bool ZARWnd::KillTimer(int id) {
  if (!m_hWnd) return false;
  return CWnd::KillTimer(PlatformTimer(id)) != FALSE;
}

ZARWnd* ZARWnd::SetCapture() {
  ZARWnd* previous = GetCapture();
  // The previous holder is released through its own virtual method, so an override there learns of
  // the loss. This happens even when this window has no handle and cannot take the capture itself.
  if (previous && previous != this) previous->ReleaseCapture();
  if (m_hWnd) ::SetCapture(m_hWnd);
  return previous;
}

ZARWnd* ZARWnd::GetCapture() {
  // Null when the capture belongs to no window of this library: FromHandlePermanent makes no
  // temporary objects, and the cast rejects other CWnd classes.
  return dynamic_cast<ZARWnd*>(CWnd::FromHandlePermanent(::GetCapture()));
}

ZARWnd* ZARWnd::WindowFromPoint(const ZARPoint& screenPoint) const {
  const POINT p{screenPoint.x, screenPoint.y};
  return dynamic_cast<ZARWnd*>(CWnd::FromHandlePermanent(::WindowFromPoint(p)));
}

void ZARWnd::ClientToScreen(ZARPoint* point) const {
  if (!point || !m_hWnd) return;
  POINT p{point->x, point->y};
  ::ClientToScreen(m_hWnd, &p);
  *point = ZARPoint(p);
}

void ZARWnd::ClientToScreen(ZARRect* rect) const {
  if (!rect || !m_hWnd) return;
  RECT r;
  rect->MakeRECT(&r);
  CWnd::ClientToScreen(&r);
  *rect = ZARRect(&r);
}

void ZARWnd::ScreenToClient(ZARPoint* point) const {
  if (!point || !m_hWnd) return;
  POINT p{point->x, point->y};
  ::ScreenToClient(m_hWnd, &p);
  *point = ZARPoint(p);
}

void ZARWnd::ScreenToClient(ZARRect* rect) const {
  if (!rect || !m_hWnd) return;
  RECT r;
  rect->MakeRECT(&r);
  CWnd::ScreenToClient(&r);
  *rect = ZARRect(&r);
}

bool ZARWnd::SetMinWindowSize(const ZARSize& size) {
  m_minSize = size;
  if (!m_hWnd) return false;
  ZARRect window;
  GetWindowRect(&window);
  // A window of 500 x 150 with a minimum of 300 x 200 fails on its height alone but gets both
  // values, so it becomes 300 x 200.
  if (window.Width() >= size.cx && window.Height() >= size.cy) return false;
  // The zero position has no effect because of SWP_NOMOVE. The call goes through the virtual
  // SetWindowPos, so Resized follows a change of size.
  return SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ZARWnd::ShowMessage(const unsigned short* text, int style) {
  ZARApplication* app = App();
  const ZARString title = app ? app->GetAppName() : ZARString();
  return ZARMessageBox(this, text, title, static_cast<unsigned>(style));
}

int ZARWnd::FormattedMessage(int id, const unsigned short* const* args, int argCount, int style) {
  ZARApplication* app = App();
  const ZARString format = app ? app->GetString(id) : ZARString();
  unsigned short text[kMessageUnits];
  zar::FormatResourceText(text, kMessageUnits, format, args, argCount);
  return ShowMessage(text, style);
}

int ZARWnd::Message(const unsigned short* text, int style) { return ShowMessage(text, style); }

int ZARWnd::Message(int id, int style) {
  ZARApplication* app = App();
  // The string is shown as stored; only the overloads with arguments go through
  // FormatResourceText.
  return ShowMessage(app ? app->GetString(id) : ZARString(), style);
}

int ZARWnd::Message(int id, const unsigned short* arg, int style) {
  const unsigned short* args[] = {arg};
  return FormattedMessage(id, args, 1, style);
}

int ZARWnd::Message(int id, const unsigned short* arg1, const unsigned short* arg2, int style) {
  // The count passed on must match this array. The array lives only for this call, which is enough
  // because FormattedMessage returns after the text is formatted and shown.
  const unsigned short* args[] = {arg1, arg2};
  return FormattedMessage(id, args, 2, style);
}
