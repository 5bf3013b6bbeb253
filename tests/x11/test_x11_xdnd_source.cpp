// Drags of ours under X11: the pointer stays ours (a grab through the root window while the drag
// loop's hidden window holds the capture), Escape cancels, and a drag into another of our
// programs (a second process on the server) goes through XDND with the data under the atom of
// its format's name and the effect coming back to the source.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "X11Fixture.h"
#include "XdndSupport.h"
#include "dragdrop/ZARIDataObject.h"
#include "platform/win/clipboard.h"
#include "platform/win/kernel.h"
#include "platform/win/ole.h"

namespace zar::x11test {
namespace {

constexpr unsigned long kEscape = 0xff1b;
constexpr char kFormatName[] = "application/x-zar-xdnd-peer";

// The library's rules for a source: Escape cancels, the released button drops; the effects it
// was shown are kept.
class Source : public IDropSource {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    if (feedback.empty() || feedback.back() != effect) feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  std::vector<DWORD> feedback;
};

// One drag at a time: started by the press on the source window, driven by its timer.
struct Drag {
  User* user = nullptr;
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  HRESULT result = E_FAIL;
  DWORD effect = 0xFF;
  bool done = false;
  bool pointerOursOutside = false;  // another client could not take the pointer meanwhile
  Source source;
} g_drag;

LRESULT SourceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    const UINT format = RegisterClipboardFormatA(kFormatName);
    const char bytes[] = "Barbara";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof bytes);
    std::memcpy(GlobalLock(block), bytes, sizeof bytes);
    GlobalUnlock(block);
    ZARIDataObject data(block, static_cast<unsigned short>(format));
    SetTimer(hwnd, 1, 40, nullptr);
    g_drag.result = DoDragDrop(&data, &g_drag.source, DROPEFFECT_COPY, &g_drag.effect);
    KillTimer(hwnd, 1);
    GlobalFree(block);
    g_drag.done = true;
    return 0;
  }
  if (msg == WM_TIMER) {
    if (g_drag.next < g_drag.steps.size()) g_drag.steps[g_drag.next++]();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateSourceWindow(int x, int y, int width, int height) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "XdndSource", &wc)) {
    wc.lpfnWndProc = SourceProc;
    wc.lpszClassName = "XdndSource";
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, "XdndSource", "source", WS_POPUP | WS_VISIBLE, x, y, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

class XdndSourceTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    g_drag.~Drag();
    new (&g_drag) Drag;
    g_drag.user = user_.get();
  }
  std::function<void()> Pump() {
    return [this] {
      driver_->wait(2);
      PumpHeadless();
    };
  }
  // Presses on the source window, which runs the drag through its steps, until it ends.
  void RunDrag(int x, int y) {
    user_->MoveTo(x, y);
    Settle();
    user_->Button(1, true);
    for (int i = 0; i < 400 && !g_drag.done; ++i) Pump()();
    user_->Button(1, false);
    Settle();
  }
};

TEST_F(XdndSourceTest, ThePointerStaysOursOutsideOurWindowsAndEscapeCancels) {
  HWND hwnd = CreateSourceWindow(40, 40, 120, 100);
  Settle();
  g_drag.steps = {
      [] { g_drag.user->MoveTo(600, 500); },
      [] { g_drag.pointerOursOutside = !g_drag.user->CanGrabPointer(); },
      [] { g_drag.user->Tap(kEscape); },
  };
  RunDrag(80, 80);
  ASSERT_TRUE(g_drag.done);
  EXPECT_EQ(g_drag.result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(g_drag.effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_TRUE(g_drag.pointerOursOutside) << "the drag loop's capture did not grab the pointer";
  EXPECT_EQ(g_drag.next, 3u) << "the drag ended before Escape";
  EXPECT_TRUE(user_->CanGrabPointer()) << "the grab outlived the drag";
  DestroyWindow(hwnd);
}

TEST_F(XdndSourceTest, ADragIntoAnotherOfOurProgramsCarriesItsDataAndTheEffectComesBack) {
  SpawnedProgram peer({ZAR_XDND_PEER, XServer::Shared().name(), "400", "100", "200", "150",
                       kFormatName});
  ASSERT_TRUE(peer.started());
  ASSERT_EQ(peer.ReadLine(Pump()), "ready");
  HWND hwnd = CreateSourceWindow(40, 100, 150, 150);
  Settle();
  g_drag.steps = {
      [] { g_drag.user->MoveTo(150, 170); },  // still over our own window
      [] { g_drag.user->MoveTo(450, 160); },  // over the other program's
      [] { g_drag.pointerOursOutside = !g_drag.user->CanGrabPointer(); },
      [] { g_drag.user->MoveTo(470, 180); },
      [] {},
      [] {},
      [] { g_drag.user->Button(1, false); },
  };
  RunDrag(100, 160);
  ASSERT_TRUE(g_drag.done);
  EXPECT_EQ(g_drag.result, DRAGDROP_S_DROP);
  EXPECT_EQ(g_drag.effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(g_drag.pointerOursOutside);
  // Refused over our own window (it takes no drops), then the other program's copy.
  EXPECT_EQ(g_drag.source.feedback,
            (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_COPY}));
  EXPECT_EQ(peer.ReadLine(Pump()), "drop 4261726261726100 1");  // "Barbara" and its zero
  EXPECT_EQ(peer.Wait(Pump()), 0);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace zar::x11test
