// String lookups per second: every lookup opens the string file, finds the record through the
// offset table and reads it, under the process-wide lookup lock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

constexpr int kStrings = 200;

class BenchApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

void Put32(std::vector<unsigned char>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::string ExecutableDir() {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  return path.substr(0, path.rfind('/'));
}

// A set beside the executable (where applications look for theirs): five files of a header
// alone, and a string file of kStrings texts of 20 to 60 units.
std::string MakeSet() {
  const std::string folder = "bench_getstring_set";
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

BenchApp& App() {
  static std::unique_ptr<BenchApp> app = [] {
    zar::headless::UseHeadless(true);
    const std::string name = MakeSet();
    return std::make_unique<BenchApp>(ZARString("bench"), name.c_str());
  }();
  return *app;
}

void BM_GetStringIntoBuffer(benchmark::State& state) {
  BenchApp& app = App();
  unsigned short buffer[128];
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.GetString(id, buffer, 128));
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringIntoBuffer);

void BM_GetStringAsZARString(benchmark::State& state) {
  BenchApp& app = App();
  int id = 0;
  for (auto _ : state) {
    ZARString text = app.GetString(id);
    benchmark::DoNotOptimize(text.GetLength());
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringAsZARString);

// Several threads: the lookups are serialised by their lock.
void BM_GetStringFromThreads(benchmark::State& state) {
  BenchApp& app = App();
  unsigned short buffer[128];
  int id = static_cast<int>(state.thread_index());
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.GetString(id, buffer, 128));
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringFromThreads)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
