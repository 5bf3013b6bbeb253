/*
 * Implements the process-wide table that ties a window handle to its CWnd and to its previous
 * window procedure. The two halves of a record are set and cleared independently under one mutex,
 * and the record is erased once both are null. Forget drops both at once.
 */
#include "platform/afx/CHandleMap.h"

#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"

namespace afx_internal {

CWndRegistry& CWndRegistry::Get() {
  static CWndRegistry* registry = new CWndRegistry;
  return *registry;
}

CWnd* CWndRegistry::Lookup(HWND hWnd) const {
  if (!hWnd) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_records.find(hWnd);
  return it == m_records.end() ? nullptr : it->second.pWnd;
}

bool CWndRegistry::Attach(HWND hWnd, CWnd* pWnd) {
  if (!hWnd || !pWnd) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  // This may find a record that SetSuperProc created, or Detach left behind, with only a
  // procedure; it takes the new object and keeps that procedure.
  Record& record = m_records[hWnd];
  if (record.pWnd) return false;
  record.pWnd = pWnd;
  return true;
}

CWnd* CWndRegistry::Detach(HWND hWnd, CWnd* pWnd) {
  if (!hWnd) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_records.find(hWnd);
  if (it == m_records.end()) return nullptr;
  CWnd* old = it->second.pWnd;
  // A caller naming an object that does not own the handle changes nothing.
  if (pWnd && old != pWnd) return nullptr;
  if (it->second.pfnSuper)
    it->second.pWnd = nullptr;
  else
    m_records.erase(it);
  return old;
}

void CWndRegistry::SetSuperProc(HWND hWnd, WNDPROC proc) {
  if (!hWnd) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (proc) {
    m_records[hWnd].pfnSuper = proc;
    return;
  }
  auto it = m_records.find(hWnd);
  if (it == m_records.end()) return;
  it->second.pfnSuper = nullptr;
  if (!it->second.pWnd) m_records.erase(it);
}

WNDPROC CWndRegistry::SuperProc(HWND hWnd) const {
  if (!hWnd) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_records.find(hWnd);
  return it == m_records.end() ? nullptr : it->second.pfnSuper;
}

CWnd* CWndRegistry::Forget(HWND hWnd) {
  if (!hWnd) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_records.find(hWnd);
  if (it == m_records.end()) return nullptr;
  CWnd* old = it->second.pWnd;
  m_records.erase(it);
  return old;
}

}  // namespace afx_internal

void AfxDeleteTempMaps() {
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
}
