// The dialog file (.zrd): every dialog number of a damaged file is loaded into a real dialog on
// the headless driver, painted and copied to its window; no load reads outside the file, and a
// dialog that loads keeps a consistent control list.
#include <cstdint>
#include <cstdio>
#include <string>

#include "controls/ZARControl.h"
#include "fuzz/FuzzResourceSet.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

using zar::fuzz::Broken;

std::string g_dialogs;  // the dialog file the application reads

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
  // Only the dialog file of the set is replaced by each input.
  g_dialogs = zar::fuzz::OpenPrivateSet("zrd_set", ".zrd");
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
