// Message-map entries for window messages, each calling a handler of fixed name with the
// message's parameters cracked into the platform's documented handler signature. Handlers that
// return nothing count the message as handled with result 0 (owner-draw measure and draw with
// TRUE, as those messages expect).
//
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_CREATE()        // int OnCreate(LPCREATESTRUCT)
//     ON_WM_LBUTTONDOWN()   // void OnLButtonDown(UINT nFlags, CPoint point)
//   END_MESSAGE_MAP()
#pragma once

#include "platform/afx/CMenu.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

// Cracking helpers for the entries below.
inline CPoint AfxPointFromLParam(LPARAM lParam) {
  return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}
inline CWnd* AfxWndFromParam(uintptr_t value) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}
inline CMenu* AfxMenuFromParam(uintptr_t value) {
  return CMenu::FromHandle(reinterpret_cast<HMENU>(value));
}
inline UINT AfxLowWord(uintptr_t value) { return LOWORD(value); }
inline UINT AfxHighWord(uintptr_t value) { return HIWORD(value); }

// An entry for the handler `name`, held in the member pointer that `signature` declares; the
// rest is the thunk's body.
#define AFX_WM_ENTRY_(msg, signature, name, ...)                 \
  AFX_MESSAGE_ENTRY_(msg,                                        \
    signature = &ThisClass::name;                                \
    __VA_ARGS__)

// Mouse buttons and moves: void (UINT nFlags, CPoint point), point in client coordinates.
#define AFX_WM_MOUSE_ENTRY_(msg, name)                                                \
  AFX_WM_ENTRY_(msg, void (ThisClass::*afxPmf)(UINT, CPoint), name,                    \
    (afxTarget->*afxPmf)(static_cast<UINT>(afxArgs.wParam),                            \
                         ::AfxPointFromLParam(afxArgs.lParam));                        \
    return 0;)

// Keys: void (UINT nChar, UINT nRepCnt, UINT nFlags), nFlags the high word of lParam.
#define AFX_WM_KEY_ENTRY_(msg, name)                                                  \
  AFX_WM_ENTRY_(msg, void (ThisClass::*afxPmf)(UINT, UINT, UINT), name,                \
    (afxTarget->*afxPmf)(static_cast<UINT>(afxArgs.wParam),                            \
                         ::AfxLowWord(static_cast<uintptr_t>(afxArgs.lParam)),         \
                         ::AfxHighWord(static_cast<uintptr_t>(afxArgs.lParam)));       \
    return 0;)

// No parameters: void ().
#define AFX_WM_VOID_ENTRY_(msg, name)                              \
  AFX_WM_ENTRY_(msg, void (ThisClass::*afxPmf)(), name,            \
    (afxTarget->*afxPmf)();                                        \
    return 0;)

// int OnCreate(LPCREATESTRUCT); −1 refuses the creation.
#define ON_WM_CREATE()                                                              \
  AFX_WM_ENTRY_(WM_CREATE, int (ThisClass::*afxPmf)(LPCREATESTRUCT), OnCreate,      \
    return (afxTarget->*afxPmf)(reinterpret_cast<LPCREATESTRUCT>(afxArgs.lParam));)

#define ON_WM_DESTROY() AFX_WM_VOID_ENTRY_(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM_VOID_ENTRY_(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_PAINT() AFX_WM_VOID_ENTRY_(WM_PAINT, OnPaint)
#define ON_WM_CLOSE() AFX_WM_VOID_ENTRY_(WM_CLOSE, OnClose)

// BOOL OnEraseBkgnd(HDC); non-zero when the background was erased.
#define ON_WM_ERASEBKGND()                                                          \
  AFX_WM_ENTRY_(WM_ERASEBKGND, BOOL (ThisClass::*afxPmf)(HDC), OnEraseBkgnd,         \
    return (afxTarget->*afxPmf)(reinterpret_cast<HDC>(afxArgs.wParam));)

#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE_ENTRY_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE_ENTRY_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE_ENTRY_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE_ENTRY_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE_ENTRY_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE_ENTRY_(WM_MOUSEMOVE, OnMouseMove)

// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt), pt in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                             \
  AFX_WM_ENTRY_(WM_MOUSEWHEEL, BOOL (ThisClass::*afxPmf)(UINT, short, CPoint), OnMouseWheel, \
    return (afxTarget->*afxPmf)(::AfxLowWord(afxArgs.wParam),                             \
                                GET_WHEEL_DELTA_WPARAM(afxArgs.wParam),                   \
                                ::AfxPointFromLParam(afxArgs.lParam));)

#define ON_WM_KEYDOWN() AFX_WM_KEY_ENTRY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_KEY_ENTRY_(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_WM_KEY_ENTRY_(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_CHAR() AFX_WM_KEY_ENTRY_(WM_CHAR, OnChar)

// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message); nHitTest keeps the sign of the
// negative hit-test codes.
#define ON_WM_SETCURSOR()                                                              \
  AFX_WM_ENTRY_(WM_SETCURSOR, BOOL (ThisClass::*afxPmf)(CWnd*, UINT, UINT), OnSetCursor, \
    return (afxTarget->*afxPmf)(                                                        \
        ::AfxWndFromParam(afxArgs.wParam),                                              \
        static_cast<UINT>(static_cast<short>(::AfxLowWord(                              \
            static_cast<uintptr_t>(afxArgs.lParam)))),                                  \
        ::AfxHighWord(static_cast<uintptr_t>(afxArgs.lParam)));)

// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER()                                                          \
  AFX_WM_ENTRY_(WM_TIMER, void (ThisClass::*afxPmf)(UINT_PTR), OnTimer,         \
    (afxTarget->*afxPmf)(static_cast<UINT_PTR>(afxArgs.wParam));               \
    return 0;)

// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE()                                                                    \
  AFX_WM_ENTRY_(WM_SIZE, void (ThisClass::*afxPmf)(UINT, int, int), OnSize,              \
    (afxTarget->*afxPmf)(static_cast<UINT>(afxArgs.wParam),                              \
                         static_cast<int>(::AfxLowWord(static_cast<uintptr_t>(afxArgs.lParam))),  \
                         static_cast<int>(::AfxHighWord(static_cast<uintptr_t>(afxArgs.lParam)))); \
    return 0;)

// void OnSizing(UINT fwSide, LPRECT pRect)
#define ON_WM_SIZING()                                                                  \
  AFX_WM_ENTRY_(WM_SIZING, void (ThisClass::*afxPmf)(UINT, LPRECT), OnSizing,            \
    (afxTarget->*afxPmf)(static_cast<UINT>(afxArgs.wParam),                              \
                         reinterpret_cast<LPRECT>(afxArgs.lParam));                      \
    return 0;)

// void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
#define ON_WM_MENUSELECT()                                                              \
  AFX_WM_ENTRY_(WM_MENUSELECT, void (ThisClass::*afxPmf)(UINT, UINT, HMENU), OnMenuSelect, \
    (afxTarget->*afxPmf)(::AfxLowWord(afxArgs.wParam), ::AfxHighWord(afxArgs.wParam),     \
                         reinterpret_cast<HMENU>(afxArgs.lParam));                        \
    return 0;)

// void OnKillFocus(CWnd* pNewWnd), void OnSetFocus(CWnd* pOldWnd): the other window, or null.
#define ON_WM_KILLFOCUS()                                                               \
  AFX_WM_ENTRY_(WM_KILLFOCUS, void (ThisClass::*afxPmf)(CWnd*), OnKillFocus,             \
    (afxTarget->*afxPmf)(::AfxWndFromParam(afxArgs.wParam));                             \
    return 0;)
#define ON_WM_SETFOCUS()                                                                \
  AFX_WM_ENTRY_(WM_SETFOCUS, void (ThisClass::*afxPmf)(CWnd*), OnSetFocus,               \
    (afxTarget->*afxPmf)(::AfxWndFromParam(afxArgs.wParam));                             \
    return 0;)

// void OnCaptureChanged(CWnd* pWnd): the window that gains the capture, or null.
#define ON_WM_CAPTURECHANGED()                                                          \
  AFX_WM_ENTRY_(WM_CAPTURECHANGED, void (ThisClass::*afxPmf)(CWnd*), OnCaptureChanged,   \
    (afxTarget->*afxPmf)(::AfxWndFromParam(static_cast<uintptr_t>(afxArgs.lParam)));     \
    return 0;)

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                              \
  AFX_WM_ENTRY_(WM_SYSCOMMAND, void (ThisClass::*afxPmf)(UINT, LPARAM), OnSysCommand,    \
    (afxTarget->*afxPmf)(static_cast<UINT>(afxArgs.wParam), afxArgs.lParam);             \
    return 0;)

// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE()                                                              \
  AFX_WM_ENTRY_(WM_NCACTIVATE, BOOL (ThisClass::*afxPmf)(BOOL), OnNcActivate,            \
    return (afxTarget->*afxPmf)(afxArgs.wParam ? TRUE : FALSE);)

// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE()                                                                \
  AFX_WM_ENTRY_(WM_ACTIVATE, void (ThisClass::*afxPmf)(UINT, CWnd*, BOOL), OnActivate,   \
    (afxTarget->*afxPmf)(::AfxLowWord(afxArgs.wParam),                                   \
                         ::AfxWndFromParam(static_cast<uintptr_t>(afxArgs.lParam)),      \
                         ::AfxHighWord(afxArgs.wParam) ? TRUE : FALSE);                  \
    return 0;)

// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP()                                                             \
  AFX_WM_ENTRY_(WM_ACTIVATEAPP, void (ThisClass::*afxPmf)(BOOL, DWORD), OnActivateApp,   \
    (afxTarget->*afxPmf)(afxArgs.wParam ? TRUE : FALSE,                                  \
                         static_cast<DWORD>(afxArgs.lParam));                            \
    return 0;)

// void OnEnable(BOOL bEnable)
#define ON_WM_ENABLE()                                                                  \
  AFX_WM_ENTRY_(WM_ENABLE, void (ThisClass::*afxPmf)(BOOL), OnEnable,                    \
    (afxTarget->*afxPmf)(afxArgs.wParam ? TRUE : FALSE);                                 \
    return 0;)

// void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT), void OnDrawItem(int nIDCtl,
// LPDRAWITEMSTRUCT); both answer TRUE.
#define ON_WM_MEASUREITEM()                                                             \
  AFX_WM_ENTRY_(WM_MEASUREITEM, void (ThisClass::*afxPmf)(int, LPMEASUREITEMSTRUCT),     \
                OnMeasureItem,                                                           \
    (afxTarget->*afxPmf)(static_cast<int>(afxArgs.wParam),                               \
                         reinterpret_cast<LPMEASUREITEMSTRUCT>(afxArgs.lParam));         \
    return TRUE;)
#define ON_WM_DRAWITEM()                                                                \
  AFX_WM_ENTRY_(WM_DRAWITEM, void (ThisClass::*afxPmf)(int, LPDRAWITEMSTRUCT), OnDrawItem, \
    (afxTarget->*afxPmf)(static_cast<int>(afxArgs.wParam),                               \
                         reinterpret_cast<LPDRAWITEMSTRUCT>(afxArgs.lParam));            \
    return TRUE;)

// LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
#define ON_WM_MENUCHAR()                                                                \
  AFX_WM_ENTRY_(WM_MENUCHAR, LRESULT (ThisClass::*afxPmf)(UINT, UINT, CMenu*), OnMenuChar, \
    return (afxTarget->*afxPmf)(::AfxLowWord(afxArgs.wParam), ::AfxHighWord(afxArgs.wParam), \
                                ::AfxMenuFromParam(static_cast<uintptr_t>(afxArgs.lParam)));)

// void OnGetMinMaxInfo(MINMAXINFO*)
#define ON_WM_GETMINMAXINFO()                                                           \
  AFX_WM_ENTRY_(WM_GETMINMAXINFO, void (ThisClass::*afxPmf)(MINMAXINFO*), OnGetMinMaxInfo, \
    (afxTarget->*afxPmf)(reinterpret_cast<MINMAXINFO*>(afxArgs.lParam));                 \
    return 0;)

// void OnDropFiles(HDROP)
#define ON_WM_DROPFILES()                                                               \
  AFX_WM_ENTRY_(WM_DROPFILES, void (ThisClass::*afxPmf)(HDROP), OnDropFiles,             \
    (afxTarget->*afxPmf)(reinterpret_cast<HDROP>(afxArgs.wParam));                       \
    return 0;)

// void OnInitMenu(CMenu*)
#define ON_WM_INITMENU()                                                                \
  AFX_WM_ENTRY_(WM_INITMENU, void (ThisClass::*afxPmf)(CMenu*), OnInitMenu,              \
    (afxTarget->*afxPmf)(::AfxMenuFromParam(afxArgs.wParam));                            \
    return 0;)

// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP()                                                           \
  AFX_WM_ENTRY_(WM_INITMENUPOPUP, void (ThisClass::*afxPmf)(CMenu*, UINT, BOOL),         \
                OnInitMenuPopup,                                                         \
    (afxTarget->*afxPmf)(::AfxMenuFromParam(afxArgs.wParam),                             \
                         ::AfxLowWord(static_cast<uintptr_t>(afxArgs.lParam)),           \
                         ::AfxHighWord(static_cast<uintptr_t>(afxArgs.lParam)) ? TRUE : FALSE); \
    return 0;)

// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW()                                                              \
  AFX_WM_ENTRY_(WM_SHOWWINDOW, void (ThisClass::*afxPmf)(BOOL, UINT), OnShowWindow,      \
    (afxTarget->*afxPmf)(afxArgs.wParam ? TRUE : FALSE,                                  \
                         static_cast<UINT>(afxArgs.lParam));                             \
    return 0;)
