// Loading dialogs from the dialog file: creation through the platform's dialog path, the record
// and its controls, placement and minimum sizes, malformed records, the control list, the item
// accessors, notification routing and destruction order.
#include "controls/ZARControl.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

using LoadTest = DialogTest;

TEST_F(LoadTest, CreateLoadsTheRecordShowsTheWindowAndPaints) {
  auto dialog = Open(2);
  ASSERT_TRUE(dialog->IsWindow());
  ZARRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(window, ZARRect(40, 30, 240, 130));
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(dialog->IsSetupDone());
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_EQ(dialog->GetWindowTextA(), ZARString(W(u"Settings")));
  EXPECT_EQ(dialog->GetDialogFlags(), 0x3);
  ASSERT_NE(dialog->GetPixelBuffer(), nullptr);
  EXPECT_EQ(dialog->GetBufferWidth(), 200);
  EXPECT_EQ(dialog->GetBufferHeight(), 100);
  EXPECT_EQ(Joined(dialog->log), "InitDone");
  // The template's style bits.
  EXPECT_EQ(dialog->GetStyle() & 0x06000000u, 0x06000000u);
  // What the screen shows is the dialog's buffer: the caption colour at the top.
  EXPECT_EQ(bench_.ScreenPixel(40 + 100, 30 + 12), 0xC0C5D9u);
}

TEST_F(LoadTest, RecordsOfTypesWithoutAClassAreSkippedByTheirLength) {
  auto dialog = Open(5);
  // The records of types 40, 16 and 41 create nothing; the plain controls read fewer bytes
  // than their bodies and the next record is still found.
  EXPECT_EQ(Ids(*dialog), "32 33");
  ZARControl* plain = dialog->GetControlFromID(32);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTooltip(), ZARString(W(u"plain")));
  EXPECT_EQ(dialog->GetDlgItemRect(32), ZARRect(5, 40, 50, 60));
  ZARControl* hidden = dialog->GetControlFromID(33);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_FALSE(hidden->IsEnabled());
  EXPECT_EQ(hidden->GetTextAlign(), 0) << "alignment 7 falls back to the class default";
  EXPECT_EQ(hidden->GetText(), ZARString(W(u"hidden and disabled")));
}

TEST_F(LoadTest, MinimumSizesFromTheRecord) {
  struct Case {
    int number;
    ZARSize minimum;
  } cases[] = {{6, {12, 20}}, {7, {0, 14}}, {8, {0, 0}}, {9, {50, 40}}};
  for (const Case& c : cases) {
    auto dialog = Open(c.number);
    EXPECT_EQ(dialog->GetMinWindowSize(), c.minimum) << "dialog " << c.number;
  }
}

TEST_F(LoadTest, PlacementFlags) {
  // Centred on the screen (1280 x 800 headless, the full-screen area without a taskbar).
  {
    auto dialog = Open(10);
    ZARRect r;
    dialog->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), ZARPoint((::GetSystemMetrics(SM_CXFULLSCREEN) - 200) / 2,
                                    (::GetSystemMetrics(SM_CYFULLSCREEN) - 100) / 2));
  }
  // Relative to the parent's client area: a parent whose client origin is at x = 1000 puts the
  // 300-wide dialog past the 1280 work area, so it is mirrored to 1000 + 10 - 300 - 20 = 690.
  {
    wndtest::ProbeWnd parent;
    ASSERT_TRUE(parent.CreateTop(ZARRect(1000, 100, 1270, 300)));
    auto dialog = Open(11, &parent);
    ZARRect r;
    dialog->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), ZARPoint(690, 120));
    dialog.reset();
  }
  // Without a parent the relative flag centres the dialog instead.
  {
    auto dialog = Open(11);
    ZARRect r;
    dialog->GetWindowRect(&r);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXFULLSCREEN) - 300) / 2);
    EXPECT_EQ(dialog->GetDialogFlags() & 0x6000, 0x2000);
  }
  // The no-show flag leaves the window hidden, and loaded.
  {
    auto dialog = Open(12);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->IsSetupDone());
    ZARRect r;
    dialog->GetWindowRect(&r);
    EXPECT_EQ(r, ZARRect(40, 30, 240, 130));
  }
}

TEST_F(LoadTest, ADialogWithoutResourceIsPlacedOffScreen) {
  auto dialog = Open(-1);
  ZARRect r;
  dialog->GetWindowRect(&r);
  EXPECT_EQ(r, ZARRect(-1000, -1000, -900, -900));
  EXPECT_EQ(dialog->GetMinWindowSize(), ZARSize(12, 20));
  EXPECT_EQ(dialog->GetPixelBuffer(), nullptr);
}

// Every malformed record of zr/dialogs_malformed fails cleanly: a malformed dialog does not load
// (its window keeps the off-screen placement), a malformed control is skipped, and whatever was
// built before the fault stays consistent.
class MalformedTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/dialogs_malformed"; }
};

TEST_F(MalformedTest, EachFaultFailsCleanly) {
  struct Case {
    int number;
    bool loads;
    const char* ids;  // the controls that exist afterwards
    const char* what;
  } cases[] = {
      {1, false, "", "header length smaller than its fields"},
      {2, false, "", "header length larger than its fields"},
      {3, false, "", "negative caption length"},
      {4, false, "", "huge caption length"},
      {5, false, "", "caption past the end of the file"},
      {6, true, "1 3", "negative text length"},
      {7, true, "2", "text longer than 10,000 units"},
      {8, true, "2", "huge tooltip length"},
      {9, false, "1", "negative body length"},
      {10, false, "1", "body past the end of the file"},
      {11, false, "", "window size whose buffer overflows"},
      {12, false, "", "negative window width"},
      {13, false, "", "window wider than the largest window"},
      {14, false, "", "control count far larger than the file"},
      {15, false, "", "negative control count"},
      {16, true, "3", "bodies cut short"},
      {17, false, "", "header cut short by the end of the file"},
      {18, false, "", "minimum size beyond the largest window"},
      {19, false, "", "minimum size whose buffer overflows"},
      {20, false, "", "negative minimum width other than the default"},
      {-5, false, "", "negative dialog number"},
      {40000, false, "", "dialog number past the offset table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The platform window is made without a resource; the load then runs by hand so that its
    // answer can be seen.
    TestDialog dialog(-1);
    ASSERT_TRUE(dialog.Create(WS_POPUP));
    dialog.SetNumber(c.number);
    EXPECT_EQ(dialog.LoadDialogResources(), c.loads);
    EXPECT_EQ(Ids(dialog), c.ids);
    for (int i = 0; i < dialog.GetControlCount(); ++i)
      EXPECT_EQ(dialog.GetControlAt(i)->GetParentDialog(), &dialog);
    if (!c.loads && dialog.GetPixelBuffer() == nullptr) {
      ZARRect r;
      dialog.GetWindowRect(&r);
      EXPECT_LT(r.left, 0) << "a dialog that does not load keeps its off-screen placement";
    }
    // A failed dialog still paints and validates without a fault.
    dialog.PaintDialog();
    dialog.ShowWindow(SW_SHOW);
    bench_.Pump();
    EXPECT_FALSE(core::HasPendingMessages());
  }
}

TEST_F(LoadTest, GetNextFreeControlID) {
  struct Case {
    std::vector<int> taken;
    int expected;
  } cases[] = {
      {{}, 10000},
      {{10000}, 10001},
      {{10000, 10001}, 10002},
      {{10001}, 10000},
      {{1, 2, 10000, 10002}, 10001},
      {{9999, 60000}, 10000},
  };
  for (const Case& c : cases) {
    TestDialog dialog(-1);
    for (int id : c.taken) dialog.AddControl(new TestBlock(&dialog, id, ZARRect(0, 0, 1, 1)));
    EXPECT_EQ(dialog.GetNextFreeControlID(), c.expected);
  }
  TestDialog full(-1);
  for (int id = 10000; id <= 59999; ++id)
    full.AddControl(new TestBlock(&full, id, ZARRect(0, 0, 1, 1)));
  EXPECT_EQ(full.GetNextFreeControlID(), -1);
}

TEST_F(LoadTest, NotifyRunsTheStandardHandlersForCodeOneOnly) {
  struct Case {
    int code, id;
    const char* expected;
  } cases[] = {
      {1, 1, "OnOK"},       {1, 2, "OnCancel"},   {1, 8, "OnClose"},
      {1, 9, "OnHelp"},     {1, 10, "OnLoad"},    {1, 11, "OnNew"},
      {1, 12, "OnSave"},    {1, 3, "Message 1 3 7 true"},
      {1, 13, "Message 1 13 7 true"},            {4, 1, "Message 4 1 7 true"},
      {9, 2, "Message 9 2 7 true"},              {2, 12, "Message 2 12 7 true"},
  };
  for (const Case& c : cases) {
    TestDialog dialog(-1);
    dialog.Notify(c.code, c.id, reinterpret_cast<void*>(7));
    EXPECT_EQ(Joined(dialog.log), c.expected) << "code " << c.code << ", id " << c.id;
  }
  // A control's notification carries its identifier.
  TestDialog dialog(-1);
  auto* block = new TestBlock(&dialog, 2, ZARRect(0, 0, 1, 1));
  dialog.AddControl(block);
  block->Notify(1, nullptr);
  block->Notify(5, nullptr);
  EXPECT_EQ(Joined(dialog.log), "OnCancel; Message 5 2 0 true");
}

TEST_F(LoadTest, DestructionDestroysThenDeletesFromTheLastToTheFirst) {
  {
    auto dialog = Open(4);
    dialog->AddControl(new TestBlock(dialog.get(), 22, ZARRect(0, 0, 1, 1)));
    TestBlock::Shared()->clear();
  }
  EXPECT_EQ(Joined(*TestBlock::Shared()),
            "DestroyControl 22; DestroyControl 21; DestroyControl 20; delete 22; delete 21; "
            "delete 20");
}

TEST_F(LoadTest, RemovingControlsKeepsFocusAndTooltipPositionsOnTheirControls) {
  auto dialog = Open(4);
  auto* a = static_cast<TestBlock*>(dialog->GetControlFromID(20));
  auto* b = static_cast<TestBlock*>(dialog->GetControlFromID(21));
  auto* c = new TestBlock(dialog.get(), 22, ZARRect(10, 70, 30, 90));
  dialog->AddControl(c);
  a->focusable = b->focusable = c->focusable = true;
  ASSERT_TRUE(c->SetFocus());
  ASSERT_EQ(dialog->GetFocusControl(), c);
  // Removing a control before the focus control leaves the focus where it was.
  dialog->RemoveControl(a);
  EXPECT_EQ(dialog->GetFocusControl(), c);
  EXPECT_EQ(Ids(*dialog), "21 22");
  // Removing the focus control leaves no focus control, not its neighbour.
  dialog->RemoveControl(c);
  EXPECT_EQ(dialog->GetFocusControl(), nullptr);
  // Removing a control that is not in the dialog does nothing.
  dialog->RemoveControl(c);
  EXPECT_EQ(Ids(*dialog), "21");
  delete a;
  delete c;
}

TEST_F(LoadTest, ListNeighboursWrapAndReplacementTakesThePlace) {
  auto dialog = Open(4);
  ZARControl* a = dialog->GetControlFromID(20);
  ZARControl* b = dialog->GetControlFromID(21);
  EXPECT_EQ(dialog->GetNextControl(b), a);
  EXPECT_EQ(dialog->GetPreviousControl(a), b);
  EXPECT_EQ(dialog->GetNextControl(a), b);
  dialog->AddControlToBackground(a);
  EXPECT_TRUE(a->GetFlags() & ZARControl::StyleBackground);
  // The replacement constructor copies the old control's state, takes its place and deletes it.
  auto* replacement = new ZARControl(a);
  EXPECT_EQ(dialog->GetControlAt(0), replacement);
  EXPECT_EQ(replacement->GetControlID(), 20);
  EXPECT_EQ(dialog->GetDlgItemRect(20), ZARRect(20, 30, 80, 60));
  EXPECT_EQ(dialog->GetControlCount(), 2);
}

TEST_F(LoadTest, ItemAccessorsLookControlsUpByIdentifier) {
  auto dialog = Open(5);
  dialog->SetDlgItemTextA(32, W(u"changed"));
  unsigned short buffer[4] = {1, 1, 1, 1};
  dialog->GetDlgItemTextA(32, buffer, 4);
  EXPECT_EQ(ZARString(buffer), ZARString(W(u"cha")));
  dialog->ShowDlgItem(33, true);
  EXPECT_TRUE(dialog->IsDlgItemVisible(33));
  dialog->EnableDlgItem(33, true);
  EXPECT_TRUE(dialog->IsDlgItemEnabled(33));
  EXPECT_EQ(dialog->IsDlgButtonChecked(32), 0u) << "not a toggle button";
  EXPECT_FLOAT_EQ(dialog->GetDlgItemPosition(32), 0.0f);
  // An identifier that no control has.
  dialog->SetDlgItemTextA(99, W(u"x"));
  EXPECT_FALSE(dialog->IsDlgItemVisible(99));
  EXPECT_FALSE(dialog->IsDlgItemEnabled(99));
  EXPECT_EQ(dialog->GetDlgItemRect(99), ZARRect(0, 0, 0, 0));
  EXPECT_FALSE(dialog->HasControlWithID(99));
  EXPECT_TRUE(dialog->HasControlWithID(33));
}

TEST_F(LoadTest, CleanUpEmptiesTheDialogForANewLoad) {
  auto dialog = Open(4);
  dialog->CleanUp();
  EXPECT_EQ(dialog->GetControlCount(), 0);
  EXPECT_EQ(dialog->GetPixelBuffer(), nullptr);
  EXPECT_TRUE(dialog->LoadDialogResources());
  EXPECT_EQ(Ids(*dialog), "20 21");
  EXPECT_NE(dialog->GetPixelBuffer(), nullptr);
}

}  // namespace
}  // namespace zar::dlgtest
