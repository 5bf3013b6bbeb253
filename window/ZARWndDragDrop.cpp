// ZARWnd as a drag source and a drop target. The window accepts drops in the one format of
// GetAcceptableFormat(); the dropped global memory block stays the source's, which frees it when
// its drag ends.
#include "foundation/ZARWin32.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

HRESULT ZARWnd::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IDropTarget || riid == IID_IUnknown) {
    *object = static_cast<IDropTarget*>(this);
  } else if (riid == IID_IDropSource) {
    *object = static_cast<IDropSource*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ZARWnd::AddRef() { return ++m_nRefs; }

ULONG ZARWnd::Release() {
  if (m_nRefs > 0) --m_nRefs;
  return m_nRefs;
}

HRESULT ZARWnd::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT ZARWnd::GiveFeedback(DWORD effect) {
  if (effect != DROPEFFECT_NONE) return DRAGDROP_S_USEDEFAULTCURSORS;
  ::SetCursor(ZARLoadCursor(nullptr, IDC_NO));
  return S_OK;
}

bool ZARWnd::OffersAcceptableFormat(IDataObject* data) {
  tagFORMATETC* format = GetAcceptableFormat();
  return data && format && data->QueryGetData(format) == S_OK;
}

HRESULT ZARWnd::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  pCurrentDragData = data;
  ZARPoint client(point.x, point.y);
  ScreenToClient(&client);
  if (!effect) return E_INVALIDARG;
  *effect = OffersAcceptableFormat(data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT ZARWnd::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  return DragEnter(pCurrentDragData, keyState, point, effect);
}

HRESULT ZARWnd::DragLeave() { return S_OK; }

HRESULT ZARWnd::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (!OffersAcceptableFormat(data)) return S_OK;
  STGMEDIUM medium{};
  if (data->GetData(GetAcceptableFormat(), &medium) != S_OK) return S_OK;
  if (medium.tymed == TYMED_HGLOBAL && GetFromDragSource(medium.hGlobal)) *effect = DROPEFFECT_COPY;
  return S_OK;
}

void ZARWnd::RegisterDragDrop() {
  if (m_bDropRegistered || !m_hWnd) return;
  m_bDropRegistered = ::RegisterDragDrop(m_hWnd, static_cast<IDropTarget*>(this)) == S_OK;
}

bool ZARWnd::GetFromDragSource(void*) { return false; }

void ZARWnd::DragThisHandleThenFree(void* handle, unsigned short format) {
  bDragInProgress = true;
  zar::links::RunDragLoop(this, handle, format);
  if (handle) {
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
  }
  bDragInProgress = false;
}
