// ZARRect: an integer rectangle whose right and bottom edges are exclusive. Nothing normalises
// silently: an inverted rectangle keeps negative extents until NormalizeRect. Coordinate
// arithmetic wraps around at the 32-bit limits (never undefined behaviour). A rectangle whose four
// fields are zero is the null rectangle: what an empty intersection leaves, and what the union
// operations treat as the absence of a rectangle.
#pragma once

#include <cstddef>
#include <type_traits>

#include "foundation/ZARSize.h"
#include "platform/win/types.h"

class ZARRect {
 public:
  // In this order, so that (left, top) and (right, bottom) lie in memory like two ZARPoints.
  int left;
  int top;
  int right;
  int bottom;

  // Leaves the fields unset, like the platform's rectangle.
  ZARRect() = default;
  ZARRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  ZARRect(ZARPoint topLeft, ZARPoint bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  // A null pointer stands for the point (0, 0).
  ZARRect(const ZARPoint* topLeft, const ZARPoint* bottomRight)
      : ZARRect(topLeft ? *topLeft : ZARPoint(0, 0), bottomRight ? *bottomRight : ZARPoint(0, 0)) {}
  // right = left + cx, bottom = top + cy.
  ZARRect(ZARPoint point, ZARSize size)
      : left(point.x),
        top(point.y),
        right(zar::geometry::WrapAdd(point.x, size.cx)),
        bottom(zar::geometry::WrapAdd(point.y, size.cy)) {}
  // A null pointer stands for the point (0, 0) or the size (0, 0).
  ZARRect(const ZARPoint* point, const ZARSize* size)
      : ZARRect(point ? *point : ZARPoint(0, 0), size ? *size : ZARSize(0, 0)) {}
  ZARRect(const ZARRect&) = default;
  // A null pointer gives the null rectangle.
  explicit ZARRect(const ZARRect* rect) : ZARRect(rect ? *rect : ZARRect(0, 0, 0, 0)) {}
  explicit ZARRect(const tagRECT* rect)
      : ZARRect(rect ? ZARRect(rect->left, rect->top, rect->right, rect->bottom)
                     : ZARRect(0, 0, 0, 0)) {}
  ZARRect& operator=(const ZARRect&) = default;

  int Width() const { return zar::geometry::WrapSub(right, left); }
  int Height() const { return zar::geometry::WrapSub(bottom, top); }
  ZARSize Size() const { return ZARSize(Width(), Height()); }
  // References into the rectangle itself.
  ZARPoint& TopLeft() { return *reinterpret_cast<ZARPoint*>(&left); }
  const ZARPoint& TopLeft() const { return *reinterpret_cast<const ZARPoint*>(&left); }
  ZARPoint& BottomRight() { return *reinterpret_cast<ZARPoint*>(&right); }
  const ZARPoint& BottomRight() const { return *reinterpret_cast<const ZARPoint*>(&right); }
  // Each coordinate the midpoint of its pair, rounded toward zero.
  ZARPoint CenterPoint() const {
    return ZARPoint(static_cast<int>((static_cast<long long>(left) + right) / 2),
                    static_cast<int>((static_cast<long long>(top) + bottom) / 2));
  }
  void SwapLeftRight() {
    const int t = left;
    left = right;
    right = t;
  }
  void MakeRECT(tagRECT* rect) const {
    if (rect) *rect = tagRECT{left, top, right, bottom};
  }

  bool IsRectEmpty() const { return !(left < right && top < bottom); }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool PtInRect(ZARPoint p) const {
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRect(ZARPoint topLeft, ZARPoint bottomRight) {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const ZARRect* rect) {
    if (rect) *this = *rect;
  }
  bool EqualRect(const ZARRect* rect) const { return rect && *this == *rect; }
  bool operator==(const ZARRect& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const ZARRect& r) const { return !(*this == r); }

  // left -= l, top -= t, right += r, bottom += b.
  void InflateRect(int l, int t, int r, int b) {
    left = zar::geometry::WrapSub(left, l);
    top = zar::geometry::WrapSub(top, t);
    right = zar::geometry::WrapAdd(right, r);
    bottom = zar::geometry::WrapAdd(bottom, b);
  }
  void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
  void InflateRect(const ZARSize* size) {
    if (size) InflateRect(size->cx, size->cy);
  }
  void InflateRect(const ZARRect* r) {
    if (r) InflateRect(r->left, r->top, r->right, r->bottom);
  }
  // The mirror image: left and top grow, right and bottom shrink.
  void DeflateRect(int l, int t, int r, int b) {
    left = zar::geometry::WrapAdd(left, l);
    top = zar::geometry::WrapAdd(top, t);
    right = zar::geometry::WrapSub(right, r);
    bottom = zar::geometry::WrapSub(bottom, b);
  }
  void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
  void DeflateRect(const ZARSize* size) {
    if (size) DeflateRect(size->cx, size->cy);
  }
  void DeflateRect(const ZARRect* r) {
    if (r) DeflateRect(r->left, r->top, r->right, r->bottom);
  }
  ZARRect& operator+=(const ZARRect* r) {
    InflateRect(r);
    return *this;
  }
  ZARRect& operator-=(const ZARRect* r) {
    DeflateRect(r);
    return *this;
  }
  ZARRect operator+(const ZARRect* r) const { return ZARRect(*this) += r; }
  ZARRect operator-(const ZARRect* r) const { return ZARRect(*this) -= r; }

  void OffsetRect(int dx, int dy) {
    left = zar::geometry::WrapAdd(left, dx);
    top = zar::geometry::WrapAdd(top, dy);
    right = zar::geometry::WrapAdd(right, dx);
    bottom = zar::geometry::WrapAdd(bottom, dy);
  }
  void OffsetRect(const ZARPoint* p) {
    if (p) OffsetRect(p->x, p->y);
  }
  void OffsetRect(const ZARSize* s) {
    if (s) OffsetRect(s->cx, s->cy);
  }
  ZARRect& operator+=(ZARPoint p) {
    OffsetRect(p.x, p.y);
    return *this;
  }
  ZARRect& operator+=(ZARSize s) {
    OffsetRect(s.cx, s.cy);
    return *this;
  }
  ZARRect& operator-=(ZARPoint p) {
    OffsetRect(zar::geometry::WrapNeg(p.x), zar::geometry::WrapNeg(p.y));
    return *this;
  }
  ZARRect& operator-=(ZARSize s) {
    OffsetRect(zar::geometry::WrapNeg(s.cx), zar::geometry::WrapNeg(s.cy));
    return *this;
  }
  ZARRect operator+(ZARPoint p) const { return ZARRect(*this) += p; }
  ZARRect operator+(ZARSize s) const { return ZARRect(*this) += s; }
  ZARRect operator-(ZARPoint p) const { return ZARRect(*this) -= p; }
  ZARRect operator-(ZARSize s) const { return ZARRect(*this) -= s; }

  // Swaps left and right when right < left, and top and bottom when bottom < top.
  void NormalizeRect() {
    if (right < left) SwapLeftRight();
    if (bottom < top) {
      const int t = top;
      top = bottom;
      bottom = t;
    }
  }

  // The overlap of a and b. Touching rectangles intersect (a zero-width or zero-height result is
  // kept); disjoint ones leave the null rectangle and give false. Either operand may be *this. A
  // null pointer gives false and changes nothing.
  bool IntersectRect(const ZARRect* a, const ZARRect* b);
  ZARRect& operator&=(const ZARRect& r) {
    const ZARRect self(*this);
    IntersectRect(&self, &r);
    return *this;
  }
  ZARRect operator&(const ZARRect& r) const { return ZARRect(*this) &= r; }

  // The bounding rectangle of a and b, where a null rectangle counts as no rectangle. True when
  // the result has an area. Either operand may be *this. A null pointer gives false and changes
  // nothing.
  bool UnionRect(const ZARRect* a, const ZARRect* b);
  ZARRect& operator|=(const ZARRect& r) {
    const ZARRect self(*this);
    UnionRect(&self, &r);
    return *this;
  }
  // The plain bounding rectangle, without treating null rectangles specially.
  ZARRect operator|(const ZARRect& r) const;

  // Each coordinate c becomes trunc(float(c * num) / den), the product wrapping at 32 bits as the
  // platform's integer arithmetic does. A zero divisor scales nothing: the copy is unchanged.
  ZARRect MulDiv(int num, int den) const;

  // The platform's rectangle subtraction: a without the part that b covers, when that part spans
  // a whole side of a (otherwise a itself). False when nothing of a is left. Either operand may be
  // *this. A null pointer gives false and changes nothing.
  bool SubtractRect(const ZARRect* a, const ZARRect* b);
};

static_assert(std::is_standard_layout<ZARPoint>::value && sizeof(ZARPoint) == 2 * sizeof(int),
              "ZARPoint is laid out as two ints");
static_assert(std::is_standard_layout<ZARRect>::value && sizeof(ZARRect) == 2 * sizeof(ZARPoint) &&
                  offsetof(ZARRect, right) == sizeof(ZARPoint),
              "a ZARRect holds its two corners like two ZARPoints");

// The operations of ZARPoint and ZARSize that need the whole family.
inline ZARPoint::ZARPoint(ZARSize size) : x(size.cx), y(size.cy) {}
inline void ZARPoint::Offset(const ZARSize* size) {
  if (size) Offset(size->cx, size->cy);
}
inline ZARPoint& ZARPoint::operator+=(ZARSize size) {
  Offset(size.cx, size.cy);
  return *this;
}
inline ZARPoint& ZARPoint::operator-=(ZARSize size) {
  Offset(zar::geometry::WrapNeg(size.cx), zar::geometry::WrapNeg(size.cy));
  return *this;
}
inline ZARPoint ZARPoint::operator+(ZARSize size) const { return ZARPoint(*this) += size; }
inline ZARPoint ZARPoint::operator-(ZARSize size) const { return ZARPoint(*this) -= size; }
inline ZARRect ZARPoint::operator+(const ZARRect* rect) const { return ZARRect(rect) + *this; }
inline ZARRect ZARPoint::operator-(const ZARRect* rect) const { return ZARRect(rect) - *this; }
inline ZARRect ZARSize::operator+(const ZARRect* rect) const { return ZARRect(rect) + *this; }
inline ZARRect ZARSize::operator-(const ZARRect* rect) const { return ZARRect(rect) - *this; }
