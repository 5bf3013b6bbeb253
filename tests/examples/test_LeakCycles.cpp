// Leak cycles: each dialog of the demo's resource set, and the demo's frame with its menu, bars
// and view, is created, used (a click, a key, a paint) and destroyed 1,000 times. Afterwards no
// window is left, every handle table and string pool is as large as after the first cycle, and
// LeakSanitizer finds nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoFrame.h"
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

// One use of the demo's frame: made with its bars, view and menu, shown and painted, a click in
// its view, a key, and destroyed (the frame deletes itself).
bool UseFrame(test::Bench& bench, TDemoApplication& app) {
  auto* frame = new TDemoFrame(&app);
  app.SetFrameWnd(frame);
  if (!frame->GetSafeHwnd() || !frame->GetView()) return false;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  ZARRect r;
  frame->GetWindowRect(&r);
  core::InputPointerMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  core::InputPointerButton(core::MouseButton::Left, true);
  core::InputPointerButton(core::MouseButton::Left, false);
  core::InputKey(VK_TAB, true);
  core::InputKey(VK_TAB, false);
  bench.Pump();
  frame->DestroyWindow();
  bench.Pump();
  return true;
}

TEST(LeakCycles, TheFrameMadeUsedAndDestroyedAThousandTimesLeavesNothingBehind) {
  const long cycles = std::getenv("ZAR_LEAK_CYCLES") ? std::atol(std::getenv("ZAR_LEAK_CYCLES"))
                                                     : 1000;
  test::Bench bench;
  TDemoApplication app(ZAR_DEMO_RESOURCE);
  ASSERT_TRUE(app.HasResources());
  ASSERT_TRUE(UseFrame(bench, app)) << "the demo's frame was not made";
  const size_t windows = TopLevelWindowCount();
  const auto handles = zar::win::LiveHandleCounts();
  const std::vector<int> chunks = PoolChunks();
  long made = 1;
  for (long cycle = 1; cycle < cycles; ++cycle) made += UseFrame(bench, app) ? 1 : 0;
  EXPECT_EQ(made, cycles);
  EXPECT_EQ(TopLevelWindowCount(), windows);
  EXPECT_EQ(zar::win::LiveHandleCounts(), handles);
  EXPECT_EQ(PoolChunks(), chunks) << "string blocks were not given back";
#ifdef ZAR_LEAK_CHECKS
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (listed above)";
#endif
  std::printf("leak cycles: %ld cycles of the frame\n", cycles);
}

}  // namespace
}  // namespace zar::demo
