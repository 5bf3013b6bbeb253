// Device contexts on windows, memory bitmaps and the screen; bitmap transfer, screen capture and
// pixel read-back. A window's device context draws into its top-level window's backing store and
// every change is presented by the driver.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

struct Bitmap {
  int width = 0;
  int height = 0;
  bool bottomUp = false;  // memory rows bottom first (a bottom-up section)
  std::vector<uint32_t> pixels;
  HDC selectedIn = nullptr;
  uint32_t* Row(int y) {
    int row = bottomUp ? height - 1 - y : y;
    return pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
  }
};

enum class DCKind { Window, Memory, Screen };

struct DeviceContext {
  DCKind kind = DCKind::Window;
  HWND hwnd = nullptr;
  bool paint = false;
  bool wholeWindow = false;    // GetWindowDC: the window rectangle, non-client part included
  RECT paintRect{0, 0, 0, 0};  // client coordinates
  HBITMAP bitmap = nullptr;
  HBITMAP defaultBitmap = nullptr;
};

struct GdiTables {
  std::map<uintptr_t, DeviceContext> dcs;
  std::map<uintptr_t, Bitmap> bitmaps;
};

GdiTables& Gdi() {
  static GdiTables* tables = new GdiTables;
  return *tables;
}

DeviceContext* FindDC(HDC dc) {
  auto it = Gdi().dcs.find(reinterpret_cast<uintptr_t>(dc));
  return it == Gdi().dcs.end() ? nullptr : &it->second;
}

Bitmap* FindBitmap(const void* obj) {
  auto it = Gdi().bitmaps.find(reinterpret_cast<uintptr_t>(obj));
  return it == Gdi().bitmaps.end() ? nullptr : &it->second;
}

HBITMAP NewBitmap(int width, int height, bool bottomUp) {
  if (width <= 0 || height <= 0) return nullptr;
  // Refuse sizes whose byte count does not fit comfortably; such a request is a caller's error.
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > (1ull << 28)) return nullptr;
  HBITMAP h = reinterpret_cast<HBITMAP>(NewHandleValue());
  Bitmap& b = Gdi().bitmaps[reinterpret_cast<uintptr_t>(h)];
  b.width = width;
  b.height = height;
  b.bottomUp = bottomUp;
  b.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return h;
}

HDC NewDC(const DeviceContext& proto) {
  HDC h = reinterpret_cast<HDC>(NewHandleValue());
  Gdi().dcs[reinterpret_cast<uintptr_t>(h)] = proto;
  return h;
}

// Where a device context's pixels are: rows of 32-bit pixels, the clip rectangle in those rows'
// coordinates and the offset from the context's coordinates to them.
struct Surface {
  uint32_t* base = nullptr;       // row 0 (for window and screen targets)
  size_t stride = 0;              // pixels from one row to the next (window and screen targets)
  Bitmap* bitmap = nullptr;       // memory targets use the bitmap's row mapping
  int width = 0, height = 0;
  RECT clip{0, 0, 0, 0};          // the bounding box of `region`
  std::vector<RECT> region;       // what may be drawn on: disjoint pieces of the clip
  POINT origin{0, 0};
  HWND top = nullptr;             // a window target presents its changes
  bool screen = false;
  uint32_t* Row(int y) const {
    return bitmap ? bitmap->Row(y) : base + static_cast<size_t>(y) * stride;
  }
};

Image& ScreenScratch() {
  static Image* image = new Image;
  return *image;
}

// What a caller does with a surface's pixels: a window's store is fetched from its driver for
// reading at once, for writing once the caller knows exactly what it writes (FetchForWriting).
enum class Access { Read, Write, None };

bool Resolve(HDC dc, Surface* s, Access access) {
  DeviceContext* d = FindDC(dc);
  if (!d) return false;
  *s = Surface{};
  switch (d->kind) {
    case DCKind::Memory: {
      Bitmap* b = FindBitmap(d->bitmap);
      if (!b) return false;
      s->bitmap = b;
      s->width = b->width;
      s->height = b->height;
      s->clip = RECT{0, 0, b->width, b->height};
      s->region.assign(1, s->clip);
      return true;
    }
    case DCKind::Screen: {
      ScreenScratch() = CaptureScreen();
      Image& img = ScreenScratch();
      s->base = img.pixels.data();
      s->stride = static_cast<size_t>(img.width);
      s->width = img.width;
      s->height = img.height;
      s->clip = RECT{0, 0, img.width, img.height};
      s->region.assign(1, s->clip);
      s->screen = true;
      return true;
    }
    case DCKind::Window: {
      Window* top = FindTop(d->hwnd);
      if (!top) return false;
      RECT clip;
      POINT origin;
      if (!ClientRectInTop(d->hwnd, &clip, &origin)) return false;
      if (d->wholeWindow) {
        Window* w = Find(d->hwnd);
        origin.x -= w->ncInset.left;
        origin.y -= w->ncInset.top;
        clip = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
      }
      if (d->paint) {
        RECT paint{d->paintRect.left + origin.x, d->paintRect.top + origin.y,
                   d->paintRect.right + origin.x, d->paintRect.bottom + origin.y};
        Intersect(&clip, clip, paint);
      }
      Intersect(&clip, clip, RECT{0, 0, top->backing.width, top->backing.height});
      s->base = access == Access::Read ? top->backing.ForReading(NativeId(top->handle)) : nullptr;
      s->stride = top->backing.stride;
      s->width = top->backing.width;
      s->height = top->backing.height;
      s->region = VisibleRegionInTop(d->hwnd, clip);
      s->clip = RECT{0, 0, 0, 0};
      for (const RECT& piece : s->region) UnionInto(&s->clip, piece);
      s->origin = origin;
      s->top = top->handle;
      return true;
    }
  }
  return false;
}

// A window target's pixels, about to have every pixel of `areas` (surface coordinates) written
// and no other pixel read or written.
void FetchForWriting(Surface* s, const std::vector<zar::platform::StoreArea>& areas) {
  if (!s->top || areas.empty()) return;
  if (Window* top = Find(s->top)) s->base = top->backing.ForDrawing(NativeId(s->top), areas);
}

void Presented(const Surface& s, const RECT& changed) {
  if (s.top && !RectEmpty(changed)) PresentDirty(s.top, changed);
}

// Copies a rectangle of pixels from one surface to another; overlapping copies on one surface go
// through a temporary copy.
bool CopyPixels(Surface& dst, int x, int y, int width, int height, const Surface& src, int xs,
                int ys, RECT* changed) {
  *changed = RECT{0, 0, 0, 0};
  if (width <= 0 || height <= 0) return true;
  // Destination rectangle in target coordinates, clipped to both clips; worked out in 64 bits
  // because the caller's coordinates and sizes may be anything.
  const long long left = static_cast<long long>(x) + dst.origin.x;
  const long long top = static_cast<long long>(y) + dst.origin.y;
  const long long offX = static_cast<long long>(xs) + src.origin.x - left;  // source - destination
  const long long offY = static_cast<long long>(ys) + src.origin.y - top;
  const long long l = std::max({left, static_cast<long long>(dst.clip.left), src.clip.left - offX});
  const long long t = std::max({top, static_cast<long long>(dst.clip.top), src.clip.top - offY});
  const long long r = std::min({left + width, static_cast<long long>(dst.clip.right),
                                src.clip.right - offX});
  const long long b = std::min({top + height, static_cast<long long>(dst.clip.bottom),
                                src.clip.bottom - offY});
  if (l >= r || t >= b) return true;
  // Both rectangles lie inside their surfaces now, so the offsets fit in an int.
  const RECT d{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
               static_cast<LONG>(b)};
  const int dxs = static_cast<int>(offX);
  const int dys = static_cast<int>(offY);
  int w = d.right - d.left;
  std::vector<uint32_t> temp(static_cast<size_t>(w) * static_cast<size_t>(d.bottom - d.top));
  for (int row = d.top; row < d.bottom; ++row)
    std::memcpy(&temp[static_cast<size_t>(row - d.top) * w], src.Row(row + dys) + d.left + dxs,
                sizeof(uint32_t) * static_cast<size_t>(w));
  std::vector<RECT> parts;
  std::vector<zar::platform::StoreArea> areas;
  for (const RECT& piece : dst.region) {
    RECT part;
    if (!Intersect(&part, piece, d)) continue;
    parts.push_back(part);
    areas.push_back(zar::platform::StoreArea{part.left, part.top, part.right, part.bottom, true});
  }
  FetchForWriting(&dst, areas);
  for (const RECT& part : parts) {
    const size_t skip = static_cast<size_t>(part.left - d.left);
    for (int row = part.top; row < part.bottom; ++row)
      std::memcpy(dst.Row(row) + part.left, &temp[static_cast<size_t>(row - d.top) * w + skip],
                  sizeof(uint32_t) * static_cast<size_t>(part.right - part.left));
    UnionInto(changed, part);
  }
  return true;
}

}  // namespace

namespace zar::core {

HDC CreatePaintDC(HWND hwnd, const RECT& paintRect) {
  if (!Find(hwnd)) return nullptr;
  DeviceContext d;
  d.kind = DCKind::Window;
  d.hwnd = hwnd;
  d.paint = true;
  d.paintRect = paintRect;
  return NewDC(d);
}

void ForgetWindowDCs(HWND hwnd) {
  auto& dcs = Gdi().dcs;
  for (auto it = dcs.begin(); it != dcs.end();)
    it = (it->second.kind == DCKind::Window && it->second.hwnd == hwnd) ? dcs.erase(it) : ++it;
}

void ResetDeviceContexts() {
  auto& g = Gdi();
  g.dcs.clear();
  g.bitmaps.clear();
}

Image CaptureDisplay() {
  Image img;
  if (Drv().readDisplay(&img.width, &img.height, &img.pixels) &&
      img.pixels.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
    return img;
  return CaptureScreen();
}

Image CaptureScreen() {
  auto info = Drv().screen();
  Image img;
  img.width = info.width;
  img.height = info.height;
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height),
                    kDesktopColour);
  auto& order = State().topLevels;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* w = Find(*it);
    if (!w || !(w->style & WS_VISIBLE) || w->showCmd == SW_SHOWMINIMIZED) continue;
    RECT r;
    if (!Intersect(&r, w->rect, RECT{0, 0, img.width, img.height})) continue;
    w->backing.ForReading(NativeId(w->handle));
    int cols = std::min(r.right, w->rect.left + w->backing.width) - r.left;
    if (cols <= 0) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      int sy = y - w->rect.top;
      if (sy >= w->backing.height) break;
      std::memcpy(&img.pixels[static_cast<size_t>(y) * img.width + r.left],
                  w->backing.Row(sy) + (r.left - w->rect.left),
                  sizeof(uint32_t) * static_cast<size_t>(cols));
    }
  }
  return img;
}

Image CaptureWindow(HWND hwnd) {
  Image img;
  Window* w = Find(hwnd);
  Window* top = FindTop(hwnd);
  POINT origin;
  RECT clip;
  if (!w || !top || !ClientRectInTop(hwnd, &clip, &origin)) return img;
  // The whole window rectangle: the non-client part lies before the client origin.
  origin.x -= w->ncInset.left;
  origin.y -= w->ncInset.top;
  img.width = w->Width();
  img.height = w->Height();
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  top->backing.ForReading(NativeId(top->handle));
  for (int y = 0; y < img.height; ++y) {
    int sy = y + origin.y;
    if (sy < 0 || sy >= top->backing.height) continue;
    for (int x = 0; x < img.width; ++x) {
      int sx = x + origin.x;
      if (sx < 0 || sx >= top->backing.width) continue;
      img.pixels[static_cast<size_t>(y) * img.width + x] = top->backing.Row(sy)[sx];
    }
  }
  return img;
}

}  // namespace zar::core

HDC GetDC(HWND hwnd) {
  DeviceContext d;
  if (!hwnd) {
    d.kind = DCKind::Screen;
    return NewDC(d);
  }
  if (!Find(hwnd)) return nullptr;
  d.kind = DCKind::Window;
  d.hwnd = hwnd;
  return NewDC(d);
}

HDC GetWindowDC(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  if (DeviceContext* d = hwnd ? FindDC(dc) : nullptr) d->wholeWindow = true;
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (!d || d->kind == DCKind::Memory) return 0;
  Gdi().dcs.erase(reinterpret_cast<uintptr_t>(dc));
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDC(dc)) return nullptr;
  DeviceContext d;
  d.kind = DCKind::Memory;
  HDC h = NewDC(d);
  // A new memory context holds a 1 x 1 bitmap until the caller selects its own.
  HBITMAP stock = NewBitmap(1, 1, false);
  DeviceContext* created = FindDC(h);
  created->bitmap = created->defaultBitmap = stock;
  FindBitmap(stock)->selectedIn = h;
  return h;
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  if (d->kind != DCKind::Memory) return ReleaseDC(nullptr, dc) ? TRUE : FALSE;
  if (Bitmap* b = FindBitmap(d->bitmap)) b->selectedIn = nullptr;
  Gdi().bitmaps.erase(reinterpret_cast<uintptr_t>(d->defaultBitmap));
  Gdi().dcs.erase(reinterpret_cast<uintptr_t>(dc));
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc && !FindDC(dc)) return nullptr;
  return NewBitmap(width, height, false);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
      h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN)
    return nullptr;
  int height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  HBITMAP bmp = NewBitmap(h.biWidth, height, h.biHeight > 0);
  if (bmp && bits) *bits = FindBitmap(bmp)->pixels.data();
  return bmp;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = FindDC(dc);
  Bitmap* b = FindBitmap(object);
  if (!d || !b || d->kind != DCKind::Memory) return nullptr;
  HBITMAP newBitmap = reinterpret_cast<HBITMAP>(object);
  if (d->bitmap == newBitmap) return object;
  if (b->selectedIn) return nullptr;  // a bitmap lives in one memory context at a time
  HBITMAP old = d->bitmap;
  if (Bitmap* ob = FindBitmap(old)) ob->selectedIn = nullptr;
  d->bitmap = newBitmap;
  b->selectedIn = dc;
  return reinterpret_cast<HGDIOBJ>(old);
}

BOOL DeleteObject(HGDIOBJ object) {
  Bitmap* b = FindBitmap(object);
  if (!b || b->selectedIn) return FALSE;
  Gdi().bitmaps.erase(reinterpret_cast<uintptr_t>(object));
  return TRUE;
}

HWND WindowFromDC(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return (d && d->kind == DCKind::Window) ? d->hwnd : nullptr;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
  if (!bits || !info || colorUse != DIB_RGB_COLORS || scanLines == 0) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 ||
      (h.biBitCount != 32 && h.biBitCount != 24) || h.biCompression != BI_RGB ||
      h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
    return 0;
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || scanLines > 0x7FFFFFFF ||
      startScan > 0x7FFFFFFF)
    return 0;
  Surface s;
  if (!Resolve(dc, &s, Access::Write)) return 0;
  const int dibWidth = h.biWidth;
  const int dibHeight = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  const bool bottomUp = h.biHeight > 0;
  const int bytesPerPixel = h.biBitCount / 8;
  const size_t stride = (static_cast<size_t>(dibWidth) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
  const int w = static_cast<int>(width);
  const int rows = static_cast<int>(height);
  const int first = static_cast<int>(startScan);
  const int count = static_cast<int>(scanLines);
  const auto* src = static_cast<const uint8_t*>(bits);

  // Columns: destination x in [xDest, xDest + w) reads source column xSrc + (x - xDest), which
  // must lie in the bitmap; then each piece of the surface's region clips them.
  const long long c0 = std::max<long long>(xDest, static_cast<long long>(xDest) - xSrc);
  const long long c1 = std::min<long long>(static_cast<long long>(xDest) + w,
                                           static_cast<long long>(xDest) - xSrc + dibWidth);
  // Rows: destination row j (0 = yDest) reads bitmap row ySrc + j, counted from the bottom edge
  // in a bottom-up bitmap, which must lie in the buffer's scan lines.
  const long long top = static_cast<long long>(yDest) + s.origin.y;
  const long long firstRow = std::max(0, first);
  const long long endRow = std::min<long long>(dibHeight, static_cast<long long>(first) + count);
  const long long jFirst = bottomUp ? static_cast<long long>(ySrc) + rows - endRow
                                    : firstRow - ySrc;
  const long long jEnd = bottomUp ? static_cast<long long>(ySrc) + rows - firstRow
                                  : endRow - ySrc;
  // Each piece of the surface's region clips the rectangle; only rows that land inside it are
  // walked, so a huge height costs nothing.
  struct Span {
    long long x0, x1, j0, j1;
  };
  std::vector<Span> spans;
  std::vector<zar::platform::StoreArea> areas;
  const std::vector<RECT> nothing;  // drawing on the desktop itself has no surface to land on
  for (const RECT& piece : s.screen ? nothing : s.region) {
    const long long x0 = std::max<long long>(c0, piece.left - s.origin.x);
    const long long x1 = std::min<long long>(c1, piece.right - s.origin.x);
    const long long j0 = std::max<long long>({0, jFirst, piece.top - top});
    const long long j1 = std::min<long long>({rows, jEnd, piece.bottom - top});
    if (x0 >= x1 || j0 >= j1) continue;
    spans.push_back(Span{x0, x1, j0, j1});
    areas.push_back(zar::platform::StoreArea{
        static_cast<int>(x0 + s.origin.x), static_cast<int>(top + j0),
        static_cast<int>(x1 + s.origin.x), static_cast<int>(top + j1), true});
  }
  FetchForWriting(&s, areas);
  RECT changed{0, 0, 0, 0};
  for (const Span& span : spans) {
    const long long x0 = span.x0, x1 = span.x1;
    for (long long j = span.j0; j < span.j1; ++j) {
      long long ty = top + j;
      long long dibRow = bottomUp ? static_cast<long long>(ySrc) + (rows - 1 - j)
                                  : static_cast<long long>(ySrc) + j;
      const uint8_t* line = src + static_cast<size_t>(dibRow - first) * stride;
      uint32_t* out = s.Row(static_cast<int>(ty));
      if (bytesPerPixel == 4) {
        // Whole 32-bit pixels with the fourth byte cleared, in one pass the compiler can
        // vectorise (a dialog copies its whole window this way).
        uint32_t* to = out + x0 + s.origin.x;
        const uint8_t* from = line + static_cast<size_t>(x0 - xDest + xSrc) * 4;
        const size_t n = static_cast<size_t>(x1 - x0);
        for (size_t i = 0; i < n; ++i) {
          uint32_t pixel;
          std::memcpy(&pixel, from + 4 * i, 4);
          to[i] = pixel & 0x00FFFFFFu;
        }
      } else {
        for (long long x = x0; x < x1; ++x) {
          const uint8_t* p = line + static_cast<size_t>(x - xDest + xSrc) * bytesPerPixel;
          out[x + s.origin.x] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16);
        }
      }
    }
    UnionInto(&changed, RECT{static_cast<LONG>(x0 + s.origin.x), static_cast<LONG>(top + span.j0),
                             static_cast<LONG>(x1 + s.origin.x), static_cast<LONG>(top + span.j1)});
  }
  Presented(s, changed);
  return count;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  if (rop != SRCCOPY) return FALSE;
  Surface d, s;
  if (!Resolve(dest, &d, Access::Write) || !Resolve(src, &s, Access::Read)) return FALSE;
  if (d.screen) return TRUE;  // drawing on the desktop itself has no surface to land on
  RECT changed;
  CopyPixels(d, x, y, width, height, s, xSrc, ySrc, &changed);
  Presented(d, changed);
  return TRUE;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage) {
  if (!FindDC(dc) || !info || usage != DIB_RGB_COLORS) return 0;
  Bitmap* b = FindBitmap(bitmap);
  if (!b) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!bits) {
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(b->width) * static_cast<DWORD>(b->height) * 4;
    return 1;
  }
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width || h.biHeight == 0)
    return 0;
  bool bottomUp = h.biHeight > 0;
  if (startScan >= static_cast<UINT>(b->height)) return 0;
  UINT lines = std::min<UINT>(scanLines, static_cast<UINT>(b->height) - startScan);
  auto* out = static_cast<uint32_t*>(bits);
  for (UINT k = 0; k < lines; ++k) {
    int scan = static_cast<int>(startScan + k);
    int row = bottomUp ? b->height - 1 - scan : scan;
    const uint32_t* in = b->Row(row);
    uint32_t* line = out + static_cast<size_t>(k) * static_cast<size_t>(b->width);
    for (int x = 0; x < b->width; ++x) line[x] = in[x] & 0x00FFFFFFu;
  }
  return static_cast<int>(lines);
}

namespace {
// A context's point in its surface's coordinates; false when it lies outside the clip.
bool SurfacePoint(const Surface& s, int x, int y, POINT* p) {
  const long long px = static_cast<long long>(x) + s.origin.x;
  const long long py = static_cast<long long>(y) + s.origin.y;
  for (const RECT& piece : s.region)
    if (px >= piece.left && px < piece.right && py >= piece.top && py < piece.bottom) {
      *p = POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
      return true;
    }
  return false;
}
}  // namespace

COLORREF GetPixel(HDC dc, int x, int y) {
  Surface s;
  POINT p;
  if (!Resolve(dc, &s, Access::Read) || !SurfacePoint(s, x, y, &p)) return CLR_INVALID;
  uint32_t v = s.Row(p.y)[p.x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Surface s;
  POINT p;
  if (!Resolve(dc, &s, Access::Write) || s.screen || !SurfacePoint(s, x, y, &p))
    return CLR_INVALID;
  FetchForWriting(&s, {zar::platform::StoreArea{p.x, p.y, p.x + 1, p.y + 1, true}});
  s.Row(p.y)[p.x] = static_cast<uint32_t>(GetBValue(color)) |
                    (static_cast<uint32_t>(GetGValue(color)) << 8) |
                    (static_cast<uint32_t>(GetRValue(color)) << 16);
  Presented(s, RECT{p.x, p.y, p.x + 1, p.y + 1});
  return color;
}

int GetClipBox(HDC dc, RECT* rect) {
  Surface s;
  if (!rect || !Resolve(dc, &s, Access::None)) return ERROR_REGION;
  *rect = RECT{s.clip.left - s.origin.x, s.clip.top - s.origin.y, s.clip.right - s.origin.x,
               s.clip.bottom - s.origin.y};
  if (RectEmpty(*rect)) return NULLREGION;
  return s.region.size() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

int GetDeviceCaps(HDC dc, int index) {
  Surface s;
  if (!Resolve(dc, &s, Access::None)) return 0;
  switch (index) {
    case HORZRES: return s.screen || s.top ? Drv().screen().width : s.width;
    case VERTRES: return s.screen || s.top ? Drv().screen().height : s.height;
    case BITSPIXEL: return 32;
    default: return 0;
  }
}
