// The application object the benchmarks of app/ run against: a host class and a resource set
// made beside the executable (where applications look for theirs), on the headless driver.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/headless/HeadlessDriver.h"

namespace zar::bench {

// Strings in the set: ids 0 to kStrings - 1, of 20 to 60 units.
constexpr int kStrings = 200;

class BenchApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

inline void Put32(std::vector<unsigned char>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline std::string ExecutableDir() {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  return path.substr(0, path.rfind('/'));
}

// A set beside the executable (where applications look for theirs): five files of a header
// alone, and a string file of kStrings texts of 20 to 60 units.
inline std::string MakeSet() {
  const std::string folder = "bench_app_set";
  const std::string dir = ExecutableDir() + "/" + folder;
  std::filesystem::create_directories(dir);
  std::vector<unsigned char> header(256, 0);
  header[0] = 1;
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra"}) {
    std::vector<unsigned char> file = header;
    if (std::string(ext) == ".zra") Put32(&file, 0);
    std::ofstream(dir + "/set" + ext, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  std::vector<unsigned char> zrs = header;
  zrs.resize(256 + 4 * kStrings);
  std::vector<unsigned char> records;
  for (int id = 0; id < kStrings; ++id) {
    const uint32_t offset = static_cast<uint32_t>(zrs.size() + records.size());
    for (int i = 0; i < 4; ++i) zrs[256 + 4 * id + i] = static_cast<unsigned char>(offset >> (8 * i));
    const int length = 20 + id % 41;
    Put32(&records, static_cast<uint32_t>(id));
    Put32(&records, static_cast<uint32_t>(length + 1));
    for (int i = 0; i < length; ++i) {
      records.push_back(static_cast<unsigned char>('a' + (id + i) % 26));
      records.push_back(0);
    }
    records.push_back(0);
    records.push_back(0);
  }
  zrs.insert(zrs.end(), records.begin(), records.end());
  std::ofstream(dir + "/set.zrs", std::ios::binary)
      .write(reinterpret_cast<const char*>(zrs.data()), static_cast<std::streamsize>(zrs.size()));
  return folder + "/set";
}

inline BenchApp& App() {
  static std::unique_ptr<BenchApp> app = [] {
    zar::headless::UseHeadless(true);
    const std::string name = MakeSet();
    return std::make_unique<BenchApp>(ZARString("bench"), name.c_str());
  }();
  return *app;
}

}  // namespace zar::bench
