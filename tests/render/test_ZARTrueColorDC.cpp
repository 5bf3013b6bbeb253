// The drawing surface itself: its buffer and layout, the copy between surfaces of one size, the
// colour tables and the highlighted and disabled looks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "render/TrueColorTables.h"
#include "render/ZARTrueColorDC.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

TEST(TrueColorSurface, ANewSurfaceIsAllZeroBytesOfItsRectanglesSize) {
  const ZARRect r(10, 20, 37, 31);
  ZARTrueColorDC dc(&r);
  ASSERT_EQ(dc.GetWidth(), 27);
  ASSERT_EQ(dc.GetHeight(), 11);
  EXPECT_EQ(dc.GetLargeurLigne(), 27 * 4);
  const unsigned char* p = dc.GetDisplayBytes();
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 27 * 4 * 11; ++i) ASSERT_EQ(p[i], 0) << i;
}

TEST(TrueColorSurface, RowsAreStoredBottomUp) {
  const ZARRect r(0, 0, 5, 3);
  ZARTrueColorDC dc(&r);
  dc.DrawPixel(ZARPoint(2, 0), CLR(3, 2, 1));
  dc.DrawPixel(ZARPoint(4, 2), CLR(6, 5, 4));
  const unsigned char* origin = dc.GetDisplayBytes();
  // (2, 0), the top row, lies in the last stored row; (4, 2), the bottom row, in the first.
  const unsigned char* top = origin + 2 * dc.GetLargeurLigne() + 2 * 4;
  EXPECT_EQ(top[0], 1);
  EXPECT_EQ(top[1], 2);
  EXPECT_EQ(top[2], 3);
  const unsigned char* bottom = origin + 4 * 4;
  EXPECT_EQ(bottom[0], 4);
  EXPECT_EQ(bottom[2], 6);
  EXPECT_EQ(dc.GetDisplayBytes(2, 0), top);
  EXPECT_EQ(dc.GetDisplayBytes(0, 2), origin);
}

// Whatever the rectangle, a surface that cannot hold pixels is 0 x 0 and draws nothing.
TEST(TrueColorSurface, RectanglesWithoutAreaGiveAnEmptySurfaceThatDrawsNothing) {
  const ZARRect cases[] = {
      {5, 5, 5, 10},
      {5, 5, 10, 5},
      {10, 10, 0, 0},
      {INT_MIN, 0, INT_MAX, 1},
      {0, 0, INT_MAX, INT_MAX},  // wider than a 32-bit line allows
  };
  for (const ZARRect& r : cases) {
    ZARTrueColorDC dc(&r);
    EXPECT_EQ(dc.GetWidth(), 0);
    EXPECT_EQ(dc.GetHeight(), 0);
    EXPECT_EQ(dc.GetDisplayBytes(), nullptr);
    // Every operation keeps off the missing buffer (the sanitizers would see it otherwise).
    const ZARRect any(-5, -5, 50, 50);
    dc.FillRect(&any, CLR(1, 2, 3));
    dc.FillRectHorizontalGradation(&any, &any, CLR(1, 2, 3), CLR(4, 5, 6));
    dc.FillRectTopLeftToBottomRightGradation(&any, &any, CLR(1, 2, 3), CLR(4, 5, 6));
    dc.DrawPixel(ZARPoint(3, 3), CLR(1, 2, 3));
    dc.DrawPixelRelative(ZARPoint(3, 3), CLR(1, 2, 3));
    dc.DrawHorizontalLine(ZARPoint(0, 0), 10, CLR(1, 2, 3));
    dc.DrawVerticalLineRelative(ZARPoint(0, 0), -10, CLR(1, 2, 3));
    dc.DrawLine(ZARPoint(0, 0), ZARPoint(9, 4), CLR(1, 2, 3));
    dc.DrawRect(any, CLR(1, 2, 3));
    dc.DrawShadow(&any, nullptr, 4, 0.5f);
    GuardedSurface other(4, 4, 0x11223344u);
    dc.BlitToTrueColor(&other.dc(), &any, nullptr, ZARTrueColorDC::CopyNormal);
    other->BlitToTrueColor(&dc, &any, nullptr, ZARTrueColorDC::CopyDisabled);
    EXPECT_TRUE(other.Intact());
    EXPECT_EQ(At(other.dc(), 2, 2), 0x11223344u);
  }
  ZARTrueColorDC none(static_cast<const ZARRect*>(nullptr));
  EXPECT_EQ(none.GetWidth(), 0);
  ZARTrueColorDC wrapped(nullptr, 10, 10);
  EXPECT_EQ(wrapped.GetWidth(), 0);
}

TEST(TrueColorSurface, AWrappedBufferIsUsedInPlace) {
  std::vector<unsigned char> bytes(4 * 3 * 2, 0xEE);
  {
    ZARTrueColorDC dc(bytes.data(), 3, 2);
    EXPECT_EQ(dc.GetDisplayBytes(), bytes.data());
    const ZARRect all(0, 0, 3, 2);
    dc.FillRect(&all, CLR(1, 2, 3));
  }
  // Still there after the surface went: it never owned the buffer.
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[3], 0);
}

TEST(TrueColorSurface, AssignmentCopiesThePixelsOfAnEquallySizedSurface) {
  GuardedSurface a(6, 4), b(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) Put(b.dc(), x, y, Noise(static_cast<uint32_t>(y * 6 + x)));
  a.dc() = b.dc();
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_EQ(a->GetWidth(), 6);
  a.dc() = a.dc();
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(TrueColorSurface, AssignmentBetweenSurfacesOfDifferentSizesChangesNothing) {
  struct Case {
    int w, h;
  } others[] = {{7, 4}, {6, 5}, {5, 4}, {6, 3}, {100, 100}, {1, 1}};
  for (const Case& o : others) {
    GuardedSurface a(6, 4, 0x01020304u), b(o.w, o.h, 0xFFFFFFFFu);
    const auto before = a.Pixels();
    a.dc() = b.dc();
    EXPECT_EQ(a.Pixels(), before) << o.w << "x" << o.h;
    EXPECT_EQ(a->GetWidth(), 6);
    EXPECT_EQ(a->GetHeight(), 4);
    EXPECT_TRUE(a.Intact());
  }
}

TEST(TrueColorTables, HoldTheValuesOfTheirFormulas) {
  const unsigned char* h = render::HighlightTable();
  const unsigned char* d = render::DisableTable();
  struct Case {
    int i, h, d;
  } cases[] = {{0, 40, 0},     {1, 42, 15},     {4, 47, 31},     {8, 53, 45},
               {89, 132, 150}, {128, 163, 180}, {254, 254, 254}, {255, 255, 255}};
  for (const Case& c : cases) {
    EXPECT_EQ(h[c.i], c.h) << c.i;
    EXPECT_EQ(d[c.i], c.d) << c.i;
  }
  for (int i = 1; i < 256; ++i) {
    EXPECT_LE(h[i - 1], h[i]) << i;
    EXPECT_LE(d[i - 1], d[i]) << i;
  }
}

TEST(TrueColorTables, HighlightedAndDisabledColoursMapChannelByChannel) {
  EXPECT_EQ(ZARTrueColorDC::HiglightedColor(CLR(0, 0, 0)), CLR(40, 40, 40));
  EXPECT_EQ(ZARTrueColorDC::HiglightedColor(CLR(128, 1, 255)), CLR(163, 42, 255));
  EXPECT_EQ(ZARTrueColorDC::DisabledColor(CLR(255, 255, 255)), CLR(255, 255, 255));
  EXPECT_EQ(ZARTrueColorDC::DisabledColor(CLR(128, 4, 1)), CLR(180, 31, 15));
  ZARTrueColorDC::InitColorTables();
  EXPECT_EQ(render::HighlightTable()[8], 53);
}

// The disabled look of one pixel through a 1 x 1 copy.
uint32_t DisabledThroughCopy(uint32_t source, uint32_t destination) {
  GuardedSurface src(1, 1, source), dst(1, 1, destination);
  const ZARRect r(0, 0, 1, 1);
  src->BlitToTrueColor(&dst.dc(), &r, nullptr, ZARTrueColorDC::CopyDisabled);
  return At(dst.dc(), 0, 0);
}

TEST(TrueColorLooks, DisabledCopyGreysThroughTheGreyValue) {
  struct Case {
    CLR in, out;
  } cases[] = {
      {{255, 0, 0}, {192, 90, 90}},  // grey value 89, d = D[89] = 150
      {{255, 255, 255}, {255, 255, 255}}, {{0, 0, 0}, {0, 0, 0}},
      {{0, 255, 0}, {107, 209, 107}},  // v = 127, d = 179
      {{0, 0, 255}, {58, 58, 160}},    // v = 38, d = 98
  };
  for (const Case& c : cases) {
    for (render::SimdLevel level : AvailableLevels()) {
      LevelScope scope(level);
      // The destination keeps its fourth byte.
      EXPECT_EQ(DisabledThroughCopy(Word(c.in) | 0x55000000u, 0xAA000000u),
                Word(c.out) | 0xAA000000u)
          << LevelName(level) << " " << int(c.in.red) << "," << int(c.in.green) << ","
          << int(c.in.blue);
    }
  }
}

// The integer form that the fast paths use agrees with the written arithmetic on every colour.
TEST(TrueColorLooks, ExactDisabledFormAgreesWithTheWrittenArithmeticOnEveryColour) {
  const unsigned char* d = render::DisableTable();
  for (uint32_t p = 0; p < (1u << 24); ++p)
    ASSERT_EQ(render::DisabledPixelExact(p, d), render::DisabledPixel(p)) << std::hex << p;
}

}  // namespace
}  // namespace zar::rendertest
