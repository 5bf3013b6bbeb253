/*
 * Draws a button in layers: an optional frame, a state overlay and the icon on top.
 * PaintButtonState loads the icon's part count once, places the layers by the placement in the
 * style flags and passes the icon's rectangle to PaintIcon, which leaves the drawing to
 * PaintIconPart. Each state looks for its own picture part; where the picture has too few, part 0
 * is used, in some states copied highlighted or disabled. Tooltips fall back on the menu text of
 * the button's command.
 */
#include "controls/ZARIconButtonCtrl.h"

#include "controls/TControlLinks.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

constexpr int kFirstOverlay = 90;  // overlays of placements 1 to 8: 90 to 97
// Placements with frames start at 1, so the sum starts at 98; 97 itself is the overlay of
// placement 8.
constexpr int kFramesBase = 97;    // frames of placements 1 to 8: 98 to 105
constexpr int kTooltipUnits = 200;

struct SPlacement {
  int iconX, iconY, overlayX, overlayY;
};
// Offsets of the icon and the overlay for placements 0 to 8.
const SPlacement kPlacements[9] = {{0, 0, 0, 0}, {7, 3, 4, 2}, {1, 3, 0, 2}, {1, 3, 0, 2},
                                   {7, 3, 4, 2}, {4, 7, 2, 4}, {4, 1, 2, 0}, {4, 1, 2, 0},
                                   {4, 7, 2, 4}};

// Flags of 0xC0000 give 3. The mask lets values up to 15 through, so callers must bound the result
// before indexing kPlacements, which ends at 8.
int PlacementOf(int flags) { return (flags >> 18) & 15; }

bool IsTransparentOrAdditive(const ZARPicture& picture) {
  return (picture.GetFlags() & (ZARPicture::PictureTransparent | ZARPicture::PictureAdditive)) != 0;
}

}  // namespace

ZARIconButtonCtrl::ZARIconButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     int iconPicture, int fontIndex, bool toggle, int framePicture)
    : ZARButtonCtrl(dialog, id, rect, fontIndex, 1, toggle),
      m_nIconPicture(iconPicture),
      m_nFramePicture(framePicture) {}

ZARIconButtonCtrl::ZARIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARButtonCtrl(dialog, file, defaultAlign) {
  if (IsRecordBroken()) return;
  if (!ReadInt(file, &m_nIconPicture) || !ReadInt(file, &m_nFramePicture)) return;
  const int placement = PlacementOf(m_nFlags);
  // The placement's frame replaces the one from the record: placement 3 gives picture 100. Values
  // of 0 and 9 to 15 keep the record's frame.
  if (placement >= 1 && placement <= kLastPlacement) m_nFramePicture = kFramesBase + placement;
}

ZARControl* ZARIconButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARIconButtonCtrl(dialog, file, 1));
}

int ZARIconButtonCtrl::GetPlacement() const {
  const int placement = PlacementOf(m_nFlags);
  return placement <= kLastPlacement ? placement : 0;
}

void ZARIconButtonCtrl::LoadIconInfo() {
  if (m_nIconParts != -1) return;
  const ZARPicture icon(m_nIconPicture, 0);
  m_nIconParts = icon.GetNumberOfParts();
  // Transparent and additive pictures let what lies beneath show, so without erasing first the
  // previous look would remain visible under the new one.
  m_bEraseFirst = IsTransparentOrAdditive(icon);
  if (m_nFramePicture != -1) {
    const ZARPicture frame(m_nFramePicture, 0);
    m_bEraseFirst = m_bEraseFirst || IsTransparentOrAdditive(frame);
  }
}

void ZARIconButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (!dc) return;
  LoadIconInfo();
  if (m_bEraseFirst && m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  ZARRect icon = m_rect;
  // Without a frame picture there is no overlay either, and the icon gets the button's whole
  // rectangle.
  if (m_nFramePicture != -1) {
    const int p = GetPlacement();
    const SPlacement& offsets = kPlacements[p];
    // At placement 0 the frame picture is itself the overlay, so no separate frame is copied
    // below; placement 3 uses overlay 92 on its frame.
    const int overlayID = p == 0 ? m_nFramePicture : kFirstOverlay + p - 1;
    {
      const ZARPicture iconPicture(m_nIconPicture, 0);
      // The icon keeps its picture's size. At placement 1, a 16 by 16 icon in a button at (100,
      // 50) covers (107, 53) to (123, 69).
      icon.left = m_rect.left + offsets.iconX;
      icon.top = m_rect.top + offsets.iconY;
      icon.right = icon.left + iconPicture.GetWidth();
      icon.bottom = icon.top + iconPicture.GetHeight();
    }
    ZARRect overlayRect(m_rect.left + offsets.overlayX, m_rect.top + offsets.overlayY, m_rect.right,
                        m_rect.bottom);
    if (p != 0) {
      const ZARPicture frame(m_nFramePicture, 0);
      ZARRect at = m_rect;
      dc->CopyPicture(&frame, &at, ZARTrueColorDC::CopyNormal);
    }
    // Overlay parts run 0 at rest, 1 hover, 2 pressed, 3 held down, 4 disabled. With a single
    // part, hover draws part 0 highlighted, but pressed draws it unchanged.
    const int n = ZARPicture(overlayID, 0).GetNumberOfParts();
    int part = 0;
    ZARTrueColorDC::ECopyPictureType type = ZARTrueColorDC::CopyNormal;
    if (!IsEnabled()) {
      if (n > 4) part = 4;
      else type = ZARTrueColorDC::CopyDisabled;
    } else if (state == ButtonHover) {
      if (n > 1) part = 1;
      else type = ZARTrueColorDC::CopyHighlighted;
    } else if (state == ButtonPressed) {
      part = n > 2 ? 2 : 0;
    } else if (state == ButtonToggledDown) {
      // ButtonToggledDown covers two cases: a button toggled on keeps the rest or hover look, and
      // one not toggled on takes part 3 or the highlight.
      if (IsToggled()) {
        if (m_bHovering && n > 1) part = 1;
        else if (m_bHovering) type = ZARTrueColorDC::CopyHighlighted;
      } else if (n > 3) {
        part = 3;
      } else {
        type = ZARTrueColorDC::CopyHighlighted;
      }
    }
    const ZARPicture overlay(overlayID, part);
    dc->CopyPicture(&overlay, &overlayRect, type);
  }
  PaintIcon(dc, state, &icon);
}

void ZARIconButtonCtrl::PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) {
  // The framed rules depend on the placement, not on the frame picture: a button with a frame
  // picture at placement 0 draws its enabled icon by the plain rules.
  if (dc && rect) PaintIconPart(dc, state, *rect, GetPlacement() != 0);
}

void ZARIconButtonCtrl::PaintIconPart(ZARTrueColorDC* dc, EButtonState state, const ZARRect& rect,
                                      bool framed) {
  const int c = m_nIconParts;
  ZARRect at = rect;
  if (IsEnabled() && framed) {
    // Framed icons use two parts at most, 1 for toggled or held down and 0 otherwise; hover and
    // pressed differ from rest by full opacity instead of a part of their own.
    const int part = (IsToggled() || state == ButtonToggledDown) && c > 1 ? 1 : 0;
    const ZARPicture icon(m_nIconPicture, part);
    if (state == ButtonHover || state == ButtonPressed || (IsToggled() && m_bHovering))
      dc->CopyPicture(&icon, &at, ZARTrueColorDC::CopyNormal);
    else
      dc->CopyPictureAlpha(&icon, &at, 0.8f, ZARTrueColorDC::CopyNormal);
    return;
  }
  if (IsEnabled()) {
    int part = 0;
    ZARTrueColorDC::ECopyPictureType type = ZARTrueColorDC::CopyNormal;
    if (state == ButtonHover) {
      if (c > 1) part = 1;
      else type = ZARTrueColorDC::CopyHighlighted;
    } else if (state == ButtonPressed) {
      // With one or two parts a pressed icon shows part 0 without highlight, unlike hover.
      part = c > 2 ? 2 : 0;
    } else if (state == ButtonToggledDown) {
      part = c > 3 ? 3 : 0;
    }
    const ZARPicture icon(m_nIconPicture, part);
    dc->CopyPicture(&icon, &at, type);
    return;
  }
  // From here the button is disabled. Part 4 serves only icons without a frame picture: five parts
  // draw part 4 as it is, four draw part 0 in the disabled way. With a frame picture the icon is
  // faded to 0.4, and a toggled button keeps part 1 if there is one.
  const bool hasFrame = m_nFramePicture != -1;
  if (c > 4 && !hasFrame) {
    const ZARPicture icon(m_nIconPicture, 4);
    dc->CopyPicture(&icon, &at, ZARTrueColorDC::CopyNormal);
    return;
  }
  const ZARPicture icon(m_nIconPicture, hasFrame && IsToggled() && c > 1 ? 1 : 0);
  if (hasFrame)
    dc->CopyPictureAlpha(&icon, &at, 0.4f, ZARTrueColorDC::CopyDisabled);
  else
    dc->CopyPicture(&icon, &at, ZARTrueColorDC::CopyDisabled);
}

void ZARIconButtonCtrl::ChangePicture(int iconPicture, int framePicture) {
  m_nIconPicture = iconPicture;
  // -1 cannot mean "keep", since it is the value for no frame and removes the present one.
  if (framePicture != -2) m_nFramePicture = framePicture;
  MarkForRedraw();
}

namespace zar::buttons {

ZARString MenuTooltip(ZARDialog* dialog, int id) {
  unsigned short buffer[kTooltipUnits] = {0};
  if (!dialog || !zar::links::GetMenuTooltip(dialog, id, buffer, kTooltipUnits)) return ZARString();
  // Ends the text even if the call filled all 200 units, as ZARString gets no length.
  buffer[kTooltipUnits - 1] = 0;
  return ZARString(buffer);
}

}  // namespace zar::buttons

ZARString ZARIconButtonCtrl::GetTooltip() {
  if (!m_strTooltip.IsEmpty()) return m_strTooltip;
  return zar::buttons::MenuTooltip(m_pParentDialog, m_nID);
}

ZAR_CONTROL_FAMILY(IconButton) {
  factory.Register(ZARIconButtonCtrl::kTypeCode, &ZARIconButtonCtrl::CreateFromResource);
}
