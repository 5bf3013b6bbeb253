// The resource set: opening and checking the six files, the string lookup and the streams the
// other layers read their resources from.
//
// The string file is outside input. Its offset table has no stored length, so every entry,
// record offset and count is checked against the file's size before it is used; a damaged
// file gives no string, never a read outside the file or the buffer.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/ZARApplication.h"
#include "foundation/LittleEndian_internal.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARPicture.h"

namespace {

const char* const kExtensions[] = {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"};
constexpr char kFatalTitle[] = "Fatal";
constexpr char kVitalFileText[] =
    "A vital file is damaged or destroyed. Please re-install the application.";
constexpr char kNoMemoryText[] = "Not enough memory to start application.";
constexpr char16_t kIncompatibleText[] =
    u"Incompatible languages found! Please re-install the application.";

constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kAbsent = 0xFFFFFFFFu;
// GetString(int) reads into a buffer of this many units.
constexpr int kStringBufferUnits = 10000;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The first 32-bit word of a file; false when it cannot be read whole.
bool ReadLanguageWord(const char* path, int32_t* word) {
  FilePtr file(std::fopen(path, "rb"));
  unsigned char bytes[4];
  if (!file || std::fread(bytes, 1, 4, file.get()) != 4) return false;
  *word = static_cast<int32_t>(zar::LittleEndian32(bytes));
  return true;
}

bool ReadAt(FILE* file, uint64_t offset, void* buffer, size_t bytes) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, bytes, file) == bytes;
}

// One lock for the string lookups of the whole process, made on first use.
CCriticalSection& StringLookupLock() {
  static CCriticalSection lock;
  return lock;
}

void ShowFatal(const char* text) { MessageBoxA(nullptr, text, kFatalTitle, MB_ICONERROR); }

// Beside the box, which names no file, one line on standard error says which file failed.
void ReportResourceFile(const char* path, const char* problem) {
  std::fprintf(stderr, "zargui: resource file %s: %s\n", path, problem);
}

// Reads string `id` of the open string file: min(count, maxUnits) units into buffer; -1 when
// the file has no such string or the record does not lie whole within the file.
int ReadStringRecord(FILE* file, int id, unsigned short* buffer, int maxUnits) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(file);
  if (end < 0) return -1;
  const uint64_t size = static_cast<uint64_t>(end);
  const uint64_t entry = kHeaderSize + 4ull * static_cast<uint64_t>(id);
  unsigned char bytes[8];
  if (entry + 4 > size || !ReadAt(file, entry, bytes, 4)) return -1;
  const uint32_t record = zar::LittleEndian32(bytes);
  if (record == kAbsent || record + 8ull > size || !ReadAt(file, record, bytes, 8)) return -1;
  // The first field is not used; the count includes the terminator, so a record holds one
  // unit at least.
  const int32_t count = static_cast<int32_t>(zar::LittleEndian32(bytes + 4));
  if (count < 1 || static_cast<uint64_t>(count) > (size - record - 8) / 2) return -1;
  const int units = count < maxUnits ? count : maxUnits;
  unsigned char* raw = reinterpret_cast<unsigned char*>(buffer);
  if (std::fread(raw, 2, static_cast<size_t>(units), file) != static_cast<size_t>(units))
    return -1;
  // In place: unit i occupies exactly bytes 2i and 2i + 1.
  for (int i = 0; i < units; ++i)
    buffer[i] = static_cast<unsigned short>(raw[2 * i] | raw[2 * i + 1] << 8);
  return units;
}

}  // namespace

bool ZARApplication::SetResource(const char* basePath) {
  char paths[6][MAX_PATH];
  bool fits = basePath != nullptr;
  for (int i = 0; fits && i < 6; ++i) {
    const int n = std::snprintf(paths[i], MAX_PATH, "%s%s", basePath, kExtensions[i]);
    fits = n > 0 && n < MAX_PATH;
  }
  // A path that does not fit names no file the platform could open.
  if (!fits) {
    if (basePath)
      ReportResourceFile(basePath, "the path is too long");
    else
      std::fprintf(stderr, "zargui: resource set: its path is too long or the program's own path "
                           "is unknown\n");
    ShowFatal(kVitalFileText);
    return false;
  }
  for (int i = 0; i < 6; ++i) std::memcpy(m_szPaths[i], paths[i], MAX_PATH);
  // Pictures decoded from the set this one replaces are no longer its pictures.
  ZARPicture::ForgetShared();
  for (int i = 0; i < 6; ++i) {
    FilePtr file(std::fopen(m_szPaths[i], "rb"));
    if (!file) {
      ReportResourceFile(m_szPaths[i], std::strerror(errno));
      ShowFatal(kVitalFileText);
      return false;
    }
  }
  // A file too short for its language word is as damaged as a missing one.
  int32_t words[3];
  const int wordPaths[3] = {kDialogPath, kMenuPath, kStringPath};
  for (int i = 0; i < 3; ++i) {
    if (!ReadLanguageWord(m_szPaths[wordPaths[i]], &words[i])) {
      ReportResourceFile(m_szPaths[wordPaths[i]], "too short for its language word");
      ShowFatal(kVitalFileText);
      return false;
    }
  }
  const int32_t dialogWord = words[0], menuWord = words[1], stringWord = words[2];
  m_nLanguage = dialogWord;
  m_bUnicodeExtras = m_nLanguage == 3;
  // A font file that cannot be opened leaves the application without fonts, silently; one
  // that opens but cannot be mapped is reported. Either way the application carries on.
  if (!m_fontFile.IsMapped() && m_fontFile.Open(m_szPaths[kFontPath]) == TFontMapping::eMapFailed)
    ShowFatal(kNoMemoryText);
  // The library's box writes in font 0, which is made once and kept: it may be asked for only
  // now that the font file is mapped and the language's glyph tables are known.
  if (menuWord != dialogWord || stringWord != dialogWord)
    Message(reinterpret_cast<const unsigned short*>(kIncompatibleText), MB_ICONERROR);
  if (!m_szPaths[kHelpPath][0])
    std::snprintf(m_szPaths[kHelpPath], MAX_PATH, "%s.hlp", basePath);
  return true;
}

bool ZARApplication::GetString(int id, unsigned short* buffer, int maxUnits) const {
  if (!buffer || maxUnits <= 0) return false;
  const int units = ReadString(id, buffer, maxUnits);
  if (units < 0) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

ZARString ZARApplication::GetString(int id) const {
  unsigned short buffer[kStringBufferUnits];
  const int units = ReadString(id, buffer, kStringBufferUnits);
  // The text ends at its first 0 unit, or with the units read when none is among them.
  int length = 0;
  while (length < units && buffer[length] != 0) ++length;
  return length > 0 ? ZARString(buffer, length) : ZARString();
}

int ZARApplication::ReadString(int id, unsigned short* buffer, int maxUnits) const {
  if (id < 0) return -1;
  CSingleLock lock(&StringLookupLock(), TRUE);
  FilePtr file(OpenResource(kStringPath));
  if (!file) return -1;
  return ReadStringRecord(file.get(), id, buffer, maxUnits);
}

FILE* ZARApplication::OpenResource(int which) const {
  if (!m_szPaths[which][0]) return nullptr;
  return std::fopen(m_szPaths[which], "rb");
}

FILE* ZARApplication::GetBitmapResources() const { return OpenResource(kBitmapPath); }

FILE* ZARApplication::GetDialogResources() const { return OpenResource(kDialogPath); }

FILE* ZARApplication::GetMenuResources() const { return OpenResource(kMenuPath); }

FILE* ZARApplication::GetAcceleratorResources() const { return OpenResource(kAcceleratorPath); }

FILE* ZARApplication::GetStringResources() const { return OpenResource(kStringPath); }
