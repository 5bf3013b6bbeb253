// CWnd: handle map, creation and destruction, the window procedure and message dispatch.
#include "platform/afx/CWnd.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CHandleMap.h"
#include "platform/afx/CWinApp.h"

using afx_internal::CWndRegistry;

namespace {

// The messages this thread is handling, innermost first; each lives in AfxWndProc's frame.
struct MessageFrame {
  MSG msg;
  MessageFrame* pPrev;
};
thread_local MessageFrame* t_pCurrentMessage = nullptr;

class MessageFrameScope {
 public:
  MessageFrameScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
      : m_frame{MSG{hWnd, message, wParam, lParam, 0, POINT{0, 0}}, t_pCurrentMessage} {
    t_pCurrentMessage = &m_frame;
  }
  ~MessageFrameScope() { t_pCurrentMessage = m_frame.pPrev; }
  MessageFrameScope(const MessageFrameScope&) = delete;
  MessageFrameScope& operator=(const MessageFrameScope&) = delete;

 private:
  MessageFrame m_frame;
};

// The object waiting for the next window created on this thread (AfxHookWindowCreate).
thread_local CWnd* t_pWndInit = nullptr;

afx_internal::CTempHandleMap<HWND, CWnd, &CWnd::m_hWnd>& TemporaryWnds() {
  static auto* map = new afx_internal::CTempHandleMap<HWND, CWnd, &CWnd::m_hWnd>;
  return *map;
}

INT_PTR ProcToLong(WNDPROC proc) { return reinterpret_cast<INT_PTR>(proc); }
WNDPROC LongToProc(INT_PTR value) { return reinterpret_cast<WNDPROC>(value); }

}  // namespace

// What the window procedure and the create hook need of CWnd's private side.
struct CWndAccess {
  static bool AttachAndSubclass(CWnd* pWnd, HWND hWnd) {
    if (!pWnd->Attach(hWnd)) return false;
    WNDPROC old = LongToProc(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, ProcToLong(&AfxWndProc)));
    // A class whose procedure is already ours has nothing else to fall back on.
    if (!old || old == &AfxWndProc) old = &DefWindowProcA;
    CWndRegistry::Get().SetSuperProc(hWnd, old);
    return true;
  }

  // After WM_NCDESTROY: the window is gone; clear the object's handle, then let it finish.
  static void WindowGone(HWND hWnd) {
    CWnd* pWnd = CWndRegistry::Get().Forget(hWnd);
    if (pWnd && pWnd->m_hWnd == hWnd) {
      pWnd->m_hWnd = nullptr;
      pWnd->PostNcDestroy();
    }
  }
};

namespace {

void CreateHookProc(HWND hWnd, void* context) {
  CWnd* pWnd = static_cast<CWnd*>(context);
  if (!pWnd || pWnd != t_pWndInit) return;
  t_pWndInit = nullptr;
  CWndAccess::AttachAndSubclass(pWnd, hWnd);
}

}  // namespace

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWndRegistry& registry = CWndRegistry::Get();
  LRESULT result = 0;
  {
    MessageFrameScope frame(hWnd, message, wParam, lParam);
    if (CWnd* pWnd = registry.Lookup(hWnd)) {
      // The handler may destroy and delete the object; nothing here touches it afterwards.
      result = pWnd->WindowProc(message, wParam, lParam);
    } else if (WNDPROC super = registry.SuperProc(hWnd)) {
      result = CallWindowProcA(super, hWnd, message, wParam, lParam);
    } else {
      result = DefWindowProcA(hWnd, message, wParam, lParam);
    }
  }
  if (message == WM_NCDESTROY) CWndAccess::WindowGone(hWnd);
  return result;
}

void AfxHookWindowCreate(CWnd* pWnd) {
  t_pWndInit = pWnd;
  if (pWnd)
    ZARSetCreateWindowHook(&CreateHookProc, pWnd);
  else
    ZARSetCreateWindowHook(nullptr, nullptr);
}

BOOL AfxUnhookWindowCreate() {
  if (!t_pWndInit) return TRUE;
  t_pWndInit = nullptr;
  ZARSetCreateWindowHook(nullptr, nullptr);
  return FALSE;
}

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
  HWND hWnd = m_hWnd;
  if (!hWnd) return;
  CWndRegistry& registry = CWndRegistry::Get();
  if (registry.Lookup(hWnd) == this) {
    // The window outlives its object: destroy it now. Its last messages see only CWnd's own
    // handling, since the derived parts are already gone.
    ::DestroyWindow(hWnd);
    registry.Detach(hWnd, this);
  }
  m_hWnd = nullptr;
}

// Handle map.

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return CWndRegistry::Get().Lookup(hWnd); }

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd)) return nullptr;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  return TemporaryWnds().Get(hWnd);
}

void CWnd::DeleteTempMap() { TemporaryWnds().Clear(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd || !::IsWindow(hWndNew)) return FALSE;
  if (!CWndRegistry::Get().Attach(hWndNew, this)) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd) CWndRegistry::Get().Detach(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // A window that still has our procedure (its object was detached) only needs the object.
  if (CWndRegistry::Get().SuperProc(hWnd)) return Attach(hWnd);
  return CWndAccess::AttachAndSubclass(this, hWnd) ? TRUE : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  CWndRegistry& registry = CWndRegistry::Get();
  if (WNDPROC super = registry.SuperProc(m_hWnd)) {
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, ProcToLong(super));
    registry.SetSuperProc(m_hWnd, nullptr);
  }
  return Detach();
}

// Creation and destruction.

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // No window took the hook: the platform refused before any message, so nothing else will
  // finish this object. (When WM_NCCREATE or WM_CREATE failed, WM_NCDESTROY already did.)
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hWnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  RectExtent(rect.left, rect.right), RectExtent(rect.top, rect.bottom),
                  pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  if (!pParentWnd || !pParentWnd->m_hWnd || (dwStyle & WS_POPUP)) return FALSE;
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | static_cast<DWORD>(WS_CHILD), rect,
                  pParentWnd, nID, pContext);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    if (!AfxDeferRegisterClass(AFX_WND_REG)) return FALSE;
    cs.lpszClass = AFX_WND;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  HWND hWnd = m_hWnd;
  if (!hWnd) return FALSE;
  CWndRegistry& registry = CWndRegistry::Get();
  bool permanent = registry.Lookup(hWnd) == this;
  BOOL destroyed = ::DestroyWindow(hWnd);
  if (!destroyed) return FALSE;
  // Through our procedure WM_NCDESTROY has already cleared the record, and this object may be
  // deleted; only a window that is merely attached (or a temporary wrapper) is still ours to clear.
  if (permanent) {
    if (registry.Lookup(hWnd) == this) {
      registry.Forget(hWnd);
      m_hWnd = nullptr;
    }
  } else {
    m_hWnd = nullptr;
  }
  return TRUE;
}

void CWnd::PostNcDestroy() {}

int CWnd::RectExtent(LONG from, LONG to) {
  int64_t d = static_cast<int64_t>(to) - static_cast<int64_t>(from);
  return static_cast<int>(std::clamp<int64_t>(d, INT_MIN, INT_MAX));
}

// Dispatch.

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
  } else {
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message);
    if (!entry || !entry->pfn) return FALSE;
    AFX_MSGARGS args{message, wParam, lParam, 0, nullptr};
    result = entry->pfn(this, args);
  }
  if (pResult) *pResult = result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  if (WNDPROC super = CWndRegistry::Get().SuperProc(m_hWnd))
    return CallWindowProcA(super, m_hWnd, message, wParam, lParam);
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  if (lParam == 0) {
    // A menu item or accelerator: id 0 is no command, and a command whose update handler
    // disables it is not run.
    if (nID == 0) return FALSE;
    CCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.GetEnabledState()) return TRUE;
    nCode = CN_COMMAND;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::Default() {
  MessageFrame* frame = t_pCurrentMessage;
  if (!frame) return 0;
  return DefWindowProc(frame->msg.message, frame->msg.wParam, frame->msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
  MessageFrame* frame = t_pCurrentMessage;
  if (!frame) return nullptr;
  frame->msg.time = ::GetMessageTime();
  DWORD pos = ::GetMessagePos();
  frame->msg.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  return &frame->msg;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  if (!pMsg) return FALSE;
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// CWnd's own map is empty: every message it does not know goes to DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
