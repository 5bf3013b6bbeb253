// ZAROpenGLWnd: the one window of the library that is not drawn in software. Its client area
// belongs to OpenGL: the window gets its pixel format once, after creation, and a rendering
// context, which is made anew at each change of size (with the viewport set to the new client
// area); the host draws by overriding RenderGL, which the paint cycle calls with the context
// current. ZARGLPaintDC is that paint cycle's device context.
//
// GL functions beyond the two the library calls itself (glFinish, glViewport) come from
// wglGetProcAddress (platform/win/gl.h) while the context is current, so a host draws with the
// renderer of whichever driver runs.
#pragma once

#include "render/ZARDC.h"
#include "window/ZARWnd.h"

class ZAROpenGLWnd;

class ZARGLPaintDC : public ZARPaintDC {
 public:
  // Begins the paint cycle and makes the window's context current on it.
  explicit ZARGLPaintDC(ZAROpenGLWnd* wnd);
  // Finishes the drawing; a double-buffered window's back buffer is shown and the whole window
  // validated; no context is current afterwards; the paint cycle ends.
  ~ZARGLPaintDC() override;

 private:
  ZAROpenGLWnd* m_pGLWnd;
};

class ZAROpenGLWnd : public ZARWnd {
 public:
  enum { kDoubleBuffer = 0x1 };  // of the pixel flags (PFD_DOUBLEBUFFER)

  // Parent and help context, as the window base; no context yet.
  ZAROpenGLWnd(ZARWnd* parent, int helpContext);
  // Deletes the context, which DestroyWindow run from the base's destructor could not reach.
  ~ZAROpenGLWnd() override;
  ZAROpenGLWnd(const ZAROpenGLWnd&) = delete;
  ZAROpenGLWnd& operator=(const ZAROpenGLWnd&) = delete;

  using ZARWnd::Create;
  // Releases and deletes the context, then the window base's handler.
  bool OnZARDestroyWindow() override;
  // Sides below 1 become 1. A change of size makes a new context for the new size (viewport
  // set); a move or a call without a size keeps the context.
  bool SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags) override;
  // The paint cycle: RenderGL inside a ZARGLPaintDC.
  void UpdateWindow() override;

  // The window's own slots, in order.
  // Parent, name, style, pixel flags (kDoubleBuffer, other PFD_ flags), rectangle. The window
  // with the style plus WS_CLIPSIBLINGS and WS_CLIPCHILDREN, its pixel format and a context;
  // false when the window could not be made, or (with the message box "OpenGL initialisation
  // failed...") when the pixel format cannot be had.
  virtual bool Create(ZARWnd* parent, const char* name, int style, int pixelFlags,
                      const ZARRect& rect);
  // The host's drawing; the context is current.
  virtual void RenderGL() = 0;

  HGLRC GetHGLRC() const { return m_hGLRC; }
  bool IsDoubleBuffered() const { return m_bDoubleBuffer; }

 protected:
  // A descriptor of the pixel flags plus PFD_SUPPORT_OPENGL, RGBA, 32 colour and 32 depth bits,
  // chosen and set on the device context; false when either fails.
  virtual bool SetHDCPixelFormat(HDC dc, int pixelFlags);

 private:
  void DeleteContext();

  HGLRC m_hGLRC = nullptr;
  bool m_bDoubleBuffer = false;
};
