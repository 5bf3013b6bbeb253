// ZARString: searching, extraction and editing.
#include <climits>
#include <cstring>
#include <vector>

#include "foundation/ZARString.h"
#include "platform/afx/CException.h"
#include "platform/win/wchar16.h"

namespace {

// Codes 9 to 13 and the space; others, such as the no-break space U+00A0, are not trimmed.
inline bool IsWhiteSpace(WCHAR c) { return c == ' ' || (c >= 9 && c <= 13); }

// A 0 unit is never a member: the set's terminator is not one of its characters.
inline bool InSet(const WCHAR* set, WCHAR c) { return c != 0 && zar::wcs::chr(set, c) != nullptr; }

// Turns a search result into an index from base, with -1 for null.
int IndexIn(const WCHAR* base, const WCHAR* found) {
  return found ? static_cast<int>(found - base) : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Searching

int ZARString::Find(WCHAR ch) const { return Find(ch, 0); }

int ZARString::Find(WCHAR ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  // The index counts from the beginning of the string, not from start: looking for 'b' in "abcb"
  // from 2 gives 3.
  return IndexIn(m_pchData, zar::wcs::chr(m_pchData + start, ch));
}

int ZARString::Find(const WCHAR* text) const { return Find(text, 0); }

int ZARString::Find(const WCHAR* text, int start) const {
  // Unlike the character search, start may equal the length; the search then sees just the
  // terminator.
  if (start < 0 || start > GetLength()) return -1;
  return IndexIn(m_pchData, zar::wcs::str(m_pchData + start, text));
}

int ZARString::ReverseFind(WCHAR ch) const {
  return IndexIn(m_pchData, zar::wcs::rchr(m_pchData, ch));
}

int ZARString::FindOneOf(const WCHAR* set) const {
  return IndexIn(m_pchData, zar::wcs::pbrk(m_pchData, set));
}

// ---------------------------------------------------------------------------------------------
// Extraction

ZARString ZARString::Mid(int first, int count) const {
  const int length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= length) return ZARString();
  // Comparing with length - first avoids an overflow in first + count. On "abcdef", Mid(4, 10) is
  // cut to 2 characters, "ef".
  if (count > length - first) count = length - first;
  if (first == 0 && count == length) return *this;
  return ZARString(m_pchData + first, count);
}

ZARString ZARString::Mid(int first) const {
  // Clamped before the subtraction, which could overflow for a very negative first. A first past
  // the end gives a negative count, which the other Mid turns into an empty string.
  if (first < 0) first = 0;
  return Mid(first, GetLength() - first);
}

ZARString ZARString::Left(int count) const {
  if (count < 0) return ZARString();
  if (count >= GetLength()) return *this;
  return ZARString(m_pchData, count);
}

ZARString ZARString::Right(int count) const {
  if (count < 0) return ZARString();
  const int length = GetLength();
  if (count >= length) return *this;
  // For 2 characters of "abcdef" the copy starts at 6 - 2 = 4.
  return ZARString(m_pchData + length - count, count);
}

ZARString ZARString::SpanIncluding(const WCHAR* set) const {
  // The span is the length of the leading run, so Left shares the buffer when the run covers the
  // whole string.
  return Left(static_cast<int>(zar::wcs::spn(m_pchData, set)));
}

ZARString ZARString::SpanExcluding(const WCHAR* set) const {
  return Left(static_cast<int>(zar::wcs::cspn(m_pchData, set)));
}

// ---------------------------------------------------------------------------------------------
// Editing

int ZARString::Insert(int index, WCHAR ch) { return InsertUnits(index, &ch, 1); }

int ZARString::Insert(int index, const WCHAR* text) {
  const size_t added = zar::wcs::len(text);
  if (added == 0) return GetLength();
  if (added > static_cast<size_t>(INT_MAX - 1)) AfxThrowMemoryException();
  if (PointsIntoBuffer(text)) {
    const ZARString copy(text);  // the buffer may move or shift under it
    return InsertUnits(index, copy, copy.GetLength());
  }
  return InsertUnits(index, text, static_cast<int>(added));
}

// Opens a gap by moving the tail, then fills it: "XY" at 2 in "abcd" moves "cd" to 4 and gives
// "abXYcd". An index out of range is moved to the nearer end. The text must not lie in this
// buffer, and SetLength writes the terminator, which is not moved with the tail.
int ZARString::InsertUnits(int index, const WCHAR* text, int count) {
  const int length = GetLength();
  if (count > INT_MAX - 1 - length) AfxThrowMemoryException();
  if (index < 0) index = 0;
  if (index > length) index = length;
  const int newLength = length + count;
  GetBuffer(newLength);
  std::memmove(m_pchData + index + count, m_pchData + index,
               static_cast<size_t>(length - index) * sizeof(WCHAR));
  std::memcpy(m_pchData + index, text, static_cast<size_t>(count) * sizeof(WCHAR));
  SetLength(newLength);
  return newLength;
}

// A negative index becomes 0 without shortening count, so Delete(-2, 3) removes the first three
// characters. Count is cut to what remains: on "abcdef", Delete(1, 2) moves three characters down
// and leaves "adef".
int ZARString::Delete(int index, int count) {
  const int length = GetLength();
  if (index < 0) index = 0;
  if (count <= 0 || index >= length) return length;
  if (count > length - index) count = length - index;
  CopyBeforeWrite();
  std::memmove(m_pchData + index, m_pchData + index + count,
               static_cast<size_t>(length - index - count) * sizeof(WCHAR));
  SetLength(length - count);
  return length;
}

int ZARString::Replace(WCHAR oldCh, WCHAR newCh) {
  // Returns before CopyBeforeWrite, so a shared buffer stays shared.
  if (oldCh == newCh) return 0;
  CopyBeforeWrite();
  int count = 0;
  const int length = GetLength();
  for (int i = 0; i < length; ++i) {
    if (m_pchData[i] == oldCh) {
      m_pchData[i] = newCh;
      ++count;
    }
  }
  return count;
}

int ZARString::Replace(const WCHAR* oldText, const WCHAR* newText) {
  const int oldLength = static_cast<int>(zar::wcs::len(oldText));
  if (oldLength == 0) return 0;
  if (PointsIntoBuffer(oldText) || PointsIntoBuffer(newText)) {
    const ZARString oldCopy(oldText), newCopy(newText);  // the text below moves
    // The copies have buffers of their own, so the second call does not come through here again.
    return Replace(oldCopy, newCopy);
  }
  const int newLength = static_cast<int>(zar::wcs::len(newText));
  const int length = GetLength();

  // Whole length: text past an embedded 0 is searched too (a match never spans a 0).
  auto matchesAt = [&](int i) {
    // Reads m_pchData at each call, so it stays valid after GetBuffer exchanges the buffer. The
    // caller ensures that i + oldLength is within the text.
    return std::memcmp(m_pchData + i, oldText, static_cast<size_t>(oldLength) * sizeof(WCHAR)) == 0;
  };
  // Counting first gives the final size before anything changes, and without a match the buffer
  // stays shared. Matches do not overlap: "aa" occurs once in "aaa".
  int count = 0;
  for (int i = 0; i + oldLength <= length;) {
    if (matchesAt(i)) {
      ++count;
      i += oldLength;
    } else {
      ++i;
    }
  }
  if (count == 0) return 0;

  // Computed in 64 bits because the growth times the count can exceed an int.
  const long long resultLength =
      static_cast<long long>(length) + static_cast<long long>(newLength - oldLength) * count;
  if (resultLength > INT_MAX - 1) AfxThrowMemoryException();
  GetBuffer(static_cast<int>(resultLength));  // private, and room for the longer of both

  // Left to right in place, moving the tail at each occurrence.
  int current = length;
  // Replacing "-" by "::" in "a-b-c" matches at 1 and then at 4, while current goes from 5 to 6 to
  // 7.
  for (int i = 0; i + oldLength <= current;) {
    if (!matchesAt(i)) {
      ++i;
      continue;
    }
    const int tail = current - i - oldLength;
    std::memmove(m_pchData + i + newLength, m_pchData + i + oldLength,
                 static_cast<size_t>(tail) * sizeof(WCHAR));
    if (newLength)
      std::memcpy(m_pchData + i, newText, static_cast<size_t>(newLength) * sizeof(WCHAR));
    current += newLength - oldLength;
    // Steps over the inserted text so it is not searched again; otherwise replacing "a" by "aa"
    // would not end.
    i += newLength;
  }
  SetLength(current);
  return count;
}

// Packs the kept characters to the front in one pass. kept never passes i, so no unread character
// is overwritten: removing 'a' from "banana" leaves "bnn" and returns 3.
int ZARString::Remove(WCHAR ch) {
  CopyBeforeWrite();
  const int length = GetLength();
  int kept = 0;
  for (int i = 0; i < length; ++i)
    if (m_pchData[i] != ch) m_pchData[kept++] = m_pchData[i];
  SetLength(kept);
  return length - kept;
}

void ZARString::MakeUpper() {
  CopyBeforeWrite();
  // An empty string may still point at the static empty text after CopyBeforeWrite, and that must
  // not be written.
  if (!IsSharedEmpty()) zar::wcs::upr(m_pchData);
}

void ZARString::MakeLower() {
  CopyBeforeWrite();
  if (!IsSharedEmpty()) zar::wcs::lwr(m_pchData);
}

void ZARString::MakeReverse() {
  CopyBeforeWrite();
  if (!IsSharedEmpty()) zar::wcs::rev(m_pchData);
}

namespace {

// Counts the characters from the start that satisfy in. The length is the bound, not a terminator.
template <typename Predicate>
int LeadingRun(const WCHAR* text, int length, Predicate in) {
  int n = 0;
  while (n < length && in(text[n])) ++n;
  return n;
}

// The same from the end; a text that matches throughout gives its full length.
template <typename Predicate>
int TrailingRun(const WCHAR* text, int length, Predicate in) {
  int n = 0;
  while (n < length && in(text[length - 1 - n])) ++n;
  return n;
}

}  // namespace

void ZARString::TrimLeft() {
  CopyBeforeWrite();
  const int run = LeadingRun(m_pchData, GetLength(), IsWhiteSpace);
  // Delete moves the rest down and terminates it: with two leading spaces in "  ab", two
  // characters go.
  if (run) Delete(0, run);
}

void ZARString::TrimRight() {
  CopyBeforeWrite();
  const int run = TrailingRun(m_pchData, GetLength(), IsWhiteSpace);
  // Nothing has to move at this end; a shorter length and a new terminator suffice.
  if (run) SetLength(GetLength() - run);
}

void ZARString::TrimLeft(WCHAR ch) {
  CopyBeforeWrite();
  const int run = LeadingRun(m_pchData, GetLength(), [ch](WCHAR c) { return c == ch; });
  if (run) Delete(0, run);
}

void ZARString::TrimRight(WCHAR ch) {
  CopyBeforeWrite();
  const int run = TrailingRun(m_pchData, GetLength(), [ch](WCHAR c) { return c == ch; });
  if (run) SetLength(GetLength() - run);
}

void ZARString::TrimLeft(const WCHAR* set) {
  // A null or empty set has nothing to trim and returns before a shared buffer is copied.
  if (!set || !*set) return;
  CopyBeforeWrite();
  const int run = LeadingRun(m_pchData, GetLength(), [set](WCHAR c) { return InSet(set, c); });
  if (run) Delete(0, run);
}

void ZARString::TrimRight(const WCHAR* set) {
  if (!set) return;
  CopyBeforeWrite();
  // With an empty set InSet accepts no character, so the run is 0 and the text stays.
  const int run = TrailingRun(m_pchData, GetLength(), [set](WCHAR c) { return InSet(set, c); });
  if (run) SetLength(GetLength() - run);
}
