// String lookup: the stored units as they are, and damaged string files that give no string
// instead of a read outside the file or the buffer.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/AppTestSupport.h"

namespace zar::apptest {
namespace {

constexpr unsigned short kUntouched = 0xA5A5;

using StringTest = AppTest;

TEST_F(StringTest, ReadsExactlyTheStoredCountOrTheBufferSize) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  // String 5 is "abcd" with its terminator: count 5.
  unsigned short buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), kUntouched);
  EXPECT_TRUE(app.GetString(5, buffer, 3));
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], 'b');
  EXPECT_EQ(buffer[2], 'c');
  EXPECT_EQ(buffer[3], kUntouched);  // no terminator of its own

  std::fill(std::begin(buffer), std::end(buffer), kUntouched);
  EXPECT_TRUE(app.GetString(5, buffer, 8));
  EXPECT_EQ(U16(buffer), u"abcd");
  EXPECT_EQ(buffer[5], kUntouched);
}

TEST_F(StringTest, TextsEndAtTheirFirstZeroAndAbsentOnesAreEmpty) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  const std::pair<int, std::u16string> cases[] = {
      {0, u"OK"},        {1, u"Cancel"}, {2, u""},  // table entry -1
      {4, u""},          {6, u"before"}, {7, u"Grüße 𝄞"},
      {1000, u""},  // past the end of the table
      {-1, u""},         {INT_MIN, u""},
  };
  for (const auto& [id, text] : cases) {
    ZARString s = app.GetString(id);
    EXPECT_EQ(U16(s), text) << id;
    EXPECT_EQ(s.GetLength(), static_cast<int>(text.size())) << id;
  }
  unsigned short buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
  EXPECT_FALSE(app.GetString(2, buffer, 4));
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(StringTest, BufferOfNoUnitsIsNeverWritten) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  unsigned short buffer[2] = {kUntouched, kUntouched};
  for (int size : {0, -1, INT_MIN}) {
    EXPECT_FALSE(app.GetString(0, buffer + 1, size)) << size;
    EXPECT_FALSE(app.GetString(2, buffer + 1, size)) << size;
    EXPECT_EQ(buffer[0], kUntouched);
    EXPECT_EQ(buffer[1], kUntouched);
  }
  EXPECT_FALSE(app.GetString(0, nullptr, 10));
}

TEST_F(StringTest, LibraryStringsComeFromTheApplicationWhileItExists) {
  {
    TestApp app(ZARString(W(u"App")), "zr/app_good");
    ZARString text;
    EXPECT_TRUE(text.LoadStringA(1));
    EXPECT_EQ(U16(text), u"Cancel");
    EXPECT_FALSE(text.LoadStringA(2));
  }
  ZARString text;
  EXPECT_FALSE(text.LoadStringA(1));
}

TEST_F(StringTest, LookupsFromSeveralThreadsEachGetTheirString) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  const std::pair<int, std::u16string> expected[] = {
      {0, u"OK"}, {1, u"Cancel"}, {5, u"abcd"}, {7, u"Grüße 𝄞"}};
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const auto& [id, text] = expected[(t + i) % 4];
        if (U16(app.GetString(id)) != text) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// A string file built byte by byte: the 256-byte header, a table of entries, then records.
class ZrsBytes {
 public:
  explicit ZrsBytes(int32_t language = 1) : bytes_(256, 0) { Put32(0, static_cast<uint32_t>(language)); }
  ZrsBytes& Entries(std::initializer_list<uint32_t> entries) {
    for (uint32_t e : entries) Append32(e);
    return *this;
  }
  // A record at the current end: the unused field, the count, the units (as given).
  ZrsBytes& Record(int32_t count, const std::u16string& units) {
    Append32(0);
    Append32(static_cast<uint32_t>(count));
    for (char16_t u : units) {
      bytes_.push_back(static_cast<unsigned char>(u));
      bytes_.push_back(static_cast<unsigned char>(u >> 8));
    }
    return *this;
  }
  ZrsBytes& Truncate(size_t size) {
    bytes_.resize(size);
    return *this;
  }
  uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  void Put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
  void Append32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  std::vector<unsigned char> bytes_;
};

struct StringFileCase {
  const char* what;
  std::function<std::vector<unsigned char>()> file;  // null: the zarrc-made app_good.zrs
  int id;
  int maxUnits;
  bool found;
  std::u16string units;  // what the buffer form copies (found) …
  std::u16string text;   // … and what GetString(int) returns
};

// Damaged string files give false and an empty string; the two good ones (zarrc-made, and a
// record without its terminator) give exactly what they store.
TEST_F(StringTest, MalformedStringFilesGiveNoString) {
  const uint32_t table1 = 256 + 4;  // where the first record starts behind a 1-entry table
  const StringFileCase cases[] = {
      {"good file", nullptr, 1, 10, true, std::u16string(u"Cancel") + u'\0', u"Cancel"},
      {"good file, negative id", nullptr, -5, 10, false, u"", u""},
      {"good file, id far past the table", nullptr, 0x3FFFFFFF, 10, false, u"", u""},
      {"no terminator stored", [&] { return ZrsBytes().Entries({table1}).Record(3, u"abc").bytes(); },
       0, 10, true, u"abc", u"abc"},
      {"file shorter than its header", [&] { return ZrsBytes().Truncate(100).bytes(); }, 0, 10,
       false, u"", u""},
      {"table entry past the end",
       [&] { return ZrsBytes().Entries({table1}).Record(2, u"a\0").bytes(); }, 100, 10, false,
       u"", u""},
      {"table entry cut short", [&] { return ZrsBytes().Entries({table1}).Truncate(258).bytes(); },
       0, 10, false, u"", u""},
      {"record offset past the end", [&] { return ZrsBytes().Entries({100000}).bytes(); }, 0, 10,
       false, u"", u""},
      {"record offset just below -1", [&] { return ZrsBytes().Entries({0xFFFFFFFEu}).bytes(); }, 0,
       10, false, u"", u""},
      {"record header cut short",
       [&] { return ZrsBytes().Entries({table1}).Record(2, u"a\0").Truncate(table1 + 6).bytes(); },
       0, 10, false, u"", u""},
      {"negative count", [&] { return ZrsBytes().Entries({table1}).Record(-1, u"ab\0").bytes(); }, 0,
       10, false, u"", u""},
      {"most negative count",
       [&] { return ZrsBytes().Entries({table1}).Record(INT32_MIN, u"ab\0").bytes(); }, 0, 10, false,
       u"", u""},
      {"huge count", [&] { return ZrsBytes().Entries({table1}).Record(0x7FFFFFFF, u"ab\0").bytes(); },
       0, 10, false, u"", u""},
      {"count runs past the file",
       [&] { return ZrsBytes().Entries({table1}).Record(5, u"ab\0").bytes(); }, 0, 10, false, u"",
       u""},
      {"count runs past the file, small buffer",
       [&] { return ZrsBytes().Entries({table1}).Record(5, u"ab\0").bytes(); }, 0, 2, false, u"",
       u""},
      {"count of no units", [&] { return ZrsBytes().Entries({table1}).Record(0, u"").bytes(); }, 0,
       10, false, u"", u""},
      // At the limits: units that end exactly at the end of the file, and one unit more.
      {"units end with the file",
       [&] { return ZrsBytes().Entries({table1}).Record(3, std::u16string(u"ab\0", 3)).bytes(); },
       0, 10, true,
       std::u16string(u"ab") + u'\0', u"ab"},
      {"one unit past the file",
       [&] { return ZrsBytes().Entries({table1}).Record(4, std::u16string(u"ab\0", 3)).bytes(); },
       0, 10, false, u"", u""},
      {"record header ends with the file",
       [&] { return ZrsBytes().Entries({table1}).Record(0, u"").bytes(); }, 0, 10, false, u"", u""},
      // Offsets into the header or into the table itself, which hold no record.
      {"record offset into the header",
       [&] { return ZrsBytes().Entries({8}).Record(2, u"a\0").bytes(); }, 0, 10, false, u"", u""},
      {"record offset onto its own table entry",
       [&] { return ZrsBytes().Entries({256}).Record(2, u"a\0").bytes(); }, 0, 10, false, u"",
       u""},
      {"record offset on the table's last byte",
       [&] { return ZrsBytes().Entries({table1 - 1}).Record(2, u"a\0").bytes(); }, 0, 10, false,
       u"", u""},
  };
  const std::string name = CopyFixture("app_good", "set");
  const std::string zrs = PathOf(name, ".zrs");
  const std::vector<unsigned char> good = [&] {
    std::ifstream in(zrs, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }();
  TestApp app(ZARString(W(u"App")), name.c_str());
  ASSERT_TRUE(Boxes().empty());
  // The string file is opened afresh by every lookup, so each case replaces it.
  for (const StringFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(zrs, c.file ? c.file() : good);
    std::vector<unsigned short> buffer(static_cast<size_t>(c.maxUnits) + 1, kUntouched);
    EXPECT_EQ(app.GetString(c.id, buffer.data(), c.maxUnits), c.found);
    if (c.found) {
      EXPECT_EQ(std::u16string(buffer.begin(), buffer.begin() + static_cast<long>(c.units.size())),
                c.units);
    } else {
      EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_EQ(buffer[static_cast<size_t>(c.maxUnits)], kUntouched);
    EXPECT_EQ(U16(app.GetString(c.id)), c.text);
  }
}

// A record longer than the 10000-unit buffer, without any 0: the text is what was read.
TEST_F(StringTest, LongRecordWithoutTerminatorIsCutAtTheBuffer) {
  const std::string name = CopyFixture("app_good", "set");
  TestApp app(ZARString(W(u"App")), name.c_str());
  WriteBytes(PathOf(name, ".zrs"),
             ZrsBytes().Entries({260}).Record(12000, std::u16string(12000, u'x')).bytes());
  ZARString text = app.GetString(0);
  EXPECT_EQ(text.GetLength(), 10000);
  EXPECT_EQ(text.Find(static_cast<unsigned short>('y')), -1);
  EXPECT_EQ(text[9999], 'x');
}

}  // namespace
}  // namespace zar::apptest
