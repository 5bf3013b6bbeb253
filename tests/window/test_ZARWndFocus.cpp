// Keyboard routing, accelerators, help on F1 and the focus of the window base.
#include <gtest/gtest.h>

#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

bool EndsWith(const std::u16string& s, const std::u16string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(WndTest, F1WithAHelpContextShowsThatTopic) {
  ProbeWnd wnd(nullptr, 7);
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_EQ(::GetFocus(), wnd.GetSafeHwnd());
  bench_.Key(VK_F1);
  const auto& help = bench_.driver().helpRequests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, static_cast<unsigned>(HELP_CONTEXT));
  EXPECT_EQ(help[0].data, 7u);
  EXPECT_TRUE(EndsWith(help[0].file, u"app_good.hlp"));
  EXPECT_TRUE(app().log.empty());  // the accelerators never saw it
}

TEST_F(WndTest, ModifiedF1GoesToTheAccelerators) {
  for (int modifier : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
    ProbeWnd wnd(nullptr, 7);
    ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
    bench_.KeyDown(modifier);
    app().log.clear();
    wnd.ProcessAccelerators(VK_F1, 1, 0);
    bench_.KeyUp(modifier);
    EXPECT_TRUE(bench_.driver().helpRequests().empty()) << modifier;
    EXPECT_EQ(app().log, std::vector<std::string>{"Accelerators 112 0x0"}) << modifier;
  }
}

TEST_F(WndTest, KeysWithoutAFocusDialogGoToTheAccelerators) {
  ProbeWnd wnd;  // no help context: F1 is an accelerator like any other key
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  app().log.clear();
  bench_.Key(VK_F1);
  bench_.Key('K');
  EXPECT_TRUE(bench_.driver().helpRequests().empty());
  ASSERT_EQ(app().log.size(), 2u);
  EXPECT_EQ(app().log[0].rfind("Accelerators 112 ", 0), 0u);
  EXPECT_EQ(app().log[1].rfind("Accelerators 75 ", 0), 0u);
}

TEST_F(WndTest, AChildAsksItsLibraryParent) {
  ProbeWnd parent(nullptr, 9);
  ASSERT_TRUE(parent.CreateTop(ZARRect(0, 0, 200, 200)));
  ProbeWnd child(nullptr, -1);
  ASSERT_TRUE(child.CreateChild(&parent, ZARRect(10, 10, 50, 50)));
  ProbeWnd helpful(nullptr, 4);
  ASSERT_TRUE(helpful.CreateChild(&parent, ZARRect(60, 10, 90, 50)));

  EXPECT_TRUE(child.ProcessAccelerators(VK_F1, 1, 0));
  EXPECT_TRUE(helpful.ProcessAccelerators(VK_F1, 1, 0));
  const auto& help = bench_.driver().helpRequests();
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].data, 9u);  // the parent's topic
  EXPECT_EQ(help[1].data, 4u);  // its own
  EXPECT_EQ(parent.Only({"ProcessAccelerators"}), "ProcessAccelerators 112");
}

TEST_F(WndTest, TopLevelSetFocusTakesThePlatformFocus) {
  ProbeWnd a, b;
  ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100)));
  ASSERT_TRUE(b.CreateTop(ZARRect(200, 0, 300, 100)));
  ASSERT_EQ(::GetFocus(), b.GetSafeHwnd());
  EXPECT_TRUE(a.SetFocus());
  EXPECT_EQ(::GetFocus(), a.GetSafeHwnd());
  EXPECT_TRUE(ZARWnd::SetFocus(nullptr));
  EXPECT_EQ(::GetFocus(), nullptr);
  EXPECT_TRUE(ZARWnd::SetFocus(&b));
  EXPECT_EQ(::GetFocus(), b.GetSafeHwnd());
}

TEST_F(WndTest, ChildSetFocusGivesTheFocusToItsParent) {
  ProbeWnd parent, other;
  ASSERT_TRUE(parent.CreateTop(ZARRect(0, 0, 200, 200)));
  ProbeWnd child;
  ASSERT_TRUE(child.CreateChild(&parent, ZARRect(10, 10, 50, 50)));
  ASSERT_TRUE(other.CreateTop(ZARRect(300, 0, 400, 100)));
  EXPECT_TRUE(child.SetFocus());
  EXPECT_EQ(::GetFocus(), parent.GetSafeHwnd());
}

TEST_F(WndTest, WithoutDialogsThereIsNoFocusDialog) {
  ProbeWnd parent;
  ASSERT_TRUE(parent.CreateTop(ZARRect(0, 0, 200, 200)));
  ProbeWnd child;
  ASSERT_TRUE(child.CreateChild(&parent, ZARRect(10, 10, 50, 50)));
  EXPECT_EQ(parent.GetFocusDialog(), nullptr);
  // Key-up, characters and the wheel have nobody to go to.
  EXPECT_FALSE(parent.OnZARMouseWheel(0, 120, ZARPoint(5, 5)));
}

}  // namespace
}  // namespace zar::wndtest
