// Formatting of texts that come from the string resource. Such a text is data, not code: it
// may hold any conversion, and a conversion the caller supplied no argument for must not make
// the formatter read one. So only wide-string conversions are filled, from the arguments given,
// in order; every other conversion, and a string conversion beyond the last argument, is
// copied as it stands.
#pragma once

namespace zar {

// Writes the formatted text into `out` (room for `outUnits` units, terminator included) and
// returns the units written without the terminator. A longer result is cut to outUnits - 1
// units (never in the middle of a surrogate pair); outUnits <= 0 writes nothing and returns 0.
//
// Filled: %s, %ls and %ws with the flags '-' and '0', a width and a precision in digits, as the
// platform's wide formatter does; a null argument shows as "(null)". "%%" gives '%'. Copied
// literally: any other conversion (%d, %n, %S, %hs …), any with a '*' width or precision, and
// an incomplete one at the end of the text.
int FormatResourceText(unsigned short* out, int outUnits, const unsigned short* format,
                       const unsigned short* const* args, int argCount);

}  // namespace zar
