// ZARApplication: the library's application object. The host derives its application class
// from it and constructs exactly one; as the platform's current application (AfxGetApp) it is
// reachable from everywhere.
//
// It owns the resource set: six files beside the executable that share one base path — fonts
// (.zrf), pictures (.zrb), dialogs (.zrd), menus (.zrm), accelerators (.zra) and strings
// (.zrs). Construction opens and checks them; a missing or damaged file ends the application
// before its first window. The font file stays mapped into memory for the application's
// lifetime; every other file is opened per request and closed by the requester.
//
// The message loop, idle processing, the delayed-notification queue, recent files and worker
// threads build on this object; their operations are declared here in their slot order.
#pragma once

#include <cstdio>

#include "app/TFontMapping.h"
#include "foundation/TArray.h"
#include "foundation/ZARString.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/kernel.h"

class ZARFont;

class ZARApplication : public CWinApp, public ZARMessageMapHelper {
 public:
  // With the application name and the resource name (null: the executable's own base name).
  ZARApplication(const ZARString& appName, const char* resourceName);
  ~ZARApplication() override;
  ZARApplication(const ZARApplication&) = delete;
  ZARApplication& operator=(const ZARApplication&) = delete;

  // The base path of a resource set from an executable's path: with a resource name, the name
  // replaces everything after the last '/' or '\\'; without one (null) the executable's
  // extension is cut off (a dot in a folder name, or a leading dot, is no extension). False
  // when the result does not fit `size` bytes.
  static bool BuildResourceBasePath(const char* executablePath, const char* resourceName,
                                    char* base, size_t size);

  // Opens and checks the set whose files are basePath plus each extension. False (after the
  // fatal message) when a file is missing, too short for its language word, or its path does
  // not fit MAX_PATH. A second call re-checks the files and the language and keeps the font
  // mapping that exists.
  bool SetResource(const char* basePath);
  // Font 0, the registry key "zar software", OLE, then InitZARInstance().
  BOOL InitInstance() override;

  // Copies the string with that identifier into buffer: min(stored count, maxUnits) units,
  // exactly as stored (the stored count includes the terminating 0, so a buffer that is too
  // small gets no terminator). False, with buffer[0] = 0, when there is no such string or the
  // file is damaged; a null buffer or maxUnits <= 0 writes nothing and gives false. Lookups of
  // all threads are serialised by one process-wide lock.
  bool GetString(int id, unsigned short* buffer, int maxUnits) const;
  // The text with that identifier, up to its first 0 unit (at most 10000 units, the size of
  // the buffer it is read into); empty when there is none.
  ZARString GetString(int id) const;

  // The font with that identifier, built on first use and cached until the application ends.
  // Fonts are built by the rendering layer; until it exists there are none (null).
  const ZARFont* GetFont(int id);
  // The mapped font file (null when it is not mapped) and its size in bytes.
  const unsigned char* GetFontResources() const { return m_fontFile.GetView(); }
  size_t GetFontResourcesSize() const { return m_fontFile.GetSize(); }
  // A freshly opened read-only stream of the matching file, or null; the caller closes it.
  FILE* GetBitmapResources() const;
  FILE* GetDialogResources() const;
  FILE* GetMenuResources() const;
  FILE* GetAcceleratorResources() const;
  FILE* GetStringResources() const;

  int GetApplicationLanguage() const { return m_nLanguage; }
  // Language 3: fonts load their extra glyph tables.
  bool UsesUnicodeExtras() const { return m_bUnicodeExtras; }

  // The application name; SetAppName also gives the platform application its 8-bit copy
  // (through the system code page).
  void SetAppName(const ZARString& name);
  const ZARString& GetAppName() const { return m_strAppName; }

  // A message box owned by the frame window, with the application name as its title and the
  // platform's style flags; returns the box's result.
  int Message(const unsigned short* text, int style);
  int Message(int id, int style);
  // The string of that identifier as a format whose %s conversions take the given texts in
  // order; every other conversion is shown as it stands (app/ResourceTextFormat.h). The
  // result is cut to 4999 units.
  int Message(int id, const unsigned short* arg, int style);
  int Message(int id, const unsigned short* arg1, const unsigned short* arg2, int style);

  // Replaces the help file path; a path of MAX_PATH bytes or more is cut to MAX_PATH - 1.
  void SetHelpPath(const char* path);
  const char* GetHelpPath() const { return m_szPaths[kHelpPath]; }
  // Opens the help file at that context number; -1 does nothing.
  void ShowHelp(int topic);
  // Shows the string of that identifier as the status bar's hint.
  void ShowHint(int id);

  bool IsActive() const { return m_bActive; }

  // Overridable operations, in slot order.
  virtual bool InitZARApplication();  // true
  virtual bool InitZARInstance();     // true: the host's start-up hook
  virtual bool ProcessAccelerators(int key, int flags);
  virtual bool GetAcceleratorFromCommandID(int command, int* key, int* flags);
  virtual void ActivateApp(bool active);
  BOOL OnIdle(LONG count) override;
  virtual void LoadFile(const unsigned short* fileName) = 0;  // the host opens the file
  virtual bool CanCloseApplication() = 0;                      // the host answers
  virtual void UpdateMRUMenu();
  virtual void AddToMRUFiles(const unsigned short* fileName);
  virtual void RemoveFromMRUFiles(int index);
  virtual void SetMaxMRUFileNumber(int count);
  virtual void LoadMRUFile(int command);
  virtual int LoadZARModules(const ZARString& pattern, bool (*filter)(const unsigned short*));
  virtual void SetTitle(const ZARString& title) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Commands 80 to 99 open the recent file of that entry (LoadMRUFile).
  bool OnZARCommand(int code, int id, void* data) override;
  bool OnZARCommandProbe(int code, int id) override;

 private:
  enum { kFontPath, kBitmapPath, kDialogPath, kMenuPath, kAcceleratorPath, kStringPath,
         kHelpPath, kPathCount };

  // Units read into buffer, or -1; under the string lookup lock.
  int ReadString(int id, unsigned short* buffer, int maxUnits) const;
  FILE* OpenResource(int which) const;
  HWND GetOwnerWindow() const;
  int FormattedMessage(int id, const unsigned short* const* args, int argCount, int style);

  // Built in this order and destroyed in the reverse one; the font file is closed by the
  // destructor's body, after the fonts that read from it.
  CCriticalSection m_lock;  // the application lock: notification queue and thread list
  TArray<ZARFont*> m_fonts;
  ZARString m_strAppName;
  bool m_bWideFamily = true;
  char m_szPaths[kPathCount][MAX_PATH] = {};
  int m_nLanguage = 0;
  bool m_bUnicodeExtras = false;
  TFontMapping m_fontFile;
  bool m_bActive = false;
};
