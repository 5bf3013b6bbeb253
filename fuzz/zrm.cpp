// The menu file (.zrm): every menu number of a damaged file is read into a library menu, whose
// shortcut texts, mnemonics and copies are asked for, and built into a real window's menu bar on
// the headless driver, measured and painted; no read goes outside the file, and every item of a
// menu read from it belongs to that menu.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzResourceSet.h"
#include "menu/ZARMenu.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace {

using zar::fuzz::Broken;

std::string g_menus;
ZARWnd* g_window = nullptr;

constexpr size_t kMaxMenus = 64;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Every item names its menu as its owner, and every sub-menu its parent; the depth is bounded.
int Check(ZARMenu* menu, int depth) {
  if (depth > ZARMenu::kMaxDepth) Broken("pop-ups nest deeper than the limit");
  int count = 0;
  for (int i = 0; i < menu->GetItemCount(); ++i) {
    const TMenuItem* item = menu->GetItem(i);
    if (item->m_pOwner != menu) Broken("an item of another menu");
    ++count;
    if (item->IsPopup()) {
      if (!item->m_pSubMenu || item->m_pSubMenu->GetParentMenu() != menu) Broken("a stray sub-menu");
      count += Check(item->m_pSubMenu, depth + 1);
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_menus = zar::fuzz::OpenPrivateSet("zrm_set", ".zrm");
  g_window = zar::fuzz::MakeMenuWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_menus.c_str(), "wb");
  if (!file) Broken("the menu file cannot be written");
  if (size && std::fwrite(data, 1, size, file) != size) Broken("the menu file is short");
  std::fclose(file);
  size_t tried = 0;
  for (size_t entry = 256; tried < kMaxMenus && entry + 4 <= size + 4; entry += 4, ++tried) {
    const int number = static_cast<int>((entry - 256) / 4);
    if (entry + 4 <= size && U32(data + entry) == 0xFFFFFFFFu) continue;
    ZARMenu* menu = new ZARMenu(number, nullptr);
    // An item record is at least 8 bytes; the recent-file command brings 19 more with it.
    if (static_cast<size_t>(Check(menu, 0)) > (size / 8) * 20) Broken("more items than records");
    ZARMenu copy(*menu);
    if (Check(&copy, 0) != Check(menu, 0)) Broken("a copy with other items");
    for (unsigned ch = 'a'; ch <= 'z'; ch += 5) menu->FindShortcut(ch);
    zar::fuzz::ShowAsMenuBar(g_window, menu);  // shortcut texts, the bar built and painted
  }
  return 0;
}
