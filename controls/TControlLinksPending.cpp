// The answers of controls/TControlLinks.h while the tab and control-bar classes do not exist:
// no control is one of them, so every question has its "none" answer. Each function moves to
// its class's unit when the class comes.
#include "controls/TControlLinks.h"

namespace zar::links {

bool GetMenuTooltip(ZARDialog*, int, unsigned short*, int) { return false; }

}  // namespace zar::links
