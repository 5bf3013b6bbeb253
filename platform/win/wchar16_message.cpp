// FormatMessageW for format strings: numbered inserts %1…%99 with optional !printf formats!.
#include <cstdint>
#include <cstring>

#include "platform/win/kernel.h"
#include "platform/win/wchar16.h"
#include "platform/win/wchar16_internal.h"

namespace {

using zar::wcs::detail::ArgKind;
using zar::wcs::detail::ArgSource;
using zar::wcs::detail::Directive;
using zar::wcs::detail::Sink;

constexpr int kMaxInsert = 99;

union Slot {
  int64_t integer;
  const void* pointer;
};

// Hands out the slots from one argument number on, for one insert.
class SlotSource : public ArgSource {
 public:
  explicit SlotSource(const Slot* first) : m_next(first) {}
  int Int() override { return static_cast<int>((m_next++)->integer); }
  int64_t Int64() override { return (m_next++)->integer; }
  intptr_t IntPtr() override { return static_cast<intptr_t>((m_next++)->integer); }
  double Double() override { return 0.0; }  // refused before formatting
  long double LongDouble() override { return 0.0L; }
  const void* Pointer() override { return (m_next++)->pointer; }

 private:
  const Slot* m_next;
};

bool IsDigit(WCHAR c) { return c >= '0' && c <= '9'; }

// One insert at p (just after the '%', on its first digit): its number, the units it spans and
// its format (the default "s" when it has none).
struct Insert {
  int number = 0;
  size_t length = 0;  // digits and !fmt!
  Directive directive;
};

// False for a malformed insert format: no closing '!', a format that is not one conversion, or a
// conversion FormatMessage does not take.
bool ParseInsert(const WCHAR* p, Insert* insert) {
  insert->number = p[0] - '0';
  size_t n = 1;
  if (IsDigit(p[1])) {
    insert->number = insert->number * 10 + (p[1] - '0');
    n = 2;
  }
  if (p[n] != '!') {
    insert->directive = Directive();
    insert->directive.conversion = 's';
    insert->length = n;
    return true;
  }
  const WCHAR* format = p + n + 1;
  const WCHAR* close = format;
  while (*close && *close != '!') ++close;
  if (!*close) return false;
  const size_t used = zar::wcs::detail::ParseDirective(format, &insert->directive);
  if (used != static_cast<size_t>(close - format)) return false;
  switch (insert->directive.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'c':
    case 'C':
    case 's':
    case 'S':
    case 'p': break;
    default: return false;  // floating point, %n, %% and unknown conversions
  }
  insert->length = n + 1 + used + 1;
  return true;
}

// The argument numbers an insert reads, in order, with their types; false past %99.
bool NoteKinds(const Insert& insert, ArgKind* kinds, int* highest) {
  int number = insert.number;
  ArgKind wanted[3];
  int count = 0;
  if (insert.directive.widthArg) wanted[count++] = ArgKind::Int;
  if (insert.directive.precisionArg) wanted[count++] = ArgKind::Int;
  wanted[count++] = zar::wcs::detail::ValueKind(insert.directive);
  if (number + count - 1 > kMaxInsert) return false;
  for (int i = 0; i < count; ++i, ++number) {
    if (kinds[number] == ArgKind::None) kinds[number] = wanted[i];
    if (number > *highest) *highest = number;
  }
  return true;
}

void Fail(DWORD error) { SetLastError(error); }

// Writes the message; the same pass measures (with a null sink buffer) and stores.
void Produce(Sink& out, const WCHAR* p, bool ignoreInserts, bool joinLines, const Slot* slots) {
  while (*p) {
    if (*p == '\r' || *p == '\n') {
      if (!joinLines) {
        out.Put(*p++);
        continue;
      }
      if (p[0] == '\r' && p[1] == '\n') ++p;
      ++p;
      out.Put(' ');
      continue;
    }
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    const WCHAR c = p[1];
    if (c == 0) return;    // a % at the end gives nothing
    if (c == '0') return;  // the message ends here
    if (c == 'n') {
      out.Put('\r');
      out.Put('\n');
      p += 2;
      continue;
    }
    if (IsDigit(c)) {
      if (ignoreInserts) {  // "%1" as it stands; a "!fmt!" after it is ordinary text
        const size_t digits = IsDigit(p[2]) ? 2 : 1;
        out.Put(p, 1 + digits);
        p += 1 + digits;
        continue;
      }
      Insert insert;
      ParseInsert(p + 1, &insert);  // checked before anything was read
      SlotSource source(slots + insert.number);
      zar::wcs::detail::FormatConversion(out, insert.directive, source);
      p += 1 + insert.length;
      continue;
    }
    out.Put(c);  // "%%", "%.", "%!", "% " and any other unit: that unit
    p += 2;
  }
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD /*messageId*/, DWORD /*languageId*/,
                     LPWSTR buffer, DWORD size, va_list* arguments) {
  const bool allocate = (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
  if (allocate && buffer) *reinterpret_cast<LPWSTR*>(buffer) = nullptr;
  const DWORD width = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
  if (!(flags & FORMAT_MESSAGE_FROM_STRING) ||
      (flags & (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE |
                FORMAT_MESSAGE_ARGUMENT_ARRAY)) ||
      !source || !buffer || (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK)) {
    Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* format = static_cast<const WCHAR*>(source);
  const bool ignoreInserts = (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;

  // Check every insert and gather the argument types before reading any argument.
  ArgKind kinds[kMaxInsert + 3] = {};
  int highest = 0;
  for (const WCHAR* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '0' || p[1] == 0) break;
    if (!IsDigit(p[1])) {
      ++p;  // an escape: skip its second unit
      continue;
    }
    if (ignoreInserts) {
      if (IsDigit(p[2])) ++p;
      ++p;
      continue;
    }
    Insert insert;
    if (!ParseInsert(p + 1, &insert) || !NoteKinds(insert, kinds, &highest)) {
      Fail(ERROR_INVALID_PARAMETER);
      return 0;
    }
    p += insert.length;
  }
  Slot slots[kMaxInsert + 3] = {};
  if (!ignoreInserts && highest > 0) {
    if (!arguments) {
      Fail(ERROR_INVALID_PARAMETER);
      return 0;
    }
    for (int n = 1; n <= highest; ++n) {
      switch (kinds[n]) {
        case ArgKind::Int: slots[n].integer = va_arg(*arguments, int); break;
        case ArgKind::Int64: slots[n].integer = va_arg(*arguments, int64_t); break;
        case ArgKind::IntPtr: slots[n].integer = va_arg(*arguments, intptr_t); break;
        default: slots[n].pointer = va_arg(*arguments, const void*); break;
      }
    }
  }

  const bool joinLines = width == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  Sink measure(nullptr, 0);
  Produce(measure, format, ignoreInserts, joinLines, slots);
  const size_t length = measure.Count();
  if (length >= 0x7FFFFFFF) {
    Fail(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  LPWSTR out = buffer;
  if (allocate) {
    const size_t units = length + 1 > size ? length + 1 : size;
    out = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, units * sizeof(WCHAR)));
    if (!out) {
      Fail(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
  } else if (length + 1 > size) {
    Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  Sink store(out, length);
  Produce(store, format, ignoreInserts, joinLines, slots);
  out[length] = 0;
  if (allocate) *reinterpret_cast<LPWSTR*>(buffer) = out;
  if (length == 0) SetLastError(ERROR_SUCCESS);  // an empty message is no failure
  return static_cast<DWORD>(length);
}
