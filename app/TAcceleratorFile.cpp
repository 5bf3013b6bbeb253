/*
 * Finds accelerator records in an open stream and runs the command of one. Both lookups share a
 * scan that seeks to the count, reads the records in order and stops at the first match; they
 * differ only in the test they pass. Running a command first asks the window for its state through
 * an update object.
 */
#include "app/TAcceleratorFile.h"

#include <cstdint>

#include "app/ZARApplication.h"
#include "foundation/LittleEndian_internal.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace {

using zar::ReadInt32;

constexpr long kCountAt = 256;

// Calls `match` with each record in order until it answers true; false when none did or the
// file ended before the count's last record.
template <class Match>
bool Search(FILE* file, Match match) {
  int count = 0;
  // A null stream simply finds nothing, so a caller can pass on the result of a failed open.
  if (!file || std::fseek(file, kCountAt, SEEK_SET) != 0 || !ReadInt32(file, &count) || count < 0)
    return false;
  for (int i = 0; i < count; ++i) {
    int key = 0, modifiers = 0, command = 0;
    if (!ReadInt32(file, &key) || !ReadInt32(file, &modifiers) || !ReadInt32(file, &command))
      return false;
    if (match(key, modifiers, command)) return true;
  }
  return false;
}

// The high bit means the key is down at this moment; the other bits are ignored.
bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

namespace TAcceleratorFile {

bool FindKey(FILE* file, int key, int modifiers, int* command) {
  constexpr int kAll = kShift | kCtrl | kAlt;
  return Search(file, [&](int k, int m, int c) {
    // Masking both sides ignores other flag bits: a record with 0x0D matches modifiers 0x0C, but
    // not 0x08.
    if (k != key || (m & kAll) != (modifiers & kAll)) return false;
    if (command) *command = c;
    return true;
  });
}

bool FindCommand(FILE* file, int command, int* key, int* modifiers) {
  return Search(file, [&](int k, int m, int c) {
    if (c != command) return false;
    if (key) *key = k;
    if (modifiers) *modifiers = m;
    return true;
  });
}

int ModifiersDown() {
  return (Down(VK_CONTROL) ? kCtrl : 0) | (Down(VK_SHIFT) ? kShift : 0) |
         (Down(VK_MENU) ? kAlt : 0);
}

bool RunCommand(ZARWnd* frame, int command) {
  if (!frame) return false;
  ZARApplication::ZARAcceleratorCmdUI ui(command, frame);
  const bool handled =
      frame->ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, command, &ui, true);
  if (!handled && !ui.FindCommandHandler(frame)) ui.Enable(false);
  if (!ui.IsEnabled()) return false;
  frame->ProcessZARMessage(ZARMessageMapHelper::kCommand, command, nullptr, true);
  return true;
}

}  // namespace TAcceleratorFile
