// Shared pieces of the stream tests: 16-bit texts, a scratch folder per test, file and global
// memory helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "stream/ZARStream.h"

namespace zar::streamtest {

using Bytes = std::vector<unsigned char>;

// 16-bit text from a literal or a UTF-8 path, copied so that no char16_t is read through an
// unsigned short.
class W {
 public:
  W(const char16_t* s) {  // NOLINT: implicit on purpose, for tables
    do units_.push_back(static_cast<unsigned short>(*s));
    while (*s++);
  }
  explicit W(const std::string& utf8) {
    for (char16_t c : std::filesystem::path(utf8).u16string())
      units_.push_back(static_cast<unsigned short>(c));
    units_.push_back(0);
  }
  operator const unsigned short*() const { return units_.data(); }

 private:
  std::vector<unsigned short> units_;
};

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A global memory block holding exactly these bytes (the caller frees it).
inline HGLOBAL BlockOf(const Bytes& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) {
    void* p = GlobalLock(block);
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

inline Bytes BlockBytes(HGLOBAL block, size_t count) {
  Bytes bytes(count);
  const void* p = GlobalLock(block);
  if (p && count) std::memcpy(bytes.data(), p, count);
  GlobalUnlock(block);
  return bytes;
}

// What a writing memory stream has written so far.
inline Bytes WrittenBytes(ZARStream& stream) {
  const int size = stream.MakeMemoryRead();
  Bytes bytes(static_cast<size_t>(size));
  if (size > 0) stream.Read(bytes.data(), size);
  return bytes;
}

// A fresh folder for the running test.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::string(ZAR_TEST_OUTPUT_DIR) + "/scratch/" + name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  std::string Path(const std::string& leaf) const { return dir_ + "/" + leaf; }

  std::string dir_;
};

}  // namespace zar::streamtest
