#include "dragdrop/ZARIDropTarget.h"

HRESULT ZARIDropTarget::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (!(riid == IID_IDropTarget || riid == IID_IUnknown)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IDropTarget*>(this);
  AddRef();
  return S_OK;
}

ULONG ZARIDropTarget::AddRef() { return ++m_nTargetRefs; }

ULONG ZARIDropTarget::Release() {
  if (m_nTargetRefs > 0) --m_nTargetRefs;
  return m_nTargetRefs;
}
