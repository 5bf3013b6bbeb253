// Chunk records: lengths, nesting and skipping on files and memory, and malformed headers from
// outside.
#include "StreamTestSupport.h"
#include "stream/ZARChunk.h"

namespace zar::streamtest {
namespace {

TEST(ZARChunk, AChunkWithTenContentBytesHasLength16AndTheReaderEndsAtItsEnd) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteInt(-1);  // the chunk starts at 6
  {
    ZARWriteChunk chunk(&s, 7);
    const unsigned char content[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    s.Write(content, 10);
  }
  s.WriteShort(9);
  EXPECT_EQ(WrittenBytes(s), (Bytes{2, 0, 0xFF, 0xFF, 0xFF, 0xFF,          // the int
                                    7, 0, 16, 0, 0, 0,                      // the header
                                    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,          // the content
                                    1, 0, 9, 0}));
  s.Seek(6, 0);
  {
    ZARReadChunk chunk(&s);
    EXPECT_TRUE(chunk.IsValid());
    EXPECT_EQ(chunk.GetChunkID(), 7);
    EXPECT_EQ(chunk.GetChunkSize(), 16);
    unsigned char three[3];
    s.Read(three, 3);
    EXPECT_FALSE(chunk.EndOfChunk());
  }
  EXPECT_EQ(s.Tell(), 6 + 16);
  short v = 0;
  EXPECT_TRUE(s.ReadShort(v));
  EXPECT_EQ(v, 9);
}

// outer(1) { int 10, inner(2) { string "x" }, inner(3) { } }, then a bool.
void WriteNested(ZARStream& s) {
  ZARWriteChunk outer(&s, 1);
  s.WriteInt(10);
  {
    ZARWriteChunk inner(&s, 2);
    s.WriteString(W(u"x"));
  }
  { ZARWriteChunk empty(&s, 3); }
}

// Reads the nested chunks, skipping the inner chunk 2 unread.
std::string ReadNested(ZARStream& s) {
  std::string seen;
  {
    ZARReadChunk outer(&s);
    seen += "outer " + std::to_string(outer.GetChunkID()) + " size " +
            std::to_string(outer.GetChunkSize()) + ";";
    int v = 0;
    if (s.ReadInt(v)) seen += "int " + std::to_string(v) + ";";
    while (!outer.EndOfChunk()) {
      ZARReadChunk inner(&s);
      seen += "inner " + std::to_string(inner.GetChunkID()) + " size " +
              std::to_string(inner.GetChunkSize()) + ";";
    }
  }
  bool b = false;
  if (s.ReadBool(b)) seen += b ? "true" : "false";
  return seen;
}

const char kNestedSeen[] = "outer 1 size 34;int 10;inner 2 size 16;inner 3 size 6;true";

TEST(ZARChunk, NestedChunksOnMemoryCoverTheirInnerChunksAndCanBeSkipped) {
  ZARStream s(StreamMemoryWrite, nullptr);
  WriteNested(s);
  s.WriteBool(true);
  s.MakeMemoryRead();
  EXPECT_EQ(ReadNested(s), kNestedSeen);
  EXPECT_TRUE(s.EndOfFile());
}

using ZARChunkFile = ScratchTest;

TEST_F(ZARChunkFile, NestedChunksOnAFileReadBackTheSame) {
  const std::string path = Path("nested.bin");
  {
    ZARStream s(StreamFileWrite, W(path));
    WriteNested(s);
    s.WriteBool(true);
  }
  ZARStream s(StreamFileRead, W(path));
  EXPECT_EQ(ReadNested(s), kNestedSeen);
  EXPECT_TRUE(s.EndOfFile());
}

TEST_F(ZARChunkFile, AnEmptyChunkAtTheEndOfAFileStillGetsItsLength) {
  const std::string path = Path("tail.bin");
  {
    ZARStream s(StreamFileWriteRaw, W(path));
    ZARWriteChunk chunk(&s, 5);
  }
  EXPECT_EQ(ReadFileBytes(path), (Bytes{5, 0, 6, 0, 0, 0}));
}

TEST(ZARChunk, RewindAndGetNextChunkIDLetTheNextReaderSeeTheHeaderAgain) {
  ZARStream s(StreamMemoryWrite, nullptr);
  { ZARWriteChunk chunk(&s, 0x1234); }
  s.MakeMemoryRead();
  EXPECT_EQ(s.GetNextChunkID(), 0x1234);
  EXPECT_EQ(s.Tell(), 0);
  ZARReadChunk first(&s);
  first.Rewind();
  ZARReadChunk again(&s);
  EXPECT_EQ(again.GetChunkID(), 0x1234);
  EXPECT_EQ(again.GetChunkSize(), 6);
}

// Chunks from another program: a reader loop over them always advances, never leaves the
// enclosing chunk, and sees each bad header as malformed.
TEST(ZARChunk, MalformedHeadersAreReportedAndTheReaderStillAdvances) {
  struct Case {
    const char* name;
    Bytes stored;  // read as one chunk at offset 0
    int endsAt;    // where the reader leaves the stream
  } cases[] = {
      {"length 0", {1, 0, 0, 0, 0, 0, 9, 9}, 6},
      {"length 5, shorter than the header", {1, 0, 5, 0, 0, 0, 9, 9}, 6},
      {"negative length", {1, 0, 0xF0, 0xFF, 0xFF, 0xFF, 9, 9}, 6},
      {"length past the end", {1, 0, 100, 0, 0, 0, 9, 9}, 8},
      {"largest length", {1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 9, 9}, 8},
      {"header cut short", {1, 0, 8, 0}, 4},
      {"no header", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL block = BlockOf(c.stored);
    {
      ZARStream s(StreamMemoryRead, block);
      {
        ZARReadChunk chunk(&s);
        EXPECT_FALSE(chunk.IsValid());
        EXPECT_TRUE(chunk.EndOfChunk());
        EXPECT_EQ(chunk.GetChunkSize(), c.endsAt);
      }
      EXPECT_EQ(s.Tell(), c.endsAt);
    }
    GlobalFree(block);
  }
}

TEST(ZARChunk, AnInnerChunkThatClaimsToRunPastItsParentEndsWithTheParent) {
  const Bytes stored{1, 0, 20, 0, 0, 0,       // outer: 20 bytes
                     2, 0, 50, 0, 0, 0,       // inner claims 50
                     0, 0, 0, 0, 0, 0, 0, 0,  // the rest of the outer chunk
                     0, 0, 1};                // a bool after the outer chunk
  HGLOBAL block = BlockOf(stored);
  {
    ZARStream s(StreamMemoryRead, block);
    {
      ZARReadChunk outer(&s);
      EXPECT_TRUE(outer.IsValid());
      int inners = 0;
      while (!outer.EndOfChunk()) {
        ZARReadChunk inner(&s);
        EXPECT_FALSE(inner.IsValid());
        EXPECT_EQ(inner.GetChunkSize(), 14);
        ++inners;
      }
      EXPECT_EQ(inners, 1);
      EXPECT_EQ(s.Tell(), 20);
    }
    bool b = false;
    EXPECT_TRUE(s.ReadBool(b));
    EXPECT_TRUE(b);
  }
  GlobalFree(block);
}

// At the limits: an inner chunk that ends exactly where its parent ends is whole, one byte more
// is not; a chunk that ends exactly at the end of the data is whole, one byte more is not.
TEST(ZARChunk, ChunksEndingExactlyAtTheirParentsOrTheDataEndAreWhole) {
  struct Case {
    const char* name;
    int innerLength;  // 0: no parent, one chunk of outerLength over 8 bytes of data
    int outerLength;
    bool valid;      // of the inner chunk (or of the single chunk)
    int innerEndsAt;
  } cases[] = {
      {"inner ends with its parent", 14, 20, true, 20},
      {"inner one byte past its parent", 15, 20, false, 20},
      {"inner one byte short of its parent", 13, 20, true, 19},
      {"chunk ends with the data", 0, 8, true, 8},
      {"chunk one byte past the data", 0, 9, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stored;
    if (c.innerLength) {
      stored = {1, 0, static_cast<unsigned char>(c.outerLength), 0, 0, 0,
                2, 0, static_cast<unsigned char>(c.innerLength), 0, 0, 0};
      stored.resize(static_cast<size_t>(c.outerLength), 0x55);
      stored.insert(stored.end(), {0, 0, 1});  // a bool after the outer chunk
    } else {
      stored = {1, 0, static_cast<unsigned char>(c.outerLength), 0, 0, 0, 9, 9};
    }
    HGLOBAL block = BlockOf(stored);
    {
      ZARStream s(StreamMemoryRead, block);
      if (c.innerLength) {
        {
          ZARReadChunk outer(&s);
          EXPECT_TRUE(outer.IsValid());
          {
            ZARReadChunk inner(&s);
            EXPECT_EQ(inner.IsValid(), c.valid);
            EXPECT_EQ(inner.GetChunkSize(), c.innerEndsAt - 6);
          }
          EXPECT_EQ(s.Tell(), c.innerEndsAt);
        }
        EXPECT_EQ(s.Tell(), c.outerLength);
        bool b = false;
        EXPECT_TRUE(s.ReadBool(b));
        EXPECT_TRUE(b);
      } else {
        {
          ZARReadChunk chunk(&s);
          EXPECT_EQ(chunk.IsValid(), c.valid);
          EXPECT_EQ(chunk.GetChunkSize(), c.innerEndsAt);
        }
        EXPECT_EQ(s.Tell(), c.innerEndsAt);
      }
    }
    GlobalFree(block);
  }
}

TEST(ZARChunk, AReaderLoopOverZerosEndsAtTheEndOfTheData) {
  HGLOBAL block = BlockOf(Bytes(64, 0));
  {
    ZARStream s(StreamMemoryRead, block);
    int chunks = 0;
    while (!s.EndOfFile() && chunks < 100) {
      ZARReadChunk chunk(&s);
      ++chunks;
    }
    EXPECT_TRUE(s.EndOfFile());
    EXPECT_LT(chunks, 100);
    EXPECT_EQ(s.Tell(), 64);
  }
  GlobalFree(block);
}

TEST(ZARChunk, ReadersReportTheirPositionToTheProgressDisplay) {
  static std::string log;
  static struct : ZARProgressDisplay {
    void InitProgressBar(float, int) override { log += "init;"; }
    void UpdateProgressBar(float position) override {
      log += std::to_string(static_cast<int>(position)) + ";";
    }
    void EndProgressBar() override { log += "end;"; }
  } display;
  log.clear();
  ZARSetProgressDisplayLookup([]() -> ZARProgressDisplay* { return &display; });
  {
    ZARStream s(StreamMemoryWrite, nullptr);
    { ZARWriteChunk chunk(&s, 1); s.WriteInt(1); }
    s.MakeMemoryRead();
    s.SetProgressMonitor(true, 12);
    { ZARReadChunk chunk(&s); }
  }
  ZARSetProgressDisplayLookup(nullptr);
  EXPECT_EQ(log, "init;6;12;end;");
}

}  // namespace
}  // namespace zar::streamtest
