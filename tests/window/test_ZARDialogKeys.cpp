// Event scripts of the keyboard in a dialog: Tab and Shift+Tab through the controls that take the
// focus (skipping those that take none, the disabled and the hidden), Enter and Escape reaching
// OnOK and OnCancel (of the parent for a child dialog), and keys the focus control consumes.
#include "tests/window/DialogInputSupport.h"

namespace zar::dlgtest {
namespace {

constexpr int kTab = 9, kEnter = 13, kEscape = 27, kShift = 16;

// A block that takes the focus when it is visible and enabled.
class FocusBlock : public InputBlock {
 public:
  FocusBlock(ZARDialog* dialog, int id, const ZARRect& rect,
             std::shared_ptr<std::vector<std::string>> log, int flags = 0)
      : InputBlock(dialog, id, rect, std::move(log), flags) {
    focusable = true;
  }
};

class KeysTest : public InputTest {
 protected:
  int FocusId(ZARDialog& d) {
    ZARControl* focus = d.GetFocusControl();
    return focus ? focus->GetControlID() : -1;
  }
  void ShiftTab() {
    bench_.KeyDown(kShift);
    bench_.Key(kTab);
    bench_.KeyUp(kShift);
  }
};

TEST_F(KeysTest, TabAndShiftTabSkipControlsThatTakeNoFocusAndDisabledOrHiddenOnes) {
  auto dialog = OpenFlagDialog(1);
  // 60 takes the focus, 61 takes none (a label), 62 is disabled, 63 takes it, 64 is hidden.
  dialog->AddControl(new FocusBlock(dialog.get(), 60, ZARRect(10, 30, 40, 40), input));
  dialog->AddControl(new InputBlock(dialog.get(), 61, ZARRect(50, 30, 80, 40), input));
  dialog->AddControl(new FocusBlock(dialog.get(), 62, ZARRect(90, 30, 120, 40), input,
                                    ZARControl::StyleDisabled));
  dialog->AddControl(new FocusBlock(dialog.get(), 63, ZARRect(130, 30, 160, 40), input));
  auto* hidden = new FocusBlock(dialog.get(), 64, ZARRect(170, 30, 190, 40), input);
  hidden->Show(false);
  dialog->AddControl(hidden);
  bench_.Pump();
  ASSERT_EQ(FocusId(*dialog), -1);
  struct {
    bool shift;
    int focus;
  } steps[] = {
      {false, 60},  // from no focus: the first after the last control
      {false, 63},
      {false, 60},  // wraps past the hidden one
      {true, 63},
      {true, 60},
      {true, 63},  // wraps backwards too
  };
  for (const auto& s : steps) {
    if (s.shift)
      ShiftTab();
    else
      bench_.Key(kTab);
    EXPECT_EQ(FocusId(*dialog), s.focus);
  }
  // Enabling and showing brings them into the order.
  dialog->EnableDlgItem(62, true);
  dialog->ShowDlgItem(64, true);
  bench_.Key(kTab);
  EXPECT_EQ(FocusId(*dialog), 64);
  ShiftTab();
  ShiftTab();
  EXPECT_EQ(FocusId(*dialog), 62);
  EXPECT_EQ(Joined(dialog->log), "InitDone") << "Tab runs no handler";
}

TEST_F(KeysTest, TheOnlyFocusableControlKeepsTheFocusOnTabAndLosesItOnShiftTab) {
  auto dialog = OpenFlagDialog(1);
  dialog->AddControl(new InputBlock(dialog.get(), 61, ZARRect(50, 30, 80, 40), input));
  dialog->AddControl(new FocusBlock(dialog.get(), 60, ZARRect(10, 30, 40, 40), input));
  ASSERT_TRUE(dialog->SetFocusControlID(60));
  bench_.Key(kTab);
  EXPECT_EQ(FocusId(*dialog), 60);
  ShiftTab();
  EXPECT_EQ(FocusId(*dialog), -1);
  EXPECT_EQ(CWnd::GetFocus(), nullptr) << "the platform focus is taken from every window";
}

TEST_F(KeysTest, AnEmptyDialogIgnoresTab) {
  auto dialog = OpenFlagDialog(1);
  bench_.Key(kTab);
  ShiftTab();
  EXPECT_EQ(FocusId(*dialog), -1);
}

struct KeyRow {
  const char* name;
  int key;
  unsigned consumed;       // the key the focus control consumes (0: none)
  const char* parentLog;   // the parent dialog's handlers
  const char* childLog;
  friend void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }
};

class ChildKeysTest : public KeysTest, public ::testing::WithParamInterface<KeyRow> {};

// Dialog 3 as a child window of dialog 2; the child's control has the focus.
TEST_P(ChildKeysTest, EnterAndEscapeInAChildDialogReachTheParent) {
  const KeyRow& row = GetParam();
  auto parent = OpenFlagDialog(2);
  auto child = OpenFlagDialog(3, parent.get(), WS_CHILD | WS_VISIBLE);
  auto* field = new FocusBlock(child.get(), 70, ZARRect(5, 5, 40, 20), input);
  field->consumedKey = row.consumed;
  child->AddControl(field);
  ASSERT_TRUE(field->SetFocus());
  parent->log.clear();
  child->log.clear();
  input->clear();
  bench_.Key(row.key);
  EXPECT_EQ(Take(), "70 Key " + std::to_string(row.key)) << "the focus control hears it first";
  EXPECT_EQ(Joined(parent->log), row.parentLog);
  EXPECT_EQ(Joined(child->log), row.childLog);
  EXPECT_EQ(parent->GetFocusDialog(), child.get());
}

const KeyRow kChildKeys[] = {
    {"Enter", kEnter, 0, "OnOK", ""},
    {"Escape", kEscape, 0, "OnCancel", ""},
    {"EnterConsumedByTheControl", kEnter, kEnter, "", ""},
    {"EscapeConsumedByTheControl", kEscape, kEscape, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Dialog, ChildKeysTest, ::testing::ValuesIn(kChildKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysTest, EnterAndEscapeInATopLevelDialogAreItsOwn) {
  auto dialog = OpenFlagDialog(2);
  dialog->AddControl(new FocusBlock(dialog.get(), 70, ZARRect(5, 25, 40, 40), input));
  dialog->SetFocusControlID(70);
  dialog->log.clear();
  bench_.Key(kEnter);
  bench_.Key(kEscape);
  EXPECT_EQ(Joined(dialog->log), "OnOK; OnCancel");
  // Without a focus control too.
  dialog->RemoveFocusControl();
  bench_.Key(kEnter);
  EXPECT_EQ(Joined(dialog->log), "OnOK; OnCancel; OnOK");
}

TEST_F(KeysTest, TheWheelReachesTheFocusControlWhereverThePointerIs) {
  auto dialog = OpenFlagDialog(1);
  struct Wheel : FocusBlock {
    using FocusBlock::FocusBlock;
    bool OnMouseWheel(unsigned, short delta, ZARPoint) override {
      input->push_back(std::to_string(GetControlID()) + " Wheel " + std::to_string(delta));
      return false;
    }
  };
  dialog->AddControl(new Wheel(dialog.get(), 60, ZARRect(10, 30, 40, 40), input));
  dialog->AddControl(new Wheel(dialog.get(), 63, ZARRect(130, 30, 160, 40), input));
  bench_.MoveTo(40 + 20, 30 + 35);
  input->clear();
  bench_.Wheel(120);
  EXPECT_EQ(Take(), "") << "no focus control: nobody";
  dialog->SetFocusControlID(63);
  bench_.Wheel(-240);
  EXPECT_EQ(Take(), "63 Wheel -240") << "the focus control, not the one under the pointer";
}

TEST_F(KeysTest, TheCaptionShowsWhetherTheDialogIsActive) {
  auto dialog = OpenFlagDialog(2);
  // A point of the caption bar below its bevel and right of the title.
  const int x = 40 + 180, y = 30 + 12;
  ASSERT_TRUE(dialog->IsActive());
  EXPECT_EQ(bench_.ScreenPixel(x, y), 0xC0C5D9u) << "active: (192, 197, 217)";
  wndtest::ProbeWnd other;
  ASSERT_TRUE(other.CreateTop(ZARRect(600, 400, 700, 500)));
  bench_.Pump();
  EXPECT_FALSE(dialog->IsActive());
  EXPECT_EQ(bench_.ScreenPixel(x, y), 0xE6E7F1u) << "inactive: (230, 231, 241)";
  other.DestroyWindow();
  bench_.Pump();
  EXPECT_TRUE(dialog->IsActive());
  EXPECT_EQ(bench_.ScreenPixel(x, y), 0xC0C5D9u);
}

TEST_F(KeysTest, LosingThePlatformFocusToAnotherWindowTakesTheFocusControlsFocus) {
  auto dialog = OpenFlagDialog(1);
  struct Told : FocusBlock {
    using FocusBlock::FocusBlock;
    void OnKillFocus() override { input->push_back(std::to_string(GetControlID()) + " KillFocus"); }
  };
  dialog->AddControl(new Told(dialog.get(), 60, ZARRect(10, 30, 40, 40), input));
  ASSERT_TRUE(dialog->SetFocusControlID(60));
  input->clear();
  wndtest::ProbeWnd other;
  ASSERT_TRUE(other.CreateTop(ZARRect(600, 400, 700, 500)));
  ASSERT_TRUE(other.SetFocus());
  bench_.Pump();
  EXPECT_EQ(Take(), "60 KillFocus");
  EXPECT_EQ(FocusId(*dialog), -1);
  // Keys now reach the other window, not the dialog's controls.
  bench_.Key(kEnter);
  EXPECT_EQ(Joined(dialog->log), "InitDone");
}

}  // namespace
}  // namespace zar::dlgtest
