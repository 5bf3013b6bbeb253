// The application object's life: construction, start-up, destruction, and the defaults of its
// overridable operations.
#include "app/ZARApplication.h"

#include <cstring>
#include <string>

#include "platform/afx/CWnd.h"
#include "platform/win/codepage.h"
#include "platform/win/ole.h"
#include "platform/win/window.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

namespace {

// ZARString::LoadStringA reaches the current application's strings through this.
ZARString LookupApplicationString(int id) {
  const ZARApplication* app = dynamic_cast<const ZARApplication*>(AfxGetApp());
  return app ? app->GetString(id) : ZARString();
}

}  // namespace

ZARApplication::ZARApplication(const ZARString& appName, const char* resourceName)
    : CWinApp(nullptr) {
  m_fonts.SetSize(0, 1);
  m_bWideFamily = (GetVersion() & 0x80000000u) == 0;
  SetAppName(appName);
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  char base[MAX_PATH];
  const bool haveBase =
      n > 0 && n < MAX_PATH && BuildResourceBasePath(exe, resourceName, base, sizeof base);
  m_szPaths[kHelpPath][0] = 0;
  // Without its resources the application cannot show anything: the quit message ends the
  // message loop before the first window, with an exit code that says it failed.
  if (!SetResource(haveBase ? base : nullptr)) PostQuitMessage(kMissingResourcesExitCode);
  m_bActive = true;
  // The drawing surface's highlight and disable tables, filled once for every surface.
  ZARTrueColorDC::InitColorTables();
  ZARSetStringLookup(&LookupApplicationString);
  ZARSetThreadList(&m_threads);
}

bool ZARApplication::BuildResourceBasePath(const char* executablePath, const char* resourceName,
                                           char* base, size_t size) {
  if (!executablePath || !base || size == 0) return false;
  std::string path(executablePath);
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (resourceName) {
    path.replace(nameStart, std::string::npos, resourceName);
  } else {
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart) path.erase(dot);
  }
  if (path.size() >= size) return false;
  std::memcpy(base, path.c_str(), path.size() + 1);
  return true;
}

ZARApplication::~ZARApplication() {
  ZARSetThreadList(nullptr);
  ZARSetStringLookup(nullptr);
  // Fonts point into the mapping, so they go before it, from the front of the cache.
  while (m_fonts.GetSize() > 0) {
    ZARFont* font = m_fonts[0];
    m_fonts.RemoveAt(0);
    delete font;
  }
  m_fontFile.Close();
  ZARPicture::ForgetShared();
}

BOOL ZARApplication::InitInstance() {
  // Font 0 is built first, so it is always the first cached font.
  GetFont(0);
  SetRegistryKey("zar software");
  OleInitialize(nullptr);
  return InitZARInstance() ? TRUE : FALSE;
}

const ZARFont* ZARApplication::GetFont(int id) {
  const unsigned number = static_cast<unsigned>(id);
  for (int i = 0; i < m_fonts.GetSize(); ++i)
    if (m_fonts[i]->GetFontID() == number) return m_fonts[i];
  // Without a mapped font file (or with a number the file does not hold) this is an empty
  // font: it measures 0 and draws nothing, and is cached all the same.
  ZARFont* font =
      new ZARFont(number, GetFontResources(), GetFontResourcesSize(), UsesUnicodeExtras());
  try {
    m_fonts.Add(font);
  } catch (...) {
    delete font;
    throw;
  }
  return font;
}

bool ZARApplication::InitZARApplication() { return true; }

bool ZARApplication::InitZARInstance() { return true; }

void ZARApplication::AddToMRUFiles(const unsigned short* fileName) {
  m_mruFiles.AddToMRUFiles(fileName);
  UpdateMRUMenu();
}

void ZARApplication::RemoveFromMRUFiles(int index) {
  m_mruFiles.RemoveFromMRUFiles(index);
  UpdateMRUMenu();
}

void ZARApplication::SetMaxMRUFileNumber(int count) {
  m_mruFiles.SetMaxMRUFileNumber(count);
  UpdateMRUMenu();
}

void ZARApplication::LoadMRUFile(int command) {
  if (!ZARMRUFiles::IsMRUCommand(command)) return;
  ZARString name = m_mruFiles.GetMRUItemFilename(ZARMRUFiles::GetMRUCommandEntry(command));
  if (name.IsEmpty()) return;  // an empty entry names no file
  LoadFile(name);
}

void ZARApplication::SetTitle(const ZARString& title) const {
  const HWND frame = GetOwnerWindow();
  if (!frame) return;
  if (m_bWideFamily) {
    SetWindowTextW(frame, title);
    return;
  }
  const int bytes = WideCharToMultiByte(CP_ACP, 0, title, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, title, -1, &text[0], bytes, nullptr, nullptr);
  SetWindowTextA(frame, text.c_str());
}

HWND ZARApplication::GetOwnerWindow() const {
  return m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
}

void ZARApplication::SetAppName(const ZARString& name) {
  m_strAppName = name;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
  std::string text(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, name, -1, &text[0], bytes, nullptr, nullptr);
  CWinApp::SetAppName(text.c_str());
}
