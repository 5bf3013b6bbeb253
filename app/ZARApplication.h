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

#include <atomic>
#include <cstdio>

#include "app/TFontMapping.h"
#include "app/TNotificationQueue.h"
#include "app/ZARMRUFiles.h"
#include "app/ZARThread.h"
#include "foundation/TArray.h"
#include "foundation/ZARString.h"
#include "menu/ZARCmdUI.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/kernel.h"
#include "window/ZARTooltip.h"

class ZARFont;
class ZARFrameWnd;
class ZARStatusBar;
class ZARWnd;

class ZARApplication : public CWinApp, public ZARMessageMapHelper {
 public:
  // The command-update object of an accelerator: enabled at construction; Enable records the
  // state, the other setters do nothing.
  class ZARAcceleratorCmdUI : public ZARCmdUI {
   public:
    ZARAcceleratorCmdUI(int command, ZARWnd* frame) : ZARCmdUI(command, frame) {}
    void Enable(bool enable) override { m_bEnabled = enable; }
    bool IsEnabled() const { return m_bEnabled; }

   private:
    bool m_bEnabled = true;
  };

  // With the application name and the resource name (null: the executable's own base name).
  ZARApplication(const ZARString& appName, const char* resourceName);
  ~ZARApplication() override;
  ZARApplication(const ZARApplication&) = delete;
  ZARApplication& operator=(const ZARApplication&) = delete;

  // The exit code of the quit that a resource set which cannot be opened posts: the program
  // ends before its first window and reports the failure (0 would report success).
  static constexpr int kMissingResourcesExitCode = 1;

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

  // The font with that identifier, built on first use and cached until the application ends;
  // never null. Without a mapped font file, or for a number the file does not hold, it is an
  // empty font (height 0, widths 0: it draws nothing).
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

  // The host's entry, with the platform's start-up arguments: the framework, InitWinApplication
  // and InitInstance, then the message loop; its exit code. -1 when the framework or
  // InitWinApplication fails; the exit hook's result when InitInstance fails.
  int Start(HINSTANCE__* instance, HINSTANCE__* previous, char* commandLine, int showCommand);
  // The platform application's own initialisation hook, then InitZARApplication(); true only
  // when both succeed.
  int InitWinApplication();

  // The delayed-notification queue: records of (window, code, id, data) handed to a window
  // later, one per idle step, instead of inside the handler that raised them. Any thread may
  // post; delivery runs on the user-interface thread. The queue is guarded by the application
  // lock, taken in attempts of 1000 ms separated by 100 ms pauses.
  //
  // Queues the record; false when an identical one is queued already, or the window is null.
  // A post from another thread wakes the user-interface loop.
  bool PostDelayedNotification(ZARWnd* wnd, int code, int id, void* data);
  // Takes the first record (of that window, when one is given) and calls the window's Notify
  // with it, after releasing the lock; a record whose window has no platform window any more
  // is dropped. False when there was no such record.
  bool ProcessWindowMessage(ZARWnd* wnd);
  // Removes the window's records with that code and id; -1 matches any code or id.
  void FlushWindowMessages(ZARWnd* wnd, int code, int id);

  // Whether the application is the active one (true from construction until the first
  // deactivation).
  bool IsActive() const { return m_bActive; }

  // The frame window is the platform application's main window: SetFrameWnd makes the window
  // the main window and creates it.
  void SetFrameWnd(ZARFrameWnd* frame);
  // Null when the main window is not a frame window (no main window yet, or a dialog).
  ZARFrameWnd* GetFrameWnd();
  bool HasFrameWnd() { return GetFrameWnd() != nullptr; }
  // The frame's first control bar when it is a status bar; null without one (or without frame).
  ZARStatusBar* GetStatusBar();

  // The one tooltip that all windows of the application share.
  ZARTooltip* GetTooltip() { return &m_tooltip; }
  // The recent-file list, and the worker threads the application tracks.
  ZARMRUFiles* GetMRUFiles() { return &m_mruFiles; }
  bool HasThreads() const { return m_threads.HasThreads(); }
  TArray<ZARThread*> GetThreads() const { return m_threads.GetThreads(); }

  // Overridable operations, in slot order.
  virtual bool InitZARApplication();  // true
  virtual bool InitZARInstance();     // true: the host's start-up hook
  virtual bool ProcessAccelerators(int key, int flags);
  virtual bool GetAcceleratorFromCommandID(int command, int* key, int* flags);
  // Stores the state; deactivation also hides the tooltip and forgets when it closed.
  virtual void ActivateApp(bool active);
  // One delayed notification per idle step; on the first step of an idle period the frame's
  // control bars are updated too (1: more idle work wanted). From the second step on: 0.
  BOOL OnIdle(LONG count) override;
  virtual void LoadFile(const unsigned short* fileName) = 0;  // the host opens the file
  virtual bool CanCloseApplication() = 0;                      // the host answers
  virtual void UpdateMRUMenu();
  virtual void AddToMRUFiles(const unsigned short* fileName);
  virtual void RemoveFromMRUFiles(int index);
  virtual void SetMaxMRUFileNumber(int count);
  virtual void LoadMRUFile(int command);
  // Calls the filter with the path of each file matching the pattern (the pattern's folder
  // followed by the name found); how many calls returned true.
  virtual int LoadZARModules(const ZARString& pattern, bool (*filter)(const unsigned short*));
  virtual void SetTitle(const ZARString& title) const;

  // Navigation key-downs (Tab, Return, Escape, Page Up and Down, the arrows, Delete) and
  // characters go straight to their window, before any platform translation; the start of an
  // input-method composition places the composition window at the focus control.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Commands 80 to 99 open the recent file of that entry (LoadMRUFile); their update requests
  // enable them, command 80 only when the first recent file exists.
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

  // Takes the application lock, in attempts of 1000 ms with 100 ms pauses between them.
  void LockQueue();
  // Places the composition window at the focus control of the window's focus dialog.
  void PlaceCompositionWindow(HWND hwnd);

  // Built in this order and destroyed in the reverse one; the font file is closed by the
  // destructor's body, after the fonts that read from it. The queue outlives the tooltip,
  // whose destruction flushes it.
  TNotificationQueue m_notifications;  // guarded by m_lock
  CCriticalSection m_lock;  // the application lock: notification queue and thread list
  ZARThreadList m_threads{&m_lock};
  ZARMRUFiles m_mruFiles;
  ZARTooltip m_tooltip;
  TArray<ZARFont*> m_fonts;
  ZARString m_strAppName;
  bool m_bWideFamily = true;
  char m_szPaths[kPathCount][MAX_PATH] = {};
  int m_nLanguage = 0;
  bool m_bUnicodeExtras = false;
  TFontMapping m_fontFile;
  bool m_bActive = false;
  DWORD m_dwUIThread = GetCurrentThreadId();  // the loop's thread: the constructing one
  // A worker has posted the loop a wake-up that the loop has not answered yet.
  std::atomic<bool> m_bWakePending{false};
};
