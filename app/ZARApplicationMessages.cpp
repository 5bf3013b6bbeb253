// What the application shows the user: message boxes, help and hints.
#include <cstring>
#include <string>

#include "app/ResourceTextFormat.h"
#include "app/ZARApplication.h"
#include "platform/win/codepage.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARMessageBox.h"

namespace {

// The formatted text of a message, terminator included.
constexpr int kMessageUnits = 5000;

}  // namespace

// The library's own box, over the main window (the frame, once there is one).
int ZARApplication::Message(const unsigned short* text, int style) {
  return ZARMessageBox(dynamic_cast<ZARWnd*>(m_pMainWnd), text, m_strAppName,
                       static_cast<unsigned>(style));
}

int ZARApplication::Message(int id, int style) { return Message(GetString(id), style); }

int ZARApplication::Message(int id, const unsigned short* arg, int style) {
  const unsigned short* args[] = {arg};
  return FormattedMessage(id, args, 1, style);
}

int ZARApplication::Message(int id, const unsigned short* arg1, const unsigned short* arg2,
                            int style) {
  const unsigned short* args[] = {arg1, arg2};
  return FormattedMessage(id, args, 2, style);
}

// The format comes from the string file, so it is formatted by our own formatter, which
// fills only the texts given and cannot be made to read arguments that were not passed.
int ZARApplication::FormattedMessage(int id, const unsigned short* const* args, int argCount,
                                     int style) {
  const ZARString format = GetString(id);
  unsigned short text[kMessageUnits];
  zar::FormatResourceText(text, kMessageUnits, format, args, argCount);
  return Message(text, style);
}

void ZARApplication::SetHelpPath(const char* path) {
  char* help = m_szPaths[kHelpPath];
  const size_t length = path ? strnlen(path, MAX_PATH - 1) : 0;
  std::memcpy(help, path ? path : "", length);
  help[length] = 0;
}

void ZARApplication::ShowHelp(int topic) {
  const char* help = m_szPaths[kHelpPath];
  if (topic == -1 || !help[0]) return;
  const ULONG_PTR context = static_cast<DWORD>(topic);
  if (m_bWideFamily) {
    // 8-bit paths are the system's bytes (UTF-8); the wide call takes them as UTF-16.
    const std::u16string wide = zar::win::Utf8ToUtf16(help);
    WinHelpW(GetOwnerWindow(), reinterpret_cast<const WCHAR*>(wide.c_str()), HELP_CONTEXT,
             context);
  } else {
    WinHelpA(GetOwnerWindow(), help, HELP_CONTEXT, context);
  }
}

void ZARApplication::ShowHint(int id) {
  if (ZARStatusBar* bar = GetStatusBar()) zar::links::SetHint(bar, GetString(id));
}
