// The test bench driver: a virtual screen composed from the top-level windows, a virtual clock
// that tests advance, input that tests inject, and records of everything the library asked of the
// window system (beeps, help, message boxes, cursor, input-method spot). Deterministic.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/headless/HeadlessGL.h"
#include "platform/headless/PlainPixelStore.h"

namespace zar::headless {

struct MessageBoxRecord {
  std::u16string text;
  std::u16string caption;
  unsigned type = 0;
};

struct HelpRecord {
  std::u16string file;
  unsigned command = 0;
  uintptr_t data = 0;
};

struct NativeWindowRecord {
  platform::NativeWindowDesc desc;
  bool visible = false;
  platform::NativeWindowId below = 0;  // the window directly above it, 0 at the top
  int presents = 0;                    // rectangles presented so far
  int lastLeft = 0, lastTop = 0, lastRight = 0, lastBottom = 0;
  int showState = 1;                   // the last state core asked for (SW_SHOWNORMAL ...)
  int restyles = 0;                    // style changes after creation
  platform::IconImage bigIcon, smallIcon;
};

class HeadlessDriver : public platform::Driver {
 public:
  HeadlessDriver();

  // Bench controls.
  void SetScreen(const platform::ScreenInfo& info) { screen_ = info; }
  void SetClock(uint64_t ms) { clock_.store(ms); }
  void AdvanceClock(uint64_t ms) { clock_.fetch_add(ms); }
  // Called when the loop would block: it may inject input or advance the clock and returns true
  // when it did something. Without one (or when it returns false) a wait with a time-out lets
  // that much virtual time pass, and a wait without one reports that nothing can arrive.
  void SetIdleHook(std::function<bool()> hook) { idleHook_ = std::move(hook); }
  // How long (real milliseconds) an endless wait waits for another thread's post first.
  void SetRealWaitLimit(int ms) { realWaitLimitMs_ = ms; }
  // Answers for the next system message boxes, in order; IDOK once they run out.
  void QueueMessageBoxAnswer(int answer) { answers_.push_back(answer); }
  // What another program's drop offers by type, for core's foreign drops
  // (core::InputForeignDrop), which fetch it through fetchDropData; the records of which types
  // were fetched.
  void SetForeignDropData(std::map<std::string, std::vector<uint8_t>> data) {
    dropData_ = std::move(data);
    dropFetches_.clear();
  }
  const std::vector<std::string>& dropFetches() const { return dropFetches_; }
  // Which top-level windows were last told to take drops from other programs.
  bool dropAware(platform::NativeWindowId id) const {
    auto it = dropAware_.find(id);
    return it != dropAware_.end() && it->second;
  }
  void setDropAware(platform::NativeWindowId id, bool on) override { dropAware_[id] = on; }
  bool fetchDropData(const std::string& type, size_t limit, std::vector<uint8_t>* bytes) override {
    dropFetches_.push_back(type);
    auto it = dropData_.find(type);
    if (it == dropData_.end() || it->second.size() > limit || !bytes) return false;
    *bytes = it->second;
    return true;
  }

  // Records.
  int beeps() const { return beeps_; }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::vector<HelpRecord>& helpRequests() const { return help_; }
  platform::CursorShape cursor() const { return cursor_; }
  // The planes of the last created cursor shown.
  const platform::CursorImage& cursorImage() const { return cursorImage_; }
  bool pointerConfined() const { return confined_; }
  bool pointerGrabbed() const { return grabbed_ != 0; }
  bool keyboardGrabbed() const { return keyboardGrab_ != 0; }
  int warpX() const { return warpX_; }
  int warpY() const { return warpY_; }
  bool imeSpot(platform::NativeWindowId id, int* x, int* y) const;
  const std::map<platform::NativeWindowId, NativeWindowRecord>& windows() const { return windows_; }
  int wakes() const { return wakes_.load(); }
  // OpenGL: buffer swaps so far, and the rendering contexts that exist.
  int glSwaps() const { return gl_.swaps(); }
  int glContextsAlive() const { return gl_.contextsAlive(); }
  void ClearRecords();

  // platform::Driver
  const char* name() const override { return "headless"; }
  platform::ScreenInfo screen() const override { return screen_; }
  uint64_t nowMs() const override { return clock_.load(); }
  bool wait(int64_t timeoutMs) override;
  void wake() override;
  void createWindow(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) override;
  void destroyWindow(platform::NativeWindowId id) override;
  void showWindow(platform::NativeWindowId id, bool visible) override;
  void moveWindow(platform::NativeWindowId id, int x, int y, int width, int height) override;
  void restack(platform::NativeWindowId id, platform::NativeWindowId zorderBelow) override;
  void setTitle(platform::NativeWindowId id, const std::u16string& title) override;
  void activateWindow(platform::NativeWindowId) override {}
  void restyle(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) override;
  void setWindowState(platform::NativeWindowId id, int showCmd) override;
  void setIcon(platform::NativeWindowId id, const platform::IconImage& big,
               const platform::IconImage& small) override;
  void grabKeyboard(platform::NativeWindowId id, bool on) override { keyboardGrab_ = on ? id : 0; }
  platform::PixelStore resizeStore(platform::NativeWindowId id, int width, int height) override;
  platform::PixelStore drawStore(platform::NativeWindowId id) override;
  void present(platform::NativeWindowId id, const uint8_t* pixels, int stride, int width,
               int height, int left, int top, int right, int bottom) override;
  void setCursor(platform::CursorShape shape) override { cursor_ = shape; }
  void setCursorImage(const platform::CursorImage& image) override {
    cursor_ = platform::CursorShape::Custom;
    cursorImage_ = image;
  }
  void warpPointer(int x, int y) override {
    warpX_ = x;
    warpY_ = y;
  }
  void confinePointer(bool on, int, int, int, int) override { confined_ = on; }
  void grabPointer(platform::NativeWindowId id, bool on) override { grabbed_ = on ? id : 0; }
  void setImeSpot(platform::NativeWindowId id, int x, int y) override;
  void beep() override { ++beeps_; }
  void showHelp(const std::u16string& file, unsigned command, uintptr_t data) override;
  int systemMessageBox(const std::u16string& text, const std::u16string& caption,
                       unsigned type) override;
  bool glSupports(const GLFormat& format) override { return gl_.Supports(format); }
  bool glCreateSurface(uint64_t surface, platform::NativeWindowId, const GLFormat& format) override {
    return gl_.CreateSurface(surface, format);
  }
  void glPlaceSurface(uint64_t surface, int, int, int width, int height, bool) override {
    gl_.PlaceSurface(surface, width, height);
  }
  void glDestroySurface(uint64_t surface) override { gl_.DestroySurface(surface); }
  uint64_t glCreateContext(uint64_t surface) override { return gl_.CreateContext(surface); }
  void glDeleteContext(uint64_t context) override { gl_.DeleteContext(context); }
  bool glMakeCurrent(uint64_t surface, uint64_t context) override {
    return gl_.MakeCurrent(surface, context);
  }
  void glSwapBuffers(uint64_t surface) override { gl_.Swap(surface); }
  void* glProcAddress(const char* name) override { return gl_.ProcAddress(name); }
  bool glReadSurface(uint64_t surface, int width, int height, uint32_t* pixels) override {
    return gl_.ReadSurface(surface, width, height, pixels);
  }

 private:
  std::map<std::string, std::vector<uint8_t>> dropData_;
  std::vector<std::string> dropFetches_;
  std::map<platform::NativeWindowId, bool> dropAware_;
  platform::ScreenInfo screen_;
  std::atomic<uint64_t> clock_{0};
  std::function<bool()> idleHook_;
  int realWaitLimitMs_ = 0;
  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool woken_ = false;
  std::atomic<int> wakes_{0};
  std::map<platform::NativeWindowId, NativeWindowRecord> windows_;
  std::map<platform::NativeWindowId, PlainPixelStore> stores_;
  std::map<platform::NativeWindowId, std::pair<int, int>> imeSpots_;
  std::vector<MessageBoxRecord> boxes_;
  HeadlessGL gl_;
  std::deque<int> answers_;
  std::vector<HelpRecord> help_;
  platform::CursorShape cursor_ = platform::CursorShape::Arrow;
  platform::CursorImage cursorImage_;
  bool confined_ = false;
  platform::NativeWindowId grabbed_ = 0;
  platform::NativeWindowId keyboardGrab_ = 0;
  int warpX_ = 0, warpY_ = 0;
  int beeps_ = 0;
};

// The headless driver in use; installs a fresh one (and resets the window manager) when the
// current driver is another kind or `fresh` is set.
HeadlessDriver& UseHeadless(bool fresh = true);

}  // namespace zar::headless
