// Drop handles for files dropped on our windows: made by the driver's drop event, read by the
// window that gets WM_DROPFILES, released by it with DragFinish.
#include <map>
#include <string>
#include <vector>

#include "platform/core/CoreState.h"
#include "platform/core/InputSink.h"
#include "platform/win/codepage.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

struct DropRecord {
  std::vector<std::u16string> paths;
  POINT point{0, 0};  // client coordinates of the target window
  bool inClient = false;
};

std::map<uintptr_t, DropRecord>& Drops() {
  static auto* drops = new std::map<uintptr_t, DropRecord>;
  return *drops;
}

DropRecord* FindDrop(HDROP drop) {
  auto it = Drops().find(reinterpret_cast<uintptr_t>(drop));
  return it == Drops().end() ? nullptr : &it->second;
}

template <typename Unit>
UINT CopyName(const std::basic_string<Unit>& name, Unit* buffer, UINT size) {
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  UINT n = static_cast<UINT>(name.size() < size - 1 ? name.size() : size - 1);
  for (UINT i = 0; i < n; ++i) buffer[i] = name[i];
  buffer[n] = 0;
  return n;
}

}  // namespace

namespace zar::core {

bool InputDropFiles(platform::NativeWindowId id, int screenX, int screenY,
                    const std::vector<std::u16string>& paths) {
  Window* top = FromNativeId(id);
  if (!top || paths.empty()) return false;
  // The drop goes to the deepest window under the point that accepts files, else to the
  // top-level window when it does.
  POINT screen{screenX, screenY};
  bool blocked = false;
  HWND target = HitTestForInput(screen, &blocked);
  if (blocked || TopOf(target) != top->handle) target = top->handle;
  while (target && !(Find(target)->exStyle & WS_EX_ACCEPTFILES)) target = Find(target)->parent;
  if (!target) return false;
  DropRecord rec;
  rec.paths = paths;
  rec.point = screen;
  ScreenToClient(target, &rec.point);
  RECT client;
  GetClientRect(target, &client);
  rec.inClient = PointIn(client, rec.point);
  HDROP drop = reinterpret_cast<HDROP>(NewHandleValue());
  Drops()[reinterpret_cast<uintptr_t>(drop)] = std::move(rec);
  if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    Drops().erase(reinterpret_cast<uintptr_t>(drop));
    return false;
  }
  return true;
}

}  // namespace zar::core

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (accept)
    w->exStyle |= WS_EX_ACCEPTFILES;
  else
    w->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
  UpdateDropAware(hwnd);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
  DropRecord* rec = FindDrop(drop);
  if (!rec) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(rec->paths.size());
  if (index >= rec->paths.size()) return 0;
  const std::u16string& name = rec->paths[index];
  return CopyName(std::basic_string<WCHAR>(name.begin(), name.end()), buffer, size);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DropRecord* rec = FindDrop(drop);
  if (!rec) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(rec->paths.size());
  if (index >= rec->paths.size()) return 0;
  return CopyName(zar::win::Utf16ToUtf8(rec->paths[index]), buffer, size);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  DropRecord* rec = FindDrop(drop);
  if (!rec || !point) return FALSE;
  *point = rec->point;
  return rec->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { Drops().erase(reinterpret_cast<uintptr_t>(drop)); }
