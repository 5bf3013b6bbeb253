// Texts of the string resource used as message formats: any conversion may stand in them, and
// only the wide-string arguments that were given may be read.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/ResourceTextFormat.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0: the output size; byte 1: how many arguments; the rest: the format's UTF-16 units.
  const int outUnits = data[0] % 64;
  const int argCount = data[1] % 3;
  std::vector<unsigned short> format;
  for (size_t i = 2; i + 1 < size; i += 2)
    format.push_back(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
  format.push_back(0);
  static const unsigned short kFirst[] = {'f', 'i', 'l', 'e', 0};
  static const unsigned short kSecond[] = {0xD83D, 0xDE00, 'x', 0};
  const unsigned short* const args[] = {kFirst, kSecond};
  std::vector<unsigned short> out(static_cast<size_t>(outUnits) + 1, 0xCCCC);
  const int n = zar::FormatResourceText(out.data(), outUnits, format.data(), args, argCount);
  if (outUnits <= 0) {
    if (n != 0 || out[0] != 0xCCCC) Broken("wrote into an empty buffer");
    return 0;
  }
  if (n < 0 || n >= outUnits) Broken("the result does not fit");
  if (out[static_cast<size_t>(n)] != 0) Broken("the result is not terminated");
  if (out[static_cast<size_t>(outUnits)] != 0xCCCC) Broken("wrote past the buffer");
  return 0;
}
