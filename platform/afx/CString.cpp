/*
 * Gives CString its owned, terminated storage and builds copying, appending, searching, slicing,
 * comparing and formatting on it. Text enters mostly through Assign, which replaces, and Append,
 * which adds; both fill new storage before freeing the old, so the source may lie in the string's
 * own text and a failed allocation leaves the string unchanged. The length never exceeds the
 * capacity, and null storage goes with length and capacity 0. GetBuffer lends the storage out, and
 * ReleaseBuffer must follow to bring the length back in step.
 */
#include "platform/afx/CString.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/afx/CException.h"

namespace {

int LengthOf(const char* psz) {
  const size_t length = std::strlen(psz);
  if (length > static_cast<size_t>(INT_MAX)) AfxThrowMemoryException();
  return static_cast<int>(length);
}

// Both arguments are lengths, never negative; comparing with INT_MAX - a detects overflow without
// doing the addition.
int Sum(int a, int b) {
  if (b > INT_MAX - a) AfxThrowMemoryException();
  return a + b;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding to lower case decides where the characters between Z and a sort: '_' (0x5F) comes before
// 'b' (0x62), though it would come after 'B' (0x42).
int CompareBytes(const char* a, const char* b, bool foldCase) {
  for (;; ++a, ++b) {
    // The cast makes bytes from 0x80 up sort after ASCII even where char is signed.
    const unsigned char ca = static_cast<unsigned char>(foldCase ? Lower(*a) : *a);
    const unsigned char cb = static_cast<unsigned char>(foldCase ? Lower(*b) : *b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace

CString::CString(const CString& other) { Assign(other.m_pch, other.m_nLength); }

// The source keeps null storage and zero counts, so its destructor frees nothing and it remains
// usable as an empty string.
CString::CString(CString&& other) noexcept
    : m_pch(std::exchange(other.m_pch, nullptr)),
      m_nLength(std::exchange(other.m_nLength, 0)),
      m_nCapacity(std::exchange(other.m_nCapacity, 0)) {}

CString::CString(LPCSTR psz) {
  if (!IS_INTRESOURCE(psz)) Assign(psz, LengthOf(psz));
}

CString::CString(LPCSTR pch, int nLength) {
  if (nLength < 0 || (IS_INTRESOURCE(pch) && nLength > 0)) AfxThrowInvalidArgException();
  Assign(pch, nLength);
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat < 0) AfxThrowInvalidArgException();
  if (nRepeat == 0) return;
  // Reserve copies m_nLength characters, still 0 here, so the length is set only after the fill.
  Reserve(nRepeat);
  std::memset(m_pch, ch, static_cast<size_t>(nRepeat));
  m_nLength = nRepeat;
  m_pch[m_nLength] = '\0';
}

CString::~CString() { delete[] m_pch; }

CString& CString::operator=(const CString& other) {
  if (this != &other) Assign(other.m_pch, other.m_nLength);
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    delete[] m_pch;
    m_pch = std::exchange(other.m_pch, nullptr);
    m_nLength = std::exchange(other.m_nLength, 0);
    m_nCapacity = std::exchange(other.m_nCapacity, 0);
  }
  return *this;
}

CString& CString::operator=(LPCSTR psz) {
  if (IS_INTRESOURCE(psz)) {
    // Keeps the storage for reuse, unlike Empty.
    m_nLength = 0;
    if (m_pch) m_pch[0] = '\0';
  } else {
    Assign(psz, LengthOf(psz));
  }
  return *this;
}

CString& CString::operator=(char ch) {
  Assign(&ch, 1);
  return *this;
}

// Null storage is replaced even for capacity 0, so m_pch is never null afterwards; GetBuffer
// relies on that when it writes at m_nCapacity.
void CString::Reserve(int nCapacity) {
  if (nCapacity <= m_nCapacity && m_pch) return;
  char* p = new (std::nothrow) char[static_cast<size_t>(nCapacity) + 1];
  if (!p) AfxThrowMemoryException();
  if (m_pch) std::memcpy(p, m_pch, static_cast<size_t>(m_nLength));
  p[m_nLength] = '\0';
  delete[] m_pch;
  m_pch = p;
  m_nCapacity = nCapacity;
}

void CString::Assign(const char* pch, int nLength) {
  // Returns before pch is used, since a CString without storage passes null here.
  if (nLength == 0) {
    m_nLength = 0;
    if (m_pch) m_pch[0] = '\0';
    return;
  }
  if (nLength > m_nCapacity || !m_pch) {
    // The source may be our own text: build the new storage before dropping the old.
    char* p = new (std::nothrow) char[static_cast<size_t>(nLength) + 1];
    if (!p) AfxThrowMemoryException();
    std::memcpy(p, pch, static_cast<size_t>(nLength));
    delete[] m_pch;
    m_pch = p;
    m_nCapacity = nLength;
  } else {
    // The ranges may overlap: assigning "abcdef" its own text from index 2 slides "cdef" to the
    // front.
    std::memmove(m_pch, pch, static_cast<size_t>(nLength));
  }
  m_nLength = nLength;
  m_pch[m_nLength] = '\0';
}

void CString::Append(const char* pch, int nLength) {
  if (nLength == 0) return;
  const int nNewLength = Sum(m_nLength, nLength);
  if (nNewLength > m_nCapacity || !m_pch) {
    // Grow by half again, so a run of appends costs linear time.
    int nCapacity = nNewLength;
    // The INT_MAX / 3 test keeps the sum from overflowing. With a full capacity of 10, adding 1
    // character needs 11 and gets 15, while adding 20 gets exactly 30.
    if (m_nCapacity <= INT_MAX / 3 && m_nCapacity + m_nCapacity / 2 > nCapacity)
      nCapacity = m_nCapacity + m_nCapacity / 2;
    char* p = new (std::nothrow) char[static_cast<size_t>(nCapacity) + 1];
    if (!p) AfxThrowMemoryException();
    if (m_pch) std::memcpy(p, m_pch, static_cast<size_t>(m_nLength));
    std::memcpy(p + m_nLength, pch, static_cast<size_t>(nLength));  // pch may be our old text
    delete[] m_pch;
    m_pch = p;
    m_nCapacity = nCapacity;
  } else {
    std::memmove(m_pch + m_nLength, pch, static_cast<size_t>(nLength));
  }
  m_nLength = nNewLength;
  m_pch[m_nLength] = '\0';
}

void CString::Empty() {
  delete[] m_pch;
  m_pch = nullptr;
  m_nLength = m_nCapacity = 0;
}

char CString::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex > m_nLength) AfxThrowInvalidArgException();
  return m_pch ? m_pch[nIndex] : '\0';
}

void CString::SetAt(int nIndex, char ch) {
  // An index below the length implies storage, so m_pch needs no null test. Writing a zero does
  // not shorten the string.
  if (nIndex < 0 || nIndex >= m_nLength) AfxThrowInvalidArgException();
  m_pch[nIndex] = ch;
}

CString& CString::operator+=(const CString& other) {
  Append(other.m_pch, other.m_nLength);
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  if (!IS_INTRESOURCE(psz)) Append(psz, LengthOf(psz));
  return *this;
}

CString& CString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

// This and the four operators below append to a copy of the left operand, so neither operand
// changes and a null LPCSTR counts as empty.
CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(const CString& a, LPCSTR b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(LPCSTR a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(char a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

int CString::Compare(LPCSTR psz) const {
  if (IS_INTRESOURCE(psz)) AfxThrowInvalidArgException();
  return CompareBytes(*this, psz, false);
}

int CString::CompareNoCase(LPCSTR psz) const {
  if (IS_INTRESOURCE(psz)) AfxThrowInvalidArgException();
  return CompareBytes(*this, psz, true);
}

int CString::Find(char ch, int nStart) const {
  // This test also covers null storage. The search is bounded by the length, so it passes embedded
  // zeros and does not find the terminator.
  if (nStart < 0 || nStart >= m_nLength) return -1;
  const void* hit = std::memchr(m_pch + nStart, ch, static_cast<size_t>(m_nLength - nStart));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - m_pch) : -1;
}

int CString::Find(LPCSTR pszSub, int nStart) const {
  if (IS_INTRESOURCE(pszSub)) AfxThrowInvalidArgException();
  // Starting at the end is allowed so that "" can be found there: in "abc" from 3 it gives 3.
  // Unlike the search for a character, strstr stops at the first zero.
  if (nStart < 0 || nStart > m_nLength) return -1;
  const char* text = *this;
  const char* hit = std::strstr(text + nStart, pszSub);
  return hit ? static_cast<int>(hit - text) : -1;
}

CString CString::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  // A string without storage has length 0 and leaves here, so no null pointer reaches the
  // constructor below.
  if (nCount >= m_nLength) return *this;
  return CString(m_pch, nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nLength); }

CString CString::Mid(int nFirst, int nCount) const {
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst > m_nLength) nFirst = m_nLength;
  // Comparing with the remainder avoids nFirst + nCount, which could overflow. For "abcdef",
  // Mid(4, 5) cuts the count to 2 and gives "ef".
  if (nCount > m_nLength - nFirst) nCount = m_nLength - nFirst;
  if (nFirst == 0 && nCount == m_nLength) return *this;
  return CString(m_pch + nFirst, nCount);
}

CString CString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= m_nLength) return *this;
  return CString(m_pch + (m_nLength - nCount), nCount);
}

CString& CString::MakeUpper() {
  // Goes by length, so letters after an embedded zero change too.
  for (int i = 0; i < m_nLength; ++i) m_pch[i] = Upper(m_pch[i]);
  return *this;
}

CString& CString::MakeLower() {
  for (int i = 0; i < m_nLength; ++i) m_pch[i] = Lower(m_pch[i]);
  return *this;
}

void CString::Format(LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  // FormatV can throw, and va_end has to run on that path as well.
  try {
    FormatV(pszFormat, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args) {
  if (IS_INTRESOURCE(pszFormat)) AfxThrowInvalidArgException();
  va_list measure;
  // vsnprintf uses up its list, so the measuring pass takes a copy and args stays fresh for the
  // pass that writes.
  va_copy(measure, args);
  const int nLength = std::vsnprintf(nullptr, 0, pszFormat, measure);
  va_end(measure);
  if (nLength < 0) AfxThrowInvalidArgException();
  char* p = new (std::nothrow) char[static_cast<size_t>(nLength) + 1];
  if (!p) AfxThrowMemoryException();
  // The old text is freed only after this, so an argument may point into it, as in s.Format("%s!",
  // (LPCSTR)s).
  std::vsnprintf(p, static_cast<size_t>(nLength) + 1, pszFormat, args);
  delete[] m_pch;
  m_pch = p;
  m_nLength = m_nCapacity = nLength;
}

char* CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) AfxThrowInvalidArgException();
  // Asking for less than the current length still keeps the whole text.
  Reserve(nMinBufLength > m_nLength ? nMinBufLength : m_nLength);
  // Whatever the caller leaves, there is a zero at the end of the buffer for ReleaseBuffer(-1).
  m_pch[m_nCapacity] = '\0';
  return m_pch;
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < -1 || nNewLength > m_nCapacity) AfxThrowInvalidArgException();
  if (!m_pch) return;  // nothing was handed out: the string stays empty
  // The search is bounded by the capacity, so a completely filled buffer gives m_nCapacity as the
  // length.
  if (nNewLength == -1)
    nNewLength = static_cast<int>(strnlen(m_pch, static_cast<size_t>(m_nCapacity)));
  m_nLength = nNewLength;
  m_pch[m_nLength] = '\0';
}

// These operators all go through Compare, so text after an embedded zero is ignored and a null
// LPCSTR throws.
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// Compare runs from b's side, so the sign is reversed: a < b exactly when b.Compare(a) > 0.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
