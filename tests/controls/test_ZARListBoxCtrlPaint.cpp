// The list box's looks: the frame, the box in its focus colours, selected, current and hovered
// rows, the nested bars, sideways scrolling, against goldens and by the pixel.
#include "platform/headless/testkit/Png.h"
#include "tests/controls/ListBoxTestSupport.h"

namespace zar::listtest {
namespace {

class ListBoxPaintTest : public ListBoxTest {
 protected:
  int DialogNumber() const override { return 2; }
  uint32_t Pixel(ZARPoint p) { return bench_.ScreenPixel(kDialogX + p.x, kDialogY + p.y); }
};

TEST_F(ListBoxPaintTest, LooksMatchTheirGolden) {
  ZARListBoxCtrl* plain = List(11);
  ZARListBoxCtrl* focused = List(12);
  ZARListBoxCtrl* disabled = List(13);
  ZARListBoxCtrl* busy = List(14);
  for (const char16_t* text : {u"Plain", u"Second", u"Third"}) plain->AddItem(W(text));
  for (const char16_t* text : {u"Focused", u"Selected", u"Current", u"Last"})
    focused->AddItem(W(text));
  for (const char16_t* text : {u"Disabled", u"Selected", u"Also selected"}) disabled->AddItem(W(text));
  Fill(busy, 12, "row ");
  busy->AddItem(W(u"a row much wider than the list"));
  disabled->SetSel(1, true);
  disabled->SetSel(2, true);
  busy->SetSel(1, true);
  busy->SetSel(3, true);
  busy->SetSel(2, true);
  ASSERT_TRUE(focused->SetFocus());
  focused->SetCurSel(1);
  Key(VK_DOWN);  // selection and caret on "Current"
  Paint();
  MoveTo(ItemPoint(busy, 0));  // hover on row 00
  MoveTo(ItemPoint(busy, 0));
  Paint();
  EXPECT_TRUE(busy->GetVScroll()->IsVisible());
  EXPECT_TRUE(busy->GetHScroll()->IsVisible());
  EXPECT_EQ(test::CompareWithGolden(Crop(ZARRect(0, 0, 340, 100)), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "listbox_looks"),
            "");

  // Row backgrounds: selected, focused box, plain box.
  const ZARPoint selected = ItemPoint(focused, 2);
  EXPECT_EQ(Pixel(ZARPoint(selected.x + 60, selected.y)), 0xD4D7E6u);
  EXPECT_EQ(Pixel(ZARPoint(selected.x + 60, ItemPoint(focused, 0).y)), 0xFAFAFFu);
  EXPECT_EQ(Pixel(ZARPoint(ItemPoint(plain, 0).x + 50, ItemPoint(plain, 0).y)), 0xF2F3FAu);
}

TEST_F(ListBoxPaintTest, ScrolledSidewaysAndToTheEnd) {
  ZARListBoxCtrl* busy = List(14);
  Fill(busy, 30, "a longer row number ");
  ASSERT_TRUE(busy->SetFocus());
  Paint();  // the bars appear
  Key(VK_END);
  for (int i = 0; i < 3; ++i) Key(VK_RIGHT);
  Paint();
  EXPECT_EQ(busy->GetFirstTextPixel(), 24);
  EXPECT_EQ(busy->GetTopIndex(), 30 - busy->GetDisplayedItems());
  EXPECT_EQ(test::CompareWithGolden(Crop(ZARRect(256, 4, 340, 96)), ZAR_TEST_GOLDEN_DIR,
                                    ZAR_TEST_OUTPUT_DIR, "listbox_scrolled"),
            "");
}

}  // namespace
}  // namespace zar::listtest
