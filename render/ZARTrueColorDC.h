// ZARTrueColorDC: the library's software drawing surface, a rectangle of 32-bit pixels in memory
// (blue, green, red and a fourth byte; rows stored bottom-up) with solid and graded fills, lines,
// an anti-aliased line, outlines, a soft drop shadow, the highlighted and disabled looks, copies
// between surfaces, and the copy of its pixels to a platform device context.
//
// Every operation keeps inside the surface whatever coordinates it is given: rectangles are
// clipped, points clamped as each operation describes, and pixels that would land outside either
// surface of a copy are skipped. A surface whose buffer could not be allocated is 0 x 0 and draws
// nothing.
#pragma once

#include "foundation/CLR.h"
#include "foundation/ZARRect.h"
#include "platform/win/types.h"

class CWnd;
class ZARDialog;
class ZARFont;
class ZARPicture;

class ZARTrueColorDC {
 public:
  // How a copy renders its source pixels; any other value copies nothing (every int is a value
  // of the type, so such a value is well defined).
  enum ECopyPictureType : int {
    CopyNormal = 0,       // unchanged, whole 4-byte pixels
    CopyHighlighted = 1,  // each channel through the highlight table
    CopyDisabled = 2,     // a greyed, faded look through the disable table
  };

  // Wraps the dialog's window-sized pixel buffer for one paint; the buffer stays the dialog's.
  // Defined with the dialog, which knows its buffer and window rectangle, in terms of the
  // wrapping constructor below.
  explicit ZARTrueColorDC(ZARDialog* dialog);
  // Wraps a buffer of width x height pixels laid out as a surface (4 x width bytes per line,
  // bottom row first) without owning it. Non-positive sizes give an empty surface.
  ZARTrueColorDC(unsigned char* pixels, int width, int height);
  // An off-screen surface of the rectangle's size, owning its zero-filled buffer. An empty or
  // inverted rectangle, or a buffer that cannot be had, gives an empty surface.
  explicit ZARTrueColorDC(const ZARRect* rect);
  ~ZARTrueColorDC();

  // Two surfaces never share an owned buffer.
  ZARTrueColorDC(const ZARTrueColorDC&) = delete;
  // Copies the other surface's pixels into this one when both have the same width and height;
  // otherwise nothing changes. The fields are never changed.
  ZARTrueColorDC& operator=(const ZARTrueColorDC& other);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetLargeurLigne() const { return m_bytesPerLine; }
  // The first byte of the bottom row, where all addressing starts.
  unsigned char* GetDisplayBytes() const { return m_origin; }
  // The pixel at column x of row y (row 0 at the top); the caller keeps (x, y) inside. Null for
  // an empty surface.
  unsigned char* GetDisplayBytes(int x, int y) const {
    if (!m_origin) return nullptr;
    return m_origin +
           (static_cast<long long>(m_height) - y - 1) * static_cast<long long>(m_bytesPerLine) +
           4LL * x;
  }

  // Fills the highlight and disable tables; the application object calls it once at start-up.
  // The tables are also complete before any first use without it.
  static void InitColorTables();
  // Each channel c through the highlight table: H[c].
  static CLR HiglightedColor(const CLR& c);
  // Each channel c through the disable table: D[c] (channel by channel, no grey value).
  static CLR DisabledColor(const CLR& c);

  // Solid fill of the rectangle clipped to the surface; the fourth byte becomes 0.
  void FillRect(const ZARRect* rect, const CLR& c);
  // A left-to-right blend over the fill rectangle (clipped to the surface) whose span is the
  // gradation rectangle g (not clipped); the last column of g just misses the end colour.
  void FillRectHorizontalGradation(const ZARRect* g, const ZARRect* fill, const CLR& from,
                                   const CLR& to);
  // A diagonal blend: the start colour at g's top-left, the end colour at its bottom-right.
  void FillRectTopLeftToBottomRightGradation(const ZARRect* g, const ZARRect* fill, const CLR& from,
                                             const CLR& to);

  // One pixel; the point is clamped to the surface, so it always draws.
  void DrawPixel(const ZARPoint& p, const CLR& c);
  // Adds each channel of c, read as a signed 8-bit number, to the pixel, saturating at 0 and 255.
  void DrawPixelRelative(const ZARPoint& p, const CLR& c);
  // One-pixel lines from a start point with a signed length (negative: towards smaller x or y).
  void DrawHorizontalLine(const ZARPoint& p, int length, const CLR& c);
  void DrawVerticalLine(const ZARPoint& p, int length, const CLR& c);
  void DrawHorizontalLineRelative(const ZARPoint& p, int length, const CLR& c);
  void DrawVerticalLineRelative(const ZARPoint& p, int length, const CLR& c);
  // Anti-aliased line from p1 towards p2 (p2 itself is not drawn).
  void DrawLine(const ZARPoint& p1, const ZARPoint& p2, const CLR& c);
  // One-pixel outline of the rectangle.
  void DrawRect(const ZARRect& r, const CLR& c);
  // Soft drop shadow of `size` pixels to the right of and below `rect`, darkening by up to
  // `intensity` (0..1); `clip` (may be null) limits it.
  void DrawShadow(const ZARRect* rect, const ZARRect* clip, int size, float intensity);

  // Copies what the screen shows under the rectangle (client coordinates of the window) into the
  // same rectangle of this surface. The point is accepted and ignored. A null window reads the
  // rectangle as screen coordinates.
  void GetBackground(HWND wnd, const ZARRect* rect, ZARPoint* unused);
  void GetBackground(CWnd* wnd, const ZARRect* rect, ZARPoint* unused);
  // Copies a rectangle of this surface (null: all of it) into the destination rectangle of the
  // other surface, the two aligned at their bottom rows.
  void BlitToTrueColor(ZARTrueColorDC* dest, const ZARRect* destRect, const ZARRect* srcRect,
                       ECopyPictureType type);
  // Copies the rectangle of this surface (null: all of it) to the device context, its top-left
  // landing at (x + left, y + top).
  void SetToDevice(HDC dc, const ZARRect* rect, int x, int y);
  // Pictures drawn onto the surface (render/PictureDraw.h gives the arithmetic of each).
  void CopyPicture(const ZARPicture* picture, const ZARRect* rect, ECopyPictureType type,
                   const ZARPoint* visible = nullptr);
  void CopyPictureAlpha(const ZARPicture* picture, const ZARRect* rect, float opacity,
                        ECopyPictureType type, const ZARPoint* visible = nullptr);
  void CopyAlphaOnlyColors(const ZARPicture* picture, const ZARRect* rect, const CLR& colour,
                           const ZARPoint* visible = nullptr);
  void ExtrudePictureHorizontally(const ZARPicture* picture, const ZARRect* rect,
                                  ECopyPictureType type, const ZARPoint* visible = nullptr);
  void ExtrudePictureHorizontallyAlpha(const ZARPicture* picture, const ZARRect* rect,
                                       float opacity, ECopyPictureType type,
                                       const ZARPoint* visible = nullptr);
  void ExtrudePictureVertically(const ZARPicture* picture, const ZARRect* rect,
                                ECopyPictureType type, const ZARPoint* visible = nullptr);
  void ExtrudePictureVerticallyAlpha(const ZARPicture* picture, const ZARRect* rect,
                                     float opacity, ECopyPictureType type,
                                     const ZARPoint* visible = nullptr);
  // Draws text in a font into the rectangle with the alignment and blending flags; returns the
  // width drawn (render/TextOutput.h tells the flags).
  int TextOutA(const ZARFont* font, const ZARRect* rect, const unsigned short* text, int flags,
               const CLR& colour, float intensity);

 private:
  unsigned char* m_buffer = nullptr;  // released on destruction when owned
  unsigned char* m_origin = nullptr;  // first byte of the bottom row
  int m_bytesPerLine = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_ownsBuffer = false;
};
