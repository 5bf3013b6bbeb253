// Shared by the OpenGL window's tests on both drivers: whether the driver renders GL at all.
#pragma once

#include "platform/win/gdi.h"
#include "platform/win/gl.h"

namespace zar::gltest {

// Whether a double-buffered RGBA format with a depth buffer can be had on the window's device
// context.
inline bool PixelFormatAvailable(HWND hwnd) {
  HDC dc = ::GetDC(hwnd);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  const bool available = ChoosePixelFormat(dc, &pfd) != 0;
  ::ReleaseDC(hwnd, dc);
  return available;
}

}  // namespace zar::gltest
