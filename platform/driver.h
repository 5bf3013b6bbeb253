// The narrow interface between the window manager (platform/core) and a backend that moves pixels
// and events between it and a real or virtual screen. A driver owns no window logic: core decides
// which window gets an event, what is invalid and which timer is due.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zar::platform {

// Identifies a top-level window towards the driver; core's handle value, never reused while alive.
using NativeWindowId = uint64_t;

struct ScreenInfo {
  int width = 1280;
  int height = 800;
  // Screen minus panels; what SystemParametersInfoA(SPI_GETWORKAREA) answers.
  int workLeft = 0, workTop = 0, workRight = 1280, workBottom = 800;
};

struct NativeWindowDesc {
  int x = 0, y = 0, width = 0, height = 0;
  bool popup = false;        // undecorated and unmanaged (tooltips, menus, drop-downs, strips)
  bool topmost = false;
  bool noActivate = false;   // never takes activation or focus from the window system
  uint32_t style = 0;        // the window's own style bits, for drivers that need more detail
  uint32_t exStyle = 0;
  std::u16string title;
  // A caption or sizing border: the window system draws the frame (X11: the window manager).
  bool decorated = false;
  // Size limits for the user's resizing, from WM_GETMINMAXINFO; 0 = no limit.
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

// A window icon: 32-bit pixels B,G,R,A (A 0 transparent, 255 opaque), rows top-down.
struct IconImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Stock cursor shapes the core asks a driver to show; created cursors come as planes.
enum class CursorShape { Arrow, IBeam, Wait, Cross, UpArrow, Size, Icon, SizeNWSE, SizeNESW,
                         SizeWE, SizeNS, SizeAll, No, Hidden, Custom };

// A cursor built from two monochrome planes, rows padded to whole 16-bit words, most significant
// bit first, the first row at the top. Per pixel: AND 1 XOR 0 transparent, AND 0 XOR 0 black,
// AND 0 XOR 1 white, AND 1 XOR 1 the screen inverted.
struct CursorImage {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<uint8_t> andPlane, xorPlane;
};

// A clipboard format as a system clipboard shared with other programs names it: the predefined
// text or device-independent-bitmap format, or a format registered by name.
struct ClipboardFormat {
  enum Kind { Text, Bitmap, Named } kind = Named;
  std::string name;  // Named: the registered name, UTF-8
};
// One format's data in the form other programs use: text as UTF-8 without a terminator, the
// bitmap as a BMP file, a named format's bytes as they are.
struct ClipboardItem {
  ClipboardFormat format;
  std::vector<uint8_t> bytes;
};

// What a drop does with the data; the values are the platform's drop effects.
enum DropAction : uint32_t { DropNone = 0, DropCopy = 1, DropMove = 2, DropLink = 4 };
// Another program's list of the types it offers a drag in is read no further than this.
constexpr size_t kMostDragTypes = 64;

// A top-level window's backing store as its driver holds it: rows of 32-bit B,G,R,x pixels,
// top-down, `stride` bytes apart (no pixels when either size is 0).
struct PixelStore {
  uint8_t* pixels = nullptr;
  int stride = 0;
  int width = 0, height = 0;
};

// The part of `from` that `to` has room for, copied into `to` at the same place.
void CopyOverlap(const PixelStore& from, const PixelStore& to);

// A rectangle of a backing store that is about to be drawn into. An overwritten area has every
// one of its pixels written and none of them read; any other area may be read and written in
// part.
struct StoreArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool overwritten = false;
};

class Driver {
 public:
  virtual ~Driver() = default;
  virtual const char* name() const = 0;

  // Screen facts.
  virtual ScreenInfo screen() const = 0;

  // Clock in milliseconds, monotonic. Headless: the virtual clock.
  virtual uint64_t nowMs() const = 0;
  // Blocks until input may be available, the time-out (ms; -1 = none) passes, or wake() is called;
  // then feeds any pending events into core. Returns false when no event can ever arrive
  // (headless with nothing scheduled, or the display connection was lost).
  virtual bool wait(int64_t timeoutMs) = 0;
  // Any thread: ends a wait() early (a message was posted from another thread).
  virtual void wake() = 0;

  // Native surfaces of top-level windows. `zorderBelow` is the window this one sits directly
  // under (0: top of the stack).
  virtual void createWindow(NativeWindowId id, const NativeWindowDesc& desc) = 0;
  virtual void destroyWindow(NativeWindowId id) = 0;
  virtual void showWindow(NativeWindowId id, bool visible) = 0;
  virtual void moveWindow(NativeWindowId id, int x, int y, int width, int height) = 0;
  virtual void restack(NativeWindowId id, NativeWindowId zorderBelow) = 0;
  virtual void setTitle(NativeWindowId id, const std::u16string& title) = 0;
  virtual void activateWindow(NativeWindowId id) = 0;
  // Styles changed after creation (topmost, no-activate, decoration, size limits): the desc holds
  // the window's current facts.
  virtual void restyle(NativeWindowId, const NativeWindowDesc&) {}
  // The placement's show state changed: SW_SHOWNORMAL 1, SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3.
  virtual void setWindowState(NativeWindowId, int) {}
  // The window's big and small icons (either may be empty: none).
  virtual void setIcon(NativeWindowId, const IconImage&, const IconImage&) {}
  // The backing store of a top-level window, allocated by the driver where the window system
  // can read it without a copy (if it can) and kept until the window is destroyed or the store
  // is resized again; any id will do, a native window or not. A resize keeps the pixels of the
  // top-left part the two sizes share and zero-fills the rest; a size of 0 frees the pixels.
  virtual PixelStore resizeStore(NativeWindowId id, int width, int height) = 0;
  // The store, about to be drawn into: a driver whose window system may still be reading
  // presented pixels from it first waits until it has read them.
  virtual PixelStore drawStore(NativeWindowId id) = 0;
  // drawStore for a caller that touches only the given areas of the store until its next call of
  // drawStore, drawStoreAreas, readStore or present for the window: a driver that keeps two
  // stores need only bring those areas up to date, and no overwritten pixel at all.
  virtual PixelStore drawStoreAreas(NativeWindowId id, const StoreArea* areas, size_t count) {
    (void)areas;
    (void)count;
    return drawStore(id);
  }
  // The store, about to be read only: every pixel up to date, read while nothing is drawn.
  virtual PixelStore readStore(NativeWindowId id) { return drawStore(id); }
  // Pixels of a backing store (32-bit B,G,R,x rows, top-down, `stride` bytes) changed inside the
  // given rectangle of the window; the driver presents that rectangle. Given the window's own
  // store, the driver presents it without copying it first.
  virtual void present(NativeWindowId id, const uint8_t* pixels, int stride, int width, int height,
                       int left, int top, int right, int bottom) = 0;

  // Pointer.
  virtual void setCursor(CursorShape shape) = 0;
  // Shows a cursor the application built from planes (CursorShape::Custom).
  virtual void setCursorImage(const CursorImage& image) = 0;
  virtual void warpPointer(int x, int y) = 0;
  virtual void confinePointer(bool on, int left, int top, int right, int bottom) = 0;
  virtual void grabPointer(NativeWindowId id, bool on) = 0;
  // Every key goes to this window while on (an open menu), whatever the window system focuses.
  virtual void grabKeyboard(NativeWindowId, bool) {}

  // Input method spot (screen coordinates of the composition window).
  virtual void setImeSpot(NativeWindowId id, int x, int y) = 0;

  // Small services.
  virtual void beep() = 0;
  // The help viewer: a help file opened with a command (1 = at a context number) and its data.
  virtual void showHelp(const std::u16string& file, unsigned command, uintptr_t data) = 0;
  // The system's own message box, before any window exists. Returns the button id.
  virtual int systemMessageBox(const std::u16string& text, const std::u16string& caption,
                               unsigned type) = 0;

  // What the display itself shows (under X11 the root window's pixels, other programs' windows
  // and all), as 0xRRGGBB pixels, top-down. False when the driver has no display of its own:
  // then core's composition of the windows is the screen.
  virtual bool readDisplay(int* width, int* height, std::vector<uint32_t>* pixels) {
    (void)width;
    (void)height;
    (void)pixels;
    return false;
  }

  // OpenGL (platform/win/gl.h). A surface is the client area of one window (core's handle
  // value), placed in its top-level window; contexts render into it. A driver without OpenGL
  // keeps these defaults: no format is supported.
  struct GLFormat {
    bool doubleBuffer = false;
    int colourBits = 32;
    int depthBits = 0;
  };
  virtual bool glSupports(const GLFormat&) { return false; }
  virtual bool glCreateSurface(uint64_t, NativeWindowId, const GLFormat&) { return false; }
  // Where the surface is, in its top-level window's coordinates, and whether it shows.
  virtual void glPlaceSurface(uint64_t, int, int, int, int, bool) {}
  virtual void glDestroySurface(uint64_t) {}
  virtual uint64_t glCreateContext(uint64_t) { return 0; }  // 0: none
  virtual void glDeleteContext(uint64_t) {}
  // Makes the context current on the surface (0, 0: none current); false when it cannot.
  virtual bool glMakeCurrent(uint64_t, uint64_t) { return false; }
  virtual void glSwapBuffers(uint64_t) {}
  virtual void* glProcAddress(const char*) { return nullptr; }
  // A renderer whose pixels core shows itself: the surface's pixels (B,G,R,x rows, top-down,
  // width * height of them) as the current context drew them; false when the window system
  // shows the surface itself.
  virtual bool glReadSurface(uint64_t, int, int, uint32_t*) { return false; }

  // The system clipboard shared with other programs. Core keeps the data and every rule; a
  // driver only offers and fetches (without one: these defaults, a clipboard of this process).
  // Our program now holds the system clipboard with these items (none: it holds it empty); the
  // driver keeps its own copy, so they stay available while the program runs.
  virtual void offerClipboard(const std::vector<ClipboardItem>&) {}
  // Another program holds the system clipboard and offers data of this format.
  virtual bool foreignClipboardHas(const ClipboardFormat&) { return false; }
  // That data, as the other program sent it; false when there is none.
  virtual bool fetchForeignClipboard(const ClipboardFormat&, std::vector<uint8_t>*) { return false; }

  // Drag and drop with other programs (X11: XDND). Core runs the drag loop and calls the drop
  // targets; a driver only speaks the window system's protocol (without one: these defaults, and
  // drags stay inside the program). Actions are DropAction bits.
  //
  // Target side. A top-level window some part of which takes drops says so to other programs;
  // their drags then reach core through InputSink.h's InputForeignDrag… calls.
  virtual void setDropAware(NativeWindowId, bool) {}
  // While core handles a drop from another program (InputForeignDrop): that program's data of
  // one of the types it offered, whole; false when there is none or it exceeds `limit` bytes.
  virtual bool fetchDropData(const std::string&, size_t, std::vector<uint8_t>*) { return false; }
  //
  // Source side, during a drag of ours. It begins with its data in other programs' forms.
  virtual void dragBegin(const std::vector<ClipboardItem>&) {}
  // The pointer is at a screen point, the source proposing an action. `foreign`: the window
  // there is another program's (ours are left to core); then `accepted` and `action` are that
  // program's last answer. A driver leaves a foreign window it is no longer over by itself.
  struct DragStatus {
    bool foreign = false;
    bool accepted = false;
    uint32_t action = 0;
  };
  virtual DragStatus dragMove(int, int, uint32_t) { return {}; }
  // The last answer, which may have come in since the last move.
  virtual DragStatus dragStatus() { return {}; }
  // The drag ends: dropped (on the foreign window under the pointer, if it accepted) or
  // cancelled. Returns the action the other program performed (0: none).
  virtual uint32_t dragEnd(bool) { return 0; }
};

using DriverFactory = std::unique_ptr<Driver> (*)();
// Drivers other than headless register themselves by name ("x11") from their own unit.
void RegisterDriverFactory(const std::string& name, DriverFactory factory);
std::unique_ptr<Driver> CreateNamedDriver(const std::string& name);
bool HasDriver();

// The driver in use; created on first use from ZAR_PLATFORM (headless|x11), else x11 when DISPLAY
// is set and the x11 driver is built, else headless.
Driver& CurrentDriver();
// Replaces the driver (tests); core keeps no native state across the switch.
void InstallDriver(std::unique_ptr<Driver> driver);

}  // namespace zar::platform
