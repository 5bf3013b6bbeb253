// The picture operations of the drawing surface: a picture drawn into a ZARTrueColorDC by a
// straight copy, a copy under a global opacity, a coloured fill through a mask picture, or an
// extrusion that stretches one column or one row of the picture across a rectangle.
//
// Every operation takes the surface, the picture, the rectangle R of the surface where the
// picture is anchored and an optional point P, the top-left of the visible part measured from
// the picture's own top-left (a painter that repaints a clip rectangle C of a picture anchored
// at A passes R = (A.x, A.y, C.right, C.bottom) and P = (C.left - A.x, C.top - A.y)).
//  - With P, picture pixel (px, py) lands on surface pixel (R.left + px, R.top + py); only pixels
//    with px >= P.x and py >= P.y, inside the picture, the surface and R are drawn.
//  - Without P the drawn area starts at (max(R.left, 0), max(R.top, 0)), ends at R's right and
//    bottom or the surface's edge, and is at most the picture's size; the picture's column 0
//    lands on its first column and the picture's bottom row on its last row.
//  - An extrusion limits by the picture only the dimension it does not repeat in; P shifts the
//    source rows (horizontal) or columns (vertical), and in the repeated dimension it only moves
//    where the visible part starts, so that a repaint of a clip stays inside the clip.
// Nothing is drawn outside the surface, whatever R and P are. A picture that failed to load, a
// null picture or rectangle, or a copy type the surface does not know draw nothing; so does a
// mask picture for every operation but CopyAlphaOnlyColors, and any other picture for that one.
#pragma once

#include "foundation/CLR.h"
#include "foundation/ZARRect.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

namespace zar::render {

using ECopyPictureType = ZARTrueColorDC::ECopyPictureType;

// The picture. Plain pictures: whole pixels for CopyNormal, the highlighted or disabled look of
// the colour channels otherwise. With transparency a: a = 0 copies as plain (the whole pixel for
// CopyNormal), 0 < a < 255 gives (c (255 - a) + d a) >> 8 per colour channel, a = 255 leaves
// the surface. Additive pictures add their signed colour bytes with saturation, whatever the
// copy type.
void CopyPicture(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                 ECopyPictureType type, const ZARPoint* visible = nullptr);
// The picture mixed with the surface by a global opacity o = trunc(opacity x 255), the opacity
// taken within 0..1. Plain: (c o + d (255 - o)) >> 8, and nothing at o = 0. With transparency: w = 255 -
// (((255 - a) o) >> 8), and where w < 255, (c (255 - w) + d w) >> 8. Additive: clamp((s (255 - o)
// + d 256) >> 8). Only colour channels change.
void CopyPictureAlpha(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                      float opacity, ECopyPictureType type, const ZARPoint* visible = nullptr);
// The colour, through a mask picture (one byte m per pixel): m = 0 sets the pixel to the colour
// with a zero fourth byte, 0 < m < 255 gives (d m + colour (255 - m)) >> 8, m = 255 leaves it.
void CopyAlphaOnlyColors(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                         const CLR& colour, const ZARPoint* visible = nullptr);
// Column 0 of each picture row, colour and transparency, repeated across R's width. The
// extrusions write colour channels only.
void ExtrudePictureHorizontally(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                                ECopyPictureType type, const ZARPoint* visible = nullptr);
void ExtrudePictureHorizontallyAlpha(ZARTrueColorDC& dc, const ZARPicture* picture,
                                     const ZARRect* rect, float opacity, ECopyPictureType type,
                                     const ZARPoint* visible = nullptr);
// The picture's bottom row repeated down R's height: each column its own colour, every column
// the transparency of the row's first pixel.
void ExtrudePictureVertically(ZARTrueColorDC& dc, const ZARPicture* picture, const ZARRect* rect,
                              ECopyPictureType type, const ZARPoint* visible = nullptr);
void ExtrudePictureVerticallyAlpha(ZARTrueColorDC& dc, const ZARPicture* picture,
                                   const ZARRect* rect, float opacity, ECopyPictureType type,
                                   const ZARPoint* visible = nullptr);

}  // namespace zar::render
