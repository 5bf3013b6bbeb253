/*
 * Loads the files of a compiled set and decodes them into a ResourceSet, collecting problems
 * instead of stopping at the first. For each kind the header is checked, then the records are
 * decoded, here for strings and in other modules for the rest. At the end the decoded set is
 * compiled again and compared byte by byte with the input, which reveals differences that decoding
 * did not notice. That comparison relies on the set and the problem list being complete, so it has
 * to run last.
 */
#include "tools/zarrc/SetReader.h"

#include <limits>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/DialogRecords.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/FontRecords.h"
#include "tools/zarrc/MenuRecords.h"
#include "tools/zarrc/PictureRecords.h"

namespace zar::rc {

namespace {

// Works for one call only: the image and base name are held by reference and must outlive it.
class Decoder {
 public:
  Decoder(const SetImage& image, const std::string& base, ResourceSet* set,
          std::vector<Diagnostic>* problems)
      : image_(image), base_(base), set_(set), problems_(problems) {}

  void Run();

 private:
  // The file name built here is also what CompareWithRewrite looks for to see whether a file has
  // been reported.
  void Note(FileKind kind, const std::string& message) {
    problems_->push_back(Diagnostic{base_ + ExtensionOf(kind), 0, message});
  }
  const std::vector<uint8_t>& File(FileKind kind) const {
    return image_.files[static_cast<int>(kind)];
  }
  bool Header(FileKind kind);
  void Strings();
  void Fonts();
  void Pictures();
  void Dialogs();
  void StringRecord(int32_t number, uint32_t offset);
  void Menus();
  void Accelerators();
  void CompareWithRewrite();

  const SetImage& image_;
  const std::string& base_;
  ResourceSet* set_;
  std::vector<Diagnostic>* problems_;
};

// The language word, and whether the whole header is there.
bool Decoder::Header(FileKind kind) {
  const std::vector<uint8_t>& bytes = File(kind);
  if (bytes.size() < 4) {
    Note(kind, "shorter than its 4-byte language word");
    return false;
  }
  // Stored before the length check, so the language word survives even when the rest of the header
  // is cut off.
  set_->language[static_cast<int>(kind)] = GetI32(bytes, 0);
  if (bytes.size() < kHeaderSize) {
    Note(kind, "the 256-byte header is cut short at " + std::to_string(bytes.size()) + " bytes");
    return false;
  }
  // Nonzero bytes are noted once per file and do not prevent the records from being decoded.
  for (size_t i = 4; i < kHeaderSize; ++i) {
    if (bytes[i] != 0) {
      Note(kind, "header bytes 4 to 255 are not all zero (zarrc writes zeros there)");
      break;
    }
  }
  return true;
}

// A record holds its unit count at byte 4 and the UTF-16 units from byte 8. The caller guarantees
// that offset lies inside the file; otherwise the unsigned subtraction below would wrap around.
void Decoder::StringRecord(int32_t number, uint32_t offset) {
  const std::vector<uint8_t>& bytes = File(FileKind::Strings);
  const std::string name = "string " + std::to_string(number);
  if (bytes.size() - offset < 8) {
    Note(FileKind::Strings, name + ": the record at " + std::to_string(offset) +
                                " is cut short by the end of the file");
    return;
  }
  const int32_t count = GetI32(bytes, offset + 4);
  // The count includes the terminator, so even an empty string has count 1. This also makes the
  // cast to unsigned and the call to text.back() below valid.
  if (count < 1) {
    Note(FileKind::Strings, name + ": count " + std::to_string(count) +
                                " leaves no room for the terminator");
    return;
  }
  // Dividing the remaining bytes avoids an overflow from doubling the count. With 20 bytes left
  // from the record's start, (20 - 8) / 2 = 6 units fit, and a count of 7 is refused.
  if ((bytes.size() - offset - 8) / 2 < static_cast<uint32_t>(count)) {
    Note(FileKind::Strings, name + ": " + std::to_string(count) +
                                " units run past the end of the file");
    return;
  }
  std::u16string text;
  text.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    text.push_back(static_cast<char16_t>(GetU16(bytes, offset + 8 + 2 * static_cast<size_t>(i))));
  // Stored "Hi" has count 3 and loses its final 0 here. If the last unit is not 0, all units are
  // kept and the record is noted.
  if (text.back() == 0) {
    text.pop_back();
  } else {
    Note(FileKind::Strings, name + ": the last stored unit is not the terminating 0");
  }
  // This and the next check only add a note; the string still enters the set.
  if (number > kMaxResourceNumber)
    Note(FileKind::Strings, name + ": the number is above " +
                                std::to_string(kMaxResourceNumber) + ", which scripts cannot use");
  if (text.size() > kMaxStringUnits)
    Note(FileKind::Strings, name + ": " + std::to_string(text.size()) +
                                " units are more than a script may give");
  set_->strings[number] = std::move(text);
}

// The table's length is not stored: it runs up to the first record (or the end of the file).
void Decoder::Strings() {
  if (!Header(FileKind::Strings)) return;
  const std::vector<uint8_t>& bytes = File(FileKind::Strings);
  size_t limit = bytes.size();
  // `limit` shrinks as records are found. If the first record lies at 268, the entries at 256, 260
  // and 264 are read as strings 0, 1 and 2, and the loop ends before taking record bytes for
  // offsets.
  for (size_t entry = kHeaderSize; entry + 4 <= limit; entry += 4) {
    const uint32_t offset = GetU32(bytes, entry);
    // This value marks a number that has no string.
    if (offset == 0xFFFFFFFFu) continue;
    const size_t index = (entry - kHeaderSize) / 4;
    if (index > static_cast<size_t>(std::numeric_limits<int32_t>::max())) break;
    const int32_t number = static_cast<int32_t>(index);
    if (offset >= bytes.size()) {
      Note(FileKind::Strings, "string " + std::to_string(number) + ": the record offset " +
                                  std::to_string(offset) + " lies past the end of the file");
      continue;
    }
    // An offset of exactly entry + 4 is allowed: the record follows directly and this is the last
    // entry.
    if (offset < entry + 4) {
      Note(FileKind::Strings, "string " + std::to_string(number) + ": the record offset " +
                                  std::to_string(offset) + " points into the header or table");
      continue;
    }
    // Records may lie in any order, so the lowest accepted offset counts. Rejected offsets never
    // get here and cannot shorten the table.
    if (offset < limit) limit = offset;
    StringRecord(number, offset);
  }
}

// The record decoder returns plain messages, and Note adds the file they concern. If the header is
// incomplete, no records are decoded. Pictures, Dialogs and Menus follow the same pattern.
void Decoder::Fonts() {
  if (!Header(FileKind::Fonts)) return;
  std::vector<std::string> problems;
  DecodeFontFile(File(FileKind::Fonts), &set_->fonts, &problems);
  for (const std::string& problem : problems) Note(FileKind::Fonts, problem);
}

void Decoder::Pictures() {
  if (!Header(FileKind::Pictures)) return;
  std::vector<std::string> problems;
  DecodePictureRecords(File(FileKind::Pictures), &set_->pictures, &problems);
  for (const std::string& problem : problems) Note(FileKind::Pictures, problem);
}

void Decoder::Dialogs() {
  if (!Header(FileKind::Dialogs)) return;
  std::vector<std::string> problems;
  DecodeDialogRecords(File(FileKind::Dialogs), &set_->dialogs, &problems);
  for (const std::string& problem : problems) Note(FileKind::Dialogs, problem);
}

void Decoder::Menus() {
  if (!Header(FileKind::Menus)) return;
  std::vector<std::string> problems;
  DecodeMenuRecords(File(FileKind::Menus), &set_->menus, &problems);
  for (const std::string& problem : problems) Note(FileKind::Menus, problem);
}

void Decoder::Accelerators() {
  if (!Header(FileKind::Accelerators)) return;
  const std::vector<uint8_t>& bytes = File(FileKind::Accelerators);
  // Checked here because DecodeAcceleratorTable takes no problem list.
  if (bytes.size() < kHeaderSize + 4) {
    Note(FileKind::Accelerators, "the record count is missing");
  }
  DecodeAcceleratorTable(bytes, &set_->accelerators);
}

// What the dump would compile to must be these very bytes; report the first file that is not,
// unless it has already been reported for a reason.
void Decoder::CompareWithRewrite() {
  SetImage rewritten;
  std::string error;
  // If the decoded set cannot be compiled, there is nothing to compare and no note is added.
  if (!BuildSetImage(*set_, &rewritten, &error)) return;
  for (int i = 0; i < kFileKindCount; ++i) {
    FileKind kind = static_cast<FileKind>(i);
    const std::vector<uint8_t>& original = image_.files[i];
    const std::vector<uint8_t>& again = rewritten.files[i];
    if (original == again) continue;
    bool reported = false;
    // One earlier note on a file, whatever its cause, is enough to leave its difference out.
    for (const Diagnostic& d : *problems_) reported |= d.file == base_ + ExtensionOf(kind);
    if (reported) continue;
    // Ends at the first differing byte, or at the shorter length if one file is the beginning of
    // the other: 300 and 304 bytes with an equal start give 300.
    size_t at = 0;
    while (at < original.size() && at < again.size() && original[at] == again[at]) ++at;
    Note(kind, "differs from what zarrc writes for the dumped script, from byte " +
                   std::to_string(at) + " on");
  }
}

void Decoder::Run() {
  Fonts();
  Pictures();
  Dialogs();
  Menus();
  Accelerators();
  Strings();
  CompareWithRewrite();
}

}  // namespace

// Stops at the first file that cannot be read; the files before it have then already been stored
// in *image.
bool ReadSetImage(const std::string& base, SetImage* image, Diagnostic* error) {
  for (int i = 0; i < kFileKindCount; ++i) {
    const std::string path = base + ExtensionOf(static_cast<FileKind>(i));
    std::string reason;
    if (!ReadWholeFile(path, &image->files[i], &reason)) {
      *error = Diagnostic{path, 0, reason};
      return false;
    }
  }
  return true;
}

// The set is emptied first, while problems are appended to whatever the list already holds. No
// file is read here: base only names the files in messages.
void DecodeSetImage(const SetImage& image, const std::string& base, ResourceSet* set,
                    std::vector<Diagnostic>* problems) {
  *set = ResourceSet();
  Decoder(image, base, set, problems).Run();
}

}  // namespace zar::rc
