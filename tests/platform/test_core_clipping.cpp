// What a window's device context may draw on when the window repaints alone: never outside its
// parent's client area, not over the siblings above it with WS_CLIPSIBLINGS (at its own level or
// at an ancestor's), not over its children with WS_CLIPCHILDREN. Every way of drawing honours it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// Colours (0xRRGGBB) each window was filled with, and the one the repainting window uses.
constexpr uint32_t kParent = 0x101010, kLow = 0x200000, kKid = 0x003000, kEdge = 0x000040,
                   kHigh = 0x500050, kInner = 0x006060, kNew = 0xFFFFFF;

enum class Draw { SetDIBits, PaintDC, BitBlt };

BITMAPINFO Info(int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

// Covers the whole client area of a window with one colour, the way `how` says.
void Fill(HWND hwnd, uint32_t rgb, Draw how) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int w = r.right, h = r.bottom;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), rgb);
  BITMAPINFO bi = Info(w, h);
  switch (how) {
    case Draw::SetDIBits: {
      HDC dc = GetDC(hwnd);
      SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
      ReleaseDC(hwnd, dc);
      break;
    }
    case Draw::PaintDC: {
      InvalidateRect(hwnd, nullptr, FALSE);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
      EndPaint(hwnd, &ps);
      break;
    }
    case Draw::BitBlt: {
      HDC mem = CreateCompatibleDC(nullptr);
      void* bits = nullptr;
      HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
      HGDIOBJ old = SelectObject(mem, bmp);
      HDC dc = GetDC(hwnd);
      BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
      ReleaseDC(hwnd, dc);
      SelectObject(mem, old);
      DeleteObject(bmp);
      DeleteDC(mem);
      break;
    }
  }
}

// Points of the parent's client area where the windows overlap in different ways.
struct Probe {
  const char* name;
  POINT at;
};
const Probe kProbes[] = {
    {"LowOnly", {30, 30}},      {"KidFree", {65, 65}},     {"KidUnderHigh", {85, 85}},
    {"LowUnderHigh", {115, 115}}, {"Inner", {100, 100}},   {"HighOnly", {170, 170}},
    {"EdgeInside", {115, 25}},  {"EdgeOutside", {130, 25}}, {"ParentOnly", {190, 10}},
};

// The screen's colour (0xRRGGBB) at each probe of a parent whose client area is at (100, 100).
std::map<std::string, uint32_t> Look(const zar::test::Bench& bench) {
  const core::Image screen = bench.Screen();
  std::map<std::string, uint32_t> out;
  for (const Probe& probe : kProbes)
    out[probe.name] = screen.At(100 + probe.at.x, 100 + probe.at.y) & 0xFFFFFFu;
  return out;
}

struct ClipRow {
  const char* name;
  std::string repaints;                    // the window that draws alone
  std::map<std::string, DWORD> styles;     // clip styles added before it draws
  bool hideHigh;                           // High is hidden (not repainted yet) when it draws
  std::map<std::string, uint32_t> changed; // probes that must show kNew; the rest keep theirs
  friend void PrintTo(const ClipRow& row, std::ostream* os) { *os << row.name; }
};

class Clipping : public CoreTableTest<ClipRow> {};

TEST_P(Clipping, AWindowThatRepaintsAloneDrawsOnlyWhereItsStylesAllow) {
  const ClipRow& row = GetParam();
  for (Draw how : {Draw::SetDIBits, Draw::PaintDC, Draw::BitBlt}) {
    SCOPED_TRACE(how == Draw::SetDIBits ? "SetDIBitsToDevice" : how == Draw::PaintDC ? "paint DC"
                                                                                   : "BitBlt");
    // P's client area at (100, 100) on the screen. Low lies under High; Kid and Edge are Low's
    // children (Edge reaches past Low's right edge), Inner is High's.
    HWND p = MakeTop("P", {100, 100, 300, 300});
    HWND low = MakeChild("Low", p, {20, 20, 120, 120});
    HWND high = MakeChild("High", p, {80, 80, 180, 180});
    HWND kid = MakeChild("Kid", low, {40, 40, 70, 70});
    HWND edge = MakeChild("Edge", low, {90, 0, 140, 10});
    HWND inner = MakeChild("Inner", high, {10, 10, 30, 30});
    bench.Pump();
    const std::map<std::string, HWND> byName{{"P", p},       {"Low", low},   {"High", high},
                                             {"Kid", kid},   {"Edge", edge}, {"Inner", inner}};
    // The settled picture, painted from the bottom up as the loop would.
    for (auto [w, c] : {std::pair{p, kParent}, {low, kLow}, {kid, kKid}, {edge, kEdge},
                        {high, kHigh}, {inner, kInner}})
      Fill(w, c, Draw::SetDIBits);
    std::map<std::string, uint32_t> before = Look(bench);
    ASSERT_EQ(before["KidUnderHigh"], kHigh);
    ASSERT_EQ(before["EdgeOutside"], kParent);
    ASSERT_EQ(before["Inner"], kInner);

    for (const auto& [name, style] : row.styles)
      SetWindowLongA(byName.at(name), GWL_STYLE,
                     GetWindowLongA(byName.at(name), GWL_STYLE) | static_cast<LONG>(style));
    if (row.hideHigh) ShowWindow(high, SW_HIDE);
    Fill(byName.at(row.repaints), kNew, how);
    std::map<std::string, uint32_t> after = Look(bench);
    for (const Probe& probe : kProbes) {
      const uint32_t want = row.changed.count(probe.name) ? kNew : before[probe.name];
      EXPECT_EQ(after[probe.name], want) << probe.name;
    }
    DestroyWindow(p);
  }
}

std::map<std::string, uint32_t> Changed(std::initializer_list<const char*> names) {
  std::map<std::string, uint32_t> out;
  for (const char* n : names) out[n] = kNew;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Core, Clipping,
    ::testing::Values(
        ClipRow{"LowerSiblingWithoutStylesDrawsOverEverythingInIt", "Low", {}, false,
                Changed({"LowOnly", "KidFree", "KidUnderHigh", "LowUnderHigh", "Inner",
                         "EdgeInside"})},
        ClipRow{"LowerSiblingWithClipSiblingsKeepsOffTheHigherOne",
                "Low", {{"Low", WS_CLIPSIBLINGS}}, false,
                Changed({"LowOnly", "KidFree", "EdgeInside"})},
        ClipRow{"ClipChildrenKeepsOffItsOwnChildrenOnly",
                "Low", {{"Low", WS_CLIPCHILDREN}}, false,
                Changed({"LowOnly", "LowUnderHigh", "Inner"})},
        ClipRow{"BothStyles", "Low", {{"Low", WS_CLIPSIBLINGS | WS_CLIPCHILDREN}}, false,
                Changed({"LowOnly"})},
        ClipRow{"AHiddenSiblingClipsNothing", "Low", {{"Low", WS_CLIPSIBLINGS}}, true,
                Changed({"LowOnly", "KidFree", "KidUnderHigh", "LowUnderHigh", "Inner",
                         "EdgeInside"})},
        ClipRow{"ChildOfAnUnclippedParentDrawsOverItsParentsSibling",
                "Kid", {{"Kid", WS_CLIPSIBLINGS}}, false, Changed({"KidFree", "KidUnderHigh"})},
        ClipRow{"ChildOfAParentWithClipSiblingsStaysUnderItsParentsSibling",
                "Kid", {{"Low", WS_CLIPSIBLINGS}}, false, Changed({"KidFree"})},
        ClipRow{"AChildNeverDrawsOutsideItsParent", "Edge", {}, false, Changed({"EdgeInside"})},
        ClipRow{"HigherSiblingWithClipChildren", "High",
                {{"High", WS_CLIPSIBLINGS | WS_CLIPCHILDREN}}, false,
                Changed({"KidUnderHigh", "LowUnderHigh", "HighOnly"})},
        ClipRow{"ParentWithoutClipChildrenDrawsOverThemAll", "P", {}, false,
                Changed({"LowOnly", "KidFree", "KidUnderHigh", "LowUnderHigh", "Inner",
                         "HighOnly", "EdgeInside", "EdgeOutside", "ParentOnly"})},
        ClipRow{"ParentWithClipChildren", "P", {{"P", WS_CLIPCHILDREN}}, false,
                Changed({"EdgeOutside", "ParentOnly"})}),
    [](const ::testing::TestParamInfo<ClipRow>& info) { return std::string(info.param.name); });

// What the context reports and reads follows the same region as what it writes.
TEST_F(CoreTest, ClippedContextReportsItsBoundsAndReadsNothingOutsideItsRegion) {
  HWND p = MakeTop("P", {100, 100, 300, 300});
  HWND low = MakeChild("Low", p, {20, 20, 120, 120}, {WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS});
  MakeChild("High", p, {80, 80, 180, 180});
  bench.Pump();
  HDC dc = GetDC(low);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 100, 100}));
  EXPECT_NE(GetPixel(dc, 10, 10), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 90, 90), CLR_INVALID) << "under the higher sibling";
  EXPECT_EQ(SetPixel(dc, 90, 90, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 10, 90, RGB(1, 2, 3)), RGB(1, 2, 3));
  ReleaseDC(low, dc);
  // Moving the sibling away makes the region simple again.
  HWND high = GetWindow(low, GW_HWNDPREV);
  SetWindowPos(high, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dc = GetDC(low);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  ReleaseDC(low, dc);
}

}  // namespace
}  // namespace zar::coretest
