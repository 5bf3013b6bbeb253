/*
 * Decides whether a command can be offered: DoUpdate asks the map for an update handler first, and
 * probes for a command handler only when the caller wants unhandled commands disabled.
 */
#include "menu/ZARCmdUI.h"

#include "menu/ZARMessageMapHelper.h"

bool ZARCmdUI::DoUpdate(ZARMessageMapHelper* map, bool disableIfNoHandler) {
  if (map && map->ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, m_nID, this, true))
    return true;
  if (!disableIfNoHandler) return true;
  // A virtual call, so a derived class chooses which codes count as a handler.
  if (FindCommandHandler(map)) return true;
  Enable(false);
  return false;
}

bool ZARCmdUI::FindCommandHandler(ZARMessageMapHelper* map) {
  if (!map) return false;
  for (int code = ZARMessageMapHelper::kAction; code <= ZARMessageMapHelper::kAutoRepeat; ++code)
    if (map->ProcessZARMessage(code, m_nID, nullptr, false)) return true;
  return false;
}

void ZARCmdUI::Enable(bool) {}

void ZARCmdUI::SetText(const unsigned short*) {}

void ZARCmdUI::SetCheck(int) {}
