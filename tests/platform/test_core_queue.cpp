// The message queue on the headless driver: the order in which kinds of messages come out, the
// quit message, and timers on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/core/InputSink.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// ---------------------------------------------------------------------------------------------
// Priorities

TEST_F(CoreTest, SentThenPostedThenInputThenPaintThenTimers) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  // Queue one of each kind, the low-priority ones first.
  SetTimer(w, 1, 10, nullptr);
  // This moves the clock without running the loop, so the timer becomes due but is not yet
  // delivered.
  bench.driver().SetClock(50);  // the timer is due
  InvalidateRect(w, nullptr, FALSE);
  // Given in screen coordinates; the point lies inside W, which makes W the window that receives
  // WM_MOUSEMOVE.
  core::InputPointerMove(150, 150);
  PostMessageA(w, WM_USER, 0, 0);
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg != WM_APP) return false;
    *result = 42;
    return true;
  };
  // Must be read before the thread starts. If the sender woke the loop first, the count would
  // already include that wake and the waiting loop below would never end.
  const int wakesBefore = bench.driver().wakes();
  std::atomic<LRESULT> sentResult{0};
  // SendMessageA to a window of another thread blocks until that thread handles the message. It
  // therefore needs a thread of its own, while this one goes on to pump.
  std::thread sender([&] { sentResult = SendMessageA(w, WM_APP, 0, 0); });
  // The sender has handed its message over once it has woken the loop.
  while (bench.driver().wakes() == wakesBefore) std::this_thread::yield();
  journal().Clear();
  bench.Pump();
  // Joining has to come after the pump, since the sender cannot return before its message has been
  // answered here. Joining earlier would deadlock.
  sender.join();
  EXPECT_EQ(sentResult.load(), 42);
  // The journal prints WM_APP as its number, 0x8000. The expected order is the reverse of the one
  // in which the kinds were queued, so arrival order cannot explain it.
  EXPECT_EQ(journal().Trace({WM_APP, WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}),
            (std::vector<std::string>{"W 0x8000", "W WM_USER", "W WM_MOUSEMOVE", "W WM_PAINT",
                                      "W WM_TIMER"}));
}

TEST_F(CoreTest, PostedMessagesComeOutInTheOrderTheyWerePosted) {
  HWND a = MakeTop("A", {100, 100, 200, 200});
  HWND b = MakeTop("B", {300, 100, 400, 200});
  bench.Pump();
  journal().Clear();
  // The wParam numbers the messages across both windows, showing that they share one queue and are
  // not grouped by window.
  PostMessageA(a, WM_USER, 1, 0);
  PostMessageA(b, WM_USER, 2, 0);
  PostMessageA(a, WM_USER, 3, 0);
  bench.Pump();
  EXPECT_EQ(journal().Trace({WM_USER}, true),
            (std::vector<std::string>{"A WM_USER 1", "B WM_USER 2", "A WM_USER 3"}));
}

// ---------------------------------------------------------------------------------------------
// The quit message

TEST_F(CoreTest, QuitComesAfterThePostedMessagesAndEndsTheLoopWithItsCode) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  // Quit is requested before the two messages are posted and must still come out after them. It
  // waits until the posted messages are gone instead of taking a place among them.
  PostQuitMessage(3);
  PostMessageA(w, WM_USER, 1, 0);
  PostMessageA(w, WM_USER, 2, 0);
  journal().Clear();
  MSG m;
  // GetMessageA returns 0 on WM_QUIT, which ends the loop. The count of rounds keeps the test from
  // running on if the quit message never arrives.
  int rounds = 0;
  while (GetMessageA(&m, nullptr, 0, 0) > 0 && rounds++ < 10) DispatchMessageA(&m);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(journal().Trace({WM_USER}, true),
            (std::vector<std::string>{"W WM_USER 1", "W WM_USER 2"}));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "taken only once";
}

TEST_F(CoreTest, QuitPostedBeforeTheLoopStartsEndsItAtOnce) {
  PostQuitMessage(7);  // as a constructor does before the application runs
  HWND w = MakeTop("W", {100, 100, 300, 300});  // leaves a paint pending
  SetTimer(w, 1, 10, nullptr);
  bench.driver().SetClock(100);                  // and a due timer
  core::InputPointerMove(150, 150);              // and input
  journal().Clear();
  MSG m;
  int dispatched = 0;
  // The first call is expected to return 0, because quit ranks ahead of the pending paint, the
  // input and the due timer. The limit of 10 inside the loop turns a failure into a wrong count
  // instead of a hang.
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    if (++dispatched > 10) break;
  }
  EXPECT_EQ(dispatched, 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_TRUE(journal().Of({WM_PAINT, WM_TIMER, WM_MOUSEMOVE}).empty());
}

TEST_F(CoreTest, BenchSeesTheQuitAndItsExitCode) {
  MakeTop("W", {100, 100, 300, 300});
  PostQuitMessage(5);
  // Pump returns true here because it met the quit message; the bench keeps that fact and the exit
  // code for later queries.
  EXPECT_TRUE(bench.Pump());
  EXPECT_TRUE(bench.quitSeen());
  EXPECT_EQ(bench.exitCode(), 5);
}

TEST_F(CoreTest, QuitIsTakenWhateverTheFilter) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  PostQuitMessage(9);
  MSG m;
  // The filter admits just WM_USER for this one window, and nothing of that kind was posted.
  // WM_QUIT belongs to no window and lies outside the range, yet it is returned all the same.
  ASSERT_TRUE(PeekMessageA(&m, w, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 9u);
}

// ---------------------------------------------------------------------------------------------
// Timers

// "W 7" for each WM_TIMER with id 7 to window W.
std::vector<std::string> Timers(const Journal& j) {
  std::vector<std::string> out;
  for (const Seen& s : j.Of({WM_TIMER}))
    out.push_back(j.Name(s.hwnd) + " " + std::to_string(s.wParam));
  return out;
}

// Timer 2 is due at 10 and timer 4 at 20. Timers 1, 3 and 5 are all due at 30 and keep the order
// in which they were set, even though they belong to two windows.
TEST_F(CoreTest, DueTimersFireInDueOrderAndTiesInTheOrderTheyWereSet) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND v = MakeTop("V", {400, 100, 600, 300});
  bench.Pump();
  SetTimer(w, 1, 30, nullptr);
  SetTimer(w, 2, 10, nullptr);
  SetTimer(v, 3, 30, nullptr);
  SetTimer(w, 4, 20, nullptr);
  SetTimer(v, 5, 30, nullptr);
  journal().Clear();
  // Everything is due at once: due time decides, then the order of setting.
  bench.driver().SetClock(30);
  bench.Pump();
  EXPECT_EQ(Timers(journal()),
            (std::vector<std::string>{"W 2", "W 4", "W 1", "V 3", "V 5"}));
}

TEST_F(CoreTest, TimersFireOncePerPeriodAsVirtualTimePasses) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, 100, nullptr);
  SetTimer(w, 2, 250, nullptr);
  journal().Clear();
  // One millisecond short of the period nothing may fire; the next step lands exactly on the due
  // time.
  bench.Advance(99);
  EXPECT_TRUE(Timers(journal()).empty());
  bench.Advance(1);
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 1"}));
  journal().Clear();
  bench.Advance(400);  // up to 500
  // Between 100 and 500 timer 1 is due at 200, 300, 400 and 500, and timer 2 at 250 and 500. At
  // 500 they tie, and timer 1 comes first.
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 1", "W 2", "W 1", "W 1", "W 1",
                                                          "W 2"}));
}

// Times are in milliseconds from the moment the timer is first set, and firesAt is resetAt plus
// secondPeriod. For LongerPeriod that is 50 + 500 = 550.
struct ResetRow {
  const char* name;
  friend void PrintTo(const ResetRow& row, std::ostream* os) { *os << row.name; }
  UINT firstPeriod;
  uint64_t resetAt;
  UINT secondPeriod;
  uint64_t firesAt;  // first firing after the reset
};

class TimerReset : public CoreTableTest<ResetRow> {};

TEST_P(TimerReset, SettingAnExistingIdAgainRestartsItWithTheNewPeriod) {
  const ResetRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  EXPECT_EQ(SetTimer(w, 6, row.firstPeriod, nullptr), 6u);
  bench.Advance(row.resetAt);
  journal().Clear();
  EXPECT_EQ(SetTimer(w, 6, row.secondPeriod, nullptr), 6u);
  // Stops one millisecond before the new due time. With SamePeriod this runs from 50 to 149, past
  // the original due time of 100, so the silence shows that the old schedule was dropped.
  bench.Advance(row.firesAt - row.resetAt - 1);
  EXPECT_TRUE(Timers(journal()).empty());
  bench.Advance(1);
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 6"})) << "one timer, not two";
}

INSTANTIATE_TEST_SUITE_P(Core, TimerReset,
                         ::testing::Values(ResetRow{"SamePeriod", 100, 50, 100, 150},
                                           ResetRow{"ShorterPeriod", 100, 50, 30, 80},
                                           ResetRow{"LongerPeriod", 100, 50, 500, 550}),
                         [](const ::testing::TestParamInfo<ResetRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CoreTest, KillTimerStopsItAndReportsWhetherItExisted) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, 50, nullptr);
  SetTimer(w, 2, 50, nullptr);
  bench.Advance(50);
  journal().Clear();
  EXPECT_TRUE(KillTimer(w, 1));
  // Killing a timer a second time reports FALSE, as does killing an id that was never set.
  EXPECT_FALSE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 3));
  bench.Advance(200);
  // Timer 2 goes on from 50 with firings at 100, 150, 200 and 250, undisturbed by the end of the
  // other timer.
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 2", "W 2", "W 2", "W 2"}));
}

TEST_F(CoreTest, KillTimerInsideItsOwnHandlerStopsIt) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, 20, nullptr);
  journal().react = [&](const Seen& s, LRESULT*) {
    // The timer is removed while its own message is being handled. The 200 ms that follow would
    // hold ten firings, so a timer re-armed after its handler would show up.
    if (s.msg == WM_TIMER) KillTimer(s.hwnd, s.wParam);
    return false;
  };
  journal().Clear();
  bench.Advance(200);
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 1"}));
}

TEST_F(CoreTest, OverdueTimerFiresOnceThenWaitsAFullPeriod) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, 100, nullptr);
  journal().Clear();
  // Moves the clock in one jump without pumping, unlike Advance, so the missed periods pile up
  // before the loop gets to run.
  bench.driver().SetClock(1000);  // the loop stalled for ten periods
  bench.Pump();
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 1"})) << "no burst";
  journal().Clear();
  // After firing at 1000 the timer is next due at 1100, so it must stay silent up to 1099.
  bench.Advance(99);
  EXPECT_TRUE(Timers(journal()).empty());
  bench.Advance(1);
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"W 1"}));
}

struct MinimumRow {
  UINT requested;
  uint64_t effective;
  friend void PrintTo(const MinimumRow& row, std::ostream* os) { *os << row.requested << " ms"; }
};

class TimerMinimum : public CoreTableTest<MinimumRow> {};

TEST_P(TimerMinimum, PeriodsBelowTenMillisecondsBecomeTen) {
  const MinimumRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, row.requested, nullptr);
  journal().Clear();
  bench.Advance(row.effective - 1);
  EXPECT_TRUE(Timers(journal()).empty());
  bench.Advance(1);
  EXPECT_EQ(Timers(journal()).size(), 1u);
  // Runs through a second period to show that the minimum also holds when the timer repeats, not
  // just for its first firing.
  bench.Advance(row.effective);
  EXPECT_EQ(Timers(journal()).size(), 2u);
}

// The row with 11 shows that longer periods are kept exactly and not rounded to a multiple of ten.
INSTANTIATE_TEST_SUITE_P(Core, TimerMinimum,
                         ::testing::Values(MinimumRow{0, 10}, MinimumRow{1, 10}, MinimumRow{9, 10},
                                           MinimumRow{10, 10}, MinimumRow{11, 11}),
                         [](const ::testing::TestParamInfo<MinimumRow>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and they must be unique, which the differing requested periods
                           // ensure.
                           return "Requested" + std::to_string(info.param.requested);
                         });

class TimerIds : public CoreTableTest<UINT_PTR> {};

// For a window timer the caller's id has to come back unchanged in three places: the return value
// of SetTimer, the wParam of WM_TIMER and the lookup by KillTimer.
TEST_P(TimerIds, SetTimerReturnsTheIdAndWmTimerCarriesIt) {
  const UINT_PTR id = GetParam();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  EXPECT_EQ(SetTimer(w, id, 100, nullptr), id);
  journal().Clear();
  bench.Advance(100);
  auto fired = journal().Of({WM_TIMER}, w);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].wParam, id);
  EXPECT_TRUE(KillTimer(w, id));
}

INSTANTIATE_TEST_SUITE_P(Core, TimerIds, ::testing::Values(1u, 2u, 42u, 59999u, 60000u, 60002u));

TEST_F(CoreTest, ThreadTimersGetFreshIdsAndCallTheirProcedure) {
  // TIMERPROC is a plain function pointer, so the lambda cannot capture anything; a static
  // variable can be used without a capture. It outlives the test, hence the clear, which matters
  // when tests are repeated in one process.
  static std::vector<std::pair<HWND, UINT_PTR>> calls;
  calls.clear();
  TIMERPROC proc = [](HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
    calls.emplace_back(hwnd, id);
  };
  // With no window the id passed in is not used, and SetTimer chooses one itself. The two must
  // differ, because the id is all that tells these timers apart.
  UINT_PTR a = SetTimer(nullptr, 0, 20, proc);
  UINT_PTR b = SetTimer(nullptr, 0, 30, proc);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  // At 30 both timers have fired once, the first at 20 and the second at 30. The first is not due
  // again until 40.
  bench.Advance(30);
  EXPECT_EQ(calls, (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, a}, {nullptr, b}}));
  // These timers belong to no window, so destroying a window does not remove them and they have to
  // be killed explicitly.
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
}

TEST_F(CoreTest, WindowTimerWithAProcedureCallsItInsteadOfTheWindow) {
  static std::vector<std::pair<HWND, UINT_PTR>> calls;
  calls.clear();
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 9, 25, [](HWND hwnd, UINT, UINT_PTR id, DWORD) { calls.emplace_back(hwnd, id); });
  journal().Clear();
  bench.Advance(25);
  EXPECT_EQ(calls, (std::vector<std::pair<HWND, UINT_PTR>>{{w, 9}}));
  // The procedure replaces the window's handler, so the window must not see a WM_TIMER as well.
  EXPECT_TRUE(journal().Of({WM_TIMER}).empty());
}

TEST_F(CoreTest, AWindowsTimersDieWithIt) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND k = MakeChild("K", w, {0, 0, 10, 10});
  HWND v = MakeTop("V", {400, 100, 600, 300});
  SetTimer(w, 1, 10, nullptr);
  SetTimer(k, 2, 10, nullptr);
  SetTimer(v, 3, 50, nullptr);
  // Destroying W also destroys its child K, so the timers of both must go. V's timer has to
  // survive.
  DestroyWindow(w);
  EXPECT_FALSE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(k, 2));
  bool any = false;
  // The leftover timers of W or K would have been due at 10, so the answer 50 shows that they no
  // longer count towards the next wake-up.
  EXPECT_EQ(core::NextTimerDue(&any), 50u) << "only V's timer is left";
  EXPECT_TRUE(any);
  journal().Clear();
  bench.Advance(50);
  EXPECT_EQ(Timers(journal()), (std::vector<std::string>{"V 3"}));
}

TEST_F(CoreTest, PeekingDoesNotAdvanceTheVirtualClock) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  // A period of 1 is raised to the minimum of 10, so at 1000 this timer is long overdue. After it
  // fires it is next due at 1010, which is never reached while the clock stands still, so the loop
  // can run dry.
  SetTimer(w, 1, 1, nullptr);
  bench.driver().SetClock(1000);
  MSG m;
  int taken = 0;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && taken < 100) {
    DispatchMessageA(&m);
    ++taken;
  }
  EXPECT_LT(taken, 100) << "the loop must empty the queue";
  EXPECT_EQ(GetTickCount(), 1000u);
}

TEST_F(CoreTest, WaitingForTheNextMessageLetsVirtualTimePassUpToTheNextTimer) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  bench.Pump();
  SetTimer(w, 1, 40, nullptr);
  MSG m;
  // The queue is empty after the pump, so this call has to wait. On the virtual clock the wait
  // moves time straight to the timer's due time at 40.
  ASSERT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(GetTickCount(), 40u);
}

TEST_F(CoreTest, AWaitFilteredOnOneWindowIgnoresTheTimersOfOthers) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND v = MakeTop("V", {400, 100, 600, 300});
  bench.Pump();
  SetTimer(v, 1, 10, nullptr);
  SetTimer(w, 2, 100, nullptr);
  bench.driver().SetClock(50);  // V's timer is overdue and stays so: nobody takes it
  MSG m;
  ASSERT_GT(GetMessageA(&m, w, 0, 0), 0);
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, 2u);
  // The wait had to move on from 50 to W's due time. If V's overdue timer counted, it would always
  // seem time to stop waiting, although the filter lets nothing of V through.
  EXPECT_EQ(GetTickCount(), 100u);
}

TEST_F(CoreTest, AWaitFilteredOnAWindowThatIsGoneFails) {
  HWND w = MakeTop("W", {100, 100, 300, 300});
  HWND v = MakeTop("V", {400, 100, 600, 300});
  SetTimer(v, 1, 10, nullptr);
  DestroyWindow(w);
  MSG m;
  // GetMessageA returns -1 for an error, as distinct from 0 for quit. The call must fail at once,
  // even though V still has a timer that could end an unfiltered wait.
  EXPECT_EQ(GetMessageA(&m, w, 0, 0), -1);
}

}  // namespace
}  // namespace zar::coretest
