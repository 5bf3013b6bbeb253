// ZARPoint: an integer pixel position. A plain value: no virtual operations, no allocation.
// Arithmetic wraps around at the 32-bit limits as the platform's points do (never undefined
// behaviour). ZARPoint, ZARSize and ZARRect form one family; including any of the three headers
// makes all three complete.
#pragma once

#include <cstdint>

#include "platform/afx/CPoint.h"
#include "platform/win/types.h"

class ZARSize;
class ZARRect;

namespace zar::geometry {
// Two's-complement arithmetic on 32-bit coordinates.
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int WrapNeg(int a) { return static_cast<int>(0u - static_cast<uint32_t>(a)); }
// One half of a packed coordinate pair: 16 bits read as a signed number.
inline int PackedLow(unsigned long packed) {
  return static_cast<int16_t>(static_cast<uint16_t>(packed & 0xFFFFu));
}
inline int PackedHigh(unsigned long packed) {
  return static_cast<int16_t>(static_cast<uint16_t>((packed >> 16) & 0xFFFFu));
}
}  // namespace zar::geometry

class ZARPoint {
 public:
  int x;
  int y;

  // Leaves the fields unset, like the platform's point.
  ZARPoint() = default;
  ZARPoint(int initX, int initY) : x(initX), y(initY) {}
  ZARPoint(tagPOINT point) : x(point.x), y(point.y) {}
  // Explicit: ZARSize converts to a point through its own operator ZARPoint.
  explicit inline ZARPoint(ZARSize size);
  // A point packed as mouse messages pack it: x in the low 16 bits, y in the next 16, each a
  // signed 16-bit number. Only the low 32 bits count, whatever the width of unsigned long.
  explicit ZARPoint(unsigned long packed)
      : x(zar::geometry::PackedLow(packed)), y(zar::geometry::PackedHigh(packed)) {}

  void Offset(int dx, int dy) {
    x = zar::geometry::WrapAdd(x, dx);
    y = zar::geometry::WrapAdd(y, dy);
  }
  void Offset(const ZARPoint* point) {
    if (point) Offset(point->x, point->y);
  }
  inline void Offset(const ZARSize* size);

  ZARPoint& operator+=(ZARPoint point) {
    Offset(point.x, point.y);
    return *this;
  }
  inline ZARPoint& operator+=(ZARSize size);
  ZARPoint& operator-=(ZARPoint point) {
    Offset(zar::geometry::WrapNeg(point.x), zar::geometry::WrapNeg(point.y));
    return *this;
  }
  inline ZARPoint& operator-=(ZARSize size);

  ZARPoint operator+(ZARPoint point) const { return ZARPoint(*this) += point; }
  inline ZARPoint operator+(ZARSize size) const;
  ZARPoint operator-(ZARPoint point) const { return ZARPoint(*this) -= point; }
  inline ZARPoint operator-(ZARSize size) const;
  ZARPoint operator-() const {
    return ZARPoint(zar::geometry::WrapNeg(x), zar::geometry::WrapNeg(y));
  }

  bool operator==(ZARPoint point) const { return x == point.x && y == point.y; }
  bool operator!=(ZARPoint point) const { return !(*this == point); }

  // A copy of the rectangle moved by (x, y), or by (-x, -y); a null pointer stands for the null
  // rectangle.
  inline ZARRect operator+(const ZARRect* rect) const;
  inline ZARRect operator-(const ZARRect* rect) const;

  operator CPoint() const { return CPoint(x, y); }
};

#include "foundation/ZARSize.h"  // completes the family (ZARSize, then ZARRect)
