// The library's menus on X11, driven by real input through XTest: a menu bar read from the menu
// file whose title and item are clicked, and a context menu opened by a right click on a child
// window and chosen by a click.
#include <gtest/gtest.h>

#include <memory>

#include "X11Fixture.h"
#include "render/ZARFont.h"
#include "tests/menu/MenuTestSupport.h"

namespace zar::x11test {
namespace {

using menutest::MenuApp;
using menutest::MenuHost;

constexpr int kButtonRight = 3;

using LibraryMenuX11 = X11Test;

TEST_F(LibraryMenuX11, TheBarAndAContextMenuAreChosenWithRealInput) {
  MenuApp app;
  ASSERT_EQ(app.GetApplicationLanguage(), 1) << "the fixture set menus is missing";
  const int h = app.GetFont(0)->GetFontHeight() + 4;
  MenuHost host;
  ASSERT_TRUE(host.CreateAt(ZARRect(100, 100, 500, 400)));
  host.SetMenu(1);
  MenuHost child;
  ASSERT_TRUE(child.Create(&host, "child", static_cast<int>(WS_CHILD | WS_VISIBLE),
                           ZARRect(10, 10, 300, 200)));
  child.SetMenu(2);
  Settle();
  // The bar: File's title at the window's top-left corner, Save the second item of its pop-up
  // (one pixel of frame above the first).
  const int saveY = 100 + h + 1 + h + h / 2;
  user_->Click(110, 100 + h / 2);
  user_->MoveTo(130, saveY);
  user_->Click(130, saveY);
  Settle();
  EXPECT_EQ(host.commands, std::vector<int>{102});
  // The context menu opens where the right button goes down; Copy is its second item.
  ZARPoint origin(10, 10);
  child.ClientToScreen(&origin);
  const int x = origin.x + 40, y = origin.y + 40;
  host.handled = {502};
  user_->Click(x, y, kButtonRight);
  user_->MoveTo(x + 20, y + 1 + h + h / 2);
  user_->Click(x + 20, y + 1 + h + h / 2);
  Settle();
  EXPECT_EQ(child.commands, std::vector<int>{502});
  EXPECT_EQ(host.commands, (std::vector<int>{102, 502}));
  child.DestroyWindow();
  host.DestroyWindow();
  Settle();
}

}  // namespace
}  // namespace zar::x11test
