// A small sample on the platform layer alone, without the library's classes: two overlapping
// windows that paint a test pattern through SetDIBitsToDevice, a timer that animates one of
// them, and a screenshot of the screen at the end.
//
//   zarplatform_sample [--seconds N] [--screenshot FILE]
//
// Without a display (or with ZAR_PLATFORM=headless) it runs on the virtual clock and writes the
// screenshot; with a display it stays open until a window is closed or N seconds have passed,
// and the screenshot is the display's own pixels. A bad argument gets the usage and status 2.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "examples/common/ExampleOptions.h"
#include "platform/driver.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

namespace {

constexpr UINT_PTR kAnimateTimer = 1;
constexpr UINT_PTR kEndTimer = 2;
int gFrame = 0;

uint32_t PatternPixel(int x, int y, int width, int height, int variant, int frame) {
  // Colour bars on top, a grey ramp below, a checker border and a moving stripe.
  if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)
    return ((x / 4 + y / 4) & 1) ? 0x00FFFFFFu : 0x00000000u;
  static const uint32_t bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                  0xFF00FF, 0xFF0000, 0x0000FF, 0x202020};
  if (y < height * 2 / 3) {
    uint32_t rgb = bars[(x * 8 / width + variant) % 8];
    if (((x + frame * 6) % width) < 12) rgb = 0x000000;
    return rgb;  // 0xRRGGBB is the B,G,R,x byte order of a 32-bit pixel
  }
  uint32_t v = static_cast<uint32_t>(x * 255 / (width - 1));
  return v | (v << 8) | (v << 16);
}

void PaintPattern(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  int width = rc.right, height = rc.bottom;
  int variant = static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // A bottom-up 32-bit bitmap of the whole client area, copied in one call.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(height - 1 - y) * width + x] =
          PatternPixel(x, y, width, height, variant, variant ? gFrame : 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biXPelsPerMeter = 1000;
  info.bmiHeader.biYPelsPerMeter = 1000;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  EndPaint(hwnd, &ps);
}

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintPattern(hwnd);
      return 0;
    case WM_TIMER:
      if (wParam == kAnimateTimer) {
        ++gFrame;
        InvalidateRect(hwnd, nullptr, FALSE);
      } else if (wParam == kEndTimer) {
        PostQuitMessage(0);
      }
      return 0;
    case WM_LBUTTONDOWN:
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zar::examples::ExampleOptions options;
  const int status = zar::examples::ParseExampleOptions(
      argc, argv, "zarplatform_sample", "zarplatform_sample.png",
      "take 2 virtual seconds unless told otherwise", &options);
  if (status >= 0) return status;
  int seconds = options.seconds;
  const std::string& screenshot = options.screenshot;
  auto& driver = zar::platform::CurrentDriver();
  bool headless = std::strcmp(driver.name(), "headless") == 0;
  if (seconds < 0 && headless) seconds = 2;  // virtual seconds: the run takes no real time

  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DemoProc;
  wc.lpszClassName = "ZarDemoPattern";
  if (!RegisterClassA(&wc)) {
    std::fprintf(stderr, "zarplatform_sample: cannot register the window class\n");
    return 1;
  }
  HWND back = CreateWindowExA(0, "ZarDemoPattern", "Back", WS_POPUP | WS_VISIBLE, 80, 60, 480,
                              320, nullptr, nullptr, nullptr, nullptr);
  HWND front = CreateWindowExA(0, "ZarDemoPattern", "Front", WS_POPUP | WS_VISIBLE, 300, 220, 420,
                               280, nullptr, nullptr, nullptr, nullptr);
  if (!back || !front) {
    std::fprintf(stderr, "zarplatform_sample: cannot create the windows\n");
    return 1;
  }
  SetWindowLongPtrA(front, GWLP_USERDATA, 3);
  SetTimer(front, kAnimateTimer, 100, nullptr);
  if (seconds > 0) SetTimer(front, kEndTimer, static_cast<UINT>(seconds) * 1000, nullptr);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Paint what is still pending so the screenshot shows the last frame.
  while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);

  // Under X11 what the server shows (the root window), so the picture is what a user sees.
  if (!zar::test::SavePng(zar::core::CaptureDisplay(), screenshot)) {
    std::fprintf(stderr, "zarplatform_sample: cannot write %s\n", screenshot.c_str());
    return 1;
  }
  std::printf("zarplatform_sample: %s driver, %d frames, screenshot written to %s\n",
              driver.name(), gFrame, screenshot.c_str());
  return 0;
}
