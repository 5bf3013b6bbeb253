// ZARMenuCmdUI: the command-update object of a library menu item. It starts from the item's
// enabled and checked states; what an update handler sets goes straight into the item (flags
// 0x1 and 0x8, the label), and the object keeps it for reading back.
#pragma once

#include "foundation/ZARString.h"
#include "menu/ZARCmdUI.h"

class ZARMenu;

class ZARMenuCmdUI : public ZARCmdUI {
 public:
  // The command, the window the update is made for, the item's index in the holding menu, the
  // root menu and the holding menu.
  ZARMenuCmdUI(int command, ZARWnd* window, int index, ZARMenu* root, ZARMenu* holder);

  // Asks code 2 only: a menu item is a command.
  bool FindCommandHandler(ZARMessageMapHelper* map) override;
  void Enable(bool enable) override;
  // The label syntax of the menu.
  void SetText(const unsigned short* text) override;
  // Checked when n is 1, unchecked otherwise; the check state becomes n.
  void SetCheck(int check) override;

  ZARString GetText() const;
  bool IsEnabled() const { return m_bEnabled; }
  int IsChecked() const { return m_nCheck; }
  int GetIndex() const { return m_nIndex; }
  ZARMenu* GetRootMenu() const { return m_pRoot; }
  ZARMenu* GetHoldingMenu() const { return m_pHolder; }

 private:
  bool m_bEnabled = true;
  int m_nCheck = 0;
  int m_nIndex;
  ZARMenu* m_pRoot;
  ZARMenu* m_pHolder;
};
