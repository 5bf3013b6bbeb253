// ZARString: buffers, sharing, assignment, raw access, comparison and concatenation.
#include "foundation/ZARString.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "foundation/ZARStringPool.h"
#include "platform/afx/CException.h"
#include "platform/win/codepage.h"
#include "platform/win/wchar16.h"

namespace {

// The shared empty representation: never freed, its count never changed.
struct EmptyRepresentation {
  ZARStringData header;
  WCHAR text[2];
};
// Count -1 keeps copies from sharing this by counting, and capacity 0 sends a request for even one
// character to a new buffer.
EmptyRepresentation g_empty = {{-1, 0, 0}, {0, 0}};

// GetData finds the header by stepping back sizeof(ZARStringData) from the characters, so padding
// between the two would make it read the wrong bytes.
static_assert(offsetof(EmptyRepresentation, text) == sizeof(ZARStringData),
              "the characters follow the header");

WCHAR* EmptyText() { return g_empty.text; }

// The pool of a capacity, or -1 for the heap.
int SizeClassOf(int allocLength) {
  // Works from the capacity alone, so a heap buffer must not have one of these four values.
  // CapacityFor ensures that by rounding lengths up to 512 to a class.
  switch (allocLength) {
    case 64: return 0;
    case 128: return 1;
    case 256: return 2;
    case 512: return 3;
    default: return -1;
  }
}

void FreeData(ZARStringData* data) {
  // Read before the destructor ends the header's lifetime. It sends the block back to where
  // AllocBuffer got it, pool or heap.
  const int sizeClass = SizeClassOf(data->allocLength);
  data->~ZARStringData();
  if (sizeClass >= 0)
    ZARStringPool::ForClass(sizeClass).Free(data);
  else
    ::operator delete(static_cast<void*>(data));
}

inline void CopyUnits(WCHAR* to, const WCHAR* from, int count) {
  if (count > 0) std::memcpy(to, from, static_cast<size_t>(count) * sizeof(WCHAR));
}

// Unlike CopyUnits, this allows the two ranges to overlap.
inline void MoveUnits(WCHAR* to, const WCHAR* from, int count) {
  if (count > 0) std::memmove(to, from, static_cast<size_t>(count) * sizeof(WCHAR));
}

// a + b as a string length; past INT_MAX no buffer could hold it.
int AddLengths(int a, int b) {
  // Tested by subtraction because a + b itself could overflow. The largest sum accepted is INT_MAX
  // - 1, which leaves one unit for the terminator; both lengths must be non-negative.
  if (b > INT_MAX - 1 - a) AfxThrowMemoryException();
  return a + b;
}

// The capacity a buffer for `length` characters gets: its size class, or exactly the length.
int CapacityFor(int length) {
  // For example, 65 gets 128 and 512 gets 512, but 513 gets exactly 513.
  if (length <= 0) return 0;
  if (length <= 64) return 64;
  if (length <= 128) return 128;
  if (length <= 256) return 256;
  if (length <= 512) return 512;
  return length;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffers

bool ZARString::IsSharedEmpty() const { return m_pchData == EmptyText(); }

bool ZARString::IsLocked() const {
  // The shared empty representation also has a negative count, so it is excluded first.
  return !IsSharedEmpty() && GetData()->refCount.load(std::memory_order_acquire) < 0;
}

// Drops the old pointer without releasing it: the caller must already have released the buffer or
// handed it on.
void ZARString::Init() { m_pchData = EmptyText(); }

// Gives the string a new buffer with count 1 and the length already set. Only the terminator is
// written, so the caller fills in the characters. The old pointer is overwritten without a
// release, so the string must not own a buffer at this point.
void ZARString::AllocBuffer(int length) {
  if (length <= 0) {
    Init();
    return;
  }
  if (length > INT_MAX - 1) AfxThrowMemoryException();
  const int capacity = CapacityFor(length);
  const int sizeClass = SizeClassOf(capacity);
  void* block;
  if (sizeClass >= 0) {
    block = ZARStringPool::ForClass(sizeClass).Alloc();
  } else {
    // One unit more than the capacity, for the terminator: 600 characters take 12 + 601 * 2 = 1214
    // bytes.
    const size_t bytes =
        sizeof(ZARStringData) + (static_cast<size_t>(capacity) + 1) * sizeof(WCHAR);
    // The nothrow form reports failure as null, which lets it be raised as CMemoryException*
    // instead of std::bad_alloc.
    block = ::operator new(bytes, std::nothrow);
    if (!block) AfxThrowMemoryException();
  }
  ZARStringData* data = new (block) ZARStringData(1, length, capacity);
  data->data()[length] = 0;
  m_pchData = data->data();
}

void ZARString::Release() {
  if (IsSharedEmpty()) return;
  ZARStringData* data = GetData();
  // fetch_sub returns the old count: 2 leaves one owner, 1 frees the block, and a locked -1 frees
  // it too, since a locked buffer has a single owner. The acquire-release order makes the other
  // owners' accesses finish before the block is freed.
  if (data->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0) FreeData(data);
  Init();
}

// Gives this string a buffer of its own with the same text. A private, a locked and the shared
// empty buffer all pass unchanged, so callers must still avoid writing to the empty one.
void ZARString::CopyBeforeWrite() {
  ZARStringData* data = GetData();
  if (data->refCount.load(std::memory_order_acquire) <= 1) return;
  ZARString copy;
  copy.AllocBuffer(data->dataLength);
  CopyUnits(copy.m_pchData, m_pchData, data->dataLength);
  std::swap(m_pchData, copy.m_pchData);  // the copy's destructor drops our old reference
}

// Makes room for new text without keeping the old. When the present buffer is private and large
// enough it stays, with its old length, so the caller sets the length afterwards.
void ZARString::AllocBeforeWrite(int length) {
  ZARStringData* data = GetData();
  if (data->refCount.load(std::memory_order_acquire) > 1 || length > data->allocLength) {
    Release();
    AllocBuffer(length);
  }
}

bool ZARString::PointsIntoBuffer(const WCHAR* text) const {
  if (!text || IsSharedEmpty()) return false;
  // std::less_equal orders pointers into unrelated blocks, which the built-in <= does not promise.
  // The upper end is included because the terminator can lie there.
  const std::less_equal<const WCHAR*> le;
  return le(m_pchData, text) && le(text, m_pchData + GetData()->allocLength);
}

// The caller must own the buffer alone and keep length within its capacity. The static empty text
// is left untouched, whatever the length.
void ZARString::SetLength(int length) {
  if (IsSharedEmpty()) return;
  GetData()->dataLength = length;
  m_pchData[length] = 0;
}

void ZARString::AssignCopy(int length, const WCHAR* text) {
  if (length <= 0) {
    // Nothing to copy: a private buffer (a locked one included) is kept with length 0.
    if (!IsSharedEmpty() && GetData()->refCount.load(std::memory_order_acquire) <= 1)
      SetLength(0);
    else
      Release();
    return;
  }
  ZARStringData* data = GetData();
  // A count of -1 passes as well, so a locked string takes the new text in place while it fits.
  if (data->refCount.load(std::memory_order_acquire) <= 1 && length <= data->allocLength) {
    MoveUnits(m_pchData, text, length);  // the text may lie in this very buffer
    SetLength(length);
    return;
  }
  // Built in a separate string, so if the allocation throws, this string keeps its old text. After
  // the swap, fresh's destructor releases the old buffer.
  ZARString fresh;
  fresh.AllocBuffer(length);
  CopyUnits(fresh.m_pchData, text, length);  // before our old buffer goes
  std::swap(m_pchData, fresh.m_pchData);
}

// Must be called on a string without a buffer, because AllocBuffer does not release one. If both
// parts are empty, the string stays as it was.
void ZARString::ConcatCopy(int length1, const WCHAR* text1, int length2, const WCHAR* text2) {
  const int length = AddLengths(length1, length2);
  if (length == 0) return;
  AllocBuffer(length);
  CopyUnits(m_pchData, text1, length1);
  CopyUnits(m_pchData + length1, text2, length2);
}

void ZARString::ConcatInPlace(int length, const WCHAR* text) {
  if (length <= 0) return;
  ZARStringData* data = GetData();
  const int oldLength = data->dataLength;
  const int newLength = AddLengths(oldLength, length);
  if (data->refCount.load(std::memory_order_acquire) > 1 || newLength > data->allocLength) {
    // The text may lie in our old buffer, as in s += s. That buffer lives until fresh is
    // destroyed, after both parts are copied.
    ZARString fresh;
    fresh.ConcatCopy(oldLength, m_pchData, length, text);
    std::swap(m_pchData, fresh.m_pchData);
    return;
  }
  MoveUnits(m_pchData + oldLength, text, length);
  SetLength(newLength);
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZARString::ZARString() { Init(); }

// Shares the buffer by raising its count. A negative count means locked or shared empty: the first
// has its characters copied, the second just gives another empty string.
ZARString::ZARString(const ZARString& other) {
  ZARStringData* data = other.GetData();
  if (data->refCount.load(std::memory_order_acquire) >= 0) {
    // Relaxed order is enough: other holds a reference, so the buffer cannot be freed meanwhile.
    data->refCount.fetch_add(1, std::memory_order_relaxed);
    m_pchData = other.m_pchData;
  } else {
    Init();
    if (data->dataLength > 0) {
      AllocBuffer(data->dataLength);
      CopyUnits(m_pchData, other.m_pchData, data->dataLength);
    }
  }
}

// The pointer is taken without raising the count, so the reference moves over and other must give
// it up through Init. In the locked case no reference was taken, so Init can simply drop the
// pointer.
ZARString::ZARString(ZARString&& other) : m_pchData(other.m_pchData) {
  if (other.IsLocked()) {
    // A locked buffer is never handed on: the new string gets a copy, as a copy would.
    Init();
    if (other.GetLength() > 0) {
      AllocBuffer(other.GetLength());
      CopyUnits(m_pchData, other.m_pchData, other.GetLength());
    }
    return;
  }
  other.Init();
}

ZARString::ZARString(const WCHAR* text) {
  Init();
  const size_t length = zar::wcs::len(text);
  if (length > static_cast<size_t>(INT_MAX - 1)) AfxThrowMemoryException();
  if (length) {
    AllocBuffer(static_cast<int>(length));
    CopyUnits(m_pchData, text, static_cast<int>(length));
  }
}

ZARString::ZARString(const WCHAR* text, int count) {
  Init();
  if (text && count > 0) {
    AllocBuffer(count);
    CopyUnits(m_pchData, text, count);
  }
}

ZARString::ZARString(WCHAR ch, int repeat) {
  Init();
  if (repeat > 0) {
    AllocBuffer(repeat);
    for (int i = 0; i < repeat; ++i) m_pchData[i] = ch;
  }
}

// Delegating first gives the assignment a valid empty string to work on, and the destructor runs
// if the assignment throws.
ZARString::ZARString(const char* text) : ZARString() { *this = text; }

ZARString::ZARString(const unsigned char* text) : ZARString(reinterpret_cast<const char*>(text)) {}

ZARString::ZARString(const char* text, int bytes) {
  Init();
  if (!text || bytes <= 0) return;
  // The first call only measures. With an explicit byte count no terminator is added, so the
  // result is the length itself.
  const int length = MultiByteToWideChar(CP_ACP, 0, text, bytes, nullptr, 0);
  if (length <= 0) return;
  AllocBuffer(length);
  SetLength(MultiByteToWideChar(CP_ACP, 0, text, bytes, m_pchData, length));
}

ZARString::~ZARString() { Release(); }

ZARString& ZARString::operator=(const ZARString& other) {
  // Covers self-assignment and two strings that already share one buffer.
  if (m_pchData == other.m_pchData) return *this;
  ZARStringData* theirs = other.GetData();
  // With either side locked, the characters are copied and no reference is shared. The shared
  // empty source also comes here, with length 0, so a private buffer of ours is kept.
  if (IsLocked() || theirs->refCount.load(std::memory_order_acquire) < 0) {
    AssignCopy(theirs->dataLength, other.m_pchData);
  } else {
    theirs->refCount.fetch_add(1, std::memory_order_relaxed);
    Release();
    m_pchData = other.m_pchData;
  }
  return *this;
}

ZARString& ZARString::operator=(ZARString&& other) {
  if (this == &other) return *this;
  // Locked strings on either side keep the copying rules of the ordinary assignment.
  if (IsLocked() || other.IsLocked()) return *this = static_cast<const ZARString&>(other);
  // If both strings share one buffer with count 2, this lowers it to 1 and the remaining reference
  // is the one taken over below.
  Release();
  m_pchData = other.m_pchData;
  other.Init();
  return *this;
}

ZARString& ZARString::operator=(const WCHAR* text) {
  const size_t length = zar::wcs::len(text);
  if (length > static_cast<size_t>(INT_MAX - 1)) AfxThrowMemoryException();
  AssignCopy(static_cast<int>(length), text);
  return *this;
}

ZARString& ZARString::operator=(WCHAR ch) {
  AssignCopy(1, &ch);
  return *this;
}

ZARString& ZARString::operator=(const char* text) {
  // With -1 the terminator is counted too: three single-byte characters give 4 units, an empty
  // text gives 1, and a failure gives 0.
  const int units = text ? MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
  if (units <= 1) {
    AssignCopy(0, nullptr);
    return *this;
  }
  AllocBeforeWrite(units - 1);
  // Writing all units, terminator included, fits because a buffer has one unit beyond its
  // capacity.
  const int written = MultiByteToWideChar(CP_ACP, 0, text, -1, m_pchData, units);
  SetLength(written > 0 ? written - 1 : 0);
  return *this;
}

ZARString& ZARString::operator=(const unsigned char* text) {
  return *this = reinterpret_cast<const char*>(text);
}

ZARString& ZARString::operator=(char ch) {
  // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  return *this = static_cast<WCHAR>(static_cast<unsigned char>(ch));
}

// ---------------------------------------------------------------------------------------------
// Access and raw buffers

unsigned short ZARString::GetAt(int index) const {
  if (index < 0 || index > GetLength()) return 0;
  return m_pchData[index];
}

void ZARString::SetAt(int index, unsigned short ch) {
  // The terminator is no character: writing it would leave the text unterminated.
  if (index < 0 || index >= GetLength()) return;
  // Comes after the range check, so a rejected index causes no copy and an empty string never gets
  // as far as the write.
  CopyBeforeWrite();
  m_pchData[index] = ch;
}

// Gives the buffer up, unlike assigning empty text, which keeps a private one.
void ZARString::Empty() {
  if (GetLength() == 0) return;
  if (GetData()->refCount.load(std::memory_order_acquire) < 0) {
    SetLength(0);  // a locked buffer stays
    return;
  }
  Release();
}

// Keeps the text and its length while making the buffer private and large enough; a count of 0
// just asks for privacy. An empty string without a buffer then gets the static empty text, which
// has no room for characters.
WCHAR* ZARString::GetBuffer(int count) {
  if (count < 0) count = 0;
  ZARStringData* data = GetData();
  if (data->refCount.load(std::memory_order_acquire) > 1 || count > data->allocLength) {
    const int length = data->dataLength;
    ZARString fresh;
    fresh.AllocBuffer(count > length ? count : length);
    CopyUnits(fresh.m_pchData, m_pchData, length);
    // AllocBuffer set the length to the requested size: for 10 characters and count 100 it must go
    // back from 100 to 10.
    fresh.SetLength(length);
    std::swap(m_pchData, fresh.m_pchData);
  }
  return m_pchData;
}

void ZARString::ReleaseBuffer(int count) {
  CopyBeforeWrite();
  if (IsSharedEmpty()) return;
  const int capacity = GetData()->allocLength;
  // The scan stops at the capacity, so text written without a terminator is still measured within
  // the buffer.
  if (count == -1) {
    count = 0;
    while (count < capacity && m_pchData[count]) ++count;
  } else if (count < 0) {
    count = 0;
  } else if (count > capacity) {
    count = capacity;
  }
  SetLength(count);
}

// When the length grows, the added characters hold whatever the buffer contained until the caller
// writes them.
WCHAR* ZARString::GetBufferSetLength(int count) {
  if (count < 0) count = 0;
  GetBuffer(count);
  SetLength(count);
  return m_pchData;
}

// For example, 100 characters in a 512 buffer move to a 128 one, and length 0 goes back to the
// shared empty text.
void ZARString::FreeExtra() {
  ZARStringData* data = GetData();
  if (data->dataLength == data->allocLength) return;
  // A buffer already of its length's size class would only be exchanged for an equal one.
  if (CapacityFor(data->dataLength) == data->allocLength) return;
  ZARString fresh;
  fresh.AllocBuffer(data->dataLength);
  CopyUnits(fresh.m_pchData, m_pchData, data->dataLength);
  std::swap(m_pchData, fresh.m_pchData);
}

WCHAR* ZARString::LockBuffer() {
  // Makes this string the sole owner first; storing -1 over a shared count would lose the other
  // owners' references.
  WCHAR* text = GetBuffer(0);
  if (!IsSharedEmpty()) GetData()->refCount.store(-1, std::memory_order_release);
  return text;
}

void ZARString::UnlockBuffer() {
  // Only a locked buffer is unlocked: setting a shared buffer's count to 1 would free it under
  // its other owners.
  if (IsSharedEmpty()) return;
  ZARStringData* data = GetData();
  if (data->refCount.load(std::memory_order_acquire) == -1)
    data->refCount.store(1, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Comparison

int ZARString::Compare(const WCHAR* text) const { return zar::wcs::cmp(m_pchData, text); }
int ZARString::CompareNoCase(const WCHAR* text) const { return zar::wcs::icmp(m_pchData, text); }
int ZARString::Collate(const WCHAR* text) const { return zar::wcs::coll(m_pchData, text); }
int ZARString::CollateNoCase(const WCHAR* text) const { return zar::wcs::icoll(m_pchData, text); }

// Compare receives character pointers only, so the stored lengths play no part in these operators.
bool operator==(const ZARString& a, const ZARString& b) { return a.Compare(b) == 0; }
bool operator==(const ZARString& a, const WCHAR* b) { return a.Compare(b) == 0; }
bool operator==(const WCHAR* a, const ZARString& b) { return b.Compare(a) == 0; }
bool operator!=(const ZARString& a, const ZARString& b) { return a.Compare(b) != 0; }
bool operator!=(const ZARString& a, const WCHAR* b) { return a.Compare(b) != 0; }
bool operator!=(const WCHAR* a, const ZARString& b) { return b.Compare(a) != 0; }
bool operator<(const ZARString& a, const ZARString& b) { return a.Compare(b) < 0; }
bool operator<(const ZARString& a, const WCHAR* b) { return a.Compare(b) < 0; }
// Compare needs the ZARString on its left, so the operands change places and the sign is mirrored:
// a < b becomes b.Compare(a) > 0.
bool operator<(const WCHAR* a, const ZARString& b) { return b.Compare(a) > 0; }
bool operator>(const ZARString& a, const ZARString& b) { return a.Compare(b) > 0; }
bool operator>(const ZARString& a, const WCHAR* b) { return a.Compare(b) > 0; }
bool operator>(const WCHAR* a, const ZARString& b) { return b.Compare(a) < 0; }
bool operator<=(const ZARString& a, const ZARString& b) { return a.Compare(b) <= 0; }
bool operator<=(const ZARString& a, const WCHAR* b) { return a.Compare(b) <= 0; }
bool operator<=(const WCHAR* a, const ZARString& b) { return b.Compare(a) >= 0; }
bool operator>=(const ZARString& a, const ZARString& b) { return a.Compare(b) >= 0; }
bool operator>=(const ZARString& a, const WCHAR* b) { return a.Compare(b) >= 0; }
bool operator>=(const WCHAR* a, const ZARString& b) { return b.Compare(a) <= 0; }

// ---------------------------------------------------------------------------------------------
// Concatenation

namespace {

int LengthOf(const WCHAR* text) {
  const size_t length = zar::wcs::len(text);
  if (length > static_cast<size_t>(INT_MAX - 1)) AfxThrowMemoryException();
  return static_cast<int>(length);
}

}  // namespace

ZARString& ZARString::operator+=(const ZARString& other) {
  ConcatInPlace(other.GetLength(), other.m_pchData);
  return *this;
}

ZARString& ZARString::operator+=(const WCHAR* text) {
  ConcatInPlace(LengthOf(text), text);
  return *this;
}

ZARString& ZARString::operator+=(WCHAR ch) {
  // Typing and building texts append one unit at a time: room in a private buffer is the rule.
  ZARStringData* data = GetData();
  const int length = data->dataLength;
  // The shared empty representation has capacity 0 and so fails the first test; its static text is
  // not written.
  if (length < data->allocLength && data->refCount.load(std::memory_order_acquire) <= 1) {
    m_pchData[length] = ch;
    m_pchData[length + 1] = 0;
    data->dataLength = length + 1;
    return *this;
  }
  // Reached when the buffer is shared or full: the 65th character of a 64 buffer moves the text to
  // a 128 one.
  ConcatInPlace(1, &ch);
  return *this;
}

ZARString& ZARString::operator+=(char ch) {
  return *this += static_cast<WCHAR>(static_cast<unsigned char>(ch));
}

// The operators build into a fresh empty string, as ConcatCopy requires, with one allocation for
// both parts.
ZARString operator+(const ZARString& a, const ZARString& b) {
  ZARString s;
  s.ConcatCopy(a.GetLength(), a, b.GetLength(), b);
  return s;
}

ZARString operator+(const ZARString& a, const WCHAR* b) {
  ZARString s;
  s.ConcatCopy(a.GetLength(), a, LengthOf(b), b);
  return s;
}

ZARString operator+(const WCHAR* a, const ZARString& b) {
  ZARString s;
  s.ConcatCopy(LengthOf(a), a, b.GetLength(), b);
  return s;
}

ZARString operator+(const ZARString& a, WCHAR b) {
  ZARString s;
  s.ConcatCopy(a.GetLength(), a, 1, &b);
  return s;
}

ZARString operator+(WCHAR a, const ZARString& b) {
  ZARString s;
  s.ConcatCopy(1, &a, b.GetLength(), b);
  return s;
}

ZARString operator+(const ZARString& a, char b) {
  return a + static_cast<WCHAR>(static_cast<unsigned char>(b));
}

ZARString operator+(char a, const ZARString& b) {
  return static_cast<WCHAR>(static_cast<unsigned char>(a)) + b;
}
