// Event scripts of the library's menus on the headless bench: the bar read from the menu file
// and installed on a window, opened by click and by Alt+mnemonic, walked with arrows, chosen with
// Enter and by click, left with Escape; disabled and checked items; command updates reaching the
// items; a context menu at the pointer; the recent files in the menu; accelerators' commands;
// pictures of the owner-drawn bar and pop-ups.
#include <memory>

#include "app/TAcceleratorFile.h"
#include "platform/headless/testkit/Png.h"
#include "render/ZARFont.h"
#include "window/TWndLinks.h"
#include "tests/menu/MenuTestSupport.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::menutest {
namespace {

using coretest::OpenPopups;
using coretest::Script;

// The host at (100, 100) 400 x 300 with menu 1 as its bar. Geometry comes from the items' own
// sizes: the bar's titles from x 100, pop-ups under their title with a one-pixel border.
class MenuTracking : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(host.CreateAt(ZARRect(100, 100, 500, 400)));
    host.SetMenu(1);
    ASSERT_NE(host.GetMenu(), nullptr);
    bench_.Pump();
    h = app().GetFont(0)->GetFontHeight() + 4;
  }
  void TearDown() override {
    host.DestroyWindow();
    MenuTest::TearDown();
  }
  ZARMenu& bar() { return *host.GetMenu(); }
  // The centre of bar title i on the screen.
  ZARPoint Title(int i) {
    int x = 100;
    ZARSize size(0, 0);
    for (int k = 0; k < i; ++k) {
      bar().GetItem(k)->GetItemSize(&size);
      x += size.cx;
    }
    bar().GetItem(i)->GetItemSize(&size);
    return ZARPoint(x + size.cx / 2, 100 + h / 2);
  }
  // The centre of item i of the pop-up opened under bar title `title`.
  ZARPoint Item(int title, int i) {
    ZARPoint at = Title(title);
    ZARSize size(0, 0);
    bar().GetItem(title)->GetItemSize(&size);
    at.x += -size.cx / 2 + 20;
    int y = 100 + h + 1;
    ZARMenu* popup = bar().GetSubMenu(title);
    for (int k = 0; k < i; ++k) {
      popup->GetItem(k)->GetItemSize(&size);
      y += size.cy;
    }
    popup->GetItem(i)->GetItemSize(&size);
    return ZARPoint(at.x, y + size.cy / 2);
  }
  std::vector<int> Commands() {
    bench_.Pump();  // the chosen command arrives as a posted message
    std::vector<int> out;
    for (int c : host.commands) out.push_back(c);
    return out;
  }
  core::Image Crop(const core::Image& shot, int x, int y, int w, int hgt) {
    core::Image crop;
    crop.width = w;
    crop.height = hgt;
    for (int r = 0; r < hgt; ++r)
      for (int c = 0; c < w; ++c) crop.pixels.push_back(shot.At(x + c, y + r));
    return crop;
  }

  MenuHost host;
  int h = 0;
};

TEST_F(MenuTracking, AClickOpensATitleAndAClickOnAnItemChoosesIt) {
  size_t open = 0;
  const ZARPoint saveAs = Item(0, 2);
  Script script(bench_);
  script.Then([&] { open = OpenPopups().size(); }).Click(saveAs.x, saveAs.y);
  const ZARPoint file = Title(0);
  bench_.Click(file.x, file.y);
  EXPECT_EQ(open, 1u);
  EXPECT_EQ(Commands(), std::vector<int>{103});
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MenuTracking, AltMnemonicOpensArrowsWalkEnterChoosesAndTypedMnemonicsChoose) {
  {
    Script script(bench_);
    script.Key(VK_DOWN).Key(VK_RETURN);  // File opens at Open; Down is Save
    bench_.KeyDown(VK_MENU);
    bench_.Key('F', u"f");
    bench_.KeyUp(VK_MENU);
  }
  EXPECT_EQ(Commands(), std::vector<int>{102});
  {
    // A letter typed in the open pop-up chooses the item whose mnemonic it is: a for Save As.
    Script script(bench_);
    script.Then([] { core::InputKey('A', true, 0, false, u"a"); })
        .Then([] { core::InputKey('A', false); });
    bench_.KeyDown(VK_MENU);
    bench_.Key('F', u"f");
    bench_.KeyUp(VK_MENU);
  }
  EXPECT_EQ(Commands(), (std::vector<int>{102, 103}));
  {
    // Right moves to Edit, Right again to Help, whose only item is About.
    Script script(bench_);
    script.Key(VK_RIGHT).Key(VK_RIGHT).Key(VK_RETURN);
    bench_.KeyDown(VK_MENU);
    bench_.Key('F', u"f");
    bench_.KeyUp(VK_MENU);
  }
  EXPECT_EQ(Commands(), (std::vector<int>{102, 103, 401}));
}

TEST_F(MenuTracking, EscapeLeavesStepByStepWithoutACommand) {
  size_t openBefore = 9, openAfterFirst = 9;
  Script script(bench_);
  script.Then([&] { openBefore = OpenPopups().size(); })
      .Key(VK_ESCAPE)
      .Then([&] { openAfterFirst = OpenPopups().size(); })
      .Key(VK_ESCAPE);  // leaves the menu: the loop ends here
  bench_.KeyDown(VK_MENU);
  bench_.Key('E', u"e");
  bench_.KeyUp(VK_MENU);
  EXPECT_EQ(openBefore, 1u);
  EXPECT_EQ(openAfterFirst, 0u) << "the pop-up closes, the bar stays highlighted";
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTracking, AGreyedItemDoesNothingAndTheMenuStaysOpen) {
  size_t open = 0;
  const ZARPoint undo = Item(1, 0);
  Script script(bench_);
  script.Click(undo.x, undo.y)
      .Then([&] { open = OpenPopups().size(); })
      .Key(VK_RETURN)  // Undo is selected; Enter on it does nothing either
      .Key(VK_ESCAPE)
      .Key(VK_ESCAPE);
  const ZARPoint edit = Title(1);
  bench_.Click(edit.x, edit.y);
  EXPECT_EQ(open, 1u);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTracking, CommandUpdatesReachTheItemsAsThePopupOpens) {
  host.states[201] = {true, 0};        // Undo enabled
  host.states[202] = {true, 0};        // Word wrap unchecked
  host.states[301] = {false, 1};       // Deep greyed and checked
  Script script(bench_);
  script.Key(VK_RETURN);  // Edit opens at Undo, enabled now
  bench_.KeyDown(VK_MENU);
  bench_.Key('E', u"e");
  bench_.KeyUp(VK_MENU);
  EXPECT_EQ(Commands(), std::vector<int>{201});
  EXPECT_TRUE(bar().IsMenuItemEnabled(201));
  EXPECT_FALSE(bar().IsMenuItemChecked(202));
  EXPECT_EQ(host.updates, (std::vector<int>{201, 202}));
  // The platform items carry the states too.
  HMENU edit = bar().GetSubMenu(1)->GetWindowsMenu();
  EXPECT_EQ(GetMenuState(edit, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
}

TEST_F(MenuTracking, AContextMenuOpensAtThePointerAndReturnsItsCommand) {
  ZARMenu context(2, nullptr);
  // Copy, the second item, below the point where the menu opens.
  const ZARPoint at(300, 250);
  ZARSize first(0, 0);
  context.GetItem(0)->GetItemSize(&first);
  RECT placed{};
  Script script(bench_);
  script
      .Then([&] {
        if (!OpenPopups().empty()) GetWindowRect(OpenPopups()[0], &placed);
      })
      .Click(at.x + 20, at.y + 1 + first.cy + h / 2);
  host.handled = {502};
  EXPECT_EQ(context.TrackPopupMenu(&host, at), 502);
  EXPECT_EQ(placed.left, at.x);
  EXPECT_EQ(placed.top, at.y);
  EXPECT_EQ(host.commands, std::vector<int>{502}) << "offered to the window's routing at once";
  // Escape returns 0 and offers nothing.
  Script cancel(bench_);
  cancel.Key(VK_ESCAPE);
  EXPECT_EQ(context.TrackPopupMenu(&host, at), 0);
  EXPECT_EQ(host.commands, std::vector<int>{502});
}

TEST_F(MenuTracking, ARightClickOnAChildShowsItsMenuAndTheParentGetsTheCommand) {
  MenuHost child;
  ASSERT_TRUE(child.Create(&host, "child", static_cast<int>(WS_CHILD | WS_VISIBLE),
                           ZARRect(10, 10, 200, 150)));
  child.SetMenu(2);  // a child window has no bar: the menu is its context menu
  ASSERT_NE(child.GetMenu(), nullptr);
  ZARPoint origin(10, 10);
  child.ClientToScreen(&origin);
  const ZARPoint click(origin.x + 30, origin.y + 30);
  host.handled = {501};
  Script script(bench_);
  script.Click(click.x + 20, click.y + 1 + h / 2);  // Cut
  bench_.MoveTo(click.x, click.y);
  bench_.Press(core::MouseButton::Right);
  bench_.Release(core::MouseButton::Right);
  bench_.Pump();
  EXPECT_EQ(child.commands, std::vector<int>{501});
  EXPECT_EQ(host.commands, std::vector<int>{501});
  child.DestroyWindow();
}

TEST_F(MenuTracking, TheBarSurvivesBeingShownAsAPopup) {
  Script script(bench_);
  script.Key(VK_ESCAPE);
  bar().TrackPopupMenu(&host, ZARPoint(300, 300));
  EXPECT_EQ(GetMenu(host.GetSafeHwnd()), bar().GetWindowsMenu());
  EXPECT_EQ(GetMenuItemCount(GetMenu(host.GetSafeHwnd())), 3);
}

TEST_F(MenuTracking, ADeletedMenuTakesItsBarAlongAndStaleItemDataIsIgnored) {
  auto* gone = new TMenuItem(0, W(u"gone"), nullptr, 5);
  const ULONG_PTR data = reinterpret_cast<ULONG_PTR>(gone);
  delete gone;
  MEASUREITEMSTRUCT measure{};
  measure.itemData = data;
  measure.itemWidth = 7;
  zar::links::MeasureMenuItem(&measure);
  EXPECT_EQ(measure.itemWidth, 7u);
  DRAWITEMSTRUCT draw{};
  draw.itemData = data;
  zar::links::DrawMenuItem(&draw);  // nothing to draw with, nothing drawn
  EXPECT_EQ(zar::links::MenuChar(nullptr, 'a'), 0);
  host.SetMenu(static_cast<ZARMenu*>(nullptr));
  EXPECT_EQ(GetMenu(host.GetSafeHwnd()), nullptr);
  EXPECT_EQ(host.GetMenu(), nullptr);
}

TEST_F(MenuTracking, RecentFilesAppearInTheMenuAndOpen) {
  ZARMRUFiles* list = app().GetMRUFiles();
  for (int i = 0; i < 20; ++i) list->RemoveFromMRUFiles(0);
  app().AddToMRUFiles(W(u"/tmp/second.txt"));
  app().AddToMRUFiles(W(u"/tmp/first.txt"));
  host.UpdateMenu();  // what UpdateMRUMenu does for the frame
  // Entry 80 now shows the first file, 81 the second; the others are hidden (height 0), so
  // Exit follows the separator at once.
  ZARMenu* file = bar().GetSubMenu(0);
  EXPECT_EQ(U(file->GetItem(4)->GetDisplayText()), U(list->GetMRUItemLabel(0)));
  ZARSize size(0, 0);
  file->GetItem(10)->GetItemSize(&size);  // entry 86
  EXPECT_EQ(size.cy, 0);
  host.forwardToApp = true;
  const ZARPoint second = Item(0, 5);
  Script script(bench_);
  script.Click(second.x, second.y);
  const ZARPoint title = Title(0);
  bench_.Click(title.x, title.y);
  bench_.Pump();
  EXPECT_EQ(app().loaded, std::vector<std::u16string>{u"/tmp/second.txt"});
  for (int i = 0; i < 20; ++i) list->RemoveFromMRUFiles(0);
}

// Without recent files, entry 80 shows its own text and 81 to 99 take no room: the arrows go
// from it past them and the separator straight to Exit.
TEST_F(MenuTracking, TheArrowsPassOverHiddenRecentFileEntries) {
  ZARMRUFiles* list = app().GetMRUFiles();
  for (int i = 0; i < 20; ++i) list->RemoveFromMRUFiles(0);
  Script script(bench_);
  script.Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
  bench_.KeyDown(VK_MENU);
  bench_.Key('F', u"f");
  bench_.KeyUp(VK_MENU);
  EXPECT_EQ(Commands(), std::vector<int>{104});
}

TEST_F(MenuTracking, AnAcceleratorsCommandIsUpdatedFirstAndSentOnlyWhenEnabled) {
  EXPECT_FALSE(app().ProcessAccelerators('S', 0)) << "no frame window: no accelerator";
  // Disabled by its update handler: not sent.
  host.states[102] = {false, 0};
  host.handled = {102, 103};
  EXPECT_FALSE(TAcceleratorFile::RunCommand(&host, 102));
  // Neither an update handler nor a command handler: disabled.
  EXPECT_FALSE(TAcceleratorFile::RunCommand(&host, 777));
  // A command handler without an update handler: sent.
  EXPECT_TRUE(TAcceleratorFile::RunCommand(&host, 103));
  EXPECT_EQ(host.commands, std::vector<int>{103});
  // The modifiers held decide between Ctrl+S and Ctrl+Shift+S.
  auto commandFor = [&](int key) {
    FILE* f = app().GetAcceleratorResources();
    int command = 0;
    TAcceleratorFile::FindKey(f, key, TAcceleratorFile::ModifiersDown(), &command);
    std::fclose(f);
    return command;
  };
  bench_.KeyDown(VK_CONTROL);
  EXPECT_EQ(commandFor('S'), 102);
  bench_.KeyDown(VK_SHIFT);
  EXPECT_EQ(commandFor('S'), 103);
  bench_.KeyUp(VK_SHIFT);
  bench_.KeyUp(VK_CONTROL);
  EXPECT_EQ(commandFor('S'), 0);
  bench_.Pump();
}

// The owner-drawn bar with File open: separators, shortcut texts from the accelerators, the
// selected Save; and Edit open with its greyed and checked items and More opened beside it.
TEST_F(MenuTracking, PicturesOfTheBarAndItsPopups) {
  core::Image fileShot, editShot;
  const ZARPoint save = Item(0, 1);
  {
    Script script(bench_);
    script.Move(save.x, save.y).Then([&] { fileShot = bench_.Screen(); }).Key(VK_ESCAPE);
    const ZARPoint file = Title(0);
    bench_.Click(file.x, file.y);
  }
  {
    const ZARPoint more = Item(1, 3);
    Script script(bench_);
    script.Move(more.x, more.y)
        .Then([&] { editShot = bench_.Screen(); })
        .Key(VK_ESCAPE)
        .Key(VK_ESCAPE);
    const ZARPoint edit = Title(1);
    bench_.Click(edit.x, edit.y);
  }
  ASSERT_EQ(fileShot.width, 1280);
  ASSERT_EQ(editShot.width, 1280);
  EXPECT_EQ(test::CompareWithGolden(Crop(fileShot, 95, 95, 260, 140), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "menu_library_file"),
            "");
  EXPECT_EQ(test::CompareWithGolden(Crop(editShot, 95, 95, 300, 110), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "menu_library_edit"),
            "");
}

}  // namespace
}  // namespace zar::menutest
