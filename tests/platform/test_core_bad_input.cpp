// Bad input to the window, device-context, bitmap and timer calls: stale, forged, wrong-kind and
// null handles and null arguments fail with the platform's failure value, change nothing and
// never crash.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// The windows every bad-handle call runs next to, and the state none of them may change.
struct Scene {
  HWND live = nullptr;       // active top-level window
  HWND liveChild = nullptr;  // its child, which has the focus
  HWND other = nullptr;      // a second top-level window, holding the capture
};

// The window itself is ignored; LPARAM carries the address of the caller's int, which must start
// at zero. Returning TRUE keeps the enumeration going, so the total covers all the windows
// offered.
BOOL CountWindows(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Window handles

struct WindowCall {
  const char* name;
  // When true, the null handle must fail like the other bad handles. When false, the test skips
  // null for this call, as with GetDC, where null asks for the screen.
  bool nullIsBad;  // null means something valid for this call (the screen, the thread ...)
  // Makes the call itself and judges the outcome in one go. Where a return value alone could hide
  // a side effect, it also compares the output argument or the scene's state.
  std::function<bool(HWND bad, const Scene& s)> fails;  // true when it failed as the platform does
};

// Output rectangles start with this value, so a failing call that still writes to its argument
// shows up as a difference.
const RECT kSentinelRect{-7, -7, -7, -7};

// Builds the table of calls, one entry for each role a window handle can play. Calls that take two
// windows have an entry per role, with a good window from the scene in the other place. The
// remaining arguments are valid, so a failure can only come from the handle.
std::vector<WindowCall> WindowCalls() {
  return {
      {"IsWindow", true, [](HWND h, const Scene&) { return !IsWindow(h); }},
      {"DestroyWindow", true, [](HWND h, const Scene&) { return !DestroyWindow(h); }},
      {"SendMessage", true,
       [](HWND h, const Scene&) { return SendMessageA(h, WM_USER, 1, 2) == 0; }},
      {"PostMessage", false, [](HWND h, const Scene&) { return !PostMessageA(h, WM_USER, 1, 2); }},
      {"ShowWindow", true, [](HWND h, const Scene&) { return !ShowWindow(h, SW_SHOW); }},
      {"IsWindowVisible", true, [](HWND h, const Scene&) { return !IsWindowVisible(h); }},
      {"EnableWindow", true, [](HWND h, const Scene&) { return !EnableWindow(h, TRUE); }},
      {"IsWindowEnabled", true, [](HWND h, const Scene&) { return !IsWindowEnabled(h); }},
      {"SetWindowPos", true,
       [](HWND h, const Scene&) { return !SetWindowPos(h, nullptr, 1, 2, 3, 4, SWP_NOZORDER); }},
      {"SetWindowPosAfterIt", false,
       [](HWND h, const Scene& s) {
         // Here the bad handle is the place to insert after, and the window being moved is good.
         // The neighbour below is noted first, because a call that fails must also leave the
         // z-order as it was.
         HWND below = GetWindow(s.live, GW_HWNDNEXT);
         bool failed =
             !SetWindowPos(s.live, h, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         return failed && GetWindow(s.live, GW_HWNDNEXT) == below;
       }},
      {"MoveWindow", true, [](HWND h, const Scene&) { return !MoveWindow(h, 1, 2, 3, 4, TRUE); }},
      {"BringWindowToTop", true, [](HWND h, const Scene&) { return !BringWindowToTop(h); }},
      {"GetWindowRect", true,
       [](HWND h, const Scene&) {
         RECT r = kSentinelRect;
         return !GetWindowRect(h, &r) && r == kSentinelRect;
       }},
      {"GetClientRect", true,
       [](HWND h, const Scene&) {
         RECT r = kSentinelRect;
         return !GetClientRect(h, &r) && r == kSentinelRect;
       }},
      {"ClientToScreen", true,
       [](HWND h, const Scene&) {
         // A nonzero point, compared afterwards, catches a call that reports failure but has
         // already shifted the coordinates.
         POINT p{3, 4};
         return !ClientToScreen(h, &p) && p == POINT{3, 4};
       }},
      {"ScreenToClient", true,
       [](HWND h, const Scene&) {
         POINT p{3, 4};
         return !ScreenToClient(h, &p) && p == POINT{3, 4};
       }},
      {"MapWindowPointsFromIt", false,
       [](HWND h, const Scene&) {
         // Zero is also what MapWindowPoints returns for two windows with the same origin, so the
         // return value is not enough and the point is compared too. Null stands for the screen
         // and is skipped.
         POINT p{3, 4};
         return MapWindowPoints(h, nullptr, &p, 1) == 0 && p == POINT{3, 4};
       }},
      {"MapWindowPointsToIt", false,
       [](HWND h, const Scene& s) {
         // Live sits at (100, 100). If the bad target were taken for the screen, the point would
         // move by that offset and the result would not be zero.
         POINT p{3, 4};
         return MapWindowPoints(s.live, h, &p, 1) == 0 && p == POINT{3, 4};
       }},
      {"GetParent", true, [](HWND h, const Scene&) { return GetParent(h) == nullptr; }},
      {"GetWindowChild", true,
       [](HWND h, const Scene&) { return GetWindow(h, GW_CHILD) == nullptr; }},
      {"GetWindowNext", true,
       [](HWND h, const Scene&) { return GetWindow(h, GW_HWNDNEXT) == nullptr; }},
      {"GetWindowOwner", true,
       [](HWND h, const Scene&) { return GetWindow(h, GW_OWNER) == nullptr; }},
      {"GetTopWindow", false, [](HWND h, const Scene&) { return GetTopWindow(h) == nullptr; }},
      {"GetAncestor", true,
       [](HWND h, const Scene&) { return GetAncestor(h, GA_ROOT) == nullptr; }},
      {"IsChildAsParent", true, [](HWND h, const Scene& s) { return !IsChild(h, s.liveChild); }},
      {"IsChildAsChild", true, [](HWND h, const Scene& s) { return !IsChild(s.live, h); }},
      {"SetParentOfIt", true,
       [](HWND h, const Scene& s) { return SetParent(h, s.live) == nullptr; }},
      {"SetParentToIt", true,
       [](HWND h, const Scene& s) {
         // Null counts as bad here as well. The child must keep Live as its parent, and the check
         // after the loops relies on that again.
         return SetParent(s.liveChild, h) == nullptr && GetParent(s.liveChild) == s.live;
       }},
      {"SetFocus", false,
       [](HWND h, const Scene& s) { return SetFocus(h) == nullptr && GetFocus() == s.liveChild; }},
      {"SetActiveWindow", false,
       [](HWND h, const Scene& s) {
         // A null result can also mean that no window was active before, so the active window is
         // compared as well. It must still be Live.
         return SetActiveWindow(h) == nullptr && GetActiveWindow() == s.live;
       }},
      {"SetForegroundWindow", true,
       [](HWND h, const Scene& s) {
         return !SetForegroundWindow(h) && GetActiveWindow() == s.live;
       }},
      {"SetCapture", true,
       [](HWND h, const Scene& s) { return SetCapture(h) == nullptr && GetCapture() == s.other; }},
      {"GetWindowLong", true,
       [](HWND h, const Scene&) { return GetWindowLongA(h, GWL_STYLE) == 0; }},
      {"SetWindowLong", true,
       [](HWND h, const Scene&) { return SetWindowLongA(h, GWLP_USERDATA, 5) == 0; }},
      {"GetWindowLongPtrProcedure", true,
       [](HWND h, const Scene&) { return GetWindowLongPtrA(h, GWLP_WNDPROC) == 0; }},
      {"SetWindowLongPtrProcedure", true,
       [](HWND h, const Scene&) {
         return SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<INT_PTR>(&RecordingProc)) == 0;
       }},
      {"SetWindowText", true, [](HWND h, const Scene&) { return !SetWindowTextA(h, "x"); }},
      {"GetWindowText", true,
       [](HWND h, const Scene&) {
         // Unlike the rectangle calls, a failed text read does change its output: the buffer must
         // come back as an empty string. Starting from a non-empty one shows that the zero was
         // really written.
         char buffer[8] = "garbage";
         return GetWindowTextA(h, buffer, 8) == 0 && buffer[0] == 0;
       }},
      {"GetWindowTextW", true,
       [](HWND h, const Scene&) {
         WCHAR buffer[8] = {'g', 'a', 'r', 0};
         return GetWindowTextW(h, buffer, 8) == 0 && buffer[0] == 0;
       }},
      {"GetWindowTextLength", true,
       [](HWND h, const Scene&) { return GetWindowTextLengthW(h) == 0; }},
      {"GetDlgCtrlID", true, [](HWND h, const Scene&) { return GetDlgCtrlID(h) == 0; }},
      {"GetWindowPlacement", true,
       [](HWND h, const Scene&) {
         // The length is filled in as the call requires, which leaves the window handle as the
         // only reason to fail.
         WINDOWPLACEMENT wp{};
         wp.length = sizeof wp;
         return !GetWindowPlacement(h, &wp);
       }},
      {"SetWindowPlacement", true,
       [](HWND h, const Scene&) {
         // A complete, ordinary placement, so a refusal cannot be put down to the length, the show
         // command or the rectangle.
         WINDOWPLACEMENT wp{};
         wp.length = sizeof wp;
         wp.showCmd = SW_SHOWNORMAL;
         wp.rcNormalPosition = RECT{0, 0, 10, 10};
         return !SetWindowPlacement(h, &wp);
       }},
      {"IsIconic", true, [](HWND h, const Scene&) { return !IsIconic(h); }},
      {"IsZoomed", true, [](HWND h, const Scene&) { return !IsZoomed(h); }},
      {"InvalidateRect", false,
       [](HWND h, const Scene&) { return !InvalidateRect(h, nullptr, TRUE); }},
      {"ValidateRect", false, [](HWND h, const Scene&) { return !ValidateRect(h, nullptr); }},
      {"GetUpdateRect", true,
       [](HWND h, const Scene&) {
         RECT r;
         return !GetUpdateRect(h, &r, FALSE);
       }},
      {"UpdateWindow", true, [](HWND h, const Scene&) { return !UpdateWindow(h); }},
      {"BeginPaint", true,
       [](HWND h, const Scene&) {
         PAINTSTRUCT ps;
         return BeginPaint(h, &ps) == nullptr;
       }},
      {"GetDC", false, [](HWND h, const Scene&) { return GetDC(h) == nullptr; }},
      {"SetTimer", false, [](HWND h, const Scene&) { return SetTimer(h, 1, 100, nullptr) == 0; }},
      {"KillTimer", true, [](HWND h, const Scene&) { return !KillTimer(h, 1); }},
      {"ChildWindowFromPoint", true,
       [](HWND h, const Scene&) { return ChildWindowFromPoint(h, POINT{1, 1}) == nullptr; }},
      {"EnumChildWindows", false,
       [](HWND h, const Scene&) {
         // The count must stay at zero: the callback may not run even once for a bad parent. Null
         // is skipped because it asks for the top-level windows.
         int count = 0;
         return !EnumChildWindows(h, CountWindows, reinterpret_cast<LPARAM>(&count)) && count == 0;
       }},
      {"ImmGetContext", true, [](HWND h, const Scene&) { return ImmGetContext(h) == nullptr; }},
      {"ImmSetCompositionWindow", true,
       [](HWND h, const Scene&) {
         // The handle is passed off as an input context, so this entry tests a handle of the wrong
         // kind even when the window handle itself is one of the live ones' neighbours.
         COMPOSITIONFORM form{};
         return !ImmSetCompositionWindow(reinterpret_cast<HIMC>(h), &form);
       }},
      {"CreateChildOfIt", true,
       [](HWND h, const Scene&) { return MakeChild("X", h, {0, 0, 10, 10}) == nullptr; }},
      {"CreatePopupOwnedByIt", false,
       [](HWND h, const Scene&) {
         // The bad handle is the owner. Null is skipped, since a popup without an owner is
         // perfectly valid.
         return MakeTop("X", {0, 0, 10, 10}, {WS_POPUP, 0, h}) == nullptr;
       }},
      {"GetMessageFilteredOnIt", false,
       [](HWND h, const Scene&) {
         // GetMessage has three outcomes: positive for a message, 0 for WM_QUIT and -1 for an
         // error. A bad filter must give -1 at once; waiting for a message that can never arrive
         // would hang the test.
         MSG m;
         return GetMessageA(&m, h, 0, 0) == -1;
       }},
      {"PeekMessageFilteredOnIt", false,
       [](HWND h, const Scene&) {
         // PM_REMOVE makes a mistake visible: if the bad filter were treated as no filter, this
         // would take the WM_APP message that the test looks for at its end.
         MSG m;
         return !PeekMessageA(&m, h, 0, 0, PM_REMOVE);
       }},
      {"DispatchMessage", true,
       [](HWND h, const Scene&) {
         // The message is built by hand, because a queue would not normally hand out one for a bad
         // window. WM_USER is also the message the journal check looks for afterwards.
         MSG m{};
         m.hwnd = h;
         m.message = WM_USER;
         return DispatchMessageA(&m) == 0;
       }},
      {"DefWindowProc", true,
       [](HWND h, const Scene&) { return DefWindowProcA(h, WM_CLOSE, 0, 0) == 0; }},
  };
}

// Runs each call in the table with each bad handle against one shared scene, then checks that the
// scene is as it was. The scene is not rebuilt between calls, so a call that does change something
// can make later entries fail too.
TEST_F(CoreTest, EveryWindowCallRefusesABadHandle) {
  Scene s;
  s.other = MakeTop("Other", {500, 100, 700, 300});
  s.live = MakeTop("Live", {100, 100, 300, 300});
  s.liveChild = MakeChild("LiveChild", s.live, {10, 10, 50, 50});
  HWND gone = MakeTop("Gone", {50, 50, 90, 90});
  // Destroying the parent takes this child with it, which gives a stale child handle without a
  // DestroyWindow call of its own.
  HWND goneChild = MakeChild("GoneChild", gone, {0, 0, 10, 10});
  // Both timers use id 1, the id that the KillTimer entry passes. That entry can only fail as
  // expected if destroying the windows removed their timers as well.
  SetTimer(gone, 1, 100, nullptr);
  SetTimer(goneChild, 1, 100, nullptr);
  DestroyWindow(gone);
  // Activation, focus and capture are set once the windows have been created and destroyed, since
  // both can move them. Live is activated before its child gets the focus.
  SetActiveWindow(s.live);
  SetFocus(s.liveChild);
  SetCapture(s.other);
  SetTimer(s.live, 2, 50, nullptr);  // something a filtered GetMessage must not wait for
  // Held until the loops are over, so that the entry made from it is a living handle of the wrong
  // kind and not just a stale one.
  HDC dc = GetDC(s.live);
  // Calling the lambda on the spot lets the rectangle be const although GetWindowRect fills it
  // through a pointer.
  const RECT liveRect = [&] {
    RECT r;
    GetWindowRect(s.live, &r);
    return r;
  }();
  // Covers the ways a handle can be wrong: once valid, never valid, one off from a valid one,
  // valid for another kind of object, and null.
  const struct {
    const char* name;
    HWND handle;
  } bad[] = {
      {"DestroyedTopLevel", gone},
      {"DestroyedChild", goneChild},
      {"Forged", ForgedWindow()},
      {"NextToALiveHandle", reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(s.live) + 1)},
      {"DeviceContext", reinterpret_cast<HWND>(dc)},
      {"Null", nullptr},
  };
  // The order matters. Pumping first deals with what the setup left behind, posting afterwards
  // leaves WM_APP in the queue, and clearing the journal last means that what it holds later came
  // from the calls under test.
  bench.Pump();
  PostMessageA(s.live, WM_APP, 0, 0);
  journal().Clear();
  for (const auto& b : bad)
    for (const WindowCall& call : WindowCalls()) {
      // Only the null handle is ever skipped, and only for calls where null has a meaning of its
      // own.
      if (!b.handle && !call.nullIsBad) continue;
      SCOPED_TRACE(std::string(b.name) + " " + call.name);
      EXPECT_TRUE(call.fails(b.handle, s));
    }
  ReleaseDC(s.live, dc);
  // Nothing reached any window on the bad handles' behalf and nothing changed.
  std::set<HWND> live = {s.live, s.liveChild, s.other};
  // Messages to the three live windows are tolerated, but not WM_USER. The table uses WM_USER with
  // bad handles only, so seeing it at a live window means that it was delivered to the wrong one.
  for (const Seen& seen : journal().seen) {
    EXPECT_TRUE(live.count(seen.hwnd))
        << MessageName(seen.msg) << " to " << journal().Name(seen.hwnd);
    EXPECT_NE(seen.msg, static_cast<UINT>(WM_USER)) << journal().Name(seen.hwnd);
  }
  EXPECT_EQ(GetActiveWindow(), s.live);
  EXPECT_EQ(GetFocus(), s.liveChild);
  EXPECT_EQ(GetCapture(), s.other);
  EXPECT_EQ(GetParent(s.liveChild), s.live);
  RECT r;
  ASSERT_TRUE(GetWindowRect(s.live, &r));
  EXPECT_EQ(r, liveRect);
  // Two top-level windows remain, Live and Other. LiveChild is not top-level and Gone is
  // destroyed, so a third would be a window left behind by one of the refused creations.
  int count = 0;
  EnumWindows(CountWindows, reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(count, 2);
  // The posted message for the live window is still there.
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, s.live, WM_APP, WM_APP, PM_REMOVE));
}

// ---------------------------------------------------------------------------------------------
// Device contexts and bitmaps

struct DcCall {
  const char* name;
  // Takes the bad context together with a good memory context and bitmap, for calls that need a
  // second operand. Blits are tried with the bad context as target and as source.
  std::function<bool(HDC bad, HDC goodMemory, HBITMAP goodBitmap)> fails;
};

std::vector<DcCall> DcCalls() {
  // Being static, the pixel can be used by a lambda without a capture and still exists when the
  // entries run, after this function has returned.
  static uint32_t pixel = 0x00112233;
  return {
      {"GetPixel", [](HDC d, HDC, HBITMAP) { return GetPixel(d, 0, 0) == CLR_INVALID; }},
      {"SetPixel",
       [](HDC d, HDC, HBITMAP) { return SetPixel(d, 0, 0, RGB(1, 2, 3)) == CLR_INVALID; }},
      {"SetDIBitsToDevice",
       [](HDC d, HDC, HBITMAP) {
         // A valid description of one 32-bit pixel, so that the context is the only thing wrong
         // with the call.
         BITMAPINFO bi{};
         bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         return SetDIBitsToDevice(d, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &bi, DIB_RGB_COLORS) == 0;
       }},
      {"BitBltOntoIt",
       [](HDC d, HDC mem, HBITMAP) { return !BitBlt(d, 0, 0, 1, 1, mem, 0, 0, SRCCOPY); }},
      {"BitBltFromIt",
       [](HDC d, HDC mem, HBITMAP) { return !BitBlt(mem, 0, 0, 1, 1, d, 0, 0, SRCCOPY); }},
      {"GetDIBits",
       [](HDC d, HDC, HBITMAP bmp) {
         // Matches the test's 2 by 2 bitmap: at 32 bits a pixel the two rows need 4 values, which
         // is the size of the buffer.
         BITMAPINFO bi{};
         bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         uint32_t bits[4];
         return GetDIBits(d, bmp, 0, 2, bits, &bi, DIB_RGB_COLORS) == 0;
       }},
      {"GetClipBox",
       [](HDC d, HDC, HBITMAP) {
         RECT r = kSentinelRect;
         return GetClipBox(d, &r) == ERROR_REGION && r == kSentinelRect;
       }},
      {"GetDeviceCaps", [](HDC d, HDC, HBITMAP) { return GetDeviceCaps(d, BITSPIXEL) == 0; }},
      {"SelectObject",
       [](HDC d, HDC, HBITMAP) {
         // Each call makes its own bitmap. Deleting it must succeed afterwards, which shows that
         // the refused selection did not leave it marked as selected; a selected bitmap cannot be
         // deleted.
         HBITMAP fresh = CreateCompatibleBitmap(nullptr, 2, 2);
         bool failed = SelectObject(d, reinterpret_cast<HGDIOBJ>(fresh)) == nullptr;
         return failed && DeleteObject(reinterpret_cast<HGDIOBJ>(fresh));
       }},
      {"WindowFromDC", [](HDC d, HDC, HBITMAP) { return WindowFromDC(d) == nullptr; }},
      {"ReleaseDC", [](HDC d, HDC, HBITMAP) { return ReleaseDC(nullptr, d) == 0; }},
      {"DeleteDC", [](HDC d, HDC, HBITMAP) { return !DeleteDC(d); }},
  };
}

// Tries each context call with stale, forged, wrong-kind and null contexts. One good memory
// context serves as the other operand throughout, and is used at the end to show that it was not
// disturbed.
TEST_F(CoreTest, EveryDeviceContextCallRefusesABadContext) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HWND gone = MakeTop("Gone", {300, 100, 400, 200});
  bench.Pump();
  HDC released = GetDC(w);
  ReleaseDC(w, released);
  HDC orphan = GetDC(gone);  // its window goes away while the context is still held
  DestroyWindow(gone);
  HDC deletedMemory = CreateCompatibleDC(nullptr);
  DeleteDC(deletedMemory);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  // SelectObject returns the object it replaces. It is kept because it has to be put back before
  // the bitmap can be deleted.
  HGDIOBJ stock = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
  ASSERT_NE(stock, nullptr);
  const struct {
    const char* name;
    HDC dc;
  } bad[] = {
      {"Released", released},
      {"OfADestroyedWindow", orphan},
      {"DeletedMemoryContext", deletedMemory},
      {"Forged", reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7A5E1230))},
      {"WindowHandle", reinterpret_cast<HDC>(w)},
      {"BitmapHandle", reinterpret_cast<HDC>(bitmap)},
      {"Null", nullptr},
  };
  // The same good context and bitmap go into every call, so damage done by one entry would carry
  // over to the checks below.
  for (const auto& b : bad)
    for (const DcCall& call : DcCalls()) {
      SCOPED_TRACE(std::string(b.name) + " " + call.name);
      EXPECT_TRUE(call.fails(b.dc, mem, bitmap));
    }
  // The good context still works and still holds its bitmap.
  EXPECT_EQ(SetPixel(mem, 1, 1, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(7, 8, 9));
  // Getting the test's bitmap back proves that it was still selected. This also frees it, so the
  // deletions have to come after this line.
  EXPECT_EQ(SelectObject(mem, stock), reinterpret_cast<HGDIOBJ>(bitmap));
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  EXPECT_TRUE(DeleteDC(mem));
}

// Checks bad bitmap handles first and then the rules for a good one: where it may be selected and
// when it may be deleted.
TEST_F(CoreTest, EveryBitmapCallRefusesABadBitmap) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP deleted = CreateCompatibleBitmap(nullptr, 2, 2);
  ASSERT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(deleted)));
  const struct {
    const char* name;
    HGDIOBJ object;
  } bad[] = {
      {"Deleted", reinterpret_cast<HGDIOBJ>(deleted)},
      {"Forged", reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x7A5E1230))},
      {"DeviceContext", reinterpret_cast<HGDIOBJ>(mem)},
      {"WindowHandle", reinterpret_cast<HGDIOBJ>(w)},
      {"Null", nullptr},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(SelectObject(mem, b.object), nullptr);
    EXPECT_FALSE(DeleteObject(b.object));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and no rows, GetDIBits is only asked to describe the bitmap. Even this form,
    // which copies no pixels, must fail for a bad handle.
    EXPECT_EQ(GetDIBits(mem, reinterpret_cast<HBITMAP>(b.object), 0, 0, nullptr, &bi,
                        DIB_RGB_COLORS),
              0);
  }
  // A bitmap lives in one memory context at a time and cannot be deleted while it is selected.
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  HDC second = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
  ASSERT_NE(stock, nullptr);
  // The bitmap is still selected into the first context, so the second one must refuse it and the
  // deletion after it must fail too. Both failures leave it usable.
  EXPECT_EQ(SelectObject(second, reinterpret_cast<HGDIOBJ>(bitmap)), nullptr);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  // Putting the old object back releases the bitmap, and the same DeleteObject call that failed a
  // moment ago now succeeds.
  SelectObject(mem, stock);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  DeleteDC(second);
  DeleteDC(mem);
}

TEST_F(CoreTest, BitmapSizesThatCannotBeMadeAreRefused) {
  // Zero and negative sides, then sizes whose arithmetic overflows. 2^20 by 2^20 is 2^40 pixels,
  // which is 0 in 32 bits and would look harmless; INT32_MAX by 2 needs almost 2^33 bytes for a
  // single row.
  const struct {
    int width, height;
  } sizes[] = {{0, 10}, {10, 0}, {-1, 10}, {10, -1}, {1 << 20, 1 << 20}, {INT32_MAX, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, size.width, size.height), nullptr);
  }
  BITMAPINFO bi{};
  // 65,536 by 65,536 pixels of 4 bytes come to 2^34 bytes, while the pixel count alone, 2^32,
  // already wraps to 0 in 32 bits.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1 << 16, 1 << 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // Starts as something other than null, so that the check below shows the failing call clearing
  // it.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

TEST_F(CoreTest, TheDesktopWindowCannotBeDestroyed) {
  HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, nullptr);
  EXPECT_FALSE(DestroyWindow(desktop));
  SendMessageA(desktop, WM_CLOSE, 0, 0);  // its default processing would destroy a plain window
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_EQ(GetDesktopWindow(), desktop);
  // The desktop's rectangle must still be the full 1280 by 800 screen after both attempts to get
  // rid of it.
  RECT r;
  ASSERT_TRUE(GetWindowRect(desktop, &r));
  EXPECT_EQ(r, (RECT{0, 0, 1280, 800}));
}

// ---------------------------------------------------------------------------------------------
// Timers on the wrong window

TEST_F(CoreTest, TimerCallsRefuseWindowsThatAreGoneAndIdsThatDoNotExist) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HWND v = MakeTop("V", {300, 100, 400, 200});
  // Timer ids belong to a window: id 4 on W says nothing about id 4 on V or on the thread, so the
  // two wrong calls below must leave this timer alone.
  SetTimer(w, 4, 20, nullptr);
  EXPECT_FALSE(KillTimer(v, 4)) << "the id belongs to another window";
  EXPECT_FALSE(KillTimer(nullptr, 4)) << "and is not a thread timer";
  EXPECT_FALSE(KillTimer(w, 5));
  // Destroying the window removes its timer. After that the old handle can neither set a new one
  // nor kill the old one.
  DestroyWindow(w);
  EXPECT_EQ(SetTimer(w, 4, 20, nullptr), 0u);
  EXPECT_FALSE(KillTimer(w, 4));
  journal().Clear();
  // 100 is five times the timer's period of 20, so a timer that had outlived its window would have
  // shown up in the journal as WM_TIMER.
  bench.Advance(100);
  EXPECT_TRUE(journal().Of({WM_TIMER}).empty());
}

// ---------------------------------------------------------------------------------------------
// Null and out-of-range arguments with good handles

TEST_F(CoreTest, NullAndOutOfRangeArgumentsFailCleanly) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HDC dc = GetDC(w);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  HIMC ime = ImmGetContext(w);
  // The lambdas capture by reference, so the handles above must stay valid until the loop has run.
  // Each entry returns true when its call failed as expected.
  const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
      {"GetWindowRect", [&] { return !GetWindowRect(w, nullptr); }},
      {"GetClientRect", [&] { return !GetClientRect(w, nullptr); }},
      {"ClientToScreen", [&] { return !ClientToScreen(w, nullptr); }},
      {"ScreenToClient", [&] { return !ScreenToClient(w, nullptr); }},
      {"MapWindowPoints", [&] { return MapWindowPoints(w, nullptr, nullptr, 3) == 0; }},
      {"GetWindowPlacement", [&] { return !GetWindowPlacement(w, nullptr); }},
      {"SetWindowPlacement", [&] { return !SetWindowPlacement(w, nullptr); }},
      {"BeginPaint", [&] { return BeginPaint(w, nullptr) == nullptr; }},
      {"EndPaint", [&] { return !EndPaint(w, nullptr); }},
      {"GetWindowTextNullBuffer", [&] { return GetWindowTextA(w, nullptr, 10) == 0; }},
      {"GetWindowTextZeroSize",
       [&] {
         // With a size of 0 there is no room even for the terminator, so the buffer must stay
         // untouched. This differs from a bad window, where the text is emptied.
         char buffer[4] = "abc";
         return GetWindowTextA(w, buffer, 0) == 0 && buffer[0] == 'a';
       }},
      {"GetWindowTextNegativeSize",
       [&] {
         // A negative size means no room. Read as an unsigned number, -5 would become a huge size
         // and allow writing past the buffer.
         WCHAR buffer[4] = {'a', 0};
         return GetWindowTextW(w, buffer, -5) == 0 && buffer[0] == 'a';
       }},
      {"GetWindowLongUnknownIndex", [&] { return GetWindowLongA(w, 12345) == 0; }},
      {"SetWindowLongPtrNullProcedure",
       [&] {
         // Zero reports the failure, and the second half makes sure that the old procedure is
         // still in place; a window left without one could not handle its next message.
         return SetWindowLongPtrA(w, GWLP_WNDPROC, 0) == 0 &&
                GetWindowLongPtrA(w, GWLP_WNDPROC) == reinterpret_cast<INT_PTR>(&RecordingProc);
       }},
      {"GetMessage", [] { return GetMessageA(nullptr, nullptr, 0, 0) == -1; }},
      {"PeekMessage", [] { return !PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE); }},
      {"TranslateMessage", [] { return !TranslateMessage(nullptr); }},
      {"DispatchMessage", [] { return DispatchMessageA(nullptr) == 0; }},
      {"DispatchForgedTimerProcedure",
       [&] {
         // WM_TIMER may carry a procedure in lParam, which DispatchMessage calls in place of the
         // window's own. The value therefore has to be checked against the known timers before it
         // is used as an address.
         MSG m{};
         m.hwnd = w;
         m.message = WM_TIMER;
         m.wParam = 1;
         m.lParam = 0x7A5E1230;  // not the procedure of any timer: never called
         return DispatchMessageA(&m) == 0;
       }},
      {"GetCursorPos", [] { return !GetCursorPos(nullptr); }},
      {"GetClipCursor", [] { return !GetClipCursor(nullptr); }},
      {"GetKeyboardState", [] { return !GetKeyboardState(nullptr); }},
      {"GetKeyStateNegative", [] { return GetKeyState(-1) == 0; }},
      {"GetKeyStateTooLarge", [] { return GetKeyState(256) == 0; }},
      {"GetAsyncKeyStateTooLarge", [] { return GetAsyncKeyState(1000) == 0; }},
      {"RegisterClassNull", [] { return RegisterClassA(nullptr) == 0; }},
      {"RegisterClassWithoutName",
       [] {
         // The procedure is present and only the name is missing; the next entry turns this round.
         WNDCLASSA wc{};
         wc.lpfnWndProc = RecordingProc;
         return RegisterClassA(&wc) == 0;
       }},
      {"RegisterClassWithoutProcedure",
       [] {
         WNDCLASSA wc{};
         wc.lpszClassName = "ZarCoreTestNoProc";
         return RegisterClassA(&wc) == 0;
       }},
      {"RegisterClassTwice",
       [] {
         // Depends on kPlainClass being registered already. The second registration must be
         // refused, not replace the first.
         WNDCLASSA wc{};
         wc.lpfnWndProc = RecordingProc;
         wc.lpszClassName = kPlainClass;
         return RegisterClassA(&wc) == 0;
       }},
      {"GetClassInfoNullOut", [] { return !GetClassInfoA(nullptr, kPlainClass, nullptr); }},
      {"GetClassInfoUnknown",
       [] {
         WNDCLASSA wc{};
         return !GetClassInfoA(nullptr, "NoSuchClass", &wc);
       }},
      {"CreateWindowUnknownClass",
       [] {
         return CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr) == nullptr;
       }},
      {"CreateWindowNullClass",
       [] {
         return CreateWindowExA(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr) == nullptr;
       }},
      {"CreateChildWithoutParent",
       [] {
         // A WS_CHILD window needs a parent to live in, while a WS_POPUP window may be created
         // without one.
         return CreateWindowExA(0, kPlainClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr) == nullptr;
       }},
      {"GetClipBox", [&] { return GetClipBox(dc, nullptr) == ERROR_REGION; }},
      {"GetDIBitsNullHeader",
       [&] { return GetDIBits(mem, bitmap, 0, 2, nullptr, nullptr, DIB_RGB_COLORS) == 0; }},
      {"GetDIBitsWrongWidth",
       [&] {
         // The header claims 3 columns for a bitmap that has 2. The buffer is sized for the claim,
         // 3 by 2 values, so it is the mismatch that has to be refused.
         BITMAPINFO bi{};
         bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         uint32_t bits[6];
         return GetDIBits(mem, bitmap, 0, 2, bits, &bi, DIB_RGB_COLORS) == 0;
       }},
      {"GetDIBitsStartBeyondTheBitmap",
       [&] {
         // The bitmap's rows are 0 and 1, so a start at row 2 is the first one past its end.
         BITMAPINFO bi{};
         bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         uint32_t bits[4];
         return GetDIBits(mem, bitmap, 2, 1, bits, &bi, DIB_RGB_COLORS) == 0;
       }},
      {"BitBltOtherRasterOperation",
       [&] { return !BitBlt(mem, 0, 0, 1, 1, dc, 0, 0, 0x00EE0086 /* SRCPAINT */); }},
      {"SetDIBitsToDeviceNullHeader",
       [&] {
         uint32_t px = 0;
         return SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, &px, nullptr, DIB_RGB_COLORS) == 0;
       }},
      {"SystemParametersInfoNullData",
       [] { return !SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0); }},
      {"EnumWindowsNullProcedure", [] { return !EnumWindows(nullptr, 0); }},
      {"EnumChildWindowsNullProcedure", [&] { return !EnumChildWindows(w, nullptr, 0); }},
      {"ImmSetCompositionWindowNullForm", [&] { return !ImmSetCompositionWindow(ime, nullptr); }},
      {"ImmGetCompositionWindowNullForm", [&] { return !ImmGetCompositionWindow(ime, nullptr); }},
      {"WinHelpNullFile", [&] { return !WinHelpA(w, nullptr, HELP_CONTEXT, 1); }},
  };
  for (const auto& [name, fails] : calls) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fails());
  }
  // The window is shared by many of the calls above, and none of them may have destroyed it.
  EXPECT_TRUE(IsWindow(w));
  ReleaseDC(w, dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(mem);
}

// ---------------------------------------------------------------------------------------------
// Extreme coordinates and sizes

TEST_F(CoreTest, ExtremeCoordinatesAndSizesAreClampedWithoutOverflow) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HWND c = MakeChild("C", w, {10, 10, 50, 50});
  bench.Pump();
  // True when the window's edges are in order and its client area is as large as the window, as it
  // is for these frameless windows. A sum that wrapped round would put right before left, or
  // bottom before top.
  auto sane = [](HWND h) {
    RECT r;
    if (!GetWindowRect(h, &r)) return false;
    RECT client;
    if (!GetClientRect(h, &client)) return false;
    return r.right >= r.left && r.bottom >= r.top && client.right >= 0 && client.bottom >= 0 &&
           client.right == r.right - r.left && client.bottom == r.bottom - r.top;
  };
  // Creation and positioning far beyond any screen.
  HWND far = CreateWindowExA(0, kPlainClass, "", WS_POPUP, INT_MAX - 5, INT_MAX - 1, INT_MAX, 3,
                             nullptr, nullptr, nullptr, nullptr);
  // Refusing this window and creating a limited one are both accepted. Its left edge plus its
  // width is far beyond INT_MAX, so if it exists, its edges must have been clamped.
  if (far) {
    EXPECT_TRUE(sane(far));
    DestroyWindow(far);
  }
  EXPECT_TRUE(SetWindowPos(c, nullptr, INT_MAX, INT_MIN, INT_MAX, INT_MAX,
                           SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_TRUE(sane(c));
  // Only the parent is moved, but the child's screen position follows from it. That is why both
  // are checked.
  EXPECT_TRUE(SetWindowPos(w, nullptr, INT_MIN, INT_MAX, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_TRUE(sane(w));
  EXPECT_TRUE(sane(c));
  // A size the window manager cannot back with pixels is limited, not attempted.
  EXPECT_TRUE(SetWindowPos(w, nullptr, 0, 0, 1000000, 10, SWP_NOZORDER | SWP_NOACTIVATE));
  RECT r;
  ASSERT_TRUE(GetClientRect(w, &r));
  // The width asked for is 1,000,000 and at most 65,536 may be granted. The height of 10 is within
  // bounds and must not change with it.
  EXPECT_LE(r.right, 1 << 16);
  EXPECT_EQ(r.bottom, 10);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.showCmd = SW_SHOWNORMAL;
  // Right and bottom are less than left and top, which would give a size of -200. The call
  // succeeds, but the window must not end up with negative sides.
  wp.rcNormalPosition = RECT{300, 300, 100, 100};  // inside out
  EXPECT_TRUE(SetWindowPlacement(w, &wp));
  EXPECT_TRUE(sane(w));
  // Returns both windows to known places. The child's client area now starts at (110, 110) on the
  // screen, and the update rectangle and the pixels checked below depend on these numbers.
  SetWindowPos(w, nullptr, 100, 100, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(c, nullptr, 10, 10, 40, 40, SWP_NOZORDER | SWP_NOACTIVATE);

  // Points and rectangles at the ends of the range.
  POINT p{INT_MAX, INT_MIN};
  // Adding the child's offset of 110 to INT_MAX does not fit in an int. Only success is asked for
  // here, not a particular result.
  EXPECT_TRUE(ClientToScreen(c, &p));
  p = POINT{INT_MIN, INT_MAX};
  EXPECT_TRUE(ScreenToClient(c, &p));
  POINT q[2] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  // The results are not checked. The two calls run the offset in both directions on points at the
  // ends of the range.
  MapWindowPoints(c, nullptr, q, 2);
  MapWindowPoints(nullptr, c, q, 2);
  // The width of this rectangle, INT_MAX - INT_MIN, does not fit in an int, so it has to be
  // clipped by its edges. What remains is the client area, 100 by 100.
  const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_TRUE(InvalidateRect(w, &everything, TRUE));
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update, (RECT{0, 0, 100, 100}));
  EXPECT_TRUE(ValidateRect(w, &everything));
  // With a null rectangle the call only answers whether anything is left to update, and null is no
  // error here.
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

  HDC dc = GetDC(c);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ stock = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
  // All of these lie outside the child's 40 by 40 area and the 4 by 4 bitmap, so reading or
  // setting a single pixel must fail for all 25 pairs.
  const int ends[] = {INT_MIN, INT_MIN + 1, -1, INT_MAX - 1, INT_MAX};
  for (int x : ends)
    for (int y : ends) {
      SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
      EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID);
      EXPECT_EQ(SetPixel(dc, x, y, RGB(1, 1, 1)), CLR_INVALID);
      // Source and target coordinates are swapped to mix the extremes. A blit clipped away to
      // nothing still succeeds. Only at (-1, -1) does the huge extent cross the visible area:
      // there it runs from -1 to INT_MAX - 2, with source and target lined up.
      EXPECT_TRUE(BitBlt(dc, x, y, INT_MAX, INT_MAX, mem, y, x, SRCCOPY));
      EXPECT_TRUE(BitBlt(mem, x, y, INT_MAX, INT_MAX, dc, y, x, SRCCOPY));
      uint32_t px[4] = {};
      BITMAPINFO bi{};
      bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      // The result is not checked. The source pixels are all zero, which is black, so even those
      // that land leave the child's area as the check below expects it.
      SetDIBitsToDevice(dc, x, y, 0x7FFFFFFF, 0x7FFFFFFF, y, x, 0, 2, px, &bi, DIB_RGB_COLORS);
    }
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(mem, stock);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(mem);
  ReleaseDC(c, dc);
  // Nothing above reached the pixels: the child's area is still black, the rest of the screen
  // the desktop.
  core::Image screen = core::CaptureScreen();
  // (115, 115) is the child's own point (5, 5), after taking off 100 for the parent and 10 for the
  // child. The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(screen.At(115, 115) & 0xFFFFFF, 0u);
  EXPECT_EQ(screen.At(5, 5), core::kDesktopColour);
}

}  // namespace
}  // namespace zar::coretest
