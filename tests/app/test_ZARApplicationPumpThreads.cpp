// Delayed notifications posted from worker threads: none lost, none duplicated, and each post
// wakes the user-interface loop, which would otherwise wait for input that never comes.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

TEST_F(WndTest, WorkerPostsAreAllDeliveredOnceAndWakeTheLoop) {
  constexpr int kThreads = 4;
  constexpr int kPostsPerThread = 1000;
  constexpr int kTotal = kThreads * kPostsPerThread;

  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  bench_.Pump();
  // The loop blocks for real while it waits for a post. The limit only ends a broken run: a
  // loop that is never woken gives up after it and the counts below tell.
  bench_.driver().SetRealWaitLimit(30000);

  std::map<std::pair<int, uintptr_t>, int> received;  // UI thread only
  int delivered = 0;
  wnd.onNotify = [&](int, int id, void* data) {
    ++received[{id, reinterpret_cast<uintptr_t>(data)}];
    if (++delivered == kTotal) PostQuitMessage(0);
  };

  std::vector<int> refused(kThreads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 1; i <= kPostsPerThread; ++i)
        if (!app().PostDelayedNotification(&wnd, 1, t, reinterpret_cast<void*>(uintptr_t(i))))
          ++refused[static_cast<size_t>(t)];
    });
  // The user-interface thread runs its loop until the last record arrives.
  app().Run();
  for (std::thread& w : workers) w.join();

  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(refused[static_cast<size_t>(t)], 0) << t;
  EXPECT_EQ(delivered, kTotal);
  ASSERT_EQ(received.size(), static_cast<size_t>(kTotal));
  for (const auto& entry : received) EXPECT_EQ(entry.second, 1);
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

}  // namespace
}  // namespace zar::wndtest
