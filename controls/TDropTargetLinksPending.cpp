// The answers of controls/TDropTargetLinks.h while no control class takes drops.
#include "controls/TDropTargetLinks.h"

namespace zar::links {

tagFORMATETC* DropFormatOf(ZARControl*) { return nullptr; }
bool DragEnterControl(ZARControl*, ZARPoint) { return false; }
bool DragOverControl(ZARControl*, ZARPoint) { return false; }
void DragLeaveControl(ZARControl*, ZARPoint) {}
void DropOnControl(ZARControl*, ZARPoint) {}
bool TakeDroppedData(ZARControl*, void*) { return false; }

}  // namespace zar::links
