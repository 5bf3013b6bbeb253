// The menu engine and the main-window services on X11: a pop-up menu opened and chosen with real
// input, the frame hints the window manager reads (decoration, size limits), show states through
// _NET_WM_STATE (a minimised window leaves the screen), icons in _NET_WM_ICON, and styles changed
// after creation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "X11Fixture.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/menu.h"

namespace zar::x11test {
namespace {

constexpr unsigned long kButtonRight = 3;

// The window procedure of these tests: a frame with a minimum size that opens a pop-up menu on
// the right button and keeps what it returned.
struct MenuState {
  HMENU popup = nullptr;
  UINT chosen = 0xFFFF;
  bool openedOnScreen = false;
  // Set: a timer looks at the screen while the menu is open and then ends the menu.
  std::function<void()> whileOpen;
} g_menu;

LRESULT MenuTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{200, 150};
      info->ptMaxTrackSize = POINT{900, 700};
      return 0;
    }
    case WM_TIMER:
      KillTimer(hwnd, wParam);
      if (g_menu.whileOpen) g_menu.whileOpen();
      EndMenu();
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      if (g_menu.whileOpen) SetTimer(hwnd, 7, 20, nullptr);
      g_menu.chosen = static_cast<UINT>(
          TrackPopupMenu(g_menu.popup, TPM_RETURNCMD, p.x, p.y, 0, hwnd, nullptr));
      return 0;
    }
    case WM_INITMENUPOPUP:
      g_menu.openedOnScreen = true;
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HWND MakeFrame(DWORD style, int x, int y, int width, int height) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "ZarX11MenuTest", &wc)) {
    wc.lpfnWndProc = MenuTestProc;
    wc.lpszClassName = "ZarX11MenuTest";
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, "ZarX11MenuTest", "frame", style | WS_VISIBLE, x, y, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

void AddText(HMENU menu, UINT id, const char* text) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE | MIIM_ID;
  info.wID = id;
  info.dwTypeData = const_cast<char*>(text);
  InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
}

using MenuX11 = X11Test;

TEST_F(MenuX11, APopupOpenedAndChosenWithRealInput) {
  g_menu = MenuState{};
  g_menu.popup = CreatePopupMenu();
  AddText(g_menu.popup, 11, "&First");
  AddText(g_menu.popup, 12, "&Second");
  AddText(g_menu.popup, 13, "&Third");
  HWND frame = MakeFrame(WS_POPUP, 100, 100, 300, 300);
  ASSERT_NE(frame, nullptr);
  Settle();
  // The whole gesture is queued on the server before the loop runs: the right click opens the
  // menu at (150, 150); its items are 18 pixels high below a 1-pixel frame, so Second is at
  // y 169-187.
  user_->Click(150, 150, kButtonRight);
  user_->MoveTo(180, 178);
  user_->Click(180, 178, 1);
  Settle();
  EXPECT_TRUE(g_menu.openedOnScreen);
  EXPECT_EQ(g_menu.chosen, 12u);
  DestroyWindow(frame);
  DestroyMenu(g_menu.popup);
}

// What the server shows of an open menu is what core composed: the pop-up on top of its owner.
TEST_F(MenuX11, AnOpenMenuOnTheServerMatchesCoresPicture) {
  g_menu = MenuState{};
  g_menu.popup = CreatePopupMenu();
  AddText(g_menu.popup, 11, "&First\tCtrl+F");
  AddText(g_menu.popup, 12, "&Second");
  CheckMenuItem(g_menu.popup, 1, MF_BYPOSITION | MF_CHECKED);
  HWND frame = MakeFrame(WS_POPUP, 100, 100, 300, 300);
  Settle();
  core::Image shown, composed;
  g_menu.whileOpen = [&] {
    driver_->flush();
    shown = user_->CaptureRoot(140, 140, 160, 60);
    core::Image screen = core::CaptureScreen();
    composed.width = 160;
    composed.height = 60;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 160; ++x) composed.pixels.push_back(screen.At(140 + x, 140 + y));
  };
  user_->Click(150, 150, kButtonRight);
  Settle();
  g_menu.whileOpen = nullptr;
  EXPECT_EQ(g_menu.chosen, 0u) << "ended by EndMenu";
  ASSERT_EQ(shown.width, 160);
  std::filesystem::create_directories(ZAR_TEST_OUTPUT_DIR);
  test::SavePng(shown, std::string(ZAR_TEST_OUTPUT_DIR) + "/x11_menu_open.png");
  int differ = 0;
  for (size_t i = 0; i < shown.pixels.size(); ++i)
    if ((shown.pixels[i] & 0xFFFFFF) != (composed.pixels[i] & 0xFFFFFF)) ++differ;
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(shown.At(20, 15) & 0xFFFFFF, 0xD4D0C8u) << "the menu's face inside the pop-up";
  DestroyWindow(frame);
  DestroyMenu(g_menu.popup);
}

TEST_F(MenuX11, EscapeClosesAnOpenMenuAndItsGrabsEnd) {
  g_menu = MenuState{};
  g_menu.popup = CreatePopupMenu();
  AddText(g_menu.popup, 21, "&Only");
  HWND frame = MakeFrame(WS_POPUP, 100, 100, 300, 300);
  Settle();
  // Escape arrives while the menu tracks and ends it; the grabs go with it.
  user_->Click(150, 150, kButtonRight);
  user_->Tap(0xff1b /* Escape */);
  Settle();
  EXPECT_EQ(g_menu.chosen, 0u);
  EXPECT_TRUE(user_->CanGrabPointer()) << "the grab ends with the menu";
  DestroyWindow(frame);
  DestroyMenu(g_menu.popup);
}

TEST_F(MenuX11, ACaptionedFrameIsDecoratedWithItsSizeLimits) {
  HWND frame = MakeFrame(WS_OVERLAPPEDWINDOW, 50, 60, 400, 300);
  HWND plain = MakeFrame(WS_POPUP, 500, 60, 100, 100);
  Settle();
  std::vector<long> motif = user_->Property32(XWin(frame), "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[2], 1) << "the window manager draws caption and border";
  EXPECT_EQ(user_->Property32(XWin(plain), "_MOTIF_WM_HINTS").at(2), 0);
  // WM_NORMAL_HINTS: flags, x, y, width, height, min width, min height, max width, max height.
  std::vector<long> hints = user_->Property32(XWin(frame), "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 9u);
  EXPECT_EQ(hints[0] & (16 | 32), 16 | 32) << "minimum and maximum size given";
  EXPECT_EQ(hints[5], 200);
  EXPECT_EQ(hints[6], 150);
  EXPECT_EQ(hints[7], 900);
  EXPECT_EQ(hints[8], 700);
  std::vector<long> plainHints = user_->Property32(XWin(plain), "WM_NORMAL_HINTS");
  ASSERT_GE(plainHints.size(), 1u);
  EXPECT_EQ(plainHints[0] & (16 | 32), 0) << "an undecorated pop-up has no limits of its own";
  DestroyWindow(frame);
  DestroyWindow(plain);
}

TEST_F(MenuX11, MaximiseAndMinimiseReachTheWindowState) {
  HWND frame = MakeFrame(WS_OVERLAPPEDWINDOW, 50, 60, 400, 300);
  Settle();
  XId xwin = XWin(frame);
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  Settle();
  EXPECT_EQ(user_->Property32(xwin, "_NET_WM_STATE").size(), 2u)
      << "maximised vertically and horizontally";
  ShowWindow(frame, SW_RESTORE);
  Settle();
  EXPECT_TRUE(user_->Property32(xwin, "_NET_WM_STATE").empty());
  ShowWindow(frame, SW_MINIMIZE);
  Settle();
  EXPECT_FALSE(user_->Facts(xwin).mapped) << "off the screen while minimised";
  ShowWindow(frame, SW_RESTORE);
  Settle();
  EXPECT_TRUE(user_->Facts(xwin).mapped);
  DestroyWindow(frame);
}

// A window manager's own minimise and restore (its WM_STATE) reach the window as system commands;
// under a manager, core's minimise asks for an icon (the iconic initial state) rather than
// leaving the window withdrawn.
TEST_F(MenuX11, MinimiseAndRestoreByTheWindowManagerReachCore) {
  HWND frame = MakeFrame(WS_OVERLAPPEDWINDOW, 50, 60, 400, 300);
  Settle();
  XId xwin = XWin(frame);
  user_->SetProperty32(xwin, "WM_STATE", "WM_STATE", {3 /* IconicState */, 0});
  Settle();
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_FALSE(user_->Facts(xwin).mapped);
  user_->SetProperty32(xwin, "WM_STATE", "WM_STATE", {1 /* NormalState */, 0});
  Settle();
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(user_->Facts(xwin).mapped);

  // Withdrawn again whatever happens below: later tests share the server.
  struct Pretend {
    User& user;
    explicit Pretend(User& u) : user(u) { user.PretendWindowManager(true); }
    ~Pretend() { user.PretendWindowManager(false); }
  } pretend(*user_);
  ShowWindow(frame, SW_MINIMIZE);
  Settle();
  // WM_HINTS: flags, input, initial state, ...
  std::vector<long> hints = user_->Property32(xwin, "WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_EQ(hints[0] & 2 /* StateHint */, 2);
  EXPECT_EQ(hints[2], 3) << "kept as an icon by the manager";
  EXPECT_TRUE(IsIconic(frame)) << "the state core asked for is not reported back to it";
  ShowWindow(frame, SW_RESTORE);
  Settle();
  hints = user_->Property32(xwin, "WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_EQ(hints[2], 1);
  EXPECT_FALSE(IsIconic(frame));
  DestroyWindow(frame);
}

TEST_F(MenuX11, IconsReachNetWmIcon) {
  HWND frame = MakeFrame(WS_OVERLAPPEDWINDOW, 50, 60, 400, 300);
  // 2 x 2: the top-left pixel transparent, the others red, green and blue.
  const BYTE mask[] = {0x80, 0, 0x00, 0};
  const BYTE colour[] = {1, 2, 3, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  HICON big = CreateIcon(nullptr, 2, 2, 4, 8, mask, colour);
  ASSERT_NE(big, nullptr);
  SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  Settle();
  std::vector<long> icon = user_->Property32(XWin(frame), "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 6u);
  // Format-32 items come back as longs; each value is the low 32 bits.
  EXPECT_EQ(icon[0], 2);
  EXPECT_EQ(icon[1], 2);
  EXPECT_EQ(icon[2], 0) << "transparent";
  EXPECT_EQ(static_cast<uint32_t>(icon[3]), 0xFFFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(icon[4]), 0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(icon[5]), 0xFF0000FFu);
  DestroyWindow(frame);
  DestroyIcon(big);
}

TEST_F(MenuX11, StylesChangedAfterCreationReachTheServer) {
  HWND hwnd = MakeFrame(WS_POPUP, 50, 60, 100, 100);
  Settle();
  EXPECT_FALSE(user_->Facts(XWin(hwnd)).overrideRedirect);
  SetWindowLongA(hwnd, GWL_EXSTYLE, WS_EX_TOPMOST);
  Settle();
  WindowFacts facts = user_->Facts(XWin(hwnd));
  EXPECT_TRUE(facts.overrideRedirect) << "topmost: kept away from the window manager";
  EXPECT_TRUE(facts.mapped);
  SetWindowLongA(hwnd, GWL_EXSTYLE, WS_EX_NOACTIVATE);
  Settle();
  EXPECT_TRUE(user_->Facts(XWin(hwnd)).overrideRedirect) << "no-activate";
  SetWindowLongA(hwnd, GWL_EXSTYLE, 0);
  Settle();
  facts = user_->Facts(XWin(hwnd));
  EXPECT_FALSE(facts.overrideRedirect);
  EXPECT_TRUE(facts.mapped);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace zar::x11test
