// Allocation faults: every dialog of the demo's resource set is loaded, shown, painted, clicked
// and destroyed again and again, and in run n the n-th allocation of this thread fails, for
// every n the run reaches. Each run must end either done or with the out-of-memory exception
// (std::bad_alloc, or the platform's CMemoryException*), leave no window behind and leave the
// handle tables as they were; LeakSanitizer checks the whole process at its end.
#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "platform/afx/CException.h"
#include "platform/core/InputSink.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/HandleTable.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"
#include "tests/examples/DemoDialogUse.h"

namespace {

// -1: no fault armed. Otherwise the number of allocations of the arming thread still to succeed.
thread_local long t_countdown = -1;
thread_local long t_allocations = 0;
thread_local bool t_faulted = false;  // the armed allocation was reached
thread_local long t_failAt = -1;

void* Allocate(size_t size) {
  ++t_allocations;
  if (t_countdown >= 0 && t_countdown-- == 0) {
    t_faulted = true;
    // ZAR_ALLOCATION_FAULT_TRACE=n prints where the n-th allocation is made.
    if (const char* trace = std::getenv("ZAR_ALLOCATION_FAULT_TRACE"))
      if (std::atol(trace) == t_failAt) __sanitizer_print_stack_trace();
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace zar::demo {
namespace {

// Done: the run ended without reaching the armed allocation. Reported: it was reached, and the
// library answered with a failure result. OutOfMemory: the exception reached the caller.
enum class Outcome { Done, Reported, OutOfMemory };

Outcome RunWithFault(test::Bench& bench, const std::vector<int>& numbers, long failAt) {
  t_countdown = failAt;
  t_failAt = failAt;
  t_faulted = false;
  Outcome outcome = Outcome::Done;
  try {
    for (int number : numbers) UseDialog(bench, number);
  } catch (const std::bad_alloc&) {
    outcome = Outcome::OutOfMemory;
  } catch (CException* e) {
    e->Delete();
    outcome = Outcome::OutOfMemory;
  }
  const bool reached = t_faulted;
  t_countdown = -1;
  // The messages that the failure left queued are handled without a fault.
  bench.Pump();
  if (!reached) return Outcome::Done;
  return outcome == Outcome::Done ? Outcome::Reported : outcome;
}

TEST(AllocationFaults, EveryFailedAllocationWhileDialogsLoadAndPaintIsReportedAndLeavesNothing) {
  test::Bench bench;
  TDemoApplication app(ZAR_DEMO_RESOURCE);
  ASSERT_TRUE(app.HasResources());
  const std::vector<int> numbers = DemoDialogNumbers(app);
  ASSERT_FALSE(numbers.empty());
  // A first run without a fault warms the caches (fonts, pictures) that live as long as the
  // application, and counts the allocations a run makes.
  const long before = t_allocations;
  ASSERT_EQ(RunWithFault(bench, numbers, -1), Outcome::Done);
  const long perRun = t_allocations - before;
  const size_t windows = TopLevelWindowCount();
  const auto handles = zar::win::LiveHandleCounts();

  // ZAR_ALLOCATION_FAULT_STEP sweeps every k-th point only (a quick look); the default is all.
  const char* stepText = std::getenv("ZAR_ALLOCATION_FAULT_STEP");
  const long step = stepText && std::atoi(stepText) > 0 ? std::atoi(stepText) : 1;
  long swept = 0, thrown = 0;
  for (long n = 0;; n += step) {
    const Outcome outcome = RunWithFault(bench, numbers, n);
    ++swept;
    if (outcome == Outcome::Done) break;
    if (outcome == Outcome::OutOfMemory) ++thrown;
    ASSERT_EQ(TopLevelWindowCount(), windows) << "a window outlived the failed allocation " << n;
    ASSERT_EQ(zar::win::LiveHandleCounts(), handles)
        << "a handle outlived the failed allocation " << n;
    ASSERT_LT(n, perRun * 2) << "the runs keep reaching new allocations";
  }
  std::printf("allocation faults: %zu dialogs, %ld allocations a run, %ld points swept: %ld "
              "threw out of memory, %ld answered with a failure\n",
              numbers.size(), perRun, swept, thrown, swept - 1 - thrown);
  // After every fault the dialogs still load and work.
  EXPECT_EQ(RunWithFault(bench, numbers, -1), Outcome::Done);
  EXPECT_EQ(TopLevelWindowCount(), windows);
}

}  // namespace
}  // namespace zar::demo
