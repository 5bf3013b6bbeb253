// Each platform message reaches its library handler with library values, in its order relative
// to the platform's default processing.
#include <gtest/gtest.h>

#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* expected;  // the probe's log, "Default" standing where the default ran
};

LPARAM Packed(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Key data: repeat count in bits 0-15, the flags (scan code, extended, context, previous
// state, transition) in the high word.
LPARAM KeyData(int repeat, unsigned flags) {
  return static_cast<LPARAM>(static_cast<DWORD>(repeat) | (static_cast<DWORD>(flags) << 16));
}

class WndMessages : public WndTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(WndMessages, ReachesItsHandler) {
  const MessageCase& c = GetParam();
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  bench_.Pump();
  wnd.log.clear();
  wnd.recordDefault = true;
  SendMessageA(wnd.GetSafeHwnd(), c.message, c.wParam, c.lParam);
  wnd.recordDefault = false;
  EXPECT_EQ(wnd.Joined(), c.expected);
}

const MessageCase kMessages[] = {
    {"Paint", WM_PAINT, 0, 0, "UpdateWindow"},
    {"LButtonDown", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Packed(-3, 40),
     "Default 0x201; LButtonDown 0x5 (-3,40)"},
    {"LButtonUp", WM_LBUTTONUP, MK_CONTROL, Packed(7, -2), "Default 0x202; LButtonUp 0x8 (7,-2)"},
    {"LButtonDblClk", WM_LBUTTONDBLCLK, MK_LBUTTON, Packed(32767, -32768),
     "Default 0x203; LButtonDblClk 0x1 (32767,-32768)"},
    {"RButtonDown", WM_RBUTTONDOWN, MK_RBUTTON, Packed(5, 6),
     "Default 0x204; RButtonDown 0x2 (5,6)"},
    {"RButtonUp", WM_RBUTTONUP, 0, Packed(5, 6), "Default 0x205; RButtonUp 0x0 (5,6)"},
    {"MouseMoveHasNoDefault", WM_MOUSEMOVE, MK_SHIFT, Packed(12, 13), "MouseMove 0x4 (12,13)"},
    {"MouseWheelDown", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)),
     Packed(150, 160), "MouseWheel 0x8 -240 (150,160); Default 0x20a"},
    {"MouseWheelUp", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), Packed(-20, 900),
     "MouseWheel 0x0 120 (-20,900); Default 0x20a"},
    {"KeyDown", WM_KEYDOWN, 'A', KeyData(3, 0x011E),
     "KeyDown 65 3 0x11e; ProcessAccelerators 65; Default 0x100"},
    {"SysKeyDown", WM_SYSKEYDOWN, VK_F4, KeyData(1, 0x203E),
     "KeyDown 115 1 0x203e; ProcessAccelerators 115; Default 0x104"},
    {"KeyUp", WM_KEYUP, VK_SHIFT, KeyData(1, 0xC02A), "KeyUp 16 1 0xc02a; Default 0x101"},
    {"Char", WM_CHAR, 0x00E9, KeyData(2, 0x0012), "Char 233 2 0x12; Default 0x102"},
    {"ImeCharSingleByte", WM_IME_CHAR, 0x80, KeyData(1, 0x0001), "Char 8364 1 0x1"},
    {"SetCursorNotHandled", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE),
     "SetCursor; Default 0x20"},
    {"Timer", WM_TIMER, 60003, 0, "Timer 3"},
    {"Size", WM_SIZE, SIZE_MAXIMIZED, Packed(640, 480),
     "Size 2 640 480; Resized null; Default 0x5"},
    {"MenuSelectPopup", WM_MENUSELECT, MAKEWPARAM(3, 0x10), 0, "MenuSelect 3 0x10; Default 0x11f"},
    {"MenuSelectCommand", WM_MENUSELECT, MAKEWPARAM(120, 0), 0,
     "MenuSelect 120 0x0; Default 0x11f"},
    {"KillFocusToNoWindow", WM_KILLFOCUS, 0, 0, "KillFocus null; Default 0x8"},
    {"Close", WM_CLOSE, 0, 0, "Close; Default 0x10"},
    {"SysCommandOther", WM_SYSCOMMAND, SC_MINIMIZE, 0, "Default 0x112"},
    {"SysCommandClose", WM_SYSCOMMAND, SC_CLOSE, 0, "CanClose; Default 0x112"},
    {"NcActivateSameState", WM_NCACTIVATE, TRUE, 0, "Default 0x86"},
    {"NcActivateChange", WM_NCACTIVATE, FALSE, 0, "Activated 0; Default 0x86"},
    {"ActivateAppIsSwallowed", WM_ACTIVATEAPP, TRUE, 0, ""},
    {"Command", WM_COMMAND, MAKEWPARAM(42, 0), 0, "Command 2 42"},
    {"CommandTop", WM_COMMAND, MAKEWPARAM(65535, 0), 0, "Command 2 65535"},
};

INSTANTIATE_TEST_SUITE_P(Table, WndMessages, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(WndTest, SetCursorHandledSkipsTheDefault) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  wnd.setCursorAnswer = true;
  wnd.log.clear();
  wnd.recordDefault = true;
  EXPECT_EQ(SendMessageA(wnd.GetSafeHwnd(), WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0)), TRUE);
  wnd.recordDefault = false;
  EXPECT_EQ(wnd.Joined(), "SetCursor");
}

TEST_F(WndTest, SizingReportsAResizeOnlyForANewSize) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  struct {
    RECT proposed;
    const char* expected;
  } cases[] = {
      {{120, 130, 320, 230}, "Sizing 2 (120,130,320,230); Default 0x214"},
      {{100, 100, 301, 200}, "Sizing 2 (100,100,301,200); Resized null; Default 0x214"},
  };
  for (auto& c : cases) {
    wnd.log.clear();
    wnd.recordDefault = true;
    SendMessageA(wnd.GetSafeHwnd(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&c.proposed));
    wnd.recordDefault = false;
    EXPECT_EQ(wnd.Joined(), c.expected);
  }
}

TEST_F(WndTest, KillFocusNamesTheLibraryWindowThatGainsIt) {
  ProbeWnd wnd, other;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  ASSERT_TRUE(other.CreateTop(ZARRect(400, 100, 600, 200)));
  wnd.log.clear();
  wnd.recordDefault = true;
  SendMessageA(wnd.GetSafeHwnd(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(other.GetSafeHwnd()), 0);
  wnd.recordDefault = false;
  EXPECT_EQ(wnd.Joined(), "KillFocus library; Default 0x8");
}

// The close command from the system menu asks CanClose; a refusal keeps the window.
TEST_F(WndTest, SystemCloseRespectsCanClose) {
  for (bool canClose : {false, true}) {
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
    wnd.canClose = canClose;
    SendMessageA(wnd.GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(wnd.IsWindow(), !canClose) << "CanClose " << canClose;
  }
}

TEST_F(WndTest, CaptureChangedReleasesOnlyWhenAnotherWindowGainsIt) {
  ProbeWnd wnd, other;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
  ASSERT_TRUE(other.CreateTop(ZARRect(400, 100, 600, 200)));
  SendMessageA(wnd.GetSafeHwnd(), WM_CAPTURECHANGED, 0,
               reinterpret_cast<LPARAM>(wnd.GetSafeHwnd()));
  EXPECT_EQ(wnd.Joined().find("ReleaseCapture"), std::string::npos);
  wnd.log.clear();
  SendMessageA(wnd.GetSafeHwnd(), WM_CAPTURECHANGED, 0,
               reinterpret_cast<LPARAM>(other.GetSafeHwnd()));
  EXPECT_NE(wnd.Joined().find("ReleaseCapture"), std::string::npos);
}

}  // namespace
}  // namespace zar::wndtest
