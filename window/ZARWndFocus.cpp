// ZARWnd's focus and keyboard: the focus dialog among the platform children, keys routed to it,
// accelerators, and help on F1.
#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

ZARWnd* LibraryWindow(HWND hwnd) { return dynamic_cast<ZARWnd*>(CWnd::FromHandlePermanent(hwnd)); }

// The dialog's keys and wheel go to it as a window.
ZARWnd* FocusDialogWindow(ZARWnd* wnd) { return zar::links::DialogWindow(wnd->GetFocusDialog()); }

void RemoveFocusBelow(HWND parent) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RemoveFocusBelow(child);
    ZARDialog* dialog = zar::links::AsDialog(LibraryWindow(child));
    if (dialog && zar::links::HasFocusControl(dialog)) zar::links::RemoveFocusControl(dialog);
  }
}

bool KeyDown(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

constexpr unsigned kF1 = 112;

}  // namespace

bool ZARWnd::SetFocus() {
  if (IsChildWindow() && m_pParent) return m_pParent->SetFocus();
  if (!m_hWnd) return false;
  RemoveFocusFromChildren();
  ::SetFocus(m_hWnd);
  return ::GetFocus() == m_hWnd;
}

bool ZARWnd::SetFocus(ZARWnd* wnd) {
  if (wnd) return wnd->SetFocus();
  ::SetFocus(nullptr);
  return true;
}

void ZARWnd::RemoveFocusFromChildren() {
  if (m_hWnd) RemoveFocusBelow(m_hWnd);
}

ZARDialog* ZARWnd::GetFocusDialog() {
  if (!m_hWnd) return nullptr;
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    ZARWnd* child = LibraryWindow(h);
    if (!child) continue;
    ZARDialog* found = child->GetFocusDialog();
    if (found && zar::links::HasFocusControl(found)) return found;
    ZARDialog* self = zar::links::AsDialog(child);
    if (self && zar::links::HasFocusControl(self)) return self;
  }
  return nullptr;
}

void ZARWnd::OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  if (ZARWnd* dialog = FocusDialogWindow(this))
    dialog->OnZARKeyDown(key, repeatCount, flags);
  else
    ProcessAccelerators(key, repeatCount, flags);
}

void ZARWnd::OnZARKeyUp(unsigned key, unsigned repeatCount, unsigned flags) {
  if (ZARWnd* dialog = FocusDialogWindow(this)) dialog->OnZARKeyUp(key, repeatCount, flags);
}

void ZARWnd::OnZARChar(unsigned character, unsigned repeatCount, unsigned flags) {
  if (ZARWnd* dialog = FocusDialogWindow(this)) dialog->OnZARChar(character, repeatCount, flags);
}

bool ZARWnd::OnZARMouseWheel(unsigned flags, short delta, ZARPoint point) {
  if (ZARWnd* dialog = FocusDialogWindow(this)) return dialog->OnZARMouseWheel(flags, delta, point);
  return false;
}

void ZARWnd::OnZARKillFocus(ZARWnd* newFocus) {
  ZARWnd* dialog = FocusDialogWindow(this);
  if (dialog && dialog != this) dialog->OnZARKillFocus(newFocus);
}

bool ZARWnd::ProcessAccelerators(unsigned key, unsigned repeatCount, unsigned flags) {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  if (key == kF1 && m_nHelpContext != -1 && !KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT) &&
      !KeyDown(VK_MENU)) {
    if (app) app->ShowHelp(m_nHelpContext);
    return true;
  }
  // A child without a library parent has nobody to ask but the application.
  if (IsChildWindow() && m_pParent) return m_pParent->ProcessAccelerators(key, repeatCount, flags);
  return app && app->ProcessAccelerators(static_cast<int>(key), static_cast<int>(flags));
}
