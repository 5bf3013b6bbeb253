/*
 * Ties menu handles to CMenu objects through two maps: a mutex-guarded permanent one, filled by
 * Attach and emptied by Detach, and a per-thread one of temporary wrappers. FromHandle asks the
 * permanent map first and takes a wrapper only when that finds nothing. The destructor destroys
 * whatever handle the object still holds, which is why the temporary map clears a wrapper's handle
 * before deleting it.
 */
#include "platform/afx/CMenu.h"

#include <mutex>
#include <unordered_map>

#include "platform/afx/CHandleMap.h"
#include "platform/win/menu.h"

namespace {

// Process-wide and never destroyed, like the window maps: a menu object destroyed by a static
// destructor at exit still finds its map.
struct PermanentMenuMap {
  std::mutex mutex;
  std::unordered_map<HMENU, CMenu*> map;
};

PermanentMenuMap& PermanentMenus() {
  static PermanentMenuMap* menus = new PermanentMenuMap;
  return *menus;
}

afx_internal::CTempHandleMap<HMENU, CMenu, &CMenu::m_hMenu>& TemporaryMenus() {
  static auto* map = new afx_internal::CTempHandleMap<HMENU, CMenu, &CMenu::m_hMenu>;
  return *map;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreateMenu() {
  // Checked before the platform call, because Attach would refuse the new handle and nothing would
  // then destroy it.
  if (m_hMenu) return FALSE;
  return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  return Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach runs first, so the handle has left the map before the platform destroys it and can hand
  // the same value out again.
  return ::DestroyMenu(Detach());
}

UINT CMenu::GetMenuItemCount() const {
  return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu) return FALSE;
  PermanentMenuMap& menus = PermanentMenus();
  std::lock_guard<std::mutex> lock(menus.mutex);
  if (!menus.map.emplace(hMenu, this).second) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu) {
    PermanentMenuMap& menus = PermanentMenus();
    std::lock_guard<std::mutex> lock(menus.mutex);
    auto it = menus.map.find(hMenu);
    // Erased only when the entry names this object; a temporary wrapper holds a handle without an
    // entry of its own.
    if (it != menus.map.end() && it->second == this) menus.map.erase(it);
  }
  m_hMenu = nullptr;
  return hMenu;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  if (!hMenu) return nullptr;
  PermanentMenuMap& menus = PermanentMenus();
  std::lock_guard<std::mutex> lock(menus.mutex);
  auto it = menus.map.find(hMenu);
  return it == menus.map.end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* permanent = FromHandlePermanent(hMenu)) return permanent;
  return TemporaryMenus().Get(hMenu);
}

void CMenu::DeleteTempMap() { TemporaryMenus().Clear(); }
