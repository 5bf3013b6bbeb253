// Device contexts on the headless driver: device-independent bitmap transfer, pixel read-back,
// screen capture behind hidden windows, and the composed screen as a golden image.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/headless/testkit/Png.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// A device-independent bitmap whose pixel at (col, row from the top) is R = 0x10 + col,
// G = 0x20 + row, B = 0x30, so every pixel says where it came from.
constexpr uint32_t SourcePixel(int col, int row) {
  return 0x30u | (static_cast<uint32_t>(0x20 + row) << 8) |
         (static_cast<uint32_t>(0x10 + col) << 16);
}

struct Dib {
  BITMAPINFO info{};
  std::vector<uint8_t> bits;  // exactly the scan lines handed over, so an overread is caught
};

// Scan lines [startScan, startScan + scanLines) of a width x height bitmap; for a bottom-up
// bitmap scan line 0 is the bottom row.
Dib MakeDib(int width, int height, int bpp, bool topDown, int startScan, int scanLines) {
  Dib d;
  BITMAPINFOHEADER& h = d.info.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = topDown ? -height : height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = BI_RGB;
  h.biXPelsPerMeter = h.biYPelsPerMeter = 1000;
  const size_t stride = (static_cast<size_t>(width) * (bpp / 8) + 3) & ~size_t{3};
  d.bits.assign(stride * static_cast<size_t>(scanLines > 0 ? scanLines : 0), 0xEE);
  for (int i = 0; i < scanLines; ++i) {
    int scan = startScan + i;
    int row = topDown ? scan : height - 1 - scan;
    for (int col = 0; col < width; ++col) {
      uint32_t p = SourcePixel(col, row);
      const size_t at = static_cast<size_t>(i) * stride + static_cast<size_t>(col) * (bpp / 8);
      uint8_t* out = &d.bits[at];
      out[0] = static_cast<uint8_t>(p);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p >> 16);
      if (bpp == 32) out[3] = 0x99;  // the fourth byte is ignored
    }
  }
  return d;
}

constexpr COLORREF AsColorRef(uint32_t bgrx) {
  return RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// SetDIBitsToDevice

struct DibShape {
  int width, height, bpp;
  bool topDown;
};

struct BlitCall {
  int xDest, yDest;
  DWORD width, height;
  int xSrc, ySrc;
  int startScan, scanLines;
};

struct BlitOutcome {
  int result;          // the return value; -1: not checked
  RECT drawn;          // client pixels that change
  int srcCol, srcRow;  // the source pixel that lands on drawn's top-left corner
};

struct BlitRow {
  const char* name;
  DibShape dib;
  BlitCall call;
  BlitOutcome outcome;
  friend void PrintTo(const BlitRow& row, std::ostream* os) { *os << row.name; }
};

class DibToDevice : public CoreTableTest<BlitRow> {};

bool PointInRect(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The window's client area is 10 x 8 at screen (100, 100).
TEST_P(DibToDevice, CopiesTheSourceRectangleClippedToWindowAndBitmap) {
  const BlitRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 110, 108});
  bench.Pump();
  const BlitCall& c = row.call;
  const BlitOutcome& want = row.outcome;
  Dib dib = MakeDib(row.dib.width, row.dib.height, row.dib.bpp, row.dib.topDown, c.startScan,
                    c.scanLines);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  int result = SetDIBitsToDevice(dc, c.xDest, c.yDest, c.width, c.height, c.xSrc, c.ySrc,
                                 static_cast<UINT>(c.startScan), static_cast<UINT>(c.scanLines),
                                 dib.bits.data(), &dib.info, DIB_RGB_COLORS);
  if (want.result >= 0) {
    EXPECT_EQ(result, want.result);
  }
  core::Image screen = core::CaptureScreen();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      SCOPED_TRACE(::testing::Message() << "client (" << x << ", " << y << ")");
      uint32_t pixel = 0;  // a new window's backing store is black
      if (PointInRect(want.drawn, x, y))
        pixel = SourcePixel(want.srcCol + x - want.drawn.left, want.srcRow + y - want.drawn.top);
      EXPECT_EQ(GetPixel(dc, x, y), AsColorRef(pixel));
      EXPECT_EQ(screen.At(100 + x, 100 + y) & 0xFFFFFF, pixel);
    }
  // Nothing lands outside the window.
  for (int x = 99; x <= 110; ++x) {
    EXPECT_EQ(screen.At(x, 99), core::kDesktopColour);
    EXPECT_EQ(screen.At(x, 108), core::kDesktopColour);
  }
  for (int y = 99; y <= 108; ++y) {
    EXPECT_EQ(screen.At(99, y), core::kDesktopColour);
    EXPECT_EQ(screen.At(110, y), core::kDesktopColour);
  }
  EXPECT_EQ(GetPixel(dc, 10, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  ReleaseDC(w, dc);
}

constexpr DibShape kUp{4, 3, 32, false};   // bottom-up 4 x 3
constexpr DibShape kDown{4, 3, 32, true};  // top-down 4 x 3

INSTANTIATE_TEST_SUITE_P(
    Core, DibToDevice,
    ::testing::Values(
        // {xDest, yDest, width, height, xSrc, ySrc, startScan, scanLines}
        // {result, drawn, source column and row at drawn's top-left}
        BlitRow{"BottomUpWhole", kUp, {1, 2, 4, 3, 0, 0, 0, 3}, {3, {1, 2, 5, 5}, 0, 0}},
        BlitRow{"TopDownWhole", kDown, {1, 2, 4, 3, 0, 0, 0, 3}, {3, {1, 2, 5, 5}, 0, 0}},
        // Bottom-up: the source origin is the lower-left corner, counted from the bottom row.
        BlitRow{"BottomUpSourceOffsetX", kUp, {1, 2, 2, 2, 1, 0, 0, 3}, {3, {1, 2, 3, 4}, 1, 1}},
        BlitRow{"BottomUpSourceOffsetY", kUp, {1, 2, 2, 2, 0, 1, 0, 3}, {3, {1, 2, 3, 4}, 0, 0}},
        // Top-down: counted from the top row.
        BlitRow{"TopDownSourceOffsetX", kDown, {1, 2, 2, 2, 1, 0, 0, 3}, {3, {1, 2, 3, 4}, 1, 0}},
        BlitRow{"TopDownSourceOffsetY", kDown, {1, 2, 2, 2, 0, 1, 0, 3}, {3, {1, 2, 3, 4}, 0, 1}},
        BlitRow{"NegativeSourceOffset", kUp, {1, 2, 4, 3, -1, 0, 0, 3}, {3, {2, 2, 5, 5}, 0, 0}},
        BlitRow{"SourceOffsetPastTheBitmap", kUp, {1, 2, 4, 3, 4, 0, 0, 3}, {-1, {}, 0, 0}},
        // Bands of a bottom-up bitmap: the buffer holds the scan lines from startScan up.
        BlitRow{"BandOfTheTwoUpperLines", kUp, {1, 2, 4, 3, 0, 0, 1, 2}, {2, {1, 2, 5, 4}, 0, 0}},
        BlitRow{"BandOfTheBottomLine", kUp, {1, 2, 4, 3, 0, 0, 0, 1}, {1, {1, 4, 5, 5}, 0, 2}},
        BlitRow{"ClippedAtTheRightAndBottom", kUp, {8, 6, 4, 3, 0, 0, 0, 3},
                {3, {8, 6, 10, 8}, 0, 0}},
        BlitRow{"ClippedAtTheLeftAndTop", kUp, {-2, -1, 4, 3, 0, 0, 0, 3}, {3, {0, 0, 2, 2}, 2, 1}},
        // A destination larger than the bitmap gets pixels only where the source has them:
        // bottom-up bitmaps line up with the destination's bottom, top-down ones with its top.
        BlitRow{"BottomUpClippedToTheBitmap", kUp, {1, 1, 6, 5, 0, 0, 0, 3},
                {3, {1, 3, 5, 6}, 0, 0}},
        BlitRow{"TopDownClippedToTheBitmap", kDown, {1, 1, 6, 5, 0, 0, 0, 3},
                {3, {1, 1, 5, 4}, 0, 0}},
        BlitRow{"TwentyFourBitRowsArePadded", {3, 3, 24, false}, {0, 0, 3, 3, 0, 0, 0, 3},
                {3, {0, 0, 3, 3}, 0, 0}},
        BlitRow{"HugeHeightIsClippedNotWalked", kDown, {1, 2, 4, 0x7FFFFFFF, 0, 0, 0, 3},
                {3, {1, 2, 5, 5}, 0, 0}},
        BlitRow{"FarAwayDestination", kUp, {INT_MIN + 1, INT_MAX - 2, 4, 3, 0, 0, 0, 3},
                {-1, {}, 0, 0}}),
    [](const ::testing::TestParamInfo<BlitRow>& info) { return std::string(info.param.name); });

// A window's backing store follows its size through zero width and zero height, keeping the
// top-left pixels that both sizes share and clearing the rest.
TEST_F(CoreTest, BackingStoreGrowsAndShrinksThroughZeroSizes) {
  HWND w = MakeTop("W", {100, 100, 106, 106});
  bench.Pump();
  const Dib dib = MakeDib(6, 6, 32, true, 0, 6);
  auto draw = [&] {
    HDC dc = GetDC(w);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 6, 6, 0, 0, 0, 6, dib.bits.data(), &dib.info,
                                DIB_RGB_COLORS),
              6);
    ReleaseDC(w, dc);
  };
  struct Step {
    int width, height;
    bool drawFirst;  // the picture is drawn before the resize
    int keptWidth, keptHeight;  // the top-left part that still shows it
  } steps[] = {
      {0, 6, true, 0, 0},  {0, 0, false, 0, 0}, {4, 0, false, 0, 0}, {4, 3, false, 0, 0},
      {8, 7, true, 4, 3},  {8, 0, true, 0, 0},  {0, 7, false, 0, 0}, {5, 5, false, 0, 0},
      {3, 2, true, 3, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.width << " x " << step.height);
    if (step.drawFirst) draw();
    ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, step.width, step.height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    bench.Pump();
    const core::Image window = core::CaptureWindow(w);
    ASSERT_EQ(window.width, step.width);
    ASSERT_EQ(window.height, step.height);
    for (int y = 0; y < step.height; ++y)
      for (int x = 0; x < step.width; ++x) {
        const bool kept = x < step.keptWidth && y < step.keptHeight;
        ASSERT_EQ(window.At(x, y) & 0xFFFFFF, kept ? SourcePixel(x, y) : 0u) << x << "," << y;
      }
  }
}

TEST_F(CoreTest, DibToAChildIsClippedToTheChild) {
  HWND w = MakeTop("W", {100, 100, 120, 120});
  HWND c = MakeChild("C", w, {3, 2, 7, 6});
  bench.Pump();
  Dib dib = MakeDib(6, 6, 32, true, 0, 6);
  HDC dc = GetDC(c);
  EXPECT_EQ(SetDIBitsToDevice(dc, -1, -1, 6, 6, 0, 0, 0, 6, dib.bits.data(), &dib.info,
                              DIB_RGB_COLORS),
            6);
  ReleaseDC(c, dc);
  core::Image screen = core::CaptureScreen();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      SCOPED_TRACE(::testing::Message() << "parent client (" << x << ", " << y << ")");
      bool inChild = x >= 3 && x < 7 && y >= 2 && y < 6;
      uint32_t want = inChild ? SourcePixel(x - 3 + 1, y - 2 + 1) : 0;
      EXPECT_EQ(screen.At(100 + x, 100 + y) & 0xFFFFFF, want);
    }
}

// Every argument of one SetDIBitsToDevice call, for a row to spoil.
struct DibCall {
  BITMAPINFOHEADER& h;
  UINT colorUse = DIB_RGB_COLORS;
  UINT scanLines = 3;
  UINT startScan = 0;
  DWORD width = 4;
  DWORD height = 3;
  bool nullBits = false;
  bool nullInfo = false;
};

struct BadDibRow {
  const char* name;
  void (*spoil)(DibCall& call);
  friend void PrintTo(const BadDibRow& row, std::ostream* os) { *os << row.name; }
};

class BadDib : public CoreTableTest<BadDibRow> {};

TEST_P(BadDib, IsRefusedWithZeroAndDrawsNothing) {
  const BadDibRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 110, 108});
  bench.Pump();
  Dib dib = MakeDib(4, 3, 32, false, 0, 3);
  DibCall call{dib.info.bmiHeader};
  row.spoil(call);
  HDC dc = GetDC(w);
  EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, call.width, call.height, 0, 0, call.startScan,
                              call.scanLines, call.nullBits ? nullptr : dib.bits.data(),
                              call.nullInfo ? nullptr : &dib.info, call.colorUse),
            0);
  ReleaseDC(w, dc);
  core::Image window = core::CaptureWindow(w);
  for (uint32_t p : window.pixels) ASSERT_EQ(p & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Core, BadDib,
    ::testing::Values(
        BadDibRow{"HeaderSizeZero", [](DibCall& c) { c.h.biSize = 0; }},
        BadDibRow{"HeaderSizeTooSmall", [](DibCall& c) { c.h.biSize = 39; }},
        BadDibRow{"NoPlanes", [](DibCall& c) { c.h.biPlanes = 0; }},
        BadDibRow{"TwoPlanes", [](DibCall& c) { c.h.biPlanes = 2; }},
        BadDibRow{"EightBits", [](DibCall& c) { c.h.biBitCount = 8; }},
        BadDibRow{"SixteenBits", [](DibCall& c) { c.h.biBitCount = 16; }},
        BadDibRow{"ZeroBits", [](DibCall& c) { c.h.biBitCount = 0; }},
        BadDibRow{"RunLengthCompressed", [](DibCall& c) { c.h.biCompression = 1; }},
        BadDibRow{"BitFields", [](DibCall& c) { c.h.biCompression = 3; }},
        BadDibRow{"ZeroWidth", [](DibCall& c) { c.h.biWidth = 0; }},
        BadDibRow{"NegativeWidth", [](DibCall& c) { c.h.biWidth = -4; }},
        BadDibRow{"ZeroHeight", [](DibCall& c) { c.h.biHeight = 0; }},
        BadDibRow{"MostNegativeHeight", [](DibCall& c) { c.h.biHeight = INT32_MIN; }},
        BadDibRow{"PaletteColours", [](DibCall& c) { c.colorUse = 1; }},
        BadDibRow{"NoScanLines", [](DibCall& c) { c.scanLines = 0; }},
        BadDibRow{"NullBits", [](DibCall& c) { c.nullBits = true; }},
        BadDibRow{"NullHeader", [](DibCall& c) { c.nullInfo = true; }},
        BadDibRow{"WidthBeyondThePositiveRange", [](DibCall& c) { c.width = 0x80000000u; }},
        BadDibRow{"HeightBeyondThePositiveRange", [](DibCall& c) { c.height = 0xFFFFFFFFu; }},
        BadDibRow{"StartScanBeyondThePositiveRange",
                  [](DibCall& c) { c.startScan = 0x80000000u; }}),
    [](const ::testing::TestParamInfo<BadDibRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Screen capture

// Paints a window with a gradient: R = x, G = y, B = 0x80 in client coordinates.
void PaintGradient(HWND hwnd, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          0x80u | (static_cast<uint32_t>(y) << 8) | (static_cast<uint32_t>(x) << 16);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = GetDC(hwnd);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(hwnd, dc);
}

void PaintSolid(HWND hwnd, int width, int height, uint32_t colour) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = GetDC(hwnd);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(hwnd, dc);
}

// What the screen shows under a rectangle, as 32-bit bottom-up rows: the background capture of a
// control that is about to be shown over it.
std::vector<uint32_t> CaptureBackground(int left, int top, int width, int height) {
  std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height), 0xDEADBEEF);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
  EXPECT_NE(old, nullptr);
  EXPECT_TRUE(BitBlt(mem, 0, 0, width, height, screen, left, top, SRCCOPY));
  SelectObject(mem, old);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  bi.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 4);
  bi.bmiHeader.biXPelsPerMeter = bi.bmiHeader.biYPelsPerMeter = 1000;
  EXPECT_EQ(GetDIBits(mem, bitmap, 0, static_cast<UINT>(height), bits.data(), &bi, DIB_RGB_COLORS),
            height);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  EXPECT_TRUE(DeleteDC(mem));
  ReleaseDC(nullptr, screen);
  return bits;
}

// The pixel of a bottom-up capture at (x, y) measured from its top-left corner.
uint32_t CapturedAt(const std::vector<uint32_t>& bits, int width, int height, int x, int y) {
  return bits[static_cast<size_t>(height - 1 - y) * width + x] & 0xFFFFFF;
}

TEST_F(CoreTest, BackgroundCaptureShowsWhatLiesBehindAHiddenWindow) {
  HWND back = MakeTop("Back", {50, 50, 150, 150});
  HWND front = MakeTop("Front", {80, 80, 120, 120}, {WS_POPUP});  // hidden
  PaintGradient(back, 100, 100);
  PaintSolid(front, 40, 40, 0x00FFFFFF);
  bench.Pump();
  // Behind the gradient window's gradient, the hidden window is not there.
  auto expectBack = [](const std::vector<uint32_t>& bits, const char* when) {
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        int sx = 60 + x, sy = 70 + y;
        uint32_t want = 0x80u | (static_cast<uint32_t>(sy - 50) << 8) |
                        (static_cast<uint32_t>(sx - 50) << 16);
        ASSERT_EQ(CapturedAt(bits, 40, 30, x, y), want) << when << " at (" << x << ", " << y << ")";
      }
  };
  expectBack(CaptureBackground(60, 70, 40, 30), "hidden");

  ShowWindow(front, SW_SHOWNA);
  auto shown = CaptureBackground(60, 70, 40, 30);
  EXPECT_EQ(CapturedAt(shown, 40, 30, 30, 20), 0xFFFFFFu) << "the shown window covers it";
  EXPECT_EQ(CapturedAt(shown, 40, 30, 5, 5), 0x80u | (25u << 8) | (15u << 16));

  // Moved while hidden and captured before it is shown again: still the background.
  ShowWindow(front, SW_HIDE);
  SetWindowPos(front, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  expectBack(CaptureBackground(60, 70, 40, 30), "moved while hidden");
}

TEST_F(CoreTest, CaptureOfTheBareDesktopIsTheDesktopColour) {
  MakeTop("W", {100, 100, 200, 200});
  bench.Pump();
  auto bits = CaptureBackground(0, 0, 8, 8);
  for (uint32_t p : bits) EXPECT_EQ(p & 0xFFFFFF, core::kDesktopColour);
}

TEST_F(CoreTest, GetDIBitsDescribesTheBitmapAndReadsTopDownRowsOnRequest) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
  SetPixel(mem, 0, 0, RGB(1, 2, 3));
  SetPixel(mem, 2, 1, RGB(4, 5, 6));
  SelectObject(mem, old);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_NE(GetDIBits(mem, bitmap, 0, 0, nullptr, &bi, DIB_RGB_COLORS), 0);
  EXPECT_EQ(bi.bmiHeader.biWidth, 3);
  EXPECT_EQ(bi.bmiHeader.biHeight, 2);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  EXPECT_EQ(bi.bmiHeader.biSizeImage, 3u * 2u * 4u);
  bi.bmiHeader.biHeight = -2;  // ask for the top row first
  std::vector<uint32_t> bits(6, 0xFFFFFFFF);
  EXPECT_EQ(GetDIBits(mem, bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits, (std::vector<uint32_t>{0x010203, 0, 0, 0, 0, 0x040506}));
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

// ---------------------------------------------------------------------------------------------
// The composed screen

TEST_F(CoreTest, TwoOverlappingWindowsMatchTheGoldenImage) {
  platform::ScreenInfo info;
  info.width = 160;
  info.height = 120;
  info.workRight = 160;
  info.workBottom = 120;
  bench.driver().SetScreen(info);
  HWND a = MakeTop("A", {10, 10, 100, 80});
  HWND b = MakeTop("B", {60, 40, 140, 100});  // above A
  bench.Pump();
  // A: eight vertical colour bars over a grey ramp at the bottom.
  {
    const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                              0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    std::vector<uint32_t> px(90 * 70);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) {
        uint32_t c = y < 56 ? bars[x * 8 / 90] : static_cast<uint32_t>(x * 255 / 89) * 0x010101u;
        px[static_cast<size_t>(y) * 90 + x] = c;
      }
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 90, -70, 1, 32, BI_RGB, 0, 1000, 1000, 0, 0};
    HDC dc = GetDC(a);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 90, 70, 0, 0, 0, 70, px.data(), &bi, DIB_RGB_COLORS), 70);
    ReleaseDC(a, dc);
  }
  // B: an 8-pixel checkerboard with a diagonal, drawn bottom-up.
  {
    std::vector<uint32_t> px(80 * 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        int top = 59 - y;  // bottom-up: the first row is the bottom one
        uint32_t c = ((x / 8 + top / 8) % 2) ? 0x303030u : 0xD0D0D0u;
        if (x == top || x == top + 1) c = 0xE04010u;
        px[static_cast<size_t>(y) * 80 + x] = c;
      }
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 80, 60, 1, 32, BI_RGB, 0, 1000, 1000, 0, 0};
    HDC dc = GetDC(b);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 80, 60, 0, 0, 0, 60, px.data(), &bi, DIB_RGB_COLORS), 60);
    ReleaseDC(b, dc);
  }
  std::string problem = test::CompareWithGolden(bench.Screen(), ZAR_TEST_GOLDEN_DIR,
                                                ZAR_TEST_OUTPUT_DIR, "core_two_windows");
  EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
}  // namespace zar::coretest
