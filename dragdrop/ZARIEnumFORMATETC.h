// The enumerator of a data object's one format description: it gives the format once, then
// answers "false" until it is reset. A heap object, freed when its reference count drops to 0;
// it starts with the one reference of whoever asked for it.
#pragma once

#include "platform/win/ole.h"

class ZARIEnumFORMATETC : public IEnumFORMATETC {
 public:
  explicit ZARIEnumFORMATETC(const tagFORMATETC& format);
  ZARIEnumFORMATETC(const ZARIEnumFORMATETC&) = delete;
  ZARIEnumFORMATETC& operator=(const ZARIEnumFORMATETC&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;  // frees the enumerator at 0
  // Not given yet: the format, fetched 1, S_OK when one was asked for (else S_FALSE); given:
  // fetched 0 and S_FALSE. Asked for none: nothing, S_OK.
  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  // A new enumerator at the same position, with a reference count of its own (1).
  HRESULT Clone(IEnumFORMATETC** clone) override;

 private:
  ~ZARIEnumFORMATETC() override = default;

  tagFORMATETC m_format;
  ULONG m_nRefs = 1;
  ULONG m_nPosition = 0;
};
