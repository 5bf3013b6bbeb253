// ZARString: formatting, resource strings and 8-bit conversions.
#include <atomic>
#include <climits>
#include <memory>

#include "foundation/ZARString.h"
#include "platform/afx/CException.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/wchar16.h"

namespace {

std::atomic<ZARStringLookup> g_lookup{nullptr};

// Most texts fit here, so formatting takes one pass and no allocation of its own.
constexpr int kStackUnits = 256;

struct LocalFreeDeleter {
  void operator()(WCHAR* block) const { LocalFree(block); }
};

}  // namespace

void ZARSetStringLookup(ZARStringLookup lookup) { g_lookup.store(lookup); }

bool ZARString::LoadStringA(unsigned int id) {
  const ZARStringLookup lookup = g_lookup.load();
  if (!lookup || id > static_cast<unsigned int>(INT_MAX)) {
    Empty();
    return false;
  }
  *this = lookup(static_cast<int>(id));
  return !IsEmpty();
}

void ZARString::FormatV(const WCHAR* format, va_list args) {
  // Bounded at every step: the text is measured when it does not fit, never guessed. The result
  // is built apart from this string, so an argument may be this string's own text.
  WCHAR local[kStackUnits];
  va_list pass;
  va_copy(pass, args);
  const int length = zar::wcs::vsnprintf16(local, kStackUnits, format, pass);
  va_end(pass);
  if (length >= 0) {
    *this = local;  // up to its first 0 unit
    return;
  }
  va_copy(pass, args);
  const int needed = zar::wcs::vscprintf16(format, pass);
  va_end(pass);
  if (needed < 0 || needed > INT_MAX - 2) AfxThrowMemoryException();
  ZARString result;
  WCHAR* buffer = result.GetBuffer(needed);
  va_copy(pass, args);
  zar::wcs::vsnprintf16(buffer, static_cast<size_t>(needed) + 1, format, pass);
  va_end(pass);
  result.ReleaseBuffer(-1);
  *this = result;
}

void ZARString::Format(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void ZARString::Format(unsigned int formatId, ...) {
  ZARString format;
  format.LoadStringA(formatId);
  va_list args;
  va_start(args, formatId);
  try {
    FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void ZARString::FormatMessageV(const WCHAR* format, va_list* args) {
  if (!format || !*format) {
    Empty();
    return;
  }
  WCHAR* raw = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                   reinterpret_cast<LPWSTR>(&raw), 0, args);
  // The buffer is set for every formatted message, an empty one included.
  if (!raw) AfxThrowMemoryException();
  const std::unique_ptr<WCHAR, LocalFreeDeleter> buffer(raw);
  *this = buffer.get();
}

void ZARString::FormatMessageA(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    FormatMessageV(format, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void ZARString::FormatMessageA(unsigned int formatId, ...) {
  ZARString format;
  format.LoadStringA(formatId);
  va_list args;
  va_start(args, formatId);
  try {
    FormatMessageV(format, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

bool ZARString::ToSBCS(char* buffer, int size) const {
  if (!buffer || size <= 0) return false;
  const int written = WideCharToMultiByte(CP_ACP, 0, m_pchData, -1, buffer, size, nullptr, nullptr);
  buffer[size - 1] = 0;
  return written != 0;
}

void UnicodeToSBCS(const WCHAR* source, char* destination) {
  if (!destination) return;
  if (source)
    for (; *source; ++source) *destination++ = static_cast<char>(*source & 0xFF);
  *destination = 0;
}

void SBCSToUnicode(const char* source, WCHAR* destination) {
  if (!destination) return;
  if (source)
    for (; *source; ++source) *destination++ = static_cast<unsigned char>(*source);
  *destination = 0;
}
