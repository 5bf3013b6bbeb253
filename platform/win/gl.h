// OpenGL on a window: the pixel format of a window's device context, rendering contexts made
// current on it, buffer swaps, and the few GL calls the library makes itself. Core keeps the
// surfaces and contexts; the driver renders (X11: GLX on a child window of the top-level window;
// headless: an off-screen renderer whose pixels core copies into the window's backing store at
// each swap, or at glFinish for a single-buffered window, so a test reads them like any other
// pixels). A driver without OpenGL refuses every pixel format.
//
// A host draws with GL functions it obtains from wglGetProcAddress while a context is current:
// the functions of the renderer in use, whichever driver runs.
#pragma once

#include "platform/win/types.h"

struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
  BYTE cAlphaBits, cAlphaShift;
  BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
typedef tagPIXELFORMATDESCRIPTOR PIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes");

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

typedef void (*PROC)();

// The format index that fits the descriptor best (1 is the only one), 0 when the driver has none:
// no OpenGL, no PFD_SUPPORT_OPENGL, colour-index pixels, stereo, or GDI or bitmap drawing asked.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the device context's window that format, once: a second call, a window DC of another
// format or a DC of no window fails (FALSE).
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// A context for the device context's window, whose pixel format is set; null otherwise.
HGLRC wglCreateContext(HDC dc);
// Makes the context current on the device context's window (sized to its client area now);
// null for both makes none current. FALSE for a stale context or a window it was not made for.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
// A GL function of the renderer the current context belongs to; null without one.
PROC wglGetProcAddress(const char* name);
// Shows the back buffer of the device context's window (the current context's pixels).
BOOL SwapBuffers(HDC dc);

// The GL calls the library makes; they act on the current context and do nothing without one.
void glFinish();
void glViewport(int x, int y, int width, int height);

// A few fixed-function GL 1.1 calls for a host's simple scenes (the demo's cube), looked up in
// the current context's renderer like the two above, and likewise doing nothing without one.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_QUADS 0x0007
#define GL_TRIANGLES 0x0004
#define GL_DEPTH_TEST 0x0B71
#define GL_CULL_FACE 0x0B44
#define GL_VIEWPORT 0x0BA2
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

void glClearColor(float red, float green, float blue, float alpha);
void glClear(unsigned mask);
void glEnable(unsigned capability);
void glDisable(unsigned capability);
void glGetIntegerv(unsigned name, int* values);
void glMatrixMode(unsigned mode);
void glLoadIdentity();
void glFrustum(double left, double right, double bottom, double top, double zNear, double zFar);
void glTranslatef(float x, float y, float z);
// A column-major 4 x 4 matrix, as GL keeps them.
void glMultMatrixf(const float* matrix);
void glBegin(unsigned mode);
void glEnd();
void glColor3f(float red, float green, float blue);
void glVertex3f(float x, float y, float z);
