// The control base: redraw marks and their status, show and enable, texts and tooltips into
// buffers, geometry, timers and capture through the dialog, and the reading of the common
// control record.
#include "controls/ZARControl.h"

#include <climits>

#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

class ControlTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog = std::make_unique<TestDialog>(-1);
  }
  // A programmatic control added to the dialog.
  ZARControl* Add(int id, const ZARRect& rect, int flags = 0) {
    auto* control = new ZARControl(dialog.get(), id, rect, 0, 0, flags);
    dialog->AddControl(control);
    return control;
  }
  std::unique_ptr<TestDialog> dialog;
};

TEST_F(ControlTest, RedrawMarksKeepPendingFullAndNeverPaintedStates) {
  struct Case {
    unsigned char before;
    bool full;
    unsigned char after;
  } cases[] = {
      {0, false, 1},   {1, false, 1},   {2, false, 2},   {3, false, 1},   {0xFF, false, 0xFF},
      {0, true, 2},    {1, true, 2},    {2, true, 2},    {0xFF, true, 0xFF},
  };
  for (const Case& c : cases) {
    ZARControl* control = Add(1, ZARRect(10, 10, 20, 20));
    control->SetRedrawStatus(c.before);
    if (c.full)
      control->MarkForFullRedraw();
    else
      control->MarkForRedraw();
    EXPECT_EQ(control->ShouldRedraw(), c.after) << int(c.before) << (c.full ? " full" : "");
    dialog->RemoveControl(control);
    delete control;
  }
}

TEST_F(ControlTest, MarksInvalidateTheControlRectangleOnlyWhenVisible) {
  ZARControl* hidden = Add(1, ZARRect(10, 10, 20, 20), ZARControl::StyleHidden);
  hidden->MarkForRedraw();
  hidden->MarkForFullRedraw();
  EXPECT_TRUE(dialog->GetInvalidRect().IsRectNull());
  EXPECT_EQ(hidden->ShouldRedraw(), 0) << "a hidden control reports nothing to paint";
  ZARControl* shown = Add(2, ZARRect(30, 5, 40, 15));
  shown->SetRedrawStatus(0);
  shown->MarkForRedraw();
  EXPECT_EQ(dialog->GetInvalidRect(), ZARRect(30, 5, 40, 15));
}

TEST_F(ControlTest, ShowAndHide) {
  ZARControl* control = Add(1, ZARRect(10, 10, 20, 20), ZARControl::StyleHidden);
  // Hidden before its first paint: only the visibility changes.
  EXPECT_EQ(control->ShouldRedraw(), 0);
  control->Show(true);
  EXPECT_TRUE(control->IsVisible());
  EXPECT_EQ(control->ShouldRedraw(), 0xFF);
  control->Show(false);
  EXPECT_EQ(control->ShouldRedraw(), 0) << "never painted: nothing to erase";
  EXPECT_TRUE(dialog->GetInvalidRect().IsRectNull() ||
              dialog->GetInvalidRect() == ZARRect(10, 10, 20, 20));
  // Painted, then hidden: erased in the next cycle.
  control->Show(true);
  control->SetRedrawStatus(0);
  control->Show(false);
  EXPECT_EQ(control->ShouldRedraw(), 3);
  control->Show(true);
  EXPECT_EQ(control->ShouldRedraw(), 2);
}

TEST_F(ControlTest, HidingOrDisablingTheFocusControlMovesTheFocusOn) {
  auto* a = new TestBlock(dialog.get(), 1, ZARRect(0, 0, 5, 5));
  auto* b = new TestBlock(dialog.get(), 2, ZARRect(5, 0, 10, 5));
  dialog->AddControl(a);
  dialog->AddControl(b);
  a->focusable = b->focusable = true;
  a->SetRedrawStatus(0);
  ASSERT_TRUE(a->SetFocus());
  EXPECT_TRUE(a->HasFocus());
  a->Show(false);
  EXPECT_EQ(dialog->GetFocusControl(), b);
  a->Show(true);
  b->Enable(false);
  EXPECT_EQ(dialog->GetFocusControl(), a);
  // With no other control to take it, the focus stays where it was.
  a->Enable(false);
  EXPECT_EQ(dialog->GetFocusControl(), a);
}

TEST_F(ControlTest, TextAndTooltipIntoBuffers) {
  ZARControl* control = Add(1, ZARRect(0, 0, 1, 1));
  control->SetText(W(u"hello"));
  control->SetTooltip(W(u"tip"));
  struct Case {
    int size;
    std::u16string text;
  } cases[] = {{1, u""}, {3, u"he"}, {6, u"hello"}, {10, u"hello"}};
  for (const Case& c : cases) {
    unsigned short buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), 0xAAAA);
    control->GetText(buffer, c.size);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), c.text) << c.size;
    EXPECT_EQ(buffer[c.size - 1], 0);
    EXPECT_EQ(buffer[c.size], 0xAAAA) << "nothing past the buffer's size";
  }
  // A size of 0 (or less) writes nothing at all.
  unsigned short guard[2] = {0xAAAA, 0xAAAA};
  control->GetText(guard + 1, 0);
  EXPECT_FALSE(control->GetTooltip(guard + 1, 0));
  control->GetText(guard + 1, -4);
  EXPECT_EQ(guard[0], 0xAAAA);
  EXPECT_EQ(guard[1], 0xAAAA);
  unsigned short tip[8];
  EXPECT_TRUE(control->GetTooltip(tip, 8));
  EXPECT_EQ(ZARString(tip), ZARString(W(u"tip")));
  control->SetTooltip(W(u""));
  EXPECT_FALSE(control->HasTooltip());
  EXPECT_FALSE(control->GetTooltip(tip, 8));
}

TEST_F(ControlTest, GeometryQueries) {
  ZARControl* control = Add(1, ZARRect(10, 10, 20, 20));
  struct Case {
    ZARRect other;
    bool overlaps;
  } cases[] = {{ZARRect(20, 10, 30, 20), false}, {ZARRect(0, 0, 10, 10), false},
               {ZARRect(19, 19, 30, 30), true},  {ZARRect(12, 0, 13, 40), true},
               {ZARRect(0, 0, 0, 0), false}};
  for (const Case& c : cases) EXPECT_EQ(control->Overlapps(&c.other), c.overlaps);
  EXPECT_TRUE(control->IsPointInControl(ZARPoint(10, 10)));
  EXPECT_FALSE(control->IsPointInControl(ZARPoint(20, 15)));
  control->Show(false);
  EXPECT_FALSE(control->IsPointInControl(ZARPoint(15, 15))) << "hidden";
  // Setting the current alignment does not mark; another does.
  control->Show(true);
  control->SetRedrawStatus(0);
  control->SetTextAlign(0);
  EXPECT_EQ(control->ShouldRedraw(), 0);
  control->SetTextAlign(2);
  EXPECT_EQ(control->ShouldRedraw(), 1);
  EXPECT_EQ(control->GetHorizontalConstraint(), 0);
  control->SetFlags(0x14000);
  EXPECT_EQ(control->GetHorizontalConstraint(), 0x4000);
  EXPECT_EQ(control->GetVerticalConstraint(), 0x10000);
  EXPECT_TRUE(control->IsConstrained());
}

TEST_F(ControlTest, SetControlPosMovesResizesAndMarks) {
  ZARControl* control = Add(1, ZARRect(10, 10, 20, 30));
  control->SetRedrawStatus(0);
  control->SetControlPos(50, 60, 0, 0, ZARControl::PosKeepSize);
  ZARRect r;
  control->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(50, 60, 60, 80));
  control->SetControlPos(0, 0, 5, 6, ZARControl::PosKeepPosition | ZARControl::PosNoErase);
  control->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(50, 60, 55, 66));
  EXPECT_EQ(control->ShouldRedraw(), 2);
}

TEST_F(ControlTest, CaptureAndTimersGoThroughTheDialog) {
  auto open = Open(4);
  ZARControl* block = open->GetControlFromID(20);
  EXPECT_TRUE(block->SetCapture());
  EXPECT_TRUE(block->IsCapture());
  EXPECT_EQ(ZARWnd::GetCapture(), open.get());
  EXPECT_TRUE(block->ReleaseCapture());
  EXPECT_FALSE(block->IsCapture());
  EXPECT_FALSE(open->ReleaseCapture()) << "no capture control";
  // The control's timer is the dialog's platform timer of the control's identifier.
  struct Ticking : TestBlock {
    using TestBlock::TestBlock;
    void OnTimer() override { ++ticks; }
    int ticks = 0;
  };
  auto* ticking = new Ticking(open.get(), 77, ZARRect(0, 0, 1, 1));
  open->AddControl(ticking);
  ticking->SetTimer(100);
  bench_.Advance(350);
  EXPECT_EQ(ticking->ticks, 3);
  EXPECT_TRUE(ticking->KillTimer());
  bench_.Advance(300);
  EXPECT_EQ(ticking->ticks, 3);
  // An identifier from a record may be any 32-bit value: its timer is set and killed without
  // leaving the int range.
  for (int id : {INT_MIN, INT_MIN + 59999, -1, INT_MAX}) {
    auto* far = new Ticking(open.get(), id, ZARRect(0, 0, 1, 1));
    open->AddControl(far);
    far->SetTimer(100);
    bench_.Advance(150);
    EXPECT_TRUE(far->KillTimer()) << id;
  }
  TestDialog windowless(-1);
  ZARControl* orphan = new ZARControl(&windowless, 5, ZARRect(0, 0, 1, 1), 0, 0, 0);
  windowless.AddControl(orphan);
  EXPECT_FALSE(orphan->KillTimer()) << "no window";
}

TEST_F(ControlTest, CopiesBelongToNoDialog) {
  ZARControl* control = Add(4, ZARRect(1, 2, 3, 4));
  control->SetText(W(u"t"));
  ZARControl copy(*control);
  EXPECT_EQ(copy.GetControlID(), 4);
  EXPECT_EQ(copy.GetText(), ZARString(W(u"t")));
  EXPECT_EQ(dialog->GetControlCount(), 1);
  ZARControl bare(nullptr);
  EXPECT_EQ(bare.ShouldRedraw(), 0xFF);
  EXPECT_TRUE(bare.GetText().IsEmpty());
}

}  // namespace
}  // namespace zar::dlgtest
