// The modal drag loop (DoDragDrop): the pointer is captured by a hidden window of the loop's own,
// every mouse and key change asks the source whether to go on, the registered drop target under
// the pointer hears enter, over and leave, and the source shows the cursor for the effect.
// Paints, timers and posted messages go on meanwhile; the input the loop reads is its own. Over
// another program's window the driver speaks the window system's protocol (X11: XDND) with the
// data object's formats, and that program's answers stand for a target's.
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/core/ForeignDropData.h"
#include "platform/win/constants.h"
#include "platform/win/kernel.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

constexpr char kTrackerClass[] = "#ZarDragTracker";

LRESULT TrackerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateTracker() {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, kTrackerClass, &wc)) {
    wc.lpfnWndProc = TrackerProc;
    wc.lpszClassName = kTrackerClass;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(WS_EX_TOOLWINDOW, kTrackerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                         nullptr, nullptr, nullptr);
}

bool IsDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The modifier part of a key state, as of the last input message taken.
DWORD ModifierKeys() {
  DWORD keys = 0;
  if (IsDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) keys |= MK_CONTROL;
  if (IsDown(VK_MENU)) keys |= MK_ALT;
  return keys;
}

// The registered drop target of the window under a screen point or of its nearest ancestor.
HWND TargetWindowAt(POINT screen, HWND tracker) {
  const HWND hit = WindowFromPoint(screen);
  const HWND hwnd = RegisteredDropTargetAt(hit);
  return hwnd == tracker ? nullptr : hwnd;
}

// The data object's formats in the forms other programs read them.
std::vector<zar::platform::ClipboardItem> ItemsOf(IDataObject* data) {
  std::vector<zar::platform::ClipboardItem> items;
  IEnumFORMATETC* formats = nullptr;
  if (data->EnumFormatEtc(DATADIR_GET, &formats) != S_OK || !formats) return items;
  FORMATETC format;
  ULONG fetched = 0;
  // A data object's list is short; a runaway enumerator is not followed for ever.
  for (int n = 0; n < 64 && formats->Next(1, &format, &fetched) == S_OK && fetched == 1; ++n) {
    if (!(format.tymed & TYMED_HGLOBAL)) continue;
    format.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
    if (data->GetData(&format, &medium) != S_OK) continue;
    zar::platform::ClipboardItem item;
    if (medium.tymed == TYMED_HGLOBAL && ClipboardItemFor(format.cfFormat, medium.hGlobal, &item))
      items.push_back(std::move(item));
    ReleaseStgMedium(&medium);
  }
  formats->Release();
  return items;
}

// The loop's state: the target it is over (held with a reference) and the last answers.
class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD allowed, HWND tracker)
      : data_(data), source_(source), allowed_(allowed), tracker_(tracker) {}

  // One look at the pointer and the keys; false once the drag has ended (result_ set).
  bool Step(POINT screen, DWORD keys, bool escape) {
    HRESULT go = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    if (go == DRAGDROP_S_DROP) {
      Finish(screen, keys, true);
      return false;
    }
    if (go != S_OK) {  // a cancel, or a source that failed
      Finish(screen, keys, false);
      return false;
    }
    MoveTo(screen, keys);
    HRESULT feedback = source_->GiveFeedback(effect_);
    if (feedback == DRAGDROP_S_USEDEFAULTCURSORS)
      SetCursor(LoadCursorA(nullptr, effect_ == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
    return true;
  }

  // Another program's window under the pointer: its last answer is the effect.
  bool Refresh() {
    if (!foreign_) return false;
    const DWORD before = effect_;
    effect_ = ForeignEffect(Drv().dragStatus());
    if (effect_ != before && source_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS)
      SetCursor(LoadCursorA(nullptr, effect_ == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
    return true;
  }

  void Cancel() { Finish(POINT{0, 0}, 0, false); }

  HRESULT result() const { return result_; }
  DWORD finalEffect() const { return finalEffect_; }

 private:
  // The target still registered for the window it was found on, or null.
  IDropTarget* Live() const {
    return target_ && DropTargetOf(targetWnd_) == target_ ? target_ : nullptr;
  }

  void Leave() {
    if (IDropTarget* t = Live()) t->DragLeave();
    Forget();
  }

  void Forget() {
    if (target_) target_->Release();
    target_ = nullptr;
    targetWnd_ = nullptr;
  }

  DWORD ForeignEffect(const zar::platform::Driver::DragStatus& status) const {
    return status.accepted && (status.action & allowed_) ? status.action : DROPEFFECT_NONE;
  }

  void MoveTo(POINT screen, DWORD keys) {
    const zar::platform::Driver::DragStatus status =
        Drv().dragMove(screen.x, screen.y, ProposedAction(allowed_, keys));
    foreign_ = status.foreign;
    if (foreign_) {
      Leave();
      effect_ = ForeignEffect(status);
      return;
    }
    HWND hwnd = TargetWindowAt(screen, tracker_);
    IDropTarget* found = hwnd ? DropTargetOf(hwnd) : nullptr;
    POINTL at{screen.x, screen.y};
    if (found != Live() || hwnd != targetWnd_) {
      Leave();
      effect_ = DROPEFFECT_NONE;
      if (!found) return;
      target_ = found;
      targetWnd_ = hwnd;
      target_->AddRef();
      DWORD effect = allowed_;
      if (target_->DragEnter(data_, keys, at, &effect) != S_OK) effect = DROPEFFECT_NONE;
      effect_ = effect & allowed_;
      return;
    }
    if (!found) {
      effect_ = DROPEFFECT_NONE;
      return;
    }
    DWORD effect = allowed_;
    if (found->DragOver(keys, at, &effect) != S_OK) effect = DROPEFFECT_NONE;
    effect_ = effect & allowed_;
  }

  void Finish(POINT screen, DWORD keys, bool drop) {
    finalEffect_ = DROPEFFECT_NONE;
    // The driver's side ends either way: a drop there, or a leave and its data given up.
    const DWORD performed = Drv().dragEnd(drop && foreign_ && effect_ != DROPEFFECT_NONE);
    if (foreign_) {
      if (drop) finalEffect_ = performed & allowed_;
      result_ = drop ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
      return;
    }
    IDropTarget* t = Live();
    if (drop && t && effect_ != DROPEFFECT_NONE) {
      DWORD effect = effect_;
      if (t->Drop(data_, keys, POINTL{screen.x, screen.y}, &effect) == S_OK)
        finalEffect_ = effect & allowed_;
      Forget();
    } else {
      Leave();
    }
    result_ = drop ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
  }

  IDataObject* data_;
  IDropSource* source_;
  DWORD allowed_;
  HWND tracker_;
  IDropTarget* target_ = nullptr;
  HWND targetWnd_ = nullptr;
  DWORD effect_ = DROPEFFECT_NONE;
  HRESULT result_ = DRAGDROP_S_CANCEL;
  DWORD finalEffect_ = DROPEFFECT_NONE;
  bool foreign_ = false;  // the pointer is over another program's window
};

bool g_dragging = false;

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

}  // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (g_dragging) return E_UNEXPECTED;  // one drag at a time
  const HWND tracker = CreateTracker();
  if (!tracker) return E_OUTOFMEMORY;
  g_dragging = true;
  data->AddRef();
  source->AddRef();
  DragLoop loop(data, source, allowedEffects, tracker);
  Drv().dragBegin(ItemsOf(data));
  SetCapture(tracker);

  DWORD buttons = 0;
  if (GetKeyState(VK_LBUTTON) & 0x8000) buttons |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) buttons |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) & 0x8000) buttons |= MK_MBUTTON;
  bool going = loop.Step(State().cursorPos, buttons | ModifierKeys(), false);
  bool quit = false;
  int quitCode = 0;
  while (going) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // A driver that can deliver nothing more (a headless run without scripted input) or a
      // tracker that is gone ends the drag as a cancel.
      // Timers go on meanwhile: the wait ends when the next one is due.
      bool anyTimer = false;
      const uint64_t due = NextTimerDue(&anyTimer);
      const uint64_t now = Now();
      const int64_t timeout = !anyTimer ? -1 : due > now ? static_cast<int64_t>(due - now) : 0;
      if (!Find(tracker) || !Drv().wait(timeout)) {
        loop.Cancel();
        break;
      }
      loop.Refresh();
      continue;
    }
    if (m.message == WM_QUIT) {
      // The quit belongs to the loop outside: end this one and hand it on.
      quit = true;
      quitCode = static_cast<int>(m.wParam);
      loop.Cancel();
      break;
    }
    if (IsMouseMessage(m.message)) {
      buttons = static_cast<DWORD>(m.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
      going = loop.Step(m.pt, buttons | ModifierKeys(), false);
    } else if (IsKeyMessage(m.message)) {
      const bool escape = (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) &&
                          m.wParam == VK_ESCAPE;
      going = loop.Step(State().cursorPos, buttons | ModifierKeys(), escape);
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (going && GetCapture() != tracker) {
      // Someone took the capture away: the drag cannot go on.
      loop.Cancel();
      going = false;
    }
  }
  if (GetCapture() == tracker) ReleaseCapture();
  if (Find(tracker)) DestroyWindow(tracker);
  if (quit) PostQuitMessage(quitCode);
  *effect = loop.finalEffect();
  source->Release();
  data->Release();
  g_dragging = false;
  return loop.result();
}

HRESULT ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  if (medium->pUnkForRelease) {
    // The giver keeps what it gave: releasing the medium only drops the reference.
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
    GlobalFree(medium->hGlobal);
  }
  *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
  return S_OK;
}
