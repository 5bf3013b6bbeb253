/*
 * Turns the offset table behind a file's header into byte spans. A first pass collects the usable
 * offsets by number, and a second gives each record the next one's offset as its end, or the end
 * of the file for the last.
 */
#include "tools/zarrc/RecordTable.h"

#include <iterator>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

std::vector<RecordSpan> ReadRecordTable(const std::vector<uint8_t>& file, const std::string& kind,
                                        std::vector<std::string>* problems) {
  // The table runs up to the first record; records follow in number order, each up to the next.
  std::map<int32_t, uint32_t> offsets;
  size_t limit = file.size();
  // limit drops to the lowest usable offset: with a 256-byte header and a first record at 264,
  // only the entries at 256 and 260 are read.
  for (size_t entry = kHeaderSize; entry + 4 <= limit; entry += 4) {
    const uint32_t offset = GetU32(file, entry);
    if (offset == 0xFFFFFFFFu) continue;
    const int32_t number = static_cast<int32_t>((entry - kHeaderSize) / 4);
    const std::string name = kind + " " + std::to_string(number);
    if (offset >= file.size() || offset < entry + 4) {
      problems->push_back(name + ": the record offset " + std::to_string(offset) +
                          (offset >= file.size() ? " lies past the end of the file"
                                                 : " points into the header or table"));
      continue;
    }
    if (offset < limit) limit = offset;
    offsets[number] = offset;
  }
  std::vector<RecordSpan> spans;
  for (auto it = offsets.begin(); it != offsets.end(); ++it) {
    const int32_t number = it->first;
    const size_t begin = it->second;
    auto next = std::next(it);
    const size_t end = next == offsets.end() ? file.size() : next->second;
    const std::string name = kind + " " + std::to_string(number);
    // Equal offsets pass and give an empty span; a record whose successor starts earlier has no
    // usable length and is dropped.
    if (end < begin) {
      problems->push_back(name + ": the records are not stored in number order");
      continue;
    }
    if (number > kMaxResourceNumber)
      problems->push_back(name + ": the number is above " + std::to_string(kMaxResourceNumber) +
                          ", which scripts cannot use");
    spans.push_back(RecordSpan{number, begin, end});
  }
  return spans;
}

}  // namespace zar::rc
