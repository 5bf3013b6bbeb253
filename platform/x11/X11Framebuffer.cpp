// Backing stores and presenting their pixels. Each top-level window's store is a shared-memory
// image when the server offers MIT-SHM (plain memory when it refuses the attach, the display is
// on another machine, or its pixels need converting), so core draws straight into the segment
// and a present sends only the changed rectangle, with no copy on our side. The server reads the
// segment after the request leaves; its completion event says when it has. Drawing that comes
// before it goes on in a second segment (the store's twin), so a frame is drawn while the last
// one is read; only when the twin, too, is still being read does drawing wait. The round trip
// is made once per batch of presents, in wait() or flush().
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
// Presents of more bytes than this wait for the server rather than copy into the twin.
constexpr size_t kTwinCatchUpBytes = 1u << 20;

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
  return it != stores_.end() && it->second.shm != nullptr;
}

bool X11Driver::putInFlight(platform::NativeWindowId id) const {
  auto it = stores_.find(id);
  return it != stores_.end() && it->second.pendingPut != 0;
}

platform::PixelStore X11Driver::resizeStore(platform::NativeWindowId id, int width, int height) {
  if (width <= 0 || height <= 0) {
    stores_.erase(id);
    return platform::PixelStore{};
  }
  Store& old = stores_[id];
  if (old.view.pixels && old.view.width == width && old.view.height == height) return old.view;
  Store next;
  if (usable() && shmUsable_) {
    // Sized exactly: the kernel hands the segment out zero-filled.
    next.shm = CreateShmImage(display_, static_cast<Visual*>(visual_), depth_, width, height);
    if (next.shm) {
      XImage* image = next.shm->image;
      next.view = platform::PixelStore{reinterpret_cast<uint8_t*>(image->data),
                                       image->bytes_per_line, width, height};
    } else {
      shmUsable_ = false;
      std::fprintf(stderr,
                   "zargui: the X server refused a shared-memory image; presenting without "
                   "MIT-SHM\n");
    }
  }
  if (!next.shm) next.view = next.plain.resize(width, height);
  // Reading the old segment while the server may still read it is harmless; it is detached after
  // every request that uses it.
  platform::CopyOverlap(old.view, next.view);
  old = std::move(next);
  return old.view;
}

void X11Driver::Store::markTwinBehind(int left, int top, int right, int bottom) {
  if (twinBehindEverywhere) return;
  // A few rectangles are copied as they are; beyond that their bounding box is.
  constexpr size_t kMostAreas = 16;
  if (twinBehind.size() < kMostAreas) {
    twinBehind.push_back(Area{left, top, right, bottom});
    return;
  }
  Area box{left, top, right, bottom};
  for (const Area& a : twinBehind)
    box = Area{std::min(box.left, a.left), std::min(box.top, a.top), std::max(box.right, a.right),
               std::max(box.bottom, a.bottom)};
  twinBehind.assign(1, box);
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

bool X11Driver::switchToTwin(Store& store) {
  if (!store.twin) {
    if (store.twinRefused) return false;
    store.twin = CreateShmImage(display_, static_cast<Visual*>(visual_), depth_, store.view.width,
                                store.view.height);
    store.twinRefused = !store.twin;
    if (!store.twin) return false;
    XImage* image = store.twin->image;
    store.twinView = platform::PixelStore{reinterpret_cast<uint8_t*>(image->data),
                                          image->bytes_per_line, store.view.width,
                                          store.view.height};
    store.twinPendingPut = 0;
    store.twinBehindEverywhere = true;
  }
  // Usually read long ago: it was presented one switch before.
  waitForPut(&store.twinPendingPut);
  const platform::PixelStore& from = store.view;
  const platform::PixelStore& to = store.twinView;
  if (store.twinBehindEverywhere) {
    store.twinBehind.assign(1, Store::Area{0, 0, from.width, from.height});
    store.twinBehindEverywhere = false;
  }
  size_t behind = 0;
  for (const Store::Area& a : store.twinBehind)
    behind += static_cast<size_t>(a.right - a.left) * 4 * static_cast<size_t>(a.bottom - a.top);
  // Frames that present most of the window would copy as many bytes as the server reads, on a
  // core that competes for the same memory: those wait for the server instead. A twin left far
  // behind by such frames is brought up to date when smaller ones follow.
  if (behind > kTwinCatchUpBytes && store.lastPresentBytes > kTwinCatchUpBytes) return false;
  // Reading the store while the server reads it is harmless.
  for (const Store::Area& a : store.twinBehind) {
    const size_t bytes = static_cast<size_t>(a.right - a.left) * 4;
    for (int y = a.top; y < a.bottom; ++y)
      std::memcpy(to.pixels + static_cast<ptrdiff_t>(y) * to.stride + a.left * 4,
                  from.pixels + static_cast<ptrdiff_t>(y) * from.stride + a.left * 4, bytes);
  }
  store.twinBehind.clear();
  std::swap(store.shm, store.twin);
  std::swap(store.view, store.twinView);
  std::swap(store.pendingPut, store.twinPendingPut);
  // The two are alike now; the one left behind falls behind with every present from here on.
  return true;
}

platform::PixelStore X11Driver::drawStore(platform::NativeWindowId id) {
  Store* store = findStore(id);
  if (!store) return platform::PixelStore{};
  // What is drawn into a window that is not on the screen is presented by no one until it is
  // exposed: the twin cannot know where it is behind.
  const WindowState* w = find(id);
  if (!w || !w->shown || w->empty) store->twinBehindEverywhere = true;
  if (store->pendingPut && usable() && store->shm &&
      LastKnownRequestProcessed(display_) < store->pendingPut && switchToTwin(*store))
    return store->view;
  waitForPut(&store->pendingPut);
  return store->view;
}

bool X11Driver::handleShmCompletion(XEvent& event) {
  if (shmCompletionType_ < 0 || event.type != shmCompletionType_) return false;
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
  const auto settle = [&](const ShmImage* shm, unsigned long* serial) {
    if (shm && shm->info.shmseg == done.shmseg && *serial && done.serial >= *serial) *serial = 0;
  };
  for (auto& entry : stores_) {
    settle(entry.second.shm.get(), &entry.second.pendingPut);
    settle(entry.second.twin.get(), &entry.second.twinPendingPut);
  }
  return true;
}

void X11Driver::putFromStore(WindowState& w, Store& store, int left, int top, int right,
                             int bottom) {
  if (store.shm) {
    store.pendingPut = NextRequest(display_);
    XShmPutImage(display_, w.xwin, gc_, store.shm->image, left, top, left, top,
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), True);
  } else {
    putPlain(w, store.view.pixels, store.view.stride, store.view.width, store.view.height, left,
             top, right, bottom);
  }
}

void X11Driver::present(platform::NativeWindowId id, const uint8_t* pixels, int stride, int width,
                        int height, int left, int top, int right, int bottom) {
  if (!usable() || !pixels || width <= 0 || height <= 0 || stride < width * 4) return;
  WindowState* w = find(id);
  // Pixels sent to a window that is not on the screen are dropped by the server; it is exposed
  // (and presented again) when it is shown.
  if (!w || !w->shown || w->empty) {
    if (Store* store = findStore(id)) store->twinBehindEverywhere = true;
    return;
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > width) right = width;
  if (bottom > height) bottom = height;
  if (right <= left || bottom <= top) return;
  Store* store = findStore(id);
  const bool own = store && pixels == store->view.pixels && stride == store->view.stride &&
                   width == store->view.width && height == store->view.height;
  if (own) {
    store->markTwinBehind(left, top, right, bottom);
    store->lastPresentBytes = static_cast<size_t>(right - left) * 4 * static_cast<size_t>(bottom - top);
  }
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
