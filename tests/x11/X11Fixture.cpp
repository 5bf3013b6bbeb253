#include "X11Fixture.h"

#include "platform/headless/HeadlessDriver.h"
#include "platform/win/gdi.h"

namespace zar::x11test {

namespace {

const char* kClassName = "ZarX11Test";

void PaintPattern(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  int width = rc.right, height = rc.bottom;
  int variant = static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (width > 0 && height > 0) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
               static_cast<size_t>(x)] = PatternPixel(x, y, width, height, variant);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  }
  EndPaint(hwnd, &ps);
}

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  if (msg == WM_PAINT) {
    PaintPattern(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterOnce() {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, kClassName, &wc)) return;
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
}

}  // namespace

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

std::vector<Logged> LogOf(UINT message) {
  std::vector<Logged> out;
  for (const Logged& m : Log())
    if (m.message == message) out.push_back(m);
  return out;
}

int CountOf(UINT message, HWND hwnd) {
  int n = 0;
  for (const Logged& m : Log())
    if (m.message == message && (!hwnd || m.hwnd == hwnd)) ++n;
  return n;
}

uint32_t PatternPixel(int x, int y, int width, int height, int variant) {
  // Colour bars, a grey ramp and a checker border: every row and column differs somewhere.
  if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)
    return ((x / 4 + y / 4) & 1) ? 0x00FFFFFFu : 0x00000000u;
  static const uint32_t bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                  0xFF00FF, 0xFF0000, 0x0000FF, 0x202020};
  if (y < height * 2 / 3) return bars[(x * 8 / width + variant) % 8];
  uint32_t v = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
  return v | (v << 8) | (v << 16);
}

HWND CreateTestWindow(int x, int y, int width, int height, int variant, DWORD style,
                      DWORD exStyle, bool visible, HWND owner) {
  RegisterOnce();
  DWORD full = static_cast<DWORD>(WS_POPUP) | style | (visible ? WS_VISIBLE : 0);
  HWND hwnd = CreateWindowExA(exStyle, kClassName, "test", full, x, y, width, height, owner,
                              nullptr, nullptr, nullptr);
  if (hwnd) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, variant);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return hwnd;
}

void X11Test::SetUp() {
  XServer& server = XServer::Shared();
  if (!server.ok()) GTEST_SKIP() << "no X server could be started: " << server.reason();
  user_ = std::make_unique<User>(server.name());
  ASSERT_TRUE(user_->ok()) << "cannot open " << server.name() << " with the XTest extension";
  x11::Options options;
  options.display = server.name();
  options.sharedMemory = SharedMemory();
  auto driver = x11::Open(options);
  ASSERT_TRUE(driver) << "the X11 driver cannot open " << server.name();
  driver_ = driver.get();
  platform::InstallDriver(std::move(driver));
  core::ResetForTests();
  Log().clear();
  user_->SetRootColour(core::kDesktopColour);
  // The pointer waits in a corner no test window covers.
  user_->MoveTo(user_->screenWidth() - 1, user_->screenHeight() - 1);
  Settle();
}

void X11Test::TearDown() {
  if (!driver_) return;
  ClipCursor(nullptr);
  ReleaseCapture();
  core::ResetForTests();
  platform::InstallDriver(std::make_unique<headless::HeadlessDriver>());
  core::ResetForTests();
  driver_ = nullptr;
  Log().clear();
}

void X11Test::Settle() {
  int quiet = 0;
  for (int round = 0; round < 100 && quiet < 2; ++round) {
    user_->Sync();
    driver_->flush();
    driver_->wait(0);
    int dispatched = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ++dispatched;
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    quiet = dispatched ? 0 : quiet + 1;
  }
}

void PumpHeadless() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace zar::x11test
