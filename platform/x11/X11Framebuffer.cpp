// Backing stores and presenting their pixels. Each top-level window's store is a shared-memory
// image when the server offers MIT-SHM (plain memory when it refuses the attach, the display is
// on another machine, or its pixels need converting), so core draws straight into the segment
// and a present sends only the changed rectangle, with no copy on our side. The server reads the
// segment after the request leaves; its completion event says when it has. Drawing that comes
// before it goes on in a second segment (the store's twin), so a frame is drawn while the last
// one is read; only when the twin, too, is still being read does drawing wait. Which of the two
// holds the latest pixels is kept per tile, and a tile is copied across only when it is read,
// presented or drawn into in part: a frame that overwrites what it presents copies nothing. The
// round trip is made once per batch of presents, in wait() or flush().
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/x11/X11Driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace zar::x11 {

struct ShmImage {
  Display* display = nullptr;
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  bool attached = false;
};

void ShmImageDeleter::operator()(ShmImage* shm) const {
  if (!shm) return;
  // Puts still queued are served before the server's detach, from its own mapping, so ours can
  // go at once.
  if (shm->attached) XShmDetach(shm->display, &shm->info);
  if (shm->info.shmaddr && shm->info.shmaddr != reinterpret_cast<char*>(-1))
    shmdt(shm->info.shmaddr);
  if (shm->image) {
    shm->image->data = nullptr;
    XDestroyImage(shm->image);
  }
  delete shm;
}

namespace {

// How long drawing waits for a completion event before asking the server with a round trip.
constexpr int kCompletionWaitMs = 100;
// Drawing that would first copy more bytes than this into the twin waits for the server
// instead: the copy would cost about what the server's own read of a frame that size does.
constexpr size_t kTwinCatchUpBytes = 1u << 20;
// The side of the square tiles whose latest segment a store with a twin keeps.
constexpr int kTile = 32;

int BitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; formats && i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

void MaskLayout(unsigned long mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}

std::unique_ptr<ShmImage, ShmImageDeleter> CreateShmImage(Display* display, Visual* visual,
                                                          int depth, int width, int height) {
  std::unique_ptr<ShmImage, ShmImageDeleter> shm(new ShmImage);
  shm->display = display;
  shm->info.shmid = -1;
  shm->image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                               &shm->info, static_cast<unsigned>(width),
                               static_cast<unsigned>(height));
  if (!shm->image) return nullptr;
  size_t size = static_cast<size_t>(shm->image->bytes_per_line) * static_cast<size_t>(height);
  shm->info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (shm->info.shmid < 0) return nullptr;
  shm->info.shmaddr = static_cast<char*>(shmat(shm->info.shmid, nullptr, 0));
  if (shm->info.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(shm->info.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  shm->image->data = shm->info.shmaddr;
  shm->info.readOnly = False;
  // The server may refuse the segment (another machine, another user, a sandbox): trap the error.
  TrapErrors();
  Status ok = XShmAttach(display, &shm->info);
  XSync(display, False);
  int error = UntrapErrors();
  // Marked for removal now, the segment goes away when the last side detaches, even if we crash.
  shmctl(shm->info.shmid, IPC_RMID, nullptr);
  if (!ok || error) return nullptr;
  shm->attached = true;
  return shm;
}

}  // namespace

void X11Driver::initFramebuffer(const Options& options) {
  auto* visual = static_cast<Visual*>(visual_);
  MaskLayout(visual->red_mask, &redShift_, &redBits_);
  MaskLayout(visual->green_mask, &greenShift_, &greenBits_);
  MaskLayout(visual->blue_mask, &blueShift_, &blueBits_);
  // The backing store's 32-bit B,G,R,x words go to the server unchanged when the screen's pixels
  // have that layout (24-bit true colour, as nearly every server has); otherwise they are
  // converted per pixel.
  directFormat_ = visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
                  visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF &&
                  BitsPerPixel(display_, depth_) == 32;
  bool byteOrderMatches = ImageByteOrder(display_) == LSBFirst;
  shmUsable_ = options.sharedMemory && directFormat_ && byteOrderMatches &&
               XShmQueryExtension(display_);
  if (shmUsable_) shmCompletionType_ = XShmGetEventBase(display_) + ShmCompletion;
}

X11Driver::Store* X11Driver::findStore(platform::NativeWindowId id) {
  auto it = stores_.find(id);
  return it == stores_.end() ? nullptr : &it->second;
}

bool X11Driver::storeShared(platform::NativeWindowId id) const {
  auto it = stores_.find(id);
  return it != stores_.end() && it->second.segments[it->second.current].shm != nullptr;
}

bool X11Driver::putInFlight(platform::NativeWindowId id) const {
  auto it = stores_.find(id);
  return it != stores_.end() && it->second.segments[it->second.current].pendingPut != 0;
}

namespace {

// Tile (tx, ty) of a store, clipped to its size.
struct TileBox {
  int left, top, right, bottom;
};

TileBox TileAt(const platform::PixelStore& s, int tx, int ty) {
  constexpr int t = kTile;
  return TileBox{tx * t, ty * t, std::min(s.width, tx * t + t), std::min(s.height, ty * t + t)};
}

void CopyBox(const platform::PixelStore& from, const platform::PixelStore& to, const TileBox& b) {
  const int right = std::min({b.right, from.width, to.width});
  const int bottom = std::min({b.bottom, from.height, to.height});
  if (right <= b.left) return;
  const size_t bytes = static_cast<size_t>(right - b.left) * 4;
  for (int y = b.top; y < bottom; ++y)
    std::memcpy(to.pixels + static_cast<ptrdiff_t>(y) * to.stride + b.left * 4,
                from.pixels + static_cast<ptrdiff_t>(y) * from.stride + b.left * 4, bytes);
}

// Calls visit(tx, ty, wholly) for each tile the area touches within the store; `wholly`: the
// area covers all of the tile.
template <typename Visit>
void ForTiles(const platform::PixelStore& s, const platform::StoreArea& a, Visit visit) {
  constexpr int t = kTile;
  const int left = std::max(a.left, 0), top = std::max(a.top, 0);
  const int right = std::min(a.right, s.width), bottom = std::min(a.bottom, s.height);
  if (right <= left || bottom <= top) return;
  for (int ty = top / t; ty <= (bottom - 1) / t; ++ty)
    for (int tx = left / t; tx <= (right - 1) / t; ++tx) {
      const TileBox b = TileAt(s, tx, ty);
      visit(tx, ty, left <= b.left && top <= b.top && right >= b.right && bottom >= b.bottom);
    }
}

}  // namespace

platform::PixelStore X11Driver::resizeStore(platform::NativeWindowId id, int width, int height) {
  if (width <= 0 || height <= 0) {
    stores_.erase(id);
    return platform::PixelStore{};
  }
  Store& old = stores_[id];
  if (old.view().pixels && old.view().width == width && old.view().height == height)
    return old.view();
  Store next;
  Segment& fresh = next.segments[0];
  if (usable() && shmUsable_) {
    // Sized exactly: the kernel hands the segment out zero-filled.
    fresh.shm = CreateShmImage(display_, static_cast<Visual*>(visual_), depth_, width, height);
    if (fresh.shm) {
      XImage* image = fresh.shm->image;
      fresh.view = platform::PixelStore{reinterpret_cast<uint8_t*>(image->data),
                                        image->bytes_per_line, width, height};
    } else {
      shmUsable_ = false;
      std::fprintf(stderr,
                   "zargui: the X server refused a shared-memory image; presenting without "
                   "MIT-SHM\n");
    }
  }
  if (!fresh.shm) fresh.view = next.plain.resize(width, height);
  // Reading the old segments while the server may still read them is harmless; they are
  // detached after every request that uses them. Tiles whose latest pixels are in the segment
  // not in use come from there.
  platform::CopyOverlap(old.view(), fresh.view);
  const int other = 1 - old.current;
  for (size_t t = 0; t < old.latestIn.size(); ++t)
    if (old.latestIn[t] == other)
      CopyBox(old.segments[other].view, fresh.view,
              TileAt(old.view(), static_cast<int>(t % static_cast<size_t>(old.tilesAcross)),
                     static_cast<int>(t / static_cast<size_t>(old.tilesAcross))));
  old = std::move(next);
  return old.view();
}

void X11Driver::waitForPut(unsigned long* serial) {
  // The server has read the segment once it has handled the put: its completion event (or any
  // later event or reply) says so. Events read meanwhile stay queued for the event loop.
  const auto done = [&] { return !*serial || LastKnownRequestProcessed(display_) >= *serial; };
  if (usable() && !done()) {
    XFlush(display_);
    while (!done() && !lost_) {
      // Reads whatever the connection holds (XEventsQueued would not while events are queued).
      XEvent event;
      if (XCheckTypedEvent(display_, shmCompletionType_, &event)) {
        handleShmCompletion(event);
        continue;
      }
      if (done()) break;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&fd, 1, kCompletionWaitMs) <= 0) {
        // No word from the server in that time: a round trip settles it.
        XSync(display_, False);
        break;
      }
    }
  }
  *serial = 0;
}

bool X11Driver::haveTwin(Store& store) {
  Segment& twin = store.segments[1];
  if (twin.shm) return true;
  if (store.twinRefused) return false;
  const platform::PixelStore& view = store.view();
  twin.shm = CreateShmImage(display_, static_cast<Visual*>(visual_), depth_, view.width,
                            view.height);
  store.twinRefused = !twin.shm;
  if (!twin.shm) return false;
  XImage* image = twin.shm->image;
  twin.view = platform::PixelStore{reinterpret_cast<uint8_t*>(image->data), image->bytes_per_line,
                                   view.width, view.height};
  twin.pendingPut = 0;
  // The twin starts black: every tile's pixels are in the store in use.
  constexpr int t = kTile;
  store.tilesAcross = (view.width + t - 1) / t;
  store.latestIn.assign(static_cast<size_t>(store.tilesAcross) * ((view.height + t - 1) / t), 0);
  return true;
}

size_t X11Driver::BringUp(Store& store, int into, const platform::StoreArea* areas, size_t count,
                          bool forDrawing, bool countOnly) {
  if (store.latestIn.empty()) return 0;
  const int other = 1 - into;
  const platform::PixelStore& from = store.segments[other].view;
  const platform::PixelStore& to = store.segments[into].view;
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i)
    ForTiles(to, areas[i], [&](int tx, int ty, bool wholly) {
      uint8_t& latest = store.latestIn[static_cast<size_t>(ty) * store.tilesAcross + tx];
      if (latest != other || (forDrawing && areas[i].overwritten && wholly)) return;
      const TileBox b = TileAt(to, tx, ty);
      bytes += static_cast<size_t>(b.right - b.left) * 4 * static_cast<size_t>(b.bottom - b.top);
      if (countOnly) return;
      CopyBox(from, to, b);
      latest = Store::kBoth;
    });
  return bytes;
}

platform::PixelStore X11Driver::drawStore(platform::NativeWindowId id) {
  Store* store = findStore(id);
  if (!store) return platform::PixelStore{};
  // Drawn anywhere.
  const platform::StoreArea all{0, 0, store->view().width, store->view().height, false};
  return drawStoreAreas(id, &all, 1);
}

platform::PixelStore X11Driver::drawStoreAreas(platform::NativeWindowId id,
                                               const platform::StoreArea* areas, size_t count) {
  Store* store = findStore(id);
  if (!store) return platform::PixelStore{};
  Segment& inUse = store->segments[store->current];
  if (!inUse.shm) return store->view();  // plain memory: the server never reads it
  // While the server may still read the segment in use, drawing goes on in the other one
  // unless bringing that up to date would copy more than waiting costs.
  if (inUse.pendingPut && usable() && LastKnownRequestProcessed(display_) < inUse.pendingPut &&
      haveTwin(*store) &&
      BringUp(*store, 1 - store->current, areas, count, true, true) <= kTwinCatchUpBytes) {
    store->current = 1 - store->current;
    // Usually read long ago: it was presented one switch before.
    waitForPut(&store->segments[store->current].pendingPut);
  } else {
    waitForPut(&inUse.pendingPut);
  }
  BringUp(*store, store->current, areas, count, true, false);
  // Whatever is drawn now is the latest in the segment in use alone.
  if (!store->latestIn.empty())
    for (size_t i = 0; i < count; ++i)
      ForTiles(store->view(), areas[i], [&](int tx, int ty, bool) {
        store->latestIn[static_cast<size_t>(ty) * store->tilesAcross + tx] =
            static_cast<uint8_t>(store->current);
      });
  return store->view();
}

platform::PixelStore X11Driver::readStore(platform::NativeWindowId id) {
  Store* store = findStore(id);
  if (!store) return platform::PixelStore{};
  const platform::StoreArea all{0, 0, store->view().width, store->view().height, false};
  if (BringUp(*store, store->current, &all, 1, false, true) > 0) {
    // Tiles of the other segment are copied in; the server must have read this one first.
    waitForPut(&store->segments[store->current].pendingPut);
    BringUp(*store, store->current, &all, 1, false, false);
  }
  return store->view();
}

bool X11Driver::handleShmCompletion(XEvent& event) {
  if (shmCompletionType_ < 0 || event.type != shmCompletionType_) return false;
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
  for (auto& entry : stores_)
    for (Segment& segment : entry.second.segments)
      if (segment.shm && segment.shm->info.shmseg == done.shmseg && segment.pendingPut &&
          done.serial >= segment.pendingPut)
        segment.pendingPut = 0;
  return true;
}

void X11Driver::putFromStore(WindowState& w, Store& store, int left, int top, int right,
                             int bottom) {
  Segment& inUse = store.segments[store.current];
  if (!inUse.shm) {
    putPlain(w, inUse.view.pixels, inUse.view.stride, inUse.view.width, inUse.view.height, left,
             top, right, bottom);
    return;
  }
  // What of the rectangle was last drawn in the other segment is copied in first, once the
  // server has read this one.
  const platform::StoreArea area{left, top, right, bottom, false};
  if (BringUp(store, store.current, &area, 1, false, true) > 0) {
    waitForPut(&inUse.pendingPut);
    BringUp(store, store.current, &area, 1, false, false);
  }
  inUse.pendingPut = NextRequest(display_);
  XShmPutImage(display_, w.xwin, gc_, inUse.shm->image, left, top, left, top,
               static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), True);
}

void X11Driver::present(platform::NativeWindowId id, const uint8_t* pixels, int stride, int width,
                        int height, int left, int top, int right, int bottom) {
  if (!usable() || !pixels || width <= 0 || height <= 0 || stride < width * 4) return;
  WindowState* w = find(id);
  // Pixels sent to a window that is not on the screen are dropped by the server; it is exposed
  // (and presented again) when it is shown.
  if (!w || !w->shown || w->empty) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > width) right = width;
  if (bottom > height) bottom = height;
  if (right <= left || bottom <= top) return;
  Store* store = findStore(id);
  const bool own = store && pixels == store->view().pixels && stride == store->view().stride &&
                   width == store->view().width && height == store->view().height;
  if (own && directFormat_) {
    // Sent from where it was drawn; drawing into the store again waits for the server to have
    // read it, so the batch needs no round trip of its own.
    putFromStore(*w, *store, left, top, right, bottom);
    return;
  }
  if (!directFormat_)
    putConverted(*w, pixels, stride, left, top, right, bottom);
  else if (!shmUsable_ || !putShm(*w, pixels, stride, width, height, left, top, right, bottom))
    putPlain(*w, pixels, stride, width, height, left, top, right, bottom);
  // The window's own segment is reused by the next present: the batch ends in a round trip.
  presentsPending_ = true;
}

bool X11Driver::putShm(WindowState& w, const uint8_t* pixels, int stride, int width, int height,
                       int left, int top, int right, int bottom) {
  if (!w.shm || w.shm->image->width < width || w.shm->image->height < height) {
    w.shm.reset();
    w.shm = CreateShmImage(display_, static_cast<Visual*>(visual_), depth_, width, height);
    if (!w.shm) {
      shmUsable_ = false;
      std::fprintf(stderr,
                   "zargui: the X server refused a shared-memory image; presenting without "
                   "MIT-SHM\n");
      return false;
    }
  }
  XImage* image = w.shm->image;
  size_t rowBytes = static_cast<size_t>(right - left) * 4;
  size_t toStride = static_cast<size_t>(image->bytes_per_line);
  size_t fromStride = static_cast<size_t>(stride);
  char* to = image->data + static_cast<size_t>(top) * toStride + static_cast<size_t>(left) * 4;
  const uint8_t* from = pixels + static_cast<size_t>(top) * fromStride + static_cast<size_t>(left) * 4;
  if (rowBytes == toStride && rowBytes == fromStride) {
    std::memcpy(to, from, rowBytes * static_cast<size_t>(bottom - top));  // whole rows: one block
  } else {
    for (int y = top; y < bottom; ++y, to += toStride, from += fromStride)
      std::memcpy(to, from, rowBytes);
  }
  XShmPutImage(display_, w.xwin, gc_, image, left, top, left, top,
               static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
  return true;
}

void X11Driver::putPlain(WindowState& w, const uint8_t* pixels, int stride, int width, int height,
                         int left, int top, int right, int bottom) {
  // An image header over the backing store itself: Xlib copies the rows straight into the
  // request.
  XImage* image = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                               ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint8_t*>(pixels)),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                               stride);
  if (!image) return;
  image->byte_order = LSBFirst;
  XPutImage(display_, w.xwin, gc_, image, left, top, left, top, static_cast<unsigned>(right - left),
            static_cast<unsigned>(bottom - top));
  image->data = nullptr;
  XDestroyImage(image);
}

void X11Driver::putConverted(WindowState& w, const uint8_t* pixels, int stride, int left, int top,
                             int right, int bottom) {
  int width = right - left, height = bottom - top;
  XImage* image = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, 0);
  if (!image) return;
  image->data = static_cast<char*>(
      std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
  if (!image->data) {
    XDestroyImage(image);
    return;
  }
  auto channel = [](uint32_t value, int bits, int shift) -> unsigned long {
    return static_cast<unsigned long>(bits >= 8 ? value << (bits - 8) : value >> (8 - bits))
           << shift;
  };
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(top + y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(left + x) * 4;  // B, G, R, x
      unsigned long value = channel(p[2], redBits_, redShift_) |
                            channel(p[1], greenBits_, greenShift_) |
                            channel(p[0], blueBits_, blueShift_);
      XPutPixel(image, x, y, value);
    }
  }
  XPutImage(display_, w.xwin, gc_, image, 0, 0, left, top, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XDestroyImage(image);  // frees the pixel data too
}

}  // namespace zar::x11
