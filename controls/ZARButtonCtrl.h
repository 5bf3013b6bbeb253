// ZARButtonCtrl: the base of the push buttons. It tracks the pointer through the dialog's
// capture (hover look), takes a press of the left button or the space bar (pressed look) and
// runs its action when the press ends on it; a press released elsewhere, or the pointer leaving
// while pressed, does nothing. Toggle buttons show their toggle state as a fourth look.
//
// The action posts notification 1 and then dispatches the messages already waiting, so the
// dialog's handlers may run, and delete the button, before the action returns: every caller
// finishes the button's own state first and touches nothing of it afterwards.
//
// The concrete buttons draw the looks (PaintButtonState): controls/ZARTextButtonCtrl.h,
// controls/ZARAutoRepeatButtonCtrl.h, controls/ZARIconButtonCtrl.h.
#pragma once

#include "controls/ZARControl.h"
#include "controls/ZARMouseHoverHelper.h"
#include "foundation/CLR.h"

class ZARButtonCtrl : public ZARControl, public ZARMouseHoverHelper {
 public:
  enum EButtonState { ButtonNormal = 0, ButtonHover = 1, ButtonPressed = 2, ButtonToggledDown = 3 };
  // Style-flag bit of a toggle button in a record.
  enum { StyleToggle = 0x4 };

  // Style flags 0.
  ZARButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
                bool toggle);
  // The record's toggle property comes from style-flag bit 0x4.
  ZARButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Not pressed, not a toggle button, toggle state 0.
  explicit ZARButtonCtrl(ZARControl* old);
  ZARButtonCtrl(const ZARButtonCtrl&) = default;
  ZARButtonCtrl& operator=(const ZARButtonCtrl&) = default;

  // Overrides of the control base.
  void SetText(const unsigned short* text) override;
  bool HandlesFocus() const override;
  bool IsCommandControl() const override { return true; }
  int VirtualGetDefaultTextAlign() const override { return 1; }
  static int GetDefaultTextAlign() { return 1; }
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnKillFocus() override;
  // Of the hover helper.
  void OnMouseEnter(ZARPoint point) override;
  void OnMouseLeave(ZARPoint point) override;

  // The button's own slots, in order.
  // A toggle button: its toggle state is not 0; any other: it is pressed.
  virtual bool IsDown() const;
  // Stores 0 or 1 and marks for redraw when it changes.
  virtual void SetToggleDown(bool down);
  virtual int IsToggleDown() const { return m_nToggleState; }
  // Stores 0 or 1 into the toggle state (not the toggle property), without a redraw mark.
  virtual void SetToggle(bool down) { m_nToggleState = down ? 1 : 0; }
  virtual bool IsToggle() const { return m_bToggle; }
  virtual void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) = 0;
  // Flips the toggle state, posts notification 1 and dispatches the waiting messages: the
  // button may be gone when it returns.
  virtual void ButtonAction();

  bool IsPressed() const { return m_bPressed; }
  // Any non-zero value counts as down (the dialog reports it as checked 2).
  void SetToggleState(int state) { m_nToggleState = state; }
  // The look PaintControl draws now.
  EButtonState CurrentState() const;

  // Dispatches every message waiting in the thread's queue; a quit message is posted again and
  // ends the loop.
  static void DispatchWaitingMessages();

 protected:
  // Ends a press: not pressed, the hover look gone until the pointer comes back, redraw mark.
  void EndPress();
  // The face of text and auto-repeat buttons: the background, then the outer face (pictures 4,
  // 5, 6) over the control's rectangle.
  void PaintOuterFace(ZARTrueColorDC* dc);
  // The text on such a face, above its three shadow rows, modulating the face.
  void PaintFaceText(ZARTrueColorDC* dc, const CLR& colour, float intensity);

  bool m_bPressed = false;
  bool m_bToggle = false;
  int m_nToggleState = 0;
};
