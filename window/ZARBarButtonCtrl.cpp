/*
 * Builds and paints the vertical strip of buttons along a dialog's right edge, and makes the
 * separate close button. BuildDialogBar stacks the strip upwards from the bottom, and for each
 * button flag that is set it draws the end piece, creates the control, hands it to the dialog and
 * paints it at once. The bar position given to a button then decides which border rows
 * PaintButtonState adds to its face. Later repaints go through the control alone, without
 * rebuilding the strip.
 */
#include "window/ZARBarButtonCtrl.h"

#include <algorithm>
#include <memory>

#include "app/ZARApplication.h"
#include "controls/TControlLinks.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

// Pieces of the strip.
enum { kTopCap = 57, kEdge = 58, kBottomSlot = 59, kSlot = 60, kTopEnd = 66, kSlotEnd = 67,
       kBottomSlotEnd = 68 };
constexpr int kCloseIcon = 55, kClosePlate = 56, kCloseTooltip = 16;
constexpr int kGroupGap = 10;

// Ties a dialog flag to the control id it creates, its icon picture and the number of its tooltip
// string.
struct SBarButton {
  int flag, id, icon, tooltip;
};
// In the order the strip stacks them from the bottom: the file buttons, then the gap, then the
// dialog's own.
const SBarButton kLowerGroup[3] = {{ZARDialog::FlagBarSave, ZARDialog::IdSave, 63, 5},
                                   {ZARDialog::FlagBarNew, ZARDialog::IdNew, 62, 4},
                                   {ZARDialog::FlagBarLoad, ZARDialog::IdLoad, 61, 3}};
const SBarButton kUpperGroup[3] = {{ZARDialog::FlagBarHelp, ZARDialog::IdHelp, 54, 2},
                                   {ZARDialog::FlagBarCancel, ZARDialog::IdCancel, 53, 1},
                                   {ZARDialog::FlagBarOK, ZARDialog::IdOK, 52, 0}};

// Gives an empty string when there is no application object or it is not a ZARApplication.
ZARString StringOf(int number) {
  auto* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  return app ? app->GetString(number) : ZARString();
}

// Disabled wins over hover and pressed. A picture with too few parts falls back to part 0: hover
// with one part is drawn highlighted instead, and pressed with two parts looks like the normal
// state.
ZARTrueColorDC::ECopyPictureType FaceType(bool enabled, ZARButtonCtrl::EButtonState state, int parts,
                                          int* part) {
  *part = 0;
  if (!enabled) return ZARTrueColorDC::CopyDisabled;
  if (state == ZARButtonCtrl::ButtonHover) {
    if (parts >= 2) *part = 1;
    return parts >= 2 ? ZARTrueColorDC::CopyNormal : ZARTrueColorDC::CopyHighlighted;
  }
  if (state == ZARButtonCtrl::ButtonPressed && parts >= 3) *part = 2;
  return ZARTrueColorDC::CopyNormal;
}

// A piece stretched downwards over the rows, right-aligned to the strip's edge.
void Stretch(ZARTrueColorDC* dc, int picture, int right, int top, int bottom) {
  // Callers may pass an empty span, which draws nothing.
  if (top >= bottom) return;
  const ZARPicture piece(picture, 0);
  ZARRect at(right - piece.GetWidth(), top, right, bottom);
  dc->ExtrudePictureVertically(&piece, &at, ZARTrueColorDC::CopyNormal);
}

// A piece in its own size whose bottom row is `bottom`; gives its top.
int Stack(ZARTrueColorDC* dc, int picture, int right, int bottom) {
  const ZARPicture piece(picture, 0);
  ZARRect at(right - piece.GetWidth(), bottom - piece.GetHeight(), right, bottom);
  dc->CopyPicture(&piece, &at, ZARTrueColorDC::CopyNormal);
  return at.top;
}

}  // namespace

ZARBarButtonCtrl::ZARBarButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                   int iconPicture, int backgroundPicture, int endPicture,
                                   int barPosition)
    : ZARIconButtonCtrl(dialog, id, rect, iconPicture, 0, false, -1),
      m_nBackgroundPicture(backgroundPicture),
      m_nEndPicture(endPicture),
      m_nBarPosition(barPosition) {
  m_nFramePicture = 0;
}

ZARBarButtonCtrl::~ZARBarButtonCtrl() = default;

void ZARBarButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (!dc) return;
  const int edgeWidth = ZARPicture(kEdge, 0).GetWidth();
  // -1 means the icon has not been examined yet. The part count and the erase flag are worked out
  // together on the first paint and kept.
  if (m_nIconParts == -1) {
    const ZARPicture icon(m_nIconPicture, 0);
    m_nIconParts = icon.GetNumberOfParts();
    m_bEraseFirst =
        (icon.GetFlags() & (ZARPicture::PictureTransparent | ZARPicture::PictureAdditive)) != 0;
  }
  // A transparent or additive icon mixes with the pixels under it, so repainting over the old
  // image would build up. The background is restored first, but only in the columns of the right
  // edge.
  if (m_bEraseFirst && m_pParentDialog) {
    ZARRect erase(m_rect.right - edgeWidth, m_rect.top, m_rect.right, m_rect.bottom);
    m_pParentDialog->InvalidateRect(&erase);
    m_pParentDialog->EraseBackground(dc, &erase);
  }
  ZARRect icon;
  {
    // The icon sits in the bottom right corner, one row above the button's lower border.
    const ZARPicture picture(m_nIconPicture, 0);
    icon = ZARRect(m_rect.right - picture.GetWidth(), m_rect.bottom - 1 - picture.GetHeight(),
                   m_rect.right, m_rect.bottom - 1);
  }
  // A button toggled down gets no face or border rows, only its icon.
  if (state != ButtonToggledDown) {
    // Part 0 is loaded first because the number of parts is needed to choose the part that is
    // really drawn.
    const ZARPicture probe(m_nBackgroundPicture, 0);
    int part = 0;
    const ZARTrueColorDC::ECopyPictureType type =
        FaceType(IsEnabled(), state, probe.GetNumberOfParts(), &part);
    const ZARPicture face(m_nBackgroundPicture, part);
    ZARRect faceAt(m_rect.right - face.GetWidth(), m_rect.top, m_rect.right, m_rect.bottom);
    // The bottom slot, once painted, redraws only its right edge's columns.
    const ZARPoint offset(face.GetWidth() - edgeWidth, 0);
    const bool edgeOnly = m_nBarPosition == 0 && m_nRedraw != RedrawNever;
    dc->CopyPicture(&face, &faceAt, type, edgeOnly ? &offset : nullptr);
    const ZARPicture edge(kEdge, 0);
    // Positions 2 and 5 are the top places of the lower and upper groups, so they get a border row
    // along the top. Position 3, the first place above the gap, gets one along the bottom.
    if (m_nBarPosition == 2 || m_nBarPosition == 5) {
      ZARRect row(faceAt.left, faceAt.top, faceAt.left + edgeWidth, faceAt.top + 1);
      dc->CopyPicture(&edge, &row, type);
    } else if (m_nBarPosition == 3) {
      ZARRect row(m_rect.right - edgeWidth, m_rect.bottom - 1, m_rect.right, m_rect.bottom);
      dc->CopyPicture(&edge, &row, type);
    }
  }
  PaintIcon(dc, state, &icon);
}

void ZARBarButtonCtrl::PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) {
  if (dc && rect) PaintIconPart(dc, state, *rect, true);
}

namespace zar::links {

ZARControl* NewCloseButton(ZARDialog* dialog, const ZARRect& rect) {
  if (!dialog) return nullptr;
  // Owned here until the dialog holds it, so that a failure on the way (an exhausted heap)
  // leaks nothing.
  std::unique_ptr<ZARIconButtonCtrl> button(new ZARIconButtonCtrl(
      dialog, ZARDialog::IdClose, rect, kCloseIcon, 0, false, kClosePlate));
  // Kept at the right edge when the dialog is resized.
  button->SetFlags(button->GetFlags() | 0x4000);
  button->MarkForRedraw();
  button->SetTooltip(StringOf(kCloseTooltip));
  dialog->AddControl(button.get());
  return button.release();
}

void BuildDialogBar(ZARDialog* dialog, ZARTrueColorDC* dc) {
  if (!dialog || !dc) return;
  const int flags = dialog->GetDialogFlags();
  ZARRect window;
  dialog->GetWindowRect(&window);
  // The window rectangle is used only for its size: the strip is laid out from a top-left corner
  // at 0, 0.
  const int right = window.Width() - 1, bottom = window.Height() - 1;
  int count = 0;
  for (const SBarButton& b : kLowerGroup) count += (flags & b.flag) ? 1 : 0;
  for (const SBarButton& b : kUpperGroup) count += (flags & b.flag) ? 1 : 0;
  if (count == 0) return;
  const int capHeight = ZARPicture(kTopCap, 0).GetHeight();
  const int bottomSlotHeight = ZARPicture(kBottomSlot, 0).GetHeight();
  const int slotHeight = ZARPicture(kSlot, 0).GetHeight();
  // The strip is at least as long as its pieces need, and otherwise grows with the window. For a
  // window 500 high and a cap of 20, the second term is 210 + 10 = 220; the part not filled by
  // buttons is padded further down.
  const int length = std::max(capHeight + bottomSlotHeight + (count - 1) * slotHeight,
                              static_cast<int>(0.42 * window.Height() + 0.5 * capHeight));

  int y = bottom;  // the bottom row of the next slot, exclusive
  int slot = 0;
  int position = 0;
  // Places one button with its bottom at y, then moves y up to its top, so calls must run from the
  // bottom upwards. The first call, whichever group it comes from, gets the bottom slot's pieces
  // and height.
  const auto add = [&](const SBarButton& b, int barPosition) {
    const bool first = slot == 0;
    const int background = first ? kBottomSlot : kSlot;
    const int end = first ? kBottomSlotEnd : kSlotEnd;
    const ZARPicture endPiece(end, 0);
    const int height = first ? bottomSlotHeight : slotHeight;
    const ZARRect rect(right - endPiece.GetWidth(), y - height, right, y);
    if (first)
      Stack(dc, end, right, y);
    else
      Stretch(dc, end, right, rect.top, rect.bottom);
    std::unique_ptr<ZARBarButtonCtrl> owned(
        new ZARBarButtonCtrl(dialog, b.id, rect, b.icon, background, end, barPosition));
    owned->SetTooltip(StringOf(b.tooltip));
    dialog->AddControl(owned.get());
    // Released right after AddControl, so that the dialog's control is not deleted when the lambda
    // ends.
    ZARBarButtonCtrl* button = owned.release();
    button->PaintFullControl(dc);
    y = rect.top;
    ++slot;
  };
  bool lower = false;
  for (const SBarButton& b : kLowerGroup)
    if (flags & b.flag) {
      add(b, position++);
      lower = true;
    }
  // The gap appears only above file buttons. Position then jumps to 3 however many of them there
  // were, so the upper group keeps positions 3 to 5; without file buttons it starts at 0 and takes
  // the bottom slot.
  if (lower) {
    Stretch(dc, kSlotEnd, right, y - kGroupGap, y);
    Stretch(dc, kEdge, right, y - kGroupGap, y);
    y -= kGroupGap;
    position = 3;
  }
  for (const SBarButton& b : kUpperGroup) {
    if (!(flags & b.flag)) continue;
    int at = position++;
    // OK directly above Cancel, with no Help, skips a position to reach the top place and its
    // border row. With file buttons present, Cancel takes 3 and leaves position at 4; OK first
    // gets 4, the increment makes position 5, and OK ends up with 5 instead.
    if (b.id == ZARDialog::IdOK && (flags & ZARDialog::FlagBarCancel) &&
        !(flags & ZARDialog::FlagBarHelp))
      at = position;
    add(b, at);
  }
  // Pads a short strip up to the wanted length. If the buttons take 110 rows and length is 220,
  // the 110 rows above them are filled with the stretched end and edge pieces.
  if (bottom - y < length) {
    const int top = bottom - length;
    Stretch(dc, kSlotEnd, right, top, y);
    Stretch(dc, kEdge, right, top, y);
    y = top;
  }
  // The end piece and the cap go on top of the padded length, so y finishes at the strip's real
  // top, which the invalidated rectangle needs.
  y = Stack(dc, kTopEnd, right, y);
  y = Stack(dc, kTopCap, right, y);
  ZARRect strip(right - ZARPicture(kSlotEnd, 0).GetWidth(), y, right, bottom);
  dialog->InvalidateRect(&strip);
  // The lookup gives null when the dialog has no OK control, and the focus is then left alone.
  if (ZARControl* ok = dialog->GetControlFromID(ZARDialog::IdOK)) ok->SetFocus();
}

}  // namespace zar::links
