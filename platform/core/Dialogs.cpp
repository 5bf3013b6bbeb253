// Dialogs from an in-memory template: the template is read (header, menu, class, title), the
// window is made through the ordinary creation path (so the create hook attaches it before its
// first message), its procedure is installed and WM_INITDIALOG sent. (EndDialog is with the
// modal pieces, platform/core/ModalLoops.cpp.)
#include <cstring>
#include <string>

#include "platform/core/CoreState.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

// Reads one 16-bit word of the template after its header; the template's words are aligned.
WORD WordAt(const unsigned char* bytes, size_t index) {
  WORD w;
  std::memcpy(&w, bytes + 2 * index, sizeof w);
  return w;
}

// A zero-terminated 16-bit string of the template starting at word `index`; `index` moves past
// its terminator. Templates are trusted caller memory, as on the platform.
std::u16string StringAt(const unsigned char* bytes, size_t* index) {
  std::u16string text;
  for (WORD w; (w = WordAt(bytes, (*index)++)) != 0;) text.push_back(static_cast<char16_t>(w));
  return text;
}

int PixelsX(int units) { return units * ZAR_DIALOG_BASE_UNIT_X / 4; }
int PixelsY(int units) { return units * ZAR_DIALOG_BASE_UNIT_Y / 8; }

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC dialogProc, LPARAM param) {
  if (!dialogTemplate) return nullptr;
  EnsureSystemClasses();
  const DLGTEMPLATE& header = *dialogTemplate;
  if (header.cdit != 0) return nullptr;
  const unsigned char* words = reinterpret_cast<const unsigned char*>(dialogTemplate) + 18;
  size_t index = 0;
  if (WordAt(words, index++) != 0) return nullptr;  // a menu: none exists here
  std::u16string className = u"#32770";
  const WORD classWord = WordAt(words, index);
  if (classWord == 0xFFFF) return nullptr;  // a class atom: not kept by this platform
  if (classWord == 0) {
    ++index;
  } else {
    className = StringAt(words, &index);
  }
  const std::u16string title = StringAt(words, &index);

  const DWORD style = header.style;
  HWND hwnd = CreateWindowExW(header.dwExtendedStyle, reinterpret_cast<LPCWSTR>(className.c_str()),
                              reinterpret_cast<LPCWSTR>(title.c_str()),
                              style & ~static_cast<DWORD>(WS_VISIBLE), PixelsX(header.x),
                              PixelsY(header.y), PixelsX(header.cx), PixelsY(header.cy), parent,
                              nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  w->dialogProc = dialogProc;
  CallProc(hwnd, WM_INITDIALOG, 0, param);
  if (!Find(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : nullptr;
}
