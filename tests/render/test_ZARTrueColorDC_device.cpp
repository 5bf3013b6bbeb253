// The surface and the platform on the headless screen: SetToDevice lands pixels in a window, and
// GetBackground reads what the screen shows behind a window that is not shown.
#include <gtest/gtest.h>

#include <climits>

#include "platform/afx/CWnd.h"
#include "platform/core/CoreInspect.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

// The window class is shared by the tests and registered on first use in MakeWindow.
constexpr const char* kClass = "ZarTrueColorTestWindow";

HWND MakeWindow(int x, int y, int w, int h, bool visible) {
  WNDCLASSA wc{};
  // A lookup comes first so that later calls find the class already there. After a failed lookup
  // wc is reset, so no field the query may have touched reaches RegisterClassA.
  if (!GetClassInfoA(nullptr, kClass, &wc)) {
    wc = WNDCLASSA{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
  }
  // A plain popup has no frame or caption, so its client area starts at the window's own x and y.
  // The tests rely on this when they add the window position to a client pixel to find the screen
  // pixel.
  const DWORD style = WS_POPUP | (visible ? WS_VISIBLE : 0);
  return CreateWindowExA(0, kClass, "", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

// A surface whose every pixel says where it is.
void PaintCoordinates(ZARTrueColorDC& dc) {
  // Red holds x, green holds y and blue is a constant 0x33, so pixel (7, 5) is 0xEE070533. Both
  // coordinates must stay below 256 or they would spill into the next channel. The 0xEE in the
  // fourth byte shows up wherever that byte is wrongly carried along.
  for (int y = 0; y < dc.GetHeight(); ++y)
    for (int x = 0; x < dc.GetWidth(); ++x)
      Put(dc, x, y,
          0xEE000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x33u);
}

class TrueColorDevice : public ::testing::Test {
 protected:
  // Built anew for each test, with a 200 x 150 screen; the windows the tests make lie wholly
  // inside it.
  test::Bench bench{200, 150};

  // Fills a window with one colour through the path under test.
  static void Clear(HWND hwnd, int w, int h, const CLR& c) {
    // w and h should be the full window size: edges equal to the surface size are kept, so the
    // last row and column are covered too.
    const ZARRect r(0, 0, w, h);
    ZARTrueColorDC plain(&r);
    plain.FillRect(&r, c);
    HDC dc = GetDC(hwnd);
    plain.SetToDevice(dc, &r, 0, 0);
    ReleaseDC(hwnd, dc);
  }
};

TEST_F(TrueColorDevice, TheWholeSurfaceLandsInTheWindow) {
  HWND hwnd = MakeWindow(10, 20, 40, 30, true);
  ASSERT_NE(hwnd, nullptr);
  const ZARRect r(0, 0, 40, 30);
  ZARTrueColorDC surface(&r);
  PaintCoordinates(surface);
  HDC dc = GetDC(hwnd);
  surface.SetToDevice(dc, &r, 0, 0);
  ReleaseDC(hwnd, dc);
  const core::Image shown = bench.Window(hwnd);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 30);
  // The device ignores the fourth byte.
  EXPECT_EQ(shown.pixels, ToImage(surface).pixels);
  // Surface pixel (7, 5) on the screen, with its 0xEE gone.
  EXPECT_EQ(bench.ScreenPixel(10 + 7, 20 + 5), 0x070533u);
}

TEST_F(TrueColorDevice, RectanglesAreAdjustedAndPlacedAtTheirOffsets) {
  // A right or bottom edge beyond the surface becomes size - 1, not size: 41 on a width of 40
  // gives 39, and column 39 is not sent. An edge of exactly 40 stays and column 39 arrives.
  struct Case {
    const char* name;
    ZARRect rect;
    int x, y;
    ZARRect copied;  // surface pixels that arrive, each at (x + px, y + py)
  } cases[] = {
      {"part, with offsets", {5, 6, 15, 12}, 3, 2, {5, 6, 15, 12}},
      {"one pixel wider than the surface", {0, 0, 41, 30}, 0, 0, {0, 0, 39, 30}},
      {"one pixel taller than the surface", {0, 0, 40, 31}, 0, 0, {0, 0, 40, 29}},
      {"edges equal to the size stay", {30, 20, 40, 30}, 0, 0, {30, 20, 40, 30}},
      {"negative left and top are raised to 0", {-5, -5, 10, 10}, 0, 0, {0, 0, 10, 10}},
      {"nothing left", {20, 20, 20, 25}, 0, 0, {0, 0, 0, 0}},
      {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, {0, 0, 39, 29}},
  };
  HWND hwnd = MakeWindow(10, 20, 40, 30, true);
  const ZARRect whole(0, 0, 40, 30);
  ZARTrueColorDC surface(&whole);
  PaintCoordinates(surface);
  for (const Case& c : cases) {
    // Wiping the window keeps pixels of the previous case from passing for this one. The blue of 3
    // cannot be confused with a surface pixel, whose blue is 0x33.
    Clear(hwnd, 40, 30, CLR(1, 2, 3));
    HDC dc = GetDC(hwnd);
    surface.SetToDevice(dc, &c.rect, c.x, c.y);
    ReleaseDC(hwnd, dc);
    const core::Image shown = bench.Window(hwnd);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // The offset is added to the surface coordinate, not to the rectangle's corner: with
        // offsets (3, 2), surface pixel (5, 6) appears at window (8, 8).
        const ZARPoint from(x - c.x, y - c.y);
        const uint32_t want =
            c.copied.PtInRect(from) ? (At(surface, from.x, from.y) & 0xFFFFFFu) : 0x010203u;
        ASSERT_EQ(shown.At(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST_F(TrueColorDevice, NothingIsSentWithoutADeviceOrBuffer) {
  HWND hwnd = MakeWindow(10, 20, 40, 30, true);
  Clear(hwnd, 40, 30, CLR(1, 2, 3));
  const ZARRect none(0, 0, 0, 0);
  ZARTrueColorDC empty(&none);
  HDC dc = GetDC(hwnd);
  empty.SetToDevice(dc, nullptr, 0, 0);
  ReleaseDC(hwnd, dc);
  const ZARRect r(0, 0, 40, 30);
  ZARTrueColorDC surface(&r);
  // The surface is still all zero, so a copy that did arrive would turn the cleared pixel black.
  surface.SetToDevice(nullptr, &r, 0, 0);
  EXPECT_EQ(bench.Window(hwnd).At(0, 0), 0x010203u);
}

TEST_F(TrueColorDevice, GetBackgroundShowsWhatLiesBehindAHiddenWindow) {
  // This window covers screen columns 20 to 79 and the hidden one 50 to 89, so background columns
  // 0 to 29 show the window and 30 to 39 the desktop.
  HWND below = MakeWindow(20, 20, 60, 40, true);
  const ZARRect belowRect(0, 0, 60, 40);
  ZARTrueColorDC belowSurface(&belowRect);
  PaintCoordinates(belowSurface);
  HDC dc = GetDC(below);
  belowSurface.SetToDevice(dc, &belowRect, 0, 0);
  ReleaseDC(below, dc);

  // Not shown, half over the window below and half over the desktop.
  HWND hidden = MakeWindow(50, 30, 40, 30, false);
  const ZARRect client(0, 0, 40, 30);
  ZARTrueColorDC background(&client);
  background.GetBackground(hidden, &client, nullptr);
  const core::Image screen = bench.Screen();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(At(background, x, y), screen.At(50 + x, 30 + y)) << x << "," << y;
  EXPECT_EQ(At(background, 0, 0), 0x1E0A33u);  // the window below, its pixel (30, 10)
  EXPECT_EQ(At(background, 39, 0), core::kDesktopColour);

  // Through the class library's window object as well.
  CWnd wnd;
  wnd.Attach(hidden);
  ZARTrueColorDC again(&client);
  again.GetBackground(&wnd, &client, nullptr);
  // The handle is given back before wnd goes out of scope, because an MFC window object destroys a
  // window it still holds.
  wnd.Detach();
  EXPECT_EQ(ToImage(again).pixels, ToImage(background).pixels);
}

TEST_F(TrueColorDevice, GetBackgroundCopiesOnlyWhatLandsInTheSurface) {
  // The 20 x 20 surface at the hidden window's origin (30, 40) lies wholly over this window, so
  // surface pixel (x, y) should show its pixel (10 + x, 10 + y) and a shifted read is noticed.
  HWND below = MakeWindow(20, 30, 40, 40, true);
  const ZARRect belowRect(0, 0, 40, 40);
  ZARTrueColorDC belowSurface(&belowRect);
  PaintCoordinates(belowSurface);
  HDC dc = GetDC(below);
  belowSurface.SetToDevice(dc, &belowRect, 0, 0);
  ReleaseDC(below, dc);
  HWND hidden = MakeWindow(30, 40, 50, 50, false);
  struct Case {
    const char* name;
    ZARRect rect;
  } cases[] = {
      {"larger than the surface", {-5, -5, 30, 30}},
      {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"inside", {3, 4, 10, 12}},
      {"outside", {25, 25, 40, 40}},
      {"empty", {5, 5, 5, 9}},
  };
  const core::Image screen = bench.Screen();
  for (const Case& c : cases) {
    // Pixels read from the screen here have a zero fourth byte, so an untouched 0xFFFFFFFF stands
    // out.
    GuardedSurface s(20, 20, 0xFFFFFFFFu);
    s->GetBackground(hidden, &c.rect, nullptr);
    ASSERT_TRUE(s.Intact()) << c.name;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // The rectangle is in the hidden window's client coordinates, and each pixel lands at
        // those same coordinates in the surface. Unlike SetToDevice, an edge beyond the surface
        // costs no row or column.
        const uint32_t want =
            c.rect.PtInRect(ZARPoint(x, y)) ? screen.At(30 + x, 40 + y) : 0xFFFFFFFFu;
        ASSERT_EQ(At(s.dc(), x, y), want) << c.name << " at " << x << "," << y;
      }
  }
  // Without a window the rectangle is read in screen coordinates.
  GuardedSurface s(20, 20, 0xFFFFFFFFu);
  const ZARRect r(0, 0, 20, 20);
  // The cast picks the HWND overload, since a bare nullptr would fit the window object pointer as
  // well.
  s->GetBackground(static_cast<HWND>(nullptr), &r, nullptr);
  EXPECT_EQ(At(s.dc(), 3, 3), screen.At(3, 3));
}

}  // namespace
}  // namespace zar::rendertest
