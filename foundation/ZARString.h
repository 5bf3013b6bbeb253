// ZARString: the library's text type. A reference-counted string of 16-bit characters (UTF-16
// code units, one unit counted as one character) that shares its buffer between copies and copies
// it only before a write.
//
// The string is one pointer to the characters of a block that starts with its header,
// ZARStringData. Buffers of up to 512 characters come from four block pools (ZARStringPool.h) by
// size class — 64, 128, 256 or 512 characters — and longer ones from the heap with exactly their
// length. Every empty string that never had a buffer of its own points at one static shared empty
// representation. The text is always followed by a 0 unit; embedded 0 units (through GetBuffer or
// the counted constructors) count in the length.
//
// Reference counts change atomically: copies of one string may live on different threads and be
// released independently. One ZARString object must not be changed by two threads at once.
//
// Failures are results (an empty string, -1, false), never exceptions; only an exhausted heap
// raises the platform's CMemoryException* (thrown by pointer, see CException.h). Null text pointers
// count as empty text everywhere; an index or count out of range is clamped or ignored as each
// operation says.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

#include "platform/win/types.h"

// The header in front of every buffer.
struct ZARStringData {
  std::atomic<int32_t> refCount;  // sharing strings; -1: locked, or the shared empty representation
  int32_t dataLength;             // characters in use, without the terminator
  int32_t allocLength;            // capacity in characters, without the terminator

  constexpr ZARStringData(int32_t refs, int32_t length, int32_t capacity)
      : refCount(refs), dataLength(length), allocLength(capacity) {}
  // Copies the three fields.
  ZARStringData& operator=(const ZARStringData& other) {
    refCount.store(other.refCount.load(std::memory_order_relaxed), std::memory_order_relaxed);
    dataLength = other.dataLength;
    allocLength = other.allocLength;
    return *this;
  }
  WCHAR* data() { return reinterpret_cast<WCHAR*>(this + 1); }
};

static_assert(sizeof(ZARStringData) == 12, "the header is three 32-bit fields");
static_assert(std::atomic<int32_t>::is_always_lock_free, "atomic counts need no lock");

class ZARString {
 public:
  // Construction and assignment
  ZARString();
  ZARString(const ZARString& other);  // shares, or copies a locked (or empty) source's characters
  ZARString(ZARString&& other);       // takes the buffer (other becomes empty), unless it is locked
  ZARString(const unsigned short* text);             // 0-terminated; null gives an empty string
  ZARString(const unsigned short* text, int count);  // exactly count units; count <= 0: empty
  ZARString(unsigned short ch, int repeat);          // repeat <= 0: empty
  // 8-bit text through the system code page; null gives an empty string.
  ZARString(const char* text);
  ZARString(const unsigned char* text);
  ZARString(const char* text, int bytes);  // exactly that many bytes; bytes <= 0: empty
  // UTF-8 text, whatever the code page: 0-terminated when bytes < 0, else exactly that many
  // bytes. Characters past U+FFFF become surrogate pairs; each malformed or cut-short sequence
  // becomes one U+FFFD. Null gives an empty string.
  static ZARString FromUtf8(const char* text, int bytes = -1);
  // The string as UTF-8; a lone surrogate becomes U+FFFD.
  std::string ToUtf8() const;
  ~ZARString();

  ZARString& operator=(const ZARString& other);
  ZARString& operator=(ZARString&& other);
  ZARString& operator=(const unsigned short* text);
  ZARString& operator=(unsigned short ch);
  ZARString& operator=(const char* text);
  ZARString& operator=(const unsigned char* text);
  ZARString& operator=(char ch);  // the byte, zero-extended

  // Access
  int GetLength() const { return GetData()->dataLength; }
  int GetAllocLength() const { return GetData()->allocLength; }
  bool IsEmpty() const { return GetData()->dataLength == 0; }
  operator const unsigned short*() const { return m_pchData; }  // never null
  // 0 <= index <= length (index == length gives the terminator, 0); 0 for any other index.
  unsigned short GetAt(int index) const;
  unsigned short operator[](int index) const { return GetAt(index); }
  // 0 <= index < length; any other index writes nothing (the terminator stays).
  void SetAt(int index, unsigned short ch);
  void Empty();

  // Raw buffer access
  // A private buffer with room for at least count characters (count < 0 counts as 0).
  unsigned short* GetBuffer(int count);
  // The length becomes count, or the length of the 0-terminated text when count is -1; both are
  // kept within the buffer: at most GetAllocLength(), and any other negative count gives 0.
  void ReleaseBuffer(int count = -1);
  unsigned short* GetBufferSetLength(int count);
  void FreeExtra();
  // Copies of a locked string copy its characters instead of sharing them.
  unsigned short* LockBuffer();
  // Ends a LockBuffer; a string that is not locked is left as it is.
  void UnlockBuffer();

  // Comparison: negative, 0 or positive, through the 16-bit runtime (case folds A–Z only).
  int Compare(const unsigned short* text) const;
  int CompareNoCase(const unsigned short* text) const;
  int Collate(const unsigned short* text) const;
  int CollateNoCase(const unsigned short* text) const;

  // Concatenation in place
  ZARString& operator+=(const ZARString& other);
  ZARString& operator+=(const unsigned short* text);
  ZARString& operator+=(unsigned short ch);
  ZARString& operator+=(char ch);

  // Searching: a 0-based index or -1. A negative start finds nothing. The searches stop at the
  // first 0 unit, as the runtime's do.
  int Find(unsigned short ch) const;
  int Find(unsigned short ch, int start) const;  // start >= length: -1
  int Find(const unsigned short* text) const;
  int Find(const unsigned short* text, int start) const;  // start > length: -1
  int ReverseFind(unsigned short ch) const;
  int FindOneOf(const unsigned short* set) const;

  // Extraction: a result that is the whole string shares its buffer.
  ZARString Mid(int first, int count) const;
  ZARString Mid(int first) const;
  ZARString Left(int count) const;
  ZARString Right(int count) const;
  ZARString SpanIncluding(const unsigned short* set) const;
  ZARString SpanExcluding(const unsigned short* set) const;

  // Editing
  int Insert(int index, unsigned short ch);                 // the new length
  int Insert(int index, const unsigned short* text);        // the new length
  int Delete(int index, int count = 1);                     // the length before the call
  int Replace(unsigned short oldCh, unsigned short newCh);  // the count replaced
  int Replace(const unsigned short* oldText, const unsigned short* newText);  // the count
  int Remove(unsigned short ch);                                              // the count removed
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  void TrimLeft();  // tab, line feed, vertical tab, form feed, carriage return and space
  void TrimRight();
  void TrimLeft(unsigned short ch);
  void TrimRight(unsigned short ch);
  void TrimLeft(const unsigned short* set);
  void TrimRight(const unsigned short* set);

  // Formatting with the platform's wide conventions (platform/win/wchar16.h); the result ends at
  // its first 0 unit. A null format gives an empty string.
  void Format(const unsigned short* format, ...);
  void Format(unsigned int formatId, ...);  // the format from LoadStringA
  void FormatV(const unsigned short* format, va_list args);
  // Numbered inserts %1…%99 with wide-text arguments, through FormatMessageW. An empty or null
  // format gives an empty string; a format FormatMessageW refuses raises CMemoryException*.
  void FormatMessageA(const unsigned short* format, ...);
  void FormatMessageA(unsigned int formatId, ...);
  // The application's string with that identifier (see ZARSetStringLookup); true when it is not
  // empty. The name ends in A, but the text is wide.
  bool LoadStringA(unsigned int id);

  // 8-bit text through the system code page, terminator included, into size bytes; the last of
  // them is always 0. False when the buffer is too small (it then holds what fitted), and for a
  // null buffer or a size <= 0, when nothing is written.
  bool ToSBCS(char* buffer, int size) const;

 private:
  ZARStringData* GetData() const {
    return reinterpret_cast<ZARStringData*>(reinterpret_cast<char*>(m_pchData) -
                                            sizeof(ZARStringData));
  }
  bool IsSharedEmpty() const;
  bool IsLocked() const;
  void Init();
  void Release();
  void AllocBuffer(int length);
  void CopyBeforeWrite();
  void AllocBeforeWrite(int length);
  void AssignCopy(int length, const unsigned short* text);
  void ConcatInPlace(int length, const unsigned short* text);
  void ConcatCopy(int length1, const unsigned short* text1, int length2,
                  const unsigned short* text2);
  void SetLength(int length);
  int InsertUnits(int index, const unsigned short* text, int count);
  bool PointsIntoBuffer(const unsigned short* text) const;
  void FormatMessageV(const unsigned short* format, va_list* args);

  friend ZARString operator+(const ZARString&, const ZARString&);
  friend ZARString operator+(const ZARString&, const unsigned short*);
  friend ZARString operator+(const unsigned short*, const ZARString&);
  friend ZARString operator+(const ZARString&, unsigned short);
  friend ZARString operator+(unsigned short, const ZARString&);
  friend ZARString operator+(const ZARString&, char);
  friend ZARString operator+(char, const ZARString&);

  unsigned short* m_pchData;
};

static_assert(sizeof(ZARString) == sizeof(void*), "a string is one pointer");

// Concatenation: a new string of exactly the combined length (rounded to its size class); a char
// is zero-extended, a null pointer counts as empty.
ZARString operator+(const ZARString& a, const ZARString& b);
ZARString operator+(const ZARString& a, const unsigned short* b);
ZARString operator+(const unsigned short* a, const ZARString& b);
ZARString operator+(const ZARString& a, unsigned short b);
ZARString operator+(unsigned short a, const ZARString& b);
ZARString operator+(const ZARString& a, char b);
ZARString operator+(char a, const ZARString& b);

// Comparison operators, all through Compare.
bool operator==(const ZARString& a, const ZARString& b);
bool operator==(const ZARString& a, const unsigned short* b);
bool operator==(const unsigned short* a, const ZARString& b);
bool operator!=(const ZARString& a, const ZARString& b);
bool operator!=(const ZARString& a, const unsigned short* b);
bool operator!=(const unsigned short* a, const ZARString& b);
bool operator<(const ZARString& a, const ZARString& b);
bool operator<(const ZARString& a, const unsigned short* b);
bool operator<(const unsigned short* a, const ZARString& b);
bool operator>(const ZARString& a, const ZARString& b);
bool operator>(const ZARString& a, const unsigned short* b);
bool operator>(const unsigned short* a, const ZARString& b);
bool operator<=(const ZARString& a, const ZARString& b);
bool operator<=(const ZARString& a, const unsigned short* b);
bool operator<=(const unsigned short* a, const ZARString& b);
bool operator>=(const ZARString& a, const ZARString& b);
bool operator>=(const ZARString& a, const unsigned short* b);
bool operator>=(const unsigned short* a, const ZARString& b);

// Byte-for-byte copies, not conversions: the low byte of each unit, or each byte as a unit 0–255;
// then a 0. The destination holds at least the source length plus one. A null source writes an
// empty text; a null destination writes nothing.
void UnicodeToSBCS(const unsigned short* source, char* destination);
void SBCSToUnicode(const char* source, unsigned short* destination);

// Where LoadStringA finds its texts: the application object installs its string lookup while it
// exists and removes it (null) when it ends. Without one, LoadStringA finds nothing. The lookup
// may be called on any thread.
typedef ZARString (*ZARStringLookup)(int id);
void ZARSetStringLookup(ZARStringLookup lookup);
