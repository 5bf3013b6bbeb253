// The services a main window needs beside its menu, on the headless bench: owned pop-ups hidden and
// shown with their owner, the last active pop-up, the frame's modal state with WM_DISABLEMODAL,
// icons, styles changed after creation, show states and size limits reaching the driver.
#include "platform/afx/CFrameModalState.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::coretest {
namespace {

using FrameServices = CoreTest;

const headless::NativeWindowRecord& Record(zar::test::Bench& bench, HWND hwnd) {
  return bench.driver().windows().at(reinterpret_cast<uintptr_t>(hwnd));
}

TEST_F(FrameServices, OwnedPopupsHideAndComeBackWithTheirOwner) {
  HWND owner = MakeTop("owner", RECT{0, 0, 300, 300});
  TopOptions owned;
  owned.owner = owner;
  HWND shown = MakeTop("shown", RECT{10, 10, 60, 60}, owned);
  owned.style = WS_POPUP;  // hidden already
  HWND hidden = MakeTop("hidden", RECT{70, 10, 120, 60}, owned);
  HWND stranger = MakeTop("stranger", RECT{400, 10, 450, 60});
  ASSERT_TRUE(ShowOwnedPopups(owner, FALSE));
  EXPECT_FALSE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_TRUE(IsWindowVisible(stranger));
  EXPECT_TRUE(IsWindowVisible(owner));
  ASSERT_TRUE(ShowOwnedPopups(owner, TRUE));
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden)) << "only what ShowOwnedPopups hid comes back";
  EXPECT_NE(GetActiveWindow(), shown) << "coming back takes no activation";
  EXPECT_FALSE(ShowOwnedPopups(ForgedWindow(), TRUE));
}

TEST_F(FrameServices, TheLastActivePopupIsRememberedByItsOwners) {
  HWND owner = MakeTop("owner", RECT{0, 0, 300, 300});
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  TopOptions owned;
  owned.owner = owner;
  HWND a = MakeTop("a", RECT{10, 10, 60, 60}, owned);
  owned.owner = a;
  HWND b = MakeTop("b", RECT{70, 10, 120, 60}, owned);  // owned through a
  SetActiveWindow(a);
  EXPECT_EQ(GetLastActivePopup(owner), a);
  SetActiveWindow(b);
  EXPECT_EQ(GetLastActivePopup(owner), b);
  EXPECT_EQ(GetLastActivePopup(a), b);
  SetActiveWindow(owner);
  EXPECT_EQ(GetLastActivePopup(owner), b) << "activating the owner itself changes nothing";
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(owner), owner) << "a hidden pop-up is not offered";
  ShowWindow(b, SW_SHOWNA);
  DestroyWindow(b);
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  EXPECT_EQ(GetLastActivePopup(ForgedWindow()), nullptr);
}

TEST_F(FrameServices, TheModalStateDisablesOwnedWindowsThatDoNotRefuse) {
  HWND frame = MakeTop("frame", RECT{0, 0, 300, 300});
  TopOptions owned;
  owned.owner = frame;
  HWND plain = MakeTop("plain", RECT{10, 10, 60, 60}, owned);
  HWND refuses = MakeTop("refuses", RECT{70, 10, 120, 60}, owned);
  HWND already = MakeTop("already", RECT{130, 10, 180, 60}, owned);
  EnableWindow(already, FALSE);
  owned.owner = plain;
  HWND deeper = MakeTop("deeper", RECT{190, 10, 240, 60}, owned);
  HWND stranger = MakeTop("stranger", RECT{400, 10, 450, 60});
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg == WM_DISABLEMODAL && s.hwnd == refuses) {
      *result = 1;
      return true;
    }
    return false;
  };
  journal().Clear();
  CFrameModalState state;
  state.Begin(frame);
  EXPECT_TRUE(state.InModalState());
  EXPECT_FALSE(IsWindowEnabled(plain));
  EXPECT_FALSE(IsWindowEnabled(deeper)) << "owned through another owned window";
  EXPECT_TRUE(IsWindowEnabled(refuses));
  EXPECT_TRUE(IsWindowEnabled(stranger));
  EXPECT_TRUE(IsWindowEnabled(frame)) << "the frame's own state is its modal dialog's business";
  auto asked = journal().Of({WM_DISABLEMODAL});
  EXPECT_EQ(asked.size(), 3u) << "plain, refuses and deeper are asked; the disabled one is not";
  // Nested states only count; the outermost end enables what it disabled and still exists.
  state.Begin(frame);
  state.End();
  EXPECT_FALSE(IsWindowEnabled(plain));
  DestroyWindow(deeper);
  state.End();
  EXPECT_FALSE(state.InModalState());
  EXPECT_TRUE(IsWindowEnabled(plain));
  EXPECT_FALSE(IsWindowEnabled(already)) << "a window disabled before stays so";
  state.End();  // one end too many does nothing
  EXPECT_TRUE(IsWindowEnabled(plain));
}

TEST_F(FrameServices, IconsAreBuiltFromMaskAndColourAndReachTheDriver) {
  const BYTE mask[] = {0x40, 0, 0x00, 0};  // 2 x 2: the top-right pixel transparent
  const BYTE colour[] = {10, 20, 30, 0, 1, 1, 1, 0, 40, 50, 60, 0, 70, 80, 90, 0};
  struct Bad {
    const char* what;
    int width, height, planes, bits;
  };
  const Bad bad[] = {{"no width", 0, 2, 1, 32},     {"too wide", 257, 2, 1, 32},
                     {"24-bit colour", 2, 2, 1, 24}, {"two planes of 8", 2, 2, 2, 8}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_EQ(CreateIcon(nullptr, b.width, b.height, static_cast<BYTE>(b.planes),
                         static_cast<BYTE>(b.bits), mask, colour),
              nullptr);
  }
  EXPECT_EQ(CreateIcon(nullptr, 2, 2, 4, 8, nullptr, colour), nullptr);
  HICON icon = CreateIcon(nullptr, 2, 2, 4, 8, mask, colour);
  ASSERT_NE(icon, nullptr);
  HWND frame = MakeTop("frame", RECT{0, 0, 300, 300});
  EXPECT_EQ(SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
  const auto& rec = Record(bench, frame);
  ASSERT_EQ(rec.bigIcon.width, 2);
  EXPECT_EQ(rec.bigIcon.pixels,
            (std::vector<uint32_t>{0xFF1E140Au, 0x00000000u, 0xFF3C3228u, 0xFF5A5046u}));
  EXPECT_EQ(rec.smallIcon.width, 0);
  EXPECT_EQ(SendMessageA(frame, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(Record(bench, frame).bigIcon.width, 0);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(FrameServices, StylesChangedAfterCreationReachTheDriverAndTheStacking) {
  HWND a = MakeTop("a", RECT{0, 0, 100, 100});
  HWND b = MakeTop("b", RECT{50, 50, 150, 150});  // above a
  ASSERT_EQ(GetTopWindow(nullptr), b);
  SetWindowLongA(a, GWL_EXSTYLE, WS_EX_TOPMOST);
  EXPECT_TRUE(Record(bench, a).desc.topmost);
  EXPECT_GT(Record(bench, a).restyles, 0);
  EXPECT_EQ(GetTopWindow(nullptr), a) << "a topmost window rises above the normal ones";
  SetWindowLongA(a, GWL_EXSTYLE, WS_EX_NOACTIVATE);
  EXPECT_FALSE(Record(bench, a).desc.topmost);
  EXPECT_TRUE(Record(bench, a).desc.noActivate);
  // A no-activate window is not activated by a click any more.
  SetActiveWindow(b);
  bench.Click(10, 10);
  EXPECT_EQ(GetActiveWindow(), b);
  // The topmost band follows SetWindowPos too.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(Record(bench, b).desc.topmost);
}

// The frame's own border and caption belong to the window system: headless, such a frame has
// none (its only non-client part is the bar), and its size limits and show state are recorded.
TEST_F(FrameServices, ACaptionedFrameHasNoBorderHeadlessAndReportsLimitsAndState) {
  TopOptions opts;
  opts.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  journal().react = [](const Seen& s, LRESULT*) {
    if (s.msg != WM_GETMINMAXINFO) return false;
    reinterpret_cast<MINMAXINFO*>(s.lParam)->ptMinTrackSize = POINT{300, 200};
    return true;
  };
  HWND frame = MakeTop("frame", RECT{10, 20, 610, 420}, opts);
  RECT client{};
  GetClientRect(frame, &client);
  EXPECT_EQ(client, (RECT{0, 0, 600, 400}));
  const auto& rec = Record(bench, frame);
  EXPECT_TRUE(rec.desc.decorated);
  EXPECT_EQ(rec.desc.minWidth, 300);
  EXPECT_EQ(rec.desc.minHeight, 200);
  EXPECT_EQ(rec.desc.maxWidth, 0) << "the screen is no limit of its own";
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  EXPECT_EQ(Record(bench, frame).showState, SW_SHOWMAXIMIZED);
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_EQ(Record(bench, frame).showState, SW_SHOWMINIMIZED);
  ShowWindow(frame, SW_RESTORE);
  EXPECT_EQ(Record(bench, frame).showState, SW_SHOWMAXIMIZED) << "back to maximised";
  // The bench moves and resizes it as a user would; the bar goes along.
  DemoMenu m;
  ShowWindow(frame, SW_RESTORE);
  SetMenu(frame, m.bar);
  bench.Reconfigure(frame, 40, 50, 500, 300);
  RECT window{};
  GetWindowRect(frame, &window);
  EXPECT_EQ(window, (RECT{40, 50, 540, 350}));
  GetClientRect(frame, &client);
  EXPECT_EQ(client, (RECT{0, 0, 500, 282}));
  bench.Reconfigure(frame, 40, 50, 100, 100);
  GetWindowRect(frame, &window);
  EXPECT_EQ(window, (RECT{40, 50, 340, 250})) << "no smaller than the frame's minimum";
}

}  // namespace
}  // namespace zar::coretest
