// Shared pieces of the application tests: a host application class, the headless bench, and
// resource sets beside the test program (fixtures compiled by zarrc at build time into zr/,
// and sets a test makes itself under output/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/headless/testkit/Bench.h"

namespace zar::apptest {

class TestApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

inline std::u16string U16(const unsigned short* s) {
  std::u16string text;
  if (s)
    while (*s) text.push_back(static_cast<char16_t>(*s++));
  return text;
}
inline const unsigned short* W(const std::u16string& s) {
  return reinterpret_cast<const unsigned short*>(s.c_str());
}
inline const unsigned short* W(const char16_t* s) {
  return reinterpret_cast<const unsigned short*>(s);
}

inline std::string ExecutableDir() {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  return path.substr(0, path.rfind('/'));
}

inline const char* const kExtensions[] = {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets a fresh headless driver, and a folder beside the test program for the sets it
// makes (applications find their sets relative to the executable).
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    relative_ = "output/app/" + name;
    dir_ = ExecutableDir() + "/" + relative_;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Copies the fixture set zr/<fixture>.* to <this test's folder>/<name>.* and returns the
  // resource name that finds the copy.
  std::string CopyFixture(const std::string& fixture, const std::string& name) const {
    for (const char* ext : kExtensions)
      std::filesystem::copy_file(ExecutableDir() + "/zr/" + fixture + ext,
                                 dir_ + "/" + name + ext,
                                 std::filesystem::copy_options::overwrite_existing);
    return relative_ + "/" + name;
  }
  std::string PathOf(const std::string& resourceName, const char* ext) const {
    return ExecutableDir() + "/" + resourceName + ext;
  }
  const std::vector<headless::MessageBoxRecord>& Boxes() { return bench_.driver().messageBoxes(); }

  test::Bench bench_;
  std::string dir_, relative_;
};

}  // namespace zar::apptest
