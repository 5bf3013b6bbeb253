// Memory streams: block growth, reads bounded by the block, and who owns which block.
#include <climits>

#include "StreamTestSupport.h"

namespace zar::streamtest {
namespace {

TEST(ZARStreamMemory, ANewWritingStreamOwnsAnEmptyBlockOf0x4000Bytes) {
  ZARStream s(StreamMemoryWrite, nullptr);
  ASSERT_TRUE(s.IsInitialized());
  EXPECT_TRUE(s.IsMemoryStream());
  EXPECT_TRUE(s.IsEmptyMemoryStream());
  EXPECT_EQ(GlobalSize(const_cast<void*>(s.GetReadMemoryPtr())), 0x4000u);
}

TEST(ZARStreamMemory, GrowthAddsWholeStepsAndKeepsTheBytesWritten) {
  struct Case {
    int step;       // 0: the default
    int written;
    size_t blockSize;
  } cases[] = {
      {0, 0x3FFF, 0x4000},
      {0, 0x4000, 0x8000},  // reaching the capacity grows it too
      {0, 0x4001, 0x8000},
      {0, 0x8000, 0xC000},
      {0x100, 0x4001, 0x4100},
      {-5, 0x4001, 0x8000},  // a step <= 0 is the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ZARStream s(StreamMemoryWrite, nullptr);
    if (c.step) s.GrowBy(c.step);
    Bytes data(static_cast<size_t>(c.written));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    // In two writes, so that the first block's bytes must survive the growth.
    const int first = c.written / 2;
    ASSERT_EQ(s.Write(data.data(), first), first);
    ASSERT_EQ(s.Write(data.data() + first, c.written - first), c.written - first);
    EXPECT_EQ(GlobalSize(const_cast<void*>(s.GetReadMemoryPtr())), c.blockSize);
    EXPECT_EQ(s.MakeMemoryRead(), c.written);
    Bytes back(data.size());
    EXPECT_EQ(s.Read(back.data(), c.written), c.written);
    EXPECT_EQ(back, data);
  }
}

TEST(ZARStreamMemory, AGrowthThatCannotBeMadeKeepsTheOldBlockAndWritesNothing) {
  ZARStream s(StreamMemoryWrite, nullptr);
  ASSERT_TRUE(s.WriteInt(42));
  const void* block = s.GetReadMemoryPtr();
  ASSERT_TRUE(s.Seek(INT_MAX - 2, 0));
  const char more[8] = {};
  EXPECT_FALSE(s.WriteOK(more, 8));  // the block would pass 2 GiB
  EXPECT_EQ(s.GetReadMemoryPtr(), block);
  s.GrowBy(INT_MAX);
  ASSERT_TRUE(s.Seek(0x4000, 0));
  EXPECT_FALSE(s.WriteOK(more, 8));  // one step would pass 2 GiB
  EXPECT_EQ(s.GetReadMemoryPtr(), block);
  s.Seek(0, 0);
  s.MakeMemoryRead();
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_EQ(v, 42);
}

TEST(ZARStreamMemory, ReadsOfAHandedInBlockStopAtItsEnd) {
  const Bytes stored{2, 0, 1, 2};  // an int cut short
  HGLOBAL block = BlockOf(stored);
  {
    ZARStream s(StreamMemoryRead, block);
    EXPECT_FALSE(s.EndOfFile());
    int v = 0;
    EXPECT_FALSE(s.ReadInt(v));
    EXPECT_TRUE(s.EndOfFile());
    unsigned char byte;
    EXPECT_EQ(s.Read(&byte, 1), 0);
    s.Seek(-100, 1);  // refused: before the start
    EXPECT_EQ(s.Tell(), 4);
    s.Seek(1000, 0);
    EXPECT_EQ(s.Read(&byte, 1), 0);
  }
  // The caller's block is left alone.
  EXPECT_EQ(GlobalSize(block), stored.size());
  EXPECT_EQ(BlockBytes(block, stored.size()), stored);
  GlobalFree(block);
}

TEST(ZARStreamMemory, ReadingAnOwnBlockStopsAtTheBytesWrittenNotAtTheBlockEnd) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteShort(3);
  EXPECT_EQ(s.MakeMemoryRead(), 4);
  unsigned char bytes[8];
  EXPECT_EQ(s.Read(bytes, 8), 4);
  EXPECT_TRUE(s.EndOfFile());
}

TEST(ZARStreamMemory, DirectionsTheTypeDoesNotAllowTransferNothing) {
  ZARStream writer(StreamMemoryWrite, nullptr);
  unsigned char byte = 1;
  EXPECT_EQ(writer.Read(&byte, 1), 0);
  EXPECT_FALSE(writer.EndOfFile());

  HGLOBAL block = BlockOf({1, 2});
  {
    ZARStream reader(StreamMemoryRead, block);
    EXPECT_EQ(reader.Write(&byte, 1), 0);
    EXPECT_EQ(BlockBytes(block, 2), (Bytes{1, 2}));
  }
  GlobalFree(block);
}

TEST(ZARStreamMemory, MovingAStreamMovesItsBlockAndLeavesTheSourceWithout) {
  ZARStream a(StreamMemoryWrite, nullptr);
  a.WriteInt(1);
  const void* block = a.GetReadMemoryPtr();
  ZARStream b(StreamMemoryWrite, nullptr);  // its own block is released by the assignment
  b = std::move(a);
  EXPECT_FALSE(a.IsInitialized());
  EXPECT_EQ(a.Write("x", 1), 0);
  EXPECT_EQ(b.GetReadMemoryPtr(), block);
  EXPECT_EQ(WrittenBytes(b), (Bytes{2, 0, 1, 0, 0, 0}));
  ZARStream c(std::move(b));
  EXPECT_FALSE(b.IsInitialized());
  EXPECT_EQ(c.GetReadMemoryPtr(), block);
}  // only c frees the block (ASan reports a double free otherwise)

TEST(ZARStreamMemory, ACallerThatTakesTheHandleOverOwnsTheBlock) {
  HGLOBAL taken;
  {
    ZARStream s(StreamMemoryWrite, nullptr);
    s.WriteInt(7);
    void** handle = s.GetWriteMemoryHandlePtr();
    taken = *handle;
    *handle = nullptr;
  }
  EXPECT_EQ(BlockBytes(taken, 6), (Bytes{2, 0, 7, 0, 0, 0}));
  EXPECT_EQ(GlobalFree(taken), nullptr);
}

TEST(ZARStreamMemory, ReinitialisingAWritingStreamReusesItsBlockEmptied) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteInt(7);
  const void* block = s.GetReadMemoryPtr();
  s.Init(StreamMemoryWrite, nullptr);
  EXPECT_EQ(s.GetReadMemoryPtr(), block);
  EXPECT_TRUE(s.IsEmptyMemoryStream());
  EXPECT_EQ(BlockBytes(const_cast<void*>(block), 6), Bytes(6, 0));
}

TEST(ZARStreamMemory, MakeMemoryWriteKeepsAnOwnBlockButNeverTakesACallersBlock) {
  ZARStream own(StreamMemoryWrite, nullptr);
  own.WriteInt(1);
  const void* ownBlock = own.GetReadMemoryPtr();
  own.MakeMemoryRead();
  own.MakeMemoryWrite();
  EXPECT_EQ(own.GetStreamType(), StreamMemoryWrite);
  EXPECT_EQ(own.GetReadMemoryPtr(), ownBlock);
  EXPECT_TRUE(own.IsEmptyMemoryStream());
  EXPECT_EQ(own.Tell(), 0);

  HGLOBAL callers = BlockOf({1, 2, 3});
  {
    ZARStream s(StreamMemoryRead, callers);
    s.MakeMemoryWrite();
    EXPECT_NE(s.GetReadMemoryPtr(), callers);
    EXPECT_TRUE(s.WriteInt(5));
  }
  EXPECT_EQ(BlockBytes(callers, 3), (Bytes{1, 2, 3}));
  EXPECT_EQ(GlobalFree(callers), nullptr);  // still the caller's, freed once
}

TEST(ZARStreamMemory, AfterDeleteMemoryWriteBlockTheNextWriteStartsANewBlock) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteInt(1);
  s.DeleteMemoryWriteBlock();
  EXPECT_FALSE(s.IsInitialized());
  EXPECT_TRUE(s.WriteInt(2));
  EXPECT_EQ(WrittenBytes(s), (Bytes{2, 0, 2, 0, 0, 0}));
}

TEST(ZARStreamMemory, SeekTreatsEveryOriginButCurrentAsTheStart) {
  ZARStream s(StreamMemoryWrite, nullptr);
  s.WriteInt(1);
  EXPECT_TRUE(s.Seek(2, 2));
  EXPECT_EQ(s.Tell(), 2);
  EXPECT_TRUE(s.Seek(1, 1));
  EXPECT_EQ(s.Tell(), 3);
  EXPECT_EQ(s.GetFileSize(), 0);
}

}  // namespace
}  // namespace zar::streamtest
