// %e %f %g the way the platform's runtime of the library's era printed them: from 17 correctly
// rounded significant digits, rounded half-up on those decimal digits, with three-digit exponents.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/wchar16_internal.h"

namespace zar::wcs::detail {
namespace {

constexpr int kSignificant = 17;

// The value's 17 significant digits: |value| = 0.d1d2…d17 × 10^decpt (zero: all 0, decpt 1).
struct Digits {
  char d[kSignificant];
  int decpt;
};

Digits SignificantDigits(double magnitude) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", kSignificant - 1, magnitude);  // d.dddde±xx
  Digits digits;
  digits.d[0] = text[0];
  for (int i = 1; i < kSignificant; ++i) digits.d[i] = text[i + 1];
  digits.decpt = std::atoi(text + kSignificant + 2) + 1;
  return digits;
}

// The first `count` digits of the value rounded at that place, half up on the decimal digits;
// past the 17th every digit is 0. A carry out of the first digit ("9.99" to "10.0") gives one
// digit more and raises *decpt. A negative count gives no digits (the value shows as zero).
std::string RoundDigits(const Digits& digits, int count, int* decpt) {
  *decpt = digits.decpt;
  if (count < 0) return std::string();
  std::string out(static_cast<size_t>(count) + 1, '0');  // out[0] takes a carry
  for (int i = 0; i < count && i < kSignificant; ++i) out[i + 1] = digits.d[i];
  if (count < kSignificant && digits.d[count] >= '5') {
    size_t j = static_cast<size_t>(count);
    while (out[j] == '9') out[j--] = '0';
    ++out[j];
  }
  if (out[0] == '1')
    ++*decpt;
  else
    out.erase(0, 1);
  return out;
}

void AppendExponent(std::string* body, int exponent, bool upper) {
  *body += upper ? 'E' : 'e';
  *body += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char text[16];
  std::snprintf(text, sizeof text, "%03d", magnitude);
  *body += text;
}

// d.ddd with `precision` digits after the point, then the exponent.
void ExponentForm(const std::string& rounded, int exponent, int precision, bool alt, bool upper,
                  std::string* body) {
  *body += rounded[0];
  if (precision > 0 || alt) *body += '.';
  for (int i = 1; i <= precision; ++i)
    *body += static_cast<size_t>(i) < rounded.size() ? rounded[static_cast<size_t>(i)] : '0';
  AppendExponent(body, exponent, upper);
}

// The digits around the point at decpt, with `precision` digits after it.
void FixedForm(const std::string& rounded, int decpt, int precision, bool alt, std::string* body) {
  if (decpt > 0) {
    for (int i = 0; i < decpt; ++i)
      *body += static_cast<size_t>(i) < rounded.size() ? rounded[static_cast<size_t>(i)] : '0';
  } else {
    *body += '0';
  }
  if (precision > 0 || alt) *body += '.';
  for (int i = 0; i < precision; ++i) {
    const long long index = static_cast<long long>(decpt) + i;
    *body += (index >= 0 && static_cast<size_t>(index) < rounded.size())
                 ? rounded[static_cast<size_t>(index)]
                 : '0';
  }
}

// %g without '#': no trailing zeros after the point, and no point without digits after it.
void CropZeros(std::string* body) {
  const size_t point = body->find('.');
  if (point == std::string::npos) return;
  size_t end = body->find_first_of("eE", point);
  if (end == std::string::npos) end = body->size();
  size_t last = end;
  while (last > point + 1 && (*body)[last - 1] == '0') --last;
  if (last == point + 1) last = point;
  body->erase(last, end - last);
}

}  // namespace

bool FormatFloat(double value, const Directive& directive, std::string* sign, std::string* body) {
  const WCHAR conversion = directive.conversion;
  const bool upper = conversion == 'E' || conversion == 'G';
  const bool negative = std::signbit(value);
  sign->clear();
  body->clear();
  if (negative)
    *sign = "-";
  else if (directive.plus)
    *sign = "+";
  else if (directive.space)
    *sign = " ";
  if (!std::isfinite(value)) {
    *body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    return false;
  }
  int precision = directive.precision < 0 ? 6 : std::min(directive.precision, kMaxPrecision);
  const double magnitude = std::fabs(value);
  const Digits digits = SignificantDigits(magnitude);
  int decpt;
  if (conversion == 'f') {
    const std::string rounded = RoundDigits(digits, digits.decpt + precision, &decpt);
    FixedForm(rounded, decpt, precision, directive.alt, body);
  } else if (conversion == 'e' || conversion == 'E') {
    const std::string rounded = RoundDigits(digits, precision + 1, &decpt);
    ExponentForm(rounded, magnitude == 0 ? 0 : decpt - 1, precision, directive.alt, upper, body);
  } else {  // g, G
    if (precision == 0) precision = 1;
    const std::string rounded = RoundDigits(digits, precision, &decpt);
    const int exponent = magnitude == 0 ? 0 : decpt - 1;
    if (exponent < -4 || exponent >= precision)
      ExponentForm(rounded, exponent, precision - 1, directive.alt, upper, body);
    else
      FixedForm(rounded, decpt, precision - 1 - exponent, directive.alt, body);
    if (!directive.alt) CropZeros(body);
  }
  return true;
}

}  // namespace zar::wcs::detail
