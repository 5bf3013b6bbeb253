// What the dialog needs of a control that takes drops (a control that is also a drag-and-drop
// helper), so that the dialog's drop routing is written once and the helper class only answers.
// dragdrop/ZARDragDropHelper.cpp defines them.
#pragma once

#include "foundation/ZARPoint.h"

class ZARControl;
struct tagFORMATETC;

namespace zar::links {

// The format the control takes drops in; null when it takes none.
tagFORMATETC* DropFormatOf(ZARControl* control);
// A drag enters, moves over or leaves the control at a point in the dialog's client
// coordinates; enter and over answer whether the control would take the drop.
bool DragEnterControl(ZARControl* control, ZARPoint point);
bool DragOverControl(ZARControl* control, ZARPoint point);
void DragLeaveControl(ZARControl* control, ZARPoint point);
// The drop at a point; then, for data that came as a global memory block, the block: whether
// the control took it. The block stays the drag source's.
void DropOnControl(ZARControl* control, ZARPoint point);
bool TakeDroppedData(ZARControl* control, void* handle);

}  // namespace zar::links
