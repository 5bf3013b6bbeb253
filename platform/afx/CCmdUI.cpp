/*
 * Carries an update request to the command routing and the answer back to the item. DoUpdate
 * passes this object to the target's OnCmdMsg, where a handler can call the setters on it. Each
 * setter records its value and, for a menu item, has ApplyToMenu write the recorded state; without
 * a menu, only the enabled state and the text reach m_pOther.
 */
#include "platform/afx/CCmdUI.h"

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/win/menu.h"

void CCmdUI::ApplyToMenu() {
  HMENU menu = m_pMenu ? m_pMenu->m_hMenu : nullptr;
  if (!menu) return;
  // A pop-up item's own state is its sub-menu's business: only its enabled state is set.
  ::EnableMenuItem(menu, m_nIndex, MF_BYPOSITION | (m_bEnabledState ? MF_ENABLED : MF_GRAYED));
  if (m_pSubMenu) return;
  ::CheckMenuItem(menu, m_nIndex, MF_BYPOSITION | (m_nCheckState ? MF_CHECKED : MF_UNCHECKED));
  if (m_bTextChanged) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE;
    if (!::GetMenuItemInfoA(menu, m_nIndex, TRUE, &info) || (info.fType & MFT_OWNERDRAW)) return;
    info.fMask = 0x40;  // MIIM_STRING: owner-drawn items keep their own texts
    info.dwTypeData = const_cast<char*>(m_strText.c_str());
    ::SetMenuItemInfoA(menu, m_nIndex, TRUE, &info);
  }
}

void CCmdUI::Enable(BOOL bOn) {
  m_bEnabledState = bOn ? TRUE : FALSE;
  if (m_pMenu)
    ApplyToMenu();
  else if (m_pOther)
    m_pOther->EnableWindow(m_bEnabledState);
  // Set for either value, so a handler's Enable(TRUE) also keeps DoUpdate from disabling the item.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  // A menu shows any non-zero value as checked; the difference between 1 and 2 survives only in
  // this record.
  m_nCheckState = nCheck;
  m_bRadioState = FALSE;
  if (m_pMenu) ApplyToMenu();
}

void CCmdUI::SetRadio(BOOL bOn) {
  m_nCheckState = bOn ? 1 : 0;
  m_bRadioState = bOn ? TRUE : FALSE;
  if (m_pMenu) ApplyToMenu();
}

void CCmdUI::SetText(LPCSTR lpszText) {
  m_strText = lpszText ? lpszText : "";
  m_bTextChanged = TRUE;
  if (m_pMenu)
    ApplyToMenu();
  else if (m_pOther)
    m_pOther->SetWindowText(m_strText.c_str());
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  if (!pTarget) return FALSE;
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHandler && !m_bEnableChanged && m_nID < 0xF000) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    // Passing info makes this a lookup, so asking does not run the command.
    if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
  }
  return handled;
}
