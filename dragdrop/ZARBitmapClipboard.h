// The bitmap clipboard: 8-bit grey-scale images as a device-independent bitmap (a 40-byte
// header, a 256-entry grey colour table, then the rows, each padded to whole 4-byte units).
//
// The caller's pixels are rows of `width` bytes, one after the other; reading and writing stay
// within width × height bytes, and the padding of the rows on the clipboard is zero.
#pragma once

#include "dragdrop/ZARClipboard.h"
#include "dragdrop/ZARClipboardFormat.h"

class ZARBitmapClipboard : public ZARClipboard {
 public:
  static ZARBitmapClipboardFormat cfBitmap;

  ZARBitmapClipboard();

  // Rows in the caller's order (the first row stored is the image's bottom row); the row size
  // on the clipboard follows the bits per pixel. False for sizes or depths of no image, a short
  // write, or when the clipboard refuses the block.
  bool SetGrayScaleData(int width, int height, unsigned char* pixels, int bitsPerPixel);
  // Only an image of exactly this size and depth, one plane and no compression is read. False
  // without one, or when its data end early.
  bool GetGrayScaleData(int width, int height, unsigned char* buffer, int bitsPerPixel);
  // Tells nothing: false, without filling anything.
  bool GetBitmapInfo(int* width, int* height, int* bitsPerPixel);
};
