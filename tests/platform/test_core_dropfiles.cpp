// Files dropped on a window: WM_DROPFILES reaches the window that accepts files under the point
// (or its nearest accepting ancestor) with a drop handle whose queries follow the platform's
// counting conventions and which dies with DragFinish.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/ZARWin32.h"
#include "platform/win/shellapi.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

class DropFilesTest : public CoreTest {
 protected:
  // The drop handle of the last WM_DROPFILES, and the window it went to.
  HDROP LastDrop(HWND* target = nullptr) {
    auto drops = journal().Of({WM_DROPFILES});
    if (drops.empty()) return nullptr;
    if (target) *target = drops.back().hwnd;
    return reinterpret_cast<HDROP>(drops.back().wParam);
  }
};

TEST_F(DropFilesTest, TheAcceptingWindowUnderThePointGetsTheNamesInOrder) {
  HWND top = MakeTop("top", RECT{100, 100, 400, 300}, TopOptions{WS_POPUP | WS_VISIBLE, WS_EX_ACCEPTFILES});
  const std::vector<std::u16string> paths{u"/home/u/a.txt", u"/tmp/Łódź.zrc"};
  ASSERT_TRUE(bench.DropFiles(150, 130, paths));
  HWND target = nullptr;
  HDROP drop = LastDrop(&target);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(target, top);
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  for (UINT i = 0; i < 2; ++i) {
    const std::u16string& want = paths[i];
    EXPECT_EQ(DragQueryFileW(drop, i, nullptr, 0), want.size());
    WCHAR name[MAX_PATH];
    ASSERT_EQ(DragQueryFileW(drop, i, name, MAX_PATH), want.size());
    EXPECT_EQ(std::u16string(name, name + want.size()), want);
    EXPECT_EQ(name[want.size()], 0);
  }
  // The 8-bit form gives the OS's bytes.
  char bytes[MAX_PATH];
  ASSERT_EQ(DragQueryFileA(drop, 1, bytes, MAX_PATH), std::strlen("/tmp/Łódź.zrc"));
  EXPECT_STREQ(bytes, "/tmp/Łódź.zrc");
  POINT p{};
  EXPECT_TRUE(DragQueryPoint(drop, &p));
  EXPECT_EQ(p, (POINT{50, 30}));
  // The library's wrapper asks the same handle.
  unsigned short wide[8];
  EXPECT_EQ(ZARDragQueryFile(drop, 0, wide, 8), 7u);  // "/home/u" fits with its terminator
  EXPECT_EQ(wide[7], 0);
  DragFinish(drop);
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u);
  EXPECT_FALSE(DragQueryPoint(drop, &p));
}

TEST_F(DropFilesTest, BadIndexesAndBuffersGiveNothing) {
  MakeTop("top", RECT{0, 0, 100, 100}, TopOptions{WS_POPUP | WS_VISIBLE, WS_EX_ACCEPTFILES});
  ASSERT_TRUE(bench.DropFiles(10, 10, {u"/x"}));
  HDROP drop = LastDrop();
  WCHAR name[4] = {'?', '?', '?', '?'};
  EXPECT_EQ(DragQueryFileW(drop, 1, name, 4), 0u);
  EXPECT_EQ(DragQueryFileW(drop, 0, name, 0), 0u);
  EXPECT_EQ(name[0], '?');  // a zero-sized buffer is not written
  EXPECT_EQ(DragQueryFileW(drop, 0, name, 1), 0u);
  EXPECT_EQ(name[0], 0);    // room for the terminator only
  EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(ForgedWindow()), 0xFFFFFFFF, nullptr, 0), 0u);
  DragFinish(reinterpret_cast<HDROP>(ForgedWindow()));  // a forged handle is ignored
}

TEST_F(DropFilesTest, AChildThatDoesNotAcceptLeavesTheDropToItsAcceptingParent) {
  HWND top = MakeTop("top", RECT{0, 0, 300, 200}, TopOptions{WS_POPUP | WS_VISIBLE, WS_EX_ACCEPTFILES});
  MakeChild("child", top, RECT{10, 10, 110, 110});
  ASSERT_TRUE(bench.DropFiles(20, 20, {u"/x"}));
  HWND target = nullptr;
  HDROP drop = LastDrop(&target);
  EXPECT_EQ(target, top);
  POINT p{};
  DragQueryPoint(drop, &p);
  EXPECT_EQ(p, (POINT{20, 20}));
  DragFinish(drop);
}

TEST_F(DropFilesTest, NoAcceptingWindowTakesNothing) {
  MakeTop("top", RECT{0, 0, 100, 100});
  EXPECT_FALSE(bench.DropFiles(10, 10, {u"/x"}));
  EXPECT_TRUE(journal().Of({WM_DROPFILES}).empty());
  HWND later = MakeTop("later", RECT{200, 0, 300, 100});
  DragAcceptFiles(later, TRUE);
  EXPECT_TRUE(bench.DropFiles(210, 10, {u"/y"}));
  EXPECT_FALSE(bench.DropFiles(500, 500, {u"/z"}));  // on the desktop
}

}  // namespace
}  // namespace zar::coretest
