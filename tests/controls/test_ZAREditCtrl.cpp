// The edit field driven from the keyboard on the headless bench: the record it is read from,
// typing, caret moves and selections by keys, deletions, the one-level undo, what goes on to the
// dialog, read-only fields, the focus moving on, and typed text of other scripts.
#include "tests/controls/EditTestSupport.h"

#include <functional>

#include "controls/ZARControlFactory.h"
#include "platform/core/CoreState.h"

namespace zar::edittest {
namespace {

using wndtest::W;

TEST_F(EditTest, TheRecordGivesACentredFieldWithItsTextAndTheCaretAtTheEnd) {
  EXPECT_NE(ZARControlFactory::Get().Find(ZAREditCtrl::kTypeCode), nullptr);
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(field->GetTextAlign(), 1) << "the record says 0; a field from a resource is centred";
  EXPECT_EQ(field->GetCaret(), 11);
  EXPECT_EQ(field->GetAnchor(), 11);
  EXPECT_EQ(Sel(), "0+0");
  EXPECT_TRUE(field->IsCommandControl());
  EXPECT_TRUE(field->HandlesFocus());
  EXPECT_FALSE(Edit(7)->HandlesFocus()) << "disabled";
  EXPECT_TRUE(Edit(6)->IsReadOnly());
  EXPECT_EQ(ZAREditCtrl::GetDefaultTextAlign(), 1);
  EXPECT_EQ(field->VirtualGetDefaultTextAlign(), 1);
}

TEST_F(EditTest, TheProgrammaticFieldKeepsItsAlignment) {
  auto* right = new ZAREditCtrl(dialog.get(), 30, ZARRect(10, 100, 100, 119), 0, 2);
  dialog->AddControl(right);
  EXPECT_EQ(right->GetTextAlign(), 2);
  EXPECT_EQ(right->GetCaret(), 0);
  EXPECT_EQ(right->GetTextLength(), 0);
}

TEST_F(EditTest, TakingTheFocusSelectsTheWholeTextAndTypingReplacesIt) {
  ASSERT_TRUE(field->SetFocus());
  EXPECT_EQ(Sel(), "0+11");
  EXPECT_EQ(field->GetCaret(), 11);
  EXPECT_EQ(Notifications(), "") << "taking the focus by program notifies nothing";
  Type(u"x");
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(field->GetCaret(), 1);
  EXPECT_EQ(field->GetSelLength(), 0);
  Type(u"yz");
  EXPECT_EQ(Text(), "xyz");
  EXPECT_EQ(Notifications(), "4 5; 4 5; 4 5") << "one text-changed notification a character";
}

TEST_F(EditTest, SetTextSelectsEverythingOnlyInAFocusedField) {
  field->SetText(W(u"abc"));
  EXPECT_EQ(field->GetCaret(), 0);
  EXPECT_EQ(Sel(), "0+0");
  ASSERT_TRUE(field->SetFocus());
  field->SetText(W(u"abcd"));
  EXPECT_EQ(field->GetCaret(), 4);
  EXPECT_EQ(Sel(), "0+4");
  EXPECT_EQ(Notifications(), "") << "SetText sends no notification";
  // Its text is the new undo snapshot: typing, then undoing, comes back to it.
  Key(VK_END);
  Type(u"ef");
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "abcd");
}

TEST_F(EditTest, CaretMovesAndSelectionsByKeys) {
  struct Step {
    const char* what;
    std::function<void()> keys;
    int caret;
    const char* sel;
  };
  // From "hello world" with the caret at the end.
  const Step steps[] = {
      {"Left", [this] { Key(VK_LEFT); }, 10, "10+0"},
      {"Shift+Left", [this] { ShiftKey(VK_LEFT); }, 9, "9+1"},
      {"Shift+Left", [this] { ShiftKey(VK_LEFT); }, 8, "8+2"},
      {"Shift+Right", [this] { ShiftKey(VK_RIGHT); }, 9, "9+1"},
      {"Shift+Right past the anchor", [this] { ShiftKey(VK_RIGHT); ShiftKey(VK_RIGHT); }, 11, "10+1"},
      {"Right at the end", [this] { Key(VK_RIGHT); }, 11, "11+0"},
      {"Shift+Home", [this] { ShiftKey(VK_HOME); }, 0, "0+11"},
      {"Shift+End back to the anchor", [this] { ShiftKey(VK_END); }, 11, "11+0"},
      {"Home", [this] { Key(VK_HOME); }, 0, "0+0"},
      {"Left at the start", [this] { Key(VK_LEFT); }, 0, "0+0"},
      {"Shift+End", [this] { ShiftKey(VK_END); }, 11, "0+11"},
      {"End", [this] { Key(VK_END); }, 11, "11+0"},
      {"Ctrl+Left", [this] { CtrlKey(VK_LEFT); }, 6, "6+0"},
      {"Ctrl+Left", [this] { CtrlKey(VK_LEFT); }, 0, "0+0"},
      {"Ctrl+Left at the start", [this] { CtrlKey(VK_LEFT); }, 0, "0+0"},
      {"Ctrl+Right", [this] { CtrlKey(VK_RIGHT); }, 6, "6+0"},
      {"Ctrl+Right", [this] { CtrlKey(VK_RIGHT); }, 11, "11+0"},
      {"Ctrl+Shift+Left", [this] { CtrlShiftKey(VK_LEFT); }, 6, "6+5"},
      {"Ctrl+Shift+Left", [this] { CtrlShiftKey(VK_LEFT); }, 0, "0+11"},
      {"Ctrl+Shift+Right", [this] { CtrlShiftKey(VK_RIGHT); }, 6, "6+5"},
  };
  FocusAtEnd();
  for (const Step& step : steps) {
    step.keys();
    EXPECT_EQ(field->GetCaret(), step.caret) << step.what;
    EXPECT_EQ(Sel(), step.sel) << step.what;
  }
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(Notifications(), "") << "moves notify nothing";
}

TEST_F(EditTest, CtrlRightOnTheLastCharacterDoesNotMove) {
  FocusAtEnd();
  Key(VK_LEFT);
  CtrlKey(VK_RIGHT);
  EXPECT_EQ(field->GetCaret(), 10);
  // Inside the first word the caret goes past the space.
  Key(VK_HOME);
  Key(VK_RIGHT);
  CtrlKey(VK_RIGHT);
  EXPECT_EQ(field->GetCaret(), 6);
}

TEST_F(EditTest, WordsAreSeparatedBySpacesAndLineFeedsOnly) {
  field->SetText(W(u"a-b\nc\td e"));
  FocusAtEnd();
  CtrlKey(VK_LEFT);
  EXPECT_EQ(field->GetCaret(), 8) << "after the space";
  CtrlKey(VK_LEFT);
  EXPECT_EQ(field->GetCaret(), 4) << "after the line feed; the tab does not separate";
  CtrlKey(VK_LEFT);
  EXPECT_EQ(field->GetCaret(), 0) << "the hyphen does not separate";
}

TEST_F(EditTest, DeleteAndBackspace) {
  FocusAtEnd();
  Key(VK_BACK, u"\b");
  EXPECT_EQ(Text(), "hello worl");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "ello worl");
  EXPECT_EQ(field->GetCaret(), 0);
  Key(VK_BACK, u"\b");
  EXPECT_EQ(Text(), "ello worl") << "Backspace at the start";
  EXPECT_EQ(Notifications(), "4 5; 4 5; 4 5") << "even a Backspace that removed nothing";
  // A Delete at the end with nothing selected changes nothing and still notifies.
  Key(VK_END);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "ello worl");
  EXPECT_EQ(Notifications(), "4 5");
  // With a selection both keys delete it.
  CtrlShiftKey(VK_LEFT);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "ello ");
  EXPECT_EQ(field->GetCaret(), 5);
  EXPECT_EQ(field->GetAnchor(), 5);
  ShiftKey(VK_HOME);
  Key(VK_BACK, u"\b");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(field->GetCaret(), 0);
}

TEST_F(EditTest, TypingOverASelectionReplacesIt) {
  FocusAtEnd();
  CtrlShiftKey(VK_LEFT);
  Type(u"there");
  EXPECT_EQ(Text(), "hello there");
  EXPECT_EQ(field->GetCaret(), 11);
  // A character 0 arrives as a space.
  Type(std::u16string(1, u'\0'));
  EXPECT_EQ(Text(), "hello there ");
}

TEST_F(EditTest, CtrlASelectsTheWholeText) {
  FocusAtEnd();
  Key(VK_HOME);
  CtrlKey('A', u"\x01");
  EXPECT_EQ(Sel(), "0+11");
  EXPECT_EQ(field->GetCaret(), 11);
}

TEST_F(EditTest, EmptyTextKeepsTheCaretAtZero) {
  field->SetText(W(u""));
  ASSERT_TRUE(field->SetFocus());
  for (int vk : {VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_DELETE}) {
    Key(vk);
    EXPECT_EQ(field->GetCaret(), 0) << vk;
  }
  Key(VK_BACK, u"\b");
  EXPECT_EQ(field->GetCaret(), 0);
  field->SelectAll();
  EXPECT_EQ(Sel(), "0+0");
  EXPECT_EQ(Text(), "");
}

TEST_F(EditTest, UndoRestoresTheRunAndASecondUndoRedoes) {
  FocusAtEnd();
  Type(u"abc");
  Key(VK_BACK, u"\b");
  EXPECT_EQ(Text(), "hello worldab");
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "hello worldabc") << "the run of deletions is undone";
  EXPECT_EQ(field->GetCaret(), 14);
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "hello worldab") << "a second undo removes the third character again";
  EXPECT_EQ(Notifications(), "4 5; 4 5; 4 5; 4 5; 4 5; 4 5");
}

TEST_F(EditTest, TypingRightAfterTheLoadIsUndoneToTheLoadedText) {
  FocusAtEnd();
  Type(u"123");
  Key(VK_LEFT);
  Type(u"45");
  EXPECT_EQ(Text(), "hello world12453");
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "hello world") << "one run of insertions, moves included";
  EXPECT_EQ(field->GetCaret(), 11);
}

TEST_F(EditTest, ARunOfDeletionsIsUndoneAsAWhole) {
  FocusAtEnd();
  Key(VK_BACK, u"\b");
  Key(VK_BACK, u"\b");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "ello wor");
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(field->GetCaret(), 11) << "the caret comes back with the text";
}

TEST_F(EditTest, KeysTheFieldLeavesGoOnToTheDialog) {
  ASSERT_TRUE(field->SetFocus());
  struct Case {
    unsigned key;
    bool goesOn;
  } cases[] = {
      {'A', false},      {'5', false},       {0xC0, false},     {VK_F1, true},
      {VK_F5, true},     {VK_F12, true},     {VK_RETURN, true}, {VK_ESCAPE, true},
      {VK_TAB, true},    {VK_UP, true},      {VK_DOWN, true},   {VK_PRIOR, true},
      {VK_LEFT, false},  {VK_HOME, false},   {VK_SHIFT, false}, {VK_CONTROL, false},
      {VK_BACK, false},  {VK_SPACE, false},  {0x60, false},     {VK_INSERT, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field->OnKeyDown(c.key, 1, 0), c.goesOn) << c.key;
    field->OnKeyUp(c.key, 1, 0);
  }
  // Ctrl with the clipboard letters and Z is the field's: their characters do the work.
  field->OnKeyDown(VK_CONTROL, 1, 0);
  for (unsigned key : {'C', 'V', 'X', 'Z'}) EXPECT_FALSE(field->OnKeyDown(key, 1, 0)) << key;
  EXPECT_TRUE(field->OnKeyUp(VK_CONTROL, 1, 0));
  // Through the dialog: Enter is the dialog's OK, a letter is not an accelerator.
  field->SelectAll();
  dialog->log.clear();
  Key(VK_RETURN);
  Key('Q', u"q");
  EXPECT_EQ(dialog->log.front(), "OnOK");
  EXPECT_EQ(Text(), "q");
}

TEST_F(EditTest, AReadOnlyFieldNeitherEditsNorMovesNorCopies) {
  ZAREditCtrl* readOnly = Edit(6);
  ASSERT_TRUE(readOnly->SetFocus());
  EXPECT_FALSE(readOnly->IsCaretShown()) << "no caret";
  const std::string sel = Sel(readOnly);
  Type(u"x");
  Key(VK_BACK, u"\b");
  Key(VK_DELETE);
  Key(VK_LEFT);
  ShiftKey(VK_HOME);
  CtrlKey(VK_LEFT);
  Key(VK_END);
  CtrlKey('C', u"\x03");
  CtrlKey(VK_INSERT);
  CtrlKey('X', u"\x18");
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(readOnly), "read only");
  EXPECT_EQ(Sel(readOnly), sel);
  EXPECT_EQ(ClipboardText(), "<none>");
  EXPECT_EQ(Notifications(), "");
  bench_.Advance(1500);
  EXPECT_FALSE(readOnly->IsCaretShown()) << "no blink";
  EXPECT_FALSE(readOnly->OnChar('x', 1, 0)) << "characters are still consumed";
  // A paste from another program changes nothing either.
  ASSERT_TRUE(bench_.PutClipboard({{CF_TEXT, std::string("abc", 4)}}));
  WithModifier(VK_SHIFT, VK_INSERT);
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(readOnly), "read only");
}

TEST_F(EditTest, SetSelRefusesWhatLiesOutsideTheText) {
  struct Case {
    int first, last;
    bool accepted;
    const char* sel;
  } cases[] = {
      {0, 10, true, "0+11"}, {3, -1, true, "3+0"},  {4, 4, true, "4+1"},
      {-1, 2, false, ""},    {0, 11, false, ""},    {5, 3, false, ""},
      {11, -1, true, "11+0"}, {2, -2, false, ""},
  };
  for (const Case& c : cases) {
    field->SetSel(1, 2);
    EXPECT_EQ(field->SetSel(c.first, c.last), c.accepted) << c.first << ".." << c.last;
    EXPECT_EQ(Sel(), c.accepted ? c.sel : "1+2") << c.first << ".." << c.last;
    EXPECT_EQ(field->GetCaret(), 11) << "SetSel leaves the caret";
  }
}

TEST_F(EditTest, GetTextCopiesIntoTheBufferAndAlwaysTerminates) {
  unsigned short buffer[6] = {9, 9, 9, 9, 9, 9};
  field->GetText(buffer, 6);
  EXPECT_EQ(Ascii(ZARString(buffer)), "hello");
  field->GetText(buffer, 1);
  EXPECT_EQ(buffer[0], 0);
  buffer[0] = 7;
  field->GetText(buffer, 0);
  field->GetText(buffer, -3);
  EXPECT_EQ(buffer[0], 7) << "no room: nothing written";
}

TEST_F(EditTest, TabMovesTheFocusOnAndTheFieldDropsItsCaret) {
  FocusAtEnd();
  Key(VK_TAB);
  EXPECT_EQ(dialog->GetFocusControl(), Edit(6)) << "the read-only field takes the focus";
  EXPECT_EQ(field->GetCaret(), 0);
  EXPECT_EQ(Sel(), "0+1") << "a one-character selection, not shown without the focus";
  // The blink has stopped.
  const bool shown = field->IsCaretShown();
  bench_.Advance(1200);
  EXPECT_EQ(field->IsCaretShown(), shown);
  Key(VK_TAB);
  EXPECT_EQ(dialog->GetFocusControl(), Edit(8)) << "the disabled field is passed over";
}

TEST_F(EditTest, AShiftHeldWhileTheFocusLeftDoesNotStickToTheField) {
  FocusAtEnd();
  bench_.KeyDown(VK_SHIFT);
  Key(VK_TAB);  // Shift+Tab: back to the narrow field, which gets the Shift's release
  EXPECT_EQ(dialog->GetFocusControl(), Edit(8));
  bench_.KeyUp(VK_SHIFT);
  ASSERT_TRUE(field->SetFocus());
  Key(VK_LEFT);
  EXPECT_EQ(Sel(), "10+0") << "a plain Left moves the caret without selecting";
}

TEST_F(EditTest, TextOfAnyScriptArrivesAsUtf16Characters) {
  FocusAtEnd();
  const std::u16string typed = u" \u65e5\u672c\u8a9e \u00e9\u0416 \U0001F600";
  Type(typed);
  const ZARString text = field->GetText();
  ASSERT_EQ(text.GetLength(), 11 + static_cast<int>(typed.size()));
  for (size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(text[11 + static_cast<int>(i)], typed[i]) << i;
}

TEST_F(EditTest, TheCompositionWindowOpensAtTheFieldsTopLeft) {
  ASSERT_TRUE(Edit(6)->SetFocus());
  ASSERT_TRUE(::PostMessageA(dialog->GetSafeHwnd(), WM_IME_STARTCOMPOSITION, 0, 0));
  bench_.Pump();
  int x = 0, y = 0;
  ASSERT_TRUE(bench_.driver().imeSpot(core::NativeId(dialog->GetSafeHwnd()), &x, &y));
  ZARRect window;
  dialog->GetWindowRect(&window);
  // The read-only field's top-left (10, 40) plus (2, 2), on the screen.
  EXPECT_EQ(x, window.left + 12);
  EXPECT_EQ(y, window.top + 42);
}

}  // namespace
}  // namespace zar::edittest
