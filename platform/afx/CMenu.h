// A library object for a platform menu. Minimal for now: it holds the handle and maps handles
// back to objects; building, showing and destroying menus come with the menu calls.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/win/types.h"

class CMenu : public CObject {
 public:
  CMenu() = default;
  // Detaches; the platform menu is not destroyed yet (there is no DestroyMenu call so far).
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
};
