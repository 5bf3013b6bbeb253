// File streams: how each type opens its file, the end of the data, emptying, deleting, and the
// progress display.
#include <filesystem>
#include <fstream>

#include "StreamTestSupport.h"

namespace zar::streamtest {
namespace {

using ZARStreamFile = ScratchTest;

TEST_F(ZARStreamFile, EachTypeOpensItsFileAsItSays) {
  struct Case {
    EStreamType type;
    bool fileExists;    // before opening
    bool opens;
    Bytes after;        // the file right after opening (the old file is 1, 2, 3)
  } cases[] = {
      {StreamFileRead, false, false, {}},
      {StreamFileRead, true, true, {1, 2, 3}},
      {StreamFileReadRaw, false, false, {}},
      {StreamFileWrite, false, true, {255}},
      {StreamFileWrite, true, true, {255}},
      {StreamFileWriteRaw, true, true, {}},
      {StreamFileCreate, true, true, {255}},
      {StreamFileCreateRaw, true, true, {}},
      {StreamFileUpdate, true, true, {1, 2, 3}},
      {StreamFileUpdate, false, true, {255}},  // a new file gets the marker
      {StreamFileUpdateRaw, true, true, {1, 2, 3}},
      {StreamFileUpdateRaw, false, true, {}},
      {StreamDescriptorRead, true, false, {1, 2, 3}},  // not offered
      {StreamDescriptorWrite, true, false, {1, 2, 3}},
      {StreamMemoryRead, true, false, {1, 2, 3}},  // not a file type
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", file exists " << c.fileExists);
    const std::string path = Path("f" + std::to_string(n++));
    if (c.fileExists) WriteFileBytes(path, {1, 2, 3});
    {
      ZARStream s(c.type, W(path));
      EXPECT_EQ(s.FileExists(), c.opens);
      EXPECT_EQ(s.IsInitialized(), c.opens);
    }
    EXPECT_EQ(std::filesystem::exists(path), c.fileExists || c.opens);
    if (std::filesystem::exists(path)) {
      EXPECT_EQ(ReadFileBytes(path), c.after);
    }
  }
}

TEST_F(ZARStreamFile, AStreamThatDidNotOpenTransfersNothingAndIsAtItsEnd) {
  ZARStream s(StreamFileRead, W(Path("missing")));
  int v = 3;
  EXPECT_FALSE(s.ReadInt(v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(s.WriteInt(1));
  EXPECT_TRUE(s.EndOfFile());
  EXPECT_FALSE(TestFileExists(W(Path("missing"))));
  WriteFileBytes(Path("present"), {});
  EXPECT_TRUE(TestFileExists(W(Path("present"))));
}

// Positions are 32-bit: an existing file larger than that does not open for reading or updating
// (it would be read only in part, as if it ended early), and is left as it was; one of the
// largest size opens. The files are sparse: they take no room on disk.
TEST_F(ZARStreamFile, AnExistingFileLargerThanThePositionsReachDoesNotOpen) {
  const struct Case {
    unsigned long long size;
    bool opens;
  } sizes[] = {
      {0x7FFFFFFFull, true},
      {0x80000000ull, false},
      {0xFFFFFFFFull, false},
      {0x100000008ull, false},  // seen as 8 bytes when only the low 32 bits are read
  };
  for (const Case& c : sizes) {
    for (EStreamType type : {StreamFileRead, StreamFileReadRaw, StreamFileUpdate, StreamFileUpdateRaw}) {
      SCOPED_TRACE(testing::Message() << "size " << c.size << ", type " << type);
      const std::string path = Path("large.bin");
      WriteFileBytes(path, {255, 2, 0, 5, 0, 0, 0});
      std::filesystem::resize_file(path, c.size);
      {
        ZARStream s(type, W(path));
        EXPECT_EQ(s.FileExists(), c.opens);
        int v = 0;
        const bool marked = type == StreamFileRead || type == StreamFileUpdate;
        if (!marked) s.Seek(1, 0);
        EXPECT_EQ(s.ReadInt(v), c.opens);
        EXPECT_EQ(v, c.opens ? 5 : 0);
        if (c.opens) {
          EXPECT_EQ(s.GetFileSize(), 0x7FFFFFFF);
        }
      }
      EXPECT_EQ(std::filesystem::file_size(path), c.size);
      Bytes head(7);
      std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), 7);
      EXPECT_EQ(head, Bytes({255, 2, 0, 5, 0, 0, 0}));
      std::filesystem::remove(path);
    }
  }
}

TEST_F(ZARStreamFile, EndOfFileComesWithTheLastByteOrAShortRead) {
  const std::string path = Path("data.bin");
  WriteFileBytes(path, {255, 2, 0, 5, 0, 0, 0, 9});
  ZARStream s(StreamFileRead, W(path));
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_FALSE(s.EndOfFile());
  unsigned char bytes[4];
  EXPECT_EQ(s.Read(bytes, 4), 1);
  EXPECT_TRUE(s.EndOfFile());
  EXPECT_EQ(s.GetFileSize(), 8);
}

TEST_F(ZARStreamFile, EmptyingAMarkedFileKeepsItsMarker) {
  const std::string path = Path("emptied.bin");
  {
    ZARStream s(StreamFileWrite, W(path));
    s.WriteInt(1);
    s.WriteInt(2);
    s.EmptyFile();
    EXPECT_EQ(s.Tell(), 1);
    s.WriteInt(3);
  }
  EXPECT_EQ(ReadFileBytes(path), (Bytes{255, 2, 0, 3, 0, 0, 0}));
  ZARStream s(StreamFileRead, W(path));
  int v = 0;
  EXPECT_TRUE(s.ReadInt(v));
  EXPECT_EQ(v, 3);
}

TEST_F(ZARStreamFile, EmptyingARawFileLeavesItEmpty) {
  const std::string path = Path("raw.bin");
  {
    ZARStream s(StreamFileCreateRaw, W(path));
    s.WriteInt(1);
    s.EmptyFile();
    EXPECT_EQ(s.Tell(), 0);
  }
  EXPECT_EQ(ReadFileBytes(path), Bytes{});
}

TEST_F(ZARStreamFile, DeleteFileRemovesTheFileThatWasOpenedEvenWithANameOutsideLatin1) {
  // The low bytes of "Ł" and "A" are the same: a name cut to bytes would hit the other file.
  const std::string target = Path("\xC5\x81.dat");  // Ł.dat
  const std::string bystander = Path("A.dat");
  WriteFileBytes(bystander, {1});
  {
    ZARStream s(StreamFileWrite, W(target));
    ASSERT_TRUE(s.FileExists());
    s.CloseFile();
    EXPECT_TRUE(s.DeleteFileA());
  }
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::exists(bystander));
}

TEST_F(ZARStreamFile, MovingAFileStreamLeavesOneOwnerAndNoName) {
  const std::string path = Path("moved.bin");
  ZARStream a(StreamFileCreate, W(path));
  a.WriteInt(4);
  ZARStream b;
  b = std::move(a);
  EXPECT_FALSE(a.IsInitialized());
  EXPECT_TRUE(b.FileExists());
  unsigned short name[8] = {1};
  b.GetFileName(name, 8);
  EXPECT_EQ(name[0], 0);
  EXPECT_FALSE(b.DeleteFileA());
  b.Seek(1, 0);
  int v = 0;
  EXPECT_TRUE(b.ReadInt(v));
  EXPECT_EQ(v, 4);
}  // the file is closed once

TEST_F(ZARStreamFile, GetFileNameCopiesAtMostTheBufferAndTerminates) {
  ZARStream s(StreamFileCreateRaw, W(Path("abc")));
  std::vector<unsigned short> full(512, 1);
  s.GetFileName(full.data(), static_cast<int>(full.size()));
  const std::u16string expected = std::filesystem::path(Path("abc")).u16string();
  EXPECT_EQ(std::u16string(full.begin(), full.begin() + static_cast<long>(expected.size())),
            expected);
  EXPECT_EQ(full[expected.size()], 0);
  unsigned short small[3] = {1, 1, 1};
  s.GetFileName(small, 3);
  EXPECT_EQ(small[0], expected[0]);
  EXPECT_EQ(small[2], 0);
}

TEST_F(ZARStreamFile, FileTimesAreThoseOfTheOpenFile) {
  ZARStream s(StreamFileCreateRaw, W(Path("timed")));
  const FILETIME written = s.GetFileLastWriteTime();
  EXPECT_NE(written.dwHighDateTime, 0u);
  ZARStream memory(StreamMemoryWrite, nullptr);
  EXPECT_EQ(memory.GetFileCreationTime().dwHighDateTime, 0u);
}

// Records what a stream shows on the status bar.
class RecordingDisplay : public ZARProgressDisplay {
 public:
  void InitProgressBar(float range, int captionId) override {
    log += "init " + std::to_string(static_cast<int>(range)) + " " + std::to_string(captionId) + ";";
  }
  void UpdateProgressBar(float position) override {
    log += "at " + std::to_string(static_cast<int>(position)) + ";";
  }
  void EndProgressBar() override { log += "end;"; }
  std::string log;
};

RecordingDisplay* g_display = nullptr;

class ZARStreamProgress : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    g_display = &display_;
    ZARSetProgressDisplayLookup([]() -> ZARProgressDisplay* { return g_display; });
  }
  void TearDown() override {
    ZARSetProgressDisplayLookup(nullptr);
    g_display = nullptr;
  }
  RecordingDisplay display_;
};

TEST_F(ZARStreamProgress, ReadersShowCaption60AndTheFileSize) {
  WriteFileBytes(Path("in"), Bytes(40, 0));
  ZARStream s(StreamFileReadRaw, W(Path("in")));
  EXPECT_EQ(s.SetProgressMonitor(true, -1), 40.0f);
  EXPECT_EQ(s.SetProgressMonitor(true, 5), 40.0f);  // unchanged state: the file size
  s.UpdateProgressMonitor(12);
  EXPECT_EQ(s.SetProgressMonitor(false, 0), -1.0f);
  s.UpdateProgressMonitor(13);  // off: nothing shown
  EXPECT_EQ(display_.log, "init 40 60;at 12;end;");
}

TEST_F(ZARStreamProgress, WritersShowCaption61AndTheGivenTotal) {
  ZARStream s(StreamFileCreate, W(Path("out")));
  EXPECT_EQ(s.SetProgressMonitor(true, 99.7f), 99.0f);
  s.CloseFile();  // closing ends the display
  EXPECT_EQ(display_.log, "init 99 61;end;");
}

TEST_F(ZARStreamProgress, WithoutAStatusBarNothingIsShown) {
  ZARSetProgressDisplayLookup([]() -> ZARProgressDisplay* { return nullptr; });
  ZARStream s(StreamMemoryWrite, nullptr);
  EXPECT_EQ(s.SetProgressMonitor(true, 10), 10.0f);
  s.UpdateProgressMonitor(1);
  EXPECT_EQ(s.SetProgressMonitor(false, 0), -1.0f);
  EXPECT_EQ(display_.log, "");
}

}  // namespace
}  // namespace zar::streamtest
