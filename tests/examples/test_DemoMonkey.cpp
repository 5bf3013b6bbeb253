// The demo host under random use: seeded random input (clicks and drags, right clicks, double
// clicks, keys alone and with modifiers, typed text of several scripts, the wheel, window
// resizes, dropped files, waits) fed to the demo's own loop, modal loops included. Nothing may
// crash, trip a sanitizer or hang (a watchdog aborts with the seed), every window must still
// answer at the end of each round, and the demo must end cleanly with no window left.
//
// ZAR_MONKEY_EVENTS sets how many events are played (10,000 by default), ZAR_MONKEY_SEED the
// seed (fixed by default, so a failure in CI replays as it happened).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoPlayer.h"
#include "platform/core/InputSink.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"

namespace zar::demo {
namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end && *end == 0 ? value : fallback;
}

// Aborts the process, naming the seed, when no event was played for a while: a hang is a
// failure too, and an abort under the sanitizers prints every thread's stack.
class Watchdog {
 public:
  Watchdog(uint64_t seed, std::chrono::seconds limit) : seed_(seed), limit_(limit) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Progress() { progress_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = progress_.load();
    while (!wake_.wait_for(lock, limit_, [this] { return done_; })) {
      const uint64_t now = progress_.load();
      if (now == seen) {
        std::fprintf(stderr, "monkey: no event played for %lld s; seed %llu (ZAR_MONKEY_SEED)\n",
                     static_cast<long long>(limit_.count()),
                     static_cast<unsigned long long>(seed_));
        std::abort();
      }
      seen = now;
    }
  }
  uint64_t seed_;
  std::chrono::seconds limit_;
  std::atomic<uint64_t> progress_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

std::vector<HWND> VisibleTopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> AllTopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Class and title of each window, for a failure's message.
std::string DescribeWindows(const std::vector<HWND>& windows) {
  std::string text;
  for (HWND hwnd : windows) {
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    RECT r{};
    GetWindowRect(hwnd, &r);
    text += std::string(text.empty() ? "" : ", ") + "\"" + title + "\" " +
            std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
            (IsWindowVisible(hwnd) ? " (visible)" : " (hidden)");
  }
  return text;
}

// The random user. Most pointer events land inside a visible window, where the controls are.
class Monkey {
 public:
  Monkey(uint64_t seed, Watchdog* watchdog) : random_(seed), watchdog_(watchdog) {}

  // One random event as a step of the demo's script.
  TDemoStep NextStep() {
    return {"random event", [this](TDemoPlayer& player) { Act(player); }, nullptr};
  }
  uint64_t played() const { return played_; }

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  POINT RandomPoint() {
    const std::vector<HWND> windows = VisibleTopLevelWindows();
    if (!windows.empty() && Pick(10) < 9) {
      RECT r{};
      GetWindowRect(windows[static_cast<size_t>(Pick(static_cast<int>(windows.size())))], &r);
      if (r.right > r.left && r.bottom > r.top)
        return POINT{Between(r.left, r.right - 1), Between(r.top, r.bottom - 1)};
    }
    return POINT{Between(-20, 1300), Between(-20, 820)};
  }

  void Act(TDemoPlayer& player) {
    ++played_;
    watchdog_->Progress();
    static const int kKeys[] = {VK_TAB,  VK_TAB,    VK_SPACE,  VK_SPACE, VK_LEFT, VK_RIGHT,
                                VK_UP,   VK_DOWN,   VK_HOME,   VK_END,   VK_PRIOR, VK_NEXT,
                                VK_BACK, VK_DELETE, VK_INSERT, VK_F1,    VK_F4,   VK_F10,
                                'A',     'C',       'V',       'X',      'Z',     'S',
                                '1',     VK_MENU,   VK_APPS};
    static const char16_t* const kTexts[] = {u"a", u"Hello", u"\u00e9t\u00e9", u"\u4e2d\u6587",
                                             u"\u0416", u"12.5", u" ", u"\U0001F600"};
    switch (Pick(16)) {
      case 0:
      case 1:
      case 2:
        player.MoveTo(RandomPoint());
        break;
      case 3:
      case 4: {  // a click
        player.MoveTo(RandomPoint());
        core::InputPointerButton(core::MouseButton::Left, true);
        core::InputPointerButton(core::MouseButton::Left, false);
        break;
      }
      case 5: {  // a drag: press here, release somewhere near
        player.MoveTo(RandomPoint());
        core::InputPointerButton(core::MouseButton::Left, true);
        player.MoveBy(Between(-60, 60), Between(-60, 60));
        player.MoveBy(Between(-60, 60), Between(-60, 60));
        core::InputPointerButton(core::MouseButton::Left, false);
        break;
      }
      case 6: {  // a right click or a middle click
        player.MoveTo(RandomPoint());
        const core::MouseButton button =
            Pick(4) ? core::MouseButton::Right : core::MouseButton::Middle;
        core::InputPointerButton(button, true);
        core::InputPointerButton(button, false);
        break;
      }
      case 7: {  // a double click
        player.MoveTo(RandomPoint());
        for (int i = 0; i < 2; ++i) {
          core::InputPointerButton(core::MouseButton::Left, true);
          core::InputPointerButton(core::MouseButton::Left, false);
        }
        break;
      }
      case 8:
      case 9:
      case 10: {  // a key, sometimes with modifiers held
        // Enter and Escape end dialogs (the main one ends the round): rarer than the rest.
        const int key = Pick(12) == 0 ? (Pick(2) ? VK_RETURN : VK_ESCAPE)
                                      : kKeys[Pick(static_cast<int>(sizeof kKeys / sizeof kKeys[0]))];
        const int modifier = Pick(6);
        const int held = modifier == 0 ? VK_CONTROL : modifier == 1 ? VK_SHIFT
                                                    : modifier == 2 ? VK_MENU : 0;
        if (held) core::InputKey(held, true);
        core::InputKey(key, true);
        core::InputKey(key, false);
        if (held) core::InputKey(held, false);
        break;
      }
      case 11:
        player.Type(kTexts[Pick(static_cast<int>(sizeof kTexts / sizeof kTexts[0]))]);
        break;
      case 12:
        player.MoveTo(RandomPoint());
        core::InputWheel(Pick(2) ? 120 : -120 * Between(1, 3));
        break;
      case 13: {  // the window system resizes and moves a window, sometimes to nothing
        const std::vector<HWND> windows = VisibleTopLevelWindows();
        if (windows.empty()) break;
        HWND top = windows[static_cast<size_t>(Pick(static_cast<int>(windows.size())))];
        RECT r{};
        GetWindowRect(top, &r);
        core::InputConfigured(reinterpret_cast<uintptr_t>(top), r.left + Between(-30, 30),
                              r.top + Between(-30, 30),
                              std::max(0, static_cast<int>(r.right - r.left) + Between(-200, 200)),
                              std::max(0, static_cast<int>(r.bottom - r.top) + Between(-150, 150)));
        break;
      }
      case 14: {  // files dropped from a file manager
        const std::vector<HWND> windows = VisibleTopLevelWindows();
        if (windows.empty()) break;
        const POINT at = RandomPoint();
        core::InputDropFiles(reinterpret_cast<uintptr_t>(windows.front()), at.x, at.y,
                             {u"/tmp/monkey.txt", std::u16string(300, u'd') + u"/long.txt"});
        break;
      }
      default:  // time passes: tooltips, caret blinks, auto-repeat, delayed notifications
        player.Wait(static_cast<uint64_t>(Between(1, 900)));
        break;
    }
  }

  std::mt19937_64 random_;
  Watchdog* watchdog_;
  uint64_t played_ = 0;
};

// What must hold once a round's events are played: every window still answers its messages.
std::string EveryWindowAnswers(TDemoApplication&) {
  for (HWND hwnd : AllTopLevelWindows()) {
    if (!IsWindow(hwnd)) return "a listed window is gone";
    SendMessageA(hwnd, WM_NULL, 0, 0);
    const LRESULT length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length < 0) return "a window answered WM_GETTEXTLENGTH with a negative length";
  }
  return "";
}

TEST(DemoMonkey, RandomInputNeitherCrashesNorHangsAndTheDemoEndsCleanly) {
  const uint64_t seed = EnvNumber("ZAR_MONKEY_SEED", 20261225);
  const uint64_t events = EnvNumber("ZAR_MONKEY_EVENTS", 10000);
  SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (ZAR_MONKEY_SEED replays it)");
  Watchdog watchdog(seed, std::chrono::seconds(120));
  Monkey monkey(seed, &watchdog);
  // Rounds of a few hundred events: a random Escape may end the demo early, and then the next
  // round starts it again, so starting and ending are exercised as well.
  constexpr uint64_t kRoundEvents = 500;
  int rounds = 0;
  while (monkey.played() < events) {
    test::Bench bench;
    {
      TDemoApplication app(ZAR_DEMO_RESOURCE);
      ASSERT_TRUE(app.HasResources());
      std::vector<TDemoStep> steps;
      const uint64_t round = std::min(kRoundEvents, events - monkey.played());
      for (uint64_t i = 0; i < round; ++i) steps.push_back(monkey.NextStep());
      steps.push_back({"every window answers", nullptr, EveryWindowAnswers});
      steps.push_back({"quit", [](TDemoPlayer& player) { player.Quit(); }, nullptr});
      const uint64_t before = monkey.played();
      const TDemoRunResult run = PlayDemoScript(app, bench.driver(), steps);
      ++rounds;
      // A round that the monkey ended itself (Escape, the close button) stops short of its last
      // steps; any other failure is one.
      const bool endedEarly = run.failure.find("the loop ended before it") != std::string::npos;
      if (!endedEarly) {
        EXPECT_EQ(run.failure, "") << "round " << rounds;
      }
      EXPECT_EQ(run.exitCode, 0) << "round " << rounds;
      EXPECT_GT(monkey.played(), before) << "round " << rounds << " played nothing";
      EXPECT_EQ(app.GetMainDialog(), nullptr) << "round " << rounds;
    }
    // With the application gone, so is every window it made.
    EXPECT_EQ(DescribeWindows(AllTopLevelWindows()), "")
        << "round " << rounds << " left windows behind";
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("monkey: %llu events survived in %d rounds (seed %llu)\n",
              static_cast<unsigned long long>(monkey.played()), rounds,
              static_cast<unsigned long long>(seed));
}

}  // namespace
}  // namespace zar::demo
