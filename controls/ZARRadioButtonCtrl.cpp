/*
 * Keeps one button selected in a run of neighbouring radio buttons. A click through ButtonAction,
 * an arrow key through OnKeyDown and a direct SetToggleDown(true) all reach ManageRadioBuddies,
 * which walks the dialog's control list both ways and clears the others. m_nToggleState holds the
 * selection and also decides, through HandlesFocus, which member may take the focus.
 */
#include "controls/ZARRadioButtonCtrl.h"

#include "controls/ZARCheckBoxCtrl.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"


namespace {

enum { kCircle = 13, kCircleFace = 14, kDot = 15 };
constexpr unsigned kUp = 0x26, kDown = 0x28;

}  // namespace

using zar::buttons::kLabelDark;
using zar::buttons::kLabelLight;

ZARRadioButtonCtrl::ZARRadioButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                       int fontIndex, int textAlign)
    : ZARTextButtonCtrl(dialog, id, rect, fontIndex, textAlign) {
  m_bToggle = true;
}

ZARRadioButtonCtrl::ZARRadioButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARTextButtonCtrl(dialog, file, defaultAlign) {
  m_bToggle = true;
  // A button read from a record starts unselected, whatever state the base constructor left.
  m_nToggleState = 0;
}

ZARRadioButtonCtrl::ZARRadioButtonCtrl(ZARControl* old) : ZARTextButtonCtrl(old) {
  m_bToggle = true;
}

ZARControl* ZARRadioButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARRadioButtonCtrl(dialog, file, 0));
}

void ZARRadioButtonCtrl::ManageRadioBuddies() {
  ZARDialog* dialog = m_pParentDialog;
  if (!dialog) return;
  const auto clear = [](ZARRadioButtonCtrl* radio) {
    // Passing false does not call ManageRadioBuddies again, so clearing a neighbour cannot start
    // another walk.
    if (radio->IsEnabled() && radio->IsVisible()) radio->SetToggleDown(false);
  };
  // A dialog of radio buttons alone brings either walk back here: it ends there.
  ZARControl* control = this;
  while ((control = dialog->GetPreviousControl(control)) != nullptr && control != this) {
    auto* radio = dynamic_cast<ZARRadioButtonCtrl*>(control);
    // The first control of another kind ends the group on this side, so a dialog can hold several
    // groups with such a control between them.
    if (!radio) break;
    clear(radio);
  }
  control = this;
  while ((control = dialog->GetNextControl(control)) != nullptr && control != this) {
    auto* radio = dynamic_cast<ZARRadioButtonCtrl*>(control);
    if (!radio) break;
    clear(radio);
  }
}

void ZARRadioButtonCtrl::ButtonAction() {
  // A selected button ignores the action, so a second click neither deselects it nor notifies
  // again.
  if (m_nToggleState != 0) return;
  ManageRadioBuddies();
  ZARButtonCtrl::ButtonAction();
}

void ZARRadioButtonCtrl::SetToggleDown(bool down) {
  ZARButtonCtrl::SetToggleDown(down);
  if (down) ManageRadioBuddies();
}

bool ZARRadioButtonCtrl::OnKeyDown(unsigned key, unsigned, unsigned) {
  // True leaves other keys to further handling; Up and Down return false even when the selection
  // does not move.
  if (key != kUp && key != kDown) return true;
  ZARDialog* dialog = m_pParentDialog;
  if (!dialog) return false;
  ZARControl* next =
      key == kUp ? dialog->GetPreviousActiveControl(this) : dialog->GetNextActiveControl(this);
  auto* radio = dynamic_cast<ZARRadioButtonCtrl*>(next);
  // The neighbour is no radio button: the arrow stops here, with selection and focus unchanged.
  if (!radio) return false;
  // The selection moves, the focus follows it; the action's notification and its dispatch of
  // waiting messages come last, as they may delete either button.
  const bool selects = radio->IsToggleDown() == 0;
  if (selects) radio->SetToggleDown(true);
  radio->SetFocus();
  radio->MarkForRedraw();
  if (!selects) return false;
  radio->PostDelayedNotification(1, nullptr);
  DispatchWaitingMessages();
  return false;
}

bool ZARRadioButtonCtrl::HandlesFocus() const {
  // A press counts as well, so an unselected button can hold the focus while it is being clicked.
  return (m_nToggleState != 0 || m_bPressed) && IsVisible() && IsEnabled();
}

void ZARRadioButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (IsButtonType()) {
    ZARTextButtonCtrl::PaintButtonState(dc, state);
    return;
  }
  if (!dc) return;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  const ZARPicture circle(kCircle, 0);
  ZARRect at = m_rect;
  dc->CopyPicture(&circle, &at, ZARTrueColorDC::CopyNormal);
  ZARRect faceAt(m_rect.left + 1, m_rect.top + 2, m_rect.right, m_rect.bottom);
  if (IsEnabled()) {
    // Pressed wins over everything, and a selected button shows part 0 even under the pointer;
    // only an unselected one gets the hover face, part 1.
    const int part = state == ButtonPressed ? 2 : state == ButtonToggledDown ? 0 : m_bHovering ? 1 : 0;
    const ZARPicture face(kCircleFace, part);
    dc->CopyPicture(&face, &faceAt, ZARTrueColorDC::CopyNormal);
  } else {
    const ZARPicture face(kCircleFace, 0);
    dc->CopyPicture(&face, &faceAt, ZARTrueColorDC::CopyDisabled);
  }
  ZARRect dotAt(m_rect.left, m_rect.top + 1, m_rect.right, m_rect.bottom);
  // The label starts 3 pixels after the circle: with a circle 13 wide at left 100, the text begins
  // at 116.
  const ZARRect text(m_rect.left + circle.GetWidth() + 3, m_rect.top, m_rect.right, m_rect.bottom);
  // The dot already shows while the button is held down, before the selection has changed.
  const bool dot = state == ButtonPressed || state == ButtonToggledDown;
  if (IsEnabled()) {
    if (dot) {
      const ZARPicture picture(kDot, 0);
      dc->CopyPicture(&picture, &dotAt, ZARTrueColorDC::CopyNormal);
    }
    if (m_pFont)
      dc->TextOutA(m_pFont, &text, m_strText, GetTextAlign(),
                   state == ButtonNormal ? kLabelLight : kLabelDark, 0.0f);
    return;
  }
  // For a disabled button this one helper is given both the dot and the label's rectangle, so
  // neither is drawn above.
  zar::buttons::PaintDisabledSelection(dc, *this, kDot, &dotAt, dot, text);
}

ZAR_CONTROL_FAMILY(RadioButton) {
  factory.Register(ZARRadioButtonCtrl::kTypeCode, &ZARRadioButtonCtrl::CreateFromResource);
}
