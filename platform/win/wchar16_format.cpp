// The 16-bit printf family with the platform's wide conventions (see wchar16.h).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/win/wchar16.h"
#include "platform/win/wchar16_internal.h"

namespace zar::wcs::detail {

// Expands a printf-style format into 16-bit units through a bounded sink. FormatAll copies plain
// runs and passes each % to ParseDirective; FormatConversion then fills in '*' arguments and picks
// a formatter. The formatters reduce a value to prefix, zeros and body, which Emit lays out within
// the width. The sink stores what its capacity allows but counts everything, so one pass both
// writes and measures. Arguments are taken strictly in order, so a directive that read too few or
// too many would spoil those after it.
void Sink::Fill(WCHAR c, size_t n) {
  // Only the stored part is written one by one: a huge width costs no time past the buffer.
  const size_t stored = m_count < m_capacity ? std::min(n, m_capacity - m_count) : 0;
  for (size_t i = 0; i < stored; ++i) m_buffer[m_count + i] = c;
  m_count += n;
}

void Sink::Put(const WCHAR* s, size_t n) {
  // The comparison comes first because m_count may already be past m_capacity, and the unsigned
  // subtraction would then wrap.
  const size_t stored = m_count < m_capacity ? std::min(n, m_capacity - m_count) : 0;
  // With a capacity of 0 nothing is stored, so the null buffer used for measuring is never
  // touched.
  if (stored) std::memcpy(m_buffer + m_count, s, stored * sizeof(WCHAR));
  m_count += n;
}

void Sink::PutNarrow(const char* s, size_t n) {
  const size_t stored = m_count < m_capacity ? std::min(n, m_capacity - m_count) : 0;
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (size_t i = 0; i < stored; ++i)
    m_buffer[m_count + i] = static_cast<WCHAR>(static_cast<unsigned char>(s[i]));
  m_count += n;
}

namespace {

const WCHAR kWideNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
const char kNarrowNull[] = "(null)";

inline bool IsDigit(WCHAR c) { return c >= '0' && c <= '9'; }

// Reads decimal digits, saturating at INT_MAX.
size_t ReadNumber(const WCHAR* p, int* value) {
  // Digits past the limit are still counted in n, so the caller skips the whole number even when
  // its value is cut to INT_MAX.
  size_t n = 0;
  long long v = 0;
  for (; IsDigit(p[n]); ++n)
    if (v <= INT_MAX) v = v * 10 + (p[n] - '0');
  *value = v > INT_MAX ? INT_MAX : static_cast<int>(v);
  return n;
}

// Pads to the width around prefix, precision zeros and body, the platform's way: spaces before
// everything, or zeros between the prefix and the body, or spaces after (left alignment).
template <typename Body>
void Emit(Sink& out, const Directive& directive, bool zeroPad, const char* prefix,
          size_t prefixLength, size_t precisionZeros, size_t bodyLength, Body writeBody) {
  const size_t total = prefixLength + precisionZeros + bodyLength;
  // Guards the unsigned subtraction: a body longer than the width gets no padding and is never
  // cut.
  const size_t pad = directive.width > total ? directive.width - total : 0;
  if (!directive.left && !zeroPad) out.Fill(' ', pad);
  out.PutNarrow(prefix, prefixLength);
  // Zeros go after the prefix so that the sign stays in front: "%08d" of -42 gives "-0000042".
  // With left alignment the 0 flag has no effect, and the spaces follow the body.
  if (!directive.left && zeroPad) out.Fill('0', pad);
  out.Fill('0', precisionZeros);
  writeBody();
  if (directive.left) out.Fill(' ', pad);
}

void FormatInteger(Sink& out, const Directive& directive, uint64_t magnitude, bool negative,
                   bool isSigned) {
  unsigned base = 10;
  bool upper = false;
  switch (directive.conversion) {
    case 'o': base = 8; break;
    case 'x': base = 16; break;
    case 'X':
    case 'p':
      base = 16;
      upper = true;
      break;
    default: break;
  }
  // The longest case, a 64-bit value in octal, takes 22 digits.
  char digits[24];
  size_t n = 0;
  const char* table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Yields the lowest digit first, hence the reversal below. A magnitude of 0 yields no digits at
  // all; its "0" comes from the precision zeros.
  for (uint64_t v = magnitude; v; v /= base) digits[n++] = table[v % base];
  for (size_t i = 0; i < n / 2; ++i) std::swap(digits[i], digits[n - 1 - i]);

  int precision = directive.precision;
  bool zeroPad = directive.zero;
  if (precision < 0) {
    // The default of 1 makes a plain zero print as "0", while an explicit "%.0d" of 0 prints no
    // digits.
    precision = 1;
  } else {
    zeroPad = false;  // a precision turns the 0 flag off
    if (precision > kMaxPrecision) precision = kMaxPrecision;
  }
  // "%.5d" of 42 has n = 2 and so gets 3 zeros: "00042". When there are already enough digits, the
  // test avoids a wrapped subtraction.
  size_t precisionZeros = static_cast<size_t>(precision) > n ? precision - n : 0;

  // Two places suffice: a sign is added only for signed conversions, which are decimal, and 0x
  // only for base 16.
  char prefix[2];
  size_t prefixLength = 0;
  if (isSigned) {
    if (negative)
      prefix[prefixLength++] = '-';
    else if (directive.plus)
      prefix[prefixLength++] = '+';
    else if (directive.space)
      prefix[prefixLength++] = ' ';
  }
  if (directive.alt && base == 16 && magnitude != 0) {
    prefix[prefixLength++] = '0';
    prefix[prefixLength++] = upper ? 'X' : 'x';
  }
  // Octal '#' asks for a leading zero, added only when the precision has not supplied one: "%#o"
  // of 8 gives "010", and "%#.3o" of 8 also gives "010", not "0010". The n == 0 case makes "%#.0o"
  // of 0 print "0".
  if (directive.alt && base == 8 && precisionZeros == 0 && (n == 0 || digits[0] != '0'))
    precisionZeros = 1;
  Emit(out, directive, zeroPad, prefix, prefixLength, precisionZeros, n,
       [&] { out.PutNarrow(digits, n); });
}

void FormatSigned(Sink& out, const Directive& directive, ArgSource& args) {
  int64_t v;
  switch (directive.size) {
    // Short arguments are read as a full int, as variadic calls promote them, then narrowed: 65535
    // with "%hd" prints -1.
    case SizePrefix::Short: v = static_cast<short>(args.Int()); break;
    case SizePrefix::LongLong: v = args.Int64(); break;
    case SizePrefix::PtrSize: v = args.IntPtr(); break;
    default: v = args.Int(); break;
  }
  const bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude, 2^63,
  // does not fit the signed type.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  FormatInteger(out, directive, magnitude, negative, true);
}

void FormatUnsigned(Sink& out, const Directive& directive, ArgSource& args) {
  uint64_t v;
  switch (directive.size) {
    case SizePrefix::Short: v = static_cast<unsigned short>(args.Int()); break;
    case SizePrefix::LongLong: v = static_cast<uint64_t>(args.Int64()); break;
    case SizePrefix::PtrSize: v = static_cast<uintptr_t>(args.IntPtr()); break;
    // Passing through unsigned int stops sign extension into the 64-bit value: -1 prints as
    // 4294967295. Size l lands here too, being 32 bits wide.
    default: v = static_cast<unsigned int>(args.Int()); break;
  }
  FormatInteger(out, directive, v, false, false);
}

// Takes its own copy of the directive so that it can force the precision to the full digit count,
// which also turns off the 0 flag in FormatInteger.
void FormatPointer(Sink& out, Directive directive, ArgSource& args) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(args.Pointer());
  directive.precision = 2 * static_cast<int>(sizeof(void*));
  FormatInteger(out, directive, v, false, false);
}

// The lower-case conversions are wide unless h is given; the capitals are 8-bit unless l or w is
// given. Only the last size prefix parsed counts.
bool WideText(const Directive& directive) {
  if (directive.conversion == 's' || directive.conversion == 'c')
    return directive.size != SizePrefix::Short;
  return directive.size == SizePrefix::Long || directive.size == SizePrefix::Wide;  // S, C
}

void FormatString(Sink& out, const Directive& directive, ArgSource& args) {
  const void* p = args.Pointer();
  // The scans below test the limit before reading a unit, so text with a precision needs no
  // terminator within that many units. The limit also applies to the null text: "%.2s" of a null
  // pointer prints "(n".
  const size_t limit =
      directive.precision >= 0 ? static_cast<size_t>(directive.precision) : SIZE_MAX;
  if (WideText(directive)) {
    const WCHAR* s = p ? static_cast<const WCHAR*>(p) : kWideNull;
    size_t n = 0;
    while (n < limit && s[n]) ++n;
    Emit(out, directive, directive.zero, "", 0, 0, n, [&] { out.Put(s, n); });
  } else {
    const char* s = p ? static_cast<const char*>(p) : kNarrowNull;
    size_t n = 0;
    while (n < limit && s[n]) ++n;
    Emit(out, directive, directive.zero, "", 0, 0, n, [&] { out.PutNarrow(s, n); });
  }
}

void FormatChar(Sink& out, const Directive& directive, ArgSource& args) {
  const int v = args.Int();
  const WCHAR c = WideText(directive) ? static_cast<WCHAR>(v)
                                      : static_cast<WCHAR>(static_cast<unsigned char>(v));
  // The body length is fixed at 1 whatever the value, so a zero character still takes up one place
  // in the width.
  Emit(out, directive, directive.zero, "", 0, 0, 1, [&] { out.Put(c); });
}

void FormatFloating(Sink& out, const Directive& directive, ArgSource& args) {
  const double v = directive.size == SizePrefix::LongDouble ? static_cast<double>(args.LongDouble())
                                                            : args.Double();
  std::string sign, body;
  const bool finite = FormatFloat(v, directive, &sign, &body);
  // The sign is passed as the prefix so that zeros go behind it: "%08.2f" of -1.5 gives
  // "-0001.50". Infinities and NaNs are padded with spaces even with the 0 flag.
  Emit(out, directive, finite && directive.zero, sign.data(), sign.size(), 0, body.size(),
       [&] { out.PutNarrow(body.data(), body.size()); });
}

}  // namespace

// Parses what follows the % and returns the units used, conversion character included. "-08.3lld"
// sets left, zero, width 8, precision 3 and LongLong, and returns 8. Reads no arguments: '*' is
// only noted, for FormatConversion to fetch.
size_t ParseDirective(const WCHAR* p, Directive* directive) {
  *directive = Directive();
  const WCHAR* start = p;
  // Flags may come in any order and repeat. Zeros are taken here before the width is read, so "08"
  // is the 0 flag and width 8.
  for (;; ++p) {
    if (*p == '-')
      directive->left = true;
    else if (*p == '+')
      directive->plus = true;
    else if (*p == ' ')
      directive->space = true;
    else if (*p == '#')
      directive->alt = true;
    else if (*p == '0')
      directive->zero = true;
    else
      break;
  }
  if (*p == '*') {
    directive->widthArg = true;
    ++p;
  } else {
    int width;
    p += ReadNumber(p, &width);
    directive->width = static_cast<size_t>(width);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      directive->precisionArg = true;
      ++p;
    } else {
      p += ReadNumber(p, &directive->precision);  // "." alone is precision 0
    }
  }
  // Prefixes may follow one another; the last that sets a size wins, so "hl" ends as Long. F is
  // skipped as a prefix and so never becomes a conversion.
  for (bool more = true; more;) {
    switch (*p) {
      case 'h':
        directive->size = SizePrefix::Short;
        ++p;
        break;
      case 'l':
        if (p[1] == 'l') {
          directive->size = SizePrefix::LongLong;
          p += 2;
        } else {
          directive->size = SizePrefix::Long;
          ++p;
        }
        break;
      case 'L':
        directive->size = SizePrefix::LongDouble;
        ++p;
        break;
      case 'w':
        directive->size = SizePrefix::Wide;
        ++p;
        break;
      case 'F':
      case 'N': ++p; break;
      case 'I':
        if (p[1] == '6' && p[2] == '4') {
          directive->size = SizePrefix::LongLong;
          p += 3;
        } else if (p[1] == '3' && p[2] == '2') {
          directive->size = SizePrefix::Long;
          p += 3;
        } else {
          directive->size = SizePrefix::PtrSize;
          ++p;
        }
        break;
      default: more = false; break;
    }
  }
  directive->conversion = *p;
  // A format that ends inside a directive leaves conversion 0 and p on the terminator, where
  // FormatAll's loop then stops.
  if (*p) ++p;
  return static_cast<size_t>(p - start);
}

// Gives the type of the value argument alone; '*' arguments are not covered. It must match what
// the formatters read: a kind changed here needs the same change in FormatSigned, FormatUnsigned
// or their neighbours.
ArgKind ValueKind(const Directive& directive) {
  switch (directive.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (directive.size == SizePrefix::LongLong) return ArgKind::Int64;
      if (directive.size == SizePrefix::PtrSize) return ArgKind::IntPtr;
      return ArgKind::Int;
    case 'c':
    case 'C': return ArgKind::Int;
    case 's':
    case 'S':
    case 'p':
    case 'n': return ArgKind::Pointer;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      return directive.size == SizePrefix::LongDouble ? ArgKind::LongDouble : ArgKind::Double;
    default: return ArgKind::None;
  }
}

void FormatConversion(Sink& out, Directive directive, ArgSource& args) {
  // Width, then precision, then value is the order in which the caller passed them, so these two
  // reads must stay ahead of the switch.
  if (directive.widthArg) {
    const int w = args.Int();
    if (w < 0) {
      directive.left = true;
      // -INT_MIN would overflow int, so its magnitude is built in size_t instead.
      directive.width = w == INT_MIN ? static_cast<size_t>(INT_MAX) + 1 : static_cast<size_t>(-w);
    } else {
      directive.width = static_cast<size_t>(w);
    }
  }
  if (directive.precisionArg) {
    const int precision = args.Int();
    // A negative precision counts as none given: six places for floating point, no limit for text.
    directive.precision = precision < 0 ? -1 : precision;
  }
  switch (directive.conversion) {
    case 'd':
    case 'i': FormatSigned(out, directive, args); break;
    case 'u':
    case 'o':
    case 'x':
    case 'X': FormatUnsigned(out, directive, args); break;
    case 'p': FormatPointer(out, directive, args); break;
    case 's':
    case 'S': FormatString(out, directive, args); break;
    case 'c':
    case 'C': FormatChar(out, directive, args); break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': FormatFloating(out, directive, args); break;
    case 'n': args.Pointer(); break;  // consumed, nothing stored
    case 0: break;
    default: out.Put(directive.conversion); break;  // '%' and characters the runtime does not know
  }
}

void FormatAll(Sink& out, const WCHAR* format, ArgSource& args) {
  if (!format) return;
  for (const WCHAR* p = format; *p;) {
    if (*p != '%') {
      const WCHAR* run = p;
      while (*p && *p != '%') ++p;
      out.Put(run, static_cast<size_t>(p - run));
      continue;
    }
    Directive directive;
    // The 1 steps over the % itself, so the loop always moves forward, even when the directive is
    // empty, as in "100%", which prints "100".
    p += 1 + ParseDirective(p + 1, &directive);
    FormatConversion(out, directive, args);
  }
}

}  // namespace zar::wcs::detail

namespace zar::wcs {

int vsnprintf16(WCHAR* buffer, size_t size, const WCHAR* format, va_list args) {
  if (!buffer) size = 0;
  detail::VaArgSource source(args);
  // Holds one unit back for the terminator.
  detail::Sink out(buffer, size ? size - 1 : 0);
  detail::FormatAll(out, format, source);
  const size_t n = out.Count();
  // Must come before the writes below, since buffer may be null here.
  if (size == 0) return -1;
  // Count() is the full length, not the stored one. With size 4, "abc" fits and returns 3; "abcd"
  // counts 4, so it is cut to "abc" and returns -1.
  if (n < size) {
    buffer[n] = 0;
    return n > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(n);
  }
  buffer[size - 1] = 0;
  return -1;
}

int snprintf16(WCHAR* buffer, size_t size, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vsnprintf16(buffer, size, format, args);
  va_end(args);
  return n;
}

int vscprintf16(const WCHAR* format, va_list args) {
  detail::VaArgSource source(args);
  // With no capacity the sink only counts, so the length comes from the same code that writes the
  // text and the two cannot disagree.
  detail::Sink out(nullptr, 0);
  detail::FormatAll(out, format, source);
  return out.Count() > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(out.Count());
}

int scprintf16(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vscprintf16(format, args);
  va_end(args);
  return n;
}

}  // namespace zar::wcs
