// The accelerator file (.zra): with a damaged file, every accelerator's command gets a menu item
// whose shortcut text comes from the file, in a menu built into a real window's menu bar on the
// headless driver (measured and painted); the key search runs for every record's key and
// modifiers and for keys no record has. No read goes outside the file, and a key found names a
// record's command.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "app/TAcceleratorFile.h"
#include "fuzz/FuzzResourceSet.h"
#include "menu/ZARMenu.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "window/ZARWnd.h"

namespace {

using zar::fuzz::Broken;

std::string g_accelerators;
zar::fuzz::FuzzApp* g_app = nullptr;
ZARWnd* g_window = nullptr;

constexpr size_t kMaxRecords = 64;

int32_t I32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_accelerators = zar::fuzz::OpenPrivateSet("zra_set", ".zra", &g_app);
  g_window = zar::fuzz::MakeMenuWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_accelerators.c_str(), "wb");
  if (!file) Broken("the accelerator file cannot be written");
  if (size && std::fwrite(data, 1, size, file) != size) Broken("the accelerator file is short");
  std::fclose(file);
  // The records the file really holds, as the input gives them.
  std::set<int32_t> commands;
  ZARMenu* menu = new ZARMenu();
  ZARMenu* popup = menu->AddPopup(reinterpret_cast<const unsigned short*>(u"&Keys"));
  for (size_t n = 0; n < kMaxRecords && 260 + 12 * (n + 1) <= size; ++n) {
    const uint8_t* record = data + 260 + 12 * n;
    const int32_t command = I32(record + 8);
    commands.insert(command);
    popup->AddItem(command, reinterpret_cast<const unsigned short*>(u"x"), 0);
    FILE* f = g_app->GetAcceleratorResources();
    int found = 0;
    if (TAcceleratorFile::FindKey(f, I32(record), I32(record + 4), &found) && !commands.count(found))
      Broken("a key found names no record's command");
    std::fclose(f);
  }
  for (int key : {0, static_cast<int>('S'), 0x70, 0xFFFF}) {
    FILE* f = g_app->GetAcceleratorResources();
    int found = 0;
    TAcceleratorFile::FindKey(f, key, TAcceleratorFile::kCtrl, &found);
    std::fclose(f);
  }
  if (g_app->ProcessAccelerators('S', 0)) Broken("an accelerator ran without a frame window");
  zar::fuzz::ShowAsMenuBar(g_window, menu);  // the shortcut texts from the damaged file
  return 0;
}
