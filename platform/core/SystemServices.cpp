// Small system services: message boxes before any window exists, beeps, help, the input-method
// composition window, screen metrics, registered names, and the reset between tests.
#include <cctype>
#include <map>
#include <string>

#include "platform/core/Clipboard.h"
#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

std::u16string Widen(const char* text) {
  std::u16string out;
  if (!text) return out;
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<WCHAR*>(&out[0]), n);
  out.pop_back();
  return out;
}

std::u16string Copy16(const WCHAR* text) {
  std::u16string out;
  for (; text && *text; ++text) out.push_back(static_cast<char16_t>(*text));
  return out;
}

std::map<std::string, UINT>& Atoms() {
  static std::map<std::string, UINT>* atoms = new std::map<std::string, UINT>;
  return *atoms;
}

}  // namespace

namespace zar::core {

UINT RegisterAtom(const char* name) {
  if (!name || !*name) return 0;
  std::string key;
  for (const char* p = name; *p; ++p) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  auto& atoms = Atoms();
  auto it = atoms.find(key);
  if (it != atoms.end()) return it->second;
  if (atoms.size() >= 0x4000) return 0;  // the registered range is full
  UINT id = static_cast<UINT>(0xC000 + atoms.size());
  atoms[key] = id;
  return id;
}

void ResetForTests() {
  auto& st = State();
  std::vector<HWND> tops = st.topLevels;
  for (HWND top : tops) DestroyWindow(top);
  st.timers.clear();
  st.input.clear();
  st.active = st.focus = st.capture = nullptr;
  st.appActive = false;
  st.cursorPos = POINT{0, 0};
  st.clipOn = false;
  for (auto& k : st.asyncKeys) k = 0;
  for (auto& k : st.syncKeys) k = 0;
  st.lastClickMsg = 0;
  st.lastClickWnd = nullptr;
  st.lastClickWasDouble = false;
  st.lastKeyText.clear();
  st.lastKeyMsg = MSG{};
  st.createHooks.clear();
  {
    std::lock_guard<std::mutex> lock(st.queueMutex);
    st.posted.clear();
    st.quitPosted = false;
    st.quitCode = 0;
    for (SentRecord* rec : st.sentFromOtherThreads) rec->done = true;
    st.sentFromOtherThreads.clear();
    st.sentDone.notify_all();
  }
  ResetCursors();
  ResetOpenGL();
  ResetMenus();
  ResetIcons();
  ResetClipboardForTests();
}

}  // namespace zar::core

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  return Drv().systemMessageBox(Copy16(text), caption ? Copy16(caption) : u"Error", type);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  return Drv().systemMessageBox(Widen(text), caption ? Widen(caption) : u"Error", type);
}

BOOL MessageBeep(UINT) {
  Drv().beep();
  return TRUE;
}

BOOL WinHelpW(HWND, LPCWSTR helpFile, UINT command, ULONG_PTR data) {
  if (!helpFile && command != HELP_QUIT) return FALSE;
  Drv().showHelp(Copy16(helpFile), command, data);
  return TRUE;
}

BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (!helpFile && command != HELP_QUIT) return FALSE;
  std::u16string file = Widen(helpFile);
  return WinHelpW(owner, reinterpret_cast<const WCHAR*>(file.c_str()), command, data);
}

// Each window has one input context; its handle is the window's own handle value.
HIMC ImmGetContext(HWND hwnd) {
  return Find(hwnd) ? reinterpret_cast<HIMC>(hwnd) : nullptr;
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context) {
  return (Find(hwnd) && reinterpret_cast<HWND>(context) == hwnd) ? TRUE : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  HWND hwnd = reinterpret_cast<HWND>(context);
  Window* w = Find(hwnd);
  if (!w || !form) return FALSE;
  w->imeForm = *form;
  w->imeFormSet = true;
  POINT screen = form->ptCurrentPos;
  ClientToScreen(hwnd, &screen);
  Drv().setImeSpot(NativeId(TopOf(hwnd)), screen.x, screen.y);
  return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form) {
  Window* w = Find(reinterpret_cast<HWND>(context));
  if (!w || !form || !w->imeFormSet) return FALSE;
  *form = w->imeForm;
  return TRUE;
}

int GetSystemMetrics(int index) {
  auto screen = Drv().screen();
  switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    // The client area of a full-screen window: windows here have no frame, so the work area.
    case SM_CXFULLSCREEN: return screen.workRight - screen.workLeft;
    case SM_CYFULLSCREEN: return screen.workBottom - screen.workTop;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_DBCSENABLED: return 0;
    default: return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
  if (action == SPI_GETWORKAREA) {
    if (!data) return FALSE;
    auto screen = Drv().screen();
    *static_cast<RECT*>(data) = RECT{screen.workLeft, screen.workTop, screen.workRight, screen.workBottom};
    return TRUE;
  }
  return FALSE;
}
