// The data object of one drag: one global memory block in one clipboard format, described by
// the library's one format description (no target device, the content aspect, index -1, the
// global-memory medium). It belongs to the drag source, which frees the block after its drag;
// the reference count is counted and never frees the object.
#pragma once

#include "platform/win/ole.h"

// The library's format description for a clipboard format.
tagFORMATETC ZARMakeFormatEtc(unsigned short clipboardFormat);

class ZARIDataObject : public IDataObject {
 public:
  ZARIDataObject(void* handle, unsigned short format);
  virtual ~ZARIDataObject() = default;
  ZARIDataObject(const ZARIDataObject&) = delete;
  ZARIDataObject& operator=(const ZARIDataObject&) = delete;

  // The data-object and the base interface.
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // The block itself, with this object as its release object (holding a reference): a receiver
  // that releases the medium as the platform's rules say (ReleaseStgMedium) gives the reference
  // back and never frees the source's block.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  // A copy into the caller's own global block, which must be large enough.
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  // Success only for this object's exact format description.
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;  // success, untouched
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;  // E_NOTIMPL
  // A new enumerator of this object's one format, whatever the direction; the caller's reference.
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override;

  ULONG GetRefCount() const { return m_nRefs; }

 private:
  void* m_hGlobal;
  unsigned short m_nFormat;
  ULONG m_nRefs = 0;
};
