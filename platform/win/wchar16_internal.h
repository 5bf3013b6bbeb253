// The 16-bit formatter's parts, shared by the printf family and FormatMessageW. Not for the
// library: use platform/win/wchar16.h.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace zar::wcs::detail {

// Where formatted units go: the first `capacity` are stored, every unit is counted.
class Sink {
 public:
  Sink(WCHAR* buffer, size_t capacity) : m_buffer(buffer), m_capacity(buffer ? capacity : 0) {}

  void Put(WCHAR c) {
    if (m_count < m_capacity) m_buffer[m_count] = c;
    ++m_count;
  }
  void Fill(WCHAR c, size_t n);
  void Put(const WCHAR* s, size_t n);
  // 8-bit text, each byte widened by zero extension.
  void PutNarrow(const char* s, size_t n);
  size_t Count() const { return m_count; }

 private:
  WCHAR* m_buffer;
  size_t m_capacity;
  size_t m_count = 0;
};

// The arguments of a format, read in order.
class ArgSource {
 public:
  virtual ~ArgSource() = default;
  virtual int Int() = 0;
  virtual int64_t Int64() = 0;
  virtual intptr_t IntPtr() = 0;
  virtual double Double() = 0;
  virtual long double LongDouble() = 0;
  virtual const void* Pointer() = 0;
};

// Reads a copy of a va_list, so the caller's list stays as it was.
class VaArgSource : public ArgSource {
 public:
  explicit VaArgSource(va_list args) { va_copy(m_args, args); }
  ~VaArgSource() override { va_end(m_args); }
  VaArgSource(const VaArgSource&) = delete;
  VaArgSource& operator=(const VaArgSource&) = delete;

  int Int() override { return va_arg(m_args, int); }
  int64_t Int64() override { return va_arg(m_args, int64_t); }
  intptr_t IntPtr() override { return va_arg(m_args, intptr_t); }
  double Double() override { return va_arg(m_args, double); }
  long double LongDouble() override { return va_arg(m_args, long double); }
  const void* Pointer() override { return va_arg(m_args, const void*); }

 private:
  va_list m_args;
};

enum class SizePrefix { None, Short, Long, LongLong, PtrSize, LongDouble, Wide };

// One conversion directive: what follows a '%'.
struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  bool widthArg = false;      // '*': the width is read from the arguments
  bool precisionArg = false;  // '.*'
  size_t width = 0;
  int precision = -1;  // -1: none
  SizePrefix size = SizePrefix::None;
  WCHAR conversion = 0;  // 0: the format ended inside the directive
};

// The type a conversion's value is read as.
enum class ArgKind { None, Int, Int64, IntPtr, Double, LongDouble, Pointer };

// Parses the directive that starts at p (just after the '%'); returns the units used, the
// conversion character included.
size_t ParseDirective(const WCHAR* p, Directive* directive);
ArgKind ValueKind(const Directive& directive);

// Writes one conversion: reads '*' width and precision first, then the value.
void FormatConversion(Sink& out, Directive directive, ArgSource& args);
// Writes a whole format.
void FormatAll(Sink& out, const WCHAR* format, ArgSource& args);

// %e %E %f %g %G of a value: the sign part (empty, "-", "+" or " ") and the rest. Returns false
// for an infinity or a NaN, which are never padded with zeros.
bool FormatFloat(double value, const Directive& directive, std::string* sign, std::string* body);

constexpr int kMaxPrecision = 512;

}  // namespace zar::wcs::detail
