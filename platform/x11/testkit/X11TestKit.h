// Test helpers for the X11 driver: a private X server for the test run, and a second client on it
// that plays the user (synthetic input through the XTest extension), stands in for a window
// manager where a test needs one, and reads back what the server shows.
//
// Like the driver's own header, this one names no X type; X resources are XId values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/x11/X11Driver.h"

struct _XDisplay;

namespace zar::x11test {

using x11::XId;

// An X server for tests. The shared one is a private Xvfb that this process starts (and stops at
// exit), so tests never touch a user's desktop and can run beside other test programs; without
// Xvfb installed it falls back to $DISPLAY.
class XServer {
 public:
  static XServer& Shared();
  // Another private Xvfb, for tests that stop the server under a running driver.
  static std::unique_ptr<XServer> StartPrivate(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  // Why no server is available.
  const std::string& reason() const { return reason_; }
  // Ends a server this process started (by its pid); the name stays for error tests.
  void Stop();

 private:
  XServer() = default;
  bool Start(int width, int height);
  std::string name_;
  std::string reason_;
  int pid_ = 0;
};

struct CursorPicture {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<uint32_t> argb;
  bool Invisible() const;
  bool operator==(const CursorPicture& other) const;
};

struct WindowFacts {
  bool exists = false;
  bool overrideRedirect = false;
  bool mapped = false;
  int x = 0, y = 0, width = 0, height = 0;  // on the screen
};

class User {
 public:
  explicit User(const std::string& display);
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;
  bool ok() const { return display_ != nullptr; }

  // Synthetic input; the server has handled it when the call returns.
  void MoveTo(int x, int y);
  void Button(int button, bool down);
  void Click(int x, int y, int button = 1);
  void Key(unsigned long keysym, bool down);
  void Tap(unsigned long keysym);  // press and release
  void TapKeycode(int keycode);
  // Binds an unused key code to a symbol the default key map lacks; 0 when none is free.
  int BindSpareKey(unsigned long keysym);
  void Sync();

  // What the server shows: the root window's pixels as B,G,R,x words (x = 0).
  core::Image CaptureRoot(int left = 0, int top = 0, int width = 0, int height = 0);
  void SetRootColour(uint32_t bgr);
  int screenWidth() const;
  int screenHeight() const;

  void PointerAt(int* x, int* y);
  // Whether this client could grab the pointer (it lets it go again at once).
  bool CanGrabPointer();
  XId FocusWindow();
  // Gives the keyboard focus to a window (0: to nobody), as a window manager would.
  void Focus(XId window);
  void SendDeleteWindow(XId window);
  // Maps a window of one colour over an area and takes it away again, so that what lay under it
  // is exposed.
  void CoverAndUncover(int x, int y, int width, int height, uint32_t bgr);
  CursorPicture CurrentCursor();
  // Bells rung on the server since the last call.
  int Bells();

  WindowFacts Facts(XId window);
  // Moves and sizes a window from outside, as a window manager does.
  void Reconfigure(XId window, int x, int y, int width, int height);
  // Our windows among the root's children, bottom first.
  std::vector<XId> Stacking(const std::vector<XId>& ours);
  // A property's bytes and its type name; empty type when it is missing.
  std::string Property(XId window, const char* name, std::string* type);
  std::vector<long> Property32(XId window, const char* name);
  void SetRootCardinals(const char* name, const std::vector<long>& values);
  // A 32-bit property of a window, of the named type (as a window manager sets WM_STATE).
  void SetProperty32(XId window, const char* name, const char* type,
                     const std::vector<long>& values);
  // Advertises a window manager on the root window (_NET_SUPPORTING_WM_CHECK) without being
  // one, so that a driver takes the paths it uses under a manager; false withdraws it.
  void PretendWindowManager(bool on);
  void DeleteRootProperty(const char* name);

 private:
  _XDisplay* display_ = nullptr;
  XId root_ = 0;
  int xkbEvent_ = -1;
  std::vector<int> boundKeys_;
};

}  // namespace zar::x11test
