// Tracking menus on the headless bench: the bar opened by click and by Alt+mnemonic, walked with
// arrows, chosen with Enter and by click, left with Escape; disabled and checked items; pop-up
// menus at a point; the notifications in their order; WM_QUIT inside the loop.
#include "platform/core/CoreInspect.h"
#include "platform/headless/testkit/Png.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::coretest {
namespace {

// The frame at (100, 100) 400 x 300 with the demo bar. Bar titles: File x 100-140, Edit 140-180,
// About 180-227, all y 100-118. File's pop-up opens at (100, 118): Open y 119-137, Save 137-155,
// the separator 155-163, Exit 163-181.
class MenuTracking : public CoreTest {
 protected:
  void SetUp() override {
    frame = MakeTop("frame", RECT{100, 100, 500, 400});
    ASSERT_TRUE(SetMenu(frame, m.bar));
    bench.Pump();
    journal().Clear();
  }
  std::vector<std::string> Selects() const {
    std::vector<std::string> out;
    for (const Seen& s : Journal::Get().Of({WM_MENUSELECT}, frame))
      out.push_back(std::to_string(LOWORD(s.wParam)) + "/" +
                    (HIWORD(s.wParam) == 0xFFFF ? std::string("close")
                                                : (HIWORD(s.wParam) & MF_POPUP) ? "popup" : "item"));
    return out;
  }
  HWND frame = nullptr;
  DemoMenu m;
};

TEST_F(MenuTracking, ClickOpensTheTitleAndAClickChooses) {
  std::vector<HWND> seenOpen;
  RECT r{};
  Script script(bench);
  script
      .Then([&] {
        seenOpen = OpenPopups();
        if (!seenOpen.empty()) GetWindowRect(seenOpen[0], &r);
      })
      .Click(160, 172);
  bench.Click(120, 109);
  ASSERT_EQ(seenOpen.size(), 1u);
  EXPECT_EQ(r, (RECT{100, 118, 220, 182}));
  EXPECT_TRUE(OpenPopups().empty()) << "the pop-up goes when the menu closes";
  EXPECT_EQ(Commands(frame), std::vector<UINT>{103});
  auto trace = journal().Trace({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP,
                                WM_COMMAND});
  EXPECT_EQ(trace, (std::vector<std::string>{"frame 0x0211", "frame 0x0116", "frame 0x0117",
                                             "frame 0x0212", "frame 0x0111"}));
  auto popup = journal().Of({WM_INITMENUPOPUP}, frame);
  EXPECT_EQ(popup[0].wParam, reinterpret_cast<WPARAM>(m.file));
  EXPECT_EQ(popup[0].lParam, MAKELPARAM(0, FALSE));
  EXPECT_EQ(Selects(), (std::vector<std::string>{"0/popup", "103/item", "0/close"}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(bench.driver().keyboardGrabbed());
}

TEST_F(MenuTracking, AltMnemonicOpensArrowsWalkAndEnterChooses) {
  Script script(bench);
  script.Key(VK_DOWN).Key(VK_RETURN);
  bench.KeyDown(VK_MENU);
  bench.Key('E', u"e");
  bench.KeyUp(VK_MENU);
  // Edit opened with Undo selected; Down selects Checked; Enter chooses it.
  EXPECT_EQ(Commands(frame), std::vector<UINT>{202});
  EXPECT_EQ(Selects(), (std::vector<std::string>{"1/popup", "201/item", "202/item", "0/close"}));
}

TEST_F(MenuTracking, AltAloneWalksTheBarAndEscapeLeavesStepByStep) {
  int steps = 0;
  Script script(bench);
  script.Key(VK_RIGHT)          // Edit
      .Key(VK_DOWN)             // opens Edit at Undo
      .Key(VK_UP)               // wraps to More
      .Key(VK_RIGHT)            // opens More at Deep
      .Key(VK_LEFT)             // closes More
      .Then([&] { steps = static_cast<int>(OpenPopups().size()); })
      .Key(VK_RIGHT)            // More is selected: Right opens it again
      .Key(VK_ESCAPE)           // closes More
      .Key(VK_ESCAPE)           // closes Edit, the bar stays highlighted
      .Then([&] { steps = steps * 10 + static_cast<int>(OpenPopups().size()); })
      .Key(VK_ESCAPE);          // leaves the menu
  bench.Key(VK_MENU);
  EXPECT_EQ(steps, 10);
  EXPECT_TRUE(Commands(frame).empty());
  EXPECT_EQ(Selects(), (std::vector<std::string>{"0/popup", "1/popup", "201/item", "2/popup",
                                                 "301/item", "301/item", "0/close"}));
}

// F10 opens the bar from the keyboard as Alt does; a key that is not a menu key in between makes
// Alt a modifier (Alt+F4, say) and opens nothing.
TEST_F(MenuTracking, FTenOpensTheBarAndAltWithAnotherKeyDoesNot) {
  Script script(bench);
  script.Key(VK_RETURN);  // File opens at Open
  bench.Key(VK_F10);
  // The loop ended when the script ran out, with File open.
  EXPECT_EQ(Selects(), (std::vector<std::string>{"0/popup", "101/item", "0/close"}));
  journal().Clear();
  bench.KeyDown(VK_MENU);
  bench.Key(VK_F2);
  bench.KeyUp(VK_MENU);
  EXPECT_TRUE(Selects().empty());
}

TEST_F(MenuTracking, MovingAlongTheBarSwitchesTheOpenPopup) {
  HMENU shown = nullptr;
  Script script(bench);
  script.Move(160, 109)
      .Then([&] {
        auto open = OpenPopups();
        shown = open.size() == 1 ? m.edit : nullptr;
      })
      .Key(VK_LEFT)  // back to File, opened at its first item
      .Key(VK_RETURN);
  bench.Click(120, 109);
  EXPECT_EQ(shown, m.edit);
  EXPECT_EQ(Commands(frame), std::vector<UINT>{101});
  auto inits = journal().Of({WM_INITMENUPOPUP}, frame);
  ASSERT_EQ(inits.size(), 3u);
  EXPECT_EQ(inits[1].wParam, reinterpret_cast<WPARAM>(m.edit));
  EXPECT_EQ(inits[2].wParam, reinterpret_cast<WPARAM>(m.file));
}

TEST_F(MenuTracking, DisabledItemsDoNothingAndTheMenuStaysOpen) {
  size_t openAfter = 0;
  Script script(bench);
  script.Click(160, 146)  // Save is greyed
      .Key(VK_DOWN)       // from Save: Exit (the separator is skipped)
      .Key(VK_UP)
      .Key(VK_RETURN)     // Enter on the greyed Save
      .Then([&] { openAfter = OpenPopups().size(); })
      .Key(VK_ESCAPE)
      .Key(VK_ESCAPE);
  bench.Click(120, 109);
  EXPECT_EQ(openAfter, 1u);
  EXPECT_TRUE(Commands(frame).empty());
  EXPECT_EQ(Selects(), (std::vector<std::string>{"0/popup", "102/item", "103/item", "102/item",
                                                 "0/close"}));
  // A greyed title opens nothing; a bar command is chosen by its click.
  EnableMenuItem(m.bar, 1, MF_BYPOSITION | MF_GRAYED);
  Script second(bench);
  second.Then([&] { openAfter = OpenPopups().size(); }).Key(VK_ESCAPE);
  bench.Click(160, 109);
  EXPECT_EQ(openAfter, 0u);
  Script third(bench);
  third.Then([] { core::InputPointerButton(core::MouseButton::Left, false); });
  bench.MoveTo(200, 109);
  bench.Press();  // the release comes while the menu tracks
  EXPECT_EQ(Commands(frame), std::vector<UINT>{401});
}

// Checked and greyed states reach owner-drawn items through their draw-item state, including
// states set by the owner in WM_INITMENUPOPUP (the command update).
TEST_F(MenuTracking, StatesSetOnInitMenuPopupReachTheDrawing) {
  HMENU bar = CreateMenu(), pop = CreatePopupMenu();
  AddItem(pop, 11, nullptr, 0, 1, MFT_OWNERDRAW);
  AddItem(pop, 12, nullptr, 0, 2, MFT_OWNERDRAW);
  AddItem(pop, 13, nullptr, MFS_CHECKED, 3, MFT_OWNERDRAW);
  AddPopup(bar, nullptr, pop, MFT_OWNERDRAW, 9);
  std::map<ULONG_PTR, UINT> lastState;
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(s.lParam);
      mis->itemWidth = 60;
      mis->itemHeight = 20;
      return true;
    }
    if (s.msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(s.lParam);
      lastState[dis->itemData] = dis->itemState;
      return true;
    }
    if (s.msg == WM_INITMENUPOPUP) {
      HMENU popup = reinterpret_cast<HMENU>(s.wParam);
      EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED);
      CheckMenuItem(popup, 1, MF_BYPOSITION | MF_CHECKED);
      CheckMenuItem(popup, 2, MF_BYPOSITION | MF_UNCHECKED);
      return true;
    }
    if (s.msg == WM_MENUCHAR) {
      *result = MAKELRESULT(0, MNC_EXECUTE);  // every letter opens the first title
      return true;
    }
    return false;
  };
  ASSERT_TRUE(SetMenu(frame, bar));
  Script script(bench);
  script.Key(VK_DOWN).Key(VK_ESCAPE).Key(VK_ESCAPE);
  bench.KeyDown(VK_MENU);
  bench.Key('Q', u"q");
  bench.KeyUp(VK_MENU);
  EXPECT_EQ(lastState[1], static_cast<UINT>(ODS_GRAYED));
  EXPECT_EQ(lastState[2], static_cast<UINT>(ODS_CHECKED | ODS_SELECTED));
  EXPECT_EQ(lastState[3], 0u);
  auto chars = journal().Of({WM_MENUCHAR}, frame);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(LOWORD(chars[0].wParam), 'q');
  EXPECT_EQ(chars[0].lParam, reinterpret_cast<LPARAM>(bar));
  DestroyMenu(m.bar);
}

TEST_F(MenuTracking, PopupAtAPointReturnsItsCommand) {
  UINT got = 0;
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_RBUTTONUP) {
      POINT p{s.x(), s.y()};
      ClientToScreen(s.hwnd, &p);
      got = static_cast<UINT>(
          TrackPopupMenu(m.edit, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, p.x, p.y, 0,
                         s.hwnd, nullptr));
      return true;
    }
    return false;
  };
  Script script(bench);
  // Edit's items from (300, 200): Undo 201-219, Checked 219-237; chosen with the right button.
  script.Click(330, 228, core::MouseButton::Right);
  bench.Click(300, 200, core::MouseButton::Right);
  EXPECT_EQ(got, 202u);
  EXPECT_TRUE(Commands(frame).empty()) << "the command is returned, not sent";
  EXPECT_TRUE(journal().Of({WM_INITMENUPOPUP, WM_MENUSELECT, WM_INITMENU}, frame).empty());

  // Without the right-button flag the right button chooses nothing; a left click does.
  journal().Clear();
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_RBUTTONUP) {
      got = static_cast<UINT>(TrackPopupMenu(m.edit, 0, 300, 200, 0, s.hwnd, nullptr));
      return true;
    }
    return false;
  };
  Script second(bench);
  second.Click(330, 210, core::MouseButton::Right).Click(330, 210);
  bench.Click(300, 200, core::MouseButton::Right);
  EXPECT_EQ(got, 1u);  // without TPM_RETURNCMD: success
  bench.Pump();
  EXPECT_EQ(Commands(frame), std::vector<UINT>{201});
  EXPECT_EQ(Selects().back(), "0/close");
}

TEST_F(MenuTracking, APopupStaysOnTheWorkArea) {
  zar::platform::ScreenInfo info = bench.driver().screen();
  info.workBottom = 700;  // a panel along the bottom
  bench.driver().SetScreen(info);
  RECT placed{};
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_RBUTTONUP) {
      TrackPopupMenu(m.file, TPM_RETURNCMD, 1270, 690, 0, s.hwnd, nullptr);
      return true;
    }
    return false;
  };
  SetWindowPos(frame, nullptr, 1000, 500, 280, 250, SWP_NOZORDER);
  Script script(bench);
  script.Then([&] { GetWindowRect(OpenPopups().at(0), &placed); }).Key(VK_ESCAPE);
  bench.Click(1270, 690, core::MouseButton::Right);
  // 120 x 64: opened to the left of and above the point.
  EXPECT_EQ(placed, (RECT{1150, 626, 1270, 690}));
}

TEST_F(MenuTracking, QuitEndsTheLoopAndIsPostedAgain) {
  BOOL got = -1;
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_RBUTTONUP) {
      got = TrackPopupMenu(m.file, TPM_RETURNCMD, 300, 200, 0, s.hwnd, nullptr);
      return true;
    }
    return false;
  };
  Script script(bench);
  script.Move(330, 210).Then([] { PostQuitMessage(7); }).Click(330, 210);
  bool quit = false;
  core::InputPointerMove(300, 200);
  core::InputPointerButton(core::MouseButton::Right, true);
  core::InputPointerButton(core::MouseButton::Right, false);
  quit = bench.Pump();
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(quit) << "the enclosing loop sees the quit";
  EXPECT_EQ(bench.exitCode(), 7);
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MenuTracking, AClickElsewhereCancels) {
  Script script(bench);
  script.Click(400, 350);
  bench.Click(120, 109);
  EXPECT_TRUE(Commands(frame).empty());
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(Selects().back(), "0/close");
  // Nothing of the cancelling click reaches the window.
  EXPECT_TRUE(journal().Of({WM_LBUTTONDOWN}, frame).empty());
}

// The loop survives what its handlers do: the owner destroyed by a timer while the menu is open
// ends the menu without a choice; the open menu destroyed by its owner is closed.
TEST_F(MenuTracking, TheMenuEndsWhenItsOwnerOrItsMenuGoes) {
  SetTimer(frame, 5, 100, nullptr);
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_TIMER && s.wParam == 5) DestroyWindow(s.hwnd);
    return false;
  };
  Script script(bench);
  script.Then([&] { bench.driver().AdvanceClock(100); });
  bench.Click(120, 109);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  frame = MakeTop("again", RECT{100, 100, 500, 400});
  DemoMenu fresh;
  ASSERT_TRUE(SetMenu(frame, fresh.bar));
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(s.wParam) == fresh.more)
      DestroyMenu(fresh.more);
    return false;
  };
  size_t openAfter = 9;
  Script second(bench);
  second.Key(VK_UP)     // More
      .Key(VK_RIGHT)    // its owner destroys it on WM_INITMENUPOPUP: nothing opens
      .Then([&] { openAfter = OpenPopups().size(); })
      .Key(VK_ESCAPE)
      .Key(VK_ESCAPE);
  bench.Click(160, 109);
  EXPECT_EQ(openAfter, 1u);
  EXPECT_TRUE(Commands(frame).empty());
}

// A submenu opens as the pointer comes to its item, and an answer of MNC_CLOSE to WM_MENUCHAR
// closes the menu.
TEST_F(MenuTracking, HoverOpensASubmenuAndMenuCharCanClose) {
  size_t open = 0;
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg != WM_MENUCHAR) return false;
    *result = MAKELRESULT(0, MNC_CLOSE);
    return true;
  };
  Script script(bench);
  script.Move(180, 164)  // More: its pop-up opens beside it
      .Then([&] { open = OpenPopups().size(); })
      .Then([] { core::InputKey('Z', true, 0, false, u"z"); });  // no text item has z
  bench.Click(160, 109);
  EXPECT_EQ(open, 2u);
  EXPECT_TRUE(OpenPopups().empty());
  auto chars = journal().Of({WM_MENUCHAR}, frame);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(HIWORD(chars[0].wParam), static_cast<UINT>(MF_POPUP));
  EXPECT_EQ(chars[0].lParam, reinterpret_cast<LPARAM>(m.more));
}

// What an open menu looks like: the bar with Edit highlighted, its pop-up with a checked item and
// More open beside it, Deep selected.
TEST_F(MenuTracking, OpenMenuPicture) {
  core::Image shot;
  Script script(bench);
  script.Move(180, 164).Move(240, 164).Then([&] { shot = bench.Screen(); }).Key(VK_ESCAPE);
  bench.Click(160, 109);
  ASSERT_EQ(shot.width, 1280);
  // The frame's corner with the bar and the pop-ups.
  core::Image crop;
  crop.width = 220;
  crop.height = 90;
  for (int y = 0; y < crop.height; ++y)
    for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(shot.At(95 + x, 95 + y));
  EXPECT_EQ(test::CompareWithGolden(crop, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, "menu_open"), "");
}

}  // namespace
}  // namespace zar::coretest
