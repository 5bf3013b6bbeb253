// ZARDialog: a drag over the window goes to the topmost enabled control under the pointer that
// takes drops in a format the dragged data offers; the control's side is the drag-and-drop
// helper's (controls/TDropTargetLinks.h).
#include "controls/TDropTargetLinks.h"
#include "controls/ZARControl.h"
#include "platform/win/kernel.h"
#include "platform/win/ole.h"
#include "window/ZARDialog.h"

namespace {

bool Offers(IDataObject* data, tagFORMATETC* format) {
  return data && format && data->QueryGetData(format) == S_OK;
}

}  // namespace

HRESULT ZARDialog::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  pCurrentDragData = data;
  if (!effect) return E_INVALIDARG;
  ZARPoint client(point.x, point.y);
  ScreenToClient(&client);
  m_dropPoint = client;
  // A target that has left the dialog is no target.
  ZARControl* previous = GetControlIndex(m_pDropTarget) >= 0 ? m_pDropTarget : nullptr;
  m_pDropTarget = nullptr;
  ZARControl* target = nullptr;
  for (int i = m_controls.GetSize() - 1; i >= 0 && !target; --i) {
    ZARControl* control = m_controls[i];
    if (control->IsPointInControl(client) && control->IsEnabled() &&
        Offers(data, zar::links::DropFormatOf(control)))
      target = control;
  }
  *effect = DROPEFFECT_NONE;
  if (!target) {
    if (previous) zar::links::DragLeaveControl(previous, client);
    return S_OK;
  }
  bool takes;
  if (target == previous) {
    takes = zar::links::DragOverControl(target, client);
  } else {
    if (previous) zar::links::DragLeaveControl(previous, client);
    takes = zar::links::DragEnterControl(target, client);
  }
  // The handlers may have taken the target out of the dialog.
  if (GetControlIndex(target) >= 0) m_pDropTarget = target;
  *effect = takes ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT ZARDialog::DragLeave() {
  // The drag left the window: the control it was over is told, where the drag was last.
  if (m_pDropTarget && GetControlIndex(m_pDropTarget) >= 0)
    zar::links::DragLeaveControl(m_pDropTarget, m_dropPoint);
  m_pDropTarget = nullptr;
  pCurrentDragData = nullptr;
  return S_OK;
}

HRESULT ZARDialog::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  pCurrentDragData = nullptr;
  ZARControl* target = GetControlIndex(m_pDropTarget) >= 0 ? m_pDropTarget : nullptr;
  m_pDropTarget = nullptr;
  if (!target) return S_OK;
  tagFORMATETC* format = zar::links::DropFormatOf(target);
  if (!Offers(data, format)) return S_OK;
  STGMEDIUM medium{};
  if (data->GetData(format, &medium) != S_OK) return S_OK;
  ZARPoint client(point.x, point.y);
  ScreenToClient(&client);
  zar::links::DropOnControl(target, client);
  // An empty block has nothing a control could read: refused before it is handed on.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal && ::GlobalSize(medium.hGlobal) > 0 &&
      GetControlIndex(target) >= 0 && zar::links::TakeDroppedData(target, medium.hGlobal))
    *effect = DROPEFFECT_COPY;
  // The library's data object stays the block's owner (it is the release object); another
  // program's copy is freed here.
  ::ReleaseStgMedium(&medium);
  return S_OK;
}
