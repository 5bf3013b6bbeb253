// ZARPicture: one image of the application's picture file (.zrb), loaded by picture number and
// part number, and drawn into a ZARTrueColorDC by the surface's picture operations
// (render/PictureDraw.h) or straight to a device context.
//
// A picture owns its bits: height x bytes-per-line bytes, rows stored bottom-up like a surface.
// A 32-bit picture has 4-byte pixels (blue, green, red and a fourth byte); a mask picture has
// one byte per pixel, rows padded to a multiple of 4 bytes. A picture constructed by number is
// the painter's own, read from the file at that moment; painters that only draw the fixed
// pictures of a skin take the shared, read-only copy of Shared() instead.
//
// The picture file is outside input. A picture whose file is missing, whose number has no
// record, or whose record does not fit the file (sizes that are not positive, products that
// overflow, pixels past the end) becomes the 1 x 1 placeholder (flags 0, one part, one zero
// pixel) and is marked as not loaded: it draws nothing.
#pragma once

#include <memory>

#include "foundation/ZARRect.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/win/types.h"

class ZARPicture {
 public:
  // The bits of GetFlags().
  enum EPictureFlags {
    PictureTransparent = 0x1,  // the fourth byte is a transparency: 0 opaque, 255 invisible
    PictureAdditive = 0x2,     // colour bytes are signed amounts added to the surface
    PictureMask = 0x4,         // one byte per pixel: 0 fully coloured, 255 untouched
  };

  // Loads part `part` (0-based) of picture `id` from the current application's picture file,
  // holding ccResource for the whole load.
  ZARPicture(unsigned id, unsigned part);
  // A picture made in memory with zero bits: flags as above, width and height in pixels. Sizes
  // that cannot be held give the placeholder.
  ZARPicture(int flags, int width, int height);
  ~ZARPicture();
  // Pictures are not shared between owners.
  ZARPicture(const ZARPicture&) = delete;
  ZARPicture& operator=(const ZARPicture&) = delete;

  int GetFlags() const { return m_flags; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetNumberOfParts() const { return m_parts; }
  int GetLargeurLigne() const { return m_bytesPerLine; }
  unsigned char* GetBits() const { return m_bits.get(); }
  // False for the placeholder of a failed load, which draws nothing.
  bool IsLoaded() const { return m_loaded; }

  // Bit 1 of `which`: right = left + min(right - left, width); bit 2: bottom = top +
  // min(bottom - top, height). The origin does not move.
  void ClipRectToPictureSize(ZARRect* rect, int which) const;
  // Blends the other picture's bytes into this one, by t in 0..1: t <= 0 changes nothing,
  // t >= 0.996 copies the other; otherwise each byte p becomes (q b + p (256 - b)) >> 8 with
  // b = trunc(t 256). Pictures of different sizes or layouts are left alone.
  void BlendWithPicture(const ZARPicture* other, float t);
  // Rotates the picture in place about its centre by the angle in degrees. Pixels that come
  // from outside the picture become 0xFF bytes. A mask picture is rotated byte by byte.
  void Rotate(float degrees);
  // Draws the rectangle of the picture (null: all of it) to the device context, its top-left
  // at (x + left, y + top). A picture with transparency is first mixed, in its own bits, with
  // the device pixels it will cover. Mask pictures and the placeholder draw nothing.
  void SetToDevice(HDC dc, const ZARRect* rect, int x, int y);

  // A read-only copy of part `part` of picture `id`, decoded once and shared by every painter
  // until the resource set changes: a bounded cache (least recently used pictures go first)
  // that empties itself when the current application is another one. A load that fails is
  // not kept. Never null.
  static std::shared_ptr<const ZARPicture> Shared(unsigned id, unsigned part);
  // Empties that cache; the application calls it whenever it opens its resource set.
  static void ForgetShared();

  // Held by every load: loads may come from several threads, and each one opens and positions
  // its own stream on the shared file.
  static CCriticalSection ccResource;

 private:
  void MakePlaceholder();
  bool Allocate(int flags, int width, int height);

  int m_flags = 0;
  int m_width = 0;
  int m_height = 0;
  int m_parts = 0;
  int m_bytesPerLine = 0;
  std::unique_ptr<unsigned char[]> m_bits;
  bool m_loaded = false;
};
