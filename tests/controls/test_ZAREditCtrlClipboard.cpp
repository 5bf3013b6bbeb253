// The edit field's cut, copy and paste through the text clipboard, as another program on the
// same desktop sees the clipboard: the bytes it finds, what it leaves for the field, and the
// clipboard held open by it.
#include "tests/controls/EditTestSupport.h"

namespace zar::edittest {
namespace {

using wndtest::W;

class EditClipboardTest : public EditTest {
 protected:
  // "world" selected, the caret at the end.
  void SelectWorld() {
    FocusAtEnd();
    CtrlShiftKey(VK_LEFT);
    ASSERT_EQ(Sel(), "6+5");
    dialog->log.clear();
  }
  // Another program's text, with its terminator.
  void OtherProgramCopies(const std::string& text) {
    ASSERT_TRUE(bench_.PutClipboard({{CF_TEXT, text + std::string(1, '\0')}}));
  }
};

TEST_F(EditClipboardTest, CopyPutsTheSelectedCharactersAsTerminated8BitText) {
  SelectWorld();
  CtrlKey('C', u"\x03");
  EXPECT_EQ(ClipboardText(), std::string("world", 6));
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(Notifications(), "") << "a copy changes nothing";
  // Ctrl+Insert copies too; without a selection nothing is copied.
  OtherProgramCopies("other");
  Key(VK_END);
  CtrlKey(VK_INSERT);
  EXPECT_EQ(ClipboardText(), std::string("other", 6));
  Key(VK_HOME);
  ShiftKey(VK_RIGHT);
  CtrlKey(VK_INSERT);
  EXPECT_EQ(ClipboardText(), std::string("h", 2));
}

TEST_F(EditClipboardTest, CharactersOutsideTheCodePageGoOutAsQuestionMarks) {
  field->SetText(W(u"caf\u00e9 \u65e5"));
  ASSERT_TRUE(field->SetFocus());
  CtrlKey('C', u"\x03");
  EXPECT_EQ(ClipboardText(), std::string("caf\xe9 ?", 7));
}

TEST_F(EditClipboardTest, CutMovesTheSelectionToTheClipboardAndNotifies) {
  SelectWorld();
  CtrlKey('X', u"\x18");
  EXPECT_EQ(ClipboardText(), std::string("world", 6));
  EXPECT_EQ(Text(), "hello ");
  EXPECT_EQ(field->GetCaret(), 6);
  EXPECT_EQ(Notifications(), "4 5");
  // Undone as a deletion.
  CtrlKey('Z', u"\x1a");
  EXPECT_EQ(Text(), "hello world");
  // Shift+Delete and Ctrl+Delete cut as well.
  for (int modifier : {VK_SHIFT, VK_CONTROL}) {
    field->SetText(W(u"hello world"));
    Key(VK_HOME);
    ShiftKey(VK_RIGHT);
    ShiftKey(VK_RIGHT);
    WithModifier(modifier, VK_DELETE);
    EXPECT_EQ(ClipboardText(), std::string("he", 3)) << modifier;
    EXPECT_EQ(Text(), "llo world") << modifier;
  }
}

TEST_F(EditClipboardTest, CutKeepsTheTextWhenTheClipboardCannotTakeIt) {
  SelectWorld();
  bench_.HoldClipboard(true);
  CtrlKey('X', u"\x18");
  bench_.HoldClipboard(false);
  EXPECT_EQ(Text(), "hello world") << "the text is not lost";
  EXPECT_EQ(Sel(), "6+5");
  EXPECT_EQ(Notifications(), "");
  // Copy fails quietly the same way.
  bench_.HoldClipboard(true);
  CtrlKey('C', u"\x03");
  bench_.HoldClipboard(false);
  EXPECT_EQ(ClipboardText(), "<none>");
}

TEST_F(EditClipboardTest, PasteInsertsAtTheCaretOverTheSelection) {
  OtherProgramCopies("there");
  SelectWorld();
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(), "hello there");
  EXPECT_EQ(field->GetCaret(), 11);
  EXPECT_EQ(Sel(), "11+0");
  EXPECT_EQ(Notifications(), "4 5");
  // Line breaks and 8-bit characters come in as they are.
  OtherProgramCopies("\xe9\r\nx");
  Key(VK_HOME);
  WithModifier(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(field->GetText(), ZARString(W(u"\u00e9\r\nxhello there")));
  EXPECT_EQ(field->GetCaret(), 4);
}

TEST_F(EditClipboardTest, CtrlVTakesAnUndoSnapshotAndShiftInsertDoesNot) {
  struct Case {
    const char* what;
    int modifier, key;
    const char16_t* text;
    const char* afterUndo;
  } cases[] = {
      {"Ctrl+V", VK_CONTROL, 'V', u"\x16", "hello worl"},
      {"Shift+Insert", VK_SHIFT, VK_INSERT, u"", "hello world"},
  };
  for (const Case& c : cases) {
    field->SetText(W(u"hello world"));
    OtherProgramCopies("abc");
    FocusAtEnd();
    Key(VK_BACK, u"\b");  // a run of deletions
    WithModifier(c.modifier, c.key, c.text);
    EXPECT_EQ(Text(), "hello worlabc") << c.what;
    CtrlKey('Z', u"\x1a");
    EXPECT_EQ(Text(), c.afterUndo) << c.what;
  }
}

TEST_F(EditClipboardTest, AnEmptyClipboardTextBeepsAndNoTextDoesNothing) {
  FocusAtEnd();
  const int beeps = bench_.driver().beeps();
  OtherProgramCopies("");
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(bench_.driver().beeps(), beeps + 1);
  EXPECT_EQ(Notifications(), "");
  // Only a picture on the clipboard: no text, no beep.
  ASSERT_TRUE(bench_.PutClipboard({{CF_DIB, std::string(40, '\0')}}));
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(bench_.driver().beeps(), beeps + 1);
  // A text block without its terminator ends with its block.
  ASSERT_TRUE(bench_.PutClipboard({{CF_TEXT, std::string("xyz")}}));
  CtrlKey('V', u"\x16");
  EXPECT_EQ(Text(), "hello worldxyz");
}

}  // namespace
}  // namespace zar::edittest
