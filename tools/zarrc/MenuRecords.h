// The menu file's records and the accelerator file's table: written from the model, and read
// back for a dump.
//
// A menu record: the item count, then the items. An item: its size in bytes (a pop-up's covers
// its sub-menu), its type (0 command, 1 pop-up, 2 separator), then for a command the text's
// unit count (terminator included), the text, the command and the flags; for a pop-up the
// text's count and text and the sub-menu's record; for a separator nothing.
// The accelerator file: the record count at 256, then (key, modifiers, command) records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/zarrc/MenuModel.h"

namespace zar::rc {

std::vector<uint8_t> EncodeMenu(const MenuRecord& menu);
// The offset table and the records, in number order, appended to the file's header. False
// (with the reason) when the file would not fit 32-bit offsets.
bool AppendMenuRecords(const std::map<int32_t, MenuRecord>& menus, std::vector<uint8_t>* file,
                       std::string* error);
// Reads the records of a menu file (header included). A record that the structured form would
// not write back byte for byte is kept raw; findings the dump cannot reproduce go to *problems.
void DecodeMenuRecords(const std::vector<uint8_t>& file, std::map<int32_t, MenuRecord>* menus,
                       std::vector<std::string>* problems);

void AppendAcceleratorTable(const AcceleratorTable& table, std::vector<uint8_t>* file);
// The table behind the header; raw when it is not a count and exactly that many records.
void DecodeAcceleratorTable(const std::vector<uint8_t>& file, AcceleratorTable* table);

}  // namespace zar::rc
