#include "dragdrop/ZARIEnumFORMATETC.h"

ZARIEnumFORMATETC::ZARIEnumFORMATETC(const tagFORMATETC& format) : m_format(format) {}

HRESULT ZARIEnumFORMATETC::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (!(riid == IID_IEnumFORMATETC || riid == IID_IUnknown)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IEnumFORMATETC*>(this);
  AddRef();
  return S_OK;
}

ULONG ZARIEnumFORMATETC::AddRef() { return ++m_nRefs; }

ULONG ZARIEnumFORMATETC::Release() {
  const ULONG left = --m_nRefs;
  if (left == 0) delete this;
  return left;
}

HRESULT ZARIEnumFORMATETC::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (m_nPosition >= 1) return S_FALSE;
  if (count == 0) return S_OK;  // no room was given: nothing is written
  if (!formats) return E_POINTER;
  formats[0] = m_format;
  if (fetched) *fetched = 1;
  m_nPosition = 1;
  return count == 1 ? S_OK : S_FALSE;
}

HRESULT ZARIEnumFORMATETC::Skip(ULONG count) {
  if (count > 1 - m_nPosition) {
    m_nPosition = 1;
    return S_FALSE;
  }
  m_nPosition += count;
  return S_OK;
}

HRESULT ZARIEnumFORMATETC::Reset() {
  m_nPosition = 0;
  return S_OK;
}

HRESULT ZARIEnumFORMATETC::Clone(IEnumFORMATETC** clone) {
  if (!clone) return E_POINTER;
  auto* copy = new ZARIEnumFORMATETC(m_format);
  copy->m_nPosition = m_nPosition;
  *clone = copy;
  return S_OK;
}
