/*
 * Gives command updates their effect on a menu: what a handler sets is written into the item's
 * flags and label. The item is looked up by holder and index on each call, so a position that no
 * longer exists is ignored instead of reached through a stale pointer.
 */
#include "menu/ZARMenuCmdUI.h"

#include "menu/ZARMenu.h"
#include "menu/ZARMessageMapHelper.h"

ZARMenuCmdUI::ZARMenuCmdUI(int command, ZARWnd* window, int index, ZARMenu* root,
                           ZARMenu* holder)
    : ZARCmdUI(command, window), m_nIndex(index), m_pRoot(root), m_pHolder(holder) {
  // Starts from the item's present state, so a handler that sets nothing leaves both values
  // matching the item.
  if (const TMenuItem* item = holder ? holder->GetItem(index) : nullptr) {
    m_bEnabled = (item->m_nFlags & TMenuItem::kGreyed) == 0;
    m_nCheck = (item->m_nFlags & TMenuItem::kChecked) ? 1 : 0;
  }
}

bool ZARMenuCmdUI::FindCommandHandler(ZARMessageMapHelper* map) {
  // Probes the one command code instead of the base class's range.
  return map && map->ProcessZARMessage(ZARMessageMapHelper::kCommand, m_nID, nullptr, false);
}

void ZARMenuCmdUI::Enable(bool enable) {
  m_bEnabled = enable;
  if (TMenuItem* item = m_pHolder ? m_pHolder->GetItem(m_nIndex) : nullptr) {
    if (enable)
      item->m_nFlags &= ~TMenuItem::kGreyed;
    else
      item->m_nFlags |= TMenuItem::kGreyed;
  }
}

void ZARMenuCmdUI::SetText(const unsigned short* text) {
  if (TMenuItem* item = m_pHolder ? m_pHolder->GetItem(m_nIndex) : nullptr)
    item->SetMenuItemText(text);
}

void ZARMenuCmdUI::SetCheck(int check) {
  m_nCheck = check;
  if (TMenuItem* item = m_pHolder ? m_pHolder->GetItem(m_nIndex) : nullptr) {
    // Only 1 sets the mark; 0, 2 or -1 clear it, though m_nCheck keeps the value given.
    if (check == 1)
      item->m_nFlags |= TMenuItem::kChecked;
    else
      item->m_nFlags &= ~TMenuItem::kChecked;
  }
}

ZARString ZARMenuCmdUI::GetText() const {
  const TMenuItem* item = m_pHolder ? m_pHolder->GetItem(m_nIndex) : nullptr;
  return item ? item->m_strText : ZARString();
}
