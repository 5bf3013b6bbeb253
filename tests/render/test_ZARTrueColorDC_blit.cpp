// Copies between surfaces: bottom-row alignment, the three looks, copies within one surface, and
// a table of bad rectangles that must neither read nor write outside either surface while every
// pixel inside lands where the alignment rule puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "render/TrueColorTables.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

using Type = ZARTrueColorDC::ECopyPictureType;
constexpr uint32_t kDest = 0x5A000000u;  // black, fourth byte 0x5A

void PaintSource(ZARTrueColorDC& dc) {
  for (int y = 0; y < dc.GetHeight(); ++y)
    for (int x = 0; x < dc.GetWidth(); ++x)
      Put(dc, x, y, Noise(static_cast<uint32_t>(y * 1000 + x)));
}

// What a copied pixel becomes over the destination pixel `under`.
uint32_t Rendered(uint32_t s, uint32_t under, Type type) {
  switch (type) {
    case ZARTrueColorDC::CopyNormal: return s;
    case ZARTrueColorDC::CopyHighlighted:
      return (under & 0xFF000000u) | render::HighlightedPixel(s);
    case ZARTrueColorDC::CopyDisabled: return (under & 0xFF000000u) | render::DisabledPixel(s);
  }
  return under;
}

// The rule, pixel by pixel from the destination's side: destination (x, y) is copy column
// j = x - max(destRect.left, 0) and copy row k = destBottom - 1 - y, and shows source pixel
// (srcRect.left + j, srcRect.bottom - 1 - k) when j and k lie inside the copied extent and that
// pixel lies inside the source.
void ExpectCopied(const ZARTrueColorDC& src, const ZARTrueColorDC& dst, const ZARRect& destRect,
                  const ZARRect* srcRect, Type type, const std::string& what) {
  const ZARRect s = srcRect ? *srcRect : ZARRect(0, 0, src.GetWidth(), src.GetHeight());
  const long long width =
      std::min<long long>(static_cast<long long>(s.right) - s.left,
                          static_cast<long long>(destRect.right) - destRect.left);
  const long long height =
      std::min<long long>(static_cast<long long>(s.bottom) - s.top,
                          static_cast<long long>(destRect.bottom) - destRect.top);
  const long long destBottom =
      destRect.bottom > dst.GetHeight() ? dst.GetHeight() - 1 : destRect.bottom;
  const long long destLeft = std::max(destRect.left, 0);
  for (int y = 0; y < dst.GetHeight(); ++y)
    for (int x = 0; x < dst.GetWidth(); ++x) {
      const long long j = x - destLeft, k = destBottom - 1 - y;
      const long long sx = s.left + j, sy = s.bottom - 1 - k;
      const bool copied = j >= 0 && j < width && k >= 0 && k < height && sx >= 0 &&
                          sx < src.GetWidth() && sy >= 0 && sy < src.GetHeight();
      const uint32_t want =
          copied ? Rendered(At(src, static_cast<int>(sx), static_cast<int>(sy)), kDest, type)
                 : kDest;
      ASSERT_EQ(At(dst, x, y), want) << what << " at " << x << "," << y;
    }
}

TEST(TrueColorBlit, AShortDestinationGetsTheSourcesBottomRows) {
  GuardedSurface src(5, 10), dst(5, 4, kDest);
  PaintSource(src.dc());
  const ZARRect destRect(0, 0, 5, 4);
  src->BlitToTrueColor(&dst.dc(), &destRect, nullptr, ZARTrueColorDC::CopyNormal);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(dst.dc(), x, y), At(src.dc(), x, y + 6));
}

TEST(TrueColorBlit, RectanglesAlignAtTheirBottomRowsAndLeftColumns) {
  GuardedSurface src(8, 8), dst(12, 12, kDest);
  PaintSource(src.dc());
  const ZARRect srcRect(1, 2, 4, 5), destRect(5, 5, 10, 10);
  src->BlitToTrueColor(&dst.dc(), &destRect, &srcRect, ZARTrueColorDC::CopyNormal);
  // 3 x 3 pixels: source rows 4, 3, 2 to destination rows 9, 8, 7, columns 1.. to 5..
  EXPECT_EQ(At(dst.dc(), 5, 9), At(src.dc(), 1, 4));
  EXPECT_EQ(At(dst.dc(), 7, 7), At(src.dc(), 3, 2));
  EXPECT_EQ(At(dst.dc(), 5, 6), kDest);
  EXPECT_EQ(At(dst.dc(), 8, 9), kDest);
}

// The bad-rectangle table. Each row runs in all three looks and at every vector level.
struct BlitCase {
  const char* name;
  int srcW, srcH, dstW, dstH;
  ZARRect destRect;
  bool wholeSource;
  ZARRect srcRect;
};

const BlitCase kCases[] = {
    {"plain", 6, 6, 9, 9, {2, 1, 8, 7}, false, {0, 0, 6, 6}},
    {"whole source", 6, 6, 9, 9, {2, 1, 8, 7}, true, {}},
    // destRect.bottom beyond the destination: destBottom = height - 1, and the five rows would
    // run to rows 2, 1, 0, -1, -2.
    {"rows past the top of a short destination", 1, 10, 1, 4, {0, 0, 1, 5}, true, {}},
    {"bottom beyond the destination", 4, 4, 6, 6, {0, 0, 4, 9}, true, {}},
    {"columns past the right edge", 8, 3, 5, 3, {2, 0, 10, 3}, true, {}},
    {"negative destination left", 6, 4, 6, 4, {-3, 0, 6, 4}, true, {}},
    {"source left of the surface", 6, 4, 8, 4, {0, 0, 8, 4}, false, {-3, 0, 5, 4}},
    {"source below the surface", 6, 4, 6, 8, {0, 0, 6, 8}, false, {0, 0, 6, 9}},
    {"source above the surface", 6, 4, 6, 8, {0, 0, 6, 8}, false, {0, -6, 6, 2}},
    {"source beyond the right", 6, 4, 6, 4, {0, 0, 6, 4}, false, {4, 0, 12, 4}},
    {"huge destination", 5, 5, 7, 7, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true, {}},
    {"huge source", 5, 5, 7, 7, {0, 0, 7, 7}, false, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"both huge",
     5,
     5,
     7,
     7,
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     false,
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"far away", 5, 5, 7, 7, {INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX}, true, {}},
    {"empty destination", 5, 5, 7, 7, {3, 3, 3, 6}, true, {}},
    {"inverted source", 5, 5, 7, 7, {0, 0, 7, 7}, false, {4, 4, 1, 1}},
    {"full width rows", 7, 9, 7, 5, {0, 0, 7, 5}, true, {}},
    {"full width with a short last row", 7, 9, 7, 5, {0, 0, 7, 9}, true, {}},
};

TEST(TrueColorBlit, BadRectanglesNeverLeaveEitherSurface) {
  for (render::SimdLevel level : AvailableLevels()) {
    LevelScope scope(level);
    for (const BlitCase& c : kCases)
      for (Type type : {ZARTrueColorDC::CopyNormal, ZARTrueColorDC::CopyHighlighted,
                        ZARTrueColorDC::CopyDisabled}) {
        GuardedSurface src(c.srcW, c.srcH), dst(c.dstW, c.dstH, kDest);
        PaintSource(src.dc());
        const auto before = src.Pixels();
        const ZARRect* srcRect = c.wholeSource ? nullptr : &c.srcRect;
        src->BlitToTrueColor(&dst.dc(), &c.destRect, srcRect, type);
        const std::string what =
            std::string(c.name) + " type " + std::to_string(type) + " " + LevelName(level);
        ASSERT_TRUE(src.Intact() && dst.Intact()) << what;
        ASSERT_EQ(src.Pixels(), before) << what;
        ExpectCopied(src.dc(), dst.dc(), c.destRect, srcRect, type, what);
      }
  }
}

TEST(TrueColorBlit, UnknownCopyTypesAndMissingArgumentsCopyNothing) {
  GuardedSurface src(4, 4), dst(4, 4, kDest);
  PaintSource(src.dc());
  const ZARRect r(0, 0, 4, 4);
  src->BlitToTrueColor(&dst.dc(), &r, nullptr, static_cast<Type>(3));
  src->BlitToTrueColor(&dst.dc(), &r, nullptr, static_cast<Type>(-1));
  src->BlitToTrueColor(nullptr, &r, nullptr, ZARTrueColorDC::CopyNormal);
  src->BlitToTrueColor(&dst.dc(), nullptr, nullptr, ZARTrueColorDC::CopyNormal);
  for (uint32_t p : dst.Pixels()) EXPECT_EQ(p, kDest);
}

// Within one surface the source is read whole before anything is written, whichever way the
// rectangles overlap.
TEST(TrueColorBlit, CopiesWithinOneSurfaceReadTheirSourceFirst) {
  struct Case {
    const char* name;
    ZARRect destRect, srcRect;
  } cases[] = {
      {"one row up", {0, 0, 9, 6}, {0, 1, 9, 7}},
      {"one row down", {0, 2, 9, 8}, {0, 1, 9, 7}},
      {"two columns right", {3, 0, 9, 7}, {1, 0, 7, 7}},
      {"two columns left", {0, 1, 6, 5}, {2, 1, 8, 5}},
      {"diagonal", {1, 1, 9, 7}, {0, 0, 8, 6}},
      {"onto itself", {0, 0, 9, 7}, {0, 0, 9, 7}},
  };
  for (render::SimdLevel level : AvailableLevels()) {
    LevelScope scope(level);
    for (const Case& c : cases)
      for (Type type : {ZARTrueColorDC::CopyNormal, ZARTrueColorDC::CopyHighlighted,
                        ZARTrueColorDC::CopyDisabled}) {
        GuardedSurface self(9, 7), copy(9, 7), want(9, 7);
        PaintSource(self.dc());
        copy.dc() = self.dc();
        want.dc() = self.dc();
        copy->BlitToTrueColor(&want.dc(), &c.destRect, &c.srcRect, type);
        self->BlitToTrueColor(&self.dc(), &c.destRect, &c.srcRect, type);
        ASSERT_EQ(self.Pixels(), want.Pixels())
            << c.name << " type " << type << " " << LevelName(level);
      }
  }
}

}  // namespace
}  // namespace zar::rendertest
