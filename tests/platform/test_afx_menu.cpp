// CMenu and the menu side of CCmdUI: the object destroys the menu it holds, and a command-update
// request sets its menu item by position.
#include <gtest/gtest.h>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/headless/testkit/Bench.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::coretest {
namespace {

using AfxMenu = CoreTest;

TEST_F(AfxMenu, TheObjectDestroysTheMenuItHolds) {
  HMENU held = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreateMenu()) << "one menu per object";
    held = menu.m_hMenu;
    EXPECT_EQ(CMenu::FromHandlePermanent(held), &menu);
  }
  EXPECT_FALSE(IsMenu(held));
  EXPECT_EQ(CMenu::FromHandlePermanent(held), nullptr);

  CMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  HMENU sub = CreatePopupMenu();
  AddPopup(menu.m_hMenu, "&File", sub);
  // A temporary wrapper goes at the next idle step without taking the menu along.
  CMenu* temp = menu.GetSubMenu(0);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hMenu, sub);
  CMenu::DeleteTempMap();
  EXPECT_TRUE(IsMenu(sub));
  EXPECT_TRUE(menu.DestroyMenu());
  EXPECT_FALSE(IsMenu(sub)) << "sub-menus go with their menu";
  EXPECT_FALSE(menu.DestroyMenu());
  EXPECT_EQ(menu.GetMenuItemCount(), 0xFFFFFFFFu);
}

TEST_F(AfxMenu, ACommandUpdateSetsTheItemByPosition) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  AddItem(menu.m_hMenu, 10, "&One");
  AddItem(menu.m_hMenu, 11, "&Two");
  AddItem(menu.m_hMenu, 12, nullptr, 0, 7, MFT_OWNERDRAW);
  CCmdUI state;
  state.m_pMenu = &menu;
  state.m_nIndexMax = menu.GetMenuItemCount();
  state.m_nIndex = 1;
  state.m_nID = menu.GetMenuItemID(1);
  state.Enable(FALSE);
  state.SetCheck(1);
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED | MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 0, MF_BYPOSITION), 0u) << "the other items keep theirs";
  state.SetText("&Deux");
  char text[16] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu.m_hMenu, 1, TRUE, &info));
  EXPECT_STREQ(text, "&Deux");
  state.Enable(TRUE);
  state.SetCheck(0);
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION), 0u);
  // An owner-drawn item keeps its own text (its owner draws it).
  state.m_nIndex = 2;
  state.SetText("ignored");
  info.fMask = MIIM_TYPE | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(menu.m_hMenu, 2, TRUE, &info));
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_OWNERDRAW));
  EXPECT_EQ(info.dwItemData, 7u);
}

}  // namespace
}  // namespace zar::coretest
