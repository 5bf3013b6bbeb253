/*
 * Converts text between UTF-16 and UTF-8 and works out where files named by or after a script lie.
 * The whole-string conversions go character by character and put U+FFFD in place of malformed
 * input, so they have no failure to report. The path functions build on them and on
 * std::filesystem.
 */
#include "tools/zarrc/PathText.h"

#include <filesystem>

namespace zar::rc {

// U+00E9 becomes 0xC3 0xA9. Surrogates are not checked here; Utf8FromUtf16 replaces lone ones
// before the call.
void AppendUtf8(std::string* out, char32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | cp >> 6));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | cp >> 12));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | cp >> 18));
    out->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendUtf8(&out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(&out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
  }
  return out;
}

size_t DecodeUtf8Char(const std::string& text, size_t at, std::u16string* out) {
  if (at >= text.size()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  int extra;
  char32_t cp;
  if (lead < 0x80) {
    extra = 0;
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    // Continuation bytes cannot start a character, 0xC0 and 0xC1 could only start overlong forms,
    // and 0xF5 and up would pass U+10FFFF.
    return 0;
  }
  // `out` is not touched until the whole sequence has passed, which keeps the promise to append
  // nothing on failure.
  for (int k = 1; k <= extra; ++k) {
    if (at + k >= text.size()) return 0;
    const unsigned char b = static_cast<unsigned char>(text[at + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out->push_back(static_cast<char16_t>(cp));
  }
  return static_cast<size_t>(extra) + 1;
}

std::u16string Utf16FromUtf8(const std::string& text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t used = DecodeUtf8Char(text, i, &out);
    if (used) {
      i += used;
    } else {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a cut-off sequence E2 82 at the end of the text gives two
      // U+FFFD.
      ++i;
    }
  }
  return out;
}

std::string ResolveScriptPath(const std::string& scriptFile, const std::u16string& path) {
  const std::filesystem::path file(Utf8FromUtf16(path));
  if (file.is_absolute()) return file.string();
  // A script name without a folder has an empty parent path, which leaves `file` relative to the
  // current folder.
  return (std::filesystem::path(scriptFile).parent_path() / file).string();
}

// "out/game.zrc" gives folder "out" and stem "game"; "out/game.txt" keeps the stem "game.txt".
// Without a script path the folder stays empty and any folder in `base` is dropped.
DumpSideFiles::DumpSideFiles(const std::string& base, const std::string& scriptPath) {
  const std::filesystem::path named(scriptPath.empty() ? base : scriptPath);
  if (!scriptPath.empty()) folder = named.parent_path().string();
  stem = named.filename().string();
  if (!scriptPath.empty() && named.extension() == ".zrc") stem = named.stem().string();
}

std::string DumpSideFiles::Path(const std::string& suffix) const {
  return (std::filesystem::path(folder) / Name(suffix)).string();
}

}  // namespace zar::rc
