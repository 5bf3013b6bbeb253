// The in-memory form of the menu file's records and the accelerator file's table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zar::rc {

struct MenuItemRecord {
  enum Type : int32_t { Command = 0, Popup = 1, Separator = 2 };
  int32_t type = Command;
  std::u16string text;        // command and pop-up items (written with its terminator)
  int32_t command = 0;        // command items
  int32_t flags = 0;          // command items: the platform's item flags
  std::vector<MenuItemRecord> items;  // pop-up items: the sub-menu
};

struct MenuRecord {
  // Raw: the record is `bytes` exactly (from its item count on).
  bool raw = false;
  std::vector<uint8_t> bytes;
  std::vector<MenuItemRecord> items;
};

struct AcceleratorRecord {
  int32_t key = 0;        // the platform's virtual-key code
  int32_t modifiers = 0;  // 0x04 Shift, 0x08 Ctrl, 0x10 Alt
  int32_t command = 0;
};

struct AcceleratorTable {
  // Raw: everything behind the header is `bytes` exactly.
  bool raw = false;
  std::vector<uint8_t> bytes;
  std::vector<AcceleratorRecord> records;  // in search order
};

}  // namespace zar::rc
