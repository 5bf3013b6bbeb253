// Shared pieces of the window and message-pump tests: an application on the headless bench
// with the fixture resource set, and a probe window that logs what reaches its library
// handlers (and, while recording, its default processing instead of running it).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace zar::wndtest {

inline const unsigned short* W(const char16_t* s) {
  return reinterpret_cast<const unsigned short*>(s);
}

inline std::string Hex(unsigned v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", v);
  return buffer;
}

// The host application of the tests: the fixture set zr/<name> beside the test program, and
// a log of what reaches the application's own hooks.
class TestApp : public ZARApplication {
 public:
  explicit TestApp(const char* resource = "zr/app_good")
      : ZARApplication(ZARString("Test"), resource) {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
  bool ProcessAccelerators(int key, int flags) override {
    log.push_back("Accelerators " + std::to_string(key) + " " + Hex(static_cast<unsigned>(flags)));
    return false;
  }
  void LoadMRUFile(int command) override {
    log.push_back("LoadMRUFile " + std::to_string(command));
  }
  std::vector<std::string> log;
};

// A window that logs its library handlers. Each handler logs a line and then does what the
// base does, unless the test asks for a different answer.
class ProbeWnd : public ZARWnd {
 public:
  explicit ProbeWnd(ZARWnd* parent = nullptr, int helpContext = -1) : ZARWnd(parent, helpContext) {}
  ~ProbeWnd() override { DestroyWindow(); }

  // A top-level pop-up window, shown and activated.
  bool CreateTop(const ZARRect& rect, const char* title = "probe") {
    if (!Create(nullptr, title, static_cast<int>(WS_POPUP), rect)) return false;
    ShowWindow(SW_SHOW);
    return true;
  }
  bool CreateChild(ZARWnd* parent, const ZARRect& rect) {
    return Create(parent, "child", static_cast<int>(WS_CHILD | WS_VISIBLE), rect);
  }

  std::vector<std::string> log;
  // While set, the platform's default processing is logged instead of run.
  bool recordDefault = false;
  bool setCursorAnswer = false;
  bool canClose = true;
  bool allowDestroy = true;
  // Non-null: DisplayTooltip shows this text, as a dialog shows its control's text.
  const unsigned short* tooltipText = nullptr;
  tagFORMATETC* acceptableFormat = nullptr;
  bool takeDrop = true;
  int setupCalls = 0;

  static std::string Pt(ZARPoint p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  void Log(const std::string& line) { log.push_back(line); }
  std::string Joined() const { return Only({""}); }
  // The lines that begin with one of the prefixes.
  std::string Only(std::initializer_list<const char*> prefixes) const {
    std::string all;
    for (const std::string& line : log)
      for (const char* prefix : prefixes)
        if (line.rfind(prefix, 0) == 0) {
          all += (all.empty() ? "" : "; ") + line;
          break;
        }
    return all;
  }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (recordDefault) {
      Log("Default " + Hex(message));
      return 0;
    }
    return ZARWnd::DefWindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (logPreTranslate)
      Log("PreTranslate " + Hex(msg->message) + " " + std::to_string(msg->wParam));
    return FALSE;
  }
  bool logPreTranslate = false;

  void SetupWindow() override { ++setupCalls; }
  bool OnZARDestroyWindow() override {
    Log("DestroyWindow");
    return allowDestroy && ZARWnd::OnZARDestroyWindow();
  }
  void OnZARClose() override { Log("Close"); }
  bool CanClose() override {
    Log("CanClose");
    return canClose;
  }
  void UpdateWindow() override {
    Log("UpdateWindow");
    ZARWnd::UpdateWindow();
  }
  void Notify(int code, int id, void* data) override {
    Log("Notify " + std::to_string(code) + " " + std::to_string(id) + " " +
        std::to_string(reinterpret_cast<uintptr_t>(data)));
    if (onNotify) onNotify(code, id, data);
  }
  std::function<void(int, int, void*)> onNotify;
  std::function<void()> onLButtonDown;
  bool OnZARCommand(int code, int id, void*) override {
    Log("Command " + std::to_string(code) + " " + std::to_string(id));
    return true;
  }
  bool OnZARLButtonDown(unsigned flags, ZARPoint p) override {
    Log("LButtonDown " + Hex(flags) + " " + Pt(p));
    if (onLButtonDown) onLButtonDown();
    return ZARWnd::OnZARLButtonDown(flags, p);
  }
  bool OnZARLButtonUp(unsigned flags, ZARPoint p) override {
    Log("LButtonUp " + Hex(flags) + " " + Pt(p));
    return ZARWnd::OnZARLButtonUp(flags, p);
  }
  bool OnZARLButtonDblClk(unsigned flags, ZARPoint p) override {
    Log("LButtonDblClk " + Hex(flags) + " " + Pt(p));
    return ZARWnd::OnZARLButtonDblClk(flags, p);
  }
  bool OnZARRButtonDown(unsigned flags, ZARPoint p) override {
    Log("RButtonDown " + Hex(flags) + " " + Pt(p));
    return ZARWnd::OnZARRButtonDown(flags, p);
  }
  bool OnZARRButtonUp(unsigned flags, ZARPoint p) override {
    Log("RButtonUp " + Hex(flags) + " " + Pt(p));
    return ZARWnd::OnZARRButtonUp(flags, p);
  }
  bool OnZARMouseMove(unsigned flags, ZARPoint p) override {
    Log("MouseMove " + Hex(flags) + " " + Pt(p));
    return ZARWnd::OnZARMouseMove(flags, p);
  }
  bool OnZARSetCursor() override {
    Log("SetCursor");
    return setCursorAnswer;
  }
  void OnZARTimer(unsigned id) override {
    Log("Timer " + std::to_string(id));
    ZARWnd::OnZARTimer(id);
  }
  bool OnZARMouseWheel(unsigned flags, short delta, ZARPoint p) override {
    Log("MouseWheel " + Hex(flags) + " " + std::to_string(delta) + " " + Pt(p));
    return ZARWnd::OnZARMouseWheel(flags, delta, p);
  }
  void OnZARKeyDown(unsigned key, unsigned repeat, unsigned flags) override {
    Log("KeyDown " + std::to_string(key) + " " + std::to_string(repeat) + " " + Hex(flags));
    ZARWnd::OnZARKeyDown(key, repeat, flags);
  }
  void OnZARKeyUp(unsigned key, unsigned repeat, unsigned flags) override {
    Log("KeyUp " + std::to_string(key) + " " + std::to_string(repeat) + " " + Hex(flags));
    ZARWnd::OnZARKeyUp(key, repeat, flags);
  }
  void OnZARChar(unsigned ch, unsigned repeat, unsigned flags) override {
    Log("Char " + std::to_string(ch) + " " + std::to_string(repeat) + " " + Hex(flags));
    ZARWnd::OnZARChar(ch, repeat, flags);
  }
  void OnZARMenuSelect(unsigned item, unsigned flags) override {
    Log("MenuSelect " + std::to_string(item) + " " + Hex(flags));
    ZARWnd::OnZARMenuSelect(item, flags);
  }
  void OnZARKillFocus(ZARWnd* newFocus) override {
    Log(std::string("KillFocus ") + (newFocus ? "library" : "null"));
    ZARWnd::OnZARKillFocus(newFocus);
  }
  void Activated() override { Log(std::string("Activated ") + (IsActive() ? "1" : "0")); }
  void Resized(const ZARRect* previous) override {
    Log(previous ? "Resized (" + std::to_string(previous->left) + "," +
                       std::to_string(previous->top) + "," + std::to_string(previous->right) + "," +
                       std::to_string(previous->bottom) + ")"
                 : std::string("Resized null"));
  }
  void OnZARSize(unsigned type, int cx, int cy) override {
    Log("Size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    ZARWnd::OnZARSize(type, cx, cy);
  }
  void OnZARSizing(unsigned edge, tagRECT* r) override {
    Log("Sizing " + std::to_string(edge) + " (" + std::to_string(r->left) + "," +
        std::to_string(r->top) + "," + std::to_string(r->right) + "," + std::to_string(r->bottom) +
        ")");
    ZARWnd::OnZARSizing(edge, r);
  }
  bool ReleaseCapture() override {
    Log("ReleaseCapture");
    return ZARWnd::ReleaseCapture();
  }
  bool ProcessAccelerators(unsigned key, unsigned repeat, unsigned flags) override {
    Log("ProcessAccelerators " + std::to_string(key));
    return ZARWnd::ProcessAccelerators(key, repeat, flags);
  }
  void DisplayTooltip(const unsigned short* text) override {
    Log("DisplayTooltip");
    ZARWnd::DisplayTooltip(text ? text : tooltipText);
  }
  tagFORMATETC* GetAcceptableFormat() override { return acceptableFormat; }
  bool GetFromDragSource(void* handle) override {
    Log("GetFromDragSource " + std::to_string(reinterpret_cast<uintptr_t>(handle)));
    return takeDrop;
  }
};

// Each test gets a fresh bench (a 1280 x 800 screen) and an application with the fixture set.
class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<TestApp>(Resource());
    ASSERT_EQ(app_->GetApplicationLanguage(), 1)
        << "the fixture set " << Resource() << " is missing";
  }
  // The resource set of the test's application, beside the test program.
  virtual const char* Resource() const { return "zr/app_good"; }
  void TearDown() override { app_.reset(); }

  TestApp& app() { return *app_; }

  test::Bench bench_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace zar::wndtest
