// CArray: the class library's dynamic array, with the platform's growth rule and its checks.
//
// - Elements live in raw storage and are constructed, copied, moved and destroyed one by one, so
//   any copyable type may be held (reference-counted strings, records with nested arrays). A new
//   slot is zero-filled before its default construction, so new pointer and number slots are 0.
// - Growth: SetSize(n, growBy) with growBy >= 0 sets the step (-1 keeps it). When the array must
//   grow past its allocation it takes max(n, allocation + step) elements; a step of 0 (the
//   default) means max(4, min(1024, size / 8)), and the first allocation is max(n, step) elements.
// - A bad index or count throws CInvalidArgException* (AfxThrowInvalidArgException); a size that
//   cannot be allocated throws CMemoryException* (AfxThrowMemoryException). Both are thrown by
//   pointer: a catch site that handles one calls Delete() on it (see CException.h).
// - Copying (constructor or assignment) copies every element; the copy constructor also takes the
//   growth step, assignment keeps the target's own (as Copy does). A moved-from array is empty.
// - An element passed by reference may be one of this array's own: it stays valid while the
//   array grows or shifts.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"
#include "platform/win/types.h"

namespace zar::afx::detail {

// Uninitialised storage for `count` elements of T (count > 0).
template <typename T>
T* AllocateElements(int count) {
  if (count <= 0 || static_cast<size_t>(count) > SIZE_MAX / sizeof(T)) AfxThrowMemoryException();
  const size_t bytes = static_cast<size_t>(count) * sizeof(T);
  void* p;
  if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    p = ::operator new(bytes, std::align_val_t(alignof(T)), std::nothrow);
  else
    p = ::operator new(bytes, std::nothrow);
  if (!p) AfxThrowMemoryException();
  return static_cast<T*>(p);
}

template <typename T>
void FreeElements(T* p) {
  if (!p) return;
  if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(T)));
  else
    ::operator delete(static_cast<void*>(p));
}

template <typename T>
void DestroyElements(T* p, int count) {
  if constexpr (!std::is_trivially_destructible_v<T>) {
    for (int i = 0; i < count; ++i) p[i].~T();
  } else {
    (void)p;
    (void)count;
  }
}

// Zero-fills and default-constructs `count` slots; on a throw the ones built so far are destroyed.
template <typename T>
void ConstructElements(T* p, int count) {
  if (count <= 0) return;
  std::memset(static_cast<void*>(p), 0, static_cast<size_t>(count) * sizeof(T));
  int built = 0;
  try {
    for (; built < count; ++built) ::new (static_cast<void*>(p + built)) T;
  } catch (...) {
    DestroyElements(p, built);
    throw;
  }
}

// Copy-constructs `count` elements into raw storage; on a throw the ones built are destroyed.
template <typename T>
void CopyConstructElements(T* dst, const T* src, int count) {
  int built = 0;
  try {
    for (; built < count; ++built) ::new (static_cast<void*>(dst + built)) T(src[built]);
  } catch (...) {
    DestroyElements(dst, built);
    throw;
  }
}

// Moves (or copies, when moving may throw) `count` elements into raw storage, then destroys the
// sources. On a throw the destination is cleaned up and the sources are left as they were.
template <typename T>
void RelocateElements(T* dst, T* src, int count) {
  if (count <= 0) return;
  if constexpr (std::is_trivially_copyable_v<T>) {
    std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src),
                static_cast<size_t>(count) * sizeof(T));
  } else {
    int built = 0;
    try {
      for (; built < count; ++built)
        ::new (static_cast<void*>(dst + built)) T(std::move_if_noexcept(src[built]));
    } catch (...) {
      DestroyElements(dst, built);
      throw;
    }
    DestroyElements(src, count);
  }
}

// a + b for element counts; a count past INT_MAX cannot be held.
inline int CheckedCount(int a, int b) {
  if (b > INT_MAX - a) AfxThrowMemoryException();
  return a + b;
}

}  // namespace zar::afx::detail

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray& other) : CObject(), m_nGrowBy(other.m_nGrowBy) {
    if (other.m_nSize == 0) return;
    TYPE* p = zar::afx::detail::AllocateElements<TYPE>(other.m_nSize);
    try {
      zar::afx::detail::CopyConstructElements(p, other.m_pData, other.m_nSize);
    } catch (...) {
      zar::afx::detail::FreeElements(p);
      throw;
    }
    m_pData = p;
    m_nSize = m_nMaxSize = other.m_nSize;
  }
  CArray(CArray&& other) noexcept
      : CObject(),
        m_pData(std::exchange(other.m_pData, nullptr)),
        m_nSize(std::exchange(other.m_nSize, 0)),
        m_nMaxSize(std::exchange(other.m_nMaxSize, 0)),
        m_nGrowBy(other.m_nGrowBy) {}
  CArray& operator=(const CArray& other) {
    Copy(other);
    return *this;
  }
  CArray& operator=(CArray&& other) noexcept {
    if (this != &other) {
      Release();
      m_pData = std::exchange(other.m_pData, nullptr);
      m_nSize = std::exchange(other.m_nSize, 0);
      m_nMaxSize = std::exchange(other.m_nMaxSize, 0);
    }
    return *this;
  }
  ~CArray() override { Release(); }

  int GetSize() const { return m_nSize; }
  int GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  int GetUpperBound() const { return m_nSize - 1; }

  // nNewSize < 0 throws CInvalidArgException*. Size 0 frees the storage.
  void SetSize(int nNewSize, int nGrowBy = -1) {
    using namespace zar::afx::detail;
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
      Release();
      return;
    }
    if (!m_pData) {
      const int nAlloc = std::max(nNewSize, m_nGrowBy);
      TYPE* p = AllocateElements<TYPE>(nAlloc);
      try {
        ConstructElements(p, nNewSize);
      } catch (...) {
        FreeElements(p);
        throw;
      }
      m_pData = p;
      m_nMaxSize = nAlloc;
      m_nSize = nNewSize;
      return;
    }
    if (nNewSize <= m_nMaxSize) {
      if (nNewSize > m_nSize)
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
      else
        DestroyElements(m_pData + nNewSize, m_nSize - nNewSize);
      m_nSize = nNewSize;
      return;
    }
    int step = m_nGrowBy;
    if (step == 0) step = std::min(1024, std::max(4, m_nSize / 8));
    const long long stepped = static_cast<long long>(m_nMaxSize) + step;
    const int nNewMax =
        nNewSize < stepped ? static_cast<int>(std::min<long long>(stepped, INT_MAX)) : nNewSize;
    TYPE* p = AllocateElements<TYPE>(nNewMax);
    // New slots first, then the old elements: a throw from either leaves this array untouched.
    try {
      ConstructElements(p + m_nSize, nNewSize - m_nSize);
    } catch (...) {
      FreeElements(p);
      throw;
    }
    try {
      RelocateElements(p, m_pData, m_nSize);
    } catch (...) {
      DestroyElements(p + m_nSize, nNewSize - m_nSize);
      FreeElements(p);
      throw;
    }
    FreeElements(m_pData);
    m_pData = p;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
  }

  // Gives back the storage beyond the size.
  void FreeExtra() {
    using namespace zar::afx::detail;
    if (m_nSize == m_nMaxSize) return;
    if (m_nSize == 0) {
      Release();
      return;
    }
    TYPE* p = AllocateElements<TYPE>(m_nSize);
    try {
      RelocateElements(p, m_pData, m_nSize);
    } catch (...) {
      FreeElements(p);
      throw;
    }
    FreeElements(m_pData);
    m_pData = p;
    m_nMaxSize = m_nSize;
  }

  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(int nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& GetAt(int nIndex) { return m_pData[Checked(nIndex)]; }
  void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  const TYPE& ElementAt(int nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& ElementAt(int nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& operator[](int nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& operator[](int nIndex) { return m_pData[Checked(nIndex)]; }

  // Null while nothing is allocated.
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Grows the array to nIndex + 1 elements when needed (new slots zero-filled), then sets it.
  void SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex < m_nSize) {
      m_pData[nIndex] = newElement;
    } else if (nIndex < m_nMaxSize) {  // no relocation: a reference into the array stays valid
      SetSize(nIndex + 1, -1);
      m_pData[nIndex] = newElement;
    } else {
      TYPE value(newElement);
      SetSize(zar::afx::detail::CheckedCount(nIndex, 1), -1);
      m_pData[nIndex] = std::move(value);
    }
  }

  // Returns the new element's index.
  int Add(ARG_TYPE newElement) {
    const int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }

  // Appends copies of src's elements and returns the index of the first; an array cannot be
  // appended to itself (CInvalidArgException*).
  int Append(const CArray& src) {
    if (this == &src) AfxThrowInvalidArgException();
    const int nOldSize = m_nSize;
    SetSize(zar::afx::detail::CheckedCount(m_nSize, src.m_nSize), -1);
    for (int i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
  }

  // Makes this array a copy of src (its own growth step is kept).
  void Copy(const CArray& src) {
    if (this == &src) return;
    SetSize(src.m_nSize, -1);
    for (int i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
  }

  // Inserts nCount copies at nIndex; an index at or past the end grows the array to
  // nIndex + nCount first (the slots between hold default elements). nIndex < 0 or nCount <= 0
  // throws CInvalidArgException*.
  void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
      SetSize(zar::afx::detail::CheckedCount(nIndex, nCount), -1);
    } else {
      const int nOldSize = m_nSize;
      SetSize(zar::afx::detail::CheckedCount(m_nSize, nCount), -1);
      std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
    for (int i = nIndex; i < nIndex + nCount; ++i) m_pData[i] = value;
  }

  // Inserts copies of every element of pNewArray at nStartIndex (which may be past the end, as
  // above). A null array or a negative index throws CInvalidArgException*.
  void InsertAt(int nStartIndex, CArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->m_nSize == 0) return;
    if (pNewArray == this) {
      CArray copy(*this);
      InsertAt(nStartIndex, &copy);
      return;
    }
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
    for (int i = 1; i < pNewArray->m_nSize; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
  }

  // Removes nCount elements from nIndex; the range must lie inside the array (nCount 0 removes
  // nothing), otherwise CInvalidArgException* is thrown.
  void RemoveAt(int nIndex, int nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
      AfxThrowInvalidArgException();
    if (nCount == 0) return;
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    zar::afx::detail::DestroyElements(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
  }

 private:
  int Checked(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return nIndex;
  }

  void Release() noexcept {
    zar::afx::detail::DestroyElements(m_pData, m_nSize);
    zar::afx::detail::FreeElements(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
  }

  TYPE* m_pData = nullptr;
  int m_nSize = 0;     // elements constructed
  int m_nMaxSize = 0;  // elements allocated
  int m_nGrowBy = 0;   // 0: the default rule
};
