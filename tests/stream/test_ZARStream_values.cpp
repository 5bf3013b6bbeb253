// Typed values and strings: their stored bytes, and round trips through every medium and both
// byte orders.
#include <climits>
#include <functional>

#include "StreamTestSupport.h"

namespace zar::streamtest {
namespace {

struct ValueCase {
  const char* name;
  std::function<bool(ZARStream&)> write;
  std::function<bool(ZARStream&)> readBack;  // reads the value and compares it
  Bytes stored;                              // the bytes in the library's own order
};

std::vector<ValueCase> Cases() {
  return {
      {"bool true", [](ZARStream& s) { return s.WriteBool(true); },
       [](ZARStream& s) { bool v = false; return s.ReadBool(v) && v; }, {0, 0, 1}},
      {"bool false", [](ZARStream& s) { return s.WriteBool(false); },
       [](ZARStream& s) { bool v = true; return s.ReadBool(v) && !v; }, {0, 0, 0}},
      {"short", [](ZARStream& s) { return s.WriteShort(-2); },
       [](ZARStream& s) { short v = 0; return s.ReadShort(v) && v == -2; }, {1, 0, 0xFE, 0xFF}},
      {"int 5", [](ZARStream& s) { return s.WriteInt(5); },
       [](ZARStream& s) { int v = 0; return s.ReadInt(v) && v == 5; }, {2, 0, 5, 0, 0, 0}},
      {"int min", [](ZARStream& s) { return s.WriteInt(INT_MIN); },
       [](ZARStream& s) { int v = 0; return s.ReadInt(v) && v == INT_MIN; },
       {2, 0, 0, 0, 0, 0x80}},
      {"float", [](ZARStream& s) { return s.WriteFloat(1.5f); },
       [](ZARStream& s) { float v = 0; return s.ReadFloat(v) && v == 1.5f; },
       {3, 0, 0, 0, 0xC0, 0x3F}},
      {"double", [](ZARStream& s) { return s.WriteDouble(-0.25); },
       [](ZARStream& s) { double v = 0; return s.ReadDouble(v) && v == -0.25; },
       {4, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0xBF}},
      {"point", [](ZARStream& s) { return s.WritePoint(ZARPoint(1, -1)); },
       [](ZARStream& s) { ZARPoint v(0, 0); return s.ReadPoint(v) && v == ZARPoint(1, -1); },
       {5, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"size", [](ZARStream& s) { return s.WriteSize(ZARSize(640, 480)); },
       [](ZARStream& s) { ZARSize v(0, 0); return s.ReadSize(v) && v == ZARSize(640, 480); },
       {6, 0, 0x80, 2, 0, 0, 0xE0, 1, 0, 0}},
      {"rect", [](ZARStream& s) { return s.WriteRect(ZARRect(1, 2, 3, 4)); },
       [](ZARStream& s) {
         ZARRect v(0, 0, 0, 0);
         return s.ReadRect(v) && v == ZARRect(1, 2, 3, 4);
       },
       {7, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
      {"colour: red, green, blue", [](ZARStream& s) { return s.WriteColor(CLR(0x11, 0x22, 0x33)); },
       [](ZARStream& s) {
         CLR v(0, 0, 0);
         return s.ReadColor(v) && v == CLR(0x11, 0x22, 0x33);
       },
       {8, 0, 0x11, 0x22, 0x33}},
      {"string ab", [](ZARStream& s) { return s.WriteString(W(u"ab")); },
       [](ZARStream& s) {
         unsigned short v[8] = {};
         return s.ReadString(v, 8) && v[0] == 'a' && v[1] == 'b' && v[2] == 0;
       },
       {9, 0, 3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}},
      {"empty string", [](ZARStream& s) { return s.WriteString(W(u"")); },
       [](ZARStream& s) {
         unsigned short v[2] = {1, 1};
         return s.ReadString(v, 2) && v[0] == 0 && v[1] == 1;
       },
       {9, 0, 1, 0, 0, 0, 0, 0}},
      {"string beyond the basic plane", [](ZARStream& s) { return s.WriteString(W(u"\U0001F600")); },
       [](ZARStream& s) {
         unsigned short v[4] = {};
         return s.ReadString(v, 4) && v[0] == 0xD83D && v[1] == 0xDE00 && v[2] == 0;
       },
       {9, 0, 3, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
      {"8-bit string", [](ZARStream& s) { return s.WriteSBCSString("hi"); },
       [](ZARStream& s) {
         char v[8] = {};
         return s.ReadSBCSString(v, 8) && std::string(v) == "hi";
       },
       {9, 0, 3, 0, 0, 0, 'h', 'i', 0}},
  };
}

TEST(ZARStreamValues, EachValueIsStoredAsItsTagAndItsBytes) {
  for (const ValueCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ZARStream s(StreamMemoryWrite, nullptr);
    ASSERT_TRUE(c.write(s));
    EXPECT_EQ(WrittenBytes(s), c.stored);
  }
}

enum class Medium { Memory, File, CreateFile, ForeignOrder };

class ZARStreamRoundTrip : public ScratchTest, public ::testing::WithParamInterface<Medium> {};

TEST_P(ZARStreamRoundTrip, EveryValueReadsBackAsWritten) {
  const std::vector<ValueCase> cases = Cases();
  const std::string path = Path("values.bin");
  ZARStream reader;
  ZARStream writer;
  switch (GetParam()) {
    case Medium::Memory:
      writer.Init(StreamMemoryWrite, nullptr);
      break;
    case Medium::File:
      writer.Init(StreamFileWrite, W(path));
      break;
    case Medium::CreateFile:
      writer.Init(StreamFileCreate, W(path));
      break;
    case Medium::ForeignOrder:
      // A file of the other byte order: its first byte is not the marker, and a stream that
      // updates it writes every number reversed, as that platform would have.
      WriteFileBytes(path, {0});
      writer.Init(StreamFileUpdate, W(path));
      writer.Seek(0, 2);
      break;
  }
  ASSERT_TRUE(writer.IsInitialized());
  for (const ValueCase& c : cases) ASSERT_TRUE(c.write(writer)) << c.name;

  switch (GetParam()) {
    case Medium::Memory:
      writer.MakeMemoryRead();
      reader = std::move(writer);
      break;
    case Medium::CreateFile:
      writer.Seek(1, 0);  // the same stream reads what it wrote, after the marker
      reader = std::move(writer);
      break;
    default:
      writer.CloseFile();
      reader.Init(StreamFileRead, W(path));
      break;
  }
  for (const ValueCase& c : cases) EXPECT_TRUE(c.readBack(reader)) << c.name;
  EXPECT_TRUE(reader.EndOfFile());
}

std::string MediumName(const ::testing::TestParamInfo<Medium>& info) {
  static const char* const names[] = {"Memory", "File", "CreateFile", "ForeignOrder"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Media, ZARStreamRoundTrip,
                         ::testing::Values(Medium::Memory, Medium::File, Medium::CreateFile,
                                           Medium::ForeignOrder),
                         MediumName);

using ZARStreamByteOrder = ScratchTest;

TEST_F(ZARStreamByteOrder, AMarkedFileBeginsWithTheMarkerAndReadsBackUnchanged) {
  const std::string path = Path("marked.bin");
  {
    ZARStream s(StreamFileWrite, W(path));
    ASSERT_TRUE(s.WriteInt(5));
  }
  EXPECT_EQ(ReadFileBytes(path), (Bytes{255, 2, 0, 5, 0, 0, 0}));
  ZARStream s(StreamFileRead, W(path));
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_EQ(v, 5);
}

TEST_F(ZARStreamByteOrder, AFileWithoutTheMarkerHasItsNumbersReversedButNotItsCharacters) {
  const std::string path = Path("foreign.bin");
  WriteFileBytes(path, {0,                         // not the marker
                        0, 2, 0, 0, 0, 5,          // int 5, most significant byte first
                        0, 9, 0, 0, 0, 2, 'a', 0, 0, 0});  // string "a": count reversed only
  ZARStream s(StreamFileRead, W(path));
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_EQ(v, 5);
  unsigned short text[4] = {};
  EXPECT_TRUE(s.ReadString(text, 4));
  EXPECT_EQ(text[0], 'a');
  EXPECT_EQ(text[1], 0);
}

TEST_F(ZARStreamByteOrder, UpdatingAFileOfTheOtherOrderWritesNumbersInItsOrder) {
  const std::string path = Path("foreign-update.bin");
  WriteFileBytes(path, {0});
  {
    ZARStream s(StreamFileUpdate, W(path));
    s.Seek(0, 2);
    s.WriteInt(5);
  }
  EXPECT_EQ(ReadFileBytes(path), (Bytes{0, 0, 2, 0, 0, 0, 5}));
}

TEST_F(ZARStreamByteOrder, ARawReaderTakesTheMarkerForData) {
  const std::string path = Path("raw.bin");
  WriteFileBytes(path, {255, 2, 0});
  ZARStream s(StreamFileReadRaw, W(path));
  unsigned char first = 0;
  EXPECT_EQ(s.Read(&first, 1), 1);
  EXPECT_EQ(first, 255);
}

TEST(ZARStreamValues, AWrongTagFailsAndStaysConsumed) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteFloat(2.0f);
  s.MakeMemoryRead();
  int v = 7;
  EXPECT_FALSE(s.ReadInt(v));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(s.Tell(), 2);
}

TEST(ZARStreamValues, AnyStoredBoolByteOtherThanZeroReadsAsTrue) {
  const Bytes stored{0, 0, 7};
  HGLOBAL block = BlockOf(stored);
  {
    ZARStream s(StreamMemoryRead, block);
    bool v = false;
    EXPECT_TRUE(s.ReadBool(v));
    EXPECT_TRUE(v);
  }
  GlobalFree(block);
}

TEST(ZARStreamValues, AShortBufferReadsItsPartAndTheStreamMovesPastTheWholeString) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteString(W(u"abcd"));  // count 5
  s.WriteInt(9);
  s.MakeMemoryRead();
  unsigned short buffer[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  EXPECT_TRUE(s.ReadString(buffer, 2));
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], 'b');
  EXPECT_EQ(buffer[2], 0xFFFF);  // not terminated: the caller's part
  EXPECT_EQ(s.Tell(), 6 + 10);
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_EQ(v, 9);
}

// Stored strings from another program: every bad count fails without a transfer, and leaves
// the position where the next read can go on (or at the end of the data).
TEST(ZARStreamValues, MalformedStringsFailCleanly) {
  struct Case {
    const char* name;
    Bytes stored;
    bool wide;
    int position;  // after the failed read
  } cases[] = {
      {"negative count", {9, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0}, true, 6},
      {"count past the end", {9, 0, 16, 0, 0, 0, 'a', 0, 0, 0}, true, 10},
      {"huge count", {9, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, true, 8},
      {"count cut short", {9, 0, 3, 0}, true, 4},
      {"wrong tag", {2, 0, 3, 0, 0, 0}, true, 2},
      {"no tag at all", {9}, true, 1},
      {"8-bit, negative count", {9, 0, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 0}, false, 6},
      {"8-bit, count past the end", {9, 0, 9, 0, 0, 0, 'a', 0}, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL block = BlockOf(c.stored);  // exactly the stored bytes: ASan sees any overread
    {
      ZARStream s(StreamMemoryRead, block);
      unsigned short wide[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
      char narrow[4] = {'x', 'x', 'x', 'x'};
      EXPECT_FALSE(c.wide ? s.ReadString(wide, 4) : s.ReadSBCSString(narrow, 4));
      EXPECT_EQ(wide[0], 0xAAAA);
      EXPECT_EQ(narrow[0], 'x');
      EXPECT_EQ(s.Tell(), c.position);
    }
    GlobalFree(block);
  }
}

}  // namespace
}  // namespace zar::streamtest
