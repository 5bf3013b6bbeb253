// The menu's answers to the window base (window/TWndLinks.h): loading, installing and showing a
// window's menu, the owner-drawn items and the command updates of its items.
#include <memory>

#include "menu/ZARMenu.h"
#include "menu/ZARMenuCmdUI.h"
#include "platform/win/menu.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

// Item data of a platform item is trusted only while the item it names exists.
TMenuItem* ItemOf(ULONG_PTR data) {
  void* item = reinterpret_cast<void*>(data);
  return TMenuItem::IsLiveItem(item) ? static_cast<TMenuItem*>(item) : nullptr;
}

}  // namespace

namespace zar::links {

ZARMenu* LoadMenu(int id) {
  std::unique_ptr<ZARMenu> menu(new ZARMenu(id, nullptr));
  // A menu that did not come from a resource is destroyed here and null returned; otherwise
  // ownership passes to the caller, and DeleteMenu ends it.
  return menu->IsFromResource() ? menu.release() : nullptr;
}

void DeleteMenu(ZARMenu* menu) { delete menu; }

void InstallMenu(ZARMenu* menu, ZARWnd* wnd) {
  if (menu) menu->SetMenu(wnd, true);
}

void TrackPopupMenu(ZARMenu* menu, ZARWnd* wnd, ZARPoint screenPoint) {
  if (menu) menu->TrackPopupMenu(wnd, screenPoint);
}

void MeasureMenuItem(MEASUREITEMSTRUCT* item) {
  const TMenuItem* menuItem = item ? ItemOf(item->itemData) : nullptr;
  if (!menuItem) return;
  ZARSize size(0, 0);
  menuItem->GetItemSize(&size);
  // Negative sizes become 0 before the cast, since -1 as a UINT would ask for a width of
  // 4294967295.
  item->itemWidth = static_cast<UINT>(size.cx > 0 ? size.cx : 0);
  item->itemHeight = static_cast<UINT>(size.cy > 0 ? size.cy : 0);
}

void DrawMenuItem(const DRAWITEMSTRUCT* item) {
  const TMenuItem* menuItem = item ? ItemOf(item->itemData) : nullptr;
  if (!menuItem) return;
  const ZARRect rect(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
  menuItem->DrawItem(item->hDC, &rect, static_cast<int>(item->itemState));
}

LRESULT MenuChar(HMENU menu, unsigned character) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  // One item is enough to find the menu: the data of the item at position 0 leads to its
  // TMenuItem, whose owner then looks up the character. An empty menu makes the call fail and
  // gives 0.
  if (!::GetMenuItemInfoA(menu, 0, TRUE, &info)) return 0;
  const TMenuItem* item = ItemOf(info.dwItemData);
  if (!item || !item->m_pOwner) return 0;
  return static_cast<LRESULT>(item->m_pOwner->FindShortcut(character));
}

std::unique_ptr<ZARCmdUI> NewMenuCmdUI(ZARMenu* menu, int command, ZARWnd* wnd) {
  if (!menu) return nullptr;
  ZARMenu* holder = nullptr;
  // The search starts at the root menu but also reports the menu that directly holds the command;
  // the index counts within that holder, so the two must be passed on together.
  const int index = menu->FindItemIndex(command, &holder);
  if (index < 0 || !holder) return nullptr;
  return std::make_unique<ZARMenuCmdUI>(command, wnd, index, menu, holder);
}

void GetMenuCmdUIState(const ZARCmdUI* ui, bool* enabled, int* checked) {
  // The cast gives null for a null ui and for any other kind of ZARCmdUI; both then report enabled
  // and unchecked.
  const ZARMenuCmdUI* menuUI = dynamic_cast<const ZARMenuCmdUI*>(ui);
  if (enabled) *enabled = menuUI ? menuUI->IsEnabled() : true;
  if (checked) *checked = menuUI ? menuUI->IsChecked() : 0;
}

}  // namespace zar::links
