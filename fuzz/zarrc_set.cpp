// The resource compiler's reader of the six resource files (zarrc --dump). The input is the six
// files one after the other, each behind its 32-bit little-endian length. What the reader
// accepts without a finding must compile back to the very same bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

zar::rc::SetImage Split(const uint8_t* data, size_t size) {
  zar::rc::SetImage image;
  size_t at = 0;
  for (auto& file : image.files) {
    if (size - at < 4) break;
    const uint32_t length = static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                            (static_cast<uint32_t>(data[at + 2]) << 16) |
                            (static_cast<uint32_t>(data[at + 3]) << 24);
    at += 4;
    const size_t n = length < size - at ? length : size - at;
    file.assign(data + at, data + at + n);
    at += n;
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zar::rc::SetImage image = Split(data, size);
  zar::rc::ResourceSet set;
  std::vector<zar::rc::Diagnostic> problems;
  zar::rc::DecodeSetImage(image, "fuzz", &set, &problems);
  const std::string script = zar::rc::PrintScript(set);
  if (!problems.empty()) return 0;
  zar::rc::ResourceSet again;
  zar::rc::Diagnostic error;
  if (!zar::rc::ParseScript(script, "dump", &again, &error)) Broken("the dump does not parse");
  zar::rc::SetImage rebuilt;
  std::string why;
  if (!zar::rc::BuildSetImage(again, &rebuilt, &why)) Broken("the dump does not build");
  if (rebuilt.files != image.files) Broken("the dump compiles to other bytes");
  return 0;
}
