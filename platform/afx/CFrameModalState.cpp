/*
 * Keeps a nesting count and a list of windows, so that only the outermost Begin disables windows
 * and only its matching End enables them; candidates are gathered by EnumWindows first and
 * disabled afterwards, not during the enumeration.
 */
#include "platform/afx/CFrameModalState.h"

#include "platform/win/window.h"

namespace {

bool OwnedBy(HWND hwnd, HWND frame) {
  // Owner chains are acyclic; the bound only guards against a corrupt table.
  HWND owner = GetWindow(hwnd, GW_OWNER);
  for (int depth = 0; owner && depth < 256; ++depth) {
    if (owner == frame) return true;
    owner = GetWindow(owner, GW_OWNER);
  }
  return false;
}

struct Candidates {
  HWND frame;
  std::vector<HWND> found;
};

BOOL Collect(HWND hwnd, LPARAM param) {
  auto* c = reinterpret_cast<Candidates*>(param);
  if (hwnd != c->frame && IsWindowEnabled(hwnd) && OwnedBy(hwnd, c->frame)) c->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

void CFrameModalState::Begin(HWND frame) {
  if (m_nCount++ != 0) return;
  Candidates c{GetAncestor(frame, GA_ROOT), {}};
  // The count stays raised here, so End is still due.
  if (!c.frame) return;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&c));
  for (HWND hwnd : c.found) {
    // A WM_DISABLEMODAL handler of an earlier window may have destroyed or disabled this one since
    // it was collected.
    if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)) continue;
    if (SendMessageA(hwnd, WM_DISABLEMODAL, 0, 0)) continue;  // this one stays enabled
    EnableWindow(hwnd, FALSE);
    m_disabled.push_back(hwnd);
  }
}

void CFrameModalState::End() {
  if (m_nCount == 0 || --m_nCount != 0) return;
  std::vector<HWND> disabled;
  disabled.swap(m_disabled);
  for (HWND hwnd : disabled)
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}
