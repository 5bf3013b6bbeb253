// The resource compiler: the files it writes, dump and compile giving the same bytes, and its
// messages for bad scripts and damaged sets.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/PictureRecords.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace {

using namespace zar::rc;

// A file that cannot be opened gives an empty string, not a failure, so two missing files compare
// equal. Callers that compare files must rule that out themselves, as the round-trip test does by
// expecting non-empty contents.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parses and builds in one step for tests whose script is meant to be good. It returns a value,
// and gtest's ASSERT macros work only in functions returning void, so a failure is recorded with
// EXPECT and the caller still gets the image, possibly incomplete.
SetImage Compile(const std::string& script) {
  ResourceSet set;
  Diagnostic error;
  EXPECT_TRUE(ParseScript(script, "test.zrc", &set, &error)) << error.ToString();
  SetImage image;
  std::string message;
  EXPECT_TRUE(BuildSetImage(set, &image, &message)) << message;
  return image;
}

// The base name "set" is what puts "set.zrs: " and the like in front of the messages the tests
// look for. An empty result means the set decoded without a complaint; on problems, the set holds
// whatever the decoder put there.
std::vector<Diagnostic> Decode(const SetImage& image, ResourceSet* set) {
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", set, &problems);
  return problems;
}

std::string Joined(const std::vector<Diagnostic>& problems) {
  std::string all;
  for (const Diagnostic& d : problems) all += d.ToString() + "\n";
  return all;
}

// Runs a shell command; returns its exit status and what it wrote to standard error.
struct ToolRun {
  // Stays -1 when the child could not be started or waited for, or was ended by a signal, so a
  // crash is not taken for one of the exit codes 0, 1 and 2 that the tests expect.
  int status = -1;
  std::string out, err;
};

// Gives a test its own new folder and runs the real executable through the shell. Inputs, outputs
// and the captured streams share that folder, so tests running side by side do not see each
// other's files.
class ZarrcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "zarrc_XXXXXX";
    // mkdtemp replaces the six X in place with a unique suffix and creates the folder, so it needs
    // a writable buffer and the pattern must end in XXXXXX. Only after it succeeds does the
    // pattern hold the real path.
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // With a file size limit (bytes, 0 for none) a write past it fails as on a full disk.
  ToolRun Zarrc(const std::string& args, rlim_t fileSizeLimit = 0) const {
    ToolRun run;
    // The arguments go into the command as they are, so callers put single quotes around their own
    // paths, and a path may not contain a single quote itself. Both streams go to fixed names in
    // the test's folder; the next run overwrites them, which is why they are read into the result
    // before returning.
    std::string command = std::string("'") + ZARRC_EXECUTABLE + "' " + args + " >'" +
                          Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    // The limit is set between fork and exec, so it binds the child and not the test process.
    // Resource limits and ignored signals both survive exec, and so reach the tool through the
    // shell.
    const pid_t child = ::fork();
    if (child == 0) {
      if (fileSizeLimit) {
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are the same. The limit holds for the size of a single file, not for
        // the sum: with 8192, several small files pass and one of 18000 bytes fails.
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int raw = 0;
    // On failure the run goes back with status -1 and both texts empty, without reading files an
    // earlier run may have left.
    if (child < 0 || ::waitpid(child, &raw, 0) != child) return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(Path("out.txt"));
    run.err = ReadFile(Path("err.txt"));
    return run;
  }

  // The names in the folder that begin with a dot: temporaries left behind.
  std::vector<std::string> HiddenFiles() const {
    // Searches subfolders as well, since outputs may go into folders the tool creates. Full paths
    // are returned, and the tests compare with an empty list, so a failure prints which files were
    // left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
      if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().string());
    return names;
  }

  // Has no slash at its end; Path() adds it.
  std::string dir_;
};

// Font file first and string file last, the order the failure tests rely on: a folder that cannot
// be made is reported for .zrf, and an oversized .zrs fails after the other five.
const char* const kExtensions[] = {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"};

TEST(ZarrcLayout, WritesHeadersTablesAndStringRecords) {
  SetImage image = Compile("LANGUAGE 7\nSTRINGTABLE { 0 \"ab\" 2 \"\" }");
  // The four record kinds still to come: the header alone, word 7 first, zeros behind.
  for (FileKind kind : {FileKind::Fonts, FileKind::Pictures, FileKind::Dialogs, FileKind::Menus}) {
    const std::vector<uint8_t>& file = image.files[static_cast<int>(kind)];
    ASSERT_EQ(file.size(), 256u) << ExtensionOf(kind);
    EXPECT_EQ(GetI32(file, 0), 7);
    // 256 header bytes less the 4 of the language word leave 252 zeros.
    EXPECT_EQ(std::count(file.begin() + 4, file.end(), 0), 252);
  }
  const std::vector<uint8_t>& zra = image.files[static_cast<int>(FileKind::Accelerators)];
  // The accelerator file has no offset table: the 256-byte header is followed by a 4-byte record
  // count, which is there even when it is 0.
  ASSERT_EQ(zra.size(), 260u);
  EXPECT_EQ(GetI32(zra, 256), 0);  // record count

  const std::vector<uint8_t>& zrs = image.files[static_cast<int>(FileKind::Strings)];
  EXPECT_EQ(GetI32(zrs, 0), 7);
  // Table of three entries (0, 1, 2); number 1 is absent.
  ASSERT_GE(zrs.size(), 268u);
  // The entry of number n lies at 256 + 4n, so 260 belongs to number 1, and -1 marks it as absent.
  // Three entries end at 256 + 12 = 268, where the first record starts.
  EXPECT_EQ(GetI32(zrs, 260), -1);
  const uint32_t first = GetU32(zrs, 256), second = GetU32(zrs, 264);
  EXPECT_EQ(first, 268u);
  // A string record is 8 bytes and then its 16-bit units. "ab" takes 8 + 6 = 14 bytes and the
  // empty text 8 + 2 = 10, so the file ends at 292 with no padding between or behind the records.
  ASSERT_EQ(zrs.size(), 268u + 8 + 3 * 2 + 8 + 1 * 2);
  EXPECT_EQ(GetI32(zrs, first + 4), 3);  // "ab" and its terminator
  EXPECT_EQ(GetU16(zrs, first + 8), u'a');
  EXPECT_EQ(GetU16(zrs, first + 10), u'b');
  EXPECT_EQ(GetU16(zrs, first + 12), 0);
  EXPECT_EQ(second, first + 14);
  EXPECT_EQ(GetI32(zrs, second + 4), 1);  // the empty text is its terminator alone
  EXPECT_EQ(GetU16(zrs, second + 8), 0);
}

// Numbers at the ends of the 32-bit range: a language word is any 32-bit pattern, written as
// signed or unsigned, and dumps back as the same word.
TEST(ZarrcLayout, LanguageWordsAtTheEndsOfThe32BitRange) {
  // Signed and unsigned spellings meet in the same word: -1 and 4294967295 both give 0xFFFFFFFF.
  // The first values outside, -2147483649 and 0x100000000, are among the bad scripts further down.
  const struct {
    const char* written;
    uint32_t word;
  } cases[] = {
      {"0", 0},
      {"2147483647", 0x7FFFFFFF},
      {"0x7FFFFFFF", 0x7FFFFFFF},
      {"-2147483648", 0x80000000},
      {"2147483648", 0x80000000},
      {"0x80000000", 0x80000000},
      {"-1", 0xFFFFFFFF},
      {"4294967295", 0xFFFFFFFF},
      {"0xFFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const SetImage image = Compile(std::string("LANGUAGE ") + c.written);
    // A LANGUAGE without FOR gives its word to all six files.
    for (const std::vector<uint8_t>& file : image.files) ASSERT_EQ(GetU32(file, 0), c.word);
    ResourceSet decoded;
    ASSERT_TRUE(Decode(image, &decoded).empty());
    // The dump may spell the number differently from the script, so the compiled bytes are
    // compared and not the text.
    EXPECT_EQ(Compile(PrintScript(decoded)).files, image.files);
  }
}

TEST(ZarrcLayout, LiteralsEscapesAndUtf8BecomeUtf16) {
  ResourceSet set;
  Diagnostic error;
  ASSERT_TRUE(ParseScript(
      "LANGUAGE 1 STRINGTABLE { 5 \"a\\\"\\\\\\n\\r\\t\\a\\0\\u00e9\\uD800\" \"é€𝄞\" }",
      "t.zrc", &set, &error))
      << error.ToString();
  EXPECT_EQ(set.strings.at(5), std::u16string(u"a\"\\\n\r\t\a") + u'\0' +
                                   u"\u00e9" + char16_t(0xD800) + u"é€𝄞");
}

// Dumping a set and compiling the dump gives the same bytes, for everything a script can say.
TEST(ZarrcRoundTrip, DumpThenCompileGivesTheSameBytes) {
  ResourceSet set;
  // One word per file of the set. They differ, so the dump cannot make do with a single LANGUAGE
  // and must name file kinds, with a negative word and the largest positive one among them.
  set.language = {3, 3, -5, 3, 3, 0x7FFFFFFF};
  // Gathers units the printer cannot simply copy into quotes: the quote and backslash themselves,
  // control characters, an embedded 0, and a surrogate without its partner, which has no valid
  // UTF-8 form.
  std::u16string awkward = u"quote \" backslash \\ bell \a nul ";
  awkward += u'\0';
  awkward += char16_t(0xDC00);  // a lone low surrogate
  awkward += char16_t(0x7F);
  awkward += u" 𝄞 \u00A0 end";
  set.strings[0] = u"";
  set.strings[1] = awkward;
  // 9999 units is the longest text the parser accepts; 10000 is refused in TooLongStringIsRefused.
  set.strings[2] = std::u16string(9999, u'x');
  set.strings[3] = u"line one\nline two\n";
  // The highest string number allowed. The table reaches up to it, so it has 65536 entries, or
  // 262144 bytes, and all but five of them are -1.
  set.strings[65535] = u"last";
  SetImage first;
  std::string message;
  ASSERT_TRUE(BuildSetImage(set, &first, &message));

  ResourceSet decoded;
  std::vector<Diagnostic> problems = Decode(first, &decoded);
  ASSERT_TRUE(problems.empty()) << Joined(problems);
  std::string script = PrintScript(decoded);
  ResourceSet reparsed;
  Diagnostic error;
  ASSERT_TRUE(ParseScript(script, "dump.zrc", &reparsed, &error)) << error.ToString() << "\n"
                                                                  << script.substr(0, 2000);
  // Comparing the parsed sets before the bytes shows where a difference arises: here it comes from
  // printing or parsing, below from building the image.
  EXPECT_EQ(reparsed.language, set.language);
  EXPECT_EQ(reparsed.strings, set.strings);
  SetImage second;
  ASSERT_TRUE(BuildSetImage(reparsed, &second, &message));
  for (int i = 0; i < kFileKindCount; ++i) EXPECT_EQ(first.files[i], second.files[i]) << i;
}

// The same through the command line, with the example script.
TEST_F(ZarrcTest, CommandLineCompileDumpCompileIsByteIdentical) {
  ToolRun compiled = Zarrc(std::string("'") + ZARRC_EXAMPLE + "' -o '" + Path("one") + "'");
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  ToolRun dumped = Zarrc("--dump '" + Path("one") + "'");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  // The quotes are part of the search, so the word must appear as a string literal on standard
  // output, where a dump without -o goes.
  EXPECT_NE(dumped.out.find("\"Cancel\""), std::string::npos);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tool opens it. Giving it a name would leave the file open, perhaps still unwritten,
  // during the next run.
  std::ofstream(Path("dump.zrc"), std::ios::binary) << dumped.out;
  ToolRun again = Zarrc("'" + Path("dump.zrc") + "' -o '" + Path("two") + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  for (const char* ext : kExtensions) {
    std::string a = ReadFile(Path(std::string("one") + ext));
    // Without this, a file missing from both sets would pass the comparison below as two empty
    // strings.
    EXPECT_FALSE(a.empty()) << ext;
    EXPECT_EQ(a, ReadFile(Path(std::string("two") + ext))) << ext;
  }
}

// A set is replaced whole or not at all: a write that fails on the last file leaves the older
// set as it was (its language words still agree), and the message names the file and why.
TEST_F(ZarrcTest, FailedWriteLeavesTheOlderSetWhole) {
  std::ofstream(Path("old.zrc")) << "LANGUAGE 1\nSTRINGTABLE { 0 \"old\" }\n";
  ASSERT_EQ(Zarrc("'" + Path("old.zrc") + "' -o '" + Path("set") + "'").status, 0);
  std::vector<std::string> before;
  // Kept as bytes before the second compile, to be compared after it has failed.
  for (const char* ext : kExtensions) before.push_back(ReadFile(Path(std::string("set") + ext)));
  // Only the string file is larger than the limit, and it is the last of the six.
  std::ofstream(Path("new.zrc")) << "LANGUAGE 2\nSTRINGTABLE { 0 \"" << std::string(9000, 'n')
                                 << "\" }\n";
  // The new string file needs 256 + 4 + 8 + 2 * 9001 = 18270 bytes, well over 8192, while the
  // others need 256 or 260. The text stays under 9999 units, so the script itself is good and the
  // failure comes from writing.
  const ToolRun run = Zarrc("'" + Path("new.zrc") + "' -o '" + Path("set") + "'", 8192);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Path("set.zrs") + ": cannot write: File too large\n");
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(ReadFile(Path(std::string("set") + kExtensions[i])), before[i]) << kExtensions[i];
  EXPECT_EQ(HiddenFiles(), std::vector<std::string>());
}

// The script and the PNG of a dump replace their older files together too.
TEST_F(ZarrcTest, FailedDumpLeavesTheOlderScriptAndSideFilesWhole) {
  Picture picture;
  // Four bytes per pixel: 2 * 2 * 4 = 16.
  picture.width = picture.height = 2;
  picture.pixels.assign(16, 0x40);
  std::vector<uint8_t> png;
  std::string message;
  // The tool's own encoder makes the PNG, so the picture dumped at the end of the test can be
  // compared with it byte for byte.
  ASSERT_TRUE(PictureToPng(picture, &png, &message)) << message;
  std::ofstream(Path("a.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                       static_cast<std::streamsize>(png.size()));
  // The picture's name is relative and the tool runs in the test's working directory, not in this
  // folder, so the compile succeeds only if the name is looked up beside the script.
  std::ofstream(Path("set.zrc")) << "LANGUAGE 1\nPICTURE 0 \"a.png\"\nSTRINGTABLE { 0 \""
                                 << std::string(9000, 'n') << "\" }\n";
  ASSERT_EQ(Zarrc("'" + Path("set.zrc") + "' -o '" + Path("set") + "'").status, 0);
  std::ofstream(Path("dump.zrc")) << "// older script\n";
  // A dump names its pictures after the output script: dump.zrc gives dump.picture0.png for
  // picture 0. The old contents are something no dump would produce, so a replacement is noticed.
  std::ofstream(Path("dump.picture0.png")) << "older picture";
  // The PNG fits the limit, the script does not.
  const ToolRun run = Zarrc("--dump '" + Path("set") + "' -o '" + Path("dump.zrc") + "'", 8192);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Path("dump.zrc") + ": cannot write: File too large\n");
  EXPECT_EQ(ReadFile(Path("dump.zrc")), "// older script\n");
  EXPECT_EQ(ReadFile(Path("dump.picture0.png")), "older picture");
  EXPECT_EQ(HiddenFiles(), std::vector<std::string>());
  // Without the limit both are replaced.
  ASSERT_EQ(Zarrc("--dump '" + Path("set") + "' -o '" + Path("dump.zrc") + "'").status, 0);
  // Also shows that the failed run left nothing behind that hinders a later one.
  EXPECT_EQ(ReadFile(Path("dump.picture0.png")),
            std::string(png.begin(), png.end()));
}

// -o creates the folders the set goes into; where it cannot, the message names the user's path
// and the system's reason, never a temporary file.
TEST_F(ZarrcTest, OutputFoldersAreCreatedAndErrorsNameTheUsersPath) {
  const std::string script = std::string("'") + ZARRC_EXAMPLE + "'";
  ToolRun run = Zarrc(script + " -o '" + Path("new/deeper/set") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* ext : kExtensions)
    EXPECT_TRUE(std::filesystem::exists(Path(std::string("new/deeper/set") + ext))) << ext;
  run = Zarrc("--dump '" + Path("new/deeper/set") + "' -o '" + Path("dumps/set.zrc") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(Path("dumps/set.zrc")));

  std::ofstream(Path("file")) << "a file, not a folder";
  // A folder sits where the second file of the set should go, so the failure comes when the
  // finished file is to take its place, with the first file's turn already past.
  std::filesystem::create_directories(Path("taken.zrb"));
  // Longer than the 255 bytes that common file systems allow for one name.
  const std::string longName(300, 'x');
  struct Case {
    std::string base;
    const char* message;  // after the path of BASE + the extension
  } cases[] = {
      {"file/set", ".zrf: cannot create its folder: Not a directory"},
      {"taken", ".zrb: cannot replace: Is a directory"},
      {longName, ".zrf: cannot create: File name too long"},
  };
  for (const Case& c : cases) {
    run = Zarrc(script + " -o '" + Path(c.base) + "'");
    EXPECT_EQ(run.status, 1) << c.base;
    // The whole of standard error is compared, so a second message or the name of a temporary file
    // would fail the test.
    EXPECT_EQ(run.err, Path(c.base) + c.message + "\n");
  }
  EXPECT_EQ(HiddenFiles(), std::vector<std::string>());
  // The font file comes before the picture file and nothing stood in its way, yet it must not
  // remain after the picture file failed.
  EXPECT_FALSE(std::filesystem::exists(Path("taken.zrf")));
}

// A script that cannot be read is refused with the system's reason, a folder too (it is not
// an empty script).
TEST_F(ZarrcTest, UnreadableScriptIsRefusedWithTheReason) {
  std::filesystem::create_directories(Path("folder.zrc"));
  ToolRun run = Zarrc("'" + Path("folder.zrc") + "' -o '" + Path("set") + "'");
  EXPECT_EQ(run.status, 1);
  // The system lets a folder be opened for reading and refuses the read itself, hence "cannot
  // read" here and "cannot open" for the missing file.
  EXPECT_EQ(run.err, Path("folder.zrc") + ": cannot read: Is a directory\n");
  run = Zarrc("'" + Path("none.zrc") + "' -o '" + Path("set") + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Path("none.zrc") + ": cannot open: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(Path("set.zrs")));
}

TEST_F(ZarrcTest, BadScriptReportsFileAndLineWritesNothingAndFails) {
  std::ofstream(Path("bad.zrc")) << "LANGUAGE 1\nSTRINGTABLE\n{\n  4 \"four\"\n  4 \"again\"\n}\n";
  ToolRun run = Zarrc("'" + Path("bad.zrc") + "' -o '" + Path("bad") + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Path("bad.zrc") + ":5: string 4 is already defined at line 4\n");
  for (const char* ext : kExtensions)
    EXPECT_FALSE(std::filesystem::exists(Path(std::string("bad") + ext))) << ext;
}

TEST_F(ZarrcTest, CommandLineMisuseExitsWithTwo) {
  // In turn: no arguments, no -o, no script, two scripts, --dump without a set, -o given twice,
  // and an unknown option. Misuse exits with 2 and the usage text, as distinct from 1 for a script
  // or file that fails.
  for (const char* args : {"", "only.zrc", "-o base", "a.zrc b.zrc -o base", "--dump",
                           "a.zrc -o x -o y", "--frobnicate a.zrc -o x"}) {
    ToolRun run = Zarrc(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("usage: zarrc"), std::string::npos) << args;
  }
}

struct BadScript {
  const char* script;
  // Counted from 1; 0 is for a problem of the script as a whole, such as a missing LANGUAGE, which
  // no line can be blamed for.
  int line;
  const char* message;
};

TEST(ZarrcScript, BadScriptsGiveTheirLineAndReason) {
  const BadScript cases[] = {
      {"", 0, "the script gives no LANGUAGE"},
      {"LANGUAGE 2 FOR STRINGS, MENUS", 0,
       "the script gives no LANGUAGE for FONTS, PICTURES, DIALOGS, ACCELERATORS"},
      {"LANGUAGE", 1, "LANGUAGE needs a language word, found end of file"},
      {"LANGUAGE 1\n\nLANGUAGE 2", 3, "LANGUAGE is already given at line 1"},
      {"LANGUAGE 1\nLANGUAGE 2 FOR MENUS\nLANGUAGE 3 FOR STRINGS, MENUS", 3,
       "LANGUAGE for MENUS is already given at line 2"},
      {"LANGUAGE 1 FOR MENU", 1,
       "unknown file kind 'MENU' (FONTS, PICTURES, DIALOGS, MENUS, ACCELERATORS or STRINGS)"},
      {"LANGUAGE 1 FOR", 1, "LANGUAGE … FOR needs a file kind, found end of file"},
      {"LANGUAGE 0x100000000", 1, "number 0x100000000 is out of the 32-bit range"},
      {"LANGUAGE -2147483649", 1, "number -2147483649 is out of the 32-bit range"},
      {"LANGUAGE 12ab", 1, "malformed number '12ab'"},
      {"LANGUAGE 0x", 1, "malformed number '0x'"},
      {"LANGUAGE 1\nlanguage 1", 2, "unknown statement 'language'"},
      {"LANGUAGE 1\n{", 2, "expected a statement, found '{'"},
      {"LANGUAGE 1\n\n  @", 3, "unexpected '@'"},
      {"LANGUAGE 1\n\x01", 2, "unexpected byte 0x01"},
      {"LANGUAGE 1 /* never\nclosed", 1, "unterminated comment"},
      {"LANGUAGE 1\nSTRINGTABLE 1", 2, "STRINGTABLE needs '{', found number 1"},
      {"LANGUAGE 1\nSTRINGTABLE {\n 1 \"a\"\n", 4, "STRINGTABLE of line 2 is not closed with '}'"},
      {"LANGUAGE 1\nSTRINGTABLE { \"a\" }", 2,
       "STRINGTABLE needs a string number or '}', found string"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 }", 2, "string 1 needs a text, found '}'"},
      {"LANGUAGE 1\nSTRINGTABLE { -1 \"a\" }", 2, "string number -1 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nSTRINGTABLE { 65536 \"a\" }", 2,
       "string number 65536 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"a\" }\nSTRINGTABLE {\n1 \"b\" }", 4,
       "string 1 is already defined at line 2"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"open\n\" }", 2, "unterminated string"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"tab\there\" }", 2,
       "control character in string (write it as an escape)"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"\\q\" }", 2, "unknown escape '\\q'"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"\\u12G4\" }", 2, "\\u needs four hex digits"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"\xC3\" }", 2, "invalid UTF-8 in string"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"\xC0\xAF\" }", 2, "invalid UTF-8 in string"},
      {"LANGUAGE 1\nSTRINGTABLE { 1 \"\xED\xA0\x80\" }", 2, "invalid UTF-8 in string"},
      {"LANGUAGE 1\nMENU 100 {\n  BOGUS }", 3, "unknown menu item 'BOGUS' (ITEM, SEPARATOR or POPUP)"},
      {"LANGUAGE 1\nMENU 1 {}\nMENU 1 {}", 3, "menu 1 is already defined at line 2"},
      {"LANGUAGE 1\nMENU 1 { POPUP \"a\" { ITEM \"b\", 1 }", 1 + 1,
       "MENU of line 2 is not closed with '}'"},
      {"LANGUAGE 1\nACCELERATORS {}\nACCELERATORS {}", 3, "ACCELERATORS is already given at line 2"},
      {"LANGUAGE 1\nACCELERATORS { \"s\", 1 }", 2,
       "an accelerator's key in quotes is one letter A to Z or digit 0 to 9 (other keys are "
       "given by their virtual-key code)"},
      {"LANGUAGE 1\nACCELERATORS { \"S\", 1 CTRL FLAGS 8 }", 2,
       "FLAGS stands alone: it gives every modifier bit"},
  };
  for (const BadScript& c : cases) {
    ResourceSet set;
    Diagnostic error;
    EXPECT_FALSE(ParseScript(c.script, "bad.zrc", &set, &error)) << c.script;
    EXPECT_EQ(error.file, "bad.zrc");
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_EQ(error.message, c.message) << c.script;
  }
}

TEST(ZarrcScript, TooLongStringIsRefused) {
  std::string script = "LANGUAGE 1\nSTRINGTABLE {\n 9 \"" + std::string(5000, 'a') + "\"\n  \"" +
                       std::string(5000, 'b') + "\" }";
  ResourceSet set;
  Diagnostic error;
  ASSERT_FALSE(ParseScript(script, "long.zrc", &set, &error));
  EXPECT_EQ(error.ToString(), "long.zrc:3: string 9 has 10000 units; at most 9999 are read back whole");
}

// Damaged sets: the dump reports each problem instead of reading outside the files.
struct DamagedSet {
  const char* what;
  std::function<void(SetImage*)> damage;
  // Looked for as a part of the joined messages, since one damage may cause several.
  const char* problem;
};

TEST(ZarrcDump, DamagedSetsAreReportedNotTrusted) {
  // The reference in the return type matters: with a deduced type the lambda would return a copy,
  // and the damage would be done to that instead of the image.
  auto strings = [](SetImage* image) -> std::vector<uint8_t>& {
    return image->files[static_cast<int>(FileKind::Strings)];
  };
  // Strings 0 ("hello") and 1 ("x"): table at 256 and 260, records at 264 and 284.
  const DamagedSet cases[] = {
      {"empty file", [&](SetImage* s) { strings(s).clear(); },
       "set.zrs: shorter than its 4-byte language word"},
      {"cut header", [&](SetImage* s) { strings(s).resize(100); },
       "set.zrs: the 256-byte header is cut short at 100 bytes"},
      {"foreign header byte", [&](SetImage* s) { strings(s)[17] = 1; },
       "set.zrs: header bytes 4 to 255 are not all zero (zarrc writes zeros there)"},
      {"offset past the end", [&](SetImage* s) { PutU32(&strings(s), 260, 100000); },
       "set.zrs: string 1: the record offset 100000 lies past the end of the file"},
      {"offset into the table", [&](SetImage* s) { PutU32(&strings(s), 260, 4); },
       "set.zrs: string 1: the record offset 4 points into the header or table"},
      {"offset on the last byte of its own entry", [&](SetImage* s) { PutU32(&strings(s), 260, 263); },
       "set.zrs: string 1: the record offset 263 points into the header or table"},
      {"record cut short", [&](SetImage* s) { strings(s).resize(288); },
       "set.zrs: string 1: the record at 284 is cut short by the end of the file"},
      {"negative count", [&](SetImage* s) { PutU32(&strings(s), 268, 0xFFFFFFFF); },
       "set.zrs: string 0: count -1 leaves no room for the terminator"},
      {"huge count", [&](SetImage* s) { PutU32(&strings(s), 268, 0x7FFFFFFF); },
       "set.zrs: string 0: 2147483647 units run past the end of the file"},
      {"count past the end", [&](SetImage* s) { PutU32(&strings(s), 288, 3); },
       "set.zrs: string 1: 3 units run past the end of the file"},
      {"no terminator", [&](SetImage* s) { strings(s)[282] = 'z'; },
       "set.zrs: string 0: the last stored unit is not the terminating 0"},
      {"trailing bytes", [&](SetImage* s) { strings(s).push_back(0); },
       "set.zrs: differs from what zarrc writes for the dumped script, from byte 296 on"},
      {"menu records", [&](SetImage* s) {
         // The file is a bare 256-byte header, so this adds a table of one entry that points to
         // 260, exactly the new end of the file. An offset equal to the size already counts as
         // past the end.
         AppendU32(&s->files[static_cast<int>(FileKind::Menus)], 260);
       }, "set.zrm: menu 0: the record offset 260 lies past the end of the file"},
      {"accelerator count missing", [&](SetImage* s) {
         // Leaves two of the four count bytes behind the header.
         s->files[static_cast<int>(FileKind::Accelerators)].resize(258);
       }, "set.zra: the record count is missing"},
      {"picture records", [&](SetImage* s) {
         AppendU32(&s->files[static_cast<int>(FileKind::Pictures)], 260);
       }, "set.zrb: picture 0: the record offset 260 lies past the end of the file"},
  };
  const SetImage good = Compile("LANGUAGE 1 STRINGTABLE { 0 \"hello\" 1 \"x\" }");
  // The damages above patch fixed positions, so the layout is checked first. Record 0 starts at
  // 264, with its count at 268, its terminator at 264 + 8 + 5 * 2 = 282 and its end at 284. Record
  // 1 has its count at 288 and ends at 284 + 8 + 2 * 2 = 296. Changing either text means working
  // these out again.
  ASSERT_EQ(GetU32(good.files[5], 256), 264u);
  ASSERT_EQ(GetU32(good.files[5], 260), 284u);
  for (const DamagedSet& c : cases) {
    // A fresh copy for each case, so damages do not add up.
    SetImage image = good;
    c.damage(&image);
    ResourceSet set;
    std::string problems = Joined(Decode(image, &set));
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":\n" << problems;
  }
}

TEST_F(ZarrcTest, DumpOfDamagedSetPrintsWhatItCanAndFails) {
  ToolRun compiled = Zarrc(std::string("'") + ZARRC_EXAMPLE + "' -o '" + Path("set") + "'");
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  // Keeps the header and 44 bytes behind it, so the language word can still be read while string
  // data is lost.
  std::filesystem::resize_file(Path("set.zrs"), 300);
  ToolRun dumped = Zarrc("--dump '" + Path("set") + "'");
  EXPECT_EQ(dumped.status, 1);
  EXPECT_NE(dumped.out.find("LANGUAGE 1"), std::string::npos);
  EXPECT_NE(dumped.err.find(Path("set.zrs") + ": string "), std::string::npos) << dumped.err;

  std::filesystem::remove(Path("set.zrm"));
  dumped = Zarrc("--dump '" + Path("set") + "'");
  EXPECT_EQ(dumped.status, 1);
  // The string file is still cut short, yet the missing menu file is the sole message: a set with
  // a file that cannot be opened is refused before its records are decoded.
  EXPECT_EQ(dumped.err, Path("set.zrm") + ": cannot open: No such file or directory\n");
}

}  // namespace
