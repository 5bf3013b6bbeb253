// The resource compiler's fonts: TrueType faces rasterised into coverage glyphs, the extended
// tables, glyph dumps, dump and compile giving the same bytes, and bad statements and damaged
// font files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/FontRecords.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"
#include "tools/zarrc/StringCoverage.h"

namespace {

using namespace zar::rc;

const std::string kSans = ZAR_TEST_FONT_SANS;
const std::string kCjk = ZAR_TEST_FONT_CJK;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ResourceSet Parse(const std::string& script, const std::string& name = "test.zrc") {
  ResourceSet set;
  Diagnostic error;
  EXPECT_TRUE(ParseScript(script, name, &set, &error)) << error.ToString();
  return set;
}

SetImage Build(const ResourceSet& set) {
  SetImage image;
  std::string message;
  EXPECT_TRUE(BuildSetImage(set, &image, &message)) << message;
  return image;
}

// One font record read back for the checks below.
struct Record {
  explicit Record(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
  int32_t Height() const { return GetI32(bytes, 0); }
  int32_t Width(int c) const { return GetI32(bytes, 4 + 4 * static_cast<size_t>(c)); }
  uint32_t BlockSize() const { return GetU32(bytes, 1028); }
  uint32_t Offset(int c) const { return GetU32(bytes, 1032 + 4 * static_cast<size_t>(c)); }
  // Coverage of column x, row y counted from the glyph's bottom.
  uint8_t At(int c, int x, int y) const {
    return bytes[2056 + Offset(c) + static_cast<size_t>(y) * Width(c) + x];
  }
  // Rows (from the bottom) that hold ink of the glyph.
  std::vector<int> InkedRows(int c) const {
    std::vector<int> rows;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(c); ++x)
        if (At(c, x, y) > 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
  uint8_t Flag() const { return bytes[2056 + BlockSize()]; }
  // The extended part: table 1 begins 9 bytes after the glyph block.
  size_t Ext1() const { return 2056 + BlockSize() + 1 + 8; }
  int32_t Ext1Width(char16_t c) const { return GetI32(bytes, Ext1() + 4 * (c - 0x3000u)); }
  uint32_t Ext1Offset(char16_t c) const {
    return GetU32(bytes, Ext1() + 4 * 28672 + 4 + 4 * (c - 0x3000u));
  }
  size_t Ext2() const { return Ext1() + 8 * 28672 + 4 + GetU32(bytes, Ext1() + 4 * 28672) + 8; }
  int32_t Ext2Width(char16_t c) const { return GetI32(bytes, Ext2() + 4 * (c - 0xF900u)); }
  uint32_t Ext2Offset(char16_t c) const {
    return GetU32(bytes, Ext2() + 4 * 1776 + 4 * (c - 0xF900u));
  }
  std::vector<uint8_t> bytes;
};

TEST(ZarrcFonts, TrueTypeBecomesARecordOfCoverageGlyphsBottomRowFirst) {
  const ResourceSet set = Parse("LANGUAGE 1\nFONT 2 \"" + kSans + "\" 16\n");
  const SetImage image = Build(set);
  const std::vector<uint8_t>& file = image.files[static_cast<int>(FileKind::Fonts)];
  // The header, a table of three entries (0 and 1 absent), the record.
  ASSERT_GT(file.size(), 268u + 2057);
  EXPECT_EQ(GetI32(file, 256), -1);
  EXPECT_EQ(GetI32(file, 260), -1);
  ASSERT_EQ(GetU32(file, 264), 268u);
  const Record r(std::vector<uint8_t>(file.begin() + 268, file.end()));
  std::string problem;
  EXPECT_TRUE(CheckFontRecord(r.bytes, &problem)) << problem;
  EXPECT_EQ(r.bytes.size(), 2057u + r.BlockSize());
  EXPECT_EQ(r.Flag(), 0);

  EXPECT_GE(r.Height(), 16);
  EXPECT_LE(r.Height(), 24);
  for (int c : {0, 9, 10, 31, 0x7F, 0x80, 0x9F}) EXPECT_EQ(r.Width(c), 0) << c;
  EXPECT_GT(r.Width(' '), 0);
  EXPECT_LT(r.Width('i'), r.Width('W'));
  EXPECT_GT(r.Width(0xE9), 0);  // é
  // The space is blank; '_' sits at the bottom, the macron near the top.
  EXPECT_TRUE(r.InkedRows(' ').empty());
  const std::vector<int> low = r.InkedRows('_'), high = r.InkedRows(0xAF);
  ASSERT_FALSE(low.empty());
  ASSERT_FALSE(high.empty());
  EXPECT_LT(low.back(), r.Height() / 3);
  EXPECT_GT(high.front(), r.Height() / 2);
  // Anti-aliased: full ink and partial coverage both occur in 'O'.
  bool full = false, partial = false;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width('O'); ++x) {
      full |= r.At('O', x, y) == 255;
      partial |= r.At('O', x, y) > 0 && r.At('O', x, y) < 255;
    }
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);
}

TEST(ZarrcFonts, ExtendedTablesGiveMissingCharactersTheQuestionMarkStoredOnce) {
  const ResourceSet set = Parse("LANGUAGE 3\nFONT 0 \"" + kSans + "\" 11 EXTENDED\nFONT 1 \"" +
                                kCjk + "\" 11 FACE 1 EXTENDED\n");
  const Record sans(set.fonts.at(0).record);
  const Record cjk(set.fonts.at(1).record);
  std::string problem;
  EXPECT_TRUE(CheckFontRecord(sans.bytes, &problem)) << problem;
  EXPECT_TRUE(CheckFontRecord(cjk.bytes, &problem)) << problem;
  ASSERT_EQ(sans.Flag(), 1);
  // The Latin face has no ideographs: each is '?', sharing one copy of it.
  EXPECT_EQ(sans.Ext1Width(0x4E2D), sans.Width('?'));
  EXPECT_EQ(sans.Ext1Offset(0x4E2D), sans.Ext1Offset(0x9FFF));
  EXPECT_EQ(sans.Ext2Width(0xF900), sans.Width('?'));
  // It does have the ligature U+FB01 of the second range.
  EXPECT_NE(sans.Ext2Offset(0xFB01), sans.Ext2Offset(0xF900));
  // The CJK face has its own ideographs, hiragana and fullwidth forms.
  ASSERT_EQ(cjk.Flag(), 1);
  for (char16_t c : {u'\u4E2D', u'\u3042'}) {
    EXPECT_GT(cjk.Ext1Width(c), 0);
    EXPECT_NE(cjk.Ext1Offset(c), cjk.Ext1Offset(0x4E2E)) << static_cast<int>(c);
  }
  EXPECT_NE(cjk.Ext2Offset(0xFF21), cjk.Ext2Offset(0xFF22));
}

// A script with fonts prints back as the same statements.
TEST(ZarrcFonts, PrintedScriptReadsBackAsTheSameFonts) {
  const ResourceSet set =
      Parse("LANGUAGE 3\nFONT 4 \"" + kCjk + "\" 9 FACE 1 EXTENDED\nFONT 0 \"" + kSans + "\" 12\n");
  const std::string script = PrintScript(set);
  EXPECT_NE(script.find("FONT 0 \"" + kSans + "\" 12\n"), std::string::npos) << script;
  EXPECT_NE(script.find("FONT 4 \"" + kCjk + "\" 9 FACE 1 EXTENDED\n"), std::string::npos)
      << script;
  const ResourceSet again = Parse(script);
  ASSERT_EQ(again.fonts.size(), 2u);
  for (int n : {0, 4}) {
    const FontResource &a = set.fonts.at(n), &b = again.fonts.at(n);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.pixelSize, b.pixelSize);
    EXPECT_EQ(a.face, b.face);
    EXPECT_EQ(a.extended, b.extended);
    EXPECT_EQ(a.record, b.record);
  }
}

// Strings that use characters no font of the set draws are named: a character the face lacks
// is stored as a copy of '?', and the extended tables count only under language 3.
TEST(ZarrcFonts, StringsWithCharactersNoFontDrawsAreReported) {
  const std::string strings =
      "STRINGTABLE { 1 \"Hello, world? \\t\" 2 \"\u03a9mega\" 3 \"\u4e2d\u6587\" }\n";
  struct Case {
    std::string fonts;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"LANGUAGE 1\nFONT 0 \"" + kSans + "\" 13\n",
       {"string 2 uses U+03A9, which no font of the set draws",
        "string 3 uses U+4E2D, U+6587, which no font of the set draws"}},
      // The CJK face has the ideographs, but language 1 never reads its extended tables.
      {"LANGUAGE 1\nFONT 0 \"" + kSans + "\" 13\nFONT 1 \"" + kCjk + "\" 11 EXTENDED\n",
       {"string 2 uses U+03A9, which no font of the set draws",
        "string 3 uses U+4E2D, U+6587, which no font of the set draws"}},
      // Under language 3 the Latin face's extended tables hold only stand-ins...
      {"LANGUAGE 3\nFONT 0 \"" + kSans + "\" 13 EXTENDED\n",
       {"string 2 uses U+03A9, which no font of the set draws",
        "string 3 uses U+4E2D, U+6587, which no font of the set draws"}},
      // ...and the CJK face draws both ideographs; no font draws the Greek letter.
      {"LANGUAGE 3\nFONT 0 \"" + kSans + "\" 13\nFONT 1 \"" + kCjk + "\" 11 EXTENDED\n",
       {"string 2 uses U+03A9, which no font of the set draws"}},
      // A set without fonts takes them from elsewhere.
      {"LANGUAGE 1\n", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindUndrawnCharacters(Parse(c.fonts + strings)), c.expected) << c.fonts;
  // Many characters: eight are named, the rest counted.
  const ResourceSet many = Parse("LANGUAGE 1\nFONT 0 \"" + kSans +
                                 "\" 13\nSTRINGTABLE { 7 \"\u0391\u0392\u0393\u0394\u0395\u0396"
                                 "\u0397\u0398\u0399\u039a\u0391\" }\n");
  EXPECT_EQ(FindUndrawnCharacters(many),
            std::vector<std::string>{"string 7 uses U+0391, U+0392, U+0393, U+0394, U+0395, "
                                     "U+0396, U+0397, U+0398 and 2 more, which no font of the "
                                     "set draws"});
}

class ZarrcFontTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "zarrc_fonts_XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Runs zarrc in the test's folder; its exit status and standard error.
  int Run(const std::string& args, std::string* err = nullptr) const {
    const std::string command =
        "cd '" + dir_ + "' && '" + ZARRC_EXECUTABLE + "' " + args + " 2>'" + Path("err.txt") + "'";
    const int raw = std::system(command.c_str());
    if (err) *err = ReadText(Path("err.txt"));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  void ExpectSameSet(const std::string& a, const std::string& b) const {
    for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"}) {
      const std::string first = ReadText(Path(a + ext));
      EXPECT_FALSE(first.empty()) << ext;
      EXPECT_TRUE(first == ReadText(Path(b + ext))) << a << " " << b << ext;
    }
  }
  std::string dir_;
};

TEST_F(ZarrcFontTool, DumpWritesGlyphDumpsThatCompileToTheSameBytes) {
  std::ofstream(Path("fonts.zrc")) << "LANGUAGE 3\nFONT 0 \"" << kSans << "\" 13\nFONT 2 \"" << kCjk
                                   << "\" 10 EXTENDED\nSTRINGTABLE { 0 \"OK\" }\n";
  std::string err;
  ASSERT_EQ(Run("fonts.zrc -o one", &err), 0) << err;

  // Written beside a script named on the command line.
  std::filesystem::create_directory(Path("out"));
  ASSERT_EQ(Run("--dump one -o out/copy.zrc", &err), 0) << err;
  const std::string script = ReadText(Path("out/copy.zrc"));
  EXPECT_NE(script.find("FONT 0 GLYPHS \"copy.font0.glyphs\"\n"), std::string::npos) << script;
  EXPECT_NE(script.find("FONT 2 GLYPHS \"copy.font2.glyphs\"\n"), std::string::npos) << script;
  EXPECT_TRUE(std::filesystem::exists(Path("out/copy.font2.glyphs")));
  ASSERT_EQ(Run("out/copy.zrc -o two", &err), 0) << err;
  ExpectSameSet("one", "two");

  // On standard output, the dumps go into the current folder, named after the set.
  ASSERT_EQ(Run("--dump one > piped.zrc", &err), 0) << err;
  EXPECT_NE(ReadText(Path("piped.zrc")).find("FONT 0 GLYPHS \"one.font0.glyphs\"\n"),
            std::string::npos);
  ASSERT_EQ(Run("piped.zrc -o three", &err), 0) << err;
  ExpectSameSet("one", "three");
}

struct BadFont {
  const char* script;  // "%S" stands for the Latin font, "%D" for a glyph dump of font 0
  int line;
  const char* message;
};

TEST_F(ZarrcFontTool, BadFontStatementsGiveTheirLineAndReason) {
  // A glyph dump to refer to.
  const ResourceSet good = Parse("LANGUAGE 1\nFONT 0 \"" + kSans + "\" 8\n");
  std::ofstream(Path("good.glyphs"), std::ios::binary)
      .write(reinterpret_cast<const char*>(good.fonts.at(0).record.data()),
             static_cast<std::streamsize>(good.fonts.at(0).record.size()));
  std::ofstream(Path("short.glyphs"), std::ios::binary) << "too short";
  const BadFont cases[] = {
      {"LANGUAGE 1\nFONT 0 \"%S\"", 2, "font 0 needs a size in pixels, found end of file"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 0", 2, "size 0 is out of range (1 to 255)"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 256", 2, "size 256 is out of range (1 to 255)"},
      {"LANGUAGE 1\nFONT 0 12", 2, "font 0 needs a font file name, found number 12"},
      {"LANGUAGE 1\nFONT -1 \"%S\" 12", 2, "font number -1 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 FACE", 2, "FACE needs a face index, found end of file"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 FACE 65536", 2, "face index 65536 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 FACE -1", 2, "face index -1 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 FACE 65535", 2, "font 0: cannot read face 65535 of "},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12\n FACE 0 FACE 1", 3, "FACE is given twice for font 0"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 EXTENDED EXTENDED", 2, "EXTENDED is given twice for font 0"},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12 FACE 3", 2, "font 0: cannot read face 3 of "},
      {"LANGUAGE 1\nFONT 0 \"missing.ttf\" 12", 2, "font 0: cannot read face 0 of "},
      {"LANGUAGE 1\nFONT 0 \"bad.zrc\" 12", 2, "font 0: cannot read face 0 of "},
      {"LANGUAGE 1\nFONT 0 \"%S\" 12\nFONT 0 \"%S\" 13", 3, "font 0 is already defined at line 2"},
      {"LANGUAGE 1\nFONT 1 GLYPHS", 2,
       "font 1 needs the glyph dump's file name, found end of file"},
      {"LANGUAGE 1\nFONT 1 GLYPHS \"none.glyphs\"", 2,
       "none.glyphs: cannot open: No such file or directory"},
      {"LANGUAGE 1\nFONT 1 GLYPHS \".\"", 2, "font 1: the glyph dump .: cannot read: Is a directory"},
      {"LANGUAGE 1\nFONT 1 GLYPHS \"short.glyphs\"", 2,
       "is not a sound font record: a record has at least 2057 bytes, this one 9"},
      {"LANGUAGE 1\nFONT 1 GLYPHS \"good.glyphs\" 12", 2, "expected a statement, found number 12"},
  };
  for (const BadFont& k : cases) {
    std::string script = k.script;
    for (size_t at; (at = script.find("%S")) != std::string::npos;) script.replace(at, 2, kSans);
    std::ofstream(Path("bad.zrc"), std::ios::trunc) << script;
    std::string err;
    EXPECT_EQ(Run("bad.zrc -o bad", &err), 1) << k.script;
    const std::string where = "bad.zrc:" + std::to_string(k.line) + ": ";
    EXPECT_EQ(err.rfind(where, 0), 0u) << k.script << "\n" << err;
    EXPECT_NE(err.find(k.message), std::string::npos) << k.script << "\n" << err;
    EXPECT_FALSE(std::filesystem::exists(Path("bad.zrf"))) << k.script;
  }
  // The good dump itself compiles, and to the record it holds.
  std::ofstream(Path("ok.zrc"), std::ios::trunc) << "LANGUAGE 1\nFONT 0 GLYPHS \"good.glyphs\"\n";
  std::string err;
  EXPECT_EQ(Run("ok.zrc -o ok", &err), 0) << err;
  const std::string zrf = ReadText(Path("ok.zrf"));
  EXPECT_EQ(zrf.substr(260),
            std::string(good.fonts.at(0).record.begin(), good.fonts.at(0).record.end()));
}

// Damaged font files: the dump names what is wrong, and a damaged record is refused as a glyph
// dump with the same reason.
struct DamagedFonts {
  const char* what;
  std::function<void(std::vector<uint8_t>* file, size_t record)> damage;
  const char* problem;
  bool recordDamage;  // the record itself is unsound (not only its place in the file)
};

TEST_F(ZarrcFontTool, DamagedFontFilesAreReportedAndDamagedRecordsRefused) {
  // Font 0 with the extended tables, a single record at 260.
  const ResourceSet set = Parse("LANGUAGE 3\nFONT 0 \"" + kSans + "\" 6 EXTENDED\n");
  const SetImage good = Build(set);
  const std::vector<uint8_t>& goodFonts = good.files[static_cast<int>(FileKind::Fonts)];
  ASSERT_EQ(GetU32(goodFonts, 256), 260u);
  const Record r(set.fonts.at(0).record);
  const size_t block = r.BlockSize();
  const size_t ext1Size = r.Ext1() + 4 * 28672;
  using File = std::vector<uint8_t>;
  const DamagedFonts cases[] = {
      {"record offset past the end", [](File* f, size_t) { PutU32(f, 256, 1u << 30); },
       "set.zrf: font 0: the record offset 1073741824 lies past the end of the file", false},
      {"record offset into the table", [](File* f, size_t) { PutU32(f, 256, 100); },
       "set.zrf: font 0: the record offset 100 points into the header or table", false},
      {"a header byte zarrc does not write", [](File* f, size_t) { (*f)[9] = 1; },
       "set.zrf: header bytes 4 to 255 are not all zero", false},
      {"record cut short", [](File* f, size_t at) { f->resize(at + 2000); },
       "set.zrf: font 0: a record has at least 2057 bytes, this one 2000", true},
      {"negative height", [](File* f, size_t at) { PutU32(f, at, 0xFFFFFFFF); },
       "set.zrf: font 0: the height -1 is negative", true},
      {"glyph block past the record", [](File* f, size_t at) { PutU32(f, at + 1028, 1u << 30); },
       "set.zrf: font 0: the glyph block of 1073741824 bytes runs past the end of the record",
       true},
      {"negative width", [](File* f, size_t at) { PutU32(f, at + 4 + 4 * 'A', 0xFFFFFFF0); },
       "set.zrf: font 0: U+0041 has the negative width -16", true},
      {"glyph outside its block",
       [block](File* f, size_t at) {
         PutU32(f, at + 1032 + 4 * 'A', static_cast<uint32_t>(block));
       },
       "set.zrf: font 0: the glyph of U+0041 (", true},
      {"extended tables cut short", [ext1Size](File* f, size_t at) { f->resize(at + ext1Size); },
       "set.zrf: font 0: the extended tables are cut short by the end of the record", true},
      {"extended block 1 past the record",
       [ext1Size](File* f, size_t at) { PutU32(f, at + ext1Size, 1u << 30); },
       "set.zrf: font 0: extended block 1 of 1073741824 bytes runs past the end of the record",
       true},
      {"last extended glyph past the record", [](File* f, size_t) { f->pop_back(); },
       "set.zrf: font 0: the glyph of U+F", true},
  };
  for (const DamagedFonts& k : cases) {
    SCOPED_TRACE(k.what);
    SetImage image = good;
    File& fonts = image.files[static_cast<int>(FileKind::Fonts)];
    k.damage(&fonts, 260);
    ResourceSet decoded;
    std::vector<Diagnostic> problems;
    DecodeSetImage(image, "set", &decoded, &problems);
    std::string all;
    for (const Diagnostic& d : problems) all += d.ToString() + "\n";
    EXPECT_NE(all.find(k.problem), std::string::npos) << all;
    if (!k.recordDamage) continue;
    // The record as a glyph dump is refused with the same reason.
    const File record(fonts.begin() + 260, fonts.end());
    std::ofstream(Path("damaged.glyphs"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));
    std::ofstream(Path("damaged.zrc"), std::ios::trunc)
        << "LANGUAGE 1\nFONT 0 GLYPHS \"damaged.glyphs\"\n";
    std::string err;
    EXPECT_EQ(Run("damaged.zrc -o damaged", &err), 1);
    const std::string reason =
        std::string(k.problem).substr(std::string("set.zrf: font 0: ").size());
    EXPECT_NE(err.find("is not a sound font record: " + reason), std::string::npos) << err;
  }
}

TEST_F(ZarrcFontTool, UndrawnCharactersAreWarnedAboutAndTheSetIsStillWritten) {
  std::ofstream(Path("greek.zrc")) << "LANGUAGE 1\nFONT 0 \"" << kSans
                                   << "\" 13\nSTRINGTABLE { 0 \"OK\" 5 \"\\u03a9\" }\n";
  std::string err;
  ASSERT_EQ(Run("greek.zrc -o greek", &err), 0) << err;
  EXPECT_EQ(err, "greek.zrc: warning: string 5 uses U+03A9, which no font of the set draws\n");
  EXPECT_FALSE(ReadText(Path("greek.zrs")).empty());
}

}  // namespace
