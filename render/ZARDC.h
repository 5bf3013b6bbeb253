// ZARDC and ZARPaintDC: scoped access to a window's device context. ZARDC holds the window's
// device context for drawing outside a paint message and gives it back when it goes; ZARPaintDC
// runs one paint cycle of the window (begun on construction, ended on destruction) and holds
// the paint rectangle the platform handed out.
//
// Neither can be copied: a copy would give the context back, or end the paint cycle, a second
// time.
#pragma once

#include "foundation/ZARRect.h"
#include "platform/win/types.h"

class CWnd;

class ZARDC {
 public:
  // The window's device context; a window without a platform window gives a null handle.
  explicit ZARDC(CWnd* wnd);
  virtual ~ZARDC();
  ZARDC(const ZARDC&) = delete;
  ZARDC& operator=(const ZARDC&) = delete;

  virtual HDC GetDC() { return m_hDC; }

 protected:
  // For ZARPaintDC, which obtains its handle from the paint cycle instead.
  ZARDC(CWnd* wnd, HDC dc) : m_hDC(dc), m_pWnd(wnd) {}

  HDC m_hDC = nullptr;
  CWnd* m_pWnd = nullptr;
};

class ZARPaintDC : public ZARDC {
 public:
  // Begins the window's paint cycle; the handle is the paint structure's device context.
  explicit ZARPaintDC(CWnd* wnd);
  // Ends the paint cycle and clears the handle.
  ~ZARPaintDC() override;

  // The paint rectangle of the cycle, in client coordinates (empty when nothing was invalid).
  void GetUpdateRect(ZARRect* rect) const;

 private:
  PAINTSTRUCT m_paint{};
};
