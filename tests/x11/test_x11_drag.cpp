// A window that moves and sizes itself, as the library's dialogs do when their caption or frame is
// dragged: real XTest drags through DragDetect and the capture, the X window following core's
// geometry with no window manager, the size cursor held through the drag, and a disabled owner
// that takes no input while its modal dialog runs.
#include <gtest/gtest.h>

#include <string>

#include "X11Fixture.h"
#include "platform/win/gdi.h"

namespace keysym {
constexpr unsigned long A = 0x61;
}

namespace zar::x11test {
namespace {

constexpr uint32_t kColour = 0x00336699;  // B,G,R,x as the backing store holds it
constexpr int kEdge = 6;                   // the right frame edge that sizes the window

// The dragging window's state: one at a time.
struct Drag {
  bool detected = false;  // DragDetect's answer to the last press
  bool active = false;
  bool sizing = false;
  POINT origin{0, 0};
} g_drag;

POINT Screen(HWND hwnd, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(hwnd, &p);
  return p;
}

bool OnEdge(HWND hwnd, POINT screen) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return screen.x >= r.right - kEdge && screen.x < r.right;
}

LRESULT DragProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  switch (msg) {
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      SetCursor(LoadCursorA(nullptr, OnEdge(hwnd, p) ? IDC_SIZEWE : IDC_ARROW));
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      const POINT p = Screen(hwnd, lParam);
      g_drag.detected = DragDetect(hwnd, p) != FALSE;
      if (g_drag.detected) {
        g_drag.active = true;
        g_drag.sizing = OnEdge(hwnd, p);
        g_drag.origin = p;
        SetCapture(hwnd);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!g_drag.active || GetCapture() != hwnd) return 0;
      const POINT p = Screen(hwnd, lParam);
      RECT r;
      GetWindowRect(hwnd, &r);
      const int dx = p.x - g_drag.origin.x, dy = p.y - g_drag.origin.y;
      if (g_drag.sizing)
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      else
        SetWindowPos(hwnd, nullptr, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      g_drag.origin = p;
      return 0;
    }
    case WM_LBUTTONUP:
      g_drag.active = false;
      ReleaseCapture();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      std::vector<uint32_t> pixels(static_cast<size_t>(rc.right) * static_cast<size_t>(rc.bottom),
                                   kColour);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = rc.right;
      info.bmiHeader.biHeight = -rc.bottom;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      SetDIBitsToDevice(dc, 0, 0, rc.right, rc.bottom, 0, 0, 0, rc.bottom, pixels.data(), &info,
                        DIB_RGB_COLORS);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HWND CreateDragWindow(int x, int y, int width, int height) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "ZarX11Drag", &wc)) {
    wc.lpfnWndProc = DragProc;
    wc.lpszClassName = "ZarX11Drag";
    RegisterClassA(&wc);
  }
  g_drag = Drag{};
  return CreateWindowExA(0, "ZarX11Drag", "drag", WS_POPUP | WS_VISIBLE, x, y, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

class DragTest : public X11Test {
 protected:
  // The press and the first move out of the drag rectangle are on the server before the loop
  // runs, so DragDetect (which blocks for input) finds them without waiting.
  void PressAndLeave(int x, int y, int dx, int dy) {
    user_->MoveTo(x, y);
    user_->Button(1, true);
    user_->MoveTo(x + dx, y + dy);
    Settle();
  }
  void ExpectNoCapture() {
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(user_->CanGrabPointer()) << "the pointer is free again";
  }
  void ExpectGeometry(HWND hwnd, int x, int y, int width, int height) {
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    WindowFacts facts = user_->Facts(XWin(hwnd));
    EXPECT_TRUE(facts.mapped);
    EXPECT_EQ(facts.x, x) << "the X window follows core";
    EXPECT_EQ(facts.y, y);
    EXPECT_EQ(facts.width, width);
    EXPECT_EQ(facts.height, height);
    // What the server shows there is the window's own pixels, and the desktop just outside.
    core::Image root = user_->CaptureRoot();
    EXPECT_EQ(root.At(x + 1, y + 1) & 0xFFFFFFu, kColour);
    EXPECT_EQ(root.At(x + width - 2, y + height - 2) & 0xFFFFFFu, kColour);
    EXPECT_EQ(root.At(x + width + 1, y + 1) & 0xFFFFFFu, core::kDesktopColour);
  }
};

TEST_F(DragTest, DraggingItsOwnCaptionMovesTheRealWindow) {
  HWND hwnd = CreateDragWindow(100, 100, 200, 150);
  Settle();
  PressAndLeave(150, 110, 10, 0);
  ASSERT_TRUE(g_drag.detected);
  EXPECT_EQ(GetCapture(), hwnd);
  EXPECT_FALSE(user_->CanGrabPointer()) << "the drag holds the pointer";
  for (int step = 1; step <= 4; ++step) user_->MoveTo(160 + 20 * step, 110 + 15 * step);
  Settle();
  ExpectGeometry(hwnd, 100 + 90, 100 + 60, 200, 150);
  user_->Button(1, false);
  Settle();
  ExpectNoCapture();
  ExpectGeometry(hwnd, 190, 160, 200, 150);
}

TEST_F(DragTest, APressReleasedWithoutMovingIsNoDragAndItsReleaseIsConsumed) {
  HWND hwnd = CreateDragWindow(100, 100, 200, 150);
  Settle();
  user_->MoveTo(150, 110);
  user_->Button(1, true);
  user_->MoveTo(151, 111);
  user_->Button(1, false);
  Log().clear();
  Settle();
  EXPECT_FALSE(g_drag.detected);
  EXPECT_EQ(CountOf(WM_LBUTTONDOWN, hwnd), 1);
  EXPECT_EQ(CountOf(WM_LBUTTONUP, hwnd), 0) << "DragDetect consumed the release";
  ExpectNoCapture();
  ExpectGeometry(hwnd, 100, 100, 200, 150);
}

TEST_F(DragTest, DraggingItsFrameSizesTheRealWindowAndTheSizeCursorStaysThroughTheDrag) {
  HWND hwnd = CreateDragWindow(100, 100, 200, 150);
  Settle();
  user_->MoveTo(150, 150);
  Settle();
  const CursorPicture inside = user_->CurrentCursor();
  user_->MoveTo(297, 150);  // on the right frame edge
  Settle();
  const CursorPicture edge = user_->CurrentCursor();
  ASSERT_GT(edge.width, 0);
  ASSERT_FALSE(edge == inside) << "the size cursor differs from the arrow";

  // Upwards along the edge: the move must still find the window (it is fed before the capture
  // exists), and the pointer stays on the edge for the press's cursor.
  PressAndLeave(297, 150, 0, -3);
  ASSERT_TRUE(g_drag.detected);
  ASSERT_TRUE(g_drag.sizing);
  user_->MoveTo(340, 150);  // out beyond the old right edge: the capture still gets it
  Settle();
  ExpectGeometry(hwnd, 100, 100, 243, 150);
  EXPECT_TRUE(user_->CurrentCursor() == edge) << "no WM_SETCURSOR under the capture";
  user_->MoveTo(260, 150);
  Settle();
  ExpectGeometry(hwnd, 100, 100, 163, 150);
  user_->Button(1, false);
  user_->MoveTo(150, 150);
  Settle();
  EXPECT_TRUE(user_->CurrentCursor() == inside) << "the program's arrow again";
}

TEST_F(DragTest, ADisabledOwnerTakesNoInputWhileItsDialogRuns) {
  HWND owner = CreateTestWindow(50, 50, 300, 300, 0);
  HWND dialog = CreateTestWindow(400, 100, 200, 150, 1, 0, 0, true, owner);
  Settle();
  SetActiveWindow(dialog);
  EnableWindow(owner, FALSE);
  Settle();
  Log().clear();
  user_->Click(100, 100);
  Settle();
  EXPECT_EQ(CountOf(WM_LBUTTONDOWN, owner), 0);
  EXPECT_EQ(CountOf(WM_MOUSEACTIVATE, owner), 0);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // The window system hands the keyboard to the owner: it goes back to the dialog.
  user_->Focus(XWin(owner));
  Settle();
  EXPECT_EQ(user_->FocusWindow(), XWin(dialog));
  user_->Tap(keysym::A);
  Settle();
  EXPECT_EQ(CountOf(WM_KEYDOWN, owner), 0);
  EXPECT_EQ(CountOf(WM_KEYDOWN, dialog), 1);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // Enabled again, it takes clicks and the activation.
  EnableWindow(owner, TRUE);
  user_->Click(100, 100);
  Settle();
  EXPECT_EQ(CountOf(WM_LBUTTONDOWN, owner), 1);
  EXPECT_EQ(GetActiveWindow(), owner);
}

}  // namespace
}  // namespace zar::x11test
