// The offset table that the dialog and menu files share: behind the header, one 32-bit file
// offset per resource number (0xFFFFFFFF: none), then the records in number order, each running
// up to the next.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tools/zarrc/ByteOrder.h"

namespace zar::rc {

// One record of the table: its number and its bytes [begin, end) in the file.
struct RecordSpan {
  int32_t number;
  size_t begin;
  size_t end;
};

// The table's records, in number order. Entries that point outside the file or into the
// table, records out of order and numbers scripts cannot use go to *problems, each named
// "`kind` number: …"; the first two are left out.
std::vector<RecordSpan> ReadRecordTable(const std::vector<uint8_t>& file, const std::string& kind,
                                        std::vector<std::string>* problems);

// Appends the table and each record's bytes (encode(record)) to the file's header. False (with
// "the `fileName` would exceed 2 GiB") when an offset would not fit 32 bits.
template <class Record, class Encode>
bool AppendRecordTable(const std::map<int32_t, Record>& records, Encode encode,
                       const std::string& fileName, std::vector<uint8_t>* file,
                       std::string* error) {
  if (records.empty()) return true;
  const int32_t last = records.rbegin()->first;
  const size_t table = file->size();
  file->resize(table + 4 * (static_cast<size_t>(last) + 1), 0xFF);
  for (const auto& [number, record] : records) {
    if (file->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      *error = "the " + fileName + " would exceed 2 GiB";
      return false;
    }
    PutU32(file, table + 4 * static_cast<size_t>(number), static_cast<uint32_t>(file->size()));
    const std::vector<uint8_t> bytes = encode(record);
    file->insert(file->end(), bytes.begin(), bytes.end());
  }
  return true;
}

}  // namespace zar::rc
