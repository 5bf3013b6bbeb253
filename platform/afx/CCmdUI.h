// A command-update request: asks the command routing for the state (enabled, checked, text) of
// one user-interface item — a menu item by position, or another window.
#pragma once

#include <string>

#include "platform/win/types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;        // position of the item in m_pMenu
  UINT m_nIndexMax = 0;     // number of items in m_pMenu
  CMenu* m_pMenu = nullptr;        // the menu holding the item, null when it is not a menu item
  CMenu* m_pSubMenu = nullptr;     // the pop-up the item opens, if any
  CMenu* m_pParentMenu = nullptr;  // the menu holding m_pMenu's item, for pop-up items
  CWnd* m_pOther = nullptr;        // the window being updated, when it is not a menu item
  BOOL m_bEnableChanged = FALSE;   // a handler called Enable
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes CN_UPDATE_COMMAND_UI for m_nID through target->OnCmdMsg. When no handler called
  // Enable, bDisableIfNoHandler is set, the id is below 0xF000 (system commands keep their state)
  // and the target has no command handler for the id either, the item is disabled. Returns whether
  // an update handler was found. Ids 0 (separators) and 0xFFFF (pop-ups) are no commands: TRUE.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

  // The state the handlers set, as recorded here; menu items get it by position as well.
  BOOL GetEnabledState() const { return m_bEnabledState; }
  int GetCheckState() const { return m_nCheckState; }
  BOOL GetRadioState() const { return m_bRadioState; }
  BOOL HasTextState() const { return m_bTextChanged; }
  const char* GetTextState() const { return m_strText.c_str(); }

 private:
  // Menu items: the recorded state goes to the item m_nIndex of m_pMenu by position (enabled or
  // greyed, checked or not, and a new text for a text item).
  void ApplyToMenu();

  BOOL m_bEnabledState = TRUE;
  int m_nCheckState = 0;
  BOOL m_bRadioState = FALSE;
  BOOL m_bTextChanged = FALSE;
  std::string m_strText;
};
