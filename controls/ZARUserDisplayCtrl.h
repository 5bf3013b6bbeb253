// ZARUserDisplayCtrl: a framed area whose pixels the host draws. The control owns an off-screen
// surface of its display area's size; the host draws into GetUserDisplayDC() (coordinates from
// the area's top-left) and calls MarkForRedraw() to have it shown. The surface is copied
// highlighted while the pointer is over an enabled display that highlights on hover, dimmed
// when the display is disabled.
//
// The display area is the control's rectangle inset by 2 at the left and top and by 1 at the
// right and bottom. Every change of size replaces the surface (its drawing is lost); a move
// keeps it. A surface that could not be allocated is null: nothing is copied then.
//
// A display owns its surface alone, so it is not copied.
#pragma once

#include <cstdio>
#include <memory>

#include "controls/ZARControl.h"
#include "controls/ZARMouseHoverHelper.h"

class ZARTrueColorDC;

class ZARUserDisplayCtrl : public ZARControl, public ZARMouseHoverHelper {
 public:
  // The record's style bit that turns the hover highlight off.
  static constexpr int StyleNoHoverHighlight = 0x1000;

  // Dialog, identifier, rectangle, highlight on hover, font index, text alignment; style 0.
  ZARUserDisplayCtrl(ZARDialog* dialog, int id, const ZARRect& rect, bool highlightOnHover,
                     int fontIndex, int textAlign);
  // The common record and nothing of its own.
  ZARUserDisplayCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old control's place.
  explicit ZARUserDisplayCtrl(ZARControl* old);
  ZARUserDisplayCtrl(const ZARUserDisplayCtrl&) = delete;
  ZARUserDisplayCtrl& operator=(const ZARUserDisplayCtrl&) = delete;
  ~ZARUserDisplayCtrl() override;

  // Record type 18; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // A new surface when the size changed.
  void SetControlPos(int x, int y, int width, int height, int flags) override;
  // Drops the hover highlight.
  void OnKillFocus() override;
  // Notification 3, then the button-up handling.
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  bool HandlesFocus() const override { return m_bVisible && m_bEnabled; }
  bool IsCommandControl() const override { return true; }

  virtual void PaintFrame(ZARTrueColorDC* dc);
  virtual void GetUserDisplayRect(ZARRect* rect) const;
  // Null when the surface could not be allocated.
  virtual ZARTrueColorDC* GetUserDisplayDC() const { return m_pDisplay.get(); }

  // Sizes the control so that its display area is as large as the rectangle, keeping its place.
  void SetUserDisplayRect(const ZARRect* rect);
  bool HighlightsOnHover() const { return m_bHighlightOnHover; }

 private:
  void AllocateSurface();

  bool m_bHighlightOnHover = true;
  std::unique_ptr<ZARTrueColorDC> m_pDisplay;
};
