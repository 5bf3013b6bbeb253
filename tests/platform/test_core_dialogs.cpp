// Dialogs from an in-memory template: the window they make, the dialog procedure's place in the
// class's default processing, WM_INITDIALOG, and the end of a dialog made so.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win/dialog.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

#pragma pack(push, 2)
struct Template {
  DLGTEMPLATE header;
  WORD words[16];
};
#pragma pack(pop)

std::vector<UINT> g_seen;
LPARAM g_initParam = 0;

INT_PTR RecordingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  g_seen.push_back(message);
  if (message == WM_INITDIALOG) {
    g_initParam = lParam;
    return TRUE;
  }
  return message == WM_USER ? TRUE : FALSE;
}

class DialogTemplateTest : public CoreTest {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_initParam = 0;
  }
  Template Make(DWORD style, short x, short y, short cx, short cy) {
    Template t{};
    t.header.style = style;
    t.header.x = x;
    t.header.y = y;
    t.header.cx = cx;
    t.header.cy = cy;
    return t;  // menu, class and title words all 0
  }
};

TEST_F(DialogTemplateTest, TheTemplateMakesADialogClassWindowAndInitialisesIt) {
  Template t = Make(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, -1000, -1000, 100, 100);
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t.header, owner, &RecordingProc, 1234);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_initParam, 1234);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), UINT(WM_INITDIALOG)), 1);
  EXPECT_EQ(GetWindowLongPtrA(dialog, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            static_cast<INT_PTR>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  RECT r;
  GetWindowRect(dialog, &r);
  // Dialog units: 4 across and 8 down are the base units of the system font.
  EXPECT_EQ(r.left, -1000 * ZAR_DIALOG_BASE_UNIT_X / 4);
  EXPECT_EQ(r.right - r.left, 100 * ZAR_DIALOG_BASE_UNIT_X / 4);
  EXPECT_EQ(r.bottom - r.top, 100 * ZAR_DIALOG_BASE_UNIT_Y / 8);
  EXPECT_FALSE(IsWindowVisible(dialog));
  // The procedure answers what it handles; the rest goes to the class's default.
  EXPECT_EQ(SendMessageA(dialog, WM_USER, 0, 0), TRUE);
  // The dialog class's close is a cancel command.
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));
  ShowWindow(dialog, SW_SHOW);
  EXPECT_TRUE(EndDialog(dialog, 42));
  EXPECT_FALSE(IsWindowVisible(dialog)) << "ending a dialog hides it";
  DestroyWindow(dialog);
  DestroyWindow(owner);
  EXPECT_FALSE(EndDialog(owner, 1)) << "not a dialog";
}

TEST_F(DialogTemplateTest, AVisibleStyleShowsTheDialogAfterItsInitialisation) {
  Template t = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t.header, nullptr, &RecordingProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, TemplatesThisPlatformCannotMakeAreRefused) {
  Template items = Make(WS_POPUP, 0, 0, 10, 10);
  items.header.cdit = 1;
  Template menu = Make(WS_POPUP, 0, 0, 10, 10);
  menu.words[0] = 5;
  Template missingClass = Make(WS_POPUP, 0, 0, 10, 10);
  missingClass.words[1] = 'Q';  // the class "Q", which nobody registered
  for (Template* t : {&items, &menu, &missingClass})
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &t->header, nullptr, &RecordingProc, 0), nullptr);
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, &RecordingProc, 0), nullptr);
}

}  // namespace
}  // namespace zar::coretest
