// What the painters of the passive controls share: the guard on rectangles read from a file,
// the text-output flags of an alignment, and the pieces they put together from fixed pictures
// (a picture loaded for one paint, drawn at a point, or extruded over a rectangle).
#pragma once

#include <memory>

#include "foundation/ZARRect.h"
#include "render/PictureDraw.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

namespace zar::paint {

// Coordinates beyond this lie outside every dialog's buffer (at most 16384 pixels a side); a
// rectangle read from a file that reaches them is not painted, so the painters' arithmetic
// (a corner's size added to an edge, a title's width to its position) cannot overflow.
constexpr int kMaxCoordinate = 1 << 20;

inline bool IsPaintable(const ZARRect& r) {
  for (int v : {r.left, r.top, r.right, r.bottom})
    if (v < -kMaxCoordinate || v > kMaxCoordinate) return false;
  return true;
}

// Alignments 0 (left), 1 (centred) and 2 (right) are the text output's flags; any other value,
// which only a program can set, draws left-aligned rather than as other flags of the output.
inline int AlignFlags(int align) { return align >= 0 && align <= 2 ? align : 0; }

// Part 0 of a fixed picture, the skin's shared copy. A picture the file does not hold is the
// placeholder, 1 x 1, which draws nothing.
class Piece {
 public:
  explicit Piece(int number) : m_shared(ZARPicture::Shared(static_cast<unsigned>(number), 0)) {}
  int w() const { return m_picture.GetWidth(); }
  int h() const { return m_picture.GetHeight(); }
  const ZARPicture* get() const { return &m_picture; }

  // The picture with its top-left at (x, y).
  void At(ZARTrueColorDC* dc, int x, int y) const {
    const ZARRect r(x, y, x + w(), y + h());
    zar::render::CopyPicture(*dc, &m_picture, &r, ZARTrueColorDC::CopyNormal);
  }
  void Across(ZARTrueColorDC* dc, const ZARRect& r) const {
    zar::render::ExtrudePictureHorizontally(*dc, &m_picture, &r, ZARTrueColorDC::CopyNormal);
  }
  void Down(ZARTrueColorDC* dc, const ZARRect& r) const {
    zar::render::ExtrudePictureVertically(*dc, &m_picture, &r, ZARTrueColorDC::CopyNormal);
  }

 private:
  std::shared_ptr<const ZARPicture> m_shared;
  const ZARPicture& m_picture = *m_shared;
};

// The sunken frame of six one-pixel relative lines (each channel a signed amount added to the
// surface) that the framed controls draw around their rectangle r: two shaded rows and columns
// at the top and left, one lighter row and column at the bottom and right.
inline void SunkenFrame(ZARTrueColorDC* dc, const ZARRect& r) {
  const int width = r.right - r.left - 3, height = r.bottom - r.top;
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.top + 1), width, CLR(221, 221, 231));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.top), width, CLR(246, 245, 248));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left + 2, r.bottom - 1), width, CLR(29, 27, 15));
  dc->DrawVerticalLineRelative(ZARPoint(r.left, r.top + 1), height - 2, CLR(246, 245, 248));
  dc->DrawVerticalLineRelative(ZARPoint(r.left + 1, r.top + 2), height - 4, CLR(221, 221, 230));
  dc->DrawVerticalLineRelative(ZARPoint(r.right - 1, r.top + 1), height - 2, CLR(29, 26, 15));
}

}  // namespace zar::paint
