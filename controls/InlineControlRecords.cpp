#include "controls/InlineControlRecords.h"

#include <memory>
#include <vector>

#include "controls/ZARControlFactory.h"
#include "foundation/LittleEndian_internal.h"

namespace zar::records {

namespace {

// How many records holding others are being read, one inside the other, on this thread.
thread_local int t_readingDepth = 0;

struct ReadingLevel {
  ReadingLevel() { ++t_readingDepth; }
  ~ReadingLevel() { --t_readingDepth; }
  ReadingLevel(const ReadingLevel&) = delete;
  ReadingLevel& operator=(const ReadingLevel&) = delete;
};

// The bytes of the stream from its position to its end; -1 when that cannot be told.
long BytesLeft(FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (end < here || std::fseek(file, here, SEEK_SET) != 0) return -1;
  return end - here;
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool CanNestInline() { return t_readingDepth < kMaxInlineNesting; }

bool ReadInlineControls(ZARDialog* dialog, FILE* file, int count,
                        const std::function<void(ZARControl*)>& take) {
  ReadingLevel level;
  const ZARControlFactory& factory = ZARControlFactory::Get();
  for (int i = 0; i < count; ++i) {
    int type = 0, length = 0;
    if (!ReadInt32(file, &type) || !ReadInt32(file, &length)) return false;
    const long left = BytesLeft(file);
    if (length < 0 || left < 0 || length > left) return false;
    // A stream over no bytes cannot be opened on every C library: one byte, read away.
    std::vector<unsigned char> body(length > 0 ? static_cast<size_t>(length) : 1u, 0);
    if (length > 0 && std::fread(body.data(), 1, body.size(), file) != body.size()) return false;
    if (!factory.Find(type)) continue;
    std::unique_ptr<FILE, FileCloser> stream(fmemopen(body.data(), body.size(), "rb"));
    if (!stream) return false;
    if (length == 0) std::fgetc(stream.get());
    if (ZARControl* control = factory.Create(type, dialog, stream.get())) take(control);
  }
  return true;
}

}  // namespace zar::records
