// The X11 driver's windows as the server sees them: managed or override-redirect, hints, place,
// size, visibility, stacking in step with core's z-order, titles, close requests, the work area
// and the choice of driver at start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "X11Fixture.h"
#include "platform/core/CoreInspect.h"
#include "platform/headless/HeadlessDriver.h"

namespace zar::x11test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using WindowsTest = X11Test;

struct KindRow {
  const char* what;
  DWORD style;
  DWORD exStyle;
  bool unmanaged;
};

TEST_F(WindowsTest, PopUpsThatNeverActivateAreOverrideRedirectOthersAreUndecoratedManagedWindows) {
  const KindRow rows[] = {
      {"plain pop-up", 0, 0, false},
      {"no-activate", 0, WS_EX_NOACTIVATE, true},
      {"tooltip", WS_DISABLED, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, true},
      {"tool window", 0, WS_EX_TOOLWINDOW, true},
      {"topmost", 0, WS_EX_TOPMOST, true},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.what);
    HWND hwnd = CreateTestWindow(20, 30, 120, 80, 1, row.style, row.exStyle);
    Settle();
    WindowFacts facts = user_->Facts(XWin(hwnd));
    ASSERT_TRUE(facts.exists);
    EXPECT_EQ(facts.overrideRedirect, row.unmanaged);
    // No window-manager decoration in any case: the library draws its own frame.
    std::vector<long> motif = user_->Property32(XWin(hwnd), "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2) << "the decorations field is set";
    EXPECT_EQ(motif[2], 0) << "no decorations";
    std::vector<long> protocols = user_->Property32(XWin(hwnd), "WM_PROTOCOLS");
    EXPECT_EQ(protocols.size(), 1u) << "WM_DELETE_WINDOW is the one protocol";
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowsTest, PlaceSizeAndVisibilityFollowCore) {
  HWND hwnd = CreateTestWindow(40, 50, 200, 100, 2);
  Settle();
  XId xwin = XWin(hwnd);
  WindowFacts facts = user_->Facts(xwin);
  EXPECT_TRUE(facts.mapped);
  EXPECT_EQ(facts.x, 40);
  EXPECT_EQ(facts.y, 50);
  EXPECT_EQ(facts.width, 200);
  EXPECT_EQ(facts.height, 100);

  SetWindowPos(hwnd, nullptr, 300, 250, 320, 180, SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  facts = user_->Facts(xwin);
  EXPECT_EQ(facts.x, 300);
  EXPECT_EQ(facts.y, 250);
  EXPECT_EQ(facts.width, 320);
  EXPECT_EQ(facts.height, 180);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 300) << "the server's echo of our own move does not move the window back";

  ShowWindow(hwnd, SW_HIDE);
  Settle();
  EXPECT_FALSE(user_->Facts(xwin).mapped);
  ShowWindow(hwnd, SW_SHOWNA);
  Settle();
  EXPECT_TRUE(user_->Facts(xwin).mapped);

  // An empty window has no X counterpart on the screen until it has a size again.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_FALSE(user_->Facts(xwin).mapped);
  SetWindowPos(hwnd, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  facts = user_->Facts(xwin);
  EXPECT_TRUE(facts.mapped);
  EXPECT_EQ(facts.width, 50);

  DestroyWindow(hwnd);
  Settle();
  EXPECT_FALSE(user_->Facts(xwin).exists);
}

TEST_F(WindowsTest, ConfigureFromTheWindowSystemMovesTheCoreWindow) {
  HWND hwnd = CreateTestWindow(10, 10, 100, 100, 0);
  Settle();
  // A window manager moving our window: simulated by moving it from the other client.
  WindowFacts before = user_->Facts(XWin(hwnd));
  ASSERT_TRUE(before.exists);
  user_->Reconfigure(XWin(hwnd), 77, 88, 150, 120);
  Settle();
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 77);
  EXPECT_EQ(rect.top, 88);
  EXPECT_EQ(rect.right - rect.left, 150);
  EXPECT_EQ(rect.bottom - rect.top, 120);
  EXPECT_GE(CountOf(WM_SIZE, hwnd), 1);
}

TEST_F(WindowsTest, StackingFollowsCoreZOrder) {
  HWND a = CreateTestWindow(10, 10, 100, 100, 0, 0, WS_EX_NOACTIVATE);
  HWND b = CreateTestWindow(20, 20, 100, 100, 1, 0, WS_EX_NOACTIVATE);
  HWND c = CreateTestWindow(30, 30, 100, 100, 2, 0, WS_EX_NOACTIVATE);
  Settle();
  std::vector<XId> ours = {XWin(a), XWin(b), XWin(c)};
  auto bottomFirst = [&] {
    std::vector<HWND> out;
    for (XId x : user_->Stacking(ours)) out.push_back(x == XWin(a) ? a : x == XWin(b) ? b : c);
    return out;
  };
  EXPECT_THAT(bottomFirst(), ElementsAre(a, b, c)) << "each new window opens on top";

  struct Step {
    const char* what;
    HWND window;
    HWND after;
    std::vector<HWND> expected;  // bottom first
  };
  const Step steps[] = {
      {"raise the bottom one", a, HWND_TOP, {b, c, a}},
      {"send the top one to the bottom", a, HWND_BOTTOM, {a, b, c}},
      {"place one right below another", c, a, {c, a, b}},
      {"topmost stays above the rest", a, HWND_TOPMOST, {c, b, a}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    SetWindowPos(step.window, step.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(bottomFirst(), step.expected);
  }
}

TEST_F(WindowsTest, OwnedWindowsFollowTheirOwnerOnTheServerInTheirOrder) {
  HWND o = CreateTestWindow(10, 10, 200, 200, 0, 0, WS_EX_NOACTIVATE);
  HWND a = CreateTestWindow(20, 20, 60, 60, 1, 0, WS_EX_NOACTIVATE, true, o);
  HWND b = CreateTestWindow(30, 30, 60, 60, 2, 0, WS_EX_NOACTIVATE, true, o);
  HWND x = CreateTestWindow(40, 40, 100, 100, 3, 0, WS_EX_NOACTIVATE);
  Settle();
  const std::vector<XId> ours = {XWin(o), XWin(a), XWin(b), XWin(x)};
  auto bottomFirst = [&] {
    std::vector<HWND> out;
    for (XId id : user_->Stacking(ours))
      out.push_back(id == XWin(o) ? o : id == XWin(a) ? a : id == XWin(b) ? b : x);
    return out;
  };
  ASSERT_THAT(bottomFirst(), ElementsAre(o, a, b, x));
  SetWindowPos(o, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Settle();
  EXPECT_THAT(bottomFirst(), ElementsAre(x, o, a, b)) << "raised with the owner, order kept";
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Settle();
  EXPECT_THAT(bottomFirst(), ElementsAre(x, o, a, b)) << "an owned window stops above its owner";
  SetWindowPos(o, x, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Settle();
  EXPECT_THAT(bottomFirst(), ElementsAre(o, a, b, x)) << "lowered with the owner, order kept";
}

TEST_F(WindowsTest, AMinimisedWindowLeavesTheScreenAndComesBackWhenRestored) {
  HWND hwnd = CreateTestWindow(40, 50, 200, 100, 2);
  HWND below = CreateTestWindow(0, 0, 300, 300, 5, 0, 0, true);
  SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Settle();
  ASSERT_TRUE(user_->Facts(XWin(hwnd)).mapped);
  ShowWindow(hwnd, SW_MINIMIZE);
  Settle();
  EXPECT_FALSE(user_->Facts(XWin(hwnd)).mapped);
  Log().clear();
  user_->Click(100, 80);  // where the minimised window was: the one below takes it
  Settle();
  ASSERT_EQ(LogOf(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(LogOf(WM_LBUTTONDOWN)[0].hwnd, below);
  ShowWindow(hwnd, SW_RESTORE);
  Settle();
  EXPECT_TRUE(user_->Facts(XWin(hwnd)).mapped);
  std::vector<XId> order = user_->Stacking({XWin(hwnd), XWin(below)});
  EXPECT_EQ(order.back(), XWin(hwnd)) << "restored on top";
}

TEST_F(WindowsTest, TitlesAreUtf8InNetWmNameAndLatin1InWmNameWhenTheyFit) {
  HWND hwnd = CreateTestWindow(10, 10, 100, 50, 0);
  struct Row {
    const char16_t* title;
    const char* netName;
    const char* wmNameType;
    const char* wmName;
  };
  const Row rows[] = {
      {u"Plain", "Plain", "STRING", "Plain"},
      {u"Grüße", "Gr\xC3\xBC\xC3\x9F" "e", "STRING", "Gr\xFC\xDF" "e"},
      {u"日本 — Ж", "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x80\x94 \xD0\x96", "UTF8_STRING",
       "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x80\x94 \xD0\x96"},
      {u"", "", "STRING", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.netName);
    SetWindowTextW(hwnd, reinterpret_cast<const WCHAR*>(row.title));
    Settle();
    std::string type;
    EXPECT_EQ(user_->Property(XWin(hwnd), "_NET_WM_NAME", &type), row.netName);
    EXPECT_EQ(type, "UTF8_STRING");
    EXPECT_EQ(user_->Property(XWin(hwnd), "WM_NAME", &type), row.wmName);
    EXPECT_EQ(type, row.wmNameType);
  }
}

TEST_F(WindowsTest, DeleteWindowFromTheWindowManagerClosesThroughTheSystemCommand) {
  HWND hwnd = CreateTestWindow(10, 10, 100, 50, 0);
  Settle();
  Log().clear();
  user_->SendDeleteWindow(XWin(hwnd));
  Settle();
  auto commands = LogOf(WM_SYSCOMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_EQ(CountOf(WM_CLOSE, hwnd), 1);
  EXPECT_FALSE(IsWindow(hwnd)) << "the default handling of WM_CLOSE destroys a plain window";
}

TEST_F(WindowsTest, WorkAreaComesFromNetWorkAreaWhenItLiesOnTheScreen) {
  int w = user_->screenWidth(), h = user_->screenHeight();
  struct Row {
    const char* what;
    std::optional<std::vector<long>> workArea;
    std::optional<long> desktop;
    RECT expected;
  };
  const Row rows[] = {
      {"no window manager: the screen", std::nullopt, std::nullopt, {0, 0, w, h}},
      {"a panel at the top", std::vector<long>{0, 30, w, h - 30}, std::nullopt, {0, 30, w, h}},
      {"the current desktop's entry",
       std::vector<long>{0, 0, w, h, 40, 0, w - 40, h - 20}, 1L, {40, 0, w, h - 20}},
      {"a desktop number past the list", std::vector<long>{0, 10, w, h - 10}, 7L, {0, 10, w, h}},
      {"larger than the screen", std::vector<long>{0, 0, w + 500, h}, std::nullopt, {0, 0, w, h}},
      {"too short", std::vector<long>{0, 30}, std::nullopt, {0, 0, w, h}},
      {"empty", std::vector<long>{0, 0, 0, 0}, std::nullopt, {0, 0, w, h}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.workArea)
      user_->SetRootCardinals("_NET_WORKAREA", *row.workArea);
    else
      user_->DeleteRootProperty("_NET_WORKAREA");
    if (row.desktop)
      user_->SetRootCardinals("_NET_CURRENT_DESKTOP", {*row.desktop});
    else
      user_->DeleteRootProperty("_NET_CURRENT_DESKTOP");
    Settle();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, row.expected.left);
    EXPECT_EQ(work.top, row.expected.top);
    EXPECT_EQ(work.right, row.expected.right);
    EXPECT_EQ(work.bottom, row.expected.bottom);
  }
  user_->DeleteRootProperty("_NET_WORKAREA");
  user_->DeleteRootProperty("_NET_CURRENT_DESKTOP");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), h);
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DriverSelection, X11WhenTheDisplayOpensElseHeadlessWithANoticeWhenUnset) {
  XServer& server = XServer::Shared();
  if (!server.ok()) GTEST_SKIP() << "no X server could be started: " << server.reason();
  struct Row {
    const char* platform;  // ZAR_PLATFORM, null: unset
    const char* display;   // DISPLAY, null: unset
    const char* expected;
    const char* notice;    // on stderr, null: nothing said
  };
  std::string good = server.name();
  const Row rows[] = {
      {nullptr, good.c_str(), "x11", nullptr},
      {"x11", good.c_str(), "x11", nullptr},
      {"headless", good.c_str(), "headless", nullptr},
      {nullptr, nullptr, "headless", "DISPLAY is not set"},
      {nullptr, ":4711", "headless", "cannot open the X display \":4711\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.platform ? row.platform : "(unset)") + " on " +
                 (row.display ? row.display : "(unset)"));
    ScopedEnv platform("ZAR_PLATFORM", row.platform);
    ScopedEnv display("DISPLAY", row.display);
    platform::InstallDriver(nullptr);
    ::testing::internal::CaptureStderr();
    std::string name = platform::CurrentDriver().name();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(name, row.expected);
    if (row.notice)
      EXPECT_THAT(said, HasSubstr(row.notice));
    else
      EXPECT_EQ(said, "");
  }
  platform::InstallDriver(std::make_unique<headless::HeadlessDriver>());
}

// A driver that was asked for by name and cannot start ends the program with a message; it never
// falls back to another one.
TEST(DriverSelectionDeathTest, ANamedDriverThatCannotStartEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* platform;
    const char* display;
    const char* message;  // a regular expression
  };
  const Row rows[] = {
      {"x11", ":4711", "ZAR_PLATFORM=x11, but the X display \":4711\" cannot be opened"},
      {"x11", nullptr, "ZAR_PLATFORM=x11, but DISPLAY is not set"},
      {"wayland", ":4711", "ZAR_PLATFORM=wayland names no display driver; valid values: headless, x11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.platform);
    EXPECT_EXIT(
        {
          ScopedEnv platform("ZAR_PLATFORM", row.platform);
          ScopedEnv display("DISPLAY", row.display);
          platform::InstallDriver(nullptr);
          platform::CurrentDriver();
        },
        ::testing::ExitedWithCode(1), row.message);
  }
}

TEST(DriverOpen, ABadDisplayNameFailsWithAMessage) {
  x11::Options options;
  options.display = "no-such-host:93";
  ::testing::internal::CaptureStderr();
  auto driver = x11::Open(options);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(driver, nullptr);
  EXPECT_THAT(said, HasSubstr("cannot open the X display \"no-such-host:93\""));
}

}  // namespace
}  // namespace zar::x11test
