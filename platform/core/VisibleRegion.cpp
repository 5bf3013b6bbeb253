// What of a window a device context may draw on: its client area inside every ancestor's, less
// the siblings above it (WS_CLIPSIBLINGS, at its own level and at each ancestor's that has the
// style) and less its own children (WS_CLIPCHILDREN). Children share their top-level window's
// backing store, so without this a window that repaints alone would draw over those.
#include "platform/core/CoreState.h"
#include "platform/win/constants.h"

namespace zar::core {

namespace {

// Offset of a window's client area inside its top-level window's backing store.
POINT OriginInTop(const Window* w) {
  POINT p{0, 0};
  for (; w && w->parent; w = Find(w->parent)) {
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  // The top-level window's client area begins below its menu bar.
  if (w) {
    p.x += w->ncInset.left;
    p.y += w->ncInset.top;
  }
  return p;
}

// Everything of `cut` leaves the region; each piece it touches splits into at most four.
void Subtract(std::vector<RECT>* region, const RECT& cut) {
  if (RectEmpty(cut)) return;
  std::vector<RECT> out;
  out.reserve(region->size() + 4);
  for (const RECT& r : *region) {
    RECT overlap;
    if (!Intersect(&overlap, r, cut)) {
      out.push_back(r);
      continue;
    }
    if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
      out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
      out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
  }
  region->swap(out);
}

bool Shown(const Window* w) { return w && (w->style & WS_VISIBLE); }

// `rect` of a window in its parent's client coordinates, moved into backing-store coordinates.
RECT Offset(const RECT& rect, POINT by) {
  return RECT{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

}  // namespace

std::vector<RECT> VisibleRegionInTop(HWND hwnd, const RECT& bounds) {
  std::vector<RECT> region;
  Window* w = Find(hwnd);
  if (!w || RectEmpty(bounds)) return region;
  region.push_back(bounds);
  if (w->style & WS_CLIPCHILDREN) {
    const POINT origin = OriginInTop(w);
    for (HWND kid : w->children)
      if (const Window* k = Find(kid); Shown(k)) Subtract(&region, Offset(k->rect, origin));
  }
  for (const Window* level = w; level->parent && !region.empty();) {
    const Window* parent = Find(level->parent);
    if (!parent) break;
    if (level->style & WS_CLIPSIBLINGS) {
      const POINT origin = OriginInTop(parent);
      // Children are kept top first: everything before this one lies above it.
      for (HWND sibling : parent->children) {
        if (sibling == level->handle) break;
        if (const Window* s = Find(sibling); Shown(s)) Subtract(&region, Offset(s->rect, origin));
      }
    }
    level = parent;
  }
  return region;
}

}  // namespace zar::core
