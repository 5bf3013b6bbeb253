// ZARSize: an integer extent, which may be negative. A plain value like ZARPoint, with the same
// wrapping arithmetic; including this header makes ZARPoint and ZARRect complete as well.
#pragma once

#include "foundation/ZARPoint.h"
#include "platform/afx/CPoint.h"
#include "platform/win/types.h"

class ZARSize {
 public:
  int cx;
  int cy;

  // Leaves the fields unset, like the platform's size.
  ZARSize() = default;
  ZARSize(int initCX, int initCY) : cx(initCX), cy(initCY) {}
  ZARSize(tagPOINT point) : cx(point.x), cy(point.y) {}
  ZARSize(tagSIZE size) : cx(size.cx), cy(size.cy) {}
  ZARSize(ZARPoint point) : cx(point.x), cy(point.y) {}
  // Packed like a mouse message's point: cx in the low 16 bits, cy in the next 16, each signed.
  explicit ZARSize(unsigned long packed)
      : cx(zar::geometry::PackedLow(packed)), cy(zar::geometry::PackedHigh(packed)) {}

  ZARSize& operator+=(ZARSize size) {
    cx = zar::geometry::WrapAdd(cx, size.cx);
    cy = zar::geometry::WrapAdd(cy, size.cy);
    return *this;
  }
  ZARSize& operator-=(ZARSize size) {
    cx = zar::geometry::WrapSub(cx, size.cx);
    cy = zar::geometry::WrapSub(cy, size.cy);
    return *this;
  }
  ZARSize operator+(ZARSize size) const { return ZARSize(*this) += size; }
  ZARSize operator-(ZARSize size) const { return ZARSize(*this) -= size; }
  // The point (cx + x, cy + y) and the point (cx - x, cy - y).
  ZARPoint operator+(ZARPoint point) const {
    return ZARPoint(zar::geometry::WrapAdd(cx, point.x), zar::geometry::WrapAdd(cy, point.y));
  }
  ZARPoint operator-(ZARPoint point) const {
    return ZARPoint(zar::geometry::WrapSub(cx, point.x), zar::geometry::WrapSub(cy, point.y));
  }
  ZARSize operator-() const {
    return ZARSize(zar::geometry::WrapNeg(cx), zar::geometry::WrapNeg(cy));
  }

  bool operator==(ZARSize size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(ZARSize size) const { return !(*this == size); }

  operator ZARPoint() const { return ZARPoint(cx, cy); }
  operator CSize() const { return CSize(cx, cy); }

  // A copy of the rectangle moved by (cx, cy), or by (-cx, -cy); a null pointer stands for the
  // null rectangle.
  inline ZARRect operator+(const ZARRect* rect) const;
  inline ZARRect operator-(const ZARRect* rect) const;
};

#include "foundation/ZARRect.h"  // completes the family
