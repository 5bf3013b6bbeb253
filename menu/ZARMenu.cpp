// ZARMenu: the tree of items, reading it from the menu file, and showing it through the
// platform's menus (menu bar, pop-up), with the command updates and mnemonics that go with it.
#include "menu/ZARMenu.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "app/ZARApplication.h"
#include "foundation/LittleEndian_internal.h"
#include "menu/ZARMenuCmdUI.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/constants.h"
#include "platform/win/menu.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

using zar::ReadInt32;

// Null when there is no application object or it is of another class; callers test for that.
ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The file's header length in bytes. A table of 4-byte record offsets follows it, indexed by menu
// identifier.
constexpr long kTableStart = 256;
constexpr int kItemHead = 8;  // an item record's size and type
// These values are compared with the type field read from the file, so they must keep their
// numbers.
enum EItemType { kCommandItem = 0, kPopupItem = 1, kSeparatorItem = 2 };

// Leaves the stream at its end, so a caller has to seek before it reads on. A failure gives -1.
long FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

// A text of `units` units (terminator included) that must end by `limit`; the units up to
// the first 0.
bool ReadText(FILE* file, int units, long limit, ZARString* text) {
  if (units < 0 || units > ZARMenu::kMaxTextUnits) return false;
  const long at = std::ftell(file);
  // Checked before anything is allocated or read. An odd byte does not count: with 9 bytes left, 9
  // / 2 = 4, so a text of 5 units is refused.
  if (at < 0 || (limit - at) / 2 < units) return false;
  std::unique_ptr<unsigned short[]> buffer(new unsigned short[static_cast<size_t>(units) + 1]);
  for (int i = 0; i < units; ++i) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, file) != 2) return false;
    // Units are stored low byte first: the bytes 0x41 0x00 give 0x0041 whatever the host's byte
    // order.
    buffer[i] = static_cast<unsigned short>(b[0] | b[1] << 8);
  }
  // The buffer has one unit more than the text, so a text stored without its terminator still ends
  // here.
  buffer[units] = 0;
  *text = ZARString(buffer.get());
  return true;
}

// Folds only A to Z ('F', 0x46, becomes 'f', 0x66); other letters have to match exactly.
unsigned short FoldCase(unsigned ch) {
  return static_cast<unsigned short>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
}

}  // namespace

ZARMenu::ZARMenu(ZARMenu* parent) : m_pParentMenu(parent) { m_items.SetSize(0, 1); }

// Follows the identifier to its table entry, and the entry's offset to the record. The delegated
// constructor has finished by then, so an early return leaves a valid empty menu, and an exception
// while reading still runs the destructor, which frees the items added so far.
ZARMenu::ZARMenu(int id, ZARMenu* parent) : ZARMenu(parent) {
  ZARApplication* app = App();
  std::unique_ptr<FILE, FileCloser> file(app ? app->GetMenuResources() : nullptr);
  if (!file || id < 0) return;
  const long size = FileSize(file.get());
  // Identifier 3 has its entry at 256 + 12 = 268. The sum is 64 bits wide because 4 * id can
  // exceed a 32-bit long; once entry + 4 is known to fit in the file, the cast below loses
  // nothing.
  const long long entry = kTableStart + 4LL * id;
  int offset = 0;
  if (size < 0 || entry + 4 > size || std::fseek(file.get(), static_cast<long>(entry), SEEK_SET) != 0 ||
      !ReadInt32(file.get(), &offset))
    return;
  // A record lies behind the header; -1 (or anything outside the file) is no menu.
  if (offset < kTableStart || offset >= size || std::fseek(file.get(), offset, SEEK_SET) != 0)
    return;
  // Set before reading, so a record that breaks off halfway still counts as found.
  m_bFromResource = true;
  ReadItems(file.get(), size, 0);
}

ZARMenu::~ZARMenu() {
  // The platform menu goes first, because its item data points at the items that Clear deletes.
  DestroyWindowsMenu();
  Clear();
}

ZARMenu::ZARMenu(const ZARMenu& other) : ZARMenu(other.m_pParentMenu) { CopyFrom(other); }

ZARMenu& ZARMenu::operator=(const ZARMenu& other) {
  // Without this test, Clear would delete the very items that are to be copied.
  if (this == &other) return *this;
  DestroyWindowsMenu();
  Clear();
  m_pParentMenu = other.m_pParentMenu;
  CopyFrom(other);
  return *this;
}

// Appends to the items, so both callers come here with an empty list. The platform handle is not
// copied, as one menu must not destroy another's.
void ZARMenu::CopyFrom(const ZARMenu& other) {
  m_pParentWindow = other.m_pParentWindow;
  m_bFromResource = other.m_bFromResource;
  for (int i = 0; i < other.m_items.GetSize(); ++i) {
    std::unique_ptr<TMenuItem> item(new TMenuItem(*other.m_items[i]));
    item->m_pOwner = this;
    // Two menus holding the same sub-menu would both delete it in Clear.
    item->m_pSubMenu = nullptr;
    if (other.m_items[i]->m_pSubMenu) {
      item->m_pSubMenu = new ZARMenu(*other.m_items[i]->m_pSubMenu);
      // The copy constructor took over the original's parent, which is the menu being copied from;
      // the new sub-menu belongs under this one.
      item->m_pSubMenu->m_pParentMenu = this;
    }
    m_items.Add(item.get());
    // Ownership passes to the list only once Add has returned; if Add throws, the item is still
    // freed.
    item.release();
  }
}

void ZARMenu::Clear() {
  while (m_items.GetSize() > 0) {
    TMenuItem* item = m_items[m_items.GetSize() - 1];
    // Taken out of the list before it is deleted, so the list never holds a dangling pointer.
    m_items.RemoveAt(m_items.GetSize() - 1);
    delete item->m_pSubMenu;
    delete item;
  }
}

// Reading.

bool ZARMenu::ReadMenuFromResource(FILE* file) {
  if (!file) return false;
  // FileSize moves the stream to the end, so the position is noted here and restored below.
  const long at = std::ftell(file);
  const long size = FileSize(file);
  if (at < 0 || size < 0 || std::fseek(file, at, SEEK_SET) != 0) return false;
  return ReadItems(file, size, 0);
}

// A count of zero or less reads as an empty menu and succeeds. A count that is too large does no
// harm: each item needs at least 8 bytes, so with 100 bytes left the 13th item fails at the
// latest.
bool ZARMenu::ReadItems(FILE* file, long limit, int depth) {
  int count = 0;
  const long at = std::ftell(file);
  if (at < 0 || limit - at < 4 || !ReadInt32(file, &count)) return false;
  for (int i = 0; i < count; ++i)
    if (!ReadItem(file, limit, depth)) return false;
  return true;
}

bool ZARMenu::ReadItem(FILE* file, long limit, int depth) {
  const long start = std::ftell(file);
  int size = 0, type = 0;
  if (start < 0 || limit - start < kItemHead || !ReadInt32(file, &size) || !ReadInt32(file, &type))
    return false;
  // The item's end lies behind what was read of it and inside the record that holds it.
  if (size < kItemHead || size > limit - start) return false;
  // Cannot overflow: size was compared with limit - start, so the end is at most limit.
  const long end = start + size;
  int units = 0;
  ZARString text;
  switch (type) {
    // After the head come the unit count, the text, the command and the flags. A four-letter label
    // with its terminator therefore takes at least 8 + 4 + 10 + 8 = 30 bytes.
    case kCommandItem: {
      int command = 0, flags = 0;
      if (!ReadInt32(file, &units) || !ReadText(file, units, end, &text) ||
          end - std::ftell(file) < 8 || !ReadInt32(file, &command) || !ReadInt32(file, &flags))
        return false;
      // The menu-bar end flag is the library's own, set when the platform menu is built.
      // As AddItem: the first recent-file command brings the other 19 behind it.
      AddItem(command, text, static_cast<int>(static_cast<unsigned>(flags) & ~TMenuItem::kMenuBarEnd));
      break;
    }
    case kPopupItem: {
      // The outermost menu has depth 0, so a pop-up found at depth 31 is still read and one at
      // depth 32 ends the reading. This bounds the recursion, whatever the file nests.
      if (depth + 1 > kMaxDepth || !ReadInt32(file, &units) || !ReadText(file, units, end, &text))
        return false;
      // The sub-menu is attached before it is read, so its partial contents already have an owner
      // if reading stops.
      ZARMenu* sub = AddPopup(text);
      // A sub-menu cut short keeps what it read, and ends this menu too.
      if (!sub->ReadItems(file, end, depth + 1)) return false;
      break;
    }
    case kSeparatorItem:
      AddSeparator();
      break;
    default:
      break;  // unknown types are skipped by their size
  }
  // Going to the stated end, not to where reading stopped, skips extra bytes in the record and
  // puts the stream at the next item.
  return std::fseek(file, end, SEEK_SET) == 0;
}

// Items.

void ZARMenu::AddItemAt(int index, int command, const unsigned short* text, int flags) {
  std::unique_ptr<TMenuItem> item(new TMenuItem(static_cast<unsigned>(flags), text, this, command));
  // Out-of-range positions are clamped: with 3 items, -5 inserts at the front and 9 appends.
  if (index < 0) index = 0;
  if (index > m_items.GetSize()) index = m_items.GetSize();
  m_items.InsertAt(index, item.get());
  item.release();
}

void ZARMenu::AddItem(int command, const unsigned short* text, int flags) {
  AddItemAt(m_items.GetSize(), command, text, flags);
  if (command != kFirstRecentFile) return;
  // The size is taken anew each time, so 81 to 99 follow 80 in ascending order.
  for (int next = kFirstRecentFile + 1; next <= kLastRecentFile; ++next)
    AddItemAt(m_items.GetSize(), next, nullptr, flags);
}

bool ZARMenu::InsertItem(int command, const unsigned short* text, int flags, int after) {
  ZARMenu* holder = nullptr;
  const int index = FindItemIndex(after, &holder);
  if (index < 0) return false;
  // The index counts within holder, which may be a sub-menu, so the insertion must go there and
  // not into this menu.
  holder->AddItemAt(index + 1, command, text, flags);
  return true;
}

void ZARMenu::AddSeparator() {
  std::unique_ptr<TMenuItem> item(new TMenuItem());
  // The command stays 0, but a search for command 0 passes separators by, since they are not menu
  // items.
  item->m_nFlags = TMenuItem::kOwnerDrawn | TMenuItem::kSeparator;
  item->m_pOwner = this;
  m_items.Add(item.get());
  item.release();
}

// The returned sub-menu is for filling only: it belongs to this menu through the new item, and the
// caller must not delete it.
ZARMenu* ZARMenu::AddPopup(const unsigned short* text) {
  std::unique_ptr<TMenuItem> item(new TMenuItem());
  item->m_nFlags = TMenuItem::kOwnerDrawn | TMenuItem::kPopup;
  item->m_pOwner = this;
  item->SetMenuItemText(text);
  std::unique_ptr<ZARMenu> sub(new ZARMenu(this));
  item->m_pSubMenu = sub.get();
  m_items.Add(item.get());
  item.release();
  return sub.release();
}

bool ZARMenu::DestroyItem(int command) {
  ZARMenu* holder = nullptr;
  const int index = FindItemIndex(command, &holder);
  if (index < 0) return false;
  TMenuItem* item = holder->m_items[index];
  holder->m_items.RemoveAt(index);
  // The search finds only command items, so there is no sub-menu to delete along with it.
  delete item;
  return true;
}

// The index means nothing without holder. In a menu of a pop-up (commands 10, 11) followed by
// command 20, both 11 and 20 give index 1, the first with the sub-menu as holder and the second
// with this menu. If a command occurs twice, the first in this order is found.
int ZARMenu::FindItemIndex(int command, ZARMenu** holder) {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    TMenuItem* item = m_items[i];
    if (item->IsPopup()) {
      if (!item->m_pSubMenu) continue;
      const int found = item->m_pSubMenu->FindItemIndex(command, holder);
      if (found >= 0) return found;
    } else if (item->IsMenuItem() && item->m_nCommand == command) {
      if (holder) *holder = this;
      return i;
    }
  }
  if (holder) *holder = nullptr;
  return -1;
}

TMenuItem* ZARMenu::GetMenuItem(int command) {
  ZARMenu* holder = nullptr;
  const int index = FindItemIndex(command, &holder);
  return index < 0 ? nullptr : holder->m_items[index];
}

TMenuItem* ZARMenu::GetItem(int index) const {
  return index >= 0 && index < m_items.GetSize() ? m_items[index] : nullptr;
}

void ZARMenu::SetMenuItemText(int command, const unsigned short* text) {
  if (TMenuItem* item = GetMenuItem(command)) item->SetMenuItemText(text);
}

ZARString ZARMenu::GetMenuItemText(int command) {
  TMenuItem* item = GetMenuItem(command);
  return item ? item->m_strText : ZARString();
}

ZARString ZARMenu::GetMenuItemShortcut(int command) {
  TMenuItem* item = GetMenuItem(command);
  return item ? item->m_strShortcut : ZARString();
}

void ZARMenu::EnableMenuItem(int command, bool enable) {
  TMenuItem* item = GetMenuItem(command);
  if (!item) return;
  if (enable)
    item->m_nFlags &= ~TMenuItem::kGreyed;
  else
    item->m_nFlags |= TMenuItem::kGreyed;
}

bool ZARMenu::IsMenuItemEnabled(int command) {
  TMenuItem* item = GetMenuItem(command);
  // An unknown command counts as not enabled, just as it counts as not checked below.
  return item && (item->m_nFlags & TMenuItem::kGreyed) == 0;
}

void ZARMenu::CheckMenuItem(int command, bool check) {
  TMenuItem* item = GetMenuItem(command);
  if (!item) return;
  if (check)
    item->m_nFlags |= TMenuItem::kChecked;
  else
    item->m_nFlags &= ~TMenuItem::kChecked;
}

bool ZARMenu::IsMenuItemChecked(int command) {
  TMenuItem* item = GetMenuItem(command);
  return item && (item->m_nFlags & TMenuItem::kChecked) != 0;
}

ZARMenu* ZARMenu::GetSubMenu(int index) const {
  const TMenuItem* item = GetItem(index);
  return item && item->IsPopup() ? item->m_pSubMenu : nullptr;
}

void ZARMenu::AddAccelerators() {
  for (int i = 0; i < m_items.GetSize(); ++i) m_items[i]->AddAccelerators();
}

// The platform menu.

void ZARMenu::DestroyWindowsMenu() {
  if (!m_hMenu) return;
  // The bar is taken off only if the window still exists and still shows this menu. The platform
  // destroys a window's bar along with the window, hence the IsMenu test before the handle is
  // destroyed.
  if (m_hInstalledOn && ::IsWindow(m_hInstalledOn) && ::GetMenu(m_hInstalledOn) == m_hMenu)
    ::SetMenu(m_hInstalledOn, nullptr);
  // Sub-menus go with the menu they were built into; a menu built as a root goes itself.
  if (m_bOwnsWindowsMenu && ::IsMenu(m_hMenu)) ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  m_bOwnsWindowsMenu = false;
}

void ZARMenu::TranslateWindowsPopup(CWnd* wnd, HMENU menu) {
  // For a sub-menu this only forgets the handle of an earlier build. The callers that build a root
  // clear m_hMenu beforehand, so a bar still on show is not destroyed here.
  if (m_hMenu != menu) DestroyWindowsMenu();
  m_pParentWindow = dynamic_cast<ZARWnd*>(wnd);
  m_hMenu = menu;
  const int count = m_items.GetSize();
  for (int i = 0; i < count; ++i) {
    TMenuItem* item = m_items[i];
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    // Only the bar's last pop-up is its end item, whatever the items were before.
    item->m_nFlags &= ~TMenuItem::kMenuBarEnd;
    if (item->IsPopup() && item->m_pSubMenu) {
      const HMENU sub = ::CreatePopupMenu();
      item->m_pSubMenu->TranslateWindowsPopup(wnd, sub);
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = sub;
      info.wID = 0;
      // Needs the last item of a menu without a parent to be a pop-up: of 4 items only index 3 can
      // get the flag, and if that is a command, none does.
      if (i == count - 1 && !m_pParentMenu) item->m_nFlags |= TMenuItem::kMenuBarEnd;
    } else {
      if (item->IsSeparator()) info.fType |= MFT_SEPARATOR;
      // The flags are translated one by one because the values differ: kGreyed is 0x1, while the
      // platform's MFS_GRAYED is 0x3.
      if (item->m_nFlags & TMenuItem::kGreyed) info.fState |= MFS_GRAYED;
      if (item->m_nFlags & TMenuItem::kChecked) info.fState |= MFS_CHECKED;
      info.wID = static_cast<UINT>(item->m_nCommand);
    }
    ::InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
  }
}

bool ZARMenu::SetMenu(ZARWnd* wnd, bool addAccelerators) {
  m_pParentWindow = wnd;
  if (addAccelerators) AddAccelerators();
  // The new bar replaces the old one before the old one goes, so the window never shows a
  // destroyed menu.
  const HMENU old = m_bOwnsWindowsMenu ? m_hMenu : nullptr;
  // Forgotten before the build, or TranslateWindowsPopup would destroy the old bar while it is
  // still installed.
  m_hMenu = nullptr;
  m_bOwnsWindowsMenu = false;
  const HMENU bar = ::CreateMenu();
  TranslateWindowsPopup(wnd, bar);
  m_bOwnsWindowsMenu = true;
  // Without a window the menu is still built and owned, but the result is false.
  const HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
  const BOOL result = hwnd ? ::SetMenu(hwnd, bar) : FALSE;
  if (result) m_hInstalledOn = hwnd;
  if (old && old != bar && ::IsMenu(old)) ::DestroyMenu(old);
  return result != FALSE;
}

int ZARMenu::TrackPopupMenuNoNotify(ZARWnd* wnd, const ZARPoint& screenPoint) {
  m_pParentWindow = wnd;
  // Has to come before the build, which copies the greyed and checked flags into the platform
  // items.
  UpdateMenuCommands(wnd, this);
  const HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
  // A menu that is the window's bar stays the bar: the pop-up is built beside it, and the bar
  // is built again afterwards (its sub-menus now belong to the pop-up).
  const bool isBar = hwnd && m_hMenu && ::GetMenu(hwnd) == m_hMenu;
  if (!isBar) DestroyWindowsMenu();
  const HMENU bar = isBar ? m_hMenu : nullptr;
  m_hMenu = nullptr;
  m_bOwnsWindowsMenu = false;
  const HMENU popup = ::CreatePopupMenu();
  TranslateWindowsPopup(wnd, popup);
  m_bOwnsWindowsMenu = true;
  // TPM_RETURNCMD makes the call wait until the menu closes and return the chosen identifier, 0
  // for none. With TPM_NONOTIFY the platform sends no command message, so routing is left to
  // TrackPopupMenu.
  const int command = static_cast<int>(
      ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screenPoint.x,
                       screenPoint.y, 0, hwnd, nullptr));
  if (ZARApplication* app = App())
    if (ZARStatusBar* status = app->GetStatusBar()) zar::links::ClearHint(status);
  if (isBar) {
    // Handing the old bar back as owned lets SetMenu replace and then destroy it. The pop-up goes
    // last, when the sub-menus already hold handles of the new bar. When there is no bar, the
    // pop-up stays in m_hMenu until the next build or the destructor.
    m_hMenu = bar;
    m_bOwnsWindowsMenu = true;
    SetMenu(wnd, false);
    if (::IsMenu(popup)) ::DestroyMenu(popup);
  }
  return command;
}

int ZARMenu::TrackPopupMenu(ZARWnd* wnd, const ZARPoint& screenPoint) {
  const int command = TrackPopupMenuNoNotify(wnd, screenPoint);
  if (command == 0) return 0;
  // The command climbs from the window through its parents until one handles it. A window that is
  // not a child is still asked, but its parent is not.
  for (ZARWnd* target = wnd; target; target = target->GetParent()) {
    if (target->ProcessZARMessage(ZARMessageMapHelper::kCommand, command, nullptr, true)) break;
    if (!target->IsChildWindow()) break;
  }
  return command;
}

void ZARMenu::UpdateMenuCommands(ZARWnd* wnd, ZARMenu* root) {
  if (!wnd || !root) return;
  // A handler may change the items: each index is checked against the items as they are now.
  for (int i = 0; i < m_items.GetSize(); ++i) {
    TMenuItem* item = m_items[i];
    if (item->IsPopup()) {
      if (item->m_pSubMenu) item->m_pSubMenu->UpdateMenuCommands(wnd, root);
      continue;
    }
    if (!item->IsMenuItem()) continue;
    // The object gets this menu and the index, not the item pointer, so it looks the item up again
    // whenever the handler writes through it.
    ZARMenuCmdUI ui(item->m_nCommand, root->GetParentWindow(), i, root, this);
    // The result is ignored: a command without an update handler keeps the state it had.
    wnd->ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, item->m_nCommand, &ui, true);
  }
}

long ZARMenu::FindShortcut(unsigned character) {
  const unsigned short wanted = FoldCase(character);
  for (int i = 0; i < m_items.GetSize(); ++i) {
    const TMenuItem* item = m_items[i];
    if (item->IsSeparator()) continue;
    const unsigned short ch = item->GetShortcutChar();
    // The low word is the item's position and the high word the action: item 3 gives 0x00020003.
    // Even item 0 gives a nonzero answer, distinct from the 0 for no match.
    if (ch && FoldCase(ch) == wanted) return MAKELONG(i, MNC_EXECUTE);
  }
  return 0;
}
