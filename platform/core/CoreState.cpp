// The core's shared state, handle lookups, the driver in use and rectangle helpers.
#include "platform/core/CoreState.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless/HeadlessDriver.h"
#include "platform/win/constants.h"
#ifdef ZAR_HAVE_X11
#include "platform/x11/X11Driver.h"
#endif

namespace zar::platform {

void CopyOverlap(const PixelStore& from, const PixelStore& to) {
  if (!from.pixels || !to.pixels) return;
  const int width = from.width < to.width ? from.width : to.width;
  const int height = from.height < to.height ? from.height : to.height;
  for (int y = 0; y < height; ++y)
    std::memcpy(to.pixels + static_cast<ptrdiff_t>(y) * to.stride,
                from.pixels + static_cast<ptrdiff_t>(y) * from.stride,
                static_cast<size_t>(width) * 4);
}

namespace {
std::unique_ptr<Driver>& DriverSlot() {
  static std::unique_ptr<Driver> driver;
  return driver;
}

std::map<std::string, DriverFactory>& Factories();

// The drivers ZAR_PLATFORM may name: headless, x11 when it is built in, and any registered one.
std::string ValidDriverNames() {
  std::string names = "headless";
#ifdef ZAR_HAVE_X11
  names += ", x11";
#endif
  for (const auto& entry : Factories())
    if (entry.first != "headless" && entry.first != "x11") names += ", " + entry.first;
  return names;
}

std::unique_ptr<Driver> OpenNamedDriver(const std::string& name) {
  if (auto named = CreateNamedDriver(name)) return named;
#ifdef ZAR_HAVE_X11
  // zargui may be a static library: a self-registering object in the x11 files would be dropped
  // by the linker, so the driver is asked for here.
  if (name == "x11") return x11::CreateDriver();
#endif
  return nullptr;
}

bool IsKnownDriver(const std::string& name) {
#ifdef ZAR_HAVE_X11
  if (name == "x11") return true;
#endif
  return name == "headless" || Factories().count(name) != 0;
}

// A program cannot run on a driver that was asked for and is not there: it says so and ends,
// rather than carrying on invisibly on another one.
[[noreturn]] void FailDriverChoice(const std::string& message) {
  std::fprintf(stderr, "zargui: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

// ZAR_PLATFORM=headless|x11 is binding. Unset, x11 is tried when DISPLAY is set; without a
// display that opens the program runs headless and says so once.
std::unique_ptr<Driver> MakeDriverFromEnvironment() {
  const char* pick = std::getenv("ZAR_PLATFORM");
  const std::string choice = pick && *pick ? pick : "";
  const char* display = std::getenv("DISPLAY");
  const bool haveDisplay = display && *display;
  if (choice == "headless") return std::make_unique<headless::HeadlessDriver>();
  if (!choice.empty()) {
    if (!IsKnownDriver(choice))
      FailDriverChoice("ZAR_PLATFORM=" + choice + " names no display driver; valid values: " +
                       ValidDriverNames());
    if (auto driver = OpenNamedDriver(choice)) return driver;
    if (choice == "x11")
      FailDriverChoice(haveDisplay ? "ZAR_PLATFORM=x11, but the X display \"" +
                                         std::string(display) + "\" cannot be opened"
                                   : "ZAR_PLATFORM=x11, but DISPLAY is not set");
    FailDriverChoice("ZAR_PLATFORM=" + choice + ": the display driver cannot be started");
  }
  static std::atomic<bool> noticeGiven{false};
  const char* notice = "DISPLAY is not set; using the headless driver";
  if (haveDisplay) {
    if (auto x11 = OpenNamedDriver("x11")) return x11;
#ifdef ZAR_HAVE_X11
    notice = "the X display cannot be opened; using the headless driver";
#else
    notice = "this zargui has no X11 driver; using the headless driver";
#endif
  }
  if (!noticeGiven.exchange(true)) std::fprintf(stderr, "zargui: %s\n", notice);
  return std::make_unique<headless::HeadlessDriver>();
}
}  // namespace

namespace {
std::map<std::string, DriverFactory>& Factories() {
  static std::map<std::string, DriverFactory> factories;
  return factories;
}
}  // namespace

void RegisterDriverFactory(const std::string& name, DriverFactory factory) {
  Factories()[name] = factory;
}

std::unique_ptr<Driver> CreateNamedDriver(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end() || !it->second) return nullptr;
  return it->second();
}

Driver& CurrentDriver() {
  auto& slot = DriverSlot();
  if (!slot) slot = MakeDriverFromEnvironment();
  return *slot;
}

void InstallDriver(std::unique_ptr<Driver> driver) {
  // Backing stores belong to the driver: windows that outlive it take their pixels along.
  if (DriverSlot() && driver) zar::core::MoveBackingStores(*driver);
  DriverSlot() = std::move(driver);
}

bool HasDriver() { return DriverSlot() != nullptr; }

}  // namespace zar::platform

namespace zar::core {

uintptr_t NewHandleValue() {
  // Start high and step by 4 so values look like aligned pointers but never match a real object,
  // and are never handed out twice.
  static std::atomic<uintptr_t> next{0x10000};
  return next.fetch_add(4);
}

CoreState& State() {
  // Never destroyed: windows may still be torn down from static destructors at exit.
  static CoreState* state = new CoreState;
  return *state;
}

platform::Driver& Drv() { return platform::CurrentDriver(); }

uint64_t Now() { return Drv().nowMs(); }

Window* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& windows = State().windows;
  auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

HWND TopOf(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->handle : nullptr;
}

Window* FindTop(HWND hwnd) { return Find(TopOf(hwnd)); }

platform::NativeWindowId NativeId(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

Window* FromNativeId(platform::NativeWindowId id) {
  Window* w = Find(reinterpret_cast<HWND>(static_cast<uintptr_t>(id)));
  return (w && !w->parent) ? w : nullptr;
}

bool ClientOrigin(HWND hwnd, POINT* origin) {
  Window* w = Find(hwnd);
  if (!w) return false;
  LONG x = 0, y = 0;
  while (w) {
    x += w->rect.left + w->ncInset.left;
    y += w->rect.top + w->ncInset.top;
    w = w->parent ? Find(w->parent) : nullptr;
  }
  origin->x = x;
  origin->y = y;
  return true;
}

bool ClientRectInTop(HWND hwnd, RECT* out, POINT* originInTop) {
  Window* w = Find(hwnd);
  if (!w) return false;
  // Walk up, accumulating the offset of hwnd's client area inside the top-level window and
  // clipping to each ancestor's client area.
  LONG x = 0, y = 0;
  RECT clip{0, 0, w->ClientWidth(), w->ClientHeight()};
  Window* cur = w;
  while (cur->parent) {
    x += cur->rect.left;
    y += cur->rect.top;
    Window* parent = Find(cur->parent);
    if (!parent) return false;
    RECT parentClient{-x, -y, parent->ClientWidth() - x, parent->ClientHeight() - y};
    Intersect(&clip, clip, parentClient);
    cur = parent;
  }
  // The top-level window's non-client part sits between its window and client origins.
  x += cur->ncInset.left;
  y += cur->ncInset.top;
  out->left = clip.left + x;
  out->top = clip.top + y;
  out->right = clip.right + x;
  out->bottom = clip.bottom + y;
  if (out->right < out->left) out->right = out->left;
  if (out->bottom < out->top) out->bottom = out->top;
  if (originInTop) {
    originInTop->x = x;
    originInTop->y = y;
  }
  return true;
}

bool IsVisibleChain(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    w = w->parent ? Find(w->parent) : nullptr;
  }
  return true;
}

RECT SaneRect(long long x, long long y, long long width, long long height) {
  auto clamp = [](long long v, long long lo, long long hi) {
    return v < lo ? lo : v > hi ? hi : v;
  };
  x = clamp(x, -kMaxCoordinate, kMaxCoordinate);
  y = clamp(y, -kMaxCoordinate, kMaxCoordinate);
  width = clamp(width, 0, kMaxExtent);
  height = clamp(height, 0, kMaxExtent);
  return RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
              static_cast<LONG>(y + height)};
}

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Intersect(RECT* out, const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) {
    *out = RECT{0, 0, 0, 0};
    return false;
  }
  *out = r;
  return true;
}

void UnionInto(RECT* acc, const RECT& r) {
  if (RectEmpty(r)) return;
  if (RectEmpty(*acc)) {
    *acc = r;
    return;
  }
  if (r.left < acc->left) acc->left = r.left;
  if (r.top < acc->top) acc->top = r.top;
  if (r.right > acc->right) acc->right = r.right;
  if (r.bottom > acc->bottom) acc->bottom = r.bottom;
}

bool PointIn(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void PixelBuffer::Adopt(const platform::PixelStore& store) {
  pixels = reinterpret_cast<uint32_t*>(store.pixels);
  width = pixels ? store.width : 0;
  height = pixels ? store.height : 0;
  stride = pixels ? static_cast<size_t>(store.stride) / 4 : 0;
}

void PixelBuffer::Resize(platform::NativeWindowId id, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (w == width && h == height && (pixels || w == 0 || h == 0)) return;
  Adopt(Drv().resizeStore(id, w, h));
  // A store without pixels still has the size asked for, so that a zero-sized window grows
  // again from nothing.
  if (!pixels) {
    width = w;
    height = h;
  }
}

void MoveBackingStores(platform::Driver& to) {
  for (auto& [handle, w] : State().windows) {
    if (w->parent || !w->backing.pixels) continue;
    PixelBuffer& b = w->backing;
    b.ForReading(NativeId(w->handle));
    const platform::PixelStore from{reinterpret_cast<uint8_t*>(b.pixels),
                                    static_cast<int>(b.stride * 4), b.width, b.height};
    const platform::PixelStore fresh = to.resizeStore(NativeId(w->handle), b.width, b.height);
    platform::CopyOverlap(from, fresh);
    b.Adopt(fresh);
  }
}

uint32_t* PixelBuffer::ForDrawing(platform::NativeWindowId id,
                                  const std::vector<platform::StoreArea>& areas) {
  if (pixels) Adopt(Drv().drawStoreAreas(id, areas.data(), areas.size()));
  return pixels;
}

uint32_t* PixelBuffer::ForReading(platform::NativeWindowId id) {
  if (pixels) Adopt(Drv().readStore(id));
  return pixels;
}

}  // namespace zar::core
