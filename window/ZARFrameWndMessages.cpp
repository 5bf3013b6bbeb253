// ZARFrameWnd's platform messages: creation, the minimum tracking size, dropped files, the
// application's activation, the command update of an opening menu and the modal state that
// follows the frame's enabled state.
#include <vector>

#include "app/ZARApplication.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/WndMessageMap.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"
#include "window/ZARFrameWnd.h"

BEGIN_MESSAGE_MAP(ZARFrameWnd, ZARWnd)
  ON_WM_CREATE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DROPFILES()
  ON_WM_ACTIVATEAPP()
  ON_WM_ACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_INITMENUPOPUP()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

constexpr UINT kAllFiles = 0xFFFFFFFFu;
constexpr UINT kNoCommand = 0xFFFFFFFFu;
constexpr UINT kFirstSystemCommand = 0xF000;

}  // namespace

int ZARFrameWnd::OnCreate(LPCREATESTRUCT) {
  const int result = static_cast<int>(Default());
  if (result == -1) return -1;
  // The host's module icon, when the module carries one (ours carry none).
  if (HICON icon = ::LoadIconA(AfxGetInstanceHandle(), "Icone")) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  FillFrame();
  return result;
}

void ZARFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The default processing fills in the platform's own limits: the frame's minimum goes in
  // after it, so that it is the one kept.
  Default();
  if (info) {
    info->ptMinTrackSize.x = m_minSize.cx;
    info->ptMinTrackSize.y = m_minSize.cy;
  }
}

void ZARFrameWnd::OnDropFiles(HDROP drop) {
  SetActiveWindow();
  ZARApplication* app = App();
  const UINT count = ::DragQueryFileW(drop, kAllFiles, nullptr, 0);
  for (UINT i = 0; app && i < count; ++i) {
    // The wide name at its real length: a long path or one outside the code page reaches the
    // host whole, never cut or mangled; a name that cannot be read is skipped.
    const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    std::vector<WCHAR> name(static_cast<size_t>(length) + 1, 0);
    if (::DragQueryFileW(drop, i, name.data(), length + 1) != length) continue;
    app->LoadFile(name.data());
  }
  ::DragFinish(drop);
}

void ZARFrameWnd::OnActivateApp(BOOL active, DWORD) {
  if (ZARApplication* app = App()) app->ActivateApp(active != FALSE);
  Default();
  // Another program's window is active now: the frame's caption goes inactive with its pop-ups.
  if (!active && m_bStayActive) {
    m_bStayActive = false;
    SendMessage(WM_NCACTIVATE, FALSE, 0);
  }
  // The activation came from another program straight to one of the frame's pop-ups: the frame
  // was inactive already and hears of it only here.
  if (active && !m_bStayActive && OwnsPopup(::GetActiveWindow())) {
    m_bStayActive = true;
    SendMessage(WM_NCACTIVATE, TRUE, 0);
  }
}

bool ZARFrameWnd::OwnsPopup(HWND window) const {
  if (!window || !m_hWnd) return false;
  for (HWND w = ::GetWindow(window, GW_OWNER); w; w = ::GetWindow(w, GW_OWNER))
    if (w == m_hWnd) return true;
  return false;
}

// While one of the frame's own pop-ups (a dialog it owns, directly or through others) is the
// active window, the frame keeps its active caption.
void ZARFrameWnd::OnActivate(UINT state, CWnd* other, BOOL) {
  Default();
  const bool owned = state == WA_INACTIVE && other && OwnsPopup(other->GetSafeHwnd());
  const bool wasStaying = m_bStayActive;
  m_bStayActive = owned;
  if (owned)
    SendMessage(WM_NCACTIVATE, TRUE, 0);
  else if (wasStaying && state == WA_INACTIVE)
    SendMessage(WM_NCACTIVATE, FALSE, 0);
}

BOOL ZARFrameWnd::OnNcActivate(BOOL active) {
  return ZARWnd::OnNcActivate(active || m_bStayActive ? TRUE : FALSE);
}

void ZARFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  Default();
  if (sysMenu || !popup || !popup->m_hMenu) return;
  const UINT count = popup->GetMenuItemCount();
  if (count == kNoCommand) return;
  for (UINT i = 0; i < count; ++i) UpdateMenuItem(popup, i, count);
}

void ZARFrameWnd::UpdateMenuItem(CMenu* popup, UINT index, UINT count) {
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndex = index;
  state.m_nIndexMax = count;
  const UINT id = popup->GetMenuItemID(static_cast<int>(index));
  if (id == 0) return;  // a separator
  if (id == kNoCommand) {
    // A pop-up item takes the state of its sub-menu's first command.
    CMenu* sub = popup->GetSubMenu(static_cast<int>(index));
    if (!sub) return;
    const UINT first = sub->GetMenuItemID(0);
    if (first == 0 || first == kNoCommand) return;
    state.m_nID = first;
    state.m_pSubMenu = sub;
    state.DoUpdate(this, FALSE);
    return;
  }
  state.m_nID = id;
  // System commands keep their state without a handler.
  state.DoUpdate(this, id < kFirstSystemCommand ? TRUE : FALSE);
}

// A modal dialog disables the frame: the frame then disables the application's other windows
// too and hides its own pop-ups, until it is enabled again.
void ZARFrameWnd::OnEnable(BOOL enable) {
  if (!enable && !InModalState()) {
    m_bModalDisable = true;
    BeginModalState();
    ::ShowOwnedPopups(m_hWnd, FALSE);
  } else if (enable && m_bModalDisable) {
    m_bModalDisable = false;
    EndModalState();
    ::ShowOwnedPopups(m_hWnd, TRUE);
  }
  Default();
}
