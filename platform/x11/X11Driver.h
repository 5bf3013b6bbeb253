// The X11 display driver: one Xlib window per top-level window, backing-store pixels presented
// through MIT-SHM (or plain image requests), pointer and keyboard events with text from an X input
// method, and a wait on the connection that another thread can end.
//
// This header names no X type: resource ids and atoms are XId (Xlib's XID is an unsigned long),
// and the Xlib objects are held through their opaque struct tags, so no library header pulls in
// X11 and its macros. Each area lives in its own file: X11Driver.cpp (connection, clock, wait,
// screen facts, small services), X11Window.cpp, X11Events.cpp, X11Keyboard.cpp,
// X11Framebuffer.cpp and X11Cursor.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/driver.h"
#include "platform/headless/PlainPixelStore.h"

struct _XDisplay;
struct _XGC;
struct _XIM;
struct _XIC;
union _XEvent;

namespace zar::x11 {

using XId = unsigned long;

struct Options {
  std::string display;        // empty: $DISPLAY
  bool sharedMemory = true;   // present through MIT-SHM when the server allows it
};

// Options from the environment: ZAR_X11_SHM=0 turns shared memory off.
Options OptionsFromEnvironment();

class X11Driver;
class X11Clipboard;
// Opens the display; null (with a one-line message on stderr) when it cannot be opened.
std::unique_ptr<X11Driver> Open(const Options& options);
// The factory core uses: Open(OptionsFromEnvironment()).
std::unique_ptr<platform::Driver> CreateDriver();

// Shared by the driver's files.
// Errors of the requests between the two calls are held back instead of reported; the first
// error code (0: none) is returned. Used around requests the server may refuse.
void TrapErrors();
int UntrapErrors();
std::string Utf8(const std::u16string& text);
std::u16string Utf16(const char* text, size_t length);

// The OpenGL side of the driver (GLX on child windows); defined in X11GL.cpp.
struct X11GLState;
struct X11GLStateDeleter {
  void operator()(X11GLState* state) const;
};

// A window's shared-memory image; defined in X11Framebuffer.cpp.
struct ShmImage;
struct ShmImageDeleter {
  void operator()(ShmImage* image) const;
};

class X11Driver : public platform::Driver {
 public:
  ~X11Driver() override;
  X11Driver(const X11Driver&) = delete;
  X11Driver& operator=(const X11Driver&) = delete;

  // Sends what is buffered and waits until the server has handled it (presents included), then
  // takes in the events that arrived meanwhile without handling them.
  void flush();
  bool connectionLost() const { return lost_; }
  // Whether presents go through shared memory (false once an attach was refused).
  bool usesSharedMemory() const { return shmUsable_; }
  bool hasInputMethod() const { return im_ != nullptr; }
  // Whether a window's backing store lies in a segment shared with the server, and whether the
  // server may still be reading a present from it; for tests.
  bool storeShared(platform::NativeWindowId id) const;
  bool putInFlight(platform::NativeWindowId id) const;
  // The X window of a top-level window, 0 when unknown; for tests and tools.
  XId xWindow(platform::NativeWindowId id) const;
  // The caret position the window's input context holds (window coordinates); false without one.
  bool inputContextSpot(platform::NativeWindowId id, int* x, int* y) const;
  std::string displayName() const { return displayName_; }

  // platform::Driver
  const char* name() const override { return "x11"; }
  platform::ScreenInfo screen() const override { return screen_; }
  uint64_t nowMs() const override;
  bool wait(int64_t timeoutMs) override;
  void wake() override;
  void createWindow(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) override;
  void destroyWindow(platform::NativeWindowId id) override;
  void showWindow(platform::NativeWindowId id, bool visible) override;
  void moveWindow(platform::NativeWindowId id, int x, int y, int width, int height) override;
  void restack(platform::NativeWindowId id, platform::NativeWindowId zorderBelow) override;
  void setTitle(platform::NativeWindowId id, const std::u16string& title) override;
  void activateWindow(platform::NativeWindowId id) override;
  void restyle(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) override;
  void setWindowState(platform::NativeWindowId id, int showCmd) override;
  void setIcon(platform::NativeWindowId id, const platform::IconImage& big,
               const platform::IconImage& small) override;
  void grabKeyboard(platform::NativeWindowId id, bool on) override;
  platform::PixelStore resizeStore(platform::NativeWindowId id, int width, int height) override;
  platform::PixelStore drawStore(platform::NativeWindowId id) override;
  platform::PixelStore drawStoreAreas(platform::NativeWindowId id, const platform::StoreArea* areas,
                                      size_t count) override;
  platform::PixelStore readStore(platform::NativeWindowId id) override;
  void present(platform::NativeWindowId id, const uint8_t* pixels, int stride, int width,
               int height, int left, int top, int right, int bottom) override;
  void setCursor(platform::CursorShape shape) override;
  void setCursorImage(const platform::CursorImage& image) override;
  void warpPointer(int x, int y) override;
  void confinePointer(bool on, int left, int top, int right, int bottom) override;
  void grabPointer(platform::NativeWindowId id, bool on) override;
  void setImeSpot(platform::NativeWindowId id, int x, int y) override;
  void beep() override;
  void showHelp(const std::u16string& file, unsigned command, uintptr_t data) override;
  int systemMessageBox(const std::u16string& text, const std::u16string& caption,
                       unsigned type) override;
  bool readDisplay(int* width, int* height, std::vector<uint32_t>* pixels) override;
  void offerClipboard(const std::vector<platform::ClipboardItem>& items) override;
  bool foreignClipboardHas(const platform::ClipboardFormat& format) override;
  bool fetchForeignClipboard(const platform::ClipboardFormat& format,
                             std::vector<uint8_t>* bytes) override;
  // OpenGL through GLX (X11GL.cpp): each surface is a child window of its top-level window with
  // the visual of its pixel format, placed over the GL window's client area.
  bool glSupports(const GLFormat& format) override;
  bool glCreateSurface(uint64_t surface, platform::NativeWindowId top,
                       const GLFormat& format) override;
  void glPlaceSurface(uint64_t surface, int x, int y, int width, int height, bool visible) override;
  void glDestroySurface(uint64_t surface) override;
  uint64_t glCreateContext(uint64_t surface) override;
  void glDeleteContext(uint64_t context) override;
  bool glMakeCurrent(uint64_t surface, uint64_t context) override;
  void glSwapBuffers(uint64_t surface) override;
  void* glProcAddress(const char* name) override;
  // The X window of a GL surface, 0 when unknown; for tests.
  XId glWindow(uint64_t surface) const;
  // The CLIPBOARD selection's side of the driver (X11Clipboard.cpp), made on first use.
  X11Clipboard& clipboard();
  // XDND with other programs (X11Dnd.cpp); drags carry their data in XdndSelection, made on
  // first use.
  void setDropAware(platform::NativeWindowId id, bool on) override;
  bool fetchDropData(const std::string& type, size_t limit, std::vector<uint8_t>* bytes) override;
  void dragBegin(const std::vector<platform::ClipboardItem>& items) override;
  DragStatus dragMove(int x, int y, uint32_t action) override;
  DragStatus dragStatus() override;
  uint32_t dragEnd(bool drop) override;
  X11Clipboard& dragSelection();

 private:
  friend std::unique_ptr<X11Driver> Open(const Options& options);
  X11Driver() = default;

  struct WindowState {
    platform::NativeWindowId id = 0;
    XId xwin = 0;
    int x = 0, y = 0, width = 1, height = 1;  // what the server last showed or was asked for
    bool empty = false;             // zero-sized in core: kept unmapped, X has no empty windows
    bool overrideRedirect = false;  // an unmanaged pop-up that never takes activation
    bool shown = false;             // core wants it visible
    bool viewable = false;          // the server reported it mapped
    bool reparented = false;        // a window manager put it into a frame
    bool minimised = false;         // core has it minimised (the manager may show it as an icon)
    unsigned long configureSerial = 0;  // events older than our last configure request are stale
    _XIC* xic = nullptr;
    int imeX = 0, imeY = 0;
    bool imeSpotSet = false;
    std::unique_ptr<ShmImage, ShmImageDeleter> shm;
    // Exposed area gathered until the last Expose event of a series.
    bool exposePending = false;
    int exposeLeft = 0, exposeTop = 0, exposeRight = 0, exposeBottom = 0;
  };

  // A top-level window's backing store: a shared-memory image the server reads the presented
  // rectangles from, or plain memory when it cannot share memory with us.
  //
  // A shared store gets a twin segment once drawing would otherwise wait for the server: drawing
  // then goes on in the twin while the server reads the other, and the two change places. Which
  // segment holds the latest pixels is kept per tile; a tile is copied from the other segment
  // only when it is read, presented or drawn into in part, so a frame that draws all of what it
  // presents copies nothing. When bringing the twin up to date would copy more than the server
  // reads for a frame, drawing waits for the server instead.
  struct Segment {
    std::unique_ptr<ShmImage, ShmImageDeleter> shm;
    platform::PixelStore view;
    // The request serial of the last put from the segment whose completion has not been seen
    // (0: none); the segment must not be drawn into before it is.
    unsigned long pendingPut = 0;
  };
  struct Store {
    static constexpr uint8_t kBoth = 2;  // a tile both segments hold alike
    headless::PlainPixelStore plain;
    Segment segments[2];                        // [1]: the twin, made on first need
    int current = 0;                            // the segment drawn into and presented from
    // Per tile of 32 x 32 pixels, row by row: the only segment holding its latest pixels, or
    // kBoth. Empty without a twin.
    std::vector<uint8_t> latestIn;
    int tilesAcross = 0;
    bool twinRefused = false;  // the server would not attach a second segment: drawing waits
    const platform::PixelStore& view() const { return segments[current].view; }
  };

  struct Atoms {
    XId wmProtocols = 0, wmDeleteWindow = 0, motifWmHints = 0, netWmName = 0, utf8String = 0,
        netWmWindowType = 0, netWmWindowTypeNormal = 0, netWmWindowTypePopupMenu = 0,
        netWmWindowTypeTooltip = 0, netWorkArea = 0, netCurrentDesktop = 0, netActiveWindow = 0,
        netSupportingWmCheck = 0, netWmPid = 0;
  };

  // X11Driver.cpp
  bool connect(const Options& options);
  void readScreen();
  bool windowManagerRunning() const;
  bool usable() const { return display_ && !lost_; }
  static void onConnectionLost(_XDisplay* display, void* self);

  // X11Window.cpp
  WindowState* find(platform::NativeWindowId id);
  const WindowState* find(platform::NativeWindowId id) const;
  WindowState* findX(XId xwin);
  void applyFocus(WindowState& w);
  void setWindowHints(WindowState& w, const platform::NativeWindowDesc& desc);

  // X11WindowState.cpp
  // The frame the window manager draws (decorations) and the user's size limits.
  void setFrameHints(WindowState& w, const platform::NativeWindowDesc& desc);
  unsigned long atom(const char* name);
  // The manager's WM_STATE of a window changed: a minimise or restore it did reaches core.
  void onWmStateChanged(WindowState& w);
  void setInitialState(WindowState& w, int state);

  // X11Events.cpp
  void drainEvents();
  void handleEvent(_XEvent& event);
  void finishEventBatch();

  // X11Keyboard.cpp
  void openInputMethod();
  void closeInputMethod();
  void createInputContext(WindowState& w);
  void destroyInputContext(WindowState& w);
  void applyImeSpot(WindowState& w);
  void handleKey(_XEvent& event);
  void setInputContextFocus(WindowState& w, bool focused);
  unsigned long inputMethodEventMask(const WindowState& w) const;

  // X11Framebuffer.cpp
  void initFramebuffer(const Options& options);
  bool putShm(WindowState& w, const uint8_t* pixels, int stride, int width, int height, int left,
              int top, int right, int bottom);
  void putPlain(WindowState& w, const uint8_t* pixels, int stride, int width, int height,
                int left, int top, int right, int bottom);
  void putConverted(WindowState& w, const uint8_t* pixels, int stride, int left, int top,
                    int right, int bottom);
  void putFromStore(WindowState& w, Store& store, int left, int top, int right, int bottom);
  // Waits until the server has handled the put of that serial (0: none) and clears it.
  void waitForPut(unsigned long* serial);
  // The twin segment, made on first need; false when the server refuses it.
  bool haveTwin(Store& store);
  // Brings the tiles of the given areas up to date in segment `into` from the other one, all of
  // them, or for drawing only those that are not wholly overwritten; returns the bytes that
  // takes. `into` must not be in flight unless `countOnly`, which copies and changes nothing.
  static size_t BringUp(Store& store, int into, const platform::StoreArea* areas, size_t count,
                        bool forDrawing, bool countOnly);
  // A completion event: the server has read the segment of a put.
  bool handleShmCompletion(_XEvent& event);
  Store* findStore(platform::NativeWindowId id);

  // X11GL.cpp: the GL state, made on first use; an Expose of a GL surface's window (true when
  // the event was one).
  X11GLState& gl();
  bool handleGLExpose(XId xwin);

  // X11Dnd.cpp
  struct DndAtoms {
    XId aware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0,
        typeList = 0, actionCopy = 0, actionMove = 0, actionLink = 0;
  };
  // Another program's drag over one of our windows.
  struct DropIn {
    XId source = 0;
    int version = 0;
    platform::NativeWindowId top = 0;
    XId topX = 0;
    unsigned long time = 0;  // of the drop, for converting its data
    bool dropping = false;
  };
  // Our drag over another program's window.
  struct DragOut {
    bool active = false;
    std::vector<XId> types;
    XId target = 0;
    int version = 0;
    int x = 0, y = 0;
    uint32_t action = 0;
    int sentX = -1, sentY = -1;
    uint32_t sentAction = 0;
    bool waitingStatus = false;  // a position is unanswered
    bool queued = false;         // a newer one waits for that answer
    DragStatus status;
    bool finished = false;
    uint32_t finishedAction = 0;
  };
  void initDnd();
  XId actionAtom(uint32_t action) const;
  uint32_t actionOf(XId atom) const;
  void sendDnd(XId to, XId type, long l0, long l1, long l2, long l3, long l4);
  std::vector<std::string> offeredTypes(const _XEvent& enter);
  void handleDropMessage(WindowState& w, const _XEvent& message);
  XId dropWindowAt(int x, int y, bool* ours, int* version);
  void sendPosition();
  void leaveTarget();
  void handleDragAnswer(const _XEvent& message);
  bool waitForDrag(bool (*done)(const DragOut&), int timeoutMs);
  // The protocol's client messages; true when the event was one.
  bool handleDnd(_XEvent& event);

  // X11Cursor.cpp
  XId cursorFor(platform::CursorShape shape);
  void defineCursor(XId xwin);
  void updateGrab();
  void releaseCursors();
  void useCursor(XId cursor);

  _XDisplay* display_ = nullptr;
  std::string displayName_;
  int screenNumber_ = 0;
  XId root_ = 0;
  void* visual_ = nullptr;  // Visual*
  int depth_ = 0;
  _XGC* gc_ = nullptr;
  Atoms atoms_;
  platform::ScreenInfo screen_;
  bool lost_ = false;
  int wakeRead_ = -1, wakeWrite_ = -1;

  std::map<platform::NativeWindowId, WindowState> windows_;
  std::unordered_map<XId, platform::NativeWindowId> byXWindow_;
  std::unique_ptr<X11GLState, X11GLStateDeleter> gl_;

  // Framebuffer. directFormat_: the screen's pixels have the backing store's B,G,R,x layout.
  bool directFormat_ = false;
  bool shmUsable_ = false;
  bool presentsPending_ = false;
  int shmCompletionType_ = -1;  // the completion event's type, with MIT-SHM
  std::map<platform::NativeWindowId, Store> stores_;
  int redShift_ = 16, greenShift_ = 8, blueShift_ = 0;
  int redBits_ = 8, greenBits_ = 8, blueBits_ = 8;

  // Keyboard and input method.
  _XIM* im_ = nullptr;
  unsigned long imStyle_ = 0;

  // Focus changes seen in the current batch of events, applied once the batch ends, so that focus
  // moving between two of our windows does not read as the application losing it.
  platform::NativeWindowId focusLost_ = 0;
  // Activation asked for before the window was viewable; applied when it is mapped.
  platform::NativeWindowId pendingFocus_ = 0;
  // Our last request that moved the focus, and the window it went to. A FocusIn the server made
  // before handling that request is stale: acting on it would ask for the focus back and start
  // two windows passing it between them for ever.
  unsigned long focusRequestSerial_ = 0;
  XId focusRequested_ = 0;

  // Pointer.
  std::map<int, XId> cursors_;
  XId blankCursor_ = 0;
  XId imageCursor_ = 0;  // the last cursor made from planes, freed when replaced
  XId currentCursor_ = 0;
  platform::NativeWindowId grabWindow_ = 0;  // capture
  bool grabbed_ = false;
  bool confined_ = false;
  int confineLeft_ = 0, confineTop_ = 0, confineRight_ = 0, confineBottom_ = 0;
  XId confineWindow_ = 0;  // an input-only window the confining grab is held to
  platform::NativeWindowId keyboardGrab_ = 0;  // an open menu holds the keyboard

  std::unique_ptr<X11Clipboard> clipboard_;
  std::unique_ptr<X11Clipboard> dragSelection_;
  DndAtoms dnd_;
  DropIn dropIn_;
  DragOut dragOut_;
};

// Windows the window manager is kept away from: pop-ups that never take activation.
bool IsUnmanaged(const platform::NativeWindowDesc& desc);

}  // namespace zar::x11
