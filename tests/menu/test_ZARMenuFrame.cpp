// The library's menus on the application's frame window: accelerators pressed on the keyboard
// run their commands through the frame's routing (Ctrl+S and Ctrl+Shift+S apart, a disabled
// command's key consumed without the command), and the recent-file list reaching the frame's menu
// bar and opening a file from it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/ZARFont.h"
#include "tests/menu/MenuTestSupport.h"
#include "tests/platform/MenuTestSupport.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARStatusBar.h"

namespace zar::menutest {
namespace {

// Commands in `handled` are run and logged; update requests for `disabled` disable them.
class FrameMenuApp : public MenuApp {
 public:
  bool OnZARCommand(int code, int id, void* data) override {
    if (code == kUpdateCommand && disabled.count(id)) {
      static_cast<ZARCmdUI*>(data)->Enable(false);
      return true;
    }
    if (code == kCommand && handled.count(id)) {
      commands.push_back(id);
      return true;
    }
    return MenuApp::OnZARCommand(code, id, data);
  }
  bool OnZARCommandProbe(int code, int id) override {
    return (code == kCommand && handled.count(id)) || MenuApp::OnZARCommandProbe(code, id);
  }
  std::vector<int> commands;
  std::set<int> handled, disabled;
};

class MenuOnFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<FrameMenuApp>();
    ASSERT_EQ(app_->GetApplicationLanguage(), 1) << "the fixture set zr/menus is missing";
    frame_ = new ZARFrameWnd();
    app_->SetFrameWnd(frame_);
    ASSERT_TRUE(frame_->IsWindow());
    frame_->SetMenu(1);
    frame_->ShowWindow(SW_SHOW);
    bench_.Pump();
    for (int i = 0; i < 20; ++i) app_->GetMRUFiles()->RemoveFromMRUFiles(0);
  }
  void TearDown() override {
    for (int i = 0; i < 20; ++i) app_->GetMRUFiles()->RemoveFromMRUFiles(0);
    if (app_->GetFrameWnd()) frame_->DestroyWindow();
    app_.reset();
  }
  void Press(int vk, std::initializer_list<int> held) {
    for (int k : held) bench_.KeyDown(k);
    bench_.Key(vk);
    for (int k : held) bench_.KeyUp(k);
    bench_.Pump();
  }

  test::Bench bench_;
  std::unique_ptr<FrameMenuApp> app_;
  ZARFrameWnd* frame_ = nullptr;  // deleted with its window
};

TEST_F(MenuOnFrame, AcceleratorsRunTheirCommandsWithExactlyTheirModifiers) {
  app_->handled = {101, 102, 103, 401};
  Press('S', {VK_CONTROL});
  Press('S', {VK_CONTROL, VK_SHIFT});
  Press('S', {});
  Press('S', {VK_CONTROL, VK_MENU});
  Press(VK_F1, {});
  Press('O', {VK_CONTROL});
  EXPECT_EQ(app_->commands, (std::vector<int>{102, 103, 401, 101}));
}

TEST_F(MenuOnFrame, ADisabledCommandsKeyIsConsumedWithoutTheCommand) {
  app_->handled = {102};
  app_->disabled = {102};
  bench_.KeyDown(VK_CONTROL);
  EXPECT_TRUE(app_->ProcessAccelerators('S', 0));
  EXPECT_FALSE(app_->ProcessAccelerators('Q', 0)) << "no record for Ctrl+Q";
  bench_.KeyUp(VK_CONTROL);
  // A command nobody handles and nobody updates is disabled too.
  EXPECT_TRUE(app_->ProcessAccelerators(0x13, 0));  // Pause: command 301
  bench_.Pump();
  EXPECT_TRUE(app_->commands.empty());
}

TEST_F(MenuOnFrame, APopupLeavesNoHintOnTheStatusBar) {
  auto* status = new ZARStatusBar(frame_, 1);
  frame_->AddControlBar(status);
  bench_.Pump();
  auto pane = [&] {
    unsigned short text[ZARStatusBar::kPaneTextUnits] = {0};
    status->GetPaneText(0, text, ZARStatusBar::kPaneTextUnits);
    return U(ZARString(text));
  };
  status->SetPaneText(0, W(u"Ready"));
  status->SetHintText(W(u"a hint"));
  ASSERT_EQ(pane(), u"a hint");
  ZARMenu context(2, nullptr);
  coretest::Script script(bench_);
  script.Key(VK_ESCAPE);
  EXPECT_EQ(context.TrackPopupMenu(frame_, ZARPoint(300, 300)), 0);
  EXPECT_EQ(pane(), u"Ready") << "the pane shows its own text again";
}

TEST_F(MenuOnFrame, RecentFilesReachTheFramesBarAndOpenFromIt) {
  const HMENU before = GetMenu(frame_->GetSafeHwnd());
  app_->AddToMRUFiles(W(u"/tmp/older.txt"));
  app_->AddToMRUFiles(W(u"/tmp/newer.txt"));
  // Each change rebuilt the frame's bar.
  const HMENU after = GetMenu(frame_->GetSafeHwnd());
  EXPECT_NE(after, before);
  EXPECT_EQ(after, frame_->GetMenu()->GetWindowsMenu());
  ZARMenu* file = frame_->GetMenu()->GetSubMenu(0);
  EXPECT_EQ(U(file->GetItem(4)->GetDisplayText()), U(app_->GetMRUFiles()->GetMRUItemLabel(0)));
  // File, then the second entry (81) below Open, Save, Save As, the separator and entry 80.
  const int h = app_->GetFont(0)->GetFontHeight() + 4;
  ZARSize title(0, 0);
  frame_->GetMenu()->GetItem(0)->GetItemSize(&title);
  const int y = h + 1 + 3 * h + 8 + h + h / 2;
  coretest::Script script(bench_);
  script.Click(20, y);
  bench_.Click(title.cx / 2, h / 2);
  bench_.Pump();
  EXPECT_EQ(app_->loaded, std::vector<std::u16string>{u"/tmp/older.txt"});
}

}  // namespace
}  // namespace zar::menutest
