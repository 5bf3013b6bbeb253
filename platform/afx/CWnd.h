// The library object of a platform window: creation and destruction, the window procedure that
// sends every message of the window through WindowProc and the message map, the handle map, the
// window operations, and the modal loop.
#pragma once

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

class CMenu;
class CWnd;

// Passed through to the window's create parameters; nothing here reads it.
struct CCreateContext {};

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001   // no WM_ENTERIDLE to the parent
#define MLF_NOKICKIDLE 0x0002  // no WM_KICKIDLE to the window
#define MLF_SHOWONIDLE 0x0004  // show the window when the loop first idles

// Sent to a window by its modal loop while the queue is empty: wParam MSGF_DIALOGBOX, lParam the
// idle count; a non-zero answer asks for another idle call before the loop blocks.
#define WM_KICKIDLE 0x036A
#define MSGF_DIALOGBOX 0

// The window procedure of every window created through CWnd (and of subclassed ones).
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The next window created on this thread is attached to pWnd and subclassed before its first
// message. AfxUnhookWindowCreate cancels a hook that no window took and returns FALSE then, TRUE
// when a window took it.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  // Destroys the platform window if this object still owns one.
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Insertion markers for SetWindowPos; they hold HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and
  // HWND_NOTOPMOST.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // Handle map. FromHandlePermanent: only objects attached to the handle. FromHandle: that
  // object, else a temporary wrapper that lives until the application's next idle step; null for
  // a null or dead handle.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  static void DeleteTempMap();
  // FALSE when hWnd is null or dead, this object has a window, or hWnd has an object already.
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Attach, and route the window's messages through AfxWndProc from now on.
  BOOL SubclassWindow(HWND hWnd);
  // Gives the window back its previous procedure and detaches it.
  HWND UnsubclassWindow();

  // Creation. The window is attached (and subclassed) before WM_NCCREATE. When PreCreateWindow
  // refuses, or the platform refuses before any message was sent, PostNcDestroy runs and FALSE is
  // returned; when WM_NCCREATE or WM_CREATE fails the window's destruction runs PostNcDestroy.
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // A child window (WS_CHILD is added); FALSE, before anything is created and without
  // PostNcDestroy, when the parent has no window or the style has WS_POPUP. A null class name
  // means the default child class.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  // Whether the platform window was destroyed.
  virtual BOOL DestroyWindow();
  // Default: a null class name becomes the default child class.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

  // Dispatch: WindowProc → OnWndMsg (WM_COMMAND → OnCommand, else the message map) → when no
  // entry handled it, DefWindowProc, the window's previous procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Menu and accelerator commands (lParam 0) are first asked for their update state and not run
  // when disabled; control notifications route with their notification code.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The default processing of the message this thread is handling now (the innermost one when
  // handlers nest through SendMessage); 0 outside any message.
  LRESULT Default();
  static const MSG* GetCurrentMessage();
  // PreTranslateMessage of the permanent objects from pMsg->hwnd up through its parents, ending
  // after hWndStop; TRUE as soon as one of them takes the message.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // Modal state and loop.
  virtual void BeginModalState();  // default: disables this window
  virtual void EndModalState();    // default: enables it again
  virtual BOOL InModalState() const;
  // Runs the modal loop until EndModalLoop and returns its value. A WM_QUIT met inside ends it
  // with −1 and is posted again for the enclosing loop; the loop also ends when its window is
  // destroyed (returning the last EndModalLoop value, −1 if none). Each message goes through the
  // application's PumpMessage, so its PreTranslateMessage sees it.
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // Styles.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // nFlags non-zero: SetWindowPos with them (plus no size, move, z-order change or activation).
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

  // Text.
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;

  // Tree.
  CWnd* GetParent() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetTopWindow() const;
  CWnd* GetTopLevelParent() const;
  int GetDlgCtrlID() const;
  static CWnd* GetDesktopWindow();
  static CWnd* WindowFromPoint(POINT point);

  // Show, enable, position.
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;

  // Focus, activation, capture.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();

  // Timers, painting, messages.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  // Called after the window's last message (WM_NCDESTROY) has been handled, whether or not a
  // handler called the base OnNcDestroy, when m_hWnd is already null; a window object that owns
  // itself deletes itself here.
  virtual void PostNcDestroy();

  // Default handlers: each runs Default() and returns its result, so a derived handler can call
  // the base one for the platform's processing.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(HDC hDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

  DECLARE_MESSAGE_MAP()

 private:
  friend struct CWndAccess;

  explicit CWnd(HWND hWndMarker) : m_hWnd(hWndMarker) {}
  // A rectangle's width or height as a window size; clamped when it does not fit an int.
  static int RectExtent(LONG from, LONG to);

  static constexpr UINT kModalLoop = 0x1;      // RunModalLoop is running
  static constexpr UINT kContinueModal = 0x2;  // and has not been asked to end
  UINT m_nFlags = 0;
  int m_nModalResult = -1;
  BOOL m_bModalState = FALSE;
};
