/*
 * Converts menus and accelerators between the model and the bytes of their files. Encoding writes
 * each menu item behind a size placeholder, which is patched once the contents, sub-menus
 * included, are out. Decoding a menu tries the structured form first and falls back to the raw
 * bytes when any check fails. Raw data passes through the encoder untouched.
 */
#include "tools/zarrc/MenuRecords.h"

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/RecordTable.h"
#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

namespace {

// Pop-ups nest at most this deep in a record the dump reads structurally (the library reads
// 32 levels); deeper records are kept raw.
constexpr int kMaxDecodeDepth = 64;

// The count includes the terminator: "OK" is written as 3 and three units, 10 bytes in all, and an
// empty text as 1 and a single 0 unit.
void AppendText(std::vector<uint8_t>* out, const std::u16string& text) {
  AppendI32(out, static_cast<int32_t>(text.size() + 1));
  for (char16_t unit : text) AppendU16(out, unit);
  AppendU16(out, 0);
}

void AppendItems(std::vector<uint8_t>* out, const std::vector<MenuItemRecord>& items) {
  AppendI32(out, static_cast<int32_t>(items.size()));
  for (const MenuItemRecord& item : items) {
    // Kept as an offset, not a pointer, because the appends below may reallocate the buffer.
    const size_t start = out->size();
    AppendI32(out, 0);  // the size, known at the end
    AppendI32(out, item.type);
    if (item.type == MenuItemRecord::Command) {
      AppendText(out, item.text);
      AppendI32(out, item.command);
      AppendI32(out, item.flags);
    } else if (item.type == MenuItemRecord::Popup) {
      AppendText(out, item.text);
      AppendItems(out, item.items);
    }
    // The size counts its own field too: a separator's is 8, and that of a command "OK" is 4 + 4 +
    // 10 + 4 + 4 = 26.
    PutU32(out, start, static_cast<uint32_t>(out->size() - start));
  }
}

// Each method reads at *at, stays below `limit` and moves *at past what it took. *at must not
// exceed `limit` on entry, because the unsigned difference would wrap. After a false, the cursor
// and the output are left part-way and must be dropped.
class MenuDecoder {
 public:
  explicit MenuDecoder(const std::vector<uint8_t>& file) : file_(file) {}
  bool Items(size_t* at, size_t limit, int depth, std::vector<MenuItemRecord>* items) {
    if (depth > kMaxDecodeDepth || limit - *at < 4) return false;
    const int32_t count = GetI32(file_, *at);
    *at += 4;
    // An item takes at least 8 bytes, so with 20 bytes left a count above 2 is refused before
    // anything is read.
    if (count < 0 || static_cast<size_t>(count) > (limit - *at) / 8) return false;
    for (int32_t i = 0; i < count; ++i) {
      MenuItemRecord item;
      if (!Item(at, limit, depth, &item)) return false;
      items->push_back(std::move(item));
    }
    return true;
  }

 private:
  bool Text(size_t* at, size_t limit, std::u16string* text) {
    if (limit - *at < 4) return false;
    const int32_t units = GetI32(file_, *at);
    *at += 4;
    // The count includes the terminator, so 0 is malformed. Dividing the remaining bytes avoids an
    // overflow in multiplying the count.
    if (units < 1 || static_cast<size_t>(units) > (limit - *at) / 2) return false;
    for (int32_t i = 0; i + 1 < units; ++i) text->push_back(static_cast<char16_t>(GetU16(file_, *at + 2 * i)));
    // The structured form writes a terminator and no 0 before it.
    if (GetU16(file_, *at + 2 * static_cast<size_t>(units - 1)) != 0 ||
        text->find(u'\0') != std::u16string::npos || text->size() > kMaxStringUnits)
      return false;
    *at += 2 * static_cast<size_t>(units);
    return true;
  }
  bool Item(size_t* at, size_t limit, int depth, MenuItemRecord* item) {
    const size_t start = *at;
    if (limit - start < 8) return false;
    const int32_t size = GetI32(file_, start);
    item->type = GetI32(file_, start + 4);
    if (size < 8 || static_cast<size_t>(size) > limit - start) return false;
    // From here on the item's own end is the limit, so a text or sub-menu cannot run into the next
    // item.
    const size_t end = start + static_cast<size_t>(size);
    *at = start + 8;
    if (item->type == MenuItemRecord::Command) {
      if (!Text(at, end, &item->text) || end - *at < 8) return false;
      item->command = GetI32(file_, *at);
      item->flags = GetI32(file_, *at + 4);
      *at += 8;
    } else if (item->type == MenuItemRecord::Popup) {
      if (!Text(at, end, &item->text) || !Items(at, end, depth + 1, &item->items)) return false;
    } else if (item->type != MenuItemRecord::Separator) {
      return false;
    }
    // Nothing beyond what the structured form writes.
    return *at == end;
  }
  // Only a reference: the file's bytes must outlive the decoder.
  const std::vector<uint8_t>& file_;
};

}  // namespace

std::vector<uint8_t> EncodeMenu(const MenuRecord& menu) {
  if (menu.raw) return menu.bytes;
  std::vector<uint8_t> out;
  AppendItems(&out, menu.items);
  return out;
}

bool AppendMenuRecords(const std::map<int32_t, MenuRecord>& menus, std::vector<uint8_t>* file,
                       std::string* error) {
  return AppendRecordTable(menus, EncodeMenu, "menu file", file, error);
}

void DecodeMenuRecords(const std::vector<uint8_t>& file, std::map<int32_t, MenuRecord>* menus,
                       std::vector<std::string>* problems) {
  for (const RecordSpan& span : ReadRecordTable(file, "menu", problems)) {
    MenuRecord menu;
    size_t at = span.begin;
    // The items must fill the span exactly; leftover bytes also make the record raw. The fresh
    // MenuRecord below drops any items read before the failure.
    if (!MenuDecoder(file).Items(&at, span.end, 0, &menu.items) || at != span.end) {
      menu = MenuRecord();
      menu.raw = true;
      menu.bytes.assign(file.begin() + static_cast<long>(span.begin),
                        file.begin() + static_cast<long>(span.end));
    }
    (*menus)[span.number] = std::move(menu);
  }
}

void AppendAcceleratorTable(const AcceleratorTable& table, std::vector<uint8_t>* file) {
  if (table.raw) {
    file->insert(file->end(), table.bytes.begin(), table.bytes.end());
    return;
  }
  AppendI32(file, static_cast<int32_t>(table.records.size()));
  for (const AcceleratorRecord& record : table.records) {
    AppendI32(file, record.key);
    AppendI32(file, record.modifiers);
    AppendI32(file, record.command);
  }
}

void DecodeAcceleratorTable(const std::vector<uint8_t>& file, AcceleratorTable* table) {
  *table = AcceleratorTable();
  // A file shorter than its header leaves an empty table that is not raw.
  if (file.size() < kHeaderSize) return;
  const size_t body = file.size() - kHeaderSize;
  const int32_t count = body >= 4 ? GetI32(file, kHeaderSize) : -1;
  // Two records need a body of exactly 4 + 12 * 2 = 28 bytes. A body too short for a count got -1
  // above and is kept raw as well.
  if (count < 0 || body != 4 + 12 * static_cast<size_t>(count)) {
    table->raw = true;
    table->bytes.assign(file.begin() + kHeaderSize, file.end());
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + 4 + 12 * static_cast<size_t>(i);
    table->records.push_back(AcceleratorRecord{GetI32(file, at), GetI32(file, at + 4), GetI32(file, at + 8)});
  }
}

}  // namespace zar::rc
