// The picture operations of the surface: the pixel rules of each kind of picture in each look,
// global opacity, the mask fill, the extrusions, and where a picture lands for any rectangle and
// visible point.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "render/PictureDraw.h"
#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

using zar::render::CopyAlphaOnlyColors;
using zar::render::CopyPicture;
using zar::render::CopyPictureAlpha;
using zar::render::ExtrudePictureHorizontally;
using zar::render::ExtrudePictureHorizontallyAlpha;
using zar::render::ExtrudePictureVertically;
using zar::render::ExtrudePictureVerticallyAlpha;
using Type = ZARTrueColorDC::ECopyPictureType;

constexpr Type kNormal = ZARTrueColorDC::CopyNormal;
constexpr Type kHighlighted = ZARTrueColorDC::CopyHighlighted;
constexpr Type kDisabled = ZARTrueColorDC::CopyDisabled;
constexpr int kTransparent = ZARPicture::PictureTransparent;
constexpr int kAdditive = ZARPicture::PictureAdditive;
constexpr float kStraight = std::numeric_limits<float>::quiet_NaN();  // CopyPicture, not alpha

// One source pixel over one surface pixel.
struct PixelCase {
  const char* what;
  int flags;
  Type type;
  float opacity;  // kStraight: CopyPicture
  uint32_t source, surface, expected;
};

TEST(PictureRules, EachKindAndLookMixesOnePixelAsTheRulesSay) {
  const PixelCase cases[] = {
      // Plain: whole pixels in the normal look; the looks write colour only.
      {"plain normal", 0, kNormal, kStraight, Px(0x11, 1, 2, 3), Px(0x77, 9, 9, 9), Px(0x11, 1, 2, 3)},
      {"plain highlighted", 0, kHighlighted, kStraight, Px(0x11, 128, 8, 0), Px(0x77, 9, 9, 9),
       Px(0x77, 163, 53, 40)},
      {"plain disabled, pure red", 0, kDisabled, kStraight, Px(0, 255, 0, 0), Px(0x77, 9, 9, 9),
       Px(0x77, 192, 90, 90)},
      {"plain disabled, white", 0, kDisabled, kStraight, Px(0, 255, 255, 255), Px(0, 0, 0, 0),
       Px(0, 255, 255, 255)},
      {"unknown copy type", 0, static_cast<Type>(3), kStraight, Px(0, 1, 2, 3), Px(0x77, 9, 9, 9),
       Px(0x77, 9, 9, 9)},
      // Transparency a: 0 copies (the whole pixel in the normal look), 255 leaves the surface.
      {"a = 0", kTransparent, kNormal, kStraight, Px(0, 1, 2, 3), Px(0x77, 9, 9, 9), Px(0, 1, 2, 3)},
      {"a = 255", kTransparent, kNormal, kStraight, Px(255, 1, 2, 3), Px(0x77, 9, 9, 9),
       Px(0x77, 9, 9, 9)},
      // (s 127 + d 128) >> 8: red (0, 255) -> 127, green (100, 100) -> 99, blue (200, 0) -> 99.
      {"a = 128", kTransparent, kNormal, kStraight, Px(128, 0, 100, 200), Px(0x77, 255, 100, 0),
       Px(0x77, 127, 99, 99)},
      {"a = 0 highlighted", kTransparent, kHighlighted, kStraight, Px(0, 0, 8, 128),
       Px(0x77, 9, 9, 9), Px(0x77, 40, 53, 163)},
      // H[0] = 40 mixed half and half with 200: (40 127 + 200 128) >> 8 = 119.
      {"a = 128 highlighted", kTransparent, kHighlighted, kStraight, Px(128, 0, 0, 0),
       Px(0x77, 200, 200, 200), Px(0x77, 119, 119, 119)},
      {"a = 0 disabled", kTransparent, kDisabled, kStraight, Px(0, 255, 0, 0), Px(0x77, 9, 9, 9),
       Px(0x77, 192, 90, 90)},
      {"a = 255 disabled", kTransparent, kDisabled, kStraight, Px(255, 255, 0, 0),
       Px(0x77, 9, 9, 9), Px(0x77, 9, 9, 9)},
      // Additive: signed amounts with saturation, whatever the look and the transparency.
      {"additive", kAdditive, kNormal, kStraight, Px(0x00, 0xF0, 0x7F, 0x80), Px(0x77, 10, 200, 100),
       Px(0x77, 0, 255, 0)},
      {"additive, any look", kAdditive | kTransparent, static_cast<Type>(9), kStraight,
       Px(0xFF, 5, 0xFB, 0), Px(0x77, 10, 10, 10), Px(0x77, 15, 5, 10)},
      // Global opacity o = trunc(opacity 255); colour channels only.
      {"opacity 1, plain", 0, kNormal, 1.0f, Px(0x11, 255, 0, 128), Px(0x77, 0, 255, 0),
       Px(0x77, 254, 0, 127)},
      {"opacity 0, plain", 0, kNormal, 0.0f, Px(0x11, 255, 0, 128), Px(0x77, 200, 255, 1),
       Px(0x77, 200, 255, 1)},
      // o = 127: (200 127 + 100 128) >> 8 = 149.
      {"opacity 0.5, plain", 0, kNormal, 0.5f, Px(0, 200, 200, 200), Px(0x77, 100, 100, 100),
       Px(0x77, 149, 149, 149)},
      {"opacity 0.5, highlighted", 0, kHighlighted, 0.5f, Px(0, 0, 0, 0), Px(0x77, 200, 200, 200),
       Px(0x77, 119, 119, 119)},
      {"opacity past 1 is 1", 0, kNormal, 1.5f, Px(0, 255, 255, 255), Px(0x77, 0, 0, 0),
       Px(0x77, 254, 254, 254)},
      {"negative opacity is 0", 0, kNormal, -0.5f, Px(0, 255, 255, 255), Px(0x77, 7, 7, 7),
       Px(0x77, 7, 7, 7)},
      // w = 255 - (((255 - a) o) >> 8); a = 0 at o = 255 gives w = 1: (s 254 + d) >> 8.
      {"a = 0, opacity 1", kTransparent, kNormal, 1.0f, Px(0, 255, 100, 0), Px(0x77, 0, 100, 255),
       Px(0x77, 253, 99, 0)},
      {"a = 0, opacity 0", kTransparent, kNormal, 0.0f, Px(0, 255, 100, 0), Px(0x77, 0, 100, 255),
       Px(0x77, 0, 100, 255)},
      {"a = 255, opacity 1", kTransparent, kNormal, 1.0f, Px(255, 255, 100, 0),
       Px(0x77, 0, 100, 255), Px(0x77, 0, 100, 255)},
      // a = 55, o = 127: w = 255 - ((200 127) >> 8) = 156: (200 99 + 0 156) >> 8 = 77.
      {"a = 55, opacity 0.5", kTransparent, kNormal, 0.5f, Px(55, 200, 0, 0), Px(0x77, 0, 0, 0),
       Px(0x77, 77, 0, 0)},
      // Additive under opacity o: (s (255 - o) + 256 d) >> 8, so opacity 0 adds s 255/256.
      {"additive, opacity 0", kAdditive, kNormal, 0.0f, Px(0, 10, 0xF6, 0x80), Px(0x77, 100, 100, 100),
       Px(0x77, 109, 90, 0)},
      {"additive, opacity 1", kAdditive, kNormal, 1.0f, Px(0, 10, 0xF6, 0x80),
       Px(0x77, 100, 100, 100), Px(0x77, 100, 100, 100)},
  };
  for (const PixelCase& c : cases) {
    auto picture = FilledPicture(c.flags, 1, 1, c.source);
    GuardedSurface s(1, 1, c.surface);
    const ZARRect r(0, 0, 1, 1);
    if (std::isnan(c.opacity))
      CopyPicture(s.dc(), picture.get(), &r, c.type);
    else
      CopyPictureAlpha(s.dc(), picture.get(), &r, c.opacity, c.type);
    EXPECT_EQ(At(s.dc(), 0, 0), c.expected) << c.what << std::hex << ": got 0x" << At(s.dc(), 0, 0);
  }
}

TEST(PictureRules, TransparencyEverywhereClearOrEverywhereOpaque) {
  GuardedSurface clear(8, 5, 0x12345678), opaque(8, 5, 0x12345678);
  const ZARRect r(0, 0, 8, 5);
  auto invisible = FilledPicture(kTransparent, 8, 5, Px(255, 1, 2, 3));
  CopyPicture(clear.dc(), invisible.get(), &r, kNormal);
  for (uint32_t p : clear.Pixels()) ASSERT_EQ(p, 0x12345678u);
  auto solid = MarkedPicture(8, 5, kTransparent);  // every fourth byte 0
  CopyPicture(opaque.dc(), solid.get(), &r, kNormal);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(opaque.dc(), x, y), Marked(x, y)) << x << "," << y;
}

TEST(PictureRules, MaskFillTakesTheColourByEachMaskByte) {
  ZARPicture mask(ZARPicture::PictureMask, 3, 1);
  MaskAt(mask, 0, 0) = 0;
  MaskAt(mask, 1, 0) = 128;
  MaskAt(mask, 2, 0) = 255;
  GuardedSurface s(3, 1, Px(0x77, 255, 255, 255));
  const ZARRect r(0, 0, 3, 1);
  CopyAlphaOnlyColors(s.dc(), &mask, &r, CLR(10, 20, 30));
  EXPECT_EQ(At(s.dc(), 0, 0), Px(0, 10, 20, 30));          // the colour, fourth byte 0
  GuardedSurface white(3, 1, Px(0x77, 255, 255, 255));
  CopyAlphaOnlyColors(white.dc(), &mask, &r, CLR(0, 0, 0));
  EXPECT_EQ(At(white.dc(), 1, 0), Px(0x77, 127, 127, 127));  // (255 128) >> 8
  EXPECT_EQ(At(white.dc(), 2, 0), Px(0x77, 255, 255, 255));  // untouched
}

TEST(PictureRules, EachOperationTakesOnlyItsKindOfPicture) {
  ZARPicture mask(ZARPicture::PictureMask, 8, 4);  // zero bytes: fully coloured
  auto plain = FilledPicture(0, 8, 4, Px(0, 1, 2, 3));
  GuardedSurface s(8, 4, 0x00ABCDEF);
  const ZARRect r(0, 0, 8, 4);
  // A mask's rows are a quarter of a 32-bit row: reading them as pixels would run past them.
  CopyPicture(s.dc(), &mask, &r, kNormal);
  CopyPictureAlpha(s.dc(), &mask, &r, 1.0f, kNormal);
  ExtrudePictureHorizontally(s.dc(), &mask, &r, kNormal);
  ExtrudePictureVerticallyAlpha(s.dc(), &mask, &r, 1.0f, kNormal);
  CopyAlphaOnlyColors(s.dc(), plain.get(), &r, CLR(1, 1, 1));
  CopyPicture(s.dc(), nullptr, &r, kNormal);
  CopyPicture(s.dc(), plain.get(), nullptr, kNormal);
  for (uint32_t p : s.Pixels()) ASSERT_EQ(p, 0x00ABCDEFu);
  EXPECT_TRUE(s.Intact());
}

// --- Placement

TEST(PicturePlacement, WithoutAPointTheAreaStartsInsideTheSurfaceWithColumnZero) {
  auto picture = MarkedPicture(8, 8);
  GuardedSurface s(12, 12);
  const ZARRect r(-3, 0, 10, 10);
  CopyPicture(s.dc(), picture.get(), &r, kNormal);
  EXPECT_EQ(At(s.dc(), 0, 0), Marked(0, 0));
  EXPECT_EQ(At(s.dc(), 7, 7), Marked(7, 7));
  EXPECT_EQ(At(s.dc(), 8, 0), 0u);
}

TEST(PicturePlacement, WithoutAPointALowAreaShowsThePicturesLowerRows) {
  auto picture = MarkedPicture(4, 6);
  GuardedSurface s(4, 4);
  const ZARRect r(0, 1, 4, 3);  // two rows
  CopyPicture(s.dc(), picture.get(), &r, kNormal);
  EXPECT_EQ(At(s.dc(), 2, 1), Marked(2, 4));
  EXPECT_EQ(At(s.dc(), 2, 2), Marked(2, 5));
  EXPECT_EQ(At(s.dc(), 2, 0), 0u);
  EXPECT_EQ(At(s.dc(), 2, 3), 0u);
  // Cut by the surface's bottom edge the same way.
  GuardedSurface low(4, 2);
  const ZARRect tall(0, 0, 4, 10);
  CopyPicture(low.dc(), picture.get(), &tall, kNormal);
  EXPECT_EQ(At(low.dc(), 0, 0), Marked(0, 4));
  EXPECT_EQ(At(low.dc(), 0, 1), Marked(0, 5));
}

// A painter that repaints a clip rectangle C of a picture anchored at A passes R = (A.x, A.y,
// C.right, C.bottom) and P = (C.left - A.x, C.top - A.y): inside C it gets what a whole paint
// anchored at A gives (P = (0, 0): the picture's own origin at A, even off the surface), and
// outside C nothing changes. Checked for every operation and kind.
TEST(PicturePlacement, RepaintingAClipGivesTheWholePaintsPixelsThereAndNothingElse) {
  struct Op {
    const char* what;
    int flags;
    std::function<void(ZARTrueColorDC&, const ZARPicture*, const ZARRect*, const ZARPoint*)> draw;
    bool extrudes;
  };
  const Op ops[] = {
      {"copy", kTransparent, [](auto& dc, auto* p, auto* r, auto* v) { CopyPicture(dc, p, r, kHighlighted, v); }, false},
      {"alpha", kTransparent, [](auto& dc, auto* p, auto* r, auto* v) { CopyPictureAlpha(dc, p, r, 0.7f, kNormal, v); }, false},
      {"additive", kAdditive, [](auto& dc, auto* p, auto* r, auto* v) { CopyPicture(dc, p, r, kNormal, v); }, false},
      {"mask", ZARPicture::PictureMask, [](auto& dc, auto* p, auto* r, auto* v) { CopyAlphaOnlyColors(dc, p, r, CLR(9, 99, 199), v); }, false},
      {"horizontal", kTransparent, [](auto& dc, auto* p, auto* r, auto* v) { ExtrudePictureHorizontally(dc, p, r, kDisabled, v); }, true},
      {"horizontal alpha", 0, [](auto& dc, auto* p, auto* r, auto* v) { ExtrudePictureHorizontallyAlpha(dc, p, r, 0.3f, kNormal, v); }, true},
      {"vertical", kTransparent, [](auto& dc, auto* p, auto* r, auto* v) { ExtrudePictureVertically(dc, p, r, kNormal, v); }, true},
      {"vertical alpha", kTransparent, [](auto& dc, auto* p, auto* r, auto* v) { ExtrudePictureVerticallyAlpha(dc, p, r, 0.6f, kHighlighted, v); }, true},
  };
  const ZARPoint anchors[] = {{3, 2}, {-4, -3}, {10, 9}};
  const ZARRect clips[] = {{5, 4, 9, 8}, {0, 0, 20, 20}, {-10, -10, 4, 3}, {12, 1, 30, 14}, {6, 6, 6, 9}};
  for (const Op& op : ops) {
    ZARPicture picture(op.flags, 9, 7);
    for (int i = 0; i < picture.GetHeight() * picture.GetLargeurLigne(); ++i)
      picture.GetBits()[i] = static_cast<unsigned char>(Noise(static_cast<uint32_t>(i)) | 0x01);
    for (const ZARPoint& a : anchors) {
      // Extrusions span the rectangle; give them a wider one than the picture.
      const ZARRect whole(a.x, a.y, a.x + (op.extrudes ? 15 : 9), a.y + (op.extrudes ? 11 : 7));
      GuardedSurface full(16, 14, 0x80808080);
      const ZARPoint origin(0, 0);
      op.draw(full.dc(), &picture, &whole, &origin);
      for (const ZARRect& c0 : clips) {
        ZARRect c;
        c.IntersectRect(&c0, &whole);
        GuardedSurface part(16, 14, 0x80808080);
        const ZARRect r(a.x, a.y, c.right, c.bottom);
        const ZARPoint v(c.left - a.x, c.top - a.y);
        if (!c.IsRectEmpty()) op.draw(part.dc(), &picture, &r, &v);
        for (int y = 0; y < 14; ++y)
          for (int x = 0; x < 16; ++x) {
            const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
            ASSERT_EQ(At(part.dc(), x, y), inside ? At(full.dc(), x, y) : 0x80808080u)
                << op.what << " anchored at " << a.x << "," << a.y << ", clip " << c.left << ","
                << c.top << "," << c.right << "," << c.bottom << ", pixel " << x << "," << y;
          }
        ASSERT_TRUE(part.Intact());
      }
    }
  }
}

// Where the placement rule puts one dimension of a picture: the surface coordinates
// [first, end) are drawn and `first` shows picture coordinate `source`. `limited`: the picture's
// size limits it (an extrusion's repeated dimension is not); `bottom`: without a point, the
// picture's last row lands on the area's last row.
struct Placed {
  long long first, end, source;
};
Placed PlaceByRule(long long start, long long stop, long long surface, long long picture,
                   const int* visible, bool limited, bool bottom) {
  if (visible) {
    const long long first = std::max(start + std::max(*visible, 0), 0LL);
    return {first, std::min(limited ? std::min(start + picture, stop) : stop, surface),
            limited ? first - start : 0};
  }
  const long long first = std::max(start, 0LL);
  const long long end = std::min({stop, surface, limited ? first + picture : stop});
  return {first, end, limited && bottom ? picture - (end - first) : 0};
}

// Rectangles and points at the ends of the coordinate range: nothing is written outside the
// surface, and inside it exactly the pixels the placement rule gives are drawn, each showing
// the picture pixel that lands there (the copy and both extrusions, whose pixels are plain
// copies); the alpha copy and the mask fill change exactly the pixels the copy draws.
TEST(PicturePlacement, RectanglesAndPointsAtTheEndsOfTheRangeDrawWhatThePlacementGives) {
  constexpr int kSide = 5, kPicture = 6;
  auto picture = MarkedPicture(kPicture, kPicture);
  ZARPicture mask(ZARPicture::PictureMask, kPicture, kPicture);
  const ZARRect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-100, -100, 200, 200},
                           {4, 4, 100, 100},  {100, 100, 200, 200}, {5, 5, 2, 2},
                           {INT_MAX - 2, 0, INT_MAX, 3}, {-5, -5, -1, -1}, {-3, -2, 4, 3}};
  const ZARPoint points[] = {{0, 0}, {-50, -50}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {3, 5},
                             {2, -1}};
  enum Kind { kCopy, kAcross, kDown };
  for (const ZARRect& r : rects) {
    for (int withPoint = 0; withPoint <= 6; ++withPoint) {
      const ZARPoint* v = withPoint ? &points[withPoint - 1] : nullptr;
      SCOPED_TRACE(::testing::Message()
                   << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                   << (v ? " point " + std::to_string(v->x) + "," + std::to_string(v->y) : ""));
      GuardedSurface copy(kSide, kSide), across(kSide, kSide), down(kSide, kSide),
          alpha(kSide, kSide), filled(kSide, kSide);
      CopyPicture(copy.dc(), picture.get(), &r, kNormal, v);
      ExtrudePictureHorizontally(across.dc(), picture.get(), &r, kNormal, v);
      ExtrudePictureVertically(down.dc(), picture.get(), &r, kNormal, v);
      CopyPictureAlpha(alpha.dc(), picture.get(), &r, 0.5f, kNormal, v);
      CopyAlphaOnlyColors(filled.dc(), &mask, &r, CLR(1, 2, 3), v);
      for (GuardedSurface* s : {&copy, &across, &down, &alpha, &filled}) ASSERT_TRUE(s->Intact());
      // A rectangle that ends before it starts draws nothing, whatever the rule's arithmetic says.
      const bool empty = r.right <= r.left || r.bottom <= r.top;
      const auto expected = [&](Kind kind, int x, int y) -> uint32_t {
        const Placed cols = PlaceByRule(r.left, r.right, kSide, kPicture, v ? &v->x : nullptr,
                                        kind != kAcross, false);
        const Placed rows = PlaceByRule(r.top, r.bottom, kSide, kPicture, v ? &v->y : nullptr,
                                        kind != kDown, true);
        if (empty || x < cols.first || x >= cols.end || y < rows.first || y >= rows.end) return 0;
        const int px = kind == kAcross ? 0 : static_cast<int>(cols.source + (x - cols.first));
        const int py = kind == kDown ? kPicture - 1
                                     : static_cast<int>(rows.source + (y - rows.first));
        return Marked(px, py);
      };
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
          ASSERT_EQ(At(copy.dc(), x, y), expected(kCopy, x, y));
          ASSERT_EQ(At(across.dc(), x, y), expected(kAcross, x, y));
          ASSERT_EQ(At(down.dc(), x, y), expected(kDown, x, y));
          const bool drawn = expected(kCopy, x, y) != 0;
          ASSERT_EQ(At(alpha.dc(), x, y) != 0, drawn);
          ASSERT_EQ(At(filled.dc(), x, y) != 0, drawn);
        }
    }
  }
}

// --- Extrusions

TEST(PictureExtrusion, HorizontalRepeatsEachRowsFirstPixelAcrossTheRectangle) {
  auto picture = MarkedPicture(3, 4);
  GuardedSurface s(10, 6, Px(0x55, 0, 0, 0));
  const ZARRect r(1, 1, 9, 20);
  ExtrudePictureHorizontally(s.dc(), picture.get(), &r, kNormal);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool drawn = x >= 1 && x < 9 && y >= 1 && y < 5;  // as wide as R, as high as the picture
      // Colour channels only: the surface's fourth byte stays.
      const uint32_t expected = drawn ? (Marked(0, y - 1) | 0x55000000u) : Px(0x55, 0, 0, 0);
      ASSERT_EQ(At(s.dc(), x, y), expected) << x << "," << y;
    }
}

TEST(PictureExtrusion, HorizontalTakesEachRowsTransparencyAndThePointShiftsRows) {
  auto picture = FilledPicture(kTransparent, 2, 3, Px(0, 0, 0, 0));
  PicturePut(*picture, 0, 0, Px(0, 200, 0, 0));    // opaque
  PicturePut(*picture, 0, 1, Px(128, 200, 0, 0));  // half: (200 127) >> 8 = 99
  PicturePut(*picture, 0, 2, Px(255, 200, 0, 0));  // clear
  GuardedSurface s(4, 3);
  const ZARRect r(0, 0, 4, 3);
  const ZARPoint v(0, 1);  // from the second row on
  ExtrudePictureHorizontally(s.dc(), picture.get(), &r, kNormal, &v);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(At(s.dc(), x, 0), 0u);
    EXPECT_EQ(At(s.dc(), x, 1), Px(0, 99, 0, 0));
    EXPECT_EQ(At(s.dc(), x, 2), 0u);
  }
}

TEST(PictureExtrusion, VerticalRepeatsTheBottomRowWithItsFirstPixelsTransparency) {
  auto picture = FilledPicture(kTransparent, 3, 2, Px(0, 9, 9, 9));
  PicturePut(*picture, 0, 1, Px(128, 200, 0, 0));
  PicturePut(*picture, 1, 1, Px(0, 0, 200, 0));    // opaque, yet mixed by the first pixel's 128
  PicturePut(*picture, 2, 1, Px(255, 0, 0, 200));  // clear, yet mixed the same way
  GuardedSurface s(5, 7, Px(0x44, 0, 0, 0));
  const ZARRect r(1, -2, 9, 30);
  ExtrudePictureVertically(s.dc(), picture.get(), &r, kNormal);
  for (int y = 0; y < 7; ++y) {
    EXPECT_EQ(At(s.dc(), 0, y), Px(0x44, 0, 0, 0));
    EXPECT_EQ(At(s.dc(), 1, y), Px(0x44, 99, 0, 0));
    EXPECT_EQ(At(s.dc(), 2, y), Px(0x44, 0, 99, 0));
    EXPECT_EQ(At(s.dc(), 3, y), Px(0x44, 0, 0, 99));
    EXPECT_EQ(At(s.dc(), 4, y), Px(0x44, 0, 0, 0));  // as wide as the picture
  }
}

TEST(PictureExtrusion, ExtrusionsUnderOpacityMixLikeTheAlphaCopy) {
  // The same source pixel, extruded and copied under opacity 0.5, gives the same surface pixel.
  for (int flags : {0, kTransparent, kAdditive}) {
    const uint32_t source = Px(60, 200, 0xF0, 30);
    auto one = FilledPicture(flags, 1, 1, source);
    GuardedSurface copied(1, 1, Px(0, 100, 100, 100)), across(3, 1, Px(0, 100, 100, 100)),
        down(1, 3, Px(0, 100, 100, 100));
    const ZARRect r1(0, 0, 1, 1), r3(0, 0, 3, 3);
    CopyPictureAlpha(copied.dc(), one.get(), &r1, 0.5f, kHighlighted);
    ExtrudePictureHorizontallyAlpha(across.dc(), one.get(), &r3, 0.5f, kHighlighted);
    ExtrudePictureVerticallyAlpha(down.dc(), one.get(), &r3, 0.5f, kHighlighted);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(At(across.dc(), i, 0), At(copied.dc(), 0, 0)) << flags;
      EXPECT_EQ(At(down.dc(), 0, i), At(copied.dc(), 0, 0)) << flags;
    }
  }
}

}  // namespace
}  // namespace zar::picturetest
