/*
 * Turns pointer, focus and key input into a button's look and, at the end of a press, its action.
 * The handlers change the hover, pressed and toggle state and mark the control; CurrentState
 * reduces the three to one look, which PaintControl passes to the derived class's
 * PaintButtonState. A press ends through EndPress before ButtonAction runs, because the action
 * dispatches waiting messages and the button may not outlive it. The functions in zar::links at
 * the end give access to the toggle state through a plain ZARControl pointer.
 */
#include "controls/ZARButtonCtrl.h"

#include "controls/TControlLinks.h"
#include "controls/ZARCursor.h"
#include "controls/ZARTextButtonCtrl.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {
constexpr unsigned kSpace = 0x20;
enum { kOuterLeft = 4, kOuterMiddle = 5, kOuterRight = 6 };
constexpr int kModulate = 8;
constexpr int kShadowRows = 3;
}  // namespace

ZARButtonCtrl::ZARButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                             int textAlign, bool toggle)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0), m_bToggle(toggle) {}

ZARButtonCtrl::ZARButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign), m_bToggle((m_nFlags & StyleToggle) != 0) {}

ZARButtonCtrl::ZARButtonCtrl(ZARControl* old) : ZARControl(old) {}

void ZARButtonCtrl::SetText(const unsigned short* text) {
  ZARControl::SetText(text);
  MarkForRedraw();
}

bool ZARButtonCtrl::HandlesFocus() const { return IsVisible() && IsEnabled(); }

// The order of the tests decides: a toggle button that is down shows that look even while hovered
// or pressed. Without hovering the pressed state is not shown, so a press by the space bar with
// the pointer elsewhere yields ButtonNormal here.
ZARButtonCtrl::EButtonState ZARButtonCtrl::CurrentState() const {
  if (m_bToggle && m_nToggleState != 0) return ButtonToggledDown;
  if (!m_bHovering) return ButtonNormal;
  return m_bPressed ? ButtonPressed : ButtonHover;
}

void ZARButtonCtrl::PaintControl(ZARTrueColorDC* dc) {
  // Without a drawing context nothing is drawn, yet the redraw mark below is still cleared.
  if (dc) PaintButtonState(dc, CurrentState());
  m_nRedraw = RedrawNone;
}

bool ZARButtonCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  return TrackMouseHover(this, flags, point);
}

void ZARButtonCtrl::OnMouseEnter(ZARPoint) { ZARSetCursor(1); }

bool ZARButtonCtrl::OnLButtonDown(unsigned, ZARPoint point) {
  if (m_rect.PtInRect(point) && IsEnabled()) {
    m_bPressed = true;
    MarkForRedraw();
    SetFocus();
  }
  return false;
}

// Windows reports the second press of a quick pair as a double click in place of a button down.
// Treating it as a press lets the release that follows run the action again.
bool ZARButtonCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  return OnLButtonDown(flags, point);
}

void ZARButtonCtrl::EndPress() {
  MarkForRedraw();
  m_bPressed = false;
  m_bHovering = false;
}

bool ZARButtonCtrl::OnLButtonUp(unsigned, ZARPoint point) {
  if (!m_bPressed) {
    m_bHovering = false;
    return false;
  }
  const bool inside = m_rect.PtInRect(point);
  EndPress();
  // The action may delete the button: it comes last.
  if (inside) ButtonAction();
  return false;
}

// Once the press has ended here, a later release finds m_bPressed false and runs no action.
void ZARButtonCtrl::OnMouseLeave(ZARPoint) {
  if (m_bPressed) EndPress();
}

// Losing the focus drops a press made with the space bar as well: the key up that follows finds
// m_bPressed false and does nothing. The early return spares a redraw when no look changes.
void ZARButtonCtrl::OnKillFocus() {
  if (!m_bHovering && !m_bPressed) return;
  m_bHovering = false;
  m_bPressed = false;
  MarkForRedraw();
}

bool ZARButtonCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned) {
  if (key != kSpace) return true;
  if (repeatCount != 1) return true;
  m_bPressed = true;
  // The pressed look goes into the buffer at once and the paint cycle only copies it: a repaint
  // would draw the look of the pointer (normal, when it is elsewhere), so the pressed look the
  // key gives would never reach the window.
  if (m_pParentDialog && m_pParentDialog->GetPixelBuffer()) {
    ZARTrueColorDC dc(m_pParentDialog);
    PaintButtonState(&dc, ButtonPressed);
    // Calling MarkForRedraw here would make PaintControl draw over the pressed look, so the mark
    // is left alone and the buffer is just shown. If a redraw was already due, the normal path
    // below is taken.
    if (m_nRedraw == RedrawNone) {
      Invalidate();
      return false;
    }
  }
  MarkForRedraw();
  return false;
}

bool ZARButtonCtrl::OnKeyUp(unsigned key, unsigned, unsigned) {
  // A space bar that went down while another control had the focus did not set m_bPressed, so its
  // release has no effect here.
  if (key != kSpace || !m_bPressed) return true;
  EndPress();
  ButtonAction();
  return false;
}

void ZARButtonCtrl::PaintOuterFace(ZARTrueColorDC* dc) {
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  zar::buttons::PaintThreePieces(dc, m_rect, kOuterLeft, kOuterMiddle, kOuterRight, 0,
                                 ZARTrueColorDC::CopyNormal);
}

void ZARButtonCtrl::PaintFaceText(ZARTrueColorDC* dc, const CLR& colour, float intensity) {
  if (!m_pFont) return;
  // The text area ends three rows above the bottom: on a button 19 pixels high the text is aligned
  // within the upper 16.
  const ZARRect text(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom - kShadowRows);
  dc->TextOutA(m_pFont, &text, m_strText, GetTextAlign() | kModulate, colour, intensity);
}

bool ZARButtonCtrl::IsDown() const { return m_bToggle ? m_nToggleState != 0 : m_bPressed; }

void ZARButtonCtrl::SetToggleDown(bool down) {
  const int state = down ? 1 : 0;
  // The comparison is with the exact value, so a state of 2 set to down becomes 1 and is redrawn.
  if (m_nToggleState == state) return;
  m_nToggleState = state;
  MarkForRedraw();
}

// Any state other than 0 flips to 0, so 2 does too. The flip also happens on buttons without the
// toggle property, where CurrentState and IsDown ignore it.
void ZARButtonCtrl::ButtonAction() {
  m_nToggleState = m_nToggleState == 0 ? 1 : 0;
  PostDelayedNotification(1, nullptr);
  DispatchWaitingMessages();
}

void ZARButtonCtrl::DispatchWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PM_REMOVE has taken the quit message out of the queue, so it is posted again with its exit
    // code for the outer message loop. Without the break this loop would fetch it again and again.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

namespace zar::links {

bool IsToggleButton(ZARControl* control) {
  auto* button = dynamic_cast<ZARButtonCtrl*>(control);
  return button && button->IsToggle();
}

void SetToggleDown(ZARControl* control, bool down) {
  if (auto* button = dynamic_cast<ZARButtonCtrl*>(control)) button->SetToggleDown(down);
}

// Returns the stored state itself, so a three-state check box can give 2; a null pointer or
// another kind of control gives 0.
int GetToggleDown(ZARControl* control) {
  auto* button = dynamic_cast<ZARButtonCtrl*>(control);
  return button ? button->IsToggleDown() : 0;
}

}  // namespace zar::links
