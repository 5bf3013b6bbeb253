// Shared by the whole-library tests: the dialogs of the demo's resource set, and one use of a
// dialog as a user gives it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/core/InputSink.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace zar::demo {

inline size_t TopLevelWindowCount() {
  size_t count = 0;
  EnumWindows(
      [](HWND, LPARAM param) -> BOOL {
        ++*reinterpret_cast<size_t*>(param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// One use of a dialog: load, show, paint, a click in its middle, a key, and destroy.
inline void UseDialog(test::Bench& bench, int number) {
  ZARDialog dialog(nullptr, number);
  if (!dialog.Create(static_cast<int>(WS_POPUP))) return;
  dialog.ShowWindow(SW_SHOW);
  dialog.UpdateWindow();
  ZARRect r;
  dialog.GetWindowRect(&r);
  core::InputPointerMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  core::InputPointerButton(core::MouseButton::Left, true);
  core::InputPointerButton(core::MouseButton::Left, false);
  core::InputKey(VK_TAB, true);
  core::InputKey(VK_TAB, false);
  bench.Pump();
  dialog.DestroyWindow();
  bench.Pump();
}

// The dialogs of the demo's set: the numbers whose slot in the dialog file's offset table (after
// its 256-byte header) holds a record.
inline std::vector<int> DemoDialogNumbers(ZARApplication& app) {
  std::vector<int> numbers;
  FILE* file = app.GetDialogResources();
  if (!file) return numbers;
  unsigned char word[4];
  long first = -1;
  for (int number = 0; std::fseek(file, 256L + 4L * number, SEEK_SET) == 0 &&
                       std::fread(word, 1, 4, file) == 4;
       ++number) {
    const long offset = static_cast<long>(static_cast<int32_t>(
        word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24));
    if (offset >= 0) {
      if (first < 0 || offset < first) first = offset;
      numbers.push_back(number);
    }
    if (first >= 0 && 256L + 4L * (number + 1) >= first) break;  // the table ends at a record
  }
  std::fclose(file);
  return numbers;
}

}  // namespace zar::demo
