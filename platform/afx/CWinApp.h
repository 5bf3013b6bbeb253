// The application object, its message loop, the framework's start and end, and the window
// classes the framework registers.
#pragma once

#include <string>

#include "platform/afx/CCmdTarget.h"
#include "platform/win/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // Becomes the current application (AfxGetApp); a null name is replaced by the executable's
  // name in AfxWinInit.
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Read-only views of strings owned by the application; change them with SetAppName and
  // SetRegistryKey.
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;  // null until SetRegistryKey
  LPCSTR m_pszProfileName = nullptr;  // the application name once a registry key is set

  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = 1;  // SW_SHOWNORMAL
  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur{};      // the message the loop took last

  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  // The exit code: by default the wParam of the WM_QUIT that ended the loop.
  virtual int ExitInstance();
  // The message loop: PreTranslateMessage sees every message first; while the queue is empty
  // OnIdle runs with a count 0, 1, 2 … until it returns FALSE, then the loop blocks; a message
  // that counts as idle-making (IsIdleMessage) starts the count at 0 again. WM_QUIT ends it,
  // also one posted before Run; returns ExitInstance().
  virtual int Run();
  // Default: PreTranslateMessage of the target window and its parents up to the main window,
  // then of the main window for messages outside its tree.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Default: count 0 asks for more idle time; count 1 deletes the temporary handle wrappers;
  // FALSE from count 1 on.
  virtual BOOL OnIdle(LONG lCount);
  // FALSE for messages that do not end an idle period: WM_PAINT, the caret timer 0x118 and a
  // mouse move to the same position as the last one.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // Takes one message, blocking; FALSE on WM_QUIT. Otherwise PreTranslateMessage, and when that
  // leaves the message alone, TranslateMessage and DispatchMessage (WM_KICKIDLE is never
  // dispatched).
  virtual BOOL PumpMessage();
  virtual CWnd* GetMainWnd();

  // The loop's work up to the point where it would block: returns TRUE when WM_QUIT was taken
  // (the exit code is then GetExitCode()), FALSE when the queue is empty and idle work is done.
  // Calling it again continues the same loop.
  BOOL RunUntilIdle();
  int GetExitCode() const { return static_cast<int>(m_msgCur.wParam); }

  void SetAppName(LPCSTR lpszAppName);
  // Stores the key; no profile value is ever read or written.
  void SetRegistryKey(LPCSTR lpszRegistryKey);
  // From the string resource of that id; the executable has no resources here, so the key is
  // left unchanged.
  void SetRegistryKey(UINT nIDRegistryKey);
  // Modeless windows need no notice of modal dialogs here: a no-op.
  void EnableModeless(BOOL bEnable);

 private:
  // PumpMessage plus the idle bookkeeping; FALSE on WM_QUIT.
  BOOL PumpAndTrackIdle();

  std::string m_strAppName;
  std::string m_strRegistryKey;
  std::string m_strProfileName;
  BOOL m_bIdle = TRUE;
  LONG m_lIdleCount = 0;
  UINT m_nLastMouseMsg = 0;
  POINT m_ptLastMouse{-1, -1};
};

// The current application, or null.
CWinApp* AfxGetApp();
// The current application's main window, or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// Framework start and end, around the application's InitInstance and Run.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
void AfxWinTerm();

// Registers a window class with the platform's default procedure and the given style, cursor,
// brush and icon, and returns its name; the same arguments give the same name (the class is
// registered once). The name stays valid for the life of the process. Null when the platform
// refuses the class.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// The framework's own classes, registered on first use: the default child class (double clicks,
// redraw on resize, no cursor or brush) and the frame class.
#define AFX_WND "AfxWnd42"
#define AFX_WNDFRAMEORVIEW "AfxFrameOrView42"
#define AFX_WND_REG 0x00001
#define AFX_WNDFRAMEORVIEW_REG 0x00008
// TRUE when every requested class is registered.
BOOL AfxDeferRegisterClass(LONG fToRegister);
BOOL AfxDeferRegisterFrameClass();
