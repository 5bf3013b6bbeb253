// A library object for a platform menu: it holds the handle, maps handles back to objects and
// wraps the menu calls the library uses.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/win/types.h"

class CMenu : public CObject {
 public:
  CMenu() = default;
  // Destroys the platform menu this object still holds, as the platform's class does.
  ~CMenu() override;

  HMENU m_hMenu = nullptr;

  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  // FALSE when hMenu is null, this object already holds a menu, or hMenu has an object already.
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  // The object attached to hMenu, else a temporary wrapper of this thread that lives until the
  // application's next idle step; null for a null handle.
  static CMenu* FromHandle(HMENU hMenu);
  // Only objects attached with Attach; null otherwise.
  static CMenu* FromHandlePermanent(HMENU hMenu);
  static void DeleteTempMap();

  // Creates a platform menu (a bar, or a pop-up) and attaches it; FALSE when one is attached.
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // Detaches the platform menu and destroys it with its sub-menus.
  BOOL DestroyMenu();

  UINT GetMenuItemCount() const;  // 0xFFFFFFFF for no menu
  UINT GetMenuItemID(int nPos) const;
  CMenu* GetSubMenu(int nPos) const;
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
};
