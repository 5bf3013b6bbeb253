#include "render/ZAROpenGLWnd.h"

#include "platform/win/constants.h"
#include "platform/win/gl.h"
#include "platform/win/window.h"
#include "window/ZARMessageBox.h"

namespace {

constexpr int kClipStyles = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x06000000

const unsigned short* W(const char16_t* text) {
  return reinterpret_cast<const unsigned short*>(text);
}

}  // namespace

ZARGLPaintDC::ZARGLPaintDC(ZAROpenGLWnd* wnd) : ZARPaintDC(wnd), m_pGLWnd(wnd) {
  if (m_hDC && wnd) wglMakeCurrent(m_hDC, wnd->GetHGLRC());
}

ZARGLPaintDC::~ZARGLPaintDC() {
  glFinish();
  if (m_pGLWnd && m_pGLWnd->IsDoubleBuffered() && m_hDC) {
    SwapBuffers(m_hDC);
    ::ValidateRect(m_pGLWnd->GetSafeHwnd(), nullptr);
  }
  wglMakeCurrent(nullptr, nullptr);
}

ZAROpenGLWnd::ZAROpenGLWnd(ZARWnd* parent, int helpContext) : ZARWnd(parent, helpContext) {}

ZAROpenGLWnd::~ZAROpenGLWnd() { DeleteContext(); }

void ZAROpenGLWnd::DeleteContext() {
  if (!m_hGLRC) return;
  if (wglGetCurrentContext() == m_hGLRC) wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(m_hGLRC);
  m_hGLRC = nullptr;
}

bool ZAROpenGLWnd::Create(ZARWnd* parent, const char* name, int style, int pixelFlags,
                          const ZARRect& rect) {
  // Without a window there is no device context of it: the screen's must not get a format.
  if (!ZARWnd::Create(parent, name, style | kClipStyles, rect) || !m_hWnd) return false;
  ZARDC dc(this);
  if (!SetHDCPixelFormat(dc.GetDC(), pixelFlags)) {
    ZARMessageBox(parent, W(u"OpenGL initialisation failed..."), W(u"Error"),
                  MB_OK | MB_ICONERROR);
    return false;
  }
  m_bDoubleBuffer = (pixelFlags & kDoubleBuffer) != 0;
  m_hGLRC = wglCreateContext(dc.GetDC());
  return true;
}

bool ZAROpenGLWnd::SetHDCPixelFormat(HDC dc, int pixelFlags) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = static_cast<DWORD>(pixelFlags) | PFD_SUPPORT_OPENGL;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  const int format = ChoosePixelFormat(dc, &pfd);
  return format != 0 && SetPixelFormat(dc, format, &pfd);
}

bool ZAROpenGLWnd::SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy,
                                int flags) {
  if (cx < 1) cx = 1;
  if (cy < 1) cy = 1;
  bool resized = false;
  if (m_hWnd && !(flags & SWP_NOSIZE)) {
    ZARRect window;
    GetWindowRect(&window);
    resized = cx != window.Width() || cy != window.Height();
  }
  if (resized) DeleteContext();
  const bool result = ZARWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  if (resized && m_hWnd) {
    ZARDC dc(this);
    m_hGLRC = wglCreateContext(dc.GetDC());
    if (m_hGLRC && wglMakeCurrent(dc.GetDC(), m_hGLRC)) {
      ZARRect client;
      GetClientRect(&client);
      glViewport(0, 0, client.Width(), client.Height());
      wglMakeCurrent(nullptr, nullptr);
    }
  }
  return result;
}

void ZAROpenGLWnd::UpdateWindow() {
  ZARGLPaintDC dc(this);
  RenderGL();
}

bool ZAROpenGLWnd::OnZARDestroyWindow() {
  wglMakeCurrent(nullptr, nullptr);
  DeleteContext();
  return ZARWnd::OnZARDestroyWindow();
}
