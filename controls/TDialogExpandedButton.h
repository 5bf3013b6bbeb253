// The strip of an expandable icon button: a small pop-up window that shows every item's icon in
// a cell, over a copy of what the screen shows behind it. The pointer hovers the cells (the
// item's tooltip, a hover notification), and a release over one makes it the button's current
// item and issues it; a release anywhere closes the strip.
//
// Pictures: 107 the strip's left end, 108 its right end, 109 its middle (stretched), 110 the
// first item's cell, 111 the last item's, 112 the others'; the cells' part 1 is the hovered look.
#pragma once

#include <memory>

#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

class ZARExpandableIconButtonCtrl;

class TDialogExpandedButton : public ZARDialog {
 public:
  enum { kLeftEnd = 107, kRightEnd = 108, kMiddle = 109, kFirstCell = 110, kLastCell = 111,
         kCell = 112 };

  TDialogExpandedButton(ZARDialog* parent, int itemCount, int iconPicture,
                        ZARExpandableIconButtonCtrl* owner);
  // Deletes the background surface.
  ~TDialogExpandedButton() override;

  void DisplayTooltip(const unsigned short* text) override;
  bool OnZARLButtonDown(unsigned flags, ZARPoint point) override;  // nothing, false
  bool OnZARRButtonDown(unsigned flags, ZARPoint point) override;  // nothing, false
  bool OnZARLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnZARRButtonUp(unsigned flags, ZARPoint point) override;
  bool OnZARMouseMove(unsigned flags, ZARPoint point) override;
  // The platform capture, then the dialog's.
  bool ReleaseCapture() override;
  // The background surface (the screen behind the strip with the strip's artwork).
  void DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) override;
  bool OnZARCommand(int code, int id, void* data) override;  // false

  // The strip's own slot: every item drawn.
  virtual void PaintItems();

  // Lays the strip out with its top-left at the screen point, fills the background from the
  // screen, paints and shows it without activation.
  void ShowAt(ZARPoint screen);
  // Forgets the background surface (the strip is hidden).
  void ReleaseBackground();
  // The item under a point of the strip; -1 for none.
  int HitTest(ZARPoint point) const;
  int GetHoveredItem() const { return m_nHoveredItem; }
  // The strip's width for its item count.
  int StripWidth() const;

 private:
  void PaintItem(int item);
  void DrawItem(ZARTrueColorDC* dc, int item);
  // The button-up of either button: close, choose, then the owner's dialog hears the release.
  bool ButtonReleased(unsigned flags, ZARPoint point, bool left);

  ZARExpandableIconButtonCtrl* m_pOwner;
  int m_nItemCount;
  int m_nIconPicture;
  int m_nIconParts = -1;
  int m_nHoveredItem = -1;
  bool m_bTooltipPending = false;
  std::unique_ptr<ZARTrueColorDC> m_pBackground;
};
