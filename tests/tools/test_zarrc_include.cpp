// INCLUDE in resource scripts: the included statements land in the same set, names inside an
// included script are taken from its own folder, and the mistakes a chain of scripts can hold
// (a missing file, a number defined in two files, a script that includes itself, an error deep
// in an included file) are reported with the file and line they stand in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/zarrc/ScriptParser.h"

namespace {

using namespace zar::rc;

class ZarrcInclude : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "zarrc_include_XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  bool Parse(const std::string& name, ResourceSet* set, Diagnostic* error) {
    return ParseScriptFile(dir_ + "/" + name, set, error);
  }

  std::string dir_;
};

TEST_F(ZarrcInclude, IncludedStatementsJoinTheSetAndNamesFollowTheIncludedFile) {
  Write("host.zrc",
        "LANGUAGE 1\n"
        "INCLUDE \"skin/skin.zrc\"\n"
        "STRINGTABLE { 100 \"host\" }\n");
  // skin.zrc names its neighbours by its own folder, not the host's.
  Write("skin/skin.zrc", "INCLUDE \"strings.zrc\"\nPICTURE 4 \"face.png\"\n");
  Write("skin/strings.zrc", "STRINGTABLE { 0 \"OK\" 1 \"Cancel\" }\n");
  std::filesystem::copy_file(std::string(ZAR_TEST_FIXTURE_DIR) + "/pictures/opaque.png",
                             dir_ + "/skin/face.png");
  ResourceSet set;
  Diagnostic error;
  ASSERT_TRUE(Parse("host.zrc", &set, &error)) << error.ToString();
  EXPECT_EQ(set.strings.at(0), u"OK");
  EXPECT_EQ(set.strings.at(1), u"Cancel");
  EXPECT_EQ(set.strings.at(100), u"host");
  ASSERT_EQ(set.pictures.count(4), 1u);
  EXPECT_GT(set.pictures.at(4).width, 0);
}

TEST_F(ZarrcInclude, MistakesAreReportedWhereTheyStand) {
  struct Case {
    const char* what;
    std::string host, other;  // host.zrc, and other.zrc beside it
    std::string file;         // the file the message names ("" for host.zrc)
    int line;             // -1: not checked
    const char* message;  // part of the message
  };
  const Case cases[] = {
      {"missing file", "LANGUAGE 1\n\nINCLUDE \"nowhere.zrc\"\n", "", "", 3, "nowhere.zrc: cannot open"},
      {"no file name", "LANGUAGE 1\nINCLUDE 5\n", "", "", 2, "INCLUDE needs a script file name"},
      {"number in two files", "LANGUAGE 1\nINCLUDE \"other.zrc\"\nSTRINGTABLE { 7 \"b\" }\n",
       "\n\nSTRINGTABLE { 7 \"a\" }\n", "", 3, "other.zrc:3"},
      {"number in two files, the second included", "LANGUAGE 1\nSTRINGTABLE { 7 \"b\" }\nINCLUDE \"other.zrc\"\n",
       "STRINGTABLE { 7 \"a\" }\n", "other.zrc", 1, "host.zrc:2"},
      {"error in the included file", "LANGUAGE 1\nINCLUDE \"other.zrc\"\n", "STRINGTABLE {\n  x\n}\n",
       "other.zrc", 2, "STRINGTABLE needs"},
      {"a script that includes itself", "LANGUAGE 1\nINCLUDE \"other.zrc\"\n", "INCLUDE \"other.zrc\"\n",
       "other.zrc", 1, "nests more than 16"},
      {"a folder", "LANGUAGE 1\nINCLUDE \".\"\n", "", "", 2, "cannot read"},
      {"an unclosed block does not continue in the includer", "LANGUAGE 1\nINCLUDE \"other.zrc\"\n}\n",
       "STRINGTABLE {\n", "other.zrc", -1, "is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("host.zrc", c.host);
    Write("other.zrc", c.other);
    ResourceSet set;
    Diagnostic error;
    EXPECT_FALSE(Parse("host.zrc", &set, &error));
    EXPECT_EQ(error.file, dir_ + "/" + (c.file.empty() ? std::string("host.zrc") : c.file));
    if (c.line >= 0) {
      EXPECT_EQ(error.line, c.line);
    }
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
  }
}

TEST_F(ZarrcInclude, TheSameFileMayBeIncludedTwiceWhenItDefinesNothingTwice) {
  // Nesting is limited, not repetition: a script of comments, or one LANGUAGE FOR a kind the
  // includer does not set, can stand in a chain more than once without a loop.
  Write("host.zrc", "LANGUAGE 1\nINCLUDE \"empty.zrc\"\nINCLUDE \"empty.zrc\"\n");
  Write("empty.zrc", "// nothing but a comment\n");
  ResourceSet set;
  Diagnostic error;
  EXPECT_TRUE(Parse("host.zrc", &set, &error)) << error.ToString();
}

}  // namespace
