// ZARTooltip: the small window that shows a tooltip text next to the pointer. The application
// owns exactly one (ZARApplication::GetTooltip); windows and dialogs show and hide it through
// their DisplayTooltip and CloseTooltip, which decide when a tooltip is due.
//
// It paints itself like everything else in the library: into an off-screen surface, which it
// copies to its platform window. Look: a pale yellow background (red 255, green 255, blue 225),
// a one-pixel black outline and black text in the application's font 0. A text with a line feed
// is shown as two lines, each after its part of picture 136 (a two-part mask picture).
//
// "Just closed": while the tooltip is shown, and for 300 ms after it was hidden, moving to the
// next item shows that item's tooltip at once instead of after the hover delay.
#pragma once

#include <memory>

#include "foundation/ZARPoint.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARWnd.h"

class ZARTooltip : public ZARWnd {
 public:
  enum {
    kJustClosedTime = 300,  // ms after hiding during which the tooltip counts as just closed
    kPicture = 136,         // the marks before the two lines of a two-line tooltip
    kOffsetX = 10,          // from the pointer to the tooltip's top-left corner
    kOffsetY = 20,
  };

  // No platform window until the first ShowTooltip.
  ZARTooltip();
  ~ZARTooltip() override;

  // Shows the text for the owner window at a screen point (the tooltip's top-left is 10 right
  // of and 20 below it, kept on the screen). Nothing happens while tooltips are disabled, while
  // the application is not the active one, for a null text, or when the window under the point
  // is not the owner.
  void ShowTooltip(ZARWnd* owner, ZARPoint screenPoint, const unsigned short* text);
  // Hides the window (recording when, if it was shown), empties its title, releases the image.
  void HideTooltip();
  // False without a platform window; true while shown or less than 300 ms after it was hidden.
  bool JustClosed() const;
  // Forgets the last hide: JustClosed is false until the next hide.
  void PreventFastPopup();
  bool IsTooltipDisplayed() const;
  // Disabling also hides the tooltip.
  void EnableTooltips(bool enable);
  bool AreTooltipsEnabled() const { return m_bEnabled; }

  // The paint handler: copies the image to the window inside a platform paint cycle.
  void UpdateWindow() override;

 private:
  bool CreatePlatformWindow();
  // The image of the text at the given size.
  void Paint(const unsigned short* text, int width, int height);

  std::unique_ptr<ZARTrueColorDC> m_pSurface;  // the image, only while shown
  bool m_bEnabled = true;
  // The tick count of the last hide of a shown tooltip, while one is remembered.
  DWORD m_dwLastHideTime = 0;
  bool m_bHideRemembered = false;
};
