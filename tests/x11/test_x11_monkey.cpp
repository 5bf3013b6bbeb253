// The demo host under random use on a real X server: a second client (XTest) plays 2,000 seeded
// random events — moves, clicks, drags, right clicks, the wheel, keys alone and with Alt, Ctrl or
// Shift — while the demo runs its own loop, modal loops and menus included, and restarts when
// the monkey has ended it. Then the monkey asks the loop to quit: the demo must end with status 0
// and no window left, and a watchdog ends a hung run naming the seed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "X11Fixture.h"
#include "examples/demo/DemoApplication.h"

namespace zar::x11test {
namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end && *end == 0 ? value : fallback;
}

size_t TopLevelWindowCount() {
  size_t count = 0;
  EnumWindows(
      [](HWND, LPARAM param) -> BOOL {
        ++*reinterpret_cast<size_t*>(param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// The random user, on its own connection and thread.
void PlayEvents(User& user, uint64_t seed, uint64_t events, std::atomic<uint64_t>* played) {
  std::mt19937_64 random(seed);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static const unsigned long kKeys[] = {
      0xFF09, 0xFF09, 0x0020, 0xFF51, 0xFF52, 0xFF53, 0xFF54, 0xFF50, 0xFF57, 0xFF55, 0xFF56,
      0xFF08, 0xFFFF, 'a',    'c',    'v',    'x',    'z',    '1',    '5',    0xFFC7, 0xFF67};
  const int width = user.screenWidth(), height = user.screenHeight();
  for (uint64_t i = 0; i < events; ++i) {
    switch (between(0, 11)) {
      case 0:
      case 1:
      case 2:
        user.MoveTo(between(0, width - 1), between(0, height - 1));
        break;
      case 3:
      case 4:
        user.Click(between(0, width - 1), between(0, height - 1));
        break;
      case 5:  // a drag
        user.MoveTo(between(0, width - 1), between(0, height - 1));
        user.Button(1, true);
        user.MoveTo(between(0, width - 1), between(0, height - 1));
        user.Button(1, false);
        break;
      case 6:  // right and middle clicks, the wheel (buttons 4 and 5)
        user.Click(between(0, width - 1), between(0, height - 1), between(2, 5));
        break;
      case 7:
      case 8:
      case 9: {
        const int modifier = between(0, 7);
        const unsigned long held = modifier == 0 ? 0xFFE3 : modifier == 1 ? 0xFFE1
                                                         : modifier == 2 ? 0xFFE9 : 0;
        // Return and Escape end dialogs (the main one ends a round): rarer than the rest.
        const unsigned long key = between(0, 15) == 0
                                      ? (between(0, 1) ? 0xFF0D : 0xFF1B)
                                      : kKeys[between(0, sizeof kKeys / sizeof kKeys[0] - 1)];
        if (held) user.Key(held, true);
        user.Tap(key);
        if (held) user.Key(held, false);
        break;
      }
      default:
        user.Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(between(1, 20)));
        break;
    }
    user.Sync();
    played->fetch_add(1);
  }
}

class MonkeyX11Test : public X11Test {};

// Activation asked for in quick succession: the server's focus events for the windows given up on
// arrive after the next request. They are stale and must not win the focus back, or the two
// windows pass it between them for ever (found by the monkey below).
TEST_F(MonkeyX11Test, FocusAskedForInQuickSuccessionSettlesOnTheLastWindow) {
  HWND a = CreateTestWindow(40, 40, 120, 90, 1);
  HWND b = CreateTestWindow(200, 40, 120, 90, 2);
  Settle();
  for (int i = 0; i < 5; ++i) {
    SetActiveWindow(a);
    SetActiveWindow(b);
  }
  SetActiveWindow(a);
  Settle();  // returns once quiet; the passing back and forth never was
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(user_->FocusWindow(), XWin(a));
  DestroyWindow(a);
  DestroyWindow(b);
  Settle();
}

TEST_F(MonkeyX11Test, RandomInputFromAnotherClientNeitherCrashesNorHangsTheDemo) {
  const uint64_t seed = EnvNumber("ZAR_MONKEY_SEED", 20261225);
  const uint64_t events = EnvNumber("ZAR_MONKEY_X11_EVENTS", 2000);
  SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (ZAR_MONKEY_SEED replays it)");
  std::atomic<uint64_t> played{0};
  std::atomic<bool> done{false};
  std::thread monkey([&] {
    PlayEvents(*user_, seed, events, &played);
    done = true;
    // Any thread may ask the loop to end; a modal loop ends too and passes it on.
    PostQuitMessage(0);
  });
  std::atomic<bool> finished{false};
  std::thread watchdog([&] {
    const auto start = std::chrono::steady_clock::now();
    while (!finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (std::chrono::steady_clock::now() - start > std::chrono::minutes(5)) {
        std::fprintf(stderr, "monkey (X11): hung after %llu events; seed %llu\n",
                     static_cast<unsigned long long>(played.load()),
                     static_cast<unsigned long long>(seed));
        std::abort();
      }
    }
  });
  int rounds = 0;
  bool ok = true;
  while (ok) {
    {
      demo::TDemoApplication app(ZAR_DEMO_RESOURCE);
      ok = app.HasResources();
      EXPECT_TRUE(ok) << "the demo's set " << ZAR_DEMO_RESOURCE << " is missing";
      if (!ok) break;
      ++rounds;
      EXPECT_EQ(app.Start(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0) << "round " << rounds;
      EXPECT_EQ(app.GetMainDialog(), nullptr) << "round " << rounds;
    }
    EXPECT_EQ(TopLevelWindowCount(), 0u) << "round " << rounds << " left windows behind";
    if (done || ::testing::Test::HasFailure()) break;
  }
  monkey.join();
  // Let the last round's quit go, if the rounds ended before it was asked for.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  finished = true;
  watchdog.join();
  EXPECT_EQ(played.load(), events);
  std::printf("monkey (X11): %llu events survived in %d rounds (seed %llu)\n",
              static_cast<unsigned long long>(played.load()), rounds,
              static_cast<unsigned long long>(seed));
}

}  // namespace
}  // namespace zar::x11test
