// The library's menus without a window: the label syntax, the tree read from the menu file and
// its faults, the items' operations, shortcut texts from the accelerators, mnemonics, item sizes
// and the menu's command-update object.
#include <cstdio>
#include <memory>
#include <vector>

#include "app/TAcceleratorFile.h"
#include "menu/TMenuItem.h"
#include "menu/ZARMenuCmdUI.h"
#include "render/ZARFont.h"
#include "tests/menu/MenuTestSupport.h"
#include "window/TWndLinks.h"

namespace zar::menutest {
namespace {

// `mnemonic` is an index into the label with its ampersands removed, or -1 when the input has
// none. `shortcutChar` is the unit at that index, or 0 when the index names no unit of the label.
struct LabelCase {
  const char16_t* input;
  const char16_t* text;
  int mnemonic;
  char16_t shortcutChar;
  const char16_t* shortcut;  // after a previous shortcut text "old"
};

// The index is the input position of the last '&', not corrected for earlier ones. In "E&x&it"
// that is position 3, which in "Exit" is 't'; in "A&&B" it is 2, past the end of "AB".
TEST(MenuLabels, AmpersandsMarkTheMnemonicAndUnitSevenTheShortcut) {
  const LabelCase cases[] = {
      {u"Save &As", u"Save As", 5, u'A', u"old"},
      {u"Open\aCtrl+O", u"Open", -1, 0, u"Ctrl+O"},
      {u"&File", u"File", 0, u'F', u"old"},
      {u"E&x&it", u"Exit", 3, u't', u"old"},   // the last '&' counts, at its input position
      {u"File&", u"File", 4, 0, u"old"},        // an index at the label's end names nothing
      {u"A&&B", u"AB", 2, 0, u"old"},           // nor one past it
      {u"&Go\a", u"Go", 0, u'G', u""},          // an empty shortcut text replaces the old one
      {u"", u"", -1, 0, u"old"},
  };
  for (const LabelCase& c : cases) {
    TMenuItem item;
    // The preset text tells a label without unit 7, which must leave the shortcut alone, from one
    // that ends in unit 7, which must clear it.
    item.m_strShortcut = ZARString(W(u"old"));
    item.SetMenuItemText(W(c.input));
    EXPECT_EQ(U(item.m_strText), c.text) << (&c - cases);
    EXPECT_EQ(item.m_nMnemonic, c.mnemonic) << (&c - cases);
    EXPECT_EQ(item.GetShortcutChar(), c.shortcutChar) << (&c - cases);
    EXPECT_EQ(U(item.m_strShortcut), c.shortcut) << (&c - cases);
  }
}

// The flag values are those of the Windows MF_ constants: 0x800 separator, 0x10 pop-up, 0x8
// checked, 0x1 greyed. The owner-draw bit 0x100 is on every item whose flags are compared here, so
// a separator reads 0x900 and a pop-up 0x110.
TEST(MenuItems, TheRecentFileCommandBringsTwentyEntriesAndKindsAreFlags) {
  ZARMenu menu;
  // Command 80 expands to the commands 80 to 99 at indexes 0 to 19, which puts the separator at
  // 20, the pop-up at 21 and the last item at 22. Entry 81 at index 1 gets no text of its own.
  menu.AddItem(80, W(u"Recent"), 0);
  ASSERT_EQ(menu.GetItemCount(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(menu.GetItem(i)->m_nCommand, 80 + i);
  EXPECT_EQ(U(menu.GetItem(1)->m_strText), u"");
  menu.AddSeparator();
  ZARMenu* sub = menu.AddPopup(W(u"&More"));
  EXPECT_EQ(menu.GetItem(20)->m_nFlags, 0x900u);
  EXPECT_EQ(menu.GetItem(21)->m_nFlags, 0x110u);
  EXPECT_EQ(sub->GetParentMenu(), &menu);
  EXPECT_EQ(menu.GetSubMenu(21), sub);
  EXPECT_EQ(menu.GetSubMenu(0), nullptr);
  EXPECT_EQ(menu.GetSubMenu(99), nullptr);
  // A command item never becomes a pop-up through its flags.
  menu.AddItem(5, W(u"x"), 0x10 | 0x8);
  // Of the flags passed, 0x10 is dropped and 0x8 kept; with the owner-draw bit that makes 0x108.
  EXPECT_TRUE(menu.GetItem(22)->IsMenuItem());
  EXPECT_EQ(menu.GetItem(22)->m_nFlags, 0x108u);
}

TEST(MenuItems, SearchInsertDestroyAndStatesReachIntoSubMenus) {
  ZARMenu menu;
  ZARMenu* file = menu.AddPopup(W(u"&File"));
  file->AddItem(1, W(u"One"), 0);
  ZARMenu* deep = file->AddPopup(W(u"Deep"));
  deep->AddItem(2, W(u"Two"), 0);
  menu.AddItem(3, W(u"Three"), 0);
  ZARMenu* holder = nullptr;
  // The index returned counts within the menu stored in `holder`, not within the menu searched, so
  // the two belong together: command 2 is item 0 of `deep`. A miss gives -1 and sets `holder` to
  // null, so no earlier result lingers.
  EXPECT_EQ(menu.FindItemIndex(2, &holder), 0);
  EXPECT_EQ(holder, deep);
  EXPECT_EQ(menu.FindItemIndex(3, &holder), 1);
  EXPECT_EQ(holder, &menu);
  EXPECT_EQ(menu.FindItemIndex(9, &holder), -1);
  EXPECT_EQ(holder, nullptr);
  // The last argument is a command, not an index. The new item goes behind that command, in
  // whichever sub-menu holds it; an unknown command such as 77 makes the insertion fail.
  EXPECT_TRUE(menu.InsertItem(4, W(u"F&our\aF4"), 0, 2));
  EXPECT_EQ(deep->GetItem(1)->m_nCommand, 4);
  EXPECT_EQ(U(menu.GetMenuItemText(4)), u"Four");
  EXPECT_EQ(U(menu.GetMenuItemShortcut(4)), u"F4");
  EXPECT_FALSE(menu.InsertItem(5, W(u"x"), 0, 77));
  menu.EnableMenuItem(4, false);
  menu.CheckMenuItem(4, true);
  EXPECT_FALSE(menu.IsMenuItemEnabled(4));
  EXPECT_TRUE(menu.IsMenuItemChecked(4));
  // 0x109 is owner-drawn (0x100), checked (0x8) and greyed (0x1).
  EXPECT_EQ(deep->GetItem(1)->m_nFlags, 0x109u);
  // Unknown commands: the tests answer false, the setters do nothing.
  menu.EnableMenuItem(77, true);
  EXPECT_FALSE(menu.IsMenuItemEnabled(77));
  EXPECT_FALSE(menu.IsMenuItemChecked(77));
  EXPECT_TRUE(menu.DestroyItem(2));
  EXPECT_FALSE(menu.DestroyItem(2));
  // With command 2 gone, command 4 has moved from index 1 to index 0.
  EXPECT_EQ(menu.GetMenuItem(4), deep->GetItem(0));
}

// The original is destroyed before the checks, so the copies must own their sub-menus, and their
// parent and owner pointers must lead to the copy itself. Assignment also has to drop what the
// target held, here command 9.
TEST(MenuItems, ACopyIsDeepAndOutlivesItsOriginal) {
  auto original = std::make_unique<ZARMenu>();
  original->AddPopup(W(u"&File"))->AddItem(1, W(u"&One\aX"), 0x8);
  ZARMenu copy(*original);
  ZARMenu assigned;
  assigned.AddItem(9, W(u"gone"), 0);
  assigned = *original;
  original.reset();
  for (ZARMenu* m : {&copy, &assigned}) {
    ASSERT_EQ(m->GetItemCount(), 1);
    ZARMenu* sub = m->GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetParentMenu(), m);
    EXPECT_EQ(sub->GetItem(0)->m_pOwner, sub);
    EXPECT_EQ(U(m->GetMenuItemShortcut(1)), u"X");
    EXPECT_TRUE(m->IsMenuItemChecked(1));
    EXPECT_EQ(m->GetMenuItem(9), nullptr);
  }
}

class MenuFile : public MenuTest {};

// Seven records of the File pop-up become 26 items: Open, Save and Save As at 0 to 2, a separator
// at 3, the recent files at 4 to 23, a separator at 24 and Exit at 25.
TEST_F(MenuFile, TheBarAndItsPopupsAreReadWithTheirFlags) {
  ZARMenu bar(1, nullptr);
  EXPECT_TRUE(bar.IsFromResource());
  ASSERT_EQ(bar.GetItemCount(), 3);
  ZARMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(U(bar.GetItem(0)->m_strText), u"File");
  EXPECT_EQ(bar.GetItem(0)->GetShortcutChar(), u'F');
  // Recent files 81 to 99 come behind 80, as AddItem adds them.
  EXPECT_EQ(file->GetItemCount(), 7 + 19);
  EXPECT_TRUE(file->GetItem(3)->IsSeparator());
  EXPECT_EQ(file->GetItem(4)->m_nCommand, 80);
  EXPECT_EQ(file->GetItem(23)->m_nCommand, 99);
  EXPECT_EQ(file->GetItem(25)->m_nCommand, 104);
  EXPECT_FALSE(bar.IsMenuItemEnabled(201));
  EXPECT_TRUE(bar.IsMenuItemChecked(202));
  EXPECT_EQ(bar.GetMenuItem(201)->m_nFlags, 0x101u);
  ZARMenu* more = bar.GetSubMenu(1)->GetSubMenu(3);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->GetParentMenu(), bar.GetSubMenu(1));
  EXPECT_EQ(bar.GetMenuItem(301)->m_pOwner, more);
  ZARMenu context(2, nullptr);
  // This shortcut text comes from the menu file. AddAccelerators would replace it, since command
  // 504 has an accelerator, but it has not run on this menu.
  EXPECT_EQ(U(context.GetMenuItemShortcut(504)), u"All of it");
}

TEST_F(MenuFile, MissingMenusAreEmptyAndUnknownItemTypesAreSkipped) {
  // The constructor turns a missing menu into an empty one, while LoadMenu returns null, so
  // callers of LoadMenu can tell the two apart by the pointer.
  for (int id : {3, 5, 70000, -1}) {
    ZARMenu none(id, nullptr);
    EXPECT_EQ(none.GetItemCount(), 0) << id;
    EXPECT_FALSE(none.IsFromResource()) << id;
    EXPECT_EQ(zar::links::LoadMenu(id), nullptr) << id;
  }
  // An unknown type does not end the menu as a broken record does: B behind it is still read.
  ZARMenu skipped(4, nullptr);
  ASSERT_EQ(skipped.GetItemCount(), 2);
  EXPECT_EQ(U(skipped.GetItem(0)->m_strText), u"A");
  EXPECT_EQ(U(skipped.GetItem(1)->m_strText), u"B");
  EXPECT_EQ(skipped.GetItem(1)->m_nCommand, 2);
  // The caller owns the menu that LoadMenu returns.
  std::unique_ptr<ZARMenu> loaded(zar::links::LoadMenu(1));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetItemCount(), 3);
}

// Menu records built in memory, read through ReadMenuFromResource.
class Record {
 public:
  // Appends the value as four bytes, lowest first: 24 becomes 18 00 00 00 in hex. The shift is
  // done on the unsigned value so that negative sizes and counts are split the same way.
  Record& Int(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // A command item with a one-letter label; `size` replaces its true size (24) when given.
  Record& Command(char16_t letter, int command, int size = 24) {
    // Six integers of four bytes make the true size of 24, which counts the size field too. The
    // text length of 2 includes the terminator: the letter fills the low half of the fourth
    // integer and the zero high half ends the string.
    return Int(size).Int(0).Int(2).Int(letter).Int(command).Int(0);
  }
  Record& Separator(int size = 8) { return Int(size).Int(2); }
  std::vector<unsigned char> bytes;
};

// Reads the bytes as a menu and lists its labels, "-" for a separator and ">" before the items one
// level down. `whole` receives the reader's own verdict. The bytes are taken by value because the
// stream reads from this buffer until it is closed.
std::vector<std::u16string> ReadLabels(std::vector<unsigned char> bytes, bool* whole) {
  // fmemopen may refuse a buffer of length zero.
  if (bytes.empty()) bytes.push_back(0);
  FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  ZARMenu menu;
  *whole = menu.ReadMenuFromResource(file);
  std::fclose(file);
  std::vector<std::u16string> labels;
  for (int i = 0; i < menu.GetItemCount(); ++i) {
    const TMenuItem* item = menu.GetItem(i);
    labels.push_back(item->IsSeparator() ? u"-" : U(item->m_strText));
    if (item->IsPopup())
      for (int j = 0; j < item->m_pSubMenu->GetItemCount(); ++j)
        labels.push_back(u">" + U(item->m_pSubMenu->GetItem(j)->m_strText));
  }
  return labels;
}

TEST(MenuRecordFaults, ABrokenItemEndsTheMenuWhichKeepsWhatWasRead) {
  struct Case {
    const char* what;
    Record record;
    std::vector<std::u16string> labels;
  };
  // A pop-up "P" whose size says `size` and whose sub-menu holds the given records.
  auto popup = [](int size, int count, const Record& items) {
    // The header takes 20 bytes: size, type 1, text length, "P" with its terminator, and the item
    // count. The size is the caller's, so it can contradict the items that follow.
    Record r;
    r.Int(size).Int(1).Int(2).Int('P').Int(count);
    r.bytes.insert(r.bytes.end(), items.bytes.begin(), items.bytes.end());
    return r;
  };
  Record bigText;
  // The size is true here (8 for size and type, 4 for the length, 20,002 of text, 8 for the rest),
  // so only the text limit can stop the reader. The good record C behind it must not appear.
  bigText.Int(3).Command('A', 1).Int(8 + 4 + 2 * 10001 + 8).Int(0).Int(10001);
  for (int i = 0; i < 10001; ++i) bigText.bytes.insert(bigText.bytes.end(), {'x', 0});
  bigText.Int(2).Int(0).Command('C', 3);
  Record exactText;
  exactText.Int(1).Int(8 + 4 + 2 * 10000 + 8).Int(0).Int(10000);
  for (int i = 0; i < 9999; ++i) exactText.bytes.insert(exactText.bytes.end(), {'y', 0});
  exactText.bytes.insert(exactText.bytes.end(), {0, 0});
  exactText.Int(2).Int(0);
  std::vector<Case> cases = {
      {"size 0", Record().Int(3).Command('A', 1).Command('B', 2, 0).Command('C', 3), {u"A"}},
      {"negative size", Record().Int(3).Command('A', 1).Command('B', 2, -24).Command('C', 3), {u"A"}},
      {"size below what was read", Record().Int(2).Command('A', 1).Command('B', 2, 12), {u"A"}},
      {"size past the file", Record().Int(2).Command('A', 1).Command('B', 2, 4096), {u"A"}},
      {"item past its pop-up", [&] {
         // The pop-up claims 48 bytes: its 20-byte header, item a with 24, and 4 bytes of item b.
         // Item b therefore crosses the pop-up's end, which ends the outer menu as well, so Z is
         // not read.
         Record r;
         r.Int(2);
         Record inner = popup(8 + 12 + 4 + 24, 2, Record().Command('a', 5).Command('b', 6));
         r.bytes.insert(r.bytes.end(), inner.bytes.begin(), inner.bytes.end());
         return r.Command('Z', 7);
       }(), {u"P", u">a"}},
      {"text over 10,000 units", bigText, {u"A"}},
      {"count past the records", Record().Int(1000000).Command('A', 1).Separator(), {u"A", u"-"}},
      {"short read", Record().Int(2).Command('A', 1).Int(24).Int(0), {u"A"}},
      {"negative count", Record().Int(-5).Command('A', 1), {}},
      {"extra data behind an item", Record().Int(2).Command('A', 1, 28).Int(99).Command('B', 2), {u"A", u"B"}},
  };
  for (const Case& c : cases) {
    bool whole = true;
    EXPECT_EQ(ReadLabels(c.record.bytes, &whole), c.labels) << c.what;
    // The reader reports failure for every other case, even though it keeps the items before the
    // fault. A negative count is simply an empty menu, and the 4 bytes behind A are covered by its
    // size of 28, so reading goes on at B.
    const bool expectWhole = std::string(c.what) == "extra data behind an item" ||
                             std::string(c.what) == "negative count";
    EXPECT_EQ(whole, expectWhole) << c.what;
  }
  bool whole = false;
  const std::vector<std::u16string> labels = ReadLabels(exactText.bytes, &whole);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].size(), 9999u) << "10,000 units with the terminator are read whole";
  EXPECT_TRUE(whole);
}

TEST(MenuRecordFaults, NestingStopsAtItsDepthLimit) {
  // 1000 pop-ups, each holding the next: the sizes are true, the depth is not acceptable.
  const int depth = 1000;
  Record innermost;
  innermost.Int(0);
  std::vector<unsigned char> body = innermost.bytes;
  // Builds from the inside out: each round puts a count of 1 and a pop-up header in front of the
  // menu so far. The size is 16 bytes of size, type, length and text plus the body, which starts
  // with its own count.
  for (int i = 0; i < depth; ++i) {
    Record r;
    r.Int(1).Int(static_cast<int32_t>(16 + body.size())).Int(1).Int(2).Int('P');
    r.bytes.insert(r.bytes.end(), body.begin(), body.end());
    body = r.bytes;
  }
  FILE* file = fmemopen(body.data(), body.size(), "rb");
  ZARMenu menu;
  EXPECT_FALSE(menu.ReadMenuFromResource(file));
  std::fclose(file);
  int levelsRead = 0;
  // The walk ends at the first menu without items, so the deepest pop-up read must still have a
  // sub-menu, an empty one.
  for (ZARMenu* m = &menu; m->GetItemCount() > 0; m = m->GetSubMenu(0)) ++levelsRead;
  EXPECT_EQ(levelsRead, ZARMenu::kMaxDepth);
}

TEST_F(MenuFile, ShortcutTextsNameTheAcceleratorsKeys) {
  ZARMenu menu;
  const std::pair<int, const char16_t*> expected[] = {
      {101, u"Ctrl+O"}, {102, u"Ctrl+S"},      {103, u"Ctrl+Shift+S"}, {504, u"Alt+Delete"},
      {401, u"F1"},     {301, u"Pause"},       {201, u"Ctrl+;"},       {202, u"Shift+F24"},
      {503, u"Key 166"}, {81, u"Ctrl+1"},      {700, u"kept"},
  };
  // Each item starts with the shortcut "kept". Only command 700 has no accelerator and may keep
  // it.
  for (const auto& [command, text] : expected) menu.AddItem(command, W(u"x\akept"), 0);
  menu.AddPopup(W(u"sub"))->AddItem(102, W(u"y"), 0);
  menu.AddAccelerators();
  for (const auto& [command, text] : expected)
    EXPECT_EQ(U(menu.GetMenuItemShortcut(command)), text) << command;
  // The pop-up's index equals the number of entries because each entry adds exactly one item.
  // Command 80 in the table would add twenty and shift it.
  EXPECT_EQ(U(menu.GetSubMenu(static_cast<int>(std::size(expected)))->GetItem(0)->m_strShortcut),
            u"Ctrl+S");
  // The named keys come from the string file; the modifiers in the order Ctrl, Shift, Alt.
  EXPECT_EQ(U(TMenuItem::AcceleratorText(13, 0x1C)), u"Ctrl+Shift+Alt+Enter");
  EXPECT_EQ(U(TMenuItem::KeyName(100)), u"Num 4");
  EXPECT_EQ(U(TMenuItem::KeyName(38)), u"Up");
}

TEST_F(MenuFile, AcceleratorsMatchTheirModifiersExactly) {
  auto find = [&](int key, int modifiers) {
    // The file is opened afresh for each lookup and closed here, by the caller.
    FILE* file = app().GetAcceleratorResources();
    int command = 0;
    const bool found = TAcceleratorFile::FindKey(file, key, modifiers, &command);
    std::fclose(file);
    return found ? command : 0;
  };
  EXPECT_EQ(find('S', TAcceleratorFile::kCtrl), 102);
  EXPECT_EQ(find('S', TAcceleratorFile::kCtrl | TAcceleratorFile::kShift), 103);
  EXPECT_EQ(find('S', 0), 0);
  // A modifier too many is a mismatch, just like one too few.
  EXPECT_EQ(find('S', TAcceleratorFile::kCtrl | TAcceleratorFile::kAlt), 0);
  EXPECT_EQ(find(0x70, 0), 401);
  EXPECT_EQ(find(0x70, TAcceleratorFile::kShift), 0);
  int key = 0, modifiers = 0;
  EXPECT_TRUE(app().GetAcceleratorFromCommandID(103, &key, &modifiers));
  EXPECT_EQ(key, 'S');
  // 0x0C holds the Ctrl bit 8 and the Shift bit 4.
  EXPECT_EQ(modifiers, 0x0C);
  EXPECT_FALSE(app().GetAcceleratorFromCommandID(999, &key, &modifiers));
  // A count past the records fails at the end of the file; a negative count holds nothing.
  for (int32_t count : {5, -1}) {
    // The count sits behind 256 bytes, followed by a single 12-byte record with its key at offset
    // 0 and its command at offset 8. All else stays zero, so the record matches a key pressed
    // without modifiers.
    std::vector<unsigned char> bytes(256 + 4 + 12, 0);
    std::memcpy(&bytes[256], &count, 4);
    bytes[260] = 'A';
    bytes[268] = 9;
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    int command = 0;
    // With a count of 5 the one real record is found before the data runs out. Looking for 'B'
    // reads on, meets the end of the file and must give up.
    EXPECT_EQ(TAcceleratorFile::FindKey(file, 'A', 0, &command), count == 5) << count;
    EXPECT_FALSE(TAcceleratorFile::FindKey(file, 'B', 0, &command)) << count;
    std::fclose(file);
  }
}

TEST_F(MenuFile, MnemonicsAnswerTheMenuCharacterWithoutCase) {
  ZARMenu bar(1, nullptr);
  ZARMenu* file = bar.GetSubMenu(0);
  // The result has the form of a WM_MENUCHAR answer: the item's index in the low word and 2,
  // MNC_EXECUTE, in the high word. No match gives 0.
  EXPECT_EQ(file->FindShortcut('a'), MAKELONG(2, 2));  // Save &As
  EXPECT_EQ(file->FindShortcut('A'), MAKELONG(2, 2));
  EXPECT_EQ(file->FindShortcut('x'), MAKELONG(25, 2));  // past the separators
  EXPECT_EQ(file->FindShortcut('q'), 0);
  EXPECT_EQ(bar.FindShortcut('h'), MAKELONG(2, 2));
}

TEST_F(MenuFile, ItemSizesFollowTheFontAndTheKindOfItem) {
  const ZARFont* font = app().GetFont(0);
  // With a font of no height the comparisons below could hold without proving anything.
  ASSERT_GT(font->GetFontHeight(), 0);
  const int h = font->GetFontHeight() + 4;
  ZARMenu bar(1, nullptr);
  // Must run before Save is measured, because its width includes the text Ctrl+S taken from the
  // accelerators.
  bar.AddAccelerators();
  ZARSize size(0, 0);
  bar.GetItem(0)->GetItemSize(&size);  // a bar title
  EXPECT_EQ(size.cx, font->GetStringWidth(W(u"File")) + 11);
  EXPECT_EQ(size.cy, h);
  ZARMenu* file = bar.GetSubMenu(0);
  file->GetItem(1)->GetItemSize(&size);  // Save, with Ctrl+S
  // An item in a pop-up adds 29 to its text's width, and a shortcut adds its own width plus 10. A
  // bar title adds only 11.
  EXPECT_EQ(size.cx, font->GetStringWidth(W(u"Save")) + 29 + font->GetStringWidth(W(u"Ctrl+S")) + 10);
  file->GetItem(3)->GetItemSize(&size);
  EXPECT_EQ(size, ZARSize(15, 8));
  bar.GetSubMenu(1)->GetItem(3)->GetItemSize(&size);  // More: a pop-up inside a pop-up
  EXPECT_EQ(size.cx, font->GetStringWidth(W(u"More")) + 29);
}

TEST_F(MenuFile, RecentFileEntriesShowTheListAndHideWhenEmpty) {
  ZARMRUFiles* list = app().GetMRUFiles();
  // Each removal moves the next file to index 0, so twenty of them, one for each entry from 80 to
  // 99, empty the list.
  for (int i = 0; i < 20; ++i) list->RemoveFromMRUFiles(0);
  ZARMenu menu;
  menu.AddItem(80, W(u"Recent files"), 0);
  ZARSize size(0, 0);
  menu.GetItem(0)->GetItemSize(&size);
  EXPECT_GT(size.cy, 0) << "without files, entry 80 shows its own text";
  EXPECT_EQ(U(menu.GetItem(0)->GetDisplayText()), u"Recent files");
  menu.GetItem(1)->GetItemSize(&size);
  // A height of 0 is what hides an entry; the item itself stays in the menu and keeps its index.
  EXPECT_EQ(size.cy, 0);
  app().AddToMRUFiles(W(u"/tmp/b.txt"));
  app().AddToMRUFiles(W(u"/tmp/a.txt"));
  // The menu was built before the files were added, so the text has to be looked up in the list
  // when asked for, not stored in the item.
  EXPECT_EQ(U(menu.GetItem(0)->GetDisplayText()), U(list->GetMRUItemLabel(0)));
  EXPECT_EQ(U(menu.GetItem(1)->GetDisplayText()), U(list->GetMRUItemLabel(1)));
  menu.GetItem(1)->GetItemSize(&size);
  EXPECT_GT(size.cy, 0);
  menu.GetItem(2)->GetItemSize(&size);
  EXPECT_EQ(size.cy, 0);
  for (int i = 0; i < 20; ++i) list->RemoveFromMRUFiles(0);
}

TEST_F(MenuFile, TheMenuCommandUpdateObjectWritesIntoItsItem) {
  ZARMenu bar(1, nullptr);
  ZARMenu* holder = nullptr;
  const int index = bar.FindItemIndex(202, &holder);
  // `index` counts within `holder`, so the object needs that menu as well as the bar.
  ZARMenuCmdUI ui(202, nullptr, index, &bar, holder);
  EXPECT_TRUE(ui.IsEnabled());
  EXPECT_EQ(ui.IsChecked(), 1);
  EXPECT_EQ(U(ui.GetText()), u"Word wrap");
  ui.SetCheck(2);
  // The object remembers the value 2, but its item is checked for 1 alone and loses the check it
  // had from the menu file.
  EXPECT_FALSE(bar.IsMenuItemChecked(202)) << "only 1 checks";
  EXPECT_EQ(ui.IsChecked(), 2);
  ui.SetCheck(1);
  EXPECT_TRUE(bar.IsMenuItemChecked(202));
  ui.Enable(false);
  EXPECT_FALSE(bar.IsMenuItemEnabled(202));
  // The text goes through the label syntax, so one call sets the label, the mnemonic and the
  // shortcut.
  ui.SetText(W(u"&Wrap\aCtrl+W"));
  EXPECT_EQ(U(bar.GetMenuItemText(202)), u"Wrap");
  EXPECT_EQ(U(bar.GetMenuItemShortcut(202)), u"Ctrl+W");
  // `holder` is still the Edit pop-up, whose item 0 is command 201, greyed in the menu file.
  ZARMenuCmdUI undo(201, nullptr, 0, &bar, holder);
  EXPECT_FALSE(undo.IsEnabled());
  // Its probe asks for a command only.
  MenuHost host;
  host.handled = {202};
  EXPECT_TRUE(ui.FindCommandHandler(&host));
  EXPECT_FALSE(undo.FindCommandHandler(&host));
  // Each search sends one probe, and its code is kCommand: the host answers true for that code
  // alone, as it did for 202.
  EXPECT_EQ(host.probes, (std::vector<int>{2, 2}));
  // The links give the states of a menu object and the neutral ones of others.
  bool enabled = true;
  int checked = 0;
  zar::links::GetMenuCmdUIState(&undo, &enabled, &checked);
  EXPECT_FALSE(enabled);
  ZARCmdUI plain(1, nullptr);
  zar::links::GetMenuCmdUIState(&plain, &enabled, &checked);
  // `enabled` was false from the call before, so the neutral state is really written, not just
  // left in place.
  EXPECT_TRUE(enabled);
  EXPECT_EQ(zar::links::NewMenuCmdUI(&bar, 999, nullptr), nullptr);
  // The search covers nested pop-ups: 301 lies in More, inside Edit. A command that is nowhere in
  // the bar gives null instead of an object.
  EXPECT_NE(zar::links::NewMenuCmdUI(&bar, 301, nullptr), nullptr);
}

}  // namespace
}  // namespace zar::menutest
