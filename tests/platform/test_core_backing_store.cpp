// The backing store of a top-level window lives in its driver: what core draws lands in the
// driver's store, resizes keep the pixels both sizes share, a zero-sized window grows and shrinks
// cleanly, and a window that outlives its driver takes its pixels to the next one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

platform::NativeWindowId Id(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

uint32_t StorePixel(const platform::PixelStore& s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride)[x];
}

void Fill(HWND hwnd, RECT r, COLORREF colour) {
  HDC dc = GetDC(hwnd);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) SetPixel(dc, x, y, colour);
  ReleaseDC(hwnd, dc);
}

COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

TEST_F(CoreTest, DrawingLandsInTheDriversStore) {
  HWND w = MakeTop("w", RECT{10, 10, 50, 40});
  Fill(w, RECT{5, 6, 9, 8}, RGB(0x12, 0x34, 0x56));
  const platform::PixelStore s = bench.driver().drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.height, 30);
  EXPECT_GE(s.stride, 40 * 4);
  EXPECT_EQ(StorePixel(s, 5, 6) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(StorePixel(s, 9, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(core::CaptureScreen().At(15, 16) & 0xFFFFFF, 0x123456u);
  DestroyWindow(w);
  EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr) << "the store goes with the window";
}

TEST_F(CoreTest, ResizesKeepTheSharedPartAndZeroTheRest) {
  HWND w = MakeTop("w", RECT{0, 0, 30, 20});
  Fill(w, RECT{0, 0, 30, 20}, RGB(0xFF, 0, 0));
  SetWindowPos(w, nullptr, 0, 0, 10, 40, SWP_NOZORDER | SWP_NOACTIVATE);
  // What WM_PAINT repaints is up to the window; the store's own pixels tell what was kept.
  const platform::PixelStore s = bench.driver().drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(StorePixel(s, 9, 19) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(StorePixel(s, 9, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(StorePixel(s, 0, 39) & 0xFFFFFF, 0u);
}

TEST_F(CoreTest, AZeroSizedWindowGrowsAndShrinksCleanly) {
  HWND w = MakeTop("w", RECT{0, 0, 0, 0});
  EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr);
  Fill(w, RECT{0, 0, 5, 5}, RGB(0, 0xFF, 0));  // nothing to draw into: nothing happens
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SetWindowPos(w, nullptr, 0, 0, 12, 7, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(PixelOf(w, 11, 6), RGB(0, 0, 0)) << "a grown store starts black";
    Fill(w, RECT{0, 0, 12, 7}, RGB(0, 0xFF, 0));
    EXPECT_EQ(PixelOf(w, 11, 6), RGB(0, 0xFF, 0));
    EXPECT_EQ(PixelOf(w, 12, 6), CLR_INVALID);
    SetWindowPos(w, nullptr, 0, 0, 0, 7, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(bench.driver().drawStore(Id(w)).pixels, nullptr);
    EXPECT_EQ(PixelOf(w, 0, 0), CLR_INVALID);
    Fill(w, RECT{0, 0, 12, 7}, RGB(0, 0, 0xFF));
  }
}

TEST_F(CoreTest, AWindowThatOutlivesItsDriverKeepsItsPixels) {
  HWND w = MakeTop("w", RECT{0, 0, 16, 16});
  Fill(w, RECT{2, 3, 4, 5}, RGB(0x11, 0x22, 0x33));
  auto next = std::make_unique<headless::HeadlessDriver>();
  headless::HeadlessDriver* raw = next.get();
  platform::InstallDriver(std::move(next));
  EXPECT_EQ(PixelOf(w, 3, 4), RGB(0x11, 0x22, 0x33));
  const platform::PixelStore s = raw->drawStore(Id(w));
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(StorePixel(s, 3, 4) & 0xFFFFFF, 0x112233u);
  DestroyWindow(w);
}

// A driver that holds core to what it says it draws: every overwritten area is filled with a
// poison colour when handed out (as a second store's stale pixels would be), and at the next
// call for the window no poison may be left in it and no pixel outside the areas may have
// changed.
class ContractDriver : public headless::HeadlessDriver {
 public:
  static constexpr uint32_t kPoison = 0xFE0DF00Du;
  std::vector<std::string> faults;
  int declared = 0;  // drawings declared with their areas

  platform::PixelStore drawStore(platform::NativeWindowId id) override {
    Check(id);
    return HeadlessDriver::drawStore(id);
  }
  platform::PixelStore drawStoreAreas(platform::NativeWindowId id, const platform::StoreArea* areas,
                                      size_t count) override {
    Check(id);
    const platform::PixelStore s = HeadlessDriver::drawStore(id);
    if (!s.pixels) return s;
    ++declared;
    open_ = Open{id, s, Snapshot(s), std::vector<platform::StoreArea>(areas, areas + count)};
    for (const platform::StoreArea& a : open_.areas) {
      if (a.left < 0 || a.top < 0 || a.right > s.width || a.bottom > s.height ||
          a.left >= a.right || a.top >= a.bottom)
        faults.push_back("an area outside the store or empty");
      else if (a.overwritten)
        for (int y = a.top; y < a.bottom; ++y)
          for (int x = a.left; x < a.right; ++x) At(s, x, y) = kPoison;
    }
    return s;
  }
  platform::PixelStore readStore(platform::NativeWindowId id) override {
    Check(id);
    return HeadlessDriver::drawStore(id);
  }
  void present(platform::NativeWindowId id, const uint8_t* pixels, int stride, int width,
               int height, int left, int top, int right, int bottom) override {
    Check(id);
    HeadlessDriver::present(id, pixels, stride, width, height, left, top, right, bottom);
  }
  // Checks the last drawing, whatever window it was for.
  void Finish() { Check(open_.id); }

 private:
  struct Open {
    platform::NativeWindowId id = 0;
    platform::PixelStore store;
    std::vector<uint32_t> before;
    std::vector<platform::StoreArea> areas;
  };
  static uint32_t& At(const platform::PixelStore& s, int x, int y) {
    return reinterpret_cast<uint32_t*>(s.pixels + static_cast<ptrdiff_t>(y) * s.stride)[x];
  }
  static std::vector<uint32_t> Snapshot(const platform::PixelStore& s) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) pixels.push_back(At(s, x, y));
    return pixels;
  }
  void Check(platform::NativeWindowId id) {
    if (!open_.store.pixels || open_.id != id) return;
    const platform::PixelStore& s = open_.store;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        bool inside = false, overwritten = false;
        for (const platform::StoreArea& a : open_.areas)
          if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) {
            inside = true;
            overwritten = overwritten || a.overwritten;
          }
        const uint32_t now = At(s, x, y);
        const uint32_t was = open_.before[static_cast<size_t>(y) * s.width + x];
        std::string where = std::to_string(x) + ", " + std::to_string(y);
        if (!inside && now != was) faults.push_back("drawn outside the areas at " + where);
        if (overwritten && now == kPoison) faults.push_back("not overwritten at " + where);
      }
    open_ = Open{};
  }
  Open open_;
};

LRESULT PaintsItsUpdateArea(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // A bitmap bigger than the window, drawn at an offset: the paint rectangle clips it.
  std::vector<uint32_t> bits(64 * 64);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = 0x00400000u + static_cast<uint32_t>(i);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 64;
  info.bmiHeader.biHeight = -64;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(dc, -3, -2, 64, 64, 0, 0, 0, 64, bits.data(), &info, DIB_RGB_COLORS);
  EndPaint(hwnd, &ps);
  return 0;
}

struct DrawingCase {
  const char* name;
  std::function<void(HWND top, HWND child)> draw;
};

BITMAPINFO Info(int width, int height, int bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  return info;
}

// Rows of a bitmap of the given size and depth, every byte different.
std::vector<uint8_t> Bits(int width, int height, int bits) {
  const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) & ~size_t{3};
  std::vector<uint8_t> bytes(stride * static_cast<size_t>(height));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

void DrawDib(HWND hwnd, int x, int y, int width, int height, int xSrc, int ySrc, int start,
             int lines, int dibWidth, int dibHeight, int bits) {
  const std::vector<uint8_t> bytes = Bits(dibWidth, dibHeight < 0 ? -dibHeight : dibHeight, bits);
  const BITMAPINFO info = Info(dibWidth, dibHeight, bits);
  HDC dc = GetDC(hwnd);
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), xSrc, ySrc,
                    static_cast<UINT>(start), static_cast<UINT>(lines), bytes.data(), &info,
                    DIB_RGB_COLORS);
  ReleaseDC(hwnd, dc);
}

const DrawingCase kDrawingCases[] = {
    {"dib, top-down, the whole window around the child",
     [](HWND top, HWND) { DrawDib(top, 0, 0, 60, 40, 0, 0, 0, 40, 60, -40, 32); }},
    {"dib, bottom-up band of scan lines, partly off the window",
     [](HWND top, HWND) { DrawDib(top, -5, 3, 50, 30, 2, 4, 6, 9, 50, 30, 32); }},
    {"dib, top-down band of scan lines into the child",
     [](HWND, HWND child) { DrawDib(child, 1, -2, 30, 25, 0, 3, 5, 11, 30, -25, 32); }},
    {"dib, 24 bits, bottom-up, source offset past the band",
     [](HWND top, HWND) { DrawDib(top, 10, 5, 20, 20, 3, 1, 0, 7, 25, 20, 24); }},
    {"bitblt from a memory bitmap, clipped by the child",
     [](HWND top, HWND) {
       HDC dc = GetDC(top);
       HDC mem = CreateCompatibleDC(dc);
       HBITMAP bitmap = CreateCompatibleBitmap(dc, 70, 50);
       HGDIOBJ old = SelectObject(mem, bitmap);
       for (int y = 0; y < 50; y += 3)
         for (int x = 0; x < 70; x += 2) SetPixel(mem, x, y, RGB(x * 3, y * 5, 9));
       BitBlt(dc, -4, 2, 70, 50, mem, 0, 0, SRCCOPY);
       SelectObject(mem, old);
       DeleteObject(bitmap);
       DeleteDC(mem);
       ReleaseDC(top, dc);
     }},
    {"bitblt within the window, overlapping",
     [](HWND top, HWND) {
       DrawDib(top, 0, 0, 60, 40, 0, 0, 0, 40, 60, -40, 32);
       HDC dc = GetDC(top);
       BitBlt(dc, 7, 5, 40, 30, dc, 2, 1, SRCCOPY);
       ReleaseDC(top, dc);
     }},
    {"set pixels, read pixels",
     [](HWND top, HWND child) {
       HDC dc = GetDC(top);
       for (int i = 0; i < 40; ++i) SetPixel(dc, i, i % 37, GetPixel(dc, 59 - i, 39 - i % 37));
       ReleaseDC(top, dc);
       HDC childDc = GetDC(child);
       SetPixel(childDc, 3, 4, RGB(1, 2, 3));
       ReleaseDC(child, childDc);
     }},
    {"a paint cycle drawing past its update area",
     [](HWND top, HWND) {
       RECT r{5, 6, 33, 21};
       InvalidateRect(top, &r, FALSE);
       UpdateWindow(top);
     }},
    {"the whole window's context, non-client part and all",
     [](HWND top, HWND) {
       HDC dc = GetWindowDC(top);
       const std::vector<uint8_t> bytes = Bits(80, 80, 32);
       const BITMAPINFO info = Info(80, -80, 32);
       SetDIBitsToDevice(dc, 0, 0, 80, 80, 0, 0, 0, 80, bytes.data(), &info, DIB_RGB_COLORS);
       ReleaseDC(top, dc);
     }},
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class DrawingContractTest : public CoreTableTest<DrawingCase> {};

TEST_P(DrawingContractTest, CoreDrawsExactlyTheAreasItNamesAndAllOfThoseItOverwrites) {
  auto owned = std::make_unique<ContractDriver>();
  ContractDriver* driver = owned.get();
  platform::InstallDriver(std::move(owned));
  WNDCLASSA wc{};
  wc.lpfnWndProc = PaintsItsUpdateArea;
  wc.lpszClassName = "ZarContractPaint";
  RegisterClassA(&wc);
  // The child is clipped out of the window's drawing, so drawings come in several pieces.
  HWND top = CreateWindowExA(0, "ZarContractPaint", "top",
                             WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 10, 10, 60, 40,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HWND child = MakeChild("child", top, RECT{20, 10, 45, 30});
  bench.Pump();
  driver->Finish();
  driver->faults.clear();
  const int before = driver->declared;
  GetParam().draw(top, child);
  driver->Finish();
  EXPECT_GT(driver->declared, before) << "nothing was drawn";
  ASSERT_TRUE(driver->faults.empty()) << driver->faults.size() << " faults, the first "
                                      << driver->faults.front();
  DestroyWindow(top);
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingContractTest, ::testing::ValuesIn(kDrawingCases),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace zar::coretest
