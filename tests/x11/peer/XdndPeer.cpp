// A second program of ours for the XDND tests: a window on the given display at the given place
// whose drop target takes one registered format. It prints "ready" once the window is on the
// server, then the first drop it gets ("drop <bytes in hex> <effect>") and ends; with nothing
// dropped within its time it prints "no drop" and fails.
//   zartest_xdnd_peer DISPLAY X Y WIDTH HEIGHT FORMAT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/driver.h"
#include "platform/win/clipboard.h"
#include "platform/win/kernel.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "platform/win/window.h"
#include "platform/x11/X11Driver.h"

namespace {

class PeerTarget : public IDropTarget {
 public:
  explicit PeerTarget(UINT format) : format_(format) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC f = Format();
    offered_ = data->QueryGetData(&f) == S_OK;
    *effect = offered_ ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = offered_ ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC f = Format();
    STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
    std::string hex;
    if (data->GetData(&f, &medium) == S_OK) {
      const SIZE_T size = GlobalSize(medium.hGlobal);
      const auto* p = static_cast<const unsigned char*>(GlobalLock(medium.hGlobal));
      for (SIZE_T i = 0; p && i < size; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", p[i]);
        hex += two;
      }
      if (p) GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    *effect &= DROPEFFECT_COPY;
    std::printf("drop %s %lu\n", hex.empty() ? "-" : hex.c_str(),
                static_cast<unsigned long>(*effect));
    std::fflush(stdout);
    dropped = true;
    return S_OK;
  }
  bool dropped = false;

 private:
  FORMATETC Format() const {
    return FORMATETC{static_cast<CLIPFORMAT>(format_), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
  }
  UINT format_;
  bool offered_ = false;
};

LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: zartest_xdnd_peer DISPLAY X Y WIDTH HEIGHT FORMAT\n");
    return 2;
  }
  zar::x11::Options options;
  options.display = argv[1];
  auto driver = zar::x11::Open(options);
  if (!driver) {
    std::fprintf(stderr, "zartest_xdnd_peer: cannot open display %s\n", argv[1]);
    return 1;
  }
  zar::x11::X11Driver* x11 = driver.get();
  zar::platform::InstallDriver(std::move(driver));
  WNDCLASSA wc{};
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = "XdndPeer";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "XdndPeer", "peer", WS_POPUP | WS_VISIBLE, std::atoi(argv[2]),
                              std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), nullptr,
                              nullptr, nullptr, nullptr);
  PeerTarget target(RegisterClipboardFormatA(argv[6]));
  if (!hwnd || RegisterDragDrop(hwnd, &target) != S_OK) {
    std::fprintf(stderr, "zartest_xdnd_peer: no window\n");
    return 1;
  }
  x11->flush();
  std::printf("ready\n");
  std::fflush(stdout);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!target.dropped && std::chrono::steady_clock::now() < deadline) {
    x11->wait(20);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  if (!target.dropped) {
    std::printf("no drop\n");
    return 1;
  }
  // The source hears XdndFinished before we go.
  x11->flush();
  RevokeDragDrop(hwnd);
  DestroyWindow(hwnd);
  return 0;
}
