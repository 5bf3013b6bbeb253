// The rectangle operations that combine or scale rectangles.
#include "foundation/ZARRect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

bool ZARRect::IntersectRect(const ZARRect* a, const ZARRect* b) {
  if (!a || !b) return false;
  const ZARRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                  std::min(a->right, b->right), std::min(a->bottom, b->bottom));
  if (r.left > r.right || r.top > r.bottom) {
    SetRectEmpty();
    return false;
  }
  *this = r;
  return true;
}

ZARRect ZARRect::operator|(const ZARRect& r) const {
  return ZARRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                 std::max(bottom, r.bottom));
}

bool ZARRect::UnionRect(const ZARRect* a, const ZARRect* b) {
  if (!a || !b) return false;
  if (a->IsRectNull())
    *this = *b;
  else if (b->IsRectNull())
    *this = *a;
  else
    *this = *a | *b;
  return left < right && top < bottom;
}

namespace {
// trunc(float(wrap32(c * num)) / den), kept inside the int range.
int ScaleCoordinate(int c, int num, int den) {
  const auto product = static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<int64_t>(c) * static_cast<int64_t>(num)));
  const float q = static_cast<float>(product) / static_cast<float>(den);
  // 2^31 is the first float above the int range; -2^31 is representable.
  if (q >= 2147483648.0f) return INT_MAX;
  if (q < -2147483648.0f) return INT_MIN;
  return static_cast<int>(q);
}
}  // namespace

ZARRect ZARRect::MulDiv(int num, int den) const {
  if (den == 0) return *this;
  return ZARRect(ScaleCoordinate(left, num, den), ScaleCoordinate(top, num, den),
                 ScaleCoordinate(right, num, den), ScaleCoordinate(bottom, num, den));
}

bool ZARRect::SubtractRect(const ZARRect* a, const ZARRect* b) {
  if (!a || !b) return false;
  const ZARRect src = *a;
  const ZARRect cut = *b;
  if (src.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  // The area of src that cut covers; a mere touch covers nothing.
  const ZARRect covered(std::max(src.left, cut.left), std::max(src.top, cut.top),
                        std::min(src.right, cut.right), std::min(src.bottom, cut.bottom));
  *this = src;
  if (covered.IsRectEmpty()) return true;
  if (covered == src) {
    SetRectEmpty();
    return false;
  }
  // Only a band across the whole height or width, at one end of src, can be taken away and
  // still leave a rectangle.
  if (covered.top == src.top && covered.bottom == src.bottom) {
    if (covered.left == src.left)
      left = covered.right;
    else if (covered.right == src.right)
      right = covered.left;
  } else if (covered.left == src.left && covered.right == src.right) {
    if (covered.top == src.top)
      top = covered.bottom;
    else if (covered.bottom == src.bottom)
      bottom = covered.top;
  }
  return true;
}
