// zarrc: compiles a resource script into the six files of a resource set, or dumps a set back
// as a script.
//
//   zarrc SCRIPT -o BASE   writes BASE.zrf, BASE.zrb, BASE.zrd, BASE.zrm, BASE.zra, BASE.zrs
//   zarrc --dump BASE      prints the set as a script on standard output
//   zarrc --dump BASE -o SCRIPT   writes the script to SCRIPT instead
//   zarrc --version        prints the version
//
// Exit status: 0 success, 1 a bad script or set (messages on standard error as file:line:
// message), 2 a bad command line.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/FontRecords.h"
#include "tools/zarrc/PictureRecords.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"
#include "tools/zarrc/StringCoverage.h"
#include "zargui_version.h"

namespace {

constexpr char kUsage[] =
    "usage: zarrc SCRIPT -o BASE    compile SCRIPT into BASE.zrf … BASE.zrs\n"
    "       zarrc --dump BASE [-o SCRIPT]\n"
    "                               print the set BASE as a script (or write it to SCRIPT);\n"
    "                               glyph dumps of its fonts and PNGs of its pictures go\n"
    "                               beside the script\n"
    "       zarrc --version        print the version\n";

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "zarrc: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

int Compile(const std::string& script, const std::string& base) {
  zar::rc::ResourceSet set;
  zar::rc::Diagnostic error;
  if (!zar::rc::ParseScriptFile(script, &set, &error)) {
    std::fprintf(stderr, "%s\n", error.ToString().c_str());
    return 1;
  }
  // Warnings only: the set is still written, since a font may be added later.
  for (const std::string& warning : zar::rc::FindUndrawnCharacters(set))
    std::fprintf(stderr, "%s: warning: %s\n", script.c_str(), warning.c_str());
  zar::rc::SetImage image;
  std::string message;
  if (!zar::rc::BuildSetImage(set, &image, &message)) {
    std::fprintf(stderr, "%s: %s\n", script.c_str(), message.c_str());
    return 1;
  }
  if (!zar::rc::WriteSetImage(image, base, &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  return 0;
}

// Writes the side files (glyph dumps, PNGs) and, unless it goes to standard output, the
// script; they replace older files together, or none of them does.
bool WriteDumpFiles(zar::rc::ResourceSet* set, const std::string& base,
                    const std::string& scriptPath, std::string* script, std::string* error) {
  zar::rc::FileBatch batch;
  const zar::rc::DumpSideFiles place(base, scriptPath);
  if (!zar::rc::WriteGlyphDumps(&set->fonts, place, &batch, error) ||
      !zar::rc::WritePictureFiles(&set->pictures, place, &batch, error))
    return false;
  *script = zar::rc::PrintScript(*set);
  if (!scriptPath.empty() && !batch.Add(scriptPath, *script, error)) return false;
  return batch.Commit(error);
}

// The script goes to standard output even when parts of the set cannot be expressed; those
// are listed on standard error and make the exit status 1, since compiling the dump would not
// give the same files.
int Dump(const std::string& base, const std::string& scriptPath) {
  zar::rc::SetImage image;
  zar::rc::Diagnostic error;
  if (!zar::rc::ReadSetImage(base, &image, &error)) {
    std::fprintf(stderr, "%s\n", error.ToString().c_str());
    return 1;
  }
  zar::rc::ResourceSet set;
  std::vector<zar::rc::Diagnostic> problems;
  zar::rc::DecodeSetImage(image, base, &set, &problems);
  std::string script, message;
  if (!WriteDumpFiles(&set, base, scriptPath, &script, &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  if (scriptPath.empty() &&
      (std::fwrite(script.data(), 1, script.size(), stdout) != script.size() ||
       std::fflush(stdout) != 0)) {
    std::perror("zarrc: standard output");
    return 1;
  }
  for (const zar::rc::Diagnostic& problem : problems)
    std::fprintf(stderr, "%s\n", problem.ToString().c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("zarrc %s\n", ZARGUI_VERSION_STRING);
    return 0;
  }
  if (!args.empty() && args[0] == "--dump") {
    if (args.size() == 4 && args[2] == "-o") return Dump(args[1], args[3]);
    if (args.size() != 2) return Usage("--dump takes one BASE and optionally -o SCRIPT");
    return Dump(args[1], "");
  }
  std::string script, base;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) return Usage("-o needs a BASE");
      if (!base.empty()) return Usage("-o is given twice");
      base = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(("unknown option " + args[i]).c_str());
    } else {
      if (!script.empty()) return Usage("only one SCRIPT is compiled at a time");
      script = args[i];
    }
  }
  if (script.empty()) return Usage("no SCRIPT given");
  if (base.empty()) return Usage("no -o BASE given");
  return Compile(script, base);
}
