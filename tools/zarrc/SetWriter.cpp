/*
 * Turns a resource set into six byte buffers, then into six files. BuildSetImage starts each
 * buffer with its header and lets one appender per resource kind extend it, stopping at the first
 * that fails. WriteSetImage queues the finished buffers in one batch and commits only once each
 * has been accepted.
 */
#include "tools/zarrc/SetWriter.h"

#include <limits>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/DialogRecords.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/FontRecords.h"
#include "tools/zarrc/MenuRecords.h"
#include "tools/zarrc/PictureRecords.h"

namespace zar::rc {

namespace {

std::vector<uint8_t> Header(int32_t language) {
  std::vector<uint8_t> bytes(kHeaderSize, 0);
  PutU32(&bytes, 0, static_cast<uint32_t>(language));
  return bytes;
}

// A string record: a 32-bit field the application skips (zarrc puts the string's number
// there), the count of 16-bit units including the terminator, the units, the terminator.
bool AppendStrings(const std::map<int32_t, std::u16string>& strings, std::vector<uint8_t>* out,
                   std::string* error) {
  // A set without strings leaves a file of just the header, with no table. The next line also
  // needs at least one entry.
  if (strings.empty()) return true;
  const int32_t last = strings.rbegin()->first;
  const size_t table = out->size();
  // The 0xFF fill makes unused numbers read as -1. With strings 0 and 2 the table takes 12 bytes
  // after the 256-byte header, so string 0 starts at 268 and slot 1 stays -1.
  out->resize(table + 4 * (static_cast<size_t>(last) + 1), 0xFF);
  for (const auto& [number, text] : strings) {
    if (out->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        text.size() + 1 > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      *error = "the string file would exceed 2 GiB";
      return false;
    }
    // Must come before the record is appended: the buffer's size at this point is the record's
    // offset, counted from the start of the file.
    PutU32(out, table + 4 * static_cast<size_t>(number), static_cast<uint32_t>(out->size()));
    AppendI32(out, number);
    AppendI32(out, static_cast<int32_t>(text.size() + 1));
    for (char16_t unit : text) AppendU16(out, unit);
    AppendU16(out, 0);
  }
  return true;
}

}  // namespace

bool BuildSetImage(const ResourceSet& set, SetImage* image, std::string* error) {
  for (int i = 0; i < kFileKindCount; ++i) image->files[i] = Header(set.language[i]);
  AppendAcceleratorTable(set.accelerators, &image->files[static_cast<int>(FileKind::Accelerators)]);
  if (!AppendMenuRecords(set.menus, &image->files[static_cast<int>(FileKind::Menus)], error))
    return false;
  if (!AppendFontFile(set.fonts, &image->files[static_cast<int>(FileKind::Fonts)], error))
    return false;
  if (!AppendPictureRecords(set.pictures, &image->files[static_cast<int>(FileKind::Pictures)],
                            error))
    return false;
  if (!AppendDialogRecords(set.dialogs, &image->files[static_cast<int>(FileKind::Dialogs)], error))
    return false;
  return AppendStrings(set.strings, &image->files[static_cast<int>(FileKind::Strings)], error);
}

bool WriteSetImage(const SetImage& image, const std::string& base, std::string* error) {
  // All six or none: a set whose files came from two compilations would disagree on its
  // language words.
  FileBatch batch;
  for (int i = 0; i < kFileKindCount; ++i)
    if (!batch.Add(base + ExtensionOf(static_cast<FileKind>(i)), image.files[i], error))
      return false;
  return batch.Commit(error);
}

}  // namespace zar::rc
