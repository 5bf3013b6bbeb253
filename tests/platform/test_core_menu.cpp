// The menu table and the menu bar as a non-client strip: items and their queries, handles that
// stay dead, the client area and hit testing that shrink by the bar, owner-drawn bars.
#include "tests/platform/MenuTestSupport.h"

namespace zar::coretest {
namespace {

using MenuTable = CoreTest;

TEST_F(MenuTable, ItemsAnswerTheirQueriesByPositionAndCommand) {
  DemoMenu m;
  EXPECT_EQ(GetMenuItemCount(m.bar), 3);
  EXPECT_EQ(GetMenuItemCount(m.file), 4);
  EXPECT_EQ(GetSubMenu(m.bar, 0), m.file);
  EXPECT_EQ(GetSubMenu(m.bar, 2), nullptr);
  EXPECT_EQ(GetMenuItemID(m.bar, 0), 0xFFFFFFFFu);  // a pop-up item has no command
  EXPECT_EQ(GetMenuItemID(m.bar, 2), 401u);
  EXPECT_EQ(GetMenuItemID(m.file, 2), 0u);  // the separator
  EXPECT_EQ(GetMenuItemID(m.file, 9), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuItemID(m.file, -1), 0xFFFFFFFFu);
  // By command the search goes into the pop-ups.
  EXPECT_EQ(GetMenuState(m.bar, 301, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(m.bar, 202, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(m.edit, 2, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (1 << 8)));
  EXPECT_EQ(GetMenuState(m.bar, 999, MF_BYCOMMAND), 0xFFFFFFFFu);

  // The setters answer the previous state, by position as the command update does.
  EXPECT_EQ(EnableMenuItem(m.file, 1, MF_BYPOSITION | MF_ENABLED), static_cast<UINT>(MFS_GRAYED));
  EXPECT_EQ(EnableMenuItem(m.file, 1, MF_BYPOSITION | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_EQ(CheckMenuItem(m.file, 0, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuState(m.file, 0, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(m.bar, 202, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(m.file, 7, MF_BYPOSITION), 0xFFFFFFFFu);

  // Inserting by command puts the item before that command, in the menu that holds it.
  AddItem(m.more, 302, "Deeper");
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_TYPE;
  info.dwTypeData = const_cast<char*>("First");
  info.wID = 300;
  ASSERT_TRUE(InsertMenuItemA(m.bar, 301, FALSE, &info));
  EXPECT_EQ(GetMenuItemID(m.more, 0), 300u);
  EXPECT_EQ(GetMenuItemID(m.more, 1), 301u);
  EXPECT_FALSE(InsertMenuItemA(m.bar, 999, FALSE, &info));

  char text[8] = {};
  MENUITEMINFOA read{};
  read.cbSize = sizeof read;
  read.fMask = MIIM_TYPE | MIIM_ID;
  read.dwTypeData = text;
  read.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(m.file, 0, TRUE, &read));
  EXPECT_STREQ(text, "&Open\tC");  // cut to the buffer, terminated
  EXPECT_EQ(read.cch, 12u);
  DestroyMenu(m.bar);
}

TEST_F(MenuTable, DestroyedMenusStayDeadAndTakeTheirSubMenus) {
  DemoMenu m;
  ASSERT_TRUE(DestroyMenu(m.bar));
  for (HMENU h : {m.bar, m.file, m.edit, m.more}) {
    EXPECT_FALSE(IsMenu(h));
    EXPECT_EQ(GetMenuItemCount(h), -1);
    EXPECT_FALSE(DestroyMenu(h));
    EXPECT_EQ(EnableMenuItem(h, 0, MF_BYPOSITION), 0xFFFFFFFFu);
  }
  // A new menu never gets an old handle back.
  for (int i = 0; i < 8; ++i) {
    HMENU fresh = CreatePopupMenu();
    EXPECT_NE(fresh, m.bar);
    EXPECT_NE(fresh, m.file);
  }
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x7A5E1230))));
}

TEST_F(MenuTable, RefusesWhatWouldBreakTheTree) {
  HMENU a = CreatePopupMenu(), b = CreatePopupMenu(), bar = CreateMenu();
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU;
  info.hSubMenu = a;
  EXPECT_FALSE(InsertMenuItemA(a, 0, TRUE, &info)) << "a menu inside itself";
  info.hSubMenu = b;
  ASSERT_TRUE(InsertMenuItemA(a, 0, TRUE, &info));
  info.hSubMenu = a;
  EXPECT_FALSE(InsertMenuItemA(b, 0, TRUE, &info)) << "a cycle through a sub-menu";
  info.hSubMenu = b;
  EXPECT_FALSE(InsertMenuItemA(bar, 0, TRUE, &info)) << "one sub-menu under two items";
  info.hSubMenu = bar;
  EXPECT_FALSE(InsertMenuItemA(a, 0, TRUE, &info)) << "a bar as a pop-up";
  info.cbSize = sizeof info - 4;
  info.hSubMenu = nullptr;
  EXPECT_FALSE(InsertMenuItemA(a, 0, TRUE, &info)) << "a record of the wrong size";
  info.cbSize = sizeof info;
  EXPECT_FALSE(InsertMenuItemA(nullptr, 0, TRUE, &info));
  EXPECT_FALSE(InsertMenuItemA(a, 0, TRUE, nullptr));
  // Removing leaves the sub-menu alive and free.
  ASSERT_TRUE(RemoveMenu(a, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(b));
  info.fMask = MIIM_SUBMENU;
  info.hSubMenu = b;
  EXPECT_TRUE(InsertMenuItemA(bar, 0, TRUE, &info));
  DestroyMenu(a);
  DestroyMenu(bar);
  EXPECT_FALSE(IsMenu(b));
}

using MenuBarStrip = CoreTest;

TEST_F(MenuBarStrip, TheClientAreaShrinksByTheBar) {
  HWND frame = MakeTop("frame", RECT{100, 100, 500, 400});
  HWND child = MakeChild("child", frame, RECT{0, 0, 50, 50});
  DemoMenu m;
  journal().Clear();
  ASSERT_TRUE(SetMenu(frame, m.bar));
  EXPECT_EQ(GetMenu(frame), m.bar);
  RECT client{}, window{};
  GetClientRect(frame, &client);
  GetWindowRect(frame, &window);
  EXPECT_EQ(client, (RECT{0, 0, 400, 282}));  // the bar of text items is 18 pixels high
  EXPECT_EQ(window, (RECT{100, 100, 500, 400}));
  auto sizes = journal().Of({WM_SIZE}, frame);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(400, 282));
  POINT p{0, 0};
  ClientToScreen(frame, &p);
  EXPECT_EQ(p, (POINT{100, 118}));
  GetWindowRect(child, &window);
  EXPECT_EQ(window, (RECT{100, 118, 150, 168}));

  // Clicks on the child land in its client area; the bar is no client area.
  EXPECT_EQ(WindowFromPoint(POINT{110, 120}), child);
  EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(110, 105)), HTMENU);
  EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(110, 130)), HTCLIENT);
  bench.Click(300, 200);
  auto downs = journal().Of({WM_LBUTTONDOWN}, frame);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].y(), 82);

  // A resize keeps the bar; taking the menu away gives the strip back.
  SetWindowPos(frame, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(frame, &client);
  EXPECT_EQ(client, (RECT{0, 0, 300, 182}));
  ASSERT_TRUE(SetMenu(frame, nullptr));
  GetClientRect(frame, &client);
  EXPECT_EQ(client, (RECT{0, 0, 300, 200}));
  EXPECT_TRUE(IsMenu(m.bar)) << "SetMenu does not destroy the previous menu";
  DestroyMenu(m.bar);
}

TEST_F(MenuBarStrip, OnlyTopLevelWindowsTakeABarAndItGoesWithThem) {
  HWND frame = MakeTop("frame", RECT{100, 100, 500, 400});
  HWND child = MakeChild("child", frame, RECT{0, 0, 50, 50});
  HWND other = MakeTop("other", RECT{600, 100, 700, 200});
  DemoMenu m;
  EXPECT_FALSE(SetMenu(child, m.bar));
  EXPECT_FALSE(SetMenu(frame, m.file)) << "a pop-up menu is no bar";
  ASSERT_TRUE(SetMenu(frame, m.bar));
  EXPECT_FALSE(SetMenu(other, m.bar)) << "a bar shows on one window";
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(m.bar));
  EXPECT_FALSE(IsMenu(m.file));
  // A destroyed menu leaves its window without a bar.
  HMENU bar = CreateMenu();
  AddItem(bar, 1, "&One");
  ASSERT_TRUE(SetMenu(other, bar));
  RECT client{};
  GetClientRect(other, &client);
  EXPECT_EQ(client.bottom, 82);
  journal().Clear();
  DestroyMenu(bar);
  EXPECT_EQ(GetMenu(other), nullptr);
  GetClientRect(other, &client);
  EXPECT_EQ(client.bottom, 100);
  auto sizes = journal().Of({WM_SIZE}, other);
  ASSERT_EQ(sizes.size(), 1u) << "the window hears that its client area grew";
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(100, 100));
}

TEST_F(MenuBarStrip, CreationWithAMenuThatIsGoneFails) {
  // Module menus do not exist here: LoadMenuA answers null, as do the icon and string lookups.
  EXPECT_EQ(LoadMenuA(nullptr, "IDR_MAINFRAME"), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, "Icone"), nullptr);
  char buffer[8] = "x";
  EXPECT_EQ(LoadStringA(nullptr, 128, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  // A creation that is handed a menu handle no longer alive fails before WM_CREATE.
  HMENU stale = CreateMenu();
  DestroyMenu(stale);
  RegisterTestClasses();
  journal().Clear();
  HWND hwnd = CreateWindowExA(0, kPlainClass, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                              nullptr, stale, nullptr, nullptr);
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_TRUE(journal().Of({WM_CREATE}).empty());
  EXPECT_EQ(journal().Of({WM_NCDESTROY}).size(), 1u);
  // With a live bar the window has it from the start.
  HMENU bar = CreateMenu();
  AddItem(bar, 1, "&One");
  hwnd = CreateWindowExA(0, kPlainClass, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                         bar, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetMenu(hwnd), bar);
  auto order = journal().Of({WM_CREATE, WM_SIZE}, hwnd);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0].msg, static_cast<UINT>(WM_CREATE)) << "no WM_SIZE before WM_CREATE";
  EXPECT_EQ(order[1].lParam, MAKELPARAM(100, 82));
}

// Owner-drawn bar items: measured and drawn by the window, with a device context that reaches
// past the item, so the last item can carry the bar's colour to the window's right edge.
TEST_F(MenuBarStrip, OwnerDrawnItemsAreMeasuredAndDrawnByTheirWindow) {
  HWND frame = MakeTop("frame", RECT{100, 100, 500, 400});
  std::vector<DRAWITEMSTRUCT> drawn;
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(s.lParam);
      mis->itemWidth = 50 + static_cast<UINT>(mis->itemData);
      mis->itemHeight = 21;
      return true;
    }
    if (s.msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(s.lParam);
      drawn.push_back(*dis);
      RECT r = dis->rcItem;
      // The last item paints on to the window's right edge.
      if (dis->itemData == 2) r.right = 400;
      std::vector<uint32_t> px(static_cast<size_t>((r.right - r.left) * (r.bottom - r.top)),
                               dis->itemData == 2 ? 0x00C0FFEEu : 0x00112233u);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = r.right - r.left;
      info.bmiHeader.biHeight = -(r.bottom - r.top);
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      SetDIBitsToDevice(dis->hDC, r.left, r.top, static_cast<DWORD>(r.right - r.left),
                        static_cast<DWORD>(r.bottom - r.top), 0, 0, 0,
                        static_cast<UINT>(r.bottom - r.top), px.data(), &info, DIB_RGB_COLORS);
      return true;
    }
    return false;
  };
  HMENU bar = CreateMenu();
  AddPopup(bar, nullptr, CreatePopupMenu(), MFT_OWNERDRAW, 0);
  AddPopup(bar, nullptr, CreatePopupMenu(), MFT_OWNERDRAW, 2);
  ASSERT_TRUE(SetMenu(frame, bar));
  auto measures = journal().Of({WM_MEASUREITEM}, frame);
  ASSERT_EQ(measures.size(), 2u);
  RECT client{};
  GetClientRect(frame, &client);
  EXPECT_EQ(client.bottom, 300 - 21);
  bench.Pump();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].rcItem, (RECT{0, 0, 50, 21}));
  EXPECT_EQ(drawn[1].rcItem, (RECT{50, 0, 102, 21}));
  EXPECT_EQ(drawn[1].CtlType, static_cast<UINT>(ODT_MENU));
  EXPECT_EQ(drawn[1].hwndItem, reinterpret_cast<HWND>(bar));
  EXPECT_EQ(bench.ScreenPixel(120, 110), 0x112233u);
  EXPECT_EQ(bench.ScreenPixel(499, 120), 0xC0FFEEu) << "the end item reaches the right edge";
  EXPECT_NE(bench.ScreenPixel(499, 121), 0xC0FFEEu) << "and stays in the bar";
}

}  // namespace
}  // namespace zar::coretest
