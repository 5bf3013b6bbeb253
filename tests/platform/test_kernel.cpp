// Kernel services on POSIX: files, handles, directories, search, modules, mapping, memory,
// interlocked counters, critical sections, Sleep and the last-error code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/HandleTable.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

namespace {

using zar::win::HandleLayout;
using zar::win::HandleTable;
using zar::win::Utf16ToUtf8;
using zar::win::Utf8ToUtf16;

// Returns a pointer into the string's own buffer. A temporary such as W(WPath("x")) is fine inside
// one call, because it lives to the end of the full expression; storing the pointer past that
// statement would leave it dangling.
const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }
std::u16string U16(const WCHAR* s) {
  // Copies the units up to the terminator into a string of its own, so the result stays valid when
  // the caller reuses the buffer for the next call. The buffer must already be terminated.
  return std::u16string(reinterpret_cast<const char16_t*>(s), zar::win::Wcslen16(s));
}

// A fresh directory per test, removed afterwards.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    // mkdtemp needs the six X characters at the very end and overwrites them in place, which is
    // why a writable std::string is passed. After the call the same string holds the name of the
    // directory that was really created.
    std::string pattern = base + "zar_kernel_XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have taken away the owner's rights on the directory, which would stop remove_all
    // from listing it. Both calls use the error_code overload, so a failed cleanup does not throw
    // out of TearDown.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::u16string WPath(const std::string& name) const { return Utf8ToUtf16(Path(name)); }
  void WriteText(const std::string& name, const std::string& text) const {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next kernel call looks at it. An existing file is truncated, and the text is
    // written by length, so embedded zeros survive.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // Stream-buffer iterators take every byte, white space included. A missing file also yields an
    // empty string, so a test that must tell missing from empty has to check for existence
    // separately.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  HANDLE Open(const std::string& name, DWORD access, DWORD disposition, DWORD flags = 0) const {
    // The share mode is 0 and there is no security record or template. The flags argument carries
    // both attributes, such as FILE_ATTRIBUTE_READONLY, and behaviour flags, such as
    // FILE_FLAG_DELETE_ON_CLOSE.
    return CreateFileW(W(WPath(name)), access, 0, nullptr, disposition, flags, nullptr);
  }

  std::string dir_;
};

// ---- Handle table ---------------------------------------------------------------------------

TEST(HandleTableTest, ValuesEncodeTagAndAreNeverNullOrInvalid) {
  if (!HandleLayout::kWide) GTEST_SKIP() << "test tags need a 64-bit build";
  // Constructing a table claims its tag, and a second live table with the same tag throws. The
  // table tests therefore each use their own number, 101 to 105.
  HandleTable<int> table(101);
  const uintptr_t a = table.Add(std::make_shared<int>(1));
  ASSERT_NE(a, 0u);
  EXPECT_NE(a, static_cast<uintptr_t>(-1));
  EXPECT_EQ(HandleLayout::TagOf(a), 101u);
  EXPECT_EQ(*table.Get(a), 1);
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_EQ(table.Get(uintptr_t{0}), nullptr);
  EXPECT_EQ(table.Get(static_cast<uintptr_t>(-1)), nullptr);
  EXPECT_EQ(table.Get(a + 1), nullptr);                                   // an index never used
  // XOR with the lowest tag bit turns tag 101 into 100 and leaves index and generation alone, so
  // only the tag comparison can reject the value.
  EXPECT_EQ(table.Get(a ^ (uintptr_t{1} << HandleLayout::kTagShift)), nullptr);  // other tag
  // Here the slot and the tag are right but the generation is one step ahead. A lookup that
  // trusted the index alone would hand out the live object.
  EXPECT_EQ(table.Get(a + (uintptr_t{1} << HandleLayout::kGenerationShift)), nullptr);
}

// A handle value carries a generation besides its slot index. Reusing the slot must produce a
// different value, so that a caller still holding the old one gets nothing instead of the
// newcomer's object.
TEST(HandleTableTest, RemovedValueStaysDeadWhenTheSlotIsReused) {
  if (!HandleLayout::kWide) GTEST_SKIP() << "test tags need a 64-bit build";
  HandleTable<int> table(102);
  const uintptr_t a = table.Add(std::make_shared<int>(1));
  ASSERT_NE(table.Remove(a), nullptr);
  EXPECT_EQ(table.Remove(a), nullptr);  // a second close is refused
  EXPECT_EQ(table.Get(a), nullptr);
  const uintptr_t b = table.Add(std::make_shared<int>(2));
  EXPECT_NE(a, b);
  EXPECT_EQ((a & HandleLayout::kIndexMask), (b & HandleLayout::kIndexMask));  // same slot
  EXPECT_EQ(table.Get(a), nullptr);
  EXPECT_EQ(*table.Get(b), 2);
  EXPECT_EQ(table.Size(), 1u);
}

TEST(HandleTableTest, ObjectOutlivesRemovalWhileInUse) {
  if (!HandleLayout::kWide) GTEST_SKIP() << "test tags need a 64-bit build";
  HandleTable<std::string> table(103);
  const uintptr_t a = table.Add(std::make_shared<std::string>("alive"));
  // The pointer obtained here has to own the string together with the table. Removal only drops
  // the table's share, so a thread that is halfway through using an object is not left with freed
  // memory.
  auto inUse = table.Get(a);
  table.Remove(a);
  EXPECT_EQ(*inUse, "alive");
  // The predicate accepts anything, so an empty result, 0 and null, shows that the removed entry
  // is gone from iteration as well as from lookup by value.
  auto [value, found] = table.FindIf([](const std::string&) { return true; });
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(found, nullptr);
}

TEST(HandleTableTest, TagsAreUniqueAndInRange) {
  if (!HandleLayout::kWide) GTEST_SKIP() << "test tags need a 64-bit build";
  HandleTable<int> table(104);
  EXPECT_THROW(HandleTable<int>{104}, std::logic_error);
  // Valid tags run from 1 to kMaxTag. std::invalid_argument derives from std::logic_error, so
  // these two range checks ask for the narrower type, while a tag that is already taken is
  // reported as a logic_error.
  EXPECT_THROW(HandleTable<int>{0}, std::invalid_argument);
  EXPECT_THROW(HandleTable<int>{HandleLayout::kMaxTag + 1}, std::invalid_argument);
  GetFileSize(nullptr, nullptr);  // makes sure the kernel's file table exists
  EXPECT_THROW(HandleTable<int>{zar::win::handle_tag::kFile}, std::logic_error);
}

TEST(HandleTableTest, ConcurrentAddGetRemove) {
  if (!HandleLayout::kWide) GTEST_SKIP() << "test tags need a 64-bit build";
  HandleTable<int> table(105);
  std::vector<std::thread> threads;
  std::atomic<int> errors{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // Each stored number is unique across the run: thread 3 at step 5 stores 30005, and i
        // stays below 2000, so the ranges never meet. Reading another thread's object would
        // therefore show up as a wrong number.
        const uintptr_t v = table.Add(std::make_shared<int>(t * 10000 + i));
        auto got = table.Get(v);
        if (!got || *got != t * 10000 + i) ++errors;
        if (!table.Remove(v)) ++errors;
        // By now another thread may have been given the slot just freed. The stale value must
        // still find nothing, which exercises the generation check under contention.
        if (table.Get(v)) ++errors;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(errors.load(), 0);
  EXPECT_EQ(table.Size(), 0u);
}

// ---- Files ----------------------------------------------------------------------------------

TEST_F(KernelTest, FileRoundTrip) {
  HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS also succeeds on an existing file but then leaves ERROR_ALREADY_EXISTS, so the
  // success code here tells that the file was newly created.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD done = 99;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  EXPECT_EQ(done, 10u);

  // The rows depend on their order, because each one starts from the position the previous row
  // left, including the byte it read. After row one the position is 3 + 1 = 4, so +2 from there
  // gives 6; reading moves it to 7; four back from the end of 10 bytes is 6 again; after that
  // read, -7 from 7 gives 0.
  struct Seek {
    LONG distance;
    DWORD method;
    DWORD expected;
    char next;  // the byte read there
  };
  const Seek seeks[] = {
      {3, FILE_BEGIN, 3, '3'},  {2, FILE_CURRENT, 6, '6'}, {-4, FILE_END, 6, '6'},
      {-7, FILE_CURRENT, 0, '0'}, {0, FILE_END, 10, 0},    {9, FILE_BEGIN, 9, '9'},
  };
  for (const Seek& s : seeks) {
    SCOPED_TRACE(testing::Message() << "distance " << s.distance << " method " << s.method);
    EXPECT_EQ(SetFilePointer(file, s.distance, nullptr, s.method), s.expected);
    char c = 0;
    ASSERT_TRUE(ReadFile(file, &c, 1, &done, nullptr));
    // A next value of 0 marks the row that seeks to the end. There ReadFile still succeeds but
    // delivers no bytes, which is how end of file is reported.
    EXPECT_EQ(done, s.next ? 1u : 0u);
    if (s.next) {
      EXPECT_EQ(c, s.next);
    }
  }

  // The high half starts at a nonzero value, so finding 0 afterwards proves the call wrote it.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);

  // Truncate at 4 and read short at the end.
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 4u);
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  char buffer[16] = {};
  // Sixteen bytes are requested from position 2 of a 4-byte file, so a short read of 2 is a
  // success. The following read starts at the end and succeeds with 0 bytes; neither case sets a
  // failure result.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(buffer, 2), "23");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 0u);

  // Extending with SetEndOfFile zero-fills.
  EXPECT_EQ(SetFilePointer(file, 8, nullptr, FILE_BEGIN), 8u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 8u);
  ASSERT_TRUE(CloseHandle(file));
  // The expected string is built with an explicit length of 8, since the plain literal would end
  // at its first zero. The four zeros are the gap between the old end at 4 and the new end at 8.
  EXPECT_EQ(ReadText("data.bin"), std::string("0123\0\0\0\0", 8));
}

TEST_F(KernelTest, SetFilePointerLimits) {
  HANDLE file = Open("seek.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(0);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A method outside FILE_BEGIN, FILE_CURRENT and FILE_END is a bad parameter, whereas a target
  // before the start has an error code of its own.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // 64-bit positions through the high half.
  LONG high = 1;
  // The high half contributes 4 GiB, so the file position becomes 4294967296 + 16. The return
  // value carries the low half only, and the high half comes back through the pointer.
  EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  // The variable is both input and output: it is read as the upper half of the distance and then
  // overwritten with the upper half of the new position. Without this reset the call would move
  // another 4 GiB instead of just asking where it is.
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 16u);
  EXPECT_EQ(high, 1);
  // Without the high half a position at 4 GiB or beyond is refused; the position stays.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 16u);
  EXPECT_EQ(high, 1);
  // With the high half -1 is a 64-bit -1: before the start.
  high = -1;
  EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A valid position whose low half reads as the failure value: NO_ERROR tells them apart.
  high = 0;
  // An error is planted first, because the position 0xFFFFFFFF has the same low half as
  // INVALID_SET_FILE_POINTER. The caller can only tell success from failure if the call actively
  // clears the last error.
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetFilePointer(file, static_cast<LONG>(0xFFFFFFFF), &high, FILE_BEGIN),
            INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 0);
  CloseHandle(file);
}

TEST_F(KernelTest, CreateDispositions) {
  // Each row gives a disposition, whether the file exists beforehand with the contents "old", and
  // the expected outcome. A success may still carry a code: CREATE_ALWAYS on an existing file
  // opens it, empties it and leaves ERROR_ALREADY_EXISTS, while OPEN_ALWAYS leaves the same code
  // but keeps "old".
  struct Case {
    DWORD disposition;
    bool exists;
    bool ok;
    DWORD error;
    const char* contentAfter;  // null: no file
  };
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    // A new name for each row keeps files left by earlier rows from changing the exists condition.
    const std::string name = "f" + std::to_string(n++);
    if (c.exists) WriteText(name, "old");
    // An unrelated code is planted so that the rows expecting ERROR_SUCCESS prove that CreateFileW
    // sets the last error itself on success.
    SetLastError(12345);
    HANDLE file = Open(name, GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.ok);
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    struct stat st;
    // Existence is asked of the OS directly, not through the layer under test. It must be known
    // before reading, since ReadText returns an empty string for a missing file too.
    const bool present = ::stat(Path(name).c_str(), &st) == 0;
    EXPECT_EQ(present, c.contentAfter != nullptr);
    if (present && c.contentAfter) {
      EXPECT_EQ(ReadText(name), c.contentAfter);
    }
  }
  // Bad arguments.
  EXPECT_EQ(Open("x", GENERIC_READ, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Open("x", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);  // needs write
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Open("missing/x", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open("missing/x", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A null name is a bad parameter, while the empty name below is treated as a path that cannot be
  // found, so callers see two different codes.
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateFileW(W(u""), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A directory is not a file.
  EXPECT_EQ(CreateFileA(dir_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(KernelTest, AccessRightsAreEnforced) {
  WriteText("r.txt", "abc");
  HANDLE reader = Open("r.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The count begins at 5 so that the later check for 0 shows a refused write also resets its
  // output. A caller that ignores the return value then does not believe bytes were written.
  DWORD done = 5;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reader);

  HANDLE writer = Open("r.txt", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  char c;
  EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(writer);
}

TEST_F(KernelTest, NonAsciiPathThroughWideNames) {
  // The name mixes characters that need two, three and four bytes in UTF-8. The last one lies
  // outside the 16-bit range and is stored as a surrogate pair, so the conversion has to join two
  // units into one character.
  const std::u16string name = u"\u0141\u00F3d\u017A \u00DF \u65E5\u672C \U0001F600.txt";
  const std::u16string wide = Utf8ToUtf16(dir_) + u"/" + name;
  HANDLE file = CreateFileW(W(wide), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done;
  ASSERT_TRUE(WriteFile(file, "hi", 2, &done, nullptr));
  ASSERT_TRUE(CloseHandle(file));
  // The OS name is the UTF-8 form.
  const std::string utf8 = dir_ + "/\xC5\x81\xC3\xB3" "d\xC5\xBA \xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80.txt";
  struct stat st;
  ASSERT_EQ(::stat(utf8.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 2);
  EXPECT_EQ(GetFileAttributesW(W(wide)), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(DeleteFileW(W(wide)));
  EXPECT_NE(::stat(utf8.c_str(), &st), 0);
  EXPECT_EQ(GetFileAttributesW(W(wide)), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileW(W(wide)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A lone surrogate has no OS name.
  std::u16string lone = Utf8ToUtf16(dir_) + u"/x";
  lone.back() = 0xD800;
  EXPECT_EQ(CreateFileW(W(lone), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(KernelTest, NarrowNamesAreOsBytes) {
  const std::string name = Path("\xC3\xA9t\xC3\xA9.txt");  // "été" in UTF-8
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The file was created through raw bytes and is now looked up through the wide form. U+00E9
  // encodes as C3 A9, so both names must reach the same directory entry.
  EXPECT_EQ(GetFileAttributesW(W(Utf8ToUtf16(dir_) + u"/\u00E9t\u00E9.txt")),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(DeleteFileA(name.c_str()));
}

TEST_F(KernelTest, PathsOfMaxPathUnitsAreRefused) {
  // The 300 letters alone exceed Win32's MAX_PATH of 260, so the path is too long wherever the
  // test directory lies.
  const std::u16string longName = WPath(std::string(300, 'a'));
  EXPECT_EQ(CreateFileW(W(longName), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(GetFileAttributesW(W(longName)), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(KernelTest, FileTimes) {
  // Two seconds of slack on either side allow for file systems whose timestamps are coarser than
  // the clock or lag slightly behind it.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
  HANDLE file = Open("t.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done;
  WriteFile(file, "x", 1, &done, nullptr);
  const auto after = std::chrono::system_clock::now() + std::chrono::seconds(2);
  FILETIME created{}, accessed{}, written{};
  ASSERT_TRUE(GetFileTime(file, &created, &accessed, &written));
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, nullptr));
  // Brings a clock value to nanoseconds since 1970, the same scale that
  // UnixNanosecondsFromFileTime produces, so the three file times can be compared as plain
  // integers.
  auto toNs = [](std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  };
  for (const FILETIME* t : {&created, &accessed, &written}) {
    const int64_t ns = zar::win::UnixNanosecondsFromFileTime(*t);
    EXPECT_GE(ns, toNs(before));
    EXPECT_LE(ns, toNs(after));
  }
  CloseHandle(file);

  // The epoch: 1970-01-01 is 116444736000000000 intervals after 1601-01-01.
  const FILETIME epoch = zar::win::FileTimeFromUnix(0, 0);
  EXPECT_EQ((static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime,
            116444736000000000ull);
  // A FILETIME counts 100-nanosecond intervals. One second is 10000000 of them, and 250 ns gives 2
  // with the remaining 50 ns dropped.
  const FILETIME t = zar::win::FileTimeFromUnix(1, 250);
  EXPECT_EQ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime,
            116444736000000000ull + 10000000ull + 2ull);
}

TEST_F(KernelTest, DeleteOnClose) {
  HANDLE file = Open("temp.bin", GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct stat st;
  // The name must stay visible while the handle is open. Unlinking it straight after opening would
  // pass the check at the end but fail here.
  EXPECT_EQ(::stat(Path("temp.bin").c_str(), &st), 0);
  CloseHandle(file);
  EXPECT_NE(::stat(Path("temp.bin").c_str(), &st), 0);
}

// ---- Bad handles ----------------------------------------------------------------------------

enum class Kind { File, Mapping, Find, Global, Module };

// One row per kernel call, used to pair that call with every candidate handle that is not of the
// kind it accepts.
struct BadHandleCall {
  const char* name;
  Kind kind;                            // the kind the call accepts
  std::function<bool(HANDLE)> refused;  // true when the call gave its failure value
};

// Crosses handle-taking calls with dead, forged and wrong-kind handles. Each pair must give the
// call's own failure value and ERROR_INVALID_HANDLE, and the live handles must come through
// unharmed, which the checks at the end confirm.
TEST_F(KernelTest, BadHandlesAreRefusedByEveryCall) {
  WriteText("live.txt", "live data");
  // Live handles of every kind.
  HANDLE file = Open("live.txt", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(W(WPath("*")), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  HGLOBAL global = GlobalAlloc(GHND, 16);
  ASSERT_NE(global, nullptr);
  HMODULE module = GetModuleHandleW(nullptr);
  ASSERT_NE(module, nullptr);
  // Dead ones.
  HANDLE closedFile = Open("live.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_TRUE(CloseHandle(closedFile));
  HANDLE closedMapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_TRUE(CloseHandle(closedMapping));
  HANDLE closedFind = FindFirstFileW(W(WPath("*")), &data);
  ASSERT_TRUE(FindClose(closedFind));
  HGLOBAL freedGlobal = GlobalAlloc(GHND, 16);
  ASSERT_EQ(GlobalFree(freedGlobal), nullptr);
  // A stale value whose slot holds a new object: the generation differs.
  HANDLE reopened = Open("live.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(reopened, INVALID_HANDLE_VALUE);
  // If the two values were equal, the closedFile candidate below would be a valid handle to the
  // reopened file, and the refusals expected of it could not happen.
  ASSERT_NE(reopened, closedFile);

  auto forge = [](uintptr_t v) { return reinterpret_cast<HANDLE>(v); };
  const uintptr_t fileValue = reinterpret_cast<uintptr_t>(file);
  // The kind is a plain int so that -1 can stand for a handle that no call may accept.
  struct Candidate {
    const char* what;
    HANDLE handle;
    int kind;  // -1: belongs to no kind
  };
  // The forged values each damage one part of a real file handle. Adding one generation step keeps
  // slot and tag, adding 4000 reaches an index that was not handed out, and the last one clears
  // the tag bits and puts kMaxTag in their place.
  const Candidate candidates[] = {
      {"closed file", closedFile, -1},
      {"closed mapping", closedMapping, -1},
      {"closed find", closedFind, -1},
      {"freed global", freedGlobal, -1},
      {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE, -1},
      {"forged small", forge(0x12345678), -1},
      {"forged pointer", forge(reinterpret_cast<uintptr_t>(&data)), -1},
      {"file value, next generation",
       forge(fileValue + (uintptr_t{1} << HandleLayout::kGenerationShift)), -1},
      {"file value, unused index", forge(fileValue + 4000), -1},
      {"file value, unknown tag",
       forge((fileValue & ~(HandleLayout::kTagMask << HandleLayout::kTagShift)) |
             (uintptr_t{HandleLayout::kMaxTag} << HandleLayout::kTagShift)),
       -1},
      {"live file", file, static_cast<int>(Kind::File)},
      {"live mapping", mapping, static_cast<int>(Kind::Mapping)},
      {"live find", find, static_cast<int>(Kind::Find)},
      {"live global", global, static_cast<int>(Kind::Global)},
      {"live module", module, static_cast<int>(Kind::Module)},
  };

  // Must run after the call it judges. The && in the rows guarantees that, since its left side,
  // the kernel call, is evaluated first.
  auto isError = [](DWORD e) { return GetLastError() == e; };
  // Failure values differ between calls: GlobalFree returns the handle it was given, GlobalFlags
  // returns GMEM_INVALID_HANDLE, and others return 0, null or FALSE. Byte counts start at 9, so n
  // == 0 proves the refused call reset them.
  const std::vector<BadHandleCall> calls = {
      {"ReadFile", Kind::File,
       [&](HANDLE h) {
         char b[4];
         DWORD n = 9;
         return !ReadFile(h, b, 4, &n, nullptr) && n == 0 && isError(ERROR_INVALID_HANDLE);
       }},
      {"WriteFile", Kind::File,
       [&](HANDLE h) {
         DWORD n = 9;
         return !WriteFile(h, "x", 1, &n, nullptr) && n == 0 && isError(ERROR_INVALID_HANDLE);
       }},
      {"SetFilePointer", Kind::File,
       [&](HANDLE h) {
         return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
                isError(ERROR_INVALID_HANDLE);
       }},
      {"GetFileSize", Kind::File,
       [&](HANDLE h) {
         return GetFileSize(h, nullptr) == INVALID_FILE_SIZE && isError(ERROR_INVALID_HANDLE);
       }},
      {"SetEndOfFile", Kind::File,
       [&](HANDLE h) { return !SetEndOfFile(h) && isError(ERROR_INVALID_HANDLE); }},
      {"GetFileTime", Kind::File,
       [&](HANDLE h) {
         FILETIME t;
         return !GetFileTime(h, &t, &t, &t) && isError(ERROR_INVALID_HANDLE);
       }},
      {"CreateFileMappingW", Kind::File,
       [&](HANDLE h) {
         return CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr) == nullptr &&
                isError(ERROR_INVALID_HANDLE);
       }},
      {"MapViewOfFile", Kind::Mapping,
       [&](HANDLE h) {
         return MapViewOfFile(h, FILE_MAP_READ, 0, 0, 0) == nullptr && isError(ERROR_INVALID_HANDLE);
       }},
      {"FindNextFileW", Kind::Find,
       [&](HANDLE h) {
         WIN32_FIND_DATAW d;
         return !FindNextFileW(h, &d) && isError(ERROR_INVALID_HANDLE);
       }},
      {"FindClose", Kind::Find,
       [&](HANDLE h) { return !FindClose(h) && isError(ERROR_INVALID_HANDLE); }},
      {"GlobalLock", Kind::Global,
       [&](HANDLE h) { return GlobalLock(h) == nullptr && isError(ERROR_INVALID_HANDLE); }},
      {"GlobalUnlock", Kind::Global,
       [&](HANDLE h) { return !GlobalUnlock(h) && isError(ERROR_INVALID_HANDLE); }},
      {"GlobalSize", Kind::Global,
       [&](HANDLE h) { return GlobalSize(h) == 0 && isError(ERROR_INVALID_HANDLE); }},
      {"GlobalFlags", Kind::Global,
       [&](HANDLE h) {
         return GlobalFlags(h) == GMEM_INVALID_HANDLE && isError(ERROR_INVALID_HANDLE);
       }},
      {"GlobalReAlloc", Kind::Global,
       [&](HANDLE h) {
         return GlobalReAlloc(h, 64, GMEM_MOVEABLE) == nullptr && isError(ERROR_INVALID_HANDLE);
       }},
      {"GlobalFree", Kind::Global,
       [&](HANDLE h) { return GlobalFree(h) == h && isError(ERROR_INVALID_HANDLE); }},
      {"GetProcAddress", Kind::Module,
       [&](HANDLE h) {
         return GetProcAddress(static_cast<HMODULE>(h), "malloc") == nullptr &&
                isError(ERROR_INVALID_HANDLE);
       }},
      {"GetModuleFileNameW", Kind::Module,
       [&](HANDLE h) {
         WCHAR b[MAX_PATH];
         return GetModuleFileNameW(static_cast<HMODULE>(h), b, MAX_PATH) == 0 &&
                isError(ERROR_INVALID_HANDLE);
       }},
      {"FreeLibrary", Kind::Module,
       [&](HANDLE h) { return !FreeLibrary(static_cast<HMODULE>(h)) && isError(ERROR_INVALID_HANDLE); }},
  };

  for (const BadHandleCall& call : calls) {
    for (const Candidate& c : candidates) {
      // A handle of the accepted kind has to be skipped, not just because it would succeed:
      // FindClose, GlobalFree or FreeLibrary would use up the live handle that later rows and the
      // closing checks still need.
      if (c.kind == static_cast<int>(call.kind)) continue;
      SCOPED_TRACE(testing::Message() << call.name << " with " << c.what);
      // Clearing the code first keeps an ERROR_INVALID_HANDLE left by the previous pair from
      // satisfying this one.
      SetLastError(0);
      EXPECT_TRUE(call.refused(c.handle));
    }
  }
  // CloseHandle accepts files and mappings only.
  for (const Candidate& c : candidates) {
    if (c.kind == static_cast<int>(Kind::File) || c.kind == static_cast<int>(Kind::Mapping))
      continue;
    SCOPED_TRACE(testing::Message() << "CloseHandle with " << c.what);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(c.handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  // Null is tested here and not as a candidate, because some calls accept it: GetModuleFileNameW
  // takes it as the executable, and GlobalFree treats it as nothing to free.
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // The live handles still work after all that.
  char b[4];
  DWORD n;
  // The position is set to the start first, so the next read is known to return the opening bytes
  // of "live data".
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_TRUE(ReadFile(file, b, 4, &n, nullptr));
  EXPECT_EQ(std::string(b, 4), "live");
  EXPECT_TRUE(ReadFile(reopened, b, 4, &n, nullptr));
  EXPECT_NE(GlobalLock(global), nullptr);
  EXPECT_TRUE(FindNextFileW(find, &data));
  EXPECT_TRUE(FindClose(find));
  EXPECT_EQ(GlobalFree(global), nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(CloseHandle(reopened));
  EXPECT_FALSE(CloseHandle(file));  // a second close
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

namespace {
int gClosed = 0;
// Ignores the handle and reports success, so a TRUE from CloseHandle together with a raised
// counter shows that the call was passed on to the registered handler.
BOOL CountingCloser(HANDLE) {
  ++gClosed;
  return TRUE;
}
}  // namespace

TEST(KernelCloseHandlers, OtherLayersCanRegisterCloseHandleKinds) {
  using zar::win::RegisterCloseHandler;
  // The layer's own file and global tags cannot be taken over, even though CloseHandle accepts
  // files and refuses globals. The next two lines cover tags just outside the valid range of 1 to
  // kMaxTag.
  EXPECT_FALSE(RegisterCloseHandler(zar::win::handle_tag::kFile, CountingCloser));
  EXPECT_FALSE(RegisterCloseHandler(zar::win::handle_tag::kGlobal, CountingCloser));
  EXPECT_FALSE(RegisterCloseHandler(0, CountingCloser));
  EXPECT_FALSE(RegisterCloseHandler(HandleLayout::kMaxTag + 1, CountingCloser));
  const unsigned tag = HandleLayout::kMaxTag;
  zar::win::CloseHandler previous = nullptr;
  ASSERT_TRUE(RegisterCloseHandler(tag, CountingCloser, &previous));
  // This value was built by hand and was not issued by a table. CloseHandle can reach the handler
  // only by choosing it from the tag bits.
  const auto value = HandleLayout::Make(tag, 1, 0);
  gClosed = 0;
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(value)));
  EXPECT_EQ(gClosed, 1);
  // Puts back whatever was registered before, because registration outlasts this test. When that
  // was null, the same call removes the test handler.
  ASSERT_TRUE(RegisterCloseHandler(tag, previous));
  // The outcome of closing the value is only known if no handler held the tag before. In that case
  // CloseHandle must refuse it again.
  if (!previous) {
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(value)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

// ---- Directories ----------------------------------------------------------------------------

TEST_F(KernelTest, DirectoriesAndAttributes) {
  const std::u16string sub = WPath("sub");
  ASSERT_TRUE(CreateDirectoryW(W(sub), nullptr));
  // Each failing step has its own code, and the sequence relies on the state left by the steps
  // before it: the directory must exist here, hold a file for the not-empty check, and be gone for
  // the last removal.
  EXPECT_FALSE(CreateDirectoryW(W(sub), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(W(WPath("no/such")), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(W(sub)), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA(Path("sub").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  WriteText("sub/f.txt", "x");
  EXPECT_FALSE(RemoveDirectoryW(W(sub)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryW(W(WPath("sub/f.txt"))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFileW(W(sub)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW(W(WPath("sub/f.txt"))));
  EXPECT_TRUE(RemoveDirectoryW(W(sub)));
  EXPECT_FALSE(RemoveDirectoryW(W(sub)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(W(WPath("no/such"))), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // Read-only files: the attribute shows and protects against deletion.
  HANDLE ro = Open("ro.txt", GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(ro, INVALID_HANDLE_VALUE);
  DWORD n;
  EXPECT_TRUE(WriteFile(ro, "ok", 2, &n, nullptr));  // the creating handle may still write
  CloseHandle(ro);
  EXPECT_EQ(GetFileAttributesW(W(WPath("ro.txt"))),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  // On POSIX, unlink looks at the rights of the containing directory and not at those of the file,
  // so it would delete a read-only file. The refusal has to come from the layer's own check of the
  // attribute.
  EXPECT_FALSE(DeleteFileW(W(WPath("ro.txt"))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ::chmod(Path("ro.txt").c_str(), 0644);
  EXPECT_TRUE(DeleteFileW(W(WPath("ro.txt"))));
}

TEST_F(KernelTest, CurrentDirectory) {
  WCHAR saved[4096];
  // The working directory belongs to the whole process and the test directory is deleted
  // afterwards, so the old one is saved here and set again at the end of the test.
  const DWORD savedLength = GetCurrentDirectoryW(4096, saved);
  ASSERT_GT(savedLength, 0u);
  ASSERT_LT(savedLength, 4096u);

  ASSERT_TRUE(SetCurrentDirectoryW(W(Utf8ToUtf16(dir_))));
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The expected text comes from getcwd and not from dir_, because the OS reports the resolved
  // path, which differs when the temporary directory is reached through a symbolic link.
  const std::u16string expected = Utf8ToUtf16(cwd);
  // Size query, short buffer, exact fit.
  EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), expected.size() + 1);
  std::vector<WCHAR> buffer(expected.size() + 1, 0x7777);
  // Too small by exactly the terminator. For a path of 20 units, a 20-unit buffer gives 21, the
  // size needed with the terminator, and a 21-unit buffer gives 20, the length without it. A
  // caller compares the result with its buffer size to tell the two apart.
  EXPECT_EQ(GetCurrentDirectoryW(static_cast<DWORD>(expected.size()), buffer.data()),
            expected.size() + 1);
  EXPECT_EQ(buffer[0], 0x7777);  // untouched
  EXPECT_EQ(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()), expected.size());
  EXPECT_EQ(U16(buffer.data()), expected);

  // Relative names resolve against it.
  WriteText("rel.txt", "r");
  EXPECT_EQ(GetFileAttributesW(W(u"rel.txt")), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(SetCurrentDirectoryW(W(u"rel.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(SetCurrentDirectoryW(W(u"missing")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  ASSERT_TRUE(SetCurrentDirectoryW(saved));
}

TEST_F(KernelTest, MoveAndCopy) {
  WriteText("a.txt", "alpha");
  WriteText("b.txt", "beta");
  // Move refuses to replace.
  EXPECT_FALSE(MoveFileW(W(WPath("a.txt")), W(WPath("b.txt"))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The POSIX rename replaces an existing target silently, so the layer must prevent that itself.
  // This confirms the target's contents were not lost.
  EXPECT_EQ(ReadText("b.txt"), "beta");
  EXPECT_TRUE(MoveFileW(W(WPath("a.txt")), W(WPath("c.txt"))));
  EXPECT_EQ(ReadText("c.txt"), "alpha");
  EXPECT_EQ(GetFileAttributesW(W(WPath("a.txt"))), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(MoveFileW(W(WPath("a.txt")), W(WPath("d.txt"))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Copy with and without the fail-if-exists flag.
  EXPECT_FALSE(CopyFileW(W(WPath("c.txt")), W(WPath("b.txt")), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadText("b.txt"), "beta");
  EXPECT_TRUE(CopyFileW(W(WPath("c.txt")), W(WPath("b.txt")), FALSE));
  EXPECT_EQ(ReadText("b.txt"), "alpha");
  EXPECT_TRUE(CopyFileW(W(WPath("c.txt")), W(WPath("new.txt")), TRUE));
  EXPECT_EQ(ReadText("new.txt"), "alpha");
  // The last-write time comes along.
  struct stat s1, s2;
  ::stat(Path("c.txt").c_str(), &s1);
  ::stat(Path("new.txt").c_str(), &s2);
  // Whole seconds and nanoseconds are compared separately, so a copy that kept the time only to
  // the second would normally be noticed.
  EXPECT_EQ(s1.st_mtim.tv_sec, s2.st_mtim.tv_sec);
  EXPECT_EQ(s1.st_mtim.tv_nsec, s2.st_mtim.tv_nsec);
  // Onto itself: refused, the contents survive.
  EXPECT_FALSE(CopyFileW(W(WPath("c.txt")), W(WPath("c.txt")), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Opening the target for writing with truncation would empty the source before it was read. The
  // layer must therefore notice that both names mean the same file before it touches the contents.
  EXPECT_EQ(ReadText("c.txt"), "alpha");
  // Missing source, directory source.
  EXPECT_FALSE(CopyFileW(W(WPath("none")), W(WPath("x")), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW(W(Utf8ToUtf16(dir_)), W(WPath("x")), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Directories move too.
  ASSERT_TRUE(CreateDirectoryW(W(WPath("d1")), nullptr));
  EXPECT_TRUE(MoveFileW(W(WPath("d1")), W(WPath("d2"))));
  EXPECT_EQ(GetFileAttributesW(W(WPath("d2"))), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(KernelTest, DiskFreeSpaceAndShortPath) {
  DWORD spc = 0, bps = 0, freeC = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceW(W(Utf8ToUtf16(dir_)), &spc, &bps, &freeC, &total));
  EXPECT_GT(spc, 0u);
  EXPECT_GT(bps, 0u);
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeC, total);
  // A null path stands for the current directory, and each of the output pointers may be left out.
  EXPECT_TRUE(GetDiskFreeSpaceW(nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(GetDiskFreeSpaceW(W(WPath("missing")), &spc, &bps, &freeC, &total));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  WriteText("long name.txt", "x");
  const std::u16string path = WPath("long name.txt");
  // Asking with size 0 returns the space needed including the terminator. No 8.3 name is made up:
  // the short form expected here is the path itself, long name and space included.
  EXPECT_EQ(GetShortPathNameW(W(path), nullptr, 0), path.size() + 1);
  std::vector<WCHAR> out(path.size() + 1);
  EXPECT_EQ(GetShortPathNameW(W(path), out.data(), static_cast<DWORD>(path.size())), path.size() + 1);
  EXPECT_EQ(GetShortPathNameW(W(path), out.data(), static_cast<DWORD>(out.size())), path.size());
  EXPECT_EQ(U16(out.data()), path);
  // In place.
  EXPECT_EQ(GetShortPathNameW(out.data(), out.data(), static_cast<DWORD>(out.size())), path.size());
  EXPECT_EQ(U16(out.data()), path);
  EXPECT_EQ(GetShortPathNameW(W(WPath("missing")), out.data(), static_cast<DWORD>(out.size())), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// ---- File search ----------------------------------------------------------------------------

std::vector<std::string> FindAll(const std::u16string& pattern, DWORD* error) {
  // Collects a whole search in the order it is delivered. The error receives the reason
  // FindFirstFileW failed, or else the code that ended the enumeration, normally
  // ERROR_NO_MORE_FILES.
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  SetLastError(0);
  HANDLE find = FindFirstFileW(W(pattern), &data);
  if (find == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return names;
  }
  // FindFirstFileW has already filled in the first entry, so the body must run once before
  // FindNextFileW is asked for another.
  do {
    names.push_back(Utf16ToUtf8(data.cFileName));
    EXPECT_EQ(data.cAlternateFileName[0], 0);
  } while (FindNextFileW(find, &data));
  *error = GetLastError();
  // Closed only after the last error has been stored, since a further kernel call may overwrite
  // it.
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST_F(KernelTest, FindFilePatterns) {
  for (const char* name : {"a.txt", "B.TXT", "abc.dat", "AxC.log", "ac", "readme", "notes.txt.bak",
                           "\xC5\x82\xC3\xB3" "dz.txt"})
    WriteText(name, "abc");
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);

  using Names = std::vector<std::string>;
  // Each case compares the complete list, so both the matching and the order are checked. Folding
  // makes "ac" sort before "AxC.log" because c comes before x, and the name that starts with a
  // non-ASCII letter comes last.
  struct Case {
    const char* pattern;
    Names expected;  // in the fixed order: ".", "..", then by name with ASCII folded
  };
  // The literal is split because a hex escape takes as many hex digits as follow it. Written in
  // one piece, the d of "dz" would be read as part of \xB3.
  const std::string lodz = "\xC5\x82\xC3\xB3" "dz.txt";
  // A '?' stands for one character, except that it may match nothing at a dot or at the end. So
  // "a?c*" finds "abc.dat" with b in the middle but not "ac", while "a?.txt" finds "a.txt". "*.*"
  // also finds names without a dot, such as "readme".
  const Case cases[] = {
      {"*.txt", {"a.txt", "B.TXT", lodz}},
      {"*.TXT", {"a.txt", "B.TXT", lodz}},
      {"a?c*", {"abc.dat", "AxC.log"}},
      {"A*", {"a.txt", "abc.dat", "ac", "AxC.log"}},
      {"*", {".", "..", "a.txt", "abc.dat", "ac", "AxC.log", "B.TXT", "notes.txt.bak", "readme",
             "sub", lodz}},
      {"*.*", {".", "..", "a.txt", "abc.dat", "ac", "AxC.log", "B.TXT", "notes.txt.bak", "readme",
               "sub", lodz}},
      {"*.", {".", "..", "ac", "readme", "sub"}},  // names without an extension
      {"a?.txt", {"a.txt"}},                      // '?' before the dot may match nothing
      {"README", {"readme"}},
      {"??", {"ac"}},
      {"*.bak", {"notes.txt.bak"}},
      {"\xC5\x82*", {lodz}},
      {"sub", {"sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    DWORD error = 0;
    EXPECT_EQ(FindAll(WPath(c.pattern), &error), c.expected);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES));
  }

  // Only ASCII letters fold: "Ł*" does not find "łódz.txt".
  struct Miss {
    std::string pattern;
    DWORD error;
  };
  // "a?c" misses "ac" because no character is left for the '?' before the c, and misses "abc.dat"
  // because the name goes on. When the folder part is missing or is itself a file, the code is
  // ERROR_PATH_NOT_FOUND; otherwise it is ERROR_FILE_NOT_FOUND.
  const Miss misses[] = {
      {Path("\xC5\x81*"), ERROR_FILE_NOT_FOUND},
      {Path("nomatch*"), ERROR_FILE_NOT_FOUND},
      {Path("a?c"), ERROR_FILE_NOT_FOUND},
      {Path("?"), ERROR_FILE_NOT_FOUND},  // '?' matches nothing at a dot: not "." either
      {Path("missing/*"), ERROR_PATH_NOT_FOUND},
      {Path("a.txt/*"), ERROR_PATH_NOT_FOUND},
      {Path("sub/"), ERROR_FILE_NOT_FOUND},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.pattern);
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(W(Utf8ToUtf16(m.pattern)), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), m.error);
  }
}

TEST_F(KernelTest, FindDataRecord) {
  WriteText("five.bin", "12345");
  ASSERT_EQ(::mkdir(Path("dir").c_str(), 0755), 0);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(W(WPath("five.bin")), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(U16(data.cFileName), u"five.bin");
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // Even the start of 1970 has a high half of 27111902, so a zero here would mean the time was
  // never filled in.
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  EXPECT_FALSE(FindNextFileW(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // Reaching the end does not close the search: asking again fails once more, and the handle must
  // still be valid for the FindClose that follows.
  EXPECT_FALSE(FindNextFileW(find, &data));
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindClose(find));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  find = FindFirstFileW(W(WPath("dir")), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // stat usually gives a directory a nonzero size on POSIX, so the layer has to replace it with 0.
  EXPECT_EQ(data.nFileSizeLow, 0u);
  FindClose(find);

  // A relative pattern searches the current directory.
  WCHAR saved[4096];
  ASSERT_GT(GetCurrentDirectoryW(4096, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(W(Utf8ToUtf16(dir_))));
  DWORD error;
  EXPECT_EQ(FindAll(u"f*", &error), std::vector<std::string>{"five.bin"});
  ASSERT_TRUE(SetCurrentDirectoryW(saved));

  // Names that are not UTF-8 have no wide form and are skipped.
  WriteText("bad\xFFname", "x");
  // The only file that fits the pattern is the one that was skipped, so the search fails at its
  // first step with ERROR_FILE_NOT_FOUND and does not return an empty enumeration.
  EXPECT_EQ(FindAll(WPath("bad*"), &error), std::vector<std::string>{});
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(W(WPath("*")), nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---- Modules --------------------------------------------------------------------------------

std::string ExePath() {
  char buffer[4096];
  // readlink does not terminate the buffer, it only returns the length, so the string is built
  // from that count. Any failure gives an empty string, which the caller has to check.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(KernelModules, ModuleFileNameOfTheExecutable) {
  const std::string exe = ExePath();
  ASSERT_FALSE(exe.empty());
  const std::u16string wide = Utf8ToUtf16(exe);
  WCHAR buffer[MAX_PATH * 4];
  // On success the result is the length without the terminator.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4), wide.size());
  EXPECT_EQ(U16(buffer), wide);
  EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH * 4), wide.size());
  EXPECT_EQ(U16(buffer), wide);
  char narrow[MAX_PATH * 4];
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, sizeof narrow), exe.size());
  EXPECT_EQ(std::string(narrow), exe);

  // A short buffer: cut to size − 1 units and terminated; the result is the size.
  WCHAR small[6];
  SetLastError(0);
  // Six units hold five characters and the terminator. The returned 6 equals the buffer size,
  // which is how a caller recognises that the name was cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(U16(small), wide.substr(0, 5));
  char smallA[4];
  EXPECT_EQ(GetModuleFileNameA(nullptr, smallA, 4), 4u);
  EXPECT_EQ(std::string(smallA), exe.substr(0, 3));
  // Exactly the length: no room for the terminator.
  std::vector<WCHAR> exact(wide.size());
  // A buffer of exactly the name's length counts as too short: the last character gives way to the
  // terminator and the result again equals the size.
  EXPECT_EQ(GetModuleFileNameW(nullptr, exact.data(), static_cast<DWORD>(exact.size())),
            exact.size());
  EXPECT_EQ(exact.back(), 0);
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(KernelModules, ApplicationInstanceIsFixed) {
  HMODULE a = GetModuleHandleW(nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), a);
  EXPECT_EQ(zar::win::ApplicationInstance(), a);
  EXPECT_EQ(HandleLayout::TagOf(a), zar::win::handle_tag::kModule);
  // The executable's handle lasts as long as the process, so FreeLibrary reports success without
  // ending it, and the lookups below must keep working.
  EXPECT_TRUE(FreeLibrary(a));  // never unloaded
  EXPECT_EQ(GetModuleHandleW(nullptr), a);
  EXPECT_NE(GetProcAddress(a, "malloc"), nullptr);
}

TEST(KernelModules, LoadLibraryAndGetProcAddress) {
  HMODULE libm = LoadLibraryW(reinterpret_cast<const WCHAR*>(u"libm.so.6"));
  ASSERT_NE(libm, nullptr) << GetLastError();
  // Loading twice gives one handle with two references. That is why FreeLibrary is called twice
  // below, once for each load.
  EXPECT_EQ(LoadLibraryA("libm.so.6"), libm);  // the same module, one more reference
  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(libm, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(libm, "no_such_symbol_zar"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // MAKEINTRESOURCEA(1) is the number 1 disguised as a pointer. The layer must recognise it before
  // reading it as a string, or it would access address 1.
  EXPECT_EQ(GetProcAddress(libm, MAKEINTRESOURCEA(1)), nullptr);  // ordinals
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  WCHAR path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(libm, path, MAX_PATH), 0u);
  EXPECT_NE(Utf16ToUtf8(path).find("libm"), std::string::npos);
  EXPECT_TRUE(FreeLibrary(libm));
  EXPECT_TRUE(FreeLibrary(libm));

  EXPECT_EQ(LoadLibraryA("libzar_does_not_exist.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The second parameter is reserved and must be null, so even a library that can be loaded is
  // refused when it is set.
  EXPECT_EQ(LoadLibraryExW(reinterpret_cast<const WCHAR*>(u"libm.so.6"), INVALID_HANDLE_VALUE, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(KernelModules, GetModuleHandleFindsLoadedLibraries) {
  HMODULE libc = GetModuleHandleA("libc.so.6");
  ASSERT_NE(libc, nullptr);
  EXPECT_EQ(GetModuleHandleW(reinterpret_cast<const WCHAR*>(u"libc.so.6")), libc);
  EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
  // GetModuleHandle does not add a reference. A FreeLibrary on such a handle must not take away
  // the library that the process itself depends on.
  EXPECT_TRUE(FreeLibrary(libc));  // not loaded through LoadLibrary: stays
  EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
  EXPECT_EQ(GetModuleHandleA("libzar_not_loaded.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(KernelTest, DataFileModulesRunNoCode) {
  WriteText("res.bin", "not a library");
  HMODULE data = LoadLibraryExW(W(WPath("res.bin")), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  // A module loaded as a data file has a handle and a path but exports nothing. Its contents here
  // are plain text, so the load can only succeed if the file is not treated as a library.
  EXPECT_EQ(GetProcAddress(data, "anything"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  WCHAR path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(data, path, MAX_PATH), 0u);
  // The path is compared in resolved form, since the temporary directory may be reached through a
  // symbolic link.
  EXPECT_EQ(Utf16ToUtf8(path), std::filesystem::canonical(Path("res.bin")).string());
  EXPECT_TRUE(FreeLibrary(data));
  // One load gives one reference, so the first FreeLibrary ends the module and the handle value is
  // dead from then on.
  EXPECT_FALSE(FreeLibrary(data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LoadLibraryExW(W(WPath("none.bin")), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(KernelVersion, WideFamilyMajorFour) {
  const DWORD version = GetVersion();
  EXPECT_EQ(version & 0x80000000u, 0u);  // the wide-character family
  EXPECT_EQ(version & 0xFFu, 4u);        // major version
  // The low byte holds the major version and the next byte the minor one, so together these checks
  // read as version 4.0.
  EXPECT_EQ((version >> 8) & 0xFFu, 0u);
}

// ---- File mapping ---------------------------------------------------------------------------

TEST_F(KernelTest, MapAFileAndReadIt) {
  std::string content(200000, '\0');
  // The byte pattern runs through all 256 values, and neighbouring bytes differ by 7, so a view
  // shifted by a few bytes would not compare equal.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 3);
  WriteText("font.zrf", content);
  HANDLE file = CreateFileA(Path("font.zrf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, "ZARGUIFontMap");
  ASSERT_NE(mapping, nullptr);
  ASSERT_TRUE(CloseHandle(file));  // the mapping keeps the file open
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(CloseHandle(mapping));  // the view keeps the mapping
  // Both handles are already closed here. The view alone must keep the mapped pages alive until it
  // is unmapped.
  EXPECT_EQ(std::memcmp(view, content.data(), content.size()), 0);

  ASSERT_TRUE(UnmapViewOfFile(view));
  // The address was forgotten by the first call, so a repeated unmap is refused and does not reach
  // whatever may have been mapped there since.
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_FALSE(UnmapViewOfFile(nullptr));
}

TEST_F(KernelTest, MappingViewsAndLimits) {
  std::string content(3 * 65536 + 100, '\0');
  // The value changes every 251 bytes, so the pattern does not line up with 64 KiB blocks: byte 0
  // is 0, but byte 65536 is 65536 / 251 = 261, stored as 5. A view that ignored its offset would
  // fail the comparison.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i / 251);
  WriteText("big.bin", content);
  HANDLE file = Open("big.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);

  // A view at an offset; the rest of the mapping.
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::memcmp(view, content.data() + 65536, content.size() - 65536), 0);
  // A private copy may be written without touching the file.
  auto* copy = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 16));
  ASSERT_NE(copy, nullptr);
  // The write goes to a private page of this view. It is checked at the end of the test, when the
  // file must still start with its original byte.
  copy[0] = 'Z';

  struct Bad {
    DWORD access, offset;
    SIZE_T bytes;
    DWORD error;
  };
  // An offset must be a multiple of 64 KiB, so 100 is refused as misaligned. The file has 3 *
  // 65536 + 100 = 196708 bytes, so an offset of 4 * 65536 = 262144 is aligned but lies beyond the
  // end.
  const Bad bads[] = {
      {FILE_MAP_READ, 100, 0, ERROR_MAPPED_ALIGNMENT},
      {FILE_MAP_READ, 4 * 65536, 0, ERROR_ACCESS_DENIED},                // past the end
      {FILE_MAP_READ, 0, content.size() + 1, ERROR_ACCESS_DENIED},       // too long
      {FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},                       // read-only mapping
      {FILE_MAP_ALL_ACCESS, 0, 0, ERROR_ACCESS_DENIED},
      {0, 0, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Bad& b : bads) {
    SCOPED_TRACE(testing::Message() << "access " << b.access << " offset " << b.offset);
    EXPECT_EQ(MapViewOfFile(mapping, b.access, 0, b.offset, b.bytes), nullptr);
    EXPECT_EQ(GetLastError(), b.error);
  }

  // While mapped the file cannot be cut below the mapped part.
  EXPECT_EQ(SetFilePointer(file, 10, nullptr, FILE_BEGIN), 10u);
  // POSIX would let the file shrink, and a later read of the view past the new end would then
  // raise SIGBUS. The layer refuses the cut and leaves the mapped bytes in place.
  EXPECT_FALSE(SetEndOfFile(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  ASSERT_TRUE(CloseHandle(mapping));
  // Closing the mapping handle is not enough, because each view counts by itself. The cut succeeds
  // only after both have been unmapped.
  EXPECT_FALSE(SetEndOfFile(file));  // the views still reach beyond
  ASSERT_TRUE(UnmapViewOfFile(view));
  ASSERT_TRUE(UnmapViewOfFile(copy));
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(ReadText("big.bin"), content.substr(0, 10));  // the copy's write never reached it
  CloseHandle(file);
}

TEST_F(KernelTest, MappingRefusals) {
  WriteText("empty.bin", "");
  WriteText("some.bin", "some");
  HANDLE empty = Open("empty.bin", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(empty, INVALID_HANDLE_VALUE);
  // With both size halves 0 the mapping takes the size of the file. An empty file leaves nothing
  // to map and has its own error code.
  EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  CloseHandle(empty);

  HANDLE some = Open("some.bin", GENERIC_READ, OPEN_EXISTING);
  EXPECT_EQ(CreateFileMappingW(some, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateFileMappingW(some, nullptr, PAGE_READONLY, 0, 5, nullptr), nullptr);  // > file
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // This mapping covers only the first 2 of 4 bytes. Views are limited by the mapping and not by
  // the file, so asking for 3 bytes below fails although the file has them.
  HANDLE part = CreateFileMappingW(some, nullptr, PAGE_READONLY, 0, 2, nullptr);
  ASSERT_NE(part, nullptr);
  auto* view = static_cast<const char*>(MapViewOfFile(part, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 2), "so");
  EXPECT_EQ(MapViewOfFile(part, FILE_MAP_READ, 0, 0, 3), nullptr);
  UnmapViewOfFile(view);
  CloseHandle(part);
  CloseHandle(some);

  HANDLE writeOnly = Open("some.bin", GENERIC_WRITE, OPEN_EXISTING);
  // Mapping always needs read access to the file, which a write-only handle does not give.
  EXPECT_EQ(CreateFileMappingW(writeOnly, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(writeOnly);
  // In Win32 this handle value asks for memory that is not backed by a file. The layer does not
  // offer that and refuses it as an invalid handle.
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 4096, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// ---- Memory ---------------------------------------------------------------------------------

TEST(KernelMemory, VirtualAllocIsZeroFilled) {
  const SIZE_T size = 1 << 20;
  auto* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                                     PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  size_t nonZero = 0;
  // Counts the nonzero bytes and checks the sum once, which avoids about a million separate
  // assertions.
  for (SIZE_T i = 0; i < size; ++i) nonZero += p[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  std::memset(p, 0xAB, size);
  // A release always covers the whole allocation, so the size must be 0 and the address must be
  // the one VirtualAlloc returned. The failed attempts must leave the block intact for the correct
  // call below.
  EXPECT_FALSE(VirtualFree(p, size, MEM_RELEASE));  // release takes size 0
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(VirtualFree(p + 1, 0, MEM_RELEASE));  // not the base
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  int local = 0;
  EXPECT_FALSE(VirtualFree(&local, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST(KernelMemory, ReserveThenCommit) {
  // The page size is asked for at run time, so the arithmetic below also holds on systems with
  // larger pages than 4096 bytes.
  const size_t pg = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const SIZE_T size = 16 * pg;
  auto* base = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  // The range from pg + 10 to pg + 110 lies inside the second page, so one page is committed. The
  // expected result is the start of that page, not the address passed in.
  auto* page = static_cast<unsigned char*>(VirtualAlloc(base + pg + 10, 100, MEM_COMMIT,
                                                        PAGE_READWRITE));
  ASSERT_EQ(page, base + pg);  // rounded down to its page
  EXPECT_EQ(page[0], 0);
  page[5] = 42;
  EXPECT_EQ(VirtualAlloc(base + pg, 10, MEM_COMMIT, PAGE_READWRITE), page);
  EXPECT_EQ(page[5], 42);  // committing again keeps the contents
  EXPECT_TRUE(VirtualFree(page, pg, MEM_DECOMMIT));
  ASSERT_EQ(VirtualAlloc(page, pg, MEM_COMMIT, PAGE_READWRITE), page);
  EXPECT_EQ(page[5], 0);  // decommitted pages come back as zeros
  int local = 0;
  EXPECT_EQ(VirtualAlloc(&local, 4, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // Starts on the last reserved page but asks for two, so it runs one page past the reservation
  // and must fail as a whole.
  EXPECT_EQ(VirtualAlloc(base + size - pg, 2 * pg, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(KernelMemory, VirtualAllocRefusals) {
  struct Case {
    SIZE_T size;
    DWORD type, protect, error;
  };
  // The last row asks for the largest possible size. Rounding it up to whole pages would wrap
  // around to 0, so it has to be caught and reported as lack of memory.
  const Case cases[] = {
      {0, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
      {4096, 0, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
      {4096, MEM_RELEASE, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
      {4096, MEM_COMMIT, 0x40 /* PAGE_EXECUTE_READWRITE */, ERROR_INVALID_PARAMETER},
      {~SIZE_T{0}, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE, ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " type " << c.type);
    EXPECT_EQ(VirtualAlloc(nullptr, c.size, c.type, c.protect), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(KernelMemory, GlobalBlocksCountLocks) {
  HGLOBAL h = GlobalAlloc(GHND | GMEM_DDESHARE, 100);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 100u);
  // The flags word holds the lock count in its low bits, and with no lock taken only GMEM_DDESHARE
  // remains. The moveable and zero-fill requests are not reported back.
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DDESHARE));
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  // GlobalUnlock returns FALSE both when the last lock is released and on an error. Planting a
  // code first proves that the normal case clears it, which is the only way for a caller to tell
  // them apart.
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // double free refused
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(KernelMemory, GlobalReAllocKeepsContents) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0x4000);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  // Multiplying by 13 gives each offset within 256 bytes its own value, so misplaced contents
  // would show after the block moves.
  for (int i = 0; i < 0x4000; ++i) p[i] = static_cast<unsigned char>(i * 13);
  // Locked: may not move without GMEM_MOVEABLE.
  EXPECT_EQ(GlobalReAlloc(h, 0x8000, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(h), 0x4000u);
  // Shrinking works in place even when locked.
  EXPECT_EQ(GlobalReAlloc(h, 0x2000, 0), h);
  // This second lock shows that the address has not changed, and it raises the count to 2. Two
  // unlocks are therefore needed to reach zero before the block is grown.
  EXPECT_EQ(GlobalLock(h), p);
  GlobalUnlock(h);
  GlobalUnlock(h);
  // Unlocked: grows, keeps the contents, zero-fills the rest, keeps the handle.
  EXPECT_EQ(GlobalReAlloc(h, 0x8000, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalSize(h), 0x8000u);
  p = static_cast<unsigned char*>(GlobalLock(h));
  bool same = true, zero = true;
  for (int i = 0; i < 0x2000; ++i) same &= p[i] == static_cast<unsigned char>(i * 13);
  // These offsets held the fill pattern before the block shrank to 0x2000. They must now read as
  // zero, so old bytes may not reappear when the block grows again.
  for (int i = 0x2000; i < 0x8000; ++i) zero &= p[i] == 0;
  EXPECT_TRUE(same);
  EXPECT_TRUE(zero);
  // Locked but GMEM_MOVEABLE: moves.
  EXPECT_EQ(GlobalReAlloc(h, 0x10000, GMEM_MOVEABLE), h);
  // The old pointer may be stale after the move, so it is fetched again. The lock held across the
  // reallocation is kept and this one adds to it, which explains the count of 2.
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(p[1], 13);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  GlobalUnlock(h);
  GlobalUnlock(h);
  // Discard: no memory, the handle lives on.
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
  // A discarded block has no memory to lock, but its handle and flags remain. A later reallocation
  // with a nonzero size makes the same handle usable again.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
  EXPECT_NE(GlobalFlags(h) & GMEM_DISCARDED, 0u);
  EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
  EXPECT_NE(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), nullptr);  // freeing a locked block is allowed
}

TEST(KernelMemory, GlobalAllocEdgeCases) {
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalFree(empty), nullptr);
  // A moveable block of size 0 has no address to lock, while a fixed one must still give a real,
  // non-null pointer.
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(fixed, nullptr);
  EXPECT_NE(GlobalLock(fixed), nullptr);
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  EXPECT_EQ(GlobalAlloc(0x80000, 10), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // This is 2 to the power of 50 bytes, one pebibyte, and must fail with an error code instead of
  // returning a block that cannot be used.
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_T{1} << 50), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(KernelMemory, LocalAllocAndFree) {
  auto* p = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(LocalSize(p), 64u);
  EXPECT_EQ(LocalFree(p), nullptr);
  int local = 0;
  // LocalFree returns null on success and its argument on failure. A stack address was not handed
  // out by LocalAlloc, so it has to be recognised and left alone.
  EXPECT_EQ(LocalFree(&local), &local);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  void* q = LocalAlloc(LMEM_FIXED, 0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(LocalFree(q), nullptr);
  EXPECT_EQ(LocalFree(q), q);  // a second free is refused, not repeated
}

// ---- Interlocked, critical sections, threads ------------------------------------------------

TEST(KernelInterlocked, ReturnValues) {
  volatile LONG v = 5;
  // Increment and decrement return the new value, while the exchange calls below return the value
  // that was there before.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(static_cast<LONG>(v), 9);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(static_cast<LONG>(v), 12);
  // The arguments are target, new value, expected value. Since v is 12 it becomes 1; the next call
  // expects 12 but finds 1, so it stores nothing and returns that 1.
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);  // matched: swapped
  EXPECT_EQ(static_cast<LONG>(v), 1);
  EXPECT_EQ(InterlockedCompareExchange(&v, 7, 12), 1);  // no match: unchanged
  EXPECT_EQ(static_cast<LONG>(v), 1);
  volatile LONG m = -1;
  EXPECT_EQ(InterlockedIncrement(&m), 0);
  volatile LONG big = 0x7FFFFFFF;
  EXPECT_EQ(InterlockedIncrement(&big), static_cast<LONG>(0x80000000u));  // wraps
}

TEST(KernelInterlocked, ManyThreads) {
  constexpr int kThreads = 8, kCount = 20000;
  volatile LONG counter = 0;
  // Each thread appends only to its own inner vector, and the outer one is sized beforehand, so
  // recording the results needs no lock.
  std::vector<std::vector<LONG>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      seen[t].reserve(kCount);
      for (int i = 0; i < kCount; ++i) seen[t].push_back(InterlockedIncrement(&counter));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(static_cast<LONG>(counter), kThreads * kCount);
  std::set<LONG> all;
  for (auto& s : seen) all.insert(s.begin(), s.end());
  // There are 8 * 20000 = 160000 increments. That many distinct results between 1 and 160000 mean
  // that no value was skipped or handed to two threads.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kCount));  // every new value once
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), kThreads * kCount);

  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kCount; ++i) InterlockedDecrement(&counter);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(static_cast<LONG>(counter), 0);

  // A compare-exchange spin lock keeps a plain counter exact.
  volatile LONG lock = 0;
  // Deliberately neither atomic nor volatile: the total of 16000 comes out right only if the lock
  // keeps the threads apart and makes each one's write visible to the next.
  long plain = 0;
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        while (InterlockedCompareExchange(&lock, 1, 0) != 0) std::this_thread::yield();
        ++plain;
        InterlockedExchange(&lock, 0);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(plain, kThreads * 2000);
}

TEST(KernelCriticalSection, RecursiveForTheOwner) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The owner now holds the section three times, so three leaves are needed before another thread
  // can enter.
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  bool otherGot = true;
  // The attempt runs on another thread because the owner would always succeed. The result starts
  // as the opposite of what is expected, so it must really have been written.
  std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGot);  // still held once
  LeaveCriticalSection(&cs);
  std::thread([&] {
    otherGot = TryEnterCriticalSection(&cs);
    // Ownership belongs to the thread that entered, so this thread has to leave before it ends;
    // the main thread could not do it later, and the section must be free when it is deleted.
    if (otherGot) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(otherGot);
  DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSection, MutualExclusion) {
  CRITICAL_SECTION cs;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, 4000));
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&cs);
        EnterCriticalSection(&cs);  // nested
        // An ordinary long, so the total of 6 * 10000 is exact only if one thread at a time gets
        // here.
        ++counter;
        LeaveCriticalSection(&cs);
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, 60000);
  DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSection, TimedEnter) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  // The two flags order the threads: the main thread waits until the section is really held, and
  // the holder keeps it until the timed attempt has run out.
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    EnterCriticalSection(&cs);
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    LeaveCriticalSection(&cs);
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(zar::win::TryEnterCriticalSectionFor(&cs, 50));
  // Only a lower bound is checked, slightly under the 50 ms requested, because a busy machine may
  // return late but the call must not give up early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  release = true;
  // The holder needs a moment to see the flag and leave. The long limit only caps a failure; the
  // call should return as soon as the section is free.
  EXPECT_TRUE(zar::win::TryEnterCriticalSectionFor(&cs, 5000));
  LeaveCriticalSection(&cs);
  holder.join();
  DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSectionDeathTest, UninitialisedSectionAborts) {
  // In this style the child process runs the test binary again from the start and does not
  // continue from a bare fork, which matters in a program whose other tests start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CRITICAL_SECTION cs;
  // A zeroed section stands in for one that was never initialised. Entering it must end the
  // process with the expected text on standard error, not return as if the lock were held.
  std::memset(&cs, 0, sizeof cs);
  EXPECT_DEATH(EnterCriticalSection(&cs), "not initialised");
}

namespace {
// Atomic because the hook runs on whichever thread sleeps, and one of the sleeps below happens on
// a separate thread.
std::atomic<int> gSuspendPoints{0};
void CountSuspendPoint() { ++gSuspendPoints; }
}  // namespace

TEST(KernelSleep, RealTimeThenSuspendPoint) {
  // The hook is shared by the process, so the current one is kept here and put back in the last
  // line.
  const zar::win::SuspendPointHook previous = zar::win::GetSuspendPointHook();
  zar::win::SetSuspendPointHook(CountSuspendPoint);
  EXPECT_EQ(zar::win::GetSuspendPointHook(), &CountSuspendPoint);
  gSuspendPoints = 0;
  const auto start = std::chrono::steady_clock::now();
  Sleep(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_EQ(gSuspendPoints.load(), 1);
  // A sleep of 0 still counts as a suspend point, so the hook must run even when no time passes.
  Sleep(0);
  EXPECT_EQ(gSuspendPoints.load(), 2);
  std::thread([] { Sleep(1); }).join();
  EXPECT_EQ(gSuspendPoints.load(), 3);
  zar::win::RunSuspendPoint();
  EXPECT_EQ(gSuspendPoints.load(), 4);
  zar::win::SetSuspendPointHook(nullptr);
  // With no hook installed Sleep must still work, and the unchanged counter shows that the old
  // hook is no longer called.
  Sleep(1);
  EXPECT_EQ(gSuspendPoints.load(), 4);
  zar::win::SetSuspendPointHook(previous);  // the thread layer's hook, if it had installed one
}

TEST(KernelThreads, LastErrorIsPerThread) {
  SetLastError(1234);
  DWORD seen = 99, after = 99;
  // The new thread must start with code 0 and not inherit 1234, and its own 55 must not reach this
  // thread. The results are captured by reference and read only after join, so no further
  // synchronisation is needed.
  std::thread([&] {
    seen = GetLastError();
    SetLastError(55);
    after = GetLastError();
  }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(after, 55u);
  EXPECT_EQ(GetLastError(), 1234u);
}

TEST(KernelThreads, Ids) {
  const DWORD mine = GetCurrentThreadId();
  // Starts equal to this thread's id, so the comparison fails unless the other thread stores a
  // different one.
  DWORD other = mine;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(mine, other);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
}

}  // namespace
