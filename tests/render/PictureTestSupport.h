// Shared pieces of the picture tests: an application over a resource set (the fixture set
// tests/fixtures/pictures.zrc, compiled by zarrc into zr/, or a copy whose picture file a test
// writes itself), pictures made in memory with given pixels, and picture-file bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/headless/testkit/Bench.h"
#include "render/ZARPicture.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::picturetest {

using rendertest::At;
using rendertest::GuardedSurface;
using rendertest::Noise;
using rendertest::Put;

class PictureApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

inline std::string ExecutableDir() {
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string path(exe, n);
  return path.substr(0, path.rfind('/'));
}

// A fresh headless bench and an application whose resource set is the picture fixtures; tests
// that damage the picture file get their own copy of the set.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<PictureApp>(ZARString("pictures"), "zr/pictures"); }
  void TearDown() override {
    app_.reset();
    if (!copyDir_.empty()) std::filesystem::remove_all(copyDir_);
  }

  // Replaces the application by one over a copy of the fixture set and returns the path of the
  // copy's picture file, which the test may rewrite between loads (every load opens it anew).
  std::string UseCopyOfTheSet() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string relative =
        std::string("output/pictures/") + info->test_suite_name() + "." + info->name();
    copyDir_ = ExecutableDir() + "/" + relative;
    std::filesystem::remove_all(copyDir_);
    std::filesystem::create_directories(copyDir_);
    for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"})
      std::filesystem::copy_file(ExecutableDir() + "/zr/pictures" + ext, copyDir_ + "/set" + ext);
    app_.reset();
    app_ = std::make_unique<PictureApp>(ZARString("pictures"), (relative + "/set").c_str());
    return copyDir_ + "/set.zrb";
  }

  test::Bench bench_;
  std::unique_ptr<PictureApp> app_;
  std::string copyDir_;
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutI32(std::vector<uint8_t>* bytes, size_t at, int32_t value) {
  if (bytes->size() < at + 4) bytes->resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A picture file: the header, then a table of `entries` offsets, all -1.
inline std::vector<uint8_t> PictureFileWithTable(int entries) {
  std::vector<uint8_t> bytes(256, 0);
  for (int i = 0; i < entries; ++i) PutI32(&bytes, 256 + 4 * static_cast<size_t>(i), -1);
  return bytes;
}

// Appends a record (parts, flags, width, height, then `pixelBytes` bytes 0, 1, 2 …) and points
// table entry `id` at it.
inline size_t AppendRecord(std::vector<uint8_t>* bytes, int id, int32_t parts, int32_t flags,
                           int32_t width, int32_t height, size_t pixelBytes) {
  const size_t at = bytes->size();
  PutI32(bytes, 256 + 4 * static_cast<size_t>(id), static_cast<int32_t>(at));
  PutI32(bytes, at, parts);
  PutI32(bytes, at + 4, flags);
  PutI32(bytes, at + 8, width);
  PutI32(bytes, at + 12, height);
  for (size_t i = 0; i < pixelBytes; ++i) bytes->push_back(static_cast<uint8_t>(i));
  return at;
}

// A pixel word from its fourth byte and its channels.
constexpr uint32_t Px(uint32_t fourth, uint32_t red, uint32_t green, uint32_t blue) {
  return fourth << 24 | red << 16 | green << 8 | blue;
}

// The pixel word at picture column x, row y (0 at the top).
inline uint32_t PictureAt(const ZARPicture& p, int x, int y) {
  uint32_t v;
  std::memcpy(&v, p.GetBits() + static_cast<size_t>(p.GetHeight() - 1 - y) * p.GetLargeurLigne() + 4 * x, 4);
  return v;
}
inline void PicturePut(ZARPicture& p, int x, int y, uint32_t v) {
  std::memcpy(p.GetBits() + static_cast<size_t>(p.GetHeight() - 1 - y) * p.GetLargeurLigne() + 4 * x, &v, 4);
}
inline uint8_t& MaskAt(ZARPicture& p, int x, int y) {
  return p.GetBits()[static_cast<size_t>(p.GetHeight() - 1 - y) * p.GetLargeurLigne() + x];
}

// A picture of that kind whose every pixel is `value`.
inline std::unique_ptr<ZARPicture> FilledPicture(int flags, int width, int height, uint32_t value) {
  auto p = std::make_unique<ZARPicture>(flags, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) PicturePut(*p, x, y, value);
  return p;
}

// A picture whose pixel (x, y) says where it comes from: blue = x, green = y, red = 0x80 | n,
// fourth byte `a`.
inline uint32_t Marked(int x, int y, uint32_t a = 0) {
  return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 8 | 0x800000u | a << 24;
}
inline std::unique_ptr<ZARPicture> MarkedPicture(int width, int height, int flags = 0) {
  auto p = std::make_unique<ZARPicture>(flags, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) PicturePut(*p, x, y, Marked(x, y));
  return p;
}

}  // namespace zar::picturetest
