/*
 * Fills the wide-string conversions of a resource text from a counted argument array. The scan
 * copies ordinary units one by one and parses each '%' sequence by hand, remembering where it
 * began so that one it does not fill can be copied out unchanged. All output goes through one
 * bounded writer, which drops what does not fit and adds the terminator once, after the scan.
 */
#include "app/ResourceTextFormat.h"

#include <cstddef>

namespace zar {

namespace {

class Output {
 public:
  // One unit is held back for the terminator, so units must be at least 1; with exactly 1 the
  // limit is 0 and the result is empty.
  Output(unsigned short* out, int units) : out_(out), limit_(static_cast<size_t>(units - 1)) {}

  void Put(unsigned short unit) {
    if (length_ < limit_) {
      out_[length_++] = unit;
    } else {
      // Lets Finish tell a cut from a text that itself ends in a high surrogate, which is kept.
      full_ = true;
    }
  }
  // Units that still fit; padding beyond that is not worth producing.
  size_t Room() const { return limit_ - length_; }
  void Put(const unsigned short* begin, const unsigned short* end) {
    for (const unsigned short* p = begin; p < end; ++p) Put(*p);
  }
  int Finish() {
    // A cut must not leave the first half of a surrogate pair at the end.
    if (full_ && length_ > 0 && out_[length_ - 1] >= 0xD800 && out_[length_ - 1] <= 0xDBFF)
      --length_;
    out_[length_] = 0;
    return static_cast<int>(length_);
  }

 private:
  unsigned short* out_;
  size_t limit_;
  size_t length_ = 0;
  bool full_ = false;
};

bool IsDigit(unsigned short c) { return c >= '0' && c <= '9'; }

// Digits at *p as a number, saturating well above any output size.
int ReadNumber(const unsigned short** p) {
  int value = 0;
  while (IsDigit(**p)) {
    // Digits past the cap are still consumed but no longer counted. The largest result is 999999 *
    // 10 + 9 = 9999999, so the int cannot overflow.
    if (value < 1000000) value = value * 10 + (**p - '0');
    ++*p;
  }
  return value;
}

size_t Length(const unsigned short* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

int FormatResourceText(unsigned short* out, int outUnits, const unsigned short* format,
                       const unsigned short* const* args, int argCount) {
  if (!out || outUnits <= 0) return 0;
  Output text(out, outUnits);
  static const unsigned short kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
  int nextArg = 0;
  // kNull + 6 is the array's terminating 0, so a null format reads as an empty text.
  const unsigned short* p = format ? format : kNull + 6;
  while (*p) {
    if (*p != '%') {
      text.Put(*p++);
      continue;
    }
    const unsigned short* start = p++;
    if (*p == '%') {
      text.Put('%');
      ++p;
      continue;
    }
    bool left = false, zero = false, star = false;
    while (*p == '-' || *p == '0' || *p == '+' || *p == ' ' || *p == '#') {
      left = left || *p == '-';
      zero = zero || *p == '0';
      ++p;
    }
    int width = 0, precision = -1;
    if (*p == '*') {
      star = true;
      ++p;
    } else {
      width = ReadNumber(&p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        star = true;
        ++p;
      } else {
        // A '.' without digits gives precision 0, which writes nothing of the argument; -1 stands
        // for no precision.
        precision = ReadNumber(&p);
      }
    }
    // Size prefixes: only none, 'l' and 'w' make %s a wide string.
    bool wide = true;
    if (*p == 'l' || *p == 'w') {
      ++p;
      if (*p == 'l') {  // "ll" has no string meaning
        wide = false;
        ++p;
      }
    } else if (*p == 'h' || *p == 'L' || *p == 'F' || *p == 'N' || *p == 'j' || *p == 'z' ||
               *p == 't') {
      wide = false;
      ++p;
      if (*p == 'h') ++p;
    } else if (*p == 'I') {
      wide = false;
      ++p;
      if ((p[0] == '6' && p[1] == '4') || (p[0] == '3' && p[1] == '2')) p += 2;
    }
    if (*p == 0) {  // incomplete at the end of the text
      text.Put(start, p);
      break;
    }
    const unsigned short type = *p++;
    // A copied conversion uses up no argument: with one argument, "%d %s" keeps "%d" and fills
    // "%s" with it.
    if (type != 's' || !wide || star || nextArg >= argCount) {
      text.Put(start, p);
      continue;
    }
    const unsigned short* arg = args[nextArg++];
    if (!arg) arg = kNull;
    // Runs to the terminator before the precision applies, so even an argument for "%.3s" must end
    // in 0.
    size_t length = Length(arg);
    if (precision >= 0 && static_cast<size_t>(precision) < length)
      length = static_cast<size_t>(precision);
    // Comparing first keeps the unsigned subtraction from wrapping. "%5.2s" with "abc" has length
    // 2 and pad 3.
    size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
    // One unit more than fits still makes the writer note the cut, while a huge width costs no
    // more steps than the buffer has units.
    if (pad > text.Room()) pad = text.Room() + 1;
    if (!left)
      for (size_t i = 0; i < pad; ++i) text.Put(zero ? '0' : ' ');
    text.Put(arg, arg + length);
    if (left)
      for (size_t i = 0; i < pad; ++i) text.Put(' ');
  }
  return text.Finish();
}

}  // namespace zar
