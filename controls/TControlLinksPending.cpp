// The answers of controls/TControlLinks.h while the group, tab, button and bar-button classes do
// not exist: no control is one of them, so every question has its "none" answer. Each function
// moves to its class's unit when the class comes.
#include "controls/TControlLinks.h"

namespace zar::links {

bool IsToggleButton(ZARControl*) { return false; }
void SetToggleDown(ZARControl*, bool) {}
int GetToggleDown(ZARControl*) { return 0; }

ZARControl* NewCloseButton(ZARDialog*, const ZARRect&) { return nullptr; }
void BuildDialogBar(ZARDialog*, ZARTrueColorDC*) {}

}  // namespace zar::links
