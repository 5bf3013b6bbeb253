// Opening a pop-up menu of 30 items on the headless bench, from the right-button release that
// asks for it to its pixels on the screen: the items measured, the pop-up window created, shown
// and painted. Once with the engine's own text items and once with owner-drawn items that paint
// themselves through SetDIBitsToDevice; and the library's own menu read from its menu file, whose
// items measure and paint themselves with the skin's font through a drawing surface, opened as
// a window's context menu by the right button. Reported as time per opening.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/ZARApplication.h"
#include "menu/ZARMenu.h"
#include "platform/core/InputSink.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "render/ZARFont.h"
#include "window/ZARWnd.h"

namespace {

constexpr int kItems = 30;
HMENU g_menu = nullptr;
bool g_ownerDrawn = false;

void PaintItem(const DRAWITEMSTRUCT& dis) {
  const RECT& r = dis.rcItem;
  int w = r.right - r.left, h = r.bottom - r.top;
  static std::vector<uint32_t> pixels;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h),
                (dis.itemState & ODS_SELECTED) ? 0x515A86u : 0xBFC4D8u);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(dis.hDC, r.left, r.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                    static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
}

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_RBUTTONUP:
      TrackPopupMenu(g_menu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, hwnd, nullptr);
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->itemWidth = 160;
      mis->itemHeight = 17;
      return TRUE;
    }
    case WM_DRAWITEM:
      PaintItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HMENU BuildMenu(bool ownerDrawn) {
  HMENU menu = CreatePopupMenu();
  static char text[32];
  for (int i = 0; i < kItems; ++i) {
    std::snprintf(text, sizeof text, "Item &%d\tCtrl+%d", i, i % 10);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_ID;
    info.fType = ownerDrawn ? MFT_OWNERDRAW : MFT_STRING;
    info.wID = static_cast<UINT>(100 + i);
    info.dwTypeData = text;
    InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
  }
  return menu;
}

// Opens the menu by a right click at (100, 100) once per iteration. The loop waits for input
// once the pop-up is on the screen: that ends the measured part, and the menu is cancelled
// (nothing more can arrive). A window with running timers (the library's hover timers) would
// let virtual time pass instead, so its menu is closed by an Escape key. A first, untimed
// opening checks that the last item's pixels, in the face colour, are on the screen.
void MeasureOpenings(benchmark::State& state, zar::test::Bench& bench, int itemHeight,
                     uint32_t face, bool escape) {
  bool opened = false;
  bool check = true;
  bool lastItemShown = false;
  bench.driver().SetIdleHook([&] {
    if (check) lastItemShown = bench.ScreenPixel(103, 101 + (kItems - 1) * itemHeight + 2) == face;
    check = false;
    if (opened || !escape) {
      opened = true;
      return false;
    }
    opened = true;
    zar::core::InputKey(VK_ESCAPE, true);
    zar::core::InputKey(VK_ESCAPE, false);
    return true;
  });
  zar::core::InputPointerButton(zar::core::MouseButton::Right, true);
  zar::core::InputPointerButton(zar::core::MouseButton::Right, false);
  bench.Pump();
  if (!lastItemShown) state.SkipWithError("the menu's last item is not on the screen");
  for (auto _ : state) {
    if (escape) {
      // The next press would be a double click: let its time pass, outside the timing.
      state.PauseTiming();
      bench.Advance(1000);
      state.ResumeTiming();
    }
    opened = false;
    zar::core::InputPointerButton(zar::core::MouseButton::Right, true);
    zar::core::InputPointerButton(zar::core::MouseButton::Right, false);
    bench.Pump();
    if (!opened) state.SkipWithError("the menu did not open");
  }
  bench.driver().SetIdleHook(nullptr);
}

void BM_OpenPopupMenu(benchmark::State& state) {
  zar::test::Bench bench(1280, 1024);
  g_ownerDrawn = state.range(0) != 0;
  g_menu = BuildMenu(g_ownerDrawn);
  WNDCLASSA wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "ZarBenchMenuOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "ZarBenchMenuOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 800,
                               nullptr, nullptr, nullptr, nullptr);
  zar::core::InputPointerMove(100, 100);
  bench.Pump();
  MeasureOpenings(state, bench, g_ownerDrawn ? 17 : 18, g_ownerDrawn ? 0xBFC4D8u : 0xD4D0C8u, false);
  DestroyWindow(owner);
  DestroyMenu(g_menu);
  UnregisterClassA("ZarBenchMenuOwner", nullptr);
  state.SetLabel(g_ownerDrawn ? "30 owner-drawn items" : "30 text items");
}
BENCHMARK(BM_OpenPopupMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class MenuBenchApp : public ZARApplication {
 public:
  MenuBenchApp() : ZARApplication(ZARString("bench"), "bench_menu_set/set") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// The library's context menu: menu 1 of the set (30 items with mnemonics and shortcut texts) on
// a child window, which opens it where the right button goes down.
void BM_OpenLibraryPopupMenu(benchmark::State& state) {
  zar::test::Bench bench(1280, 1024);
  auto app = std::make_unique<MenuBenchApp>();
  if (app->GetApplicationLanguage() != 1) {
    state.SkipWithError("the set bench_menu_set/set beside the program is missing");
    return;
  }
  ZARWnd top;
  ZARWnd child;
  if (!top.Create(nullptr, "top", static_cast<int>(WS_POPUP), ZARRect(0, 0, 600, 800)) ||
      !child.Create(&top, "child", static_cast<int>(WS_CHILD | WS_VISIBLE), ZARRect(0, 0, 600, 800))) {
    state.SkipWithError("the windows cannot be created");
    return;
  }
  top.ShowWindow(SW_SHOW);
  child.SetMenu(1);
  if (!child.GetMenu() || child.GetMenu()->GetItemCount() != kItems) {
    state.SkipWithError("menu 1 of the set is missing");
    return;
  }
  zar::core::InputPointerMove(100, 100);
  bench.Pump();
  MeasureOpenings(state, bench, app->GetFont(0)->GetFontHeight() + 4, 0xBFC4D8u, true);
  child.DestroyWindow();
  top.DestroyWindow();
  state.SetLabel("30 library items from the menu file");
}
BENCHMARK(BM_OpenLibraryPopupMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
