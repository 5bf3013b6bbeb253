// Object-model start-up and the per-window drop-target registry.
#include <map>

#include "platform/core/CoreState.h"
#include "platform/win/ole.h"
#include "platform/win/window.h"

using namespace zar::core;

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {
int gOleInits = 0;

std::map<uintptr_t, IDropTarget*>& DropTargets() {
  static auto* targets = new std::map<uintptr_t, IDropTarget*>;
  return *targets;
}
}  // namespace

HRESULT OleInitialize(LPVOID) {
  ++gOleInits;
  return gOleInits == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  if (gOleInits > 0) --gOleInits;
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (!Find(hwnd)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  auto& targets = DropTargets();
  if (targets.count(reinterpret_cast<uintptr_t>(hwnd))) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  targets[reinterpret_cast<uintptr_t>(hwnd)] = target;
  UpdateDropAware(hwnd);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  auto& targets = DropTargets();
  auto it = targets.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == targets.end()) return Find(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
  IDropTarget* target = it->second;
  targets.erase(it);
  target->Release();
  UpdateDropAware(hwnd);
  return S_OK;
}

namespace zar::core {
IDropTarget* DropTargetOf(HWND hwnd) {
  auto& targets = DropTargets();
  auto it = targets.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == targets.end() ? nullptr : it->second;
}
// A destroyed window's registration goes with it (the platform revokes it too).
HWND RegisteredDropTargetAt(HWND hwnd) {
  for (; hwnd; hwnd = GetParent(hwnd)) {
    if (DropTargetOf(hwnd)) return hwnd;
    if (!Find(hwnd) || !Find(hwnd)->parent) break;
  }
  return nullptr;
}
void ForgetDropTarget(HWND hwnd) {
  auto& targets = DropTargets();
  auto it = targets.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == targets.end()) return;
  IDropTarget* target = it->second;
  targets.erase(it);
  target->Release();
}
}  // namespace zar::core
