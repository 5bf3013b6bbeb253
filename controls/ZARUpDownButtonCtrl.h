// ZARUpDownButtonCtrl: a stand-alone up-down arrow button (picture 31: the up arrow over the
// down arrow) that steps its own position and pushes every new position into up to two buddy
// controls with a position (an up-down edit field, a slider). A click steps once at the release,
// up in the upper half and down in the lower half; pressing and dragging the pointer up or down
// steps by line (more than 10 pixels from the press point) or by page (more than 15) while the
// pointer, hidden, is held at the press point. While a mouse button is down the steps notify 7,
// otherwise 4; a click also runs the button action (delayed notification 1).
//
// The arrow button's look, the drag's steps and the buddies' updates are shared with the
// up-down edit field (controls/ZARUpDownEditCtrl.h), in zar::updown below.
#pragma once

#include <cstdio>

#include "controls/ZARButtonCtrl.h"
#include "controls/ZARKbdUpDownHelper.h"
#include "controls/ZARMouseHoverHelper.h"

class ZARDialog;
class ZARTrueColorDC;

class ZARUpDownButtonCtrl : public ZARButtonCtrl,
                            public ZARKbdUpDownHelper,
                            public ZARCursorHelper {
 public:
  static constexpr int kTypeCode = 9;
  enum { kNoBuddy = -1 };
  // The size a replacing up-down button takes.
  static constexpr int kWidth = 9, kHeight = 17;

  // Dialog, control ID, rectangle, font index, text alignment: not a toggle button; range 0 to
  // 100, position 100, line step 5, page step 25, no buddies.
  ZARUpDownButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  // The button's record, then the range, the steps (both taken at 0.2 times the stored value)
  // and the two buddy IDs.
  ZARUpDownButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old control's place, 9 x 17 pixels, with the defaults and no buddies.
  explicit ZARUpDownButtonCtrl(ZARControl* old);
  ZARUpDownButtonCtrl(const ZARUpDownButtonCtrl&) = default;
  ZARUpDownButtonCtrl& operator=(const ZARUpDownButtonCtrl&) = default;
  ~ZARUpDownButtonCtrl() override;

  // Record type 9 (default alignment 1); null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;

  // The buddies follow, always clamped; then the button's own position with the clamp asked.
  bool SetPosition(float value, bool clamp) override;
  void NotifyPositionChange() override;

  void SetBuddyControlID1(int id) { m_nBuddy1 = id; }
  void SetBuddyControlID2(int id) { m_nBuddy2 = id; }
  int GetBuddyControlID1() const { return m_nBuddy1; }
  int GetBuddyControlID2() const { return m_nBuddy2; }
  bool IsDragging() const { return m_bDragging; }
  // Whether the pointer is over the button (the hover look).
  bool IsPointerOver() const { return ZARCursorHelper::m_bHovering; }

 private:
  int m_nBuddy1 = kNoBuddy;
  int m_nBuddy2 = kNoBuddy;
  bool m_bDragging = false;
  ZARPoint m_pressPoint{0, 0};
};

namespace zar::updown {

// The fixed picture of the arrow button.
constexpr int kArrowPicture = 31;

// The mix-in's initial range, position and steps in both up-down controls.
void SetDefaults(ZARKbdUpDownHelper* helper);

// Each buddy ID other than -1 that names a control with a position gets UpdatePosition with the
// value and clamp, and a redraw mark; the others are skipped.
void UpdateBuddies(ZARDialog* dialog, int buddy1, int buddy2, float value, bool clamp);

// Code 7 while the left or the right mouse button is down, 4 otherwise, from the control.
void NotifyPositionChange(ZARControl* control);

// The step a drag's move asks for, from its distance to the press point (positive downwards):
// a page beyond 15 pixels, a line beyond 10, else none (false).
bool StepByDrag(ZARKbdUpDownHelper* helper, int distance);

// Puts the pointer at a point of the dialog's client area.
void PutPointerAt(ZARDialog* dialog, ZARPoint client);

// The arrow button's look in the rectangle: normal (or disabled) without the hover condition;
// pressed while dragging; else the half under the pointer lit (pressed or hover look).
void PaintArrowButton(ZARTrueColorDC* dc, ZARDialog* dialog, const ZARRect& rect, bool hover,
                      bool pressed, bool dragging, bool enabled);

}  // namespace zar::updown
