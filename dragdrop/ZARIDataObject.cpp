/*
 * Offers one global memory block in one clipboard format to the receiver of an OLE drag. Both
 * GetData and GetDataHere first pass the request through QueryGetData, then either share the block
 * itself or copy it into the caller's. The reference count is kept for COM's sake but does not
 * control the object's lifetime.
 */
#include "dragdrop/ZARIDataObject.h"

#include <cstring>

#include "dragdrop/ZARIEnumFORMATETC.h"
#include "platform/win/kernel.h"

// The caller's global block is too small for the data (the platform's documented value).
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070)

tagFORMATETC ZARMakeFormatEtc(unsigned short clipboardFormat) {
  return tagFORMATETC{clipboardFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

ZARIDataObject::ZARIDataObject(void* handle, unsigned short format)
    : m_hGlobal(handle), m_nFormat(format) {}

HRESULT ZARIDataObject::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (!(riid == IID_IDataObject || riid == IID_IUnknown)) {
    *object = nullptr;
    // COM expects the out pointer to be null whenever the interface is refused.
    return E_NOINTERFACE;
  }
  *object = static_cast<IDataObject*>(this);
  AddRef();
  return S_OK;
}

ULONG ZARIDataObject::AddRef() { return ++m_nRefs; }

ULONG ZARIDataObject::Release() {
  // Reaching 0 deletes nothing, so the creator must end the object's life; the test keeps a
  // surplus release from wrapping the unsigned count.
  if (m_nRefs > 0) --m_nRefs;
  return m_nRefs;
}

HRESULT ZARIDataObject::QueryGetData(FORMATETC* format) {
  if (!format || format->cfFormat != m_nFormat || format->ptd != nullptr ||
      format->dwAspect != DVASPECT_CONTENT || format->lindex != -1 ||
      format->tymed != TYMED_HGLOBAL)
    return DV_E_FORMATETC;
  return S_OK;
}

HRESULT ZARIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  if (!medium) return E_POINTER;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = m_hGlobal;
  // The receiver gets the block itself, not a copy. With this pointer set, ReleaseStgMedium calls
  // Release on it and leaves the block alone; the AddRef below pairs with that call.
  medium->pUnkForRelease = static_cast<IDataObject*>(this);
  AddRef();
  return S_OK;
}

HRESULT ZARIDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  if (!medium) return E_POINTER;
  if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return DV_E_TYMED;
  const SIZE_T size = m_hGlobal ? ::GlobalSize(m_hGlobal) : 0;
  // A null source counts as size 0 and succeeds without copying. Otherwise the target may be
  // larger but not smaller: 64 bytes into a block of 32 are refused before anything is written.
  if (::GlobalSize(medium->hGlobal) < size) return STG_E_MEDIUMFULL;
  if (size) {
    const void* from = ::GlobalLock(m_hGlobal);
    void* to = ::GlobalLock(medium->hGlobal);
    if (from && to) std::memcpy(to, from, size);
    ::GlobalUnlock(medium->hGlobal);
    ::GlobalUnlock(m_hGlobal);
    if (!from || !to) return E_FAIL;
  }
  // Null because the target block is the caller's own, to be freed in the ordinary way.
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT ZARIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return S_OK; }

HRESULT ZARIDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT ZARIDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = new ZARIEnumFORMATETC(ZARMakeFormatEtc(m_nFormat));
  return S_OK;
}

HRESULT ZARIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }

HRESULT ZARIDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT ZARIDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
