// The 16-bit C runtime: the platform's wide-string functions on `unsigned short` text (the C
// library's own work on 32-bit wchar_t here), and FormatMessageW.
//
// Conventions shared by every function:
// - A null text pointer counts as an empty text (the platform's functions would fault on it).
// - Case folding is the runtime's default "C" locale: only A–Z and a–z change; every other unit,
//   Latin-1 letters included, is left as it is. Collation in that locale is plain code-unit
//   comparison, so coll/icoll are cmp/icmp.
// - Formatting follows the platform's wide conventions:
//     %s %ls %ws  wide text          %S %hs  8-bit text (each byte widened, the "C" locale's
//     %c %lc %wc  wide character     %C %hc  8-bit character      byte-to-wide mapping)
//   Size prefixes: h (short), l (32 bits: the platform's long), ll and I64 (64 bits), I (pointer
//   size), L (long double, for e/f/g), F and N (ignored), w (wide, as l). Flags - + space # 0;
//   width and precision from digits or '*'. Integer and floating precisions above 512 are cut to
//   512, as the platform's runtime does. A 0 flag pads strings and characters with zeros too.
//   %p gives the address as 2 × sizeof(void*) upper-case hex digits. %n is accepted and consumes
//   its pointer but stores nothing (the platform's later runtimes refuse it; nothing here needs
//   it, and a format read from a file must not be able to write memory). A conversion character
//   the runtime does not know is written by itself ("%y" gives "y"), the % and its flags dropped.
// - Floating point (%e %E %f %g %G) reproduces the platform runtime of the library's era, which
//   worked on 17 correctly rounded significant digits: digits past the 17th print as 0
//   (2^80 with "%.0f" is 1208925819614629200000000), rounding to the precision is half-up on
//   those decimal digits ("%.0f" of 0.5 is "1", "%.2f" of 0.125 is "0.13"), and an exponent has at
//   least three digits ("%e" of 1 is "1.000000e+000"). Infinities and NaNs print as inf, -inf and
//   nan (INF, NAN for E and G), which the library never formats on purpose.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/win/types.h"

namespace zar::wcs {

size_t len(const WCHAR* s);

// Code-unit order; the platform's result values: -1, 0 or 1.
int cmp(const WCHAR* a, const WCHAR* b);
// Both sides folded to lower case (A–Z only); the difference of the first folded units that
// differ, as the platform's runtime returns it.
int icmp(const WCHAR* a, const WCHAR* b);
int coll(const WCHAR* a, const WCHAR* b);
int icoll(const WCHAR* a, const WCHAR* b);

// In place, up to the terminator; each returns s.
WCHAR* upr(WCHAR* s);
WCHAR* lwr(WCHAR* s);
WCHAR* rev(WCHAR* s);

// wcsncpy: copies at most n units and pads with 0 up to n; the result is not terminated when the
// source has n units or more. A null source copies nothing and pads. Returns dst.
WCHAR* ncpy(WCHAR* dst, const WCHAR* src, size_t n);

// Searches up to the terminator, like wcschr, wcsrchr, wcsstr, wcspbrk, wcsspn and wcscspn.
// chr and rchr find the terminator itself when asked for 0; str with an empty needle gives s.
// A null text finds nothing (null, or 0 for the spans).
const WCHAR* chr(const WCHAR* s, WCHAR c);
const WCHAR* rchr(const WCHAR* s, WCHAR c);
const WCHAR* str(const WCHAR* s, const WCHAR* needle);
const WCHAR* pbrk(const WCHAR* s, const WCHAR* set);
size_t spn(const WCHAR* s, const WCHAR* set);
size_t cspn(const WCHAR* s, const WCHAR* set);

// _wtoi: leading white space (tab to carriage return, space), an optional sign, decimal digits;
// stops at the first other unit. A value outside int is clamped to INT_MIN or INT_MAX.
int toi(const WCHAR* s);
// wcstod: white space, an optional sign, digits with an optional point and an optional exponent
// (e or E, optional sign, digits); the platform's runtime of the era knew no "inf", "nan" or hex
// forms, and neither does this. *end (when end is not null) receives the first unit not used,
// or s when nothing was converted (the result is then 0). Overflow gives ±HUGE_VAL, underflow 0
// or the nearest subnormal, correctly rounded and independent of the process locale.
double tod(const WCHAR* s, WCHAR** end);

// Bounded formatting, the platform's _vsnwprintf with one difference: the output is always
// terminated when size > 0, also when it is cut. Returns the number of units written without
// the terminator when the whole text and its terminator fit in size units, or -1 when the text
// was cut (or would be longer than INT_MAX); size 0 writes nothing and returns -1. A null buffer
// or format counts as size 0 or an empty format.
int vsnprintf16(WCHAR* buffer, size_t size, const WCHAR* format, va_list args);
int snprintf16(WCHAR* buffer, size_t size, const WCHAR* format, ...);
// The length the formatted text needs, without the terminator (_vscwprintf); -1 past INT_MAX.
int vscprintf16(const WCHAR* format, va_list args);
int scprintf16(const WCHAR* format, ...);

}  // namespace zar::wcs

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

// FormatMessageW for a format string (FORMAT_MESSAGE_FROM_STRING; there are no message tables
// here, so FROM_SYSTEM and FROM_HMODULE fail with ERROR_INVALID_PARAMETER, as does ARGUMENT_ARRAY,
// which cannot be told from a va_list on this system).
//
// The source is the format: `%1` … `%99` insert the argument of that number (one or two digits:
// "%100" is insert 10 followed by "0"), as wide text unless `%n!fmt!` gives a printf format for it
// (the conventions above; floating-point formats are refused, as on the platform). A `*` width or
// precision in fmt takes the following argument numbers: "%2!*.*s!" reads width 2, precision 3
// and the text 4. Arguments are read from *arguments in number order; an argument number takes
// the type of the first insert that uses it, and numbers no insert uses are read as pointers.
// Escapes: "%%" gives %, "%n" a line break (CR LF), "%0" ends the message there, "%." ".",
// "%!" "!", "% " a space; % before any other unit gives that unit, and a % at the end nothing.
// With FORMAT_MESSAGE_IGNORE_INSERTS the inserts are copied as they stand and nothing is read
// (arguments may be null); the escapes still apply. Width: 0 keeps the line breaks of the source;
// FORMAT_MESSAGE_MAX_WIDTH_MASK turns each of them (CR LF, CR or LF) into a space and keeps only
// the %n breaks; other widths are refused (ERROR_INVALID_PARAMETER).
//
// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really a LPWSTR* that receives a LocalAlloc block
// of at least max(size, length + 1) units, which the caller frees with LocalFree; it is set
// whenever the message was formatted — also for an empty message, whose count is 0 — and null on
// failure. Otherwise the message goes into buffer, size units with the terminator
// (ERROR_INSUFFICIENT_BUFFER when it does not fit). Returns the number of units stored without the
// terminator; 0 on failure with the last error set, and 0 with ERROR_SUCCESS for an empty
// message.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, va_list* arguments);
