// What the control base and the dialog need of control classes that come later: the group and
// tab controls (which show, hide, enable and hold other controls), toggle buttons, and the
// standard buttons of the dialog's caption and dialog bar. Each need is one function here, so the
// base and the dialog are written once and the later class only answers.
//
// Each class's own unit defines its functions.
#pragma once

#include "foundation/ZARRect.h"

class ZARControl;
class ZARDialog;
class ZARTrueColorDC;

namespace zar::links {

// Group and tab controls.
// The parent control takes a Show request of one of its controls (a hidden group that is not
// changing its own visibility; a tab control, not changing its visibility, whose visible tab does
// not hold the control): true when it took it, and the control does nothing more.
bool ShowThroughContainer(ZARControl* parent, ZARControl* control, bool show);
// Likewise for Enable (a disabled group that is not changing its own enabled state).
bool EnableThroughContainer(ZARControl* parent, ZARControl* control, bool enable);
// Whether the control is a group or a tab control.
bool IsContainer(ZARControl* control);
// Whether the group or tab control, or one holding it, is showing or hiding its controls (false
// for null or any other control).
bool IsChangingShowState(const ZARControl* container);
// The group or tab control forgets the control (RemoveControlIfExists).
void ForgetInContainer(ZARControl* container, ZARControl* control);
// The group or tab control puts the new control in the old one's place (ReplaceControlIfExists).
void ReplaceInContainer(ZARControl* container, ZARControl* newControl, ZARControl* oldControl);

// Toggle buttons.
// Whether the control is a button that IsToggle.
bool IsToggleButton(ZARControl* control);
void SetToggleDown(ZARControl* control, bool down);
// IsToggleDown of a toggle button: 0 up, 1 down, other values for other states.
int GetToggleDown(ZARControl* control);

// Control bars.
// The bar's menu tooltip of a command into the buffer (at most size units with the terminator):
// false when the dialog is no control bar or the command has no tooltip.
bool GetMenuTooltip(ZARDialog* dialog, int id, unsigned short* buffer, int size);

// The standard buttons of the caption bar and the dialog bar.
// A new close button (identifier 8, pictures 55 and 56) in the rectangle, kept at the right edge
// on a resize, marked for redraw, with string 16 as its tooltip, added to the dialog; null when
// the class that makes it is not there.
ZARControl* NewCloseButton(ZARDialog* dialog, const ZARRect& rect);
// Draws the dialog bar's strip into the surface and creates its buttons (identifiers 12, 11, 10,
// 9, 2, 1 as the dialog's flags ask), the OK button taking the focus. Nothing without the bar's
// button class.
void BuildDialogBar(ZARDialog* dialog, ZARTrueColorDC* dc);

}  // namespace zar::links
