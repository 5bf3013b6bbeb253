// CPoint, CSize and CRect: exclusive edges, packed points, the rectangle calls' results.
#include <gtest/gtest.h>

#include <climits>

#include "platform/afx/CPoint.h"

namespace {

// Compares the edges one by one, so these checks do not depend on the CRect comparison operator,
// which is under test itself.
bool Same(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
  return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

TEST(CPointTest, PackedPointsAreSigned16BitHalves) {
  // The low half is x and the high half is y, each sign-extended: 0xFFFEFFFF splits into 0xFFFF =
  // -1 and 0xFFFE = -2. Without the sign extension they would be 65535 and 65534.
  const struct {
    DWORD packed;
    LONG x, y;
  } cases[] = {{0x00020001, 1, 2}, {0xFFFEFFFF, -1, -2}, {0x80007FFF, 32767, -32768}, {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(CPoint(c.packed) == CPoint(c.x, c.y)) << std::hex << c.packed;
    EXPECT_TRUE(CSize(c.packed) == CSize(c.x, c.y)) << std::hex << c.packed;
  }
}

TEST(CPointTest, Arithmetic) {
  CPoint p(10, 20);
  const POINT base = p;  // a CPoint is a POINT
  EXPECT_EQ(base.x, 10);
  p += CSize(1, 2);
  EXPECT_TRUE(p == CPoint(11, 22));
  p -= CPoint(1, 2);
  EXPECT_TRUE(p == CPoint(10, 20));
  const CSize distance = CPoint(5, 9) - CPoint(2, 3);
  EXPECT_TRUE(distance == CSize(3, 6));
  EXPECT_TRUE(-p == CPoint(-10, -20));
  EXPECT_TRUE(CPoint(1, 1) + CSize(2, 3) == CPoint(3, 4));
  EXPECT_TRUE(CSize(2, 3) + CPoint(1, 1) == CPoint(3, 4));
  const RECT r{0, 0, 4, 4};
  EXPECT_TRUE(CPoint(1, 2) + &r == CRect(1, 2, 5, 6));
  // 10 + INT_MAX is 2^31 + 9, which wraps to -2^31 + 9.
  p.Offset(INT_MAX, 0);  // wraps as the platform's 32-bit arithmetic does, no overflow trap
  EXPECT_EQ(p.x, INT_MIN + 9);
}

TEST(CRectTest, Construction) {
  const RECT r{1, 2, 3, 4};
  EXPECT_TRUE(Same(CRect(), 0, 0, 0, 0));
  EXPECT_TRUE(Same(CRect(r), 1, 2, 3, 4));
  EXPECT_TRUE(Same(CRect(&r), 1, 2, 3, 4));
  // The cast selects the pointer constructor, for which null means a rectangle of zeros.
  EXPECT_TRUE(Same(CRect(static_cast<LPCRECT>(nullptr)), 0, 0, 0, 0));
  // With a size the second argument is added to the corner, 1 + 10 = 11; with a point, as in the
  // next line, it is the opposite corner itself.
  EXPECT_TRUE(Same(CRect(CPoint(1, 2), CSize(10, 20)), 1, 2, 11, 22));
  EXPECT_TRUE(Same(CRect(CPoint(1, 2), CPoint(10, 20)), 1, 2, 10, 20));
  const CRect c(10, 20, 40, 60);
  EXPECT_EQ(c.Width(), 30);
  EXPECT_EQ(c.Height(), 40);
  EXPECT_TRUE(c.Size() == CSize(30, 40));
  EXPECT_TRUE(c.TopLeft() == CPoint(10, 20));
  EXPECT_TRUE(c.BottomRight() == CPoint(40, 60));
  EXPECT_TRUE(c.CenterPoint() == CPoint(25, 40));
  // The sum of left and right does not fit 32 bits, so the middle must be found without wrapping.
  // The exact value INT_MAX - 0.5 is rounded down.
  EXPECT_TRUE(CRect(INT_MAX - 1, 0, INT_MAX, 0).CenterPoint() == CPoint(INT_MAX - 1, 0));
}

TEST(CRectTest, EdgesAreExclusive) {
  const CRect r(0, 0, 10, 5);
  const struct {
    LONG x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {9, 4, true}, {10, 0, false}, {0, 5, false}, {-1, 2, false}};
  // A BOOL may be any nonzero value for true, so it is compared with FALSE before it meets a bool.
  for (const auto& c : cases) EXPECT_EQ(r.PtInRect(CPoint(c.x, c.y)) != FALSE, c.inside);
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // A right edge left of the left edge counts as empty too, not just a width of zero.
  EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 6, 6).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  // Null requires all four edges to be zero; an empty rectangle elsewhere does not qualify.
  EXPECT_FALSE(CRect(5, 5, 5, 5).IsRectNull());
}

TEST(CRectTest, IntersectAndUnion) {
  const struct {
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    // An empty operand is ignored by the union, so {50, 50, 50, 60} does not stretch the result,
    // and the union fails only when both are empty.
    BOOL unites;
    RECT unionRect;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},  // touching
      {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}},  // empty b
      {{3, 3, 3, 3}, {7, 7, 7, 7}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},         // both empty
  };
  for (const auto& c : cases) {
    // Starts with values that no case expects, so a failed intersection has to write zeros and
    // cannot just leave the result alone.
    CRect r(99, 99, 99, 99);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects);
    EXPECT_TRUE(r == c.intersection);
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.unites);
    EXPECT_TRUE(r == c.unionRect);
    EXPECT_TRUE((CRect(c.a) & c.b) == c.intersection);
    EXPECT_TRUE((CRect(c.a) | c.b) == c.unionRect);
  }
  CRect r(1, 2, 3, 4);  // a null argument fails and leaves the result alone
  EXPECT_FALSE(r.IntersectRect(nullptr, &r));
  EXPECT_FALSE(r.UnionRect(&r, nullptr));
  EXPECT_TRUE(Same(r, 1, 2, 3, 4));
  EXPECT_FALSE(r.EqualRect(nullptr));
}

TEST(CRectTest, Changes) {
  CRect r(10, 10, 20, 20);
  // Moves both opposite edges outwards, so the width grows by 4 and the height by 6.
  r.InflateRect(2, 3);
  EXPECT_TRUE(Same(r, 8, 7, 22, 23));
  r.DeflateRect(2, 3);
  EXPECT_TRUE(Same(r, 10, 10, 20, 20));
  // Four arguments set the sides separately: 10 - 1, 10 - 2, 20 + 3 and 20 + 4.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_TRUE(Same(r, 9, 8, 23, 24));
  // Takes the same four amounts back to 10, 10, 20, 20 before the offset is applied.
  r.DeflateRect(CRect(1, 2, 3, 4));
  r.OffsetRect(CSize(5, -5));
  EXPECT_TRUE(Same(r, 15, 5, 25, 15));
  r.MoveToXY(0, 0);
  EXPECT_TRUE(Same(r, 0, 0, 10, 10));
  r += CPoint(1, 1);
  r -= CSize(2, 2);
  EXPECT_TRUE(Same(r, -1, -1, 9, 9));
  EXPECT_TRUE(r + CPoint(1, 1) == CRect(0, 0, 10, 10));
  CRect flipped(10, 20, 0, 5);
  flipped.NormalizeRect();
  EXPECT_TRUE(Same(flipped, 0, 5, 10, 20));
  // Copying from null leaves the rectangle as it was, unlike constructing from null, which gives
  // zeros.
  flipped.CopyRect(nullptr);
  EXPECT_TRUE(Same(flipped, 0, 5, 10, 20));
  flipped.SetRectEmpty();
  EXPECT_TRUE(flipped.IsRectNull());
  LPCRECT asPointer = r;  // a CRect passes where a rectangle pointer is expected
  EXPECT_EQ(asPointer->right, 9);
}

}  // namespace
