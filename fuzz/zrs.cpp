// The application's string file (.zrs): every lookup of a damaged file gives no string or the
// units that are there, never a read outside the file or a write outside the buffer.
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ZARApplication.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

class FuzzApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

FuzzApp* g_app = nullptr;
std::string g_strings;  // the string file the application reads
std::filesystem::path g_work;  // this process's copy of the set

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZAR_PLATFORM", "headless", 1);
  zar::headless::UseHeadless(true);
  // The set zarrc built beside this program, copied to a folder of this process: only its
  // string file is replaced by each input.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path source = exe.parent_path() / "zrs_set";
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zar-fuzz-zrs-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  g_work = work;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_work, ignored);
  });
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"})
    std::filesystem::copy_file(source / (std::string("set") + ext), work / (std::string("set") + ext),
                               std::filesystem::copy_options::overwrite_existing);
  static const unsigned short kName[] = {'F', 'u', 'z', 'z', 0};
  g_app = new FuzzApp(ZARString(kName), "zrs_set/set");
  if (!g_app->SetResource((work / "set").c_str())) Broken("the seed set does not open");
  g_strings = (work / "set.zrs").string();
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
