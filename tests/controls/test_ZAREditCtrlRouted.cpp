// The edit field under the pointer as the dialog routes it: the click that gives the focus, a
// click that places the caret, a drag selection and a double click on a word, through the
// bench's injected input. Needs the dialog's routing of button events to its controls.
#include "tests/controls/EditTestSupport.h"

namespace zar::edittest {
namespace {

TEST_F(EditTest, RoutedClicksDragsAndDoubleClicks) {
  ZARRect w;
  dialog->GetWindowRect(&w);
  auto screen = [&](ZARPoint p) { return ZARPoint(w.left + p.x, w.top + p.y); };
  ZARPoint p = screen(CharPoint(3));
  bench_.Click(p.x, p.y);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(Sel(), "0+11");
  bench_.Advance(1000);
  p = screen(CharPoint(3));
  bench_.Click(p.x, p.y);
  EXPECT_EQ(field->GetCaret(), 3);
  ZARPoint q = screen(CharPoint(8));
  bench_.Advance(1000);
  bench_.MoveTo(p.x, p.y);
  bench_.Press();
  bench_.MoveTo(q.x, q.y);
  bench_.Release();
  EXPECT_EQ(Sel(), "3+5");
  p = screen(CharPoint(2));
  bench_.Advance(1000);
  bench_.DoubleClick(p.x, p.y);
  EXPECT_EQ(Sel(), "0+6");
}

TEST_F(EditTest, RoutedPointerHoversAndDragsPastTheLeftEdge) {
  std::u16string longText;
  for (int i = 0; i < 60; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  field->SetText(reinterpret_cast<const unsigned short*>(longText.c_str()));
  ZARRect w, r;
  dialog->GetWindowRect(&w);
  field->GetControlRect(&r);
  // Over the field: it holds the capture while the pointer stays, and lets it go outside.
  bench_.MoveTo(w.left + r.left + 20, w.top + r.top + 8);
  EXPECT_TRUE(field->IsHovering());
  bench_.MoveTo(w.left + r.right + 20, w.top + r.top + 8);
  EXPECT_FALSE(field->IsHovering());
  // Focused at the end of the long text, then a drag from inside to the field's left edge.
  bench_.Click(w.left + r.left + 20, w.top + r.top + 8);
  Key(VK_END);
  const int first = field->GetFirstVisible();
  ASSERT_GT(first, 10);
  bench_.Advance(1000);
  const ZARPoint start = CharPoint(first + 5);
  bench_.MoveTo(w.left + start.x, w.top + start.y);
  bench_.Press();
  for (int i = 0; i < 4; ++i) bench_.MoveTo(w.left + r.left + (i % 2), w.top + r.top + 8);
  bench_.Release();
  EXPECT_EQ(field->GetFirstVisible(), first - 4) << "one character a move";
  EXPECT_EQ(field->GetAnchor(), first + 5);
  EXPECT_EQ(field->GetSelStart() + field->GetSelLength(), first + 5);
}

}  // namespace
}  // namespace zar::edittest
