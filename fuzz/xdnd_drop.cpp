// Another program's drop (X11: XDND) as the target side reads it: any bytes under any of the
// types such a program names, proposing any action, dropped on a registered drop target or on a
// window that accepts dropped files. The file list is decoded into local paths only, the text
// into terminated text blocks read within their size, a registered format's bytes handed over
// whole; each block the target receives is freed once (the sanitizers watch).
//
// Input: byte 0 chooses the types offered (bits 0-4), where the drop lands (bit 5: on the target
// or beside it) and the action proposed (bits 6-7); the rest is the data of every type.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ForeignDropData.h"
#include "platform/core/InputSink.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/clipboard.h"
#include "platform/win/codepage.h"
#include "platform/win/constants.h"
#include "platform/win/kernel.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"

namespace {

const char* const kTypes[] = {"text/uri-list", "text/plain;charset=utf-8", "UTF8_STRING",
                              "text/plain", "application/x-zar-fuzz"};

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "xdnd_drop: %s\n", what);
  std::abort();
}

// A block as the target reads it: no more than its size.
std::string Read(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  const void* p = GlobalLock(block);
  if (!p) return std::string();
  std::string bytes(static_cast<const char*>(p), size);
  GlobalUnlock(block);
  return bytes;
}

UINT FuzzFormat() {
  static const UINT format = RegisterClipboardFormatA("application/x-zar-fuzz");
  return format;
}

// Takes every format it is offered and checks what it gets.
class CheckingTarget : public IDropTarget {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY | DROPEFFECT_MOVE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY | DROPEFFECT_MOVE;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    for (UINT format : {static_cast<UINT>(CF_UNICODETEXT), static_cast<UINT>(CF_TEXT), FuzzFormat()}) {
      FORMATETC f{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      if (data->QueryGetData(&f) != S_OK) continue;
      STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
      if (data->GetData(&f, &medium) != S_OK) continue;
      const std::string bytes = Read(medium.hGlobal);
      if (format == CF_UNICODETEXT && (bytes.size() < 2 || bytes.size() % 2 ||
                                       bytes[bytes.size() - 1] || bytes[bytes.size() - 2]))
        Broken("a text block without its terminating zero");
      if (format == CF_TEXT && (bytes.empty() || bytes.back() != 0))
        Broken("an 8-bit text block without its terminating zero");
      if (format == FuzzFormat() && bytes != expected) Broken("a registered format's bytes changed");
      ReleaseStgMedium(&medium);
    }
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  std::string expected;
  ULONG refs = 0;
};

LRESULT FilesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DROPFILES) {
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count == 0 || count > zar::core::kMostDroppedFiles) Broken("a file count out of bounds");
    for (UINT i = 0; i < count; ++i) {
      char path[8];  // short on purpose: a long name is cut, never overrun
      const UINT n = DragQueryFileA(drop, i, path, sizeof path);
      if (n >= sizeof path || path[n] != 0) Broken("a path not cut to its buffer");
      if (path[0] != '/') Broken("a dropped path that is not absolute");
    }
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct Bench {
  zar::headless::HeadlessDriver* driver = nullptr;
  HWND top = nullptr;
  HWND child = nullptr;
  CheckingTarget target;
};

Bench& Setup() {
  static Bench* bench = [] {
    auto* b = new Bench;
    auto driver = std::make_unique<zar::headless::HeadlessDriver>();
    b->driver = driver.get();
    zar::platform::InstallDriver(std::move(driver));
    WNDCLASSA wc{};
    wc.lpfnWndProc = FilesProc;
    wc.lpszClassName = "XdndFuzz";
    RegisterClassA(&wc);
    b->top = CreateWindowExA(WS_EX_ACCEPTFILES, "XdndFuzz", "", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                             100, nullptr, nullptr, nullptr, nullptr);
    b->child = CreateWindowExA(0, "XdndFuzz", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, b->top,
                               nullptr, nullptr, nullptr);
    RegisterDragDrop(b->child, &b->target);
    FuzzFormat();
    return b;
  }();
  return *bench;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Bench& b = Setup();
  const uint8_t choice = data[0];
  const std::vector<uint8_t> bytes(data + 1, data + size);

  // The decoders on their own.
  for (const std::string& path : zar::core::DecodeUriList(bytes.data(), bytes.size(), "box")) {
    std::u16string wide;
    if (path.empty() || path[0] != '/' || path.size() > zar::core::kLongestDroppedPath ||
        path.find('\0') != std::string::npos ||
        !zar::win::Utf8ToUtf16Strict(path.data(), path.size(), &wide))
      Broken("a decoded path breaks its rules");
  }
  if (zar::core::DropTextToUtf16(bytes.data(), bytes.size()).size() > bytes.size())
    Broken("text longer than its bytes");

  // The whole drop, as the driver reports one.
  std::vector<std::string> types;
  std::map<std::string, std::vector<uint8_t>> offered;
  for (int i = 0; i < 5; ++i)
    if (choice & (1 << i)) {
      types.push_back(kTypes[i]);
      offered[kTypes[i]] = bytes;
    }
  b.target.expected.assign(bytes.begin(), bytes.end());
  b.driver->SetForeignDropData(offered);
  const auto id = static_cast<zar::platform::NativeWindowId>(reinterpret_cast<uintptr_t>(b.top));
  const uint32_t actions[] = {zar::platform::DropCopy, zar::platform::DropMove,
                              zar::platform::DropLink, zar::platform::DropNone};
  zar::core::InputForeignDragEnter(id, types);
  const int x = (choice & 0x20) ? 50 : 150;
  if (zar::core::InputForeignDragPosition(id, x, 50, actions[choice >> 6]) &
      ~static_cast<uint32_t>(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK))
    Broken("an action outside the known ones");
  zar::core::InputForeignDrop(id);
  Pump();
  if (b.target.refs != 1) Broken("the target's references are not given back");
  return 0;
}
