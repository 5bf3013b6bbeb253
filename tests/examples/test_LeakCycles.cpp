// Leak cycles: each dialog of the demo's resource set is created, used (a click, a key, a
// paint) and destroyed 1,000 times. Afterwards no window is left, every handle table and string
// pool is as large as after the first cycle, and LeakSanitizer finds nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "foundation/ZARStringPool.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/HandleTable.h"
#include "tests/examples/DemoDialogUse.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAR_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZAR_LEAK_CHECKS 1
#endif
#ifdef ZAR_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace zar::demo {
namespace {

std::vector<int> PoolChunks() {
  std::vector<int> chunks;
  for (int sizeClass = 0; sizeClass < 4; ++sizeClass)
    chunks.push_back(ZARStringPool::ForClass(sizeClass).GetChunkCount());
  return chunks;
}

TEST(LeakCycles, DialogsCreatedUsedAndDestroyedAThousandTimesLeaveNothingBehind) {
  const long cycles = std::getenv("ZAR_LEAK_CYCLES") ? std::atol(std::getenv("ZAR_LEAK_CYCLES"))
                                                     : 1000;
  test::Bench bench;
  TDemoApplication app(ZAR_DEMO_RESOURCE);
  ASSERT_TRUE(app.HasResources());
  const std::vector<int> numbers = DemoDialogNumbers(app);
  ASSERT_FALSE(numbers.empty());
  // The first cycle fills what lives as long as the application (fonts, pictures, strings).
  for (int number : numbers) UseDialog(bench, number);
  const size_t windows = TopLevelWindowCount();
  const auto handles = zar::win::LiveHandleCounts();
  const std::vector<int> chunks = PoolChunks();
  for (long cycle = 1; cycle < cycles; ++cycle)
    for (int number : numbers) UseDialog(bench, number);
  EXPECT_EQ(TopLevelWindowCount(), windows);
  EXPECT_EQ(zar::win::LiveHandleCounts(), handles);
  EXPECT_EQ(PoolChunks(), chunks) << "string blocks were not given back";
#ifdef ZAR_LEAK_CHECKS
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (listed above)";
#endif
  std::printf("leak cycles: %ld cycles of %zu dialogs\n", cycles, numbers.size());
}

}  // namespace
}  // namespace zar::demo
