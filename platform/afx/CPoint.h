// CPoint, CSize and CRect: the platform records tagPOINT, tagSIZE and tagRECT with constructors
// and operators. Right and bottom edges are exclusive. Coordinate arithmetic wraps around at the
// 32-bit limits as the platform's does (never undefined behaviour); a null rectangle pointer is
// treated as the platform's rectangle calls treat it: the call fails (returns FALSE) and leaves
// its result alone, a null source for a constructor gives the empty rectangle.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace zar::afx::detail {
// Adds as unsigned, where overflow is defined, and converts back: 2147483647 + 1 becomes
// -2147483648.
inline LONG WrapAdd(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline LONG WrapSub(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Negating -2147483648 yields -2147483648 again, since its positive counterpart does not fit.
inline LONG WrapNeg(LONG a) { return static_cast<LONG>(0u - static_cast<uint32_t>(a)); }
}  // namespace zar::afx::detail

class CSize;
class CRect;

// Derives from the platform record and adds no data or virtual functions, so a CPoint's address
// serves where a POINT pointer is expected.
class CPoint : public tagPOINT {
 public:
  CPoint() : tagPOINT{0, 0} {}
  CPoint(int initX, int initY) : tagPOINT{initX, initY} {}
  CPoint(POINT initPt) : tagPOINT(initPt) {}
  inline CPoint(SIZE initSize);
  // A point packed as mouse messages pack it: x in the low 16 bits, y in the high 16, each signed.
  explicit CPoint(DWORD dwPoint)
      : tagPOINT{static_cast<short>(dwPoint & 0xFFFF), static_cast<short>(dwPoint >> 16)} {}

  void Offset(int xOffset, int yOffset) {
    x = zar::afx::detail::WrapAdd(x, xOffset);
    y = zar::afx::detail::WrapAdd(y, yOffset);
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  CPoint& operator+=(SIZE size) {
    Offset(size);
    return *this;
  }
  CPoint& operator-=(SIZE size) {
    // Subtracts by adding the wrapped negation; this equals a wrapped subtraction even for
    // -2147483648, because both work modulo 2^32.
    Offset(zar::afx::detail::WrapNeg(size.cx), zar::afx::detail::WrapNeg(size.cy));
    return *this;
  }
  CPoint& operator+=(POINT point) {
    Offset(point);
    return *this;
  }
  CPoint& operator-=(POINT point) {
    Offset(zar::afx::detail::WrapNeg(point.x), zar::afx::detail::WrapNeg(point.y));
    return *this;
  }
  CPoint operator+(SIZE size) const { return CPoint(*this) += size; }
  CPoint operator-(SIZE size) const { return CPoint(*this) -= size; }
  CPoint operator-() const {
    return CPoint(zar::afx::detail::WrapNeg(x), zar::afx::detail::WrapNeg(y));
  }
  CPoint operator+(POINT point) const { return CPoint(*this) += point; }
  inline CSize operator-(POINT point) const;  // the distance between two points
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

class CSize : public tagSIZE {
 public:
  CSize() : tagSIZE{0, 0} {}
  CSize(int initCX, int initCY) : tagSIZE{initCX, initCY} {}
  CSize(SIZE initSize) : tagSIZE(initSize) {}
  CSize(POINT initPt) : tagSIZE{initPt.x, initPt.y} {}
  // Each half is sign-extended through short: 0xFFFE0003 gives cx 3 and cy -2.
  explicit CSize(DWORD dwSize)
      : tagSIZE{static_cast<short>(dwSize & 0xFFFF), static_cast<short>(dwSize >> 16)} {}

  void SetSize(int CX, int CY) {
    cx = CX;
    cy = CY;
  }
  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  CSize& operator+=(SIZE size) {
    cx = zar::afx::detail::WrapAdd(cx, size.cx);
    cy = zar::afx::detail::WrapAdd(cy, size.cy);
    return *this;
  }
  CSize& operator-=(SIZE size) {
    cx = zar::afx::detail::WrapSub(cx, size.cx);
    cy = zar::afx::detail::WrapSub(cy, size.cy);
    return *this;
  }
  CSize operator+(SIZE size) const { return CSize(*this) += size; }
  CSize operator-(SIZE size) const { return CSize(*this) -= size; }
  CSize operator-() const {
    return CSize(zar::afx::detail::WrapNeg(cx), zar::afx::detail::WrapNeg(cy));
  }
  CPoint operator+(POINT point) const { return CPoint(point) += *this; }
  // The size is the left operand: size (10, 10) minus point (3, 4) gives the point (7, 6).
  CPoint operator-(POINT point) const {
    return CPoint(zar::afx::detail::WrapSub(cx, point.x), zar::afx::detail::WrapSub(cy, point.y));
  }
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

// Edges are stored as given: no constructor or setter sorts them, so left may exceed right until
// NormalizeRect is called. Such a rectangle has a negative width and counts as empty.
class CRect : public tagRECT {
 public:
  CRect() : tagRECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
  CRect(const RECT& srcRect) : tagRECT(srcRect) {}
  CRect(LPCRECT lpSrcRect) : tagRECT(lpSrcRect ? *lpSrcRect : RECT{0, 0, 0, 0}) {}
  // Origin plus extent: point (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
  CRect(POINT point, SIZE size)
      : tagRECT{point.x, point.y, zar::afx::detail::WrapAdd(point.x, size.cx),
                zar::afx::detail::WrapAdd(point.y, size.cy)} {}
  CRect(POINT topLeft, POINT bottomRight)
      : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // The right edge is exclusive, so no 1 is added: edges 10 and 40 give 30. Reversed edges give a
  // negative width, and so does a span above 2147483647, which wraps.
  int Width() const { return zar::afx::detail::WrapSub(right, left); }
  int Height() const { return zar::afx::detail::WrapSub(bottom, top); }
  CSize Size() const { return CSize(Width(), Height()); }
  // By value: a CPoint is not part of a RECT's storage here.
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Adds in 64 bits so that two large edges do not overflow before the halving. The division
  // truncates toward zero: edges 0 and 3 give 1, edges -3 and 0 give -1.
  CPoint CenterPoint() const {
    return CPoint(static_cast<LONG>((static_cast<int64_t>(left) + right) / 2),
                  static_cast<LONG>((static_cast<int64_t>(top) + bottom) / 2));
  }

  // The pointer refers to this object itself, so a callee's writes land here and it must not
  // outlive the rectangle.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Empty: no area (width or height <= 0). Null: all four edges 0.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // The edges 5, 5, 5, 5 make a rectangle that is empty but not null.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // In the rectangle 0, 0, 10, 10 the point (0, 0) is inside and (10, 5) is not. No point is
  // inside an empty or reversed rectangle.
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  BOOL EqualRect(LPCRECT lpRect) const {
    return lpRect && left == lpRect->left && top == lpRect->top && right == lpRect->right &&
           bottom == lpRect->bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT lpSrcRect) {
    if (lpSrcRect) *static_cast<RECT*>(this) = *lpSrcRect;
  }

  // Both opposite sides move, so the width grows by twice x: 10..20 inflated by 3 becomes 7..23.
  void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The argument's four fields are amounts for the matching sides, not a position.
  void InflateRect(LPCRECT lpRect) {
    if (lpRect) InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  void InflateRect(int l, int t, int r, int b) {
    using namespace zar::afx::detail;
    left = WrapSub(left, l);
    top = WrapSub(top, t);
    right = WrapAdd(right, r);
    bottom = WrapAdd(bottom, b);
  }
  void DeflateRect(int x, int y) { DeflateRect(x, y, x, y); }
  void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
  void DeflateRect(LPCRECT lpRect) {
    if (lpRect) DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  // Nothing stops the sides from crossing: 0..10 deflated by 6 on both sides becomes 6..4, which
  // counts as empty.
  void DeflateRect(int l, int t, int r, int b) {
    using namespace zar::afx::detail;
    left = WrapAdd(left, l);
    top = WrapAdd(top, t);
    right = WrapSub(right, r);
    bottom = WrapSub(bottom, b);
  }

  // Opposite edges move by the same amount, so width and height are kept even when an edge wraps.
  void OffsetRect(int x, int y) {
    using namespace zar::afx::detail;
    left = WrapAdd(left, x);
    right = WrapAdd(right, x);
    top = WrapAdd(top, y);
    bottom = WrapAdd(bottom, y);
  }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void MoveToX(int x) {
    // The right edge comes first because Width() still needs the old left: with edges 10 and 30,
    // MoveToX(100) sets right to 120, then left to 100. MoveToY keeps the same order.
    right = zar::afx::detail::WrapAdd(x, Width());
    left = x;
  }
  void MoveToY(int y) {
    bottom = zar::afx::detail::WrapAdd(y, Height());
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) {
      const LONG t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      const LONG t = top;
      top = bottom;
      bottom = t;
    }
  }

  // The overlap of two rectangles. When they do not overlap (or either is empty) the result is
  // the null rectangle and FALSE is returned. A null argument fails and changes nothing.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    if (!lpRect1 || !lpRect2) return FALSE;
    // Copied first, since either pointer may refer to this rectangle, which is overwritten below.
    const RECT a = *lpRect1, b = *lpRect2;
    // Takes the larger left and top and the smaller right and bottom: 0..10 and 5..20 overlap in
    // 5..10.
    const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    // Rectangles that only touch, such as 0..10 and 10..20, give 10..10 and do not overlap. An
    // empty input is caught here too, because the overlap can be no wider or higher than either
    // input.
    if (r.left >= r.right || r.top >= r.bottom) {
      SetRectEmpty();
      return FALSE;
    }
    *static_cast<RECT*>(this) = r;
    return TRUE;
  }
  // The smallest rectangle holding both; an empty one takes no part. Both empty: the null
  // rectangle and FALSE. A null argument fails and changes nothing.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    if (!lpRect1 || !lpRect2) return FALSE;
    const RECT a = *lpRect1, b = *lpRect2;
    // Emptiness is settled up front, because the minimum and maximum below would otherwise stretch
    // the union to the edges of a rectangle without area.
    const bool emptyA = a.right <= a.left || a.bottom <= a.top;
    const bool emptyB = b.right <= b.left || b.bottom <= b.top;
    if (emptyA && emptyB) {
      SetRectEmpty();
      return FALSE;
    }
    if (emptyA) {
      *static_cast<RECT*>(this) = b;
    } else if (emptyB) {
      *static_cast<RECT*>(this) = a;
    } else {
      *static_cast<RECT*>(this) =
          RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
               a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    }
    return TRUE;
  }

  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  CRect& operator+=(POINT point) {
    OffsetRect(point);
    return *this;
  }
  CRect& operator+=(SIZE size) {
    OffsetRect(size);
    return *this;
  }
  // With a rectangle on the right, += moves the sides outward by its fields instead of shifting; a
  // null pointer changes nothing.
  CRect& operator+=(LPCRECT lpRect) {
    InflateRect(lpRect);
    return *this;
  }
  CRect& operator-=(POINT point) {
    OffsetRect(zar::afx::detail::WrapNeg(point.x), zar::afx::detail::WrapNeg(point.y));
    return *this;
  }
  CRect& operator-=(SIZE size) {
    OffsetRect(zar::afx::detail::WrapNeg(size.cx), zar::afx::detail::WrapNeg(size.cy));
    return *this;
  }
  CRect& operator-=(LPCRECT lpRect) {
    DeflateRect(lpRect);
    return *this;
  }
  // Without an overlap this rectangle becomes the null rectangle, and the FALSE result is dropped.
  CRect& operator&=(const RECT& rect) {
    const CRect self(*this);
    IntersectRect(&self, &rect);
    return *this;
  }
  // An empty side drops out, so a default CRect can gather a bounding box through repeated |=.
  CRect& operator|=(const RECT& rect) {
    const CRect self(*this);
    UnionRect(&self, &rect);
    return *this;
  }
  // The binary operators apply the matching compound operator to a copy, so they share its
  // wrapping and null rules.
  CRect operator+(POINT point) const { return CRect(*this) += point; }
  CRect operator+(SIZE size) const { return CRect(*this) += size; }
  CRect operator+(LPCRECT lpRect) const { return CRect(*this) += lpRect; }
  CRect operator-(POINT point) const { return CRect(*this) -= point; }
  CRect operator-(SIZE size) const { return CRect(*this) -= size; }
  CRect operator-(LPCRECT lpRect) const { return CRect(*this) -= lpRect; }
  CRect operator&(const RECT& rect) const { return CRect(*this) &= rect; }
  CRect operator|(const RECT& rect) const { return CRect(*this) |= rect; }
};

inline CPoint::CPoint(SIZE initSize) : tagPOINT{initSize.cx, initSize.cy} {}
inline CSize CPoint::operator-(POINT point) const {
  return CSize(zar::afx::detail::WrapSub(x, point.x), zar::afx::detail::WrapSub(y, point.y));
}
// Moves a copy of the rectangle by this point. A null pointer starts from the empty rectangle, so
// point (5, 6) gives the edges 5, 6, 5, 6.
inline CRect CPoint::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(*this);
  return r;
}
// Shifts the rectangle back by this point: (10, 10) minus the edges 15, 15, 25, 25 gives 5, 5, 15,
// 15.
inline CRect CPoint::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(zar::afx::detail::WrapNeg(x), zar::afx::detail::WrapNeg(y));
  return r;
}
inline CRect CSize::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(*this);
  return r;
}
inline CRect CSize::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(zar::afx::detail::WrapNeg(cx), zar::afx::detail::WrapNeg(cy));
  return r;
}
