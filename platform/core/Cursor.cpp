// Cursors: the stock shapes, cursors made from planes, the current cursor and its show count.
#include <map>

#include "platform/core/CoreState.h"
#include "platform/win/window.h"

using namespace zar::core;
using zar::platform::CursorShape;

namespace {

struct CursorRecord {
  CursorShape shape = CursorShape::Arrow;
  bool stock = false;
  int hotX = 0, hotY = 0, width = 0, height = 0;
  std::vector<BYTE> andPlane, xorPlane;
};

struct CursorTable {
  std::map<uintptr_t, CursorRecord> cursors;
  std::map<int, HCURSOR> stock;  // resource id -> shared handle
  HCURSOR current = nullptr;
  int showCount = 0;
};

CursorTable& Table() {
  static CursorTable* table = new CursorTable;
  return *table;
}

bool StockShape(int id, CursorShape* shape) {
  switch (id) {
    case 32512: *shape = CursorShape::Arrow; return true;
    case 32513: *shape = CursorShape::IBeam; return true;
    case 32514: *shape = CursorShape::Wait; return true;
    case 32515: *shape = CursorShape::Cross; return true;
    case 32516: *shape = CursorShape::UpArrow; return true;
    case 32640: *shape = CursorShape::Size; return true;
    case 32641: *shape = CursorShape::Icon; return true;
    case 32642: *shape = CursorShape::SizeNWSE; return true;
    case 32643: *shape = CursorShape::SizeNESW; return true;
    case 32644: *shape = CursorShape::SizeWE; return true;
    case 32645: *shape = CursorShape::SizeNS; return true;
    case 32646: *shape = CursorShape::SizeAll; return true;
    case 32648: *shape = CursorShape::No; return true;
    default: return false;
  }
}

void ShowCurrent() {
  auto& t = Table();
  auto it = t.current ? t.cursors.find(reinterpret_cast<uintptr_t>(t.current)) : t.cursors.end();
  if (t.showCount < 0 || it == t.cursors.end()) {
    Drv().setCursor(CursorShape::Hidden);
  } else if (it->second.shape == CursorShape::Custom) {
    const CursorRecord& rec = it->second;
    zar::platform::CursorImage image;
    image.width = rec.width;
    image.height = rec.height;
    image.hotX = rec.hotX;
    image.hotY = rec.hotY;
    image.andPlane = rec.andPlane;
    image.xorPlane = rec.xorPlane;
    Drv().setCursorImage(image);
  } else {
    Drv().setCursor(it->second.shape);
  }
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;  // the module has no cursor resources of its own
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  CursorShape shape;
  if (!StockShape(id, &shape)) return nullptr;
  auto& t = Table();
  auto found = t.stock.find(id);
  if (found != t.stock.end()) return found->second;
  HCURSOR h = reinterpret_cast<HCURSOR>(NewHandleValue());
  CursorRecord rec;
  rec.shape = shape;
  rec.stock = true;
  t.cursors[reinterpret_cast<uintptr_t>(h)] = rec;
  t.stock[id] = h;
  return h;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andPlane || !xorPlane)
    return nullptr;
  // Rows of both planes are padded to whole 16-bit words.
  size_t rowBytes = static_cast<size_t>((width + 15) / 16) * 2;
  size_t size = rowBytes * static_cast<size_t>(height);
  CursorRecord rec;
  rec.shape = CursorShape::Custom;
  rec.hotX = hotX;
  rec.hotY = hotY;
  rec.width = width;
  rec.height = height;
  auto a = static_cast<const BYTE*>(andPlane);
  auto x = static_cast<const BYTE*>(xorPlane);
  rec.andPlane.assign(a, a + size);
  rec.xorPlane.assign(x, x + size);
  HCURSOR h = reinterpret_cast<HCURSOR>(NewHandleValue());
  Table().cursors[reinterpret_cast<uintptr_t>(h)] = std::move(rec);
  return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
  auto& t = Table();
  auto it = t.cursors.find(reinterpret_cast<uintptr_t>(cursor));
  if (it == t.cursors.end()) return FALSE;
  if (it->second.stock) return TRUE;  // shared cursors live as long as the process
  t.cursors.erase(it);
  if (t.current == cursor) {
    t.current = nullptr;
    ShowCurrent();
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& t = Table();
  if (cursor && !t.cursors.count(reinterpret_cast<uintptr_t>(cursor))) return nullptr;
  HCURSOR old = t.current;
  t.current = cursor;
  if (old != cursor) ShowCurrent();
  return old;
}

HCURSOR GetCursor() { return Table().current; }

int ShowCursor(BOOL show) {
  auto& t = Table();
  t.showCount += show ? 1 : -1;
  ShowCurrent();
  return t.showCount;
}

namespace zar::core {
void ResetCursors() {
  auto& t = Table();
  t.current = nullptr;
  t.showCount = 0;
  for (auto it = t.cursors.begin(); it != t.cursors.end();)
    it = it->second.stock ? std::next(it) : t.cursors.erase(it);
}
}  // namespace zar::core
