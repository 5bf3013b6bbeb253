#include "dragdrop/ZARIDropSource.h"

#include "controls/ZARCursor.h"
#include "platform/win/messages.h"

HRESULT ZARIDropSource::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (!(riid == IID_IDropSource || riid == IID_IUnknown)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IDropSource*>(this);
  AddRef();
  return S_OK;
}

ULONG ZARIDropSource::AddRef() { return ++m_nSourceRefs; }

ULONG ZARIDropSource::Release() {
  if (m_nSourceRefs > 0) --m_nSourceRefs;
  return m_nSourceRefs;
}

HRESULT ZARIDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT ZARIDropSource::GiveFeedback(DWORD effect) {
  if (effect != DROPEFFECT_NONE) return DRAGDROP_S_USEDEFAULTCURSORS;
  ZARSetCursor(13);
  return S_OK;
}
