// ZARDragDropHelper, the answers the dialog's drop routing gets from a control that is one
// (controls/TDropTargetLinks.h), and the source's drag loop (window/TWndLinks.h).
#include "dragdrop/ZARDragDropHelper.h"

#include "controls/TDropTargetLinks.h"
#include "controls/ZARControl.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARIDataObject.h"
#include "window/TWndLinks.h"
#include "window/ZARDialog.h"

ZARDragDropHelper::ZARDragDropHelper(const ZARClipboardFormat& format)
    : m_acceptableFormat(ZARMakeFormatEtc(format.GetWindowsCipboardFormat())) {}

void ZARDragDropHelper::RegisterDragDrop(ZARControl* control) {
  ZARDialog* dialog = control ? control->GetParentDialog() : nullptr;
  if (dialog) dialog->RegisterDragDrop();
}

bool ZARDragDropHelper::OnDragEnter(ZARPoint) { return true; }
bool ZARDragDropHelper::OnDragOver(ZARPoint) { return true; }
void ZARDragDropHelper::OnDragLeave(ZARPoint) {}
void ZARDragDropHelper::OnDrop(ZARPoint) {}

namespace zar::links {
namespace {
ZARDragDropHelper* Helper(ZARControl* control) {
  return dynamic_cast<ZARDragDropHelper*>(control);
}
}  // namespace

tagFORMATETC* DropFormatOf(ZARControl* control) {
  ZARDragDropHelper* helper = Helper(control);
  return helper ? helper->GetAcceptableFormat() : nullptr;
}

bool DragEnterControl(ZARControl* control, ZARPoint point) {
  ZARDragDropHelper* helper = Helper(control);
  return helper && helper->OnDragEnter(point);
}

bool DragOverControl(ZARControl* control, ZARPoint point) {
  ZARDragDropHelper* helper = Helper(control);
  return helper && helper->OnDragOver(point);
}

void DragLeaveControl(ZARControl* control, ZARPoint point) {
  if (ZARDragDropHelper* helper = Helper(control)) helper->OnDragLeave(point);
}

void DropOnControl(ZARControl* control, ZARPoint point) {
  if (ZARDragDropHelper* helper = Helper(control)) helper->OnDrop(point);
}

bool TakeDroppedData(ZARControl* control, void* handle) {
  ZARDragDropHelper* helper = Helper(control);
  return helper && handle && helper->OnDropData(handle);
}

DWORD RunDragLoop(ZARWnd* source, void* handle, unsigned short format) {
  if (!source) return DROPEFFECT_NONE;
  // The object lives on this frame for the one drag; a count that can never reach 0 keeps the
  // platform's releases from mattering.
  ZARIDataObject data(handle, format);
  data.AddRef();
  DWORD effect = DROPEFFECT_NONE;
  IDropSource* dropSource = nullptr;
  if (source->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&dropSource)) != S_OK)
    return DROPEFFECT_NONE;
  HRESULT result = ::DoDragDrop(&data, dropSource, DROPEFFECT_COPY, &effect);
  dropSource->Release();
  // Nothing may keep the frame's data object past the drag.
  if (ZARWnd::pCurrentDragData == &data) ZARWnd::pCurrentDragData = nullptr;
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace zar::links
