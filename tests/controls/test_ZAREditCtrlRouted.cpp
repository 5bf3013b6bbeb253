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

}  // namespace
}  // namespace zar::edittest
