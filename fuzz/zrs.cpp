// The application's string file (.zrs): every lookup of a damaged file gives no string or the
// units that are there, never a read outside the file or a write outside the buffer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzResourceSet.h"

namespace {

using zar::fuzz::Broken;

zar::fuzz::FuzzApp* g_app = nullptr;
std::string g_strings;  // the string file the application reads

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Only the string file of the set is replaced by each input.
  g_strings = zar::fuzz::OpenPrivateSet("zrs_set", ".zrs", &g_app);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_strings.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  // Identifiers the library asks for, a few at the edges, and some the input names.
  int ids[12] = {0, 1, 2, 5, 60, 61, 1000, -1, 0x7FFFFFFF, 0, 0, 0};
  for (int i = 0; i < 3 && 4 * i + 4 <= static_cast<int>(size); ++i)
    ids[9 + i] = (data[4 * i] | (data[4 * i + 1] << 8)) % 300;
  for (int id : ids) {
    const ZARString text = g_app->GetString(id);
    if (text.GetLength() > 10000) Broken("a text longer than its buffer");
    unsigned short buffer[9];
    buffer[8] = 0xBEEF;
    const int units = 1 + (id & 7);
    g_app->GetString(id, buffer, units);
    if (buffer[8] != 0xBEEF) Broken("a lookup wrote past its buffer");
  }
  return 0;
}
