// Points, sizes and rectangles: packing, the rectangle algebra and its edge rules, scaling, and
// the conversions to and from the platform's records.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "foundation/ZARRect.h"

// Checks integer points, sizes and rectangles mostly through small tables of operands and expected
// results, with a few step-by-step sequences on one object. The stream operators print coordinates
// when a comparison fails. The tables concentrate on the edges: touching, inverted and empty
// rectangles, wrapping at 32 bits and rounding toward zero. Several rectangle operations report a
// flag as well as a result, and the two are checked separately because a false flag does not
// always mean a cleared result.
static std::ostream& operator<<(std::ostream& os, const ZARRect& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
// Both operators stay outside the unnamed namespace, beside the global types they print, because
// the test library finds them by argument-dependent lookup.
static std::ostream& operator<<(std::ostream& os, const ZARPoint& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

namespace {

const ZARRect kNull(0, 0, 0, 0);

TEST(GeometryPacked, EachHalfIsASigned16BitNumberAndOnlyTheLow32BitsCount) {
  struct Case {
    unsigned long packed;
    int x, y;
  } cases[] = {
      {0xFFFF0001UL, 1, -1},
      {0x80007FFFUL, 32767, -32768},
      {0x00000000UL, 0, 0},
      {0x0005FFF6UL, -10, 5},
      {static_cast<unsigned long>(0xABCD0000FFFF0001ULL), 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZARPoint(c.packed), ZARPoint(c.x, c.y)) << std::hex << c.packed;
    EXPECT_EQ(ZARSize(c.packed), ZARSize(c.x, c.y)) << std::hex << c.packed;
  }
}

TEST(GeometryPoint, ArithmeticAndMovedRectangles) {
  ZARPoint p(3, 4);
  p.Offset(1, -1);
  EXPECT_EQ(p, ZARPoint(4, 3));
  p += ZARSize(10, 20);
  p -= ZARPoint(1, 1);
  EXPECT_EQ(p, ZARPoint(13, 22));
  EXPECT_EQ(-p, ZARPoint(-13, -22));
  EXPECT_EQ(p - ZARSize(3, 2), ZARPoint(10, 20));
  EXPECT_NE(p, ZARPoint(13, 23));

  const ZARRect r(1, 2, 5, 6);
  EXPECT_EQ(ZARPoint(10, 20) + &r, ZARRect(11, 22, 15, 26));
  // Despite the order of the operands, this is the rectangle moved back by the point: 1 - 10 = -9
  // and 2 - 20 = -18.
  EXPECT_EQ(ZARPoint(10, 20) - &r, ZARRect(-9, -18, -5, -14));
  EXPECT_EQ(ZARSize(1, 1) + &r, ZARRect(2, 3, 6, 7));
  EXPECT_EQ(ZARSize(1, 1) - &r, ZARRect(0, 1, 4, 5));
}

TEST(GeometrySize, PointResultsAndConversions) {
  const ZARSize s(5, 7);
  EXPECT_EQ(s + ZARPoint(1, 2), ZARPoint(6, 9));
  EXPECT_EQ(s - ZARPoint(1, 2), ZARPoint(4, 5));
  EXPECT_EQ(s + ZARSize(1, 1), ZARSize(6, 8));
  EXPECT_EQ(-s, ZARSize(-5, -7));
  const ZARPoint asPoint = s;
  EXPECT_EQ(asPoint, ZARPoint(5, 7));
  EXPECT_EQ(ZARPoint(s), ZARPoint(5, 7));
  EXPECT_EQ(ZARSize(ZARPoint(-2, 3)), ZARSize(-2, 3));
}

TEST(GeometryConversions, RoundTripThroughThePlatformRecords) {
  const tagPOINT pt{-7, 9};
  const tagSIZE sz{11, -12};
  const tagRECT rc{1, 2, 30, 40};
  EXPECT_EQ(ZARPoint(pt), ZARPoint(-7, 9));
  EXPECT_EQ(ZARSize(sz), ZARSize(11, -12));
  EXPECT_EQ(ZARSize(pt), ZARSize(-7, 9));
  EXPECT_EQ(ZARRect(&rc), ZARRect(1, 2, 30, 40));
  // A null record is accepted and gives the all-zero rectangle.
  EXPECT_EQ(ZARRect(static_cast<const tagRECT*>(nullptr)), kNull);

  const CPoint cp = ZARPoint(4, -5);
  EXPECT_EQ(cp.x, 4);
  EXPECT_EQ(cp.y, -5);
  const CSize cs = ZARSize(6, 7);
  EXPECT_EQ(cs.cx, 6);
  EXPECT_EQ(cs.cy, 7);

  tagRECT out{0, 0, 0, 0};
  ZARRect(-1, -2, 3, 4).MakeRECT(&out);
  EXPECT_EQ(ZARRect(&out), ZARRect(-1, -2, 3, 4));
}

TEST(GeometryRect, ConstructorsFromCornersAndSizes) {
  const ZARPoint tl(2, 3), br(10, 20);
  const ZARSize size(5, -1);
  EXPECT_EQ(ZARRect(tl, br), ZARRect(2, 3, 10, 20));
  EXPECT_EQ(ZARRect(&tl, &br), ZARRect(2, 3, 10, 20));
  // The far corner is the near one plus the size, with no reordering: 3 + (-1) = 2 puts the bottom
  // above the top.
  EXPECT_EQ(ZARRect(tl, size), ZARRect(2, 3, 7, 2));
  EXPECT_EQ(ZARRect(&tl, &size), ZARRect(2, 3, 7, 2));
  const ZARRect r(1, 1, 2, 2);
  EXPECT_EQ(ZARRect(&r), r);
  EXPECT_EQ(ZARRect(static_cast<const ZARRect*>(nullptr)), kNull);
}

TEST(GeometryRect, TopLeftAndBottomRightAreTheRectanglesOwnFields) {
  ZARRect r(1, 2, 3, 4);
  r.TopLeft().x = 10;
  r.BottomRight() += ZARSize(100, 100);
  EXPECT_EQ(r, ZARRect(10, 2, 103, 104));
  const ZARRect& cr = r;
  // Comparing addresses proves that the const forms also refer to the rectangle's own fields and
  // are not copies.
  EXPECT_EQ(&cr.TopLeft().y, &r.top);
  EXPECT_EQ(&cr.BottomRight().x, &r.right);
}

TEST(GeometryRect, ExtentsOfInvertedRectanglesAreNegative) {
  ZARRect r(10, 20, 4, 5);
  EXPECT_EQ(r.Width(), -6);
  EXPECT_EQ(r.Height(), -15);
  EXPECT_EQ(r.Size(), ZARSize(-6, -15));
  EXPECT_TRUE(r.IsRectEmpty());
  // Normalizing exchanges the sides that are out of order; SwapLeftRight below exchanges them
  // unconditionally and so inverts the rectangle again.
  r.NormalizeRect();
  EXPECT_EQ(r, ZARRect(4, 5, 10, 20));
  r.SwapLeftRight();
  EXPECT_EQ(r, ZARRect(10, 5, 4, 20));
}

TEST(GeometryRect, CenterPointTruncatesTowardZero) {
  struct Case {
    ZARRect r;
    ZARPoint centre;
  } cases[] = {
      {{-3, -3, 0, 0}, {-1, -1}},
      {{0, 0, 3, 3}, {1, 1}},
      {{INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN + 1}, {INT_MAX - 1, INT_MIN + 1}},
      {{-5, 2, 4, 7}, {0, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.r.CenterPoint(), c.centre) << c.r;
}

TEST(GeometryRect, PointInRectIncludesLeftAndTopOnly) {
  const ZARRect r(10, 20, 30, 40);
  struct Case {
    ZARPoint p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{29, 39}, true}, {{30, 25}, false},
      {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p;
}

TEST(GeometryRect, EmptyAndNull) {
  // Zero width is enough to be empty, whatever the height. Being null is stricter and needs four
  // zero fields.
  EXPECT_TRUE(ZARRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_FALSE(ZARRect(5, 5, 6, 6).IsRectEmpty());
  EXPECT_TRUE(kNull.IsRectNull());
  EXPECT_FALSE(ZARRect(0, 0, 0, 1).IsRectNull());
  ZARRect r(1, 2, 3, 4);
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
  r.SetRect(ZARPoint(1, 2), ZARPoint(3, 4));
  EXPECT_EQ(r, ZARRect(1, 2, 3, 4));
  EXPECT_FALSE(r.EqualRect(&kNull));
  ZARRect copy(0, 0, 0, 0);
  copy.CopyRect(&r);
  EXPECT_TRUE(copy.EqualRect(&r));
  // Comparing with a null pointer is allowed and yields false.
  EXPECT_FALSE(copy.EqualRect(nullptr));
}

TEST(GeometryRect, InflateAndDeflateInAllForms) {
  ZARRect r(10, 10, 20, 20);
  r.InflateRect(1, 2);
  EXPECT_EQ(r, ZARRect(9, 8, 21, 22));
  const ZARSize s(1, 2);
  r.DeflateRect(&s);
  EXPECT_EQ(r, ZARRect(10, 10, 20, 20));
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, ZARRect(9, 8, 23, 24));
  const ZARRect edges(1, 2, 3, 4);
  r.DeflateRect(&edges);
  EXPECT_EQ(r, ZARRect(10, 10, 20, 20));
  // With a rectangle operand, += and -= move the four edges outward and inward; they do not form a
  // union or a difference.
  r += &edges;
  EXPECT_EQ(r, ZARRect(9, 8, 23, 24));
  r -= &edges;
  EXPECT_EQ(r, ZARRect(10, 10, 20, 20));
  EXPECT_EQ(r + &edges, ZARRect(9, 8, 23, 24));
  // Deflating adds to left and top and subtracts from right and bottom: 10 + 1, 10 + 2, 20 - 3, 20
  // - 4.
  EXPECT_EQ(r - &edges, ZARRect(11, 12, 17, 16));
  r.DeflateRect(2, 3, 4, 5);
  EXPECT_EQ(r, ZARRect(12, 13, 16, 15));
}

TEST(GeometryRect, OffsetsMoveAllFourFields) {
  ZARRect r(0, 0, 10, 10);
  r.OffsetRect(5, -5);
  const ZARPoint p(1, 1);
  const ZARSize s(2, 2);
  r.OffsetRect(&p);
  r.OffsetRect(&s);
  EXPECT_EQ(r, ZARRect(8, -2, 18, 8));
  r += ZARPoint(1, 1);
  r += ZARSize(1, 1);
  r -= ZARPoint(2, 0);
  r -= ZARSize(0, 2);
  // The four steps cancel out: x changes by 1 + 1 - 2 and y by 1 + 1 - 2.
  EXPECT_EQ(r, ZARRect(8, -2, 18, 8));
  EXPECT_EQ(r + ZARPoint(1, 2), ZARRect(9, 0, 19, 10));
  EXPECT_EQ(r - ZARSize(1, 2), ZARRect(7, -4, 17, 6));
}

TEST(GeometryRect, CoordinateArithmeticWrapsAtThe32BitLimits) {
  ZARRect r(INT_MAX - 1, 0, INT_MAX, 1);
  r.OffsetRect(2, 0);
  // INT_MAX - 1 + 2 passes the upper limit by one and continues at INT_MIN.
  EXPECT_EQ(r, ZARRect(INT_MIN, 0, INT_MIN + 1, 1));
  // The true width is 2^32 - 1, which reads as -1 in 32 bits.
  EXPECT_EQ(ZARRect(INT_MIN, 0, INT_MAX, 0).Width(), -1);
  EXPECT_EQ(-ZARPoint(INT_MIN, 0), ZARPoint(INT_MIN, 0));
}

TEST(GeometryRect, IntersectionKeepsTouchingRectangles) {
  struct Case {
    ZARRect a, b;
    bool result;
    ZARRect out;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},    // shared edge
      {{0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},  // shared corner
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {3, -5, 4, -1}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The filler value shows that the destination is written in both outcomes; when the rectangles
    // are apart it is cleared to zeros.
    ZARRect r(7, 7, 7, 7);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.result) << c.a << " & " << c.b;
    EXPECT_EQ(r, c.out) << c.a << " & " << c.b;
    EXPECT_EQ(c.a & c.b, c.out);
    ZARRect inPlace = c.a;
    inPlace &= c.b;
    EXPECT_EQ(inPlace, c.out);
  }
  ZARRect r(1, 1, 5, 5);
  const ZARRect other(3, 3, 9, 9);
  // The destination may also be an operand, so the inputs must not be overwritten while they are
  // still needed.
  EXPECT_TRUE(r.IntersectRect(&r, &other));
  EXPECT_EQ(r, ZARRect(3, 3, 5, 5));
  EXPECT_FALSE(r.IntersectRect(nullptr, &other));
  // A null operand fails without touching the destination, unlike two rectangles that are apart.
  EXPECT_EQ(r, ZARRect(3, 3, 5, 5));
}

TEST(GeometryRect, UnionTreatsTheNullRectangleAsNoRectangle) {
  struct Case {
    ZARRect a, b;
    bool result;
    ZARRect out;
  } cases[] = {
      {{0, 0, 0, 0}, {10, 10, 20, 20}, true, {10, 10, 20, 20}},
      {{10, 10, 20, 20}, {0, 0, 0, 0}, true, {10, 10, 20, 20}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
      {{0, 0, 5, 5}, {10, 10, 20, 20}, true, {0, 0, 20, 20}},
      {{5, 5, 5, 8}, {5, 5, 5, 9}, false, {5, 5, 5, 9}},
  };
  for (const Case& c : cases) {
    ZARRect r(1, 2, 3, 4);
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.result) << c.a << " | " << c.b;
    EXPECT_EQ(r, c.out) << c.a << " | " << c.b;
    ZARRect grown = c.a;
    grown |= c.b;
    // The compound operator follows UnionRect's rule for null operands, so it can differ from the
    // plain operator checked at the end.
    EXPECT_EQ(grown, c.out);
  }
  // The painter's accumulation: destination and first operand in one.
  ZARRect invalid(0, 0, 0, 0);
  const ZARRect s(3, 4, 5, 6);
  invalid.UnionRect(&invalid, &s);
  EXPECT_EQ(invalid, s);
  // The plain operator does not single out the null rectangle.
  EXPECT_EQ(kNull | ZARRect(10, 10, 20, 20), ZARRect(0, 0, 20, 20));
}

TEST(GeometryRect, MulDivScalesThroughSinglePrecisionAndTruncates) {
  struct Case {
    ZARRect r;
    int num, den;
    ZARRect out;
  } cases[] = {
      {{10, 20, 30, 41}, 3, 2, {15, 30, 45, 61}},
      {{-3, -5, 3, 5}, 1, 2, {-1, -2, 1, 2}},
      {{7, 7, 7, 7}, 2, -3, {-4, -4, -4, -4}},
      // The product wraps at 32 bits before the division.
      {{65536, 1 << 30, 0, 0}, 65536, 1, {0, 0, 0, 0}},
      // Single precision: 16777217 is not a float.
      {{16777217, 0, 0, 0}, 1, 1, {16777216, 0, 0, 0}},
      // The quotient stays inside the int range.
      {{INT_MIN, 0, 0, 0}, 1, -1, {INT_MAX, 0, 0, 0}},
      // A zero divisor scales nothing.
      {{1, 2, 3, 4}, 5, 0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.r.MulDiv(c.num, c.den), c.out) << c.r << " * " << c.num << " / " << c.den;
}

TEST(GeometryRect, SubtractRemovesOnlyWholeBandsAtAnEnd) {
  struct Case {
    ZARRect a, b;
    bool result;
    ZARRect out;
  } cases[] = {
      {{0, 0, 10, 10}, {20, 20, 30, 30}, true, {0, 0, 10, 10}},  // apart
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {0, 0, 10, 10}},   // touching
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, false, {0, 0, 0, 0}},   // covered
      {{0, 0, 10, 10}, {-5, -5, 4, 15}, true, {4, 0, 10, 10}},   // left band
      {{0, 0, 10, 10}, {6, -5, 15, 15}, true, {0, 0, 6, 10}},    // right band
      {{0, 0, 10, 10}, {-5, -5, 15, 3}, true, {0, 3, 10, 10}},   // top band
      {{0, 0, 10, 10}, {-5, 8, 15, 15}, true, {0, 0, 10, 8}},    // bottom band
      {{0, 0, 10, 10}, {3, -5, 6, 15}, true, {0, 0, 10, 10}},    // middle band
      {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {0, 0, 10, 10}},      // a hole
      {{5, 5, 5, 5}, {0, 0, 10, 10}, false, {0, 0, 0, 0}},       // nothing to start with
  };
  for (const Case& c : cases) {
    ZARRect r(9, 9, 9, 9);
    // The flag tells whether anything remains, not whether anything was removed: rectangles that
    // are apart also give true.
    EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.result) << c.a << " - " << c.b;
    EXPECT_EQ(r, c.out) << c.a << " - " << c.b;
  }
}

}  // namespace
