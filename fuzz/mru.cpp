// The recent-file list file: its entries and labels read from a damaged file, and an addition
// followed by a removal, which must give back every entry the file held.
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ZARMRUFiles.h"

namespace {

// The trap ends the process abnormally, which the fuzzer records as a crash for this input.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

// The process number keeps parallel fuzzers apart. The path is built before the exit handler is
// registered, so the handler runs before the string is destroyed.
const std::string& ListFile() {
  static const std::string path = "/tmp/zar-fuzz-" + std::to_string(getpid()) + ".mru";
  static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)removedAtExit;
  return path;
}

std::u16string Text(const ZARString& s) {
  const unsigned short* p = s;
  return std::u16string(p, p + s.GetLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* file = std::fopen(ListFile().c_str(), "wb");
  if (!file) return 0;
  // The first byte is held back for the maximum.
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  ZARMRUFiles mru(ListFile().c_str());
  mru.SetMaxMRUFileNumber(data[0] % 22);  // 21 stays 20
  // Read back rather than computed, because 21 is not accepted.
  const int max = mru.GetMaxMRUFileNumber();
  std::vector<std::u16string> before;
  // Goes through all 20 places, so those from max upward are checked to be empty.
  for (int n = 0; n < 20; ++n) {
    const std::u16string entry = Text(mru.GetMRUItemFilename(n));
    if (entry.size() > ZARMRUFiles::MaxMRUPathLength) Broken("an entry longer than a line");
    if (entry.find_first_of(u"\r\n") != std::u16string::npos) Broken("a line break in an entry");
    if (n >= max && !entry.empty()) Broken("an entry beyond the maximum");
    const std::u16string label = Text(mru.GetMRUItemLabel(n));
    if (entry.empty() != label.empty()) Broken("a label without its entry");
    if (label.size() > 5 + 30) Broken("a label longer than its limit");
    before.push_back(entry);
  }

  static const unsigned short kAdded[] = {'/', 'f', 'u', 'z', 'z', '/', 'a', 'd', 'd', 'e', 'd', 0};
  mru.AddToMRUFiles(kAdded);
  // A list of maximum 0 has no first entry to check.
  if (max == 0) return 0;
  if (Text(mru.GetMRUItemFilename(0)) != u"/fuzz/added") Broken("the added path is not first");
  bool repeated = false;
  // If the path was already listed, removing it takes away an entry the file held, so the
  // comparison below would not apply.
  for (const std::u16string& entry : before) repeated |= entry == u"/fuzz/added";
  mru.RemoveFromMRUFiles(0);
  if (!repeated) {
    // Adding to a full list pushes out its last entry, so that place is not compared: with max 5,
    // entries 0 to 3 are.
    for (int n = 0; n + 1 < max; ++n)
      if (Text(mru.GetMRUItemFilename(n)) != before[n]) Broken("an entry was lost");
  }
  return 0;
}
