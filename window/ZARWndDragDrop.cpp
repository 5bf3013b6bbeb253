// ZARWnd as a drag source and a drop target. The window accepts drops in the one format of
// GetAcceptableFormat(); the dropped global memory block stays the source's, which frees it when
// its drag ends.
#include "foundation/ZARWin32.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

HRESULT ZARWnd::QueryInterface(REFIID riid, void** object) {
  if (riid == IID_IDropSource) return ZARIDropSource::QueryInterface(riid, object);
  return ZARIDropTarget::QueryInterface(riid, object);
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

HRESULT ZARWnd::DragLeave() {
  // The data object belongs to the source's drag; nothing keeps it past the drag's visit.
  pCurrentDragData = nullptr;
  return S_OK;
}

HRESULT ZARWnd::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  pCurrentDragData = nullptr;
  if (!effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (!OffersAcceptableFormat(data)) return S_OK;
  STGMEDIUM medium{};
  if (data->GetData(GetAcceptableFormat(), &medium) != S_OK) return S_OK;
  // An empty block has nothing to read: refused before the window sees it, as a dialog does.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal && ::GlobalSize(medium.hGlobal) > 0 &&
      GetFromDragSource(medium.hGlobal))
    *effect = DROPEFFECT_COPY;
  // The medium goes back as the platform's rules say: the library's own data object keeps its
  // block (it is the release object), another program's copy is freed.
  ::ReleaseStgMedium(&medium);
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
