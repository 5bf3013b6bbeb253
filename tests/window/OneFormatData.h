// A data object of another program as a drop target meets it: it offers one clipboard format,
// and each GetData hands out the medium the deriving test makes. Its references are not counted
// (it lives on the test's frame); every other operation is refused.
#pragma once

#include "platform/win/ole.h"

namespace zar::dragtest {

class OneFormatData : public IDataObject {
 public:
  explicit OneFormatData(CLIPFORMAT format) : format_(format) {}
  virtual ~OneFormatData() = default;
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    *medium = Medium();
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    return format && format->cfFormat == format_ ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 protected:
  // The medium of one GetData of the offered format.
  virtual STGMEDIUM Medium() = 0;

 private:
  CLIPFORMAT format_;
};

}  // namespace zar::dragtest
