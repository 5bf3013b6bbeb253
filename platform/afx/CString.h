// CString: an 8-bit string with value semantics (each object owns its characters).
//
// - The text is always terminated; operator LPCSTR never gives null ("" when empty). Text built
//   from a pointer and a count may hold embedded zeros; comparisons stop at the first, as the
//   platform's (which compare C strings) do.
// - Case folding (CompareNoCase, MakeUpper, MakeLower) touches A-Z and a-z only.
// - Bad arguments throw CInvalidArgException* (AfxThrowInvalidArgException): an index out of
//   range, a negative count or length, a null text (or a small number standing for a resource)
//   where a text is needed; as the source of construction or assignment it is the empty string. Exhausted memory or a length past INT_MAX
//   throws CMemoryException*. Both are thrown by pointer; the catch site calls Delete().
#pragma once

#include <cstdarg>

#include "platform/win/types.h"

class CString {
 public:
  CString() = default;
  CString(const CString& other);
  CString(CString&& other) noexcept;
  // Null is the empty string, and so is a string-resource number (MAKEINTRESOURCE): the
  // executable has no string resources here.
  CString(LPCSTR psz);
  CString(LPCSTR pch, int nLength);  // nLength characters, zeros included; null needs nLength 0
  explicit CString(char ch, int nRepeat = 1);
  ~CString();

  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  CString& operator=(LPCSTR psz);  // as the constructor
  CString& operator=(char ch);

  int GetLength() const { return m_nLength; }
  BOOL IsEmpty() const { return m_nLength == 0; }
  void Empty();  // also gives back the storage
  operator LPCSTR() const { return m_pch ? m_pch : ""; }

  // Index GetLength() reads the terminator; SetAt needs an index below GetLength().
  char GetAt(int nIndex) const;
  char operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, char ch);

  CString& operator+=(const CString& other);
  CString& operator+=(LPCSTR psz);  // null (or a resource number) appends nothing
  CString& operator+=(char ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  // <0, 0 or >0 as strcmp (bytes compared unsigned); null throws.
  int Compare(LPCSTR psz) const;
  int CompareNoCase(LPCSTR psz) const;

  // The first index at or after nStart, -1 when there is none (or nStart is out of range).
  int Find(char ch, int nStart = 0) const;
  int Find(LPCSTR pszSub, int nStart = 0) const;  // null throws; "" is found at nStart

  // Counts and starts are clamped into the string, as the platform does.
  CString Left(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Right(int nCount) const;

  CString& MakeUpper();
  CString& MakeLower();

  // printf-style formatting (vsnprintf); a null or unusable format throws CInvalidArgException*.
  void Format(LPCSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR pszFormat, va_list args);

  // A writable buffer of at least nMinBufLength characters plus a terminator, holding the text.
  // Until ReleaseBuffer the object must not be used otherwise. ReleaseBuffer(-1) takes the length
  // up to the first zero; a length past the buffer throws CInvalidArgException*.
  char* GetBuffer(int nMinBufLength);
  char* GetBuffer() { return GetBuffer(m_nLength); }
  void ReleaseBuffer(int nNewLength = -1);

 private:
  void Assign(const char* pch, int nLength);
  void Append(const char* pch, int nLength);
  void Reserve(int nCapacity);  // keeps the text

  char* m_pch = nullptr;  // null for an empty string without storage
  int m_nLength = 0;
  int m_nCapacity = 0;    // characters the storage holds, terminator excluded
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
