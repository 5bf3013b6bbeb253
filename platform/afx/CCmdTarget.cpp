/*
 * Finds handlers in chained message-map tables and runs the one that fits a command. A search goes
 * from the given map through its bases and stops at the first match, so a derived class's entry
 * hides a base entry for the same message or command. OnCmdMsg starts from the virtual
 * GetMessageMap and either calls the entry found or only reports it.
 */
#include "platform/afx/CCmdTarget.h"

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{AfxEntryKind::End, 0, nullptr, 0, 0, 0, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, kNoEntries};

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->kind != AfxEntryKind::End; ++e) {
      if (e->kind == AfxEntryKind::Message && e->nMessage == message) return e;
      // A registered message that failed to register holds 0, which names no message.
      if (e->kind == AfxEntryKind::Registered && e->pRegistered && *e->pRegistered != 0 &&
          *e->pRegistered == message)
        return e;
    }
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* map, UINT nID, int nCode) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->kind != AfxEntryKind::End; ++e) {
      // The id range includes both ends: an entry with nID 100 and nLastID 109 takes 109 but not
      // 110. The code must match exactly, so a command entry does not answer an update request.
      if (e->kind == AfxEntryKind::Command && e->nCode == nCode && e->nID <= nID &&
          nID <= e->nLastID)
        return e;
    }
  }
  return nullptr;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  const AFX_MSGMAP_ENTRY* entry = AfxFindCommandEntry(GetMessageMap(), nID, nCode);
  if (!entry) return FALSE;
  if (pHandlerInfo) {
    auto* info = static_cast<AFX_CMDHANDLERINFO*>(pHandlerInfo);
    info->pTarget = this;
    info->pEntry = entry;
    return TRUE;
  }
  AFX_MSGARGS args{0, 0, 0, nID, pExtra};
  // The handler may destroy this object (a command that closes its window): touch nothing after.
  entry->pfn(this, args);
  return TRUE;
}
