// The dialog file (.zrd): every dialog number of a damaged file is loaded into a real dialog on
// the headless driver, painted and copied to its window; no load reads outside the file, and a
// dialog that loads keeps a consistent control list.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/ZARApplication.h"
#include "controls/ZARControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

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
std::string g_dialogs;          // the dialog file the application reads
std::filesystem::path g_work;   // this process's copy of the set

// Dialog numbers tried per input: enough for every table a small file holds.
constexpr size_t kMaxDialogs = 64;

// A window larger than this is skipped: the library accepts sides up to 8192, and a buffer and a
// backing store of that size per input would leave no time for the records themselves.
constexpr uint64_t kMaxPixels = 512 * 512;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZAR_PLATFORM", "headless", 1);
  zar::headless::UseHeadless(true);
  // The set zarrc built beside this program, copied to a folder of this process: only its
  // dialog file is replaced by each input.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path source = exe.parent_path() / "zrd_set";
  g_work = std::filesystem::temp_directory_path() / ("zar-fuzz-zrd-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_work);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_work, ignored);
  });
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"})
    std::filesystem::copy_file(source / (std::string("set") + ext),
                               g_work / (std::string("set") + ext),
                               std::filesystem::copy_options::overwrite_existing);
  static const unsigned short kName[] = {'F', 'u', 'z', 'z', 0};
  g_app = new FuzzApp(ZARString(kName), "zrd_set/set");
  if (!g_app->SetResource((g_work / "set").c_str())) Broken("the seed set does not open");
  g_dialogs = (g_work / "set.zrd").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_dialogs.c_str(), "wb");
  if (!file) Broken("the dialog file cannot be written");
  if (size && std::fwrite(data, 1, size, file) != size) Broken("the dialog file is short");
  std::fclose(file);
  // Every number the offset table names, and one past it.
  size_t tried = 0;
  for (size_t entry = 256; tried < kMaxDialogs && entry + 4 <= size + 4; entry += 4, ++tried) {
    const int number = static_cast<int>((entry - 256) / 4);
    if (entry + 4 <= size && U32(data + entry) == 0xFFFFFFFFu) continue;
    if (entry + 4 <= size) {
      // The record's width and height follow its header length, x and y.
      const uint64_t record = U32(data + entry);
      if (record + 20 <= size) {
        const int32_t width = static_cast<int32_t>(U32(data + record + 12));
        const int32_t height = static_cast<int32_t>(U32(data + record + 16));
        if (width > 0 && height > 0 &&
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
          continue;
      }
    }
    ZARDialog dialog(nullptr, number);
    if (!dialog.Create(WS_POPUP)) continue;
    // A control record is at least 8 bytes: no load makes more controls than the file holds.
    if (static_cast<size_t>(dialog.GetControlCount()) > size / 8) Broken("more controls than records");
    for (int i = 0; i < dialog.GetControlCount(); ++i)
      if (dialog.GetControlAt(i)->GetParentDialog() != &dialog) Broken("a control of another dialog");
    dialog.InvalidateRect(nullptr);
    dialog.UpdateWindow();
  }
  return 0;
}
