// The running side of the application object: start-up, the messages it intercepts before the
// platform sees them, the idle step, the delayed-notification queue, activation, the frame
// window, the recent-file commands and the module enumeration.
#include <algorithm>

#include "app/ZARApplication.h"
#include "app/ZARMRUFiles.h"
#include "foundation/ZARFindFile.h"
#include "menu/ZARCmdUI.h"
#include "platform/afx/CWnd.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

constexpr DWORD kLockAttempt = 1000;  // ms per attempt to take the application lock
constexpr DWORD kLockPause = 100;     // ms between attempts

// Keys whose key-down goes straight to its window: the platform's own pre-translation (its
// accelerator tables and dialog navigation) must never see them.
bool IsNavigationKey(WPARAM key) {
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

bool IsRecentFileCommand(int id) { return ZARMRUFiles::IsMRUCommand(id); }

}  // namespace

int ZARApplication::Start(HINSTANCE__* instance, HINSTANCE__* previous, char* commandLine,
                          int showCommand) {
  if (!AfxWinInit(instance, previous, commandLine, showCommand) || !InitWinApplication()) {
    AfxWinTerm();
    return -1;
  }
  if (InitInstance()) {
    const int code = Run();
    AfxWinTerm();
    return code;
  }
  if (m_pMainWnd) m_pMainWnd->DestroyWindow();
  const int code = ExitInstance();
  AfxWinTerm();
  return code;
}

int ZARApplication::InitWinApplication() {
  return InitApplication() && InitZARApplication() ? TRUE : FALSE;
}

BOOL ZARApplication::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (!IsNavigationKey(pMsg->wParam)) break;
      ::SendMessageA(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_CHAR:
      ::SendMessageA(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_IME_STARTCOMPOSITION:
      PlaceCompositionWindow(pMsg->hwnd);
      return TRUE;
    default:
      break;
  }
  return CWinApp::PreTranslateMessage(pMsg);
}

void ZARApplication::PlaceCompositionWindow(HWND hwnd) {
  ZARWnd* wnd = dynamic_cast<ZARWnd*>(CWnd::FromHandlePermanent(hwnd));
  if (!wnd) return;
  ZARDialog* dialog = wnd->GetFocusDialog();
  ZARPoint spot;
  if (!dialog || !zar::links::GetFocusControlTopLeft(dialog, &spot)) return;
  spot.Offset(2, 2);
  ZARWnd* dialogWnd = zar::links::DialogWindow(dialog);
  if (dialogWnd && dialogWnd != wnd) {
    dialogWnd->ClientToScreen(&spot);
    wnd->ScreenToClient(&spot);
  }
  HIMC context = ::ImmGetContext(hwnd);
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_FORCE_POSITION;
  form.ptCurrentPos = POINT{spot.x, spot.y};
  ::ImmSetCompositionWindow(context, &form);
  ::ImmReleaseContext(hwnd, context);
}

void ZARApplication::LockQueue() {
  while (!m_lock.Lock(kLockAttempt)) Sleep(kLockPause);
}

bool ZARApplication::PostDelayedNotification(ZARWnd* wnd, int code, int id, void* data) {
  // A record without a window could only be delivered to nobody.
  if (!wnd) return false;
  LockQueue();
  const bool queued = !m_notifications.Push({wnd, code, id, data});
  m_lock.Unlock();
  if (queued) return false;
  // The loop may be blocked waiting for input: a harmless message ends the wait, so that the
  // record is delivered at the next idle step. One wake-up at a time is enough.
  if (GetCurrentThreadId() != m_dwUIThread && !m_bWakePending.exchange(true))
    ::PostMessageA(nullptr, WM_NULL, 0, 0);
  return true;
}

bool ZARApplication::ProcessWindowMessage(ZARWnd* wnd) {
  // The loop is running its idle work (the main loop's or a modal one's): a worker's next post
  // may wake it again.
  m_bWakePending.store(false);
  LockQueue();
  TNotificationQueue::SRecord record;
  const bool taken = m_notifications.TakeFirst(wnd, &record);
  m_lock.Unlock();
  if (!taken) return false;
  // Without the lock: the handler may post, flush, or destroy windows (this one included).
  if (record.window->GetSafeHwnd()) record.window->Notify(record.code, record.id, record.data);
  return true;
}

void ZARApplication::FlushWindowMessages(ZARWnd* wnd, int code, int id) {
  LockQueue();
  m_notifications.Flush(wnd, code, id);
  m_lock.Unlock();
}

BOOL ZARApplication::OnIdle(LONG count) {
  m_bWakePending.store(false);
  // The platform's own housekeeping (its temporary window objects) still needs its idle steps.
  CWinApp::OnIdle(count);
  LockQueue();
  const bool pending = !m_notifications.Empty();
  m_lock.Unlock();
  if (pending) ProcessWindowMessage(nullptr);
  if (count != 0) {
    // The loop now waits for input; records still queued would wait with it.
    LockQueue();
    const bool more = !m_notifications.Empty();
    m_lock.Unlock();
    if (more) ::PostMessageA(nullptr, WM_NULL, 0, 0);
    return FALSE;
  }
  // A dialog-only host has no frame window and no control bars to update.
  if (ZARFrameWnd* frame = GetFrameWnd()) zar::links::UpdateControlBars(frame);
  return TRUE;
}

void ZARApplication::ActivateApp(bool active) {
  m_bActive = active;
  if (active) return;
  m_tooltip.HideTooltip();
  m_tooltip.PreventFastPopup();
}

void ZARApplication::SetFrameWnd(ZARFrameWnd* frame) {
  ZARWnd* wnd = zar::links::FrameWindow(frame);
  if (!wnd) return;
  m_pMainWnd = wnd;
  zar::links::CreateFrame(frame);
}

ZARFrameWnd* ZARApplication::GetFrameWnd() { return zar::links::AsFrame(m_pMainWnd); }

ZARStatusBar* ZARApplication::GetStatusBar() {
  ZARFrameWnd* frame = GetFrameWnd();
  return frame ? zar::links::GetStatusBar(frame) : nullptr;
}

bool ZARApplication::OnZARCommand(int code, int id, void* data) {
  if (IsRecentFileCommand(id)) {
    if (code == kCommand) {
      LoadMRUFile(id);
      return true;
    }
    if (code == kUpdateCommand) {
      if (ZARCmdUI* ui = static_cast<ZARCmdUI*>(data))
        ui->Enable(m_mruFiles.IsMRUCommandEnabled(id));
      return true;
    }
  }
  return ZARMessageMapHelper::OnZARCommand(code, id, data);
}

bool ZARApplication::OnZARCommandProbe(int code, int id) {
  return (code == kCommand && IsRecentFileCommand(id)) ||
         ZARMessageMapHelper::OnZARCommandProbe(code, id);
}

int ZARApplication::LoadZARModules(const ZARString& pattern,
                                   bool (*filter)(const unsigned short*)) {
  if (!filter) return 0;
  ZARFindFile search(pattern);
  ZARString path;
  int accepted = 0;
  while (search.GetNextFile(&path))
    if (filter(path)) ++accepted;
  return accepted;
}
