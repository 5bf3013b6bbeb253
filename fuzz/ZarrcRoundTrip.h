// What the zarrc targets share: a private folder for the files a dump writes beside its script,
// and the round trip itself, a set dumped as a script (with its glyph dumps and PNGs) that must
// compile back to the very same bytes.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/FontRecords.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/PictureRecords.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace zarfuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

// A new folder under the system's temporary folder, removed with everything in it at exit.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!::mkdtemp(&pattern[0])) Broken("no private folder");
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Dumps the image as zarrc --dump -o FOLDER/dump.zrc does, side files included, and compiles the
// dump again; traps unless that gives the image's bytes. False, checking nothing, when the
// reader reports findings (the dump is then not promised to compile back).
inline bool DumpCompilesBack(const zar::rc::SetImage& image, const PrivateFolder& folder) {
  zar::rc::ResourceSet set;
  std::vector<zar::rc::Diagnostic> problems;
  zar::rc::DecodeSetImage(image, "fuzz", &set, &problems);
  const std::string scriptPath = folder.File("dump.zrc");
  if (!problems.empty()) return false;
  zar::rc::FileBatch batch;
  const zar::rc::DumpSideFiles place("fuzz", scriptPath);
  std::string why;
  if (!zar::rc::WriteGlyphDumps(&set.fonts, place, &batch, &why) ||
      !zar::rc::WritePictureFiles(&set.pictures, place, &batch, &why) || !batch.Commit(&why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    Broken("the dump's side files cannot be written");
  }
  const std::string script = zar::rc::PrintScript(set);
  zar::rc::ResourceSet again;
  zar::rc::Diagnostic error;
  if (!zar::rc::ParseScript(script, scriptPath, &again, &error)) {
    std::fprintf(stderr, "%s\n", error.ToString().c_str());
    Broken("the dump does not parse");
  }
  zar::rc::SetImage rebuilt;
  if (!zar::rc::BuildSetImage(again, &rebuilt, &why)) Broken("the dump does not build");
  if (rebuilt.files != image.files) Broken("the dump compiles to other bytes");
  return true;
}

}  // namespace zarfuzz
