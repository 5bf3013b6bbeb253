/*
 * Draws check boxes and runs their check state on top of the button's toggle state. Input goes
 * through the button base to ButtonAction, which advances the state, and PaintButtonState draws
 * box, face, mark and label from that state and the hover flag. The framed variant narrows input
 * and painting to a title area by overriding GetCheckBoxRect, and draws its frame around the rest
 * in PaintFullControl. PaintDisabledSelection and the two label colours are shared through
 * zar::buttons.
 */
#include "controls/ZARCheckBoxCtrl.h"

#include <algorithm>

#include "app/ZARApplication.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace zar::buttons {

const CLR kLabelLight(90, 95, 125);
const CLR kLabelDark(45, 47, 62);

// The mark and the label are independent: without a font the mark is still drawn. IsDown counts
// any state but 0 on a toggle button, so an indeterminate box gets the dark label as well.
void PaintDisabledSelection(ZARTrueColorDC* dc, ZARButtonCtrl& button, int markPicture,
                            ZARRect* markAt, bool marked, const ZARRect& text) {
  if (marked) {
    const ZARPicture mark(markPicture, 0);
    dc->CopyPictureAlpha(&mark, markAt, 0.4f, ZARTrueColorDC::CopyNormal);
  }
  if (const ZARFont* font = button.GetFont())
    dc->TextOutA(font, &text, button.GetText(), button.GetTextAlign(),
                 button.IsDown() ? kLabelDark : kLabelLight, 0.4f);
}

}  // namespace zar::buttons

namespace {

enum { kBox = 72, kBoxFace = 73, kMark = 74 };
// The picture numbers run on from 114, which makes kTitleEnd 122. A name inserted in between would
// shift all those after it.
enum { kTopLeft = 114, kTopRight, kBottomLeft, kBottomRight, kLeftEdge, kRightEdge, kTopEdge,
       kBottomEdge, kTitleEnd };

int WidthOf(int picture) { return ZARPicture(picture, 0).GetWidth(); }

}  // namespace

using zar::buttons::kLabelDark;
using zar::buttons::kLabelLight;

ZARCheckBoxCtrl::ZARCheckBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                                 int)
    : ZARButtonCtrl(dialog, id, rect, fontIndex, 0, true) {}

// The base reads the toggle property from the record's style flags. It is set here whatever they
// say, because IsDown would otherwise report the pressed state instead of the check state.
ZARCheckBoxCtrl::ZARCheckBoxCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARButtonCtrl(dialog, file, defaultAlign) {
  m_bToggle = true;
  m_nToggleState = 0;
}

ZARCheckBoxCtrl::ZARCheckBoxCtrl(ZARControl* old) : ZARButtonCtrl(old) { m_bToggle = true; }

ZARControl* ZARCheckBoxCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARCheckBoxCtrl(dialog, file, 0));
}

ZARRect ZARCheckBoxCtrl::GetCheckBoxRect() { return m_rect; }

// A two-state box uses the button's flip between 0 and 1. In a three-state box any value other
// than 0 and 1 goes back to 0, and the new state is stored before Notify, so a handler that reads
// it sees the new value.
void ZARCheckBoxCtrl::ButtonAction() {
  if (!IsThreeState()) {
    ZARButtonCtrl::ButtonAction();
    return;
  }
  m_nToggleState = m_nToggleState == 0 ? 1 : m_nToggleState == 1 ? 2 : 0;
  Notify(1, nullptr);
}

void ZARCheckBoxCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (!dc) return;
  const ZARRect box = GetCheckBoxRect();
  // The looks are 0 plain, 1 hovered, 2 checked and 3 indeterminate. They come from the toggle
  // state and not from the state argument, which is ButtonToggledDown for both 1 and 2 when
  // PaintControl calls. Hovering therefore counts in this value just for an unchecked box.
  const int look = m_nToggleState == 1 ? 2 : m_nToggleState == 2 ? 3 : m_bHovering ? 1 : 0;
  // Erasing comes first because the label is drawn straight onto the background; the old text
  // would otherwise remain under the new one.
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &box);
  const ZARPicture background(kBox, 0);
  ZARRect at = box;
  dc->CopyPicture(&background, &at, ZARTrueColorDC::CopyNormal);
  // Since CurrentState puts the toggled look before the pressed one, a checked box held with the
  // mouse shows the hover face. The space bar passes ButtonPressed directly and gets face part 2
  // even on a checked box.
  const int facePart = state == ButtonPressed ? 2 : m_bHovering ? 1 : 0;
  ZARRect faceAt(box.left + 2, box.top + 2, box.right, box.bottom);
  if (IsEnabled()) {
    const ZARPicture face(kBoxFace, facePart);
    dc->CopyPicture(&face, &faceAt, ZARTrueColorDC::CopyNormal);
  } else {
    const ZARPicture face(kBoxFace, 0);
    dc->CopyPicture(&face, &faceAt, ZARTrueColorDC::CopyDisabled);
  }
  ZARRect markAt(box.left + 1, box.top + 1, box.right, box.bottom);
  // The label starts three pixels after the box: with the box at 10 and a picture 14 wide, at 27.
  // ZARFrameCheckBoxCtrl::GetCheckBoxRect adds the same 3 to its title width, so the two must
  // change together.
  const ZARRect text(box.left + background.GetWidth() + 3, box.top, box.right, box.bottom);
  const bool marked = look >= 2;
  if (IsEnabled()) {
    // Hovering swaps the label colours: an unmarked box goes from light to dark, a marked one from
    // dark to light.
    const CLR& colour = look == 0 ? kLabelLight : look == 1 ? kLabelDark
                        : m_bHovering                  ? kLabelLight
                                                       : kLabelDark;
    if (marked) {
      const ZARPicture mark(kMark, 0);
      // An indeterminate mark is highlighted with or without hovering, which sets it apart from a
      // checked one while the pointer is elsewhere.
      dc->CopyPicture(&mark, &markAt,
                      look == 3 || m_bHovering ? ZARTrueColorDC::CopyHighlighted
                                               : ZARTrueColorDC::CopyNormal);
    }
    if (m_pFont) dc->TextOutA(m_pFont, &text, m_strText, GetTextAlign(), colour, 0.0f);
    return;
  }
  zar::buttons::PaintDisabledSelection(dc, *this, kMark, &markAt, marked, text);
}

ZARControl* ZARFrameCheckBoxCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARFrameCheckBoxCtrl(dialog, file, 0));
}

// The title begins after the corner picture and ends four pixels before the control's right edge
// at the latest. With the control at 100, a corner 8 wide, a box 14 wide and a text of 50, it runs
// from 108 to 175. Without a font its height is 0.
ZARRect ZARFrameCheckBoxCtrl::GetCheckBoxRect() {
  ZARRect title;
  title.left = m_rect.left + WidthOf(kTopLeft);
  title.top = m_rect.top;
  title.bottom = m_rect.top + (m_pFont ? m_pFont->GetFontHeight() : 0);
  const int textWidth = m_pFont ? m_pFont->GetStringWidth(m_strText) : 0;
  title.right = std::min(m_rect.right - 4, title.left + WidthOf(kBox) + 3 + textWidth);
  return title;
}

bool ZARFrameCheckBoxCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  if (!GetCheckBoxRect().PtInRect(point)) return true;
  return ZARCheckBoxCtrl::OnLButtonDown(flags, point);
}

bool ZARFrameCheckBoxCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  if (!GetCheckBoxRect().PtInRect(point)) return true;
  return ZARCheckBoxCtrl::OnLButtonUp(flags, point);
}

// The dialog's capture serves as the memory of whether the pointer is over the title. Entering
// takes it and sends notification 9 with 1; leaving gives it back and sends 9 with null.
bool ZARFrameCheckBoxCtrl::OnMouseMove(unsigned, ZARPoint point) {
  ZARDialog* dialog = m_pParentDialog;
  if (!dialog) return true;
  const bool captured = dialog->GetCapture() == m_nID;
  if (GetCheckBoxRect().PtInRect(point)) {
    // With the capture already held, the entry work is not repeated. The hover look that EndPress
    // removed after a click therefore returns when the pointer leaves the title and enters it
    // again.
    if (captured) return false;
    m_bHovering = true;
    MarkForRedraw();
    dialog->SetCapture(m_nID);
    dialog->InvalidateRect(&m_rect);
    Notify(9, reinterpret_cast<void*>(1));
    OnMouseEnter(point);
    return false;
  }
  // OnMouseLeave is not called here, as it would end the press. Returning to the title and
  // releasing there still runs the action.
  if (captured) {
    m_bHovering = false;
    MarkForRedraw();
    dialog->ReleaseCapture();
    dialog->InvalidateRect(&m_rect);
    Notify(9, nullptr);
  }
  return true;
}

void ZARFrameCheckBoxCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  if (!dc) {
    m_nRedraw = RedrawNone;
    return;
  }
  const ZARRect& r = m_rect;
  const int w = r.Width(), h = r.Height();
  const ZARPicture topLeft(kTopLeft, 0), topRight(kTopRight, 0), bottomLeft(kBottomLeft, 0),
      bottomRight(kBottomRight, 0), leftEdge(kLeftEdge, 0), rightEdge(kRightEdge, 0),
      topEdge(kTopEdge, 0), bottomEdge(kBottomEdge, 0), titleEnd(kTitleEnd, 0);
  if (m_pParentDialog) {
    // Four strips; the inside of the frame belongs to the controls in it.
    const ZARRect strips[4] = {
        ZARRect(r.left, r.top, r.left + w, r.top + topLeft.GetHeight()),
        ZARRect(r.left, r.top + topLeft.GetHeight(), r.left + topLeft.GetWidth(),
                r.top + h - bottomLeft.GetHeight()),
        ZARRect(r.right - topRight.GetWidth(), r.top + topRight.GetHeight(), r.right,
                r.top + h - bottomRight.GetHeight()),
        ZARRect(r.left, r.bottom - bottomRight.GetHeight(), r.left + w, r.bottom)};
    // In a control lower than its corner pictures the side strips have no height left, and such
    // strips are skipped.
    for (const ZARRect& strip : strips)
      if (strip.left < strip.right && strip.top < strip.bottom)
        m_pParentDialog->EraseBackground(dc, &strip);
  }
  // Paints the box and label inside the title area and clears the redraw mark; the frame pieces
  // follow.
  PaintControl(dc);
  const ZARRect title = GetCheckBoxRect();
  const int fontHeight = m_pFont ? m_pFont->GetFontHeight() : 0;
  // The top line of the frame runs through the middle of the label: with a font 16 high, y0 is 7
  // pixels below the control's top.
  const int y0 = static_cast<int>(r.top + 0.5f * fontHeight - 1);
  const auto copy = [dc](const ZARPicture& picture, int x, int y) {
    ZARRect at(x, y, x + picture.GetWidth(), y + picture.GetHeight());
    dc->CopyPicture(&picture, &at, ZARTrueColorDC::CopyNormal);
  };
  const auto across = [dc](const ZARPicture& picture, int x1, int x2, int y) {
    ZARRect at(x1, y, x2, y + picture.GetHeight());
    if (x1 < x2) dc->ExtrudePictureHorizontally(&picture, &at, ZARTrueColorDC::CopyNormal);
  };
  const auto down = [dc](const ZARPicture& picture, int x, int y1, int y2) {
    ZARRect at(x, y1, x + picture.GetWidth(), y2);
    if (y1 < y2) dc->ExtrudePictureVertically(&picture, &at, ZARTrueColorDC::CopyNormal);
  };
  copy(topLeft, r.left, y0);
  copy(titleEnd, title.right, y0);
  // With a title cut off at the right edge, the end of the title piece would lie beyond the frame.
  // The start of the top line is held back there, and across draws nothing when no width is left.
  across(topEdge, std::min(title.right + titleEnd.GetWidth(), r.right - titleEnd.GetWidth()),
         r.right - topRight.GetWidth(), y0);
  copy(topRight, r.right - topRight.GetWidth(), y0);
  // The sides start below the corners, which sit at y0 and not at the control's top.
  down(rightEdge, r.right - rightEdge.GetWidth(), y0 + topRight.GetHeight(),
       r.bottom - bottomRight.GetHeight());
  copy(bottomRight, r.right - bottomRight.GetWidth(), r.bottom - bottomRight.GetHeight());
  across(bottomEdge, r.left + bottomLeft.GetWidth(), r.right - bottomRight.GetWidth(),
         r.bottom - bottomEdge.GetHeight());
  copy(bottomLeft, r.left, r.bottom - bottomLeft.GetHeight());
  down(leftEdge, r.left, y0 + topLeft.GetHeight(), r.bottom - bottomLeft.GetHeight());
}

ZAR_CONTROL_FAMILY(CheckBox) {
  factory.Register(ZARCheckBoxCtrl::kTypeCode, &ZARCheckBoxCtrl::CreateFromResource);
  factory.Register(ZARFrameCheckBoxCtrl::kTypeCode, &ZARFrameCheckBoxCtrl::CreateFromResource);
}
