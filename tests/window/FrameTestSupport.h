// Shared pieces of the frame window's and the control bars' tests: an application on the
// fixture set zr/frame that logs the files it is given and the commands that reach it, and a
// frame made on the heap (its window's end deletes it) with the tests' bars and view.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "menu/ZARCmdUI.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/codepage.h"
#include "platform/win/constants.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "tests/window/DialogTestSupport.h"
#include "window/ZARControlBar.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARStatusBar.h"

namespace zar::frametest {

inline std::string Utf8(const unsigned short* text) {
  std::u16string wide;
  for (const unsigned short* p = text; p && *p; ++p) wide += static_cast<char16_t>(*p);
  return zar::win::Utf16ToUtf8(wide);
}

inline ZARString S(const char16_t* text) { return ZARString(wndtest::W(text)); }

inline std::string Rect(const ZARRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// A platform menu bar of text items, each title opening a pop-up with one command.
inline HMENU MakeMenuBar(std::initializer_list<const char*> titles, UINT firstCommand = 200) {
  HMENU bar = ::CreateMenu();
  UINT command = firstCommand;
  for (const char* title : titles) {
    HMENU popup = ::CreatePopupMenu();
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.wID = command++;
    item.dwTypeData = const_cast<char*>("&Command");
    ::InsertMenuItemA(popup, 0, TRUE, &item);
    MENUITEMINFOA entry{};
    entry.cbSize = sizeof entry;
    entry.fMask = MIIM_SUBMENU | MIIM_TYPE;
    entry.fType = MFT_STRING;
    entry.hSubMenu = popup;
    entry.dwTypeData = const_cast<char*>(title);
    ::InsertMenuItemA(bar, static_cast<UINT>(::GetMenuItemCount(bar)), TRUE, &entry);
  }
  return bar;
}

// The tests' host: commands in `handled` are run (and logged), update requests for `enabled`
// enable their controls, and every file given to LoadFile is logged.
class FrameApp : public ZARApplication {
 public:
  FrameApp() : ZARApplication(ZARString("Test"), "zr/frame") {}
  void LoadFile(const unsigned short* name) override { files.push_back(Utf8(name)); }
  bool CanCloseApplication() override {
    log.push_back("CanCloseApplication");
    return canClose;
  }
  bool OnZARCommand(int code, int id, void* data) override {
    if (code == kUpdateCommand && enabled.count(id)) {
      static_cast<ZARCmdUI*>(data)->Enable(true);
      return true;
    }
    if (code != kUpdateCommand && handled.count(id)) {
      log.push_back("Command " + std::to_string(code) + " " + std::to_string(id));
      return true;
    }
    return ZARApplication::OnZARCommand(code, id, data);
  }
  bool OnZARCommandProbe(int code, int id) override {
    probes.push_back(std::to_string(code) + " " + std::to_string(id));
    return (code != kUpdateCommand && handled.count(id)) || ZARApplication::OnZARCommandProbe(code, id);
  }
  std::vector<std::string> files, log, probes;
  std::set<int> handled, enabled;
  bool canClose = true;
};

// A frame that says when it is deleted.
class TestFrame : public ZARFrameWnd {
 public:
  explicit TestFrame(std::shared_ptr<bool> deleted, ZARSize minSize = ZARSize(30, 20))
      : ZARFrameWnd(minSize), m_deleted(std::move(deleted)) {}
  ~TestFrame() override { *m_deleted = true; }
  void FillFrame() override { ++fills; }
  int fills = 0;

 private:
  std::shared_ptr<bool> m_deleted;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<FrameApp>();
    ASSERT_EQ(app_->GetApplicationLanguage(), 1) << "the fixture set zr/frame is missing";
    dlgtest::TestBlock::Join();
  }
  void TearDown() override {
    EndFrame();
    app_.reset();
  }
  // Destroys the frame's window, which deletes the frame; the next MakeFrame starts afresh.
  void EndFrame() {
    view_.reset();
    if (!frame_) return;
    if (!*deleted_) frame_->DestroyWindow();
    EXPECT_TRUE(*deleted_) << "the frame's window took the frame with it";
    frame_ = nullptr;
    deleted_ = std::make_shared<bool>(false);
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "; ") + line;
    return all;
  }
  // A shown frame of that size at the screen's origin.
  TestFrame* MakeFrame(int width = 800, int height = 600, ZARSize minSize = ZARSize(30, 20)) {
    frame_ = new TestFrame(deleted_, minSize);
    EXPECT_TRUE(frame_->Create(nullptr, static_cast<int>(0x01CF0000), ZARRect(0, 0, width, height)));
    frame_->ShowWindow(SW_SHOW);
    bench_.Pump();
    return frame_;
  }
  ZARControlBar* AddBar(int number, ZARControlBar::EControlBarPlacement placement) {
    auto* bar = new ZARControlBar(frame_, number, placement);
    frame_->AddControlBar(bar);
    return bar;
  }
  ZARStatusBar* AddStatusBar(int number = 2) {
    auto* bar = new ZARStatusBar(frame_, number);
    frame_->AddControlBar(bar);
    return bar;
  }
  // The view: dialog 7 as the frame's child.
  dlgtest::TestDialog* AddView() {
    view_ = std::make_unique<dlgtest::TestDialog>(7, frame_);
    EXPECT_TRUE(view_->Create(static_cast<int>(WS_CHILD | WS_VISIBLE)));
    frame_->SetChild(view_.get());
    return view_.get();
  }
  // A window's rectangle in the frame's client coordinates.
  ZARRect InFrame(ZARWnd* wnd) const {
    ZARRect r;
    wnd->GetWindowRect(&r);
    frame_->ScreenToClient(&r);
    return r;
  }
  static ZARString Pane(ZARStatusBar* bar, int pane) {
    unsigned short text[ZARStatusBar::kPaneTextUnits] = {0};
    bar->GetPaneText(pane, text, ZARStatusBar::kPaneTextUnits);
    return ZARString(text);
  }

  test::Bench bench_;
  std::unique_ptr<FrameApp> app_;
  std::shared_ptr<bool> deleted_ = std::make_shared<bool>(false);
  TestFrame* frame_ = nullptr;
  std::unique_ptr<dlgtest::TestDialog> view_;
};

}  // namespace zar::frametest
