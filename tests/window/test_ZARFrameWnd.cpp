// The frame window: bars docked to each edge with the view laid out in what they leave, bars
// taken out of the layout, minimised frames, commands from a bar's buttons and from the
// platform's menu reaching the application, command updates of the bars, dropped files (long
// and non-Latin paths whole), the icon from a picture, the creation roads that need module
// resources, the modal state and the close question.
#include <string>
#include <vector>

#include "controls/ZARControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "tests/window/FrameTestSupport.h"
#include "menu/ZARMenu.h"
#include "window/TWndLinks.h"

namespace zar::frametest {
namespace {

using Placement = ZARControlBar::EControlBarPlacement;

TEST_F(FrameTest, BarsTakeTheirEdgesInListOrderAndTheViewTheRest) {
  struct Bar {
    int number;
    Placement placement;
    const char* rect;
  };
  struct Case {
    const char* what;
    std::vector<Bar> bars;
    const char* view;
  } cases[] = {
      {"a tool bar, then the status bar",
       {{1, ZARControlBar::PlacementTop, "(0,0,800,30)"},
        {2, ZARControlBar::PlacementBottom, "(0,578,800,600)"}},
       "(0,30,800,578)"},
      {"the status bar first gives the same view",
       {{2, ZARControlBar::PlacementBottom, "(0,578,800,600)"},
        {1, ZARControlBar::PlacementTop, "(0,0,800,30)"}},
       "(0,30,800,578)"},
      {"a left bar after a top bar takes what the top bar left",
       {{1, ZARControlBar::PlacementTop, "(0,0,800,30)"},
        {3, ZARControlBar::PlacementLeft, "(0,30,50,600)"}},
       "(50,30,800,600)"},
      {"a left bar first spans the whole height",
       {{3, ZARControlBar::PlacementLeft, "(0,0,50,600)"},
        {1, ZARControlBar::PlacementTop, "(50,0,800,30)"}},
       "(50,30,800,600)"},
      {"a right bar",
       {{4, ZARControlBar::PlacementRight, "(760,0,800,600)"}},
       "(0,0,760,600)"},
      {"a bottom bar above the status bar",
       {{2, ZARControlBar::PlacementBottom, "(0,578,800,600)"},
        {5, ZARControlBar::PlacementBottom, "(0,554,800,578)"}},
       "(0,0,800,554)"},
      {"all four edges",
       {{1, ZARControlBar::PlacementTop, "(0,0,800,30)"},
        {5, ZARControlBar::PlacementBottom, "(0,576,800,600)"},
        {3, ZARControlBar::PlacementLeft, "(0,30,50,576)"},
        {4, ZARControlBar::PlacementRight, "(760,30,800,576)"}},
       "(50,30,760,576)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFrame();
    ZARWnd* view = AddView();
    std::vector<ZARControlBar*> bars;
    for (const Bar& b : c.bars)
      bars.push_back(b.number == 2 ? AddStatusBar() : AddBar(b.number, b.placement));
    frame_->PlaceElements();
    bench_.Pump();
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(Rect(InFrame(bars[i])), c.bars[i].rect) << "bar " << i;
      EXPECT_TRUE(bars[i]->IsWindowVisible()) << "bar " << i;
    }
    EXPECT_EQ(Rect(InFrame(view)), c.view);
    ZARRect child;
    frame_->GetChildRect(&child);
    EXPECT_EQ(Rect(child), c.view);
    EndFrame();
  }
}

TEST_F(FrameTest, ABarOutOfTheLayoutTakesNoSpaceAndComesBackOnce) {
  MakeFrame();
  ZARWnd* view = AddView();
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  ZARControlBar* left = AddBar(3, ZARControlBar::PlacementLeft);
  frame_->PlaceElements();
  left->DisplayBar(false);
  EXPECT_FALSE(left->IsBarDisplayed());
  EXPECT_EQ(Rect(left->GetDesiredRect(ZARRect(0, 0, 800, 600))), "(0,0,0,0)");
  EXPECT_FALSE(left->IsWindowVisible());
  EXPECT_EQ(Rect(InFrame(view)), "(0,30,800,600)");
  const ZARRect hiddenAt = InFrame(left);
  top->DisplayBar(false);
  EXPECT_EQ(Rect(InFrame(view)), "(0,0,800,600)");
  EXPECT_EQ(InFrame(left), hiddenAt) << "a bar out of the layout is not moved";
  left->DisplayBar(true);
  EXPECT_EQ(Rect(InFrame(left)), "(0,0,50,600)");
  EXPECT_EQ(Rect(InFrame(view)), "(50,0,800,600)");
  // A second DisplayBar(true) changes nothing: the view moved by hand stays where it is.
  view->SetWindowPos(nullptr, 5, 5, 100, 100, SWP_NOZORDER);
  left->DisplayBar(true);
  EXPECT_EQ(Rect(InFrame(view)), "(5,5,105,105)");
}

TEST_F(FrameTest, AMinimisedFrameDoesNotLayOutAndARestoredOneDoes) {
  MakeFrame();
  ZARWnd* view = AddView();
  AddBar(1, ZARControlBar::PlacementTop);
  frame_->PlaceElements();
  frame_->ShowWindow(SW_MINIMIZE);
  bench_.Pump();
  view->SetWindowPos(nullptr, 5, 5, 100, 100, SWP_NOZORDER);
  frame_->Resized(nullptr);
  EXPECT_EQ(Rect(InFrame(view)), "(5,5,105,105)");
  frame_->ShowWindow(SW_RESTORE);
  bench_.Pump();
  EXPECT_EQ(Rect(InFrame(view)), "(0,30,800,600)");
}

TEST_F(FrameTest, AResizeByTheUserLaysTheBarsOutAgainWithinTheMinimumSize) {
  MakeFrame(800, 600, ZARSize(300, 200));
  ZARWnd* view = AddView();
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  ZARStatusBar* status = AddStatusBar();
  frame_->PlaceElements();
  bench_.Reconfigure(frame_->GetSafeHwnd(), 0, 0, 500, 400);
  bench_.Pump();
  EXPECT_EQ(Rect(InFrame(top)), "(0,0,500,30)");
  EXPECT_EQ(Rect(InFrame(status)), "(0,378,500,400)");
  EXPECT_EQ(Rect(InFrame(view)), "(0,30,500,378)");
  bench_.Reconfigure(frame_->GetSafeHwnd(), 0, 0, 100, 100);
  bench_.Pump();
  ZARRect r;
  frame_->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 300) << "the minimum tracking size holds";
  EXPECT_EQ(r.Height(), 200);
  EXPECT_EQ(Rect(InFrame(view)), "(0,30,300,178)");
}

TEST_F(FrameTest, GadgetAndBarIndicesOutsideTheListsGiveNull) {
  MakeFrame();
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  EXPECT_EQ(top->GetGadgetCount(), 4);
  for (int index : {-1, 4, 1000, -2147483647 - 1}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(top->GetGadget(index), nullptr);
    EXPECT_EQ(frame_->GetControlBar(index == 4 ? 1 : index), nullptr);
  }
  EXPECT_EQ(top->GetGadget(0)->GetControlID(), 120);
  EXPECT_EQ(frame_->GetControlBar(0), top);
  EXPECT_EQ(frame_->GetStatusBar(), nullptr) << "the first bar is no status bar";
}

TEST_F(FrameTest, ABarButtonsClickReachesTheApplicationThroughTheFrame) {
  MakeFrame();
  app_->handled = {121};
  app_->enabled = {121};  // the bar's first update would disable a command nobody answers
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  frame_->PlaceElements();
  bench_.Pump();
  ZARRect r;
  top->GetWindowRect(&r);
  bench_.Click(r.left + 60, r.top + 15);
  bench_.Pump();
  EXPECT_EQ(Joined(app_->log), "Command 1 121");
  // Enter and Escape in a bar do nothing.
  app_->log.clear();
  top->OnOK();
  top->OnCancel();
  EXPECT_TRUE(app_->log.empty());
}

TEST_F(FrameTest, AProbeThroughABarAsksWithoutRunningTheCommand) {
  MakeFrame();
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  app_->handled = {121};
  app_->probes.clear();
  ZARCmdUI ui(121, top);
  EXPECT_TRUE(ui.FindCommandHandler(top));
  EXPECT_FALSE(app_->probes.empty());
  EXPECT_TRUE(app_->log.empty()) << "a probe runs nothing";
  ZARCmdUI unknown(122, top);
  EXPECT_FALSE(unknown.FindCommandHandler(top));
}

TEST_F(FrameTest, TheIdleUpdateDisablesBarCommandsWithoutHandlersAndKeepsTheOthers) {
  MakeFrame();
  app_->handled = {121};  // a command handler: stays as it is
  app_->enabled = {120};  // an update handler that enables
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  bench_.Pump();  // the idle step updates the bars
  EXPECT_TRUE(top->GetControlFromID(120)->IsEnabled());
  EXPECT_TRUE(top->GetControlFromID(121)->IsEnabled());
  EXPECT_FALSE(top->GetControlFromID(122)->IsEnabled()) << "neither handler: disabled";
  EXPECT_TRUE(top->GetControlFromID(1)->IsEnabled()) << "a label is no command control";
  app_->handled = {122};
  frame_->UpdateControlBars();
  EXPECT_FALSE(top->GetControlFromID(122)->IsEnabled()) << "a handler does not enable by itself";
  app_->enabled = {120, 122};
  frame_->UpdateControlBars();
  EXPECT_TRUE(top->GetControlFromID(122)->IsEnabled());
}

TEST_F(FrameTest, PlatformMenuCommandsReachTheApplication) {
  MakeFrame();
  app_->handled = {210};
  HMENU bar = ::CreateMenu();
  HMENU file = ::CreatePopupMenu();
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_TYPE;
  item.fType = MFT_STRING;
  item.wID = 210;
  item.dwTypeData = const_cast<char*>("&Open");
  ASSERT_TRUE(::InsertMenuItemA(file, 0, TRUE, &item));
  MENUITEMINFOA popup{};
  popup.cbSize = sizeof popup;
  popup.fMask = MIIM_SUBMENU | MIIM_TYPE;
  popup.fType = MFT_STRING;
  popup.hSubMenu = file;
  popup.dwTypeData = const_cast<char*>("&File");
  ASSERT_TRUE(::InsertMenuItemA(bar, 0, TRUE, &popup));
  ASSERT_TRUE(::SetMenu(frame_->GetSafeHwnd(), bar));
  frame_->SendMessage(WM_COMMAND, 210, 0);
  EXPECT_EQ(Joined(app_->log), "Command 2 210");
  // The opening pop-up's update pass leaves a command with a handler enabled.
  frame_->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  EXPECT_EQ(::GetMenuState(file, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST_F(FrameTest, DroppedFilesReachLoadFileWholeInTheShellsOrder) {
  MakeFrame();
  const std::u16string longPath = u"/data/" + std::u16string(300, u'a') + u".txt";
  const std::vector<std::u16string> paths = {u"/tmp/one.txt", longPath,
                                             u"/tmp/\u65e5\u672c\u8a9e/\u00e9t\u00e9 \u20ac.zar"};
  ASSERT_TRUE(bench_.DropFiles(100, 100, paths));
  bench_.Pump();
  ASSERT_EQ(app_->files.size(), 3u);
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(app_->files[i], zar::win::Utf16ToUtf8(paths[i]));
  EXPECT_EQ(app_->files[1].size(), 310u) << "longer than 260 characters, not cut";
}

TEST_F(FrameTest, TheIconComesFromAPictureOfThePackedLayout) {
  MakeFrame();
  const auto& windows = bench_.driver().windows();
  const auto record = [&] { return windows.at(reinterpret_cast<uintptr_t>(frame_->GetSafeHwnd())); };
  EXPECT_EQ(frame_->ZARSetIcon(301, 1), 0);
  EXPECT_EQ(frame_->GetIconPicture(), 301);
  const platform::IconImage big = record().bigIcon;
  ASSERT_EQ(big.width, 32);
  ASSERT_EQ(big.height, 32);
  // The PNG's pixel (x, y) is (x * 8, y * 8, 100) as red, green, blue; its top-left 2 x 2 are
  // transparent. Rows top-down in the icon, as in the PNG.
  const auto at = [](const platform::IconImage& icon, int x, int y) {
    return icon.pixels[static_cast<size_t>(y * icon.width + x)];
  };
  EXPECT_EQ(at(big, 0, 0), 0u) << "transparent";
  EXPECT_EQ(at(big, 1, 1), 0u);
  EXPECT_EQ(at(big, 2, 0), 0xFF100064u);
  EXPECT_EQ(at(big, 5, 31), 0xFF28F864u);
  EXPECT_EQ(frame_->ZARSetIcon(301, 0), 301);
  const platform::IconImage small = record().smallIcon;
  ASSERT_EQ(small.width, 16);
  EXPECT_EQ(at(small, 0, 0), 0u) << "a transparent pixel in the block";
  // Block x 2..3, y 4..5: red (16 + 24) / 2 = 20, green (32 + 40) / 2 = 36, blue 100.
  EXPECT_EQ(at(small, 1, 2), 0xFF142464u);
  // Pictures too small for the icon set none and answer the previous number.
  for (int picture : {302, 9999, -1}) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(frame_->ZARSetIcon(picture, 1), 301);
    EXPECT_EQ(frame_->GetIconPicture(), 301);
    EXPECT_EQ(record().bigIcon.pixels, big.pixels);
  }
}

TEST_F(FrameTest, CreationRoadsThatNeedModuleResourcesFailAndDeleteTheFrame) {
  {
    auto deleted = std::make_shared<bool>(false);
    auto* frame = new TestFrame(deleted);
    RECT r{0, 0, 400, 300};
    EXPECT_EQ(frame->Win32Create(nullptr, "Named", 0x01CF0000, r, nullptr, "IDR_MAINFRAME", 0,
                                 nullptr),
              0);
    EXPECT_TRUE(*deleted) << "a menu that cannot be loaded ends the frame";
  }
  {
    auto deleted = std::make_shared<bool>(false);
    auto* frame = new TestFrame(deleted);
    EXPECT_FALSE(frame->LoadFrame(128, 0x01CF0000, nullptr, nullptr));
    EXPECT_TRUE(*deleted);
  }
  TestFrame* frame = MakeFrame();
  EXPECT_STREQ(frame->GetTitle(), "MainFrame");
  EXPECT_EQ(frame->fills, 1) << "FillFrame once, at creation";
  EXPECT_TRUE(frame->GetExStyle() & WS_EX_ACCEPTFILES);
}

TEST_F(FrameTest, TheMainFrameIsTheApplicationsAndItsEndEndsTheLoop) {
  frame_ = new TestFrame(deleted_);
  app_->SetFrameWnd(frame_);
  ASSERT_TRUE(frame_->IsWindow());
  EXPECT_EQ(app_->GetFrameWnd(), frame_);
  ZARRect r;
  frame_->GetWindowRect(&r);
  EXPECT_EQ(Rect(r), "(0,0,800,600)");
  ZARStatusBar* status = AddStatusBar();
  EXPECT_EQ(app_->GetStatusBar(), status);
  app_->ShowHint(121);
  EXPECT_EQ(Utf8(status->GetHintText()), "Saves the document");
  EXPECT_EQ(Pane(status, 0), S(u"Saves the document"));
  frame_->DestroyWindow();
  EXPECT_TRUE(*deleted_);
  EXPECT_EQ(app_->GetFrameWnd(), nullptr);
  EXPECT_TRUE(bench_.Pump()) << "the main frame's end posts the quit";
}

TEST_F(FrameTest, ClosingAsksTheApplication) {
  MakeFrame();
  app_->canClose = false;
  frame_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Joined(app_->log), "CanCloseApplication");
  EXPECT_TRUE(frame_->IsWindow());
  app_->canClose = true;
  frame_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(*deleted_);
}

TEST_F(FrameTest, ADisabledFrameDisablesItsOwnedWindowsUntilItIsEnabled) {
  MakeFrame();
  dlgtest::TestDialog owned(7, frame_);
  ASSERT_TRUE(owned.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  bench_.Pump();
  ASSERT_TRUE(owned.IsWindowEnabled());
  frame_->EnableWindow(FALSE);
  EXPECT_TRUE(frame_->InModalState());
  EXPECT_FALSE(owned.IsWindowEnabled());
  EXPECT_FALSE(owned.IsWindowVisible()) << "the frame's pop-ups are hidden meanwhile";
  frame_->EnableWindow(TRUE);
  EXPECT_FALSE(frame_->InModalState());
  EXPECT_TRUE(owned.IsWindowEnabled());
  EXPECT_TRUE(owned.IsWindowVisible());
}

// The frame's library menu: File (Open 120, Save 121 with its shortcut, a separator, the
// recent files 80 to 99) and Edit (Print 122).
ZARMenu* MakeLibraryMenu() {
  auto* menu = new ZARMenu();
  ZARMenu* file = menu->AddPopup(wndtest::W(u"&File"));
  file->AddItem(120, wndtest::W(u"&Open a file"), 0);
  file->AddItem(121, wndtest::W(u"&Save\aCtrl+S"), 0);
  file->AddSeparator();
  file->AddItem(80, wndtest::W(u"Recent"), 0);
  ZARMenu* edit = menu->AddPopup(wndtest::W(u"&Edit"));
  edit->AddItem(122, wndtest::W(u"&Print"), 0);
  return menu;
}

TEST_F(FrameTest, MenuSelectionsShowTheirHintsOnTheStatusBar) {
  MakeFrame();
  ZARStatusBar* status = AddStatusBar();
  frame_->SetMenu(MakeLibraryMenu());
  status->SetPaneText(0, wndtest::W(u"Ready"));
  // Six recent files, the sixth (entry 5) added first.
  app_->GetMRUFiles()->SetMaxMRUFileNumber(6);
  for (const char16_t* path : {u"/tmp/sixth.txt", u"/tmp/5", u"/tmp/4", u"/tmp/3", u"/tmp/2", u"/tmp/1"})
    app_->AddToMRUFiles(wndtest::W(path));
  struct Case {
    const char* what;
    unsigned item, flags;
    const char* pane;
  } cases[] = {
      {"a command: its string", 121, 0, "Saves the document"},
      {"a pop-up: an empty hint", 0, 0x10, ""},
      {"a recent file: string 80 and its name", 85, 0, "Open /tmp/sixth.txt"},
      {"an item below the top-level count: empty", 1, 0, ""},
      {"another command", 122, 0x80, "Prints the document"},
      {"a separator: nothing", 0, 0x800, "Prints the document"},
      {"items from 5000 up: nothing", 5000, 0, "Prints the document"},
      {"the menu closed: the pane's own text again", 0, 0xFFFF, "Ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), 0);
    EXPECT_EQ(Utf8(Pane(status, 0)), c.pane);
  }
  for (int i = 5; i >= 0; --i) app_->RemoveFromMRUFiles(i);
}

TEST_F(FrameTest, AFrameWhoseFirstBarIsNoStatusBarShowsNoMenuHints) {
  MakeFrame();
  AddBar(1, ZARControlBar::PlacementTop);
  ZARStatusBar* status = AddStatusBar();
  frame_->SetMenu(MakeLibraryMenu());
  status->SetPaneText(0, wndtest::W(u"Ready"));
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(121, 0), 0);
  EXPECT_EQ(Pane(status, 0), S(u"Ready"));
}

TEST_F(FrameTest, ABarControlWithoutTooltipShowsItsMenuLabel) {
  MakeFrame();
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  unsigned short text[64] = {0};
  EXPECT_FALSE(top->GetMenuTooltip(121, text, 64)) << "no menu yet";
  frame_->SetMenu(MakeLibraryMenu());
  ASSERT_TRUE(top->GetMenuTooltip(121, text, 64));
  EXPECT_EQ(Utf8(text), "Save") << "the label without '&' or its shortcut";
  EXPECT_FALSE(top->GetMenuTooltip(999, text, 64)) << "no such command";
  unsigned short small[3] = {'x', 'x', 'x'};
  ASSERT_TRUE(top->GetMenuTooltip(121, small, 3));
  EXPECT_EQ(Utf8(small), "Sa") << "cut, with its terminator at the end";
  unsigned short none[1] = {'x'};
  EXPECT_FALSE(top->GetMenuTooltip(121, none, 0)) << "size 0 writes nothing";
  EXPECT_EQ(none[0], 'x');
  EXPECT_FALSE(top->GetMenuTooltip(121, none, -5));
  // The bar's tooltip of a point: a control's own first, else its command's menu label.
  ZARRect r;
  int position = 7;
  top->GetControlFromID(121)->GetControlRect(&r);
  ASSERT_TRUE(top->GetTooltipFromPoint(ZARPoint(r.left + 5, r.top + 5), &position, text, 64));
  EXPECT_EQ(Utf8(text), "Save");
  EXPECT_EQ(position, 1);
  top->GetControlFromID(120)->GetControlRect(&r);
  ASSERT_TRUE(top->GetTooltipFromPoint(ZARPoint(r.left + 5, r.top + 5), &position, text, 64));
  EXPECT_EQ(Utf8(text), "Open") << "its own tooltip, not the menu's \"Open a file\"";
  EXPECT_FALSE(top->GetTooltipFromPoint(ZARPoint(399, 1), &position, text, 64));
  EXPECT_EQ(position, -1);
}

TEST_F(FrameTest, TheFrameStaysActiveWhileItsOwnPopUpIs) {
  MakeFrame();
  frame_->SetActiveWindow();
  bench_.Pump();
  ASSERT_TRUE(frame_->IsActive());
  dlgtest::TestDialog owned(7, frame_);
  ASSERT_TRUE(owned.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  owned.SetActiveWindow();
  bench_.Pump();
  ASSERT_EQ(CWnd::GetActiveWindow(), &owned);
  EXPECT_TRUE(frame_->IsActive()) << "its own pop-up is active";
  frame_->SetActiveWindow();
  bench_.Pump();
  EXPECT_TRUE(frame_->IsActive());
  // A window the frame does not own takes the activation, and the caption with it.
  dlgtest::TestDialog other(7);
  ASSERT_TRUE(other.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  other.SetActiveWindow();
  bench_.Pump();
  EXPECT_FALSE(frame_->IsActive());
  // The application's deactivation ends the frame's stay with its pop-up.
  frame_->SetActiveWindow();
  owned.SetActiveWindow();
  bench_.Pump();
  ASSERT_TRUE(frame_->IsActive());
  frame_->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(frame_->IsActive());
}

// Another program is active; the user clicks one of the frame's pop-ups (owned directly or
// through another), so the activation goes to it without passing through the frame.
TEST_F(FrameTest, TheFrameTurnsActiveWhenAnotherProgramHandsOverToItsPopUp) {
  MakeFrame();
  dlgtest::TestDialog owned(7, frame_);
  ASSERT_TRUE(owned.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  dlgtest::TestDialog ownedByOwned(7, &owned);
  ASSERT_TRUE(ownedByOwned.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  dlgtest::TestDialog stranger(7);
  ASSERT_TRUE(stranger.Create(static_cast<int>(WS_POPUP | WS_VISIBLE)));
  for (ZARWnd* popup : {static_cast<ZARWnd*>(&owned), static_cast<ZARWnd*>(&ownedByOwned)}) {
    frame_->SetActiveWindow();
    bench_.Pump();
    ::SetActiveWindow(nullptr);  // another program's window takes the activation
    bench_.Pump();
    ASSERT_FALSE(frame_->IsActive());
    popup->SetActiveWindow();
    bench_.Pump();
    ASSERT_EQ(CWnd::GetActiveWindow(), popup);
    EXPECT_TRUE(frame_->IsActive()) << "its own pop-up is active";
    // Back to another program: the caption goes again.
    ::SetActiveWindow(nullptr);
    bench_.Pump();
    EXPECT_FALSE(frame_->IsActive());
  }
  // A window of this program that the frame does not own leaves the frame inactive.
  ::SetActiveWindow(nullptr);
  stranger.SetActiveWindow();
  bench_.Pump();
  EXPECT_FALSE(frame_->IsActive());
}

TEST_F(FrameTest, WithoutALibraryMenuTheFrameShowsNoMenuHints) {
  MakeFrame();
  ZARStatusBar* status = AddStatusBar();
  status->SetPaneText(0, wndtest::W(u"Ready"));
  frame_->OnZARMenuSelect(121, 0);
  EXPECT_EQ(Pane(status, 0), S(u"Ready"));
}

}  // namespace
}  // namespace zar::frametest
