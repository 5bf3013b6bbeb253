// ZARWnd: the base of every platform window of the library (dialogs, the frame window, control
// bars, the tooltip, the OpenGL window). Its message map turns the platform's window messages
// into the library's own virtual handlers, named OnZAR plus the event, which take library types
// and say whether they handled the event. It keeps what every window of the library needs: its
// library parent (independent of the platform parent), its text, its menu, its minimum size,
// its active state, the hover timers that open and close the shared tooltip, keyboard routing
// to the dialog that has the focus, accelerators and help on F1, the owner-drawn menu hooks,
// command routing into the library's message map, and its drag-and-drop interfaces.
//
// A window's own timer n is the platform timer 60000 + n. Timers 0 (600 ms, the hover delay) and
// 1 (5000 ms, the tooltip's lifetime) of every window serve the tooltip.
//
// The object exists before and after its platform window: construction sets the library state,
// Create makes the platform window and calls SetupWindow, DestroyWindow (or the destructor) asks
// OnZARDestroyWindow and destroys the platform window. However the platform window goes, the
// delayed notifications queued for the window go with it, so it never receives one afterwards.
//
// Everything runs on the user-interface thread, except PostDelayedNotification, which any
// thread may call.
#pragma once

#include "foundation/ZARRect.h"
#include "foundation/ZARString.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/CWnd.h"
#include "dragdrop/ZARIDropSource.h"
#include "dragdrop/ZARIDropTarget.h"
#include "platform/win/ole.h"
#include "platform/win/types.h"

class CCmdUI;
class ZARDialog;
class ZARFrameWnd;
class ZARMenu;

class ZARWnd : public CWnd,
               public ZARMessageMapHelper,
               public ZARIDropSource,
               public ZARIDropTarget {
 public:
  // The border zone under a point, computed by the dialog while the user drags its frame.
  enum EResizeType {
    ResizeNone = 0,
    ResizeTop = 1,
    ResizeBottom = 2,
    ResizeLeft = 3,
    ResizeRight = 4,
    ResizeTopLeft = 5,
    ResizeTopRight = 6,
    ResizeBottomLeft = 7,
    ResizeBottomRight = 8,
  };

  // The library's timers of every window.
  enum {
    kTimerOffset = 60000,     // window timer n is platform timer 60000 + n
    kHoverTimer = 0,          // the pointer rested: a tooltip may be due
    kTooltipCloseTimer = 1,   // the tooltip's lifetime
    kHoverDelay = 600,        // ms
    kTooltipLifetime = 5000,  // ms
    kHoverTolerance = 14,     // pixels the pointer may have drifted from its last move
  };

  // The insertion markers of SetWindowPos: the constant pointer values 1 to 4, which stand for
  // the platform's top, bottom, topmost and not-topmost positions.
  static const ZARWnd* const wndTop;
  static const ZARWnd* const wndBottom;
  static const ZARWnd* const wndTopMost;
  static const ZARWnd* const wndNoTopMost;

  // The data object of the drag in progress over any window of the process (remembered on drag
  // enter, since drag over is not given it).
  static IDataObject* pCurrentDragData;
  // True while this process runs a drag started by DragThisHandleThenFree.
  static bool bDragInProgress;

  // With the library parent and the help context (-1: none). No platform window yet.
  explicit ZARWnd(ZARWnd* parent = nullptr, int helpContext = -1);
  // DestroyWindow(), then deletes the menu.
  ~ZARWnd() override;
  ZARWnd(const ZARWnd&) = delete;
  ZARWnd& operator=(const ZARWnd&) = delete;

  // Revokes the drop target and destroys the platform window, unless OnZARDestroyWindow()
  // refuses (then the window stays as it is). Whether it was destroyed.
  BOOL DestroyWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The modal state of a plain window is this window alone: disabled, then enabled again.
  void BeginModalState() override;
  void EndModalState() override;

  // The window's drag-and-drop interfaces, its drop source and its drop target, each answering
  // for itself and the base interface; their counts never free the window, which owns itself.
  HRESULT QueryInterface(REFIID riid, void** object) override;
  // Copy when the data offers GetAcceptableFormat(), else none.
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  // The data in the acceptable format, as a global memory block, goes to GetFromDragSource; the
  // block stays the source's.
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // The library's operations, in slot order.
  // 1. A non-null parent replaces the library parent; a null title counts as empty. With the
  // pop-up bit (0x80000000) a top-level window of a class registered on the spot, else a child
  // of the default class with identifier 0; the platform parent is the given one. SetupWindow()
  // follows a success.
  virtual bool Create(ZARWnd* parent, const char* title, int style, const ZARRect& rect);
  virtual void SetupWindow();  // nothing
  // Removes the window's delayed notifications; true (the window may go).
  virtual bool OnZARDestroyWindow();
  virtual void OnZARClose();  // nothing
  virtual bool CanClose();    // true
  // Registers the window as a drop target, once.
  virtual void RegisterDragDrop();
  // The dropped global memory block; whether the window took it. False.
  virtual bool GetFromDragSource(void* handle);
  // Stores the text and gives it to the platform window.
  virtual void SetWindowTextA(const unsigned short* text);
  virtual bool IsWindowVisible() const;
  virtual bool IsWindowMaximized() const;
  virtual bool IsWindowMinimized() const;
  // A child passes it to its library parent; a top-level window takes the focus from its
  // children's dialogs, then the platform focus, and says whether it has it.
  virtual bool SetFocus();
  // The first dialog among the platform children (their own focus dialogs first) that has a
  // focus control; null when none has.
  virtual ZARDialog* GetFocusDialog();
  // With a text: the shared tooltip shows it at the last mouse position (window active only);
  // then the close timer runs. Dialogs supply the text of the control under the pointer.
  virtual void DisplayTooltip(const unsigned short* text);
  virtual void CloseTooltip();
  // The shared tooltip's just-closed time is cleared: the next tooltip waits its delay.
  virtual void PreventFastTooltipPopup();
  // The window's menu as a pop-up at a screen point, when it has a menu.
  virtual void DisplayPopupMenu(ZARPoint screenPoint);
  // F1 with a help context and no modifier shows help; else the parent's accelerators, or, at
  // the top, the application's.
  virtual bool ProcessAccelerators(unsigned key, unsigned repeatCount, unsigned flags);
  // A paint cycle without drawing (validates the window); drawing windows override it.
  virtual void UpdateWindow();
  virtual bool ShowWindow(int command);
  // Null: the whole window. With background erase.
  virtual void InvalidateRect(ZARRect* rect);
  // ProcessZARMessage(code, id, data, true) on the window's own message map.
  virtual void Notify(int code, int id, void* data);
  // The application delivers it later, from its idle processing. Any thread.
  virtual void PostDelayedNotification(int code, int id, void* data);
  virtual bool OnZARLButtonDown(unsigned flags, ZARPoint point);
  virtual bool OnZARLButtonUp(unsigned flags, ZARPoint point);
  virtual bool OnZARLButtonDblClk(unsigned flags, ZARPoint point);  // true
  virtual bool OnZARRButtonDown(unsigned flags, ZARPoint point);
  virtual bool OnZARRButtonUp(unsigned flags, ZARPoint point);
  virtual bool OnZARMouseMove(unsigned flags, ZARPoint point);
  virtual bool OnZARSetCursor();  // false: the platform sets the class cursor
  virtual void OnZARTimer(unsigned id);
  // The point in screen coordinates, as the platform sends it; to the focus dialog.
  virtual bool OnZARMouseWheel(unsigned flags, short delta, ZARPoint point);
  virtual void OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  virtual void OnZARKeyUp(unsigned key, unsigned repeatCount, unsigned flags);
  virtual void OnZARChar(unsigned character, unsigned repeatCount, unsigned flags);
  virtual void OnZARMenuSelect(unsigned item, unsigned flags);
  // The window that receives the focus when it is a library window, else null.
  virtual void OnZARKillFocus(ZARWnd* newFocus);
  virtual void Activated();  // nothing; the active flag changed
  virtual void Activate(bool active);
  // The insertion point may be a window or one of the four markers. Without the no-size bit the
  // no-activate bit is added. A size change calls Resized with the old window rectangle.
  virtual bool SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags);
  virtual void Resized(const ZARRect* previousWindowRect);  // nothing
  virtual void OnZARSize(unsigned type, int cx, int cy);
  virtual void OnZARSizing(unsigned edge, tagRECT* proposed);
  virtual void GetClientRect(ZARRect* rect) const;
  virtual void GetWindowRect(ZARRect* rect) const;  // screen coordinates
  // Releases the platform capture when this window holds it; false when it did not.
  virtual bool ReleaseCapture();
  // The format a drop must offer; null: the window accepts no drop.
  virtual tagFORMATETC* GetAcceptableFormat();

  ZARWnd* GetParent() const { return m_pParent; }
  bool IsWindow() const;
  bool IsChildWindow() const;
  // Null without a platform window; else the first frame window on the library parent chain.
  ZARFrameWnd* GetParentFrame();
  // For a frame window, the last frame reached by repeated GetParentFrame; else
  // GetParentFrame().
  ZARFrameWnd* GetTopLevelFrame();
  // That window's SetFocus(); null clears the platform focus (true).
  static bool SetFocus(ZARWnd* wnd);
  // Takes the focus from the dialogs among the platform children, deepest first.
  void RemoveFocusFromChildren();

  // Platform timers id + 60000 of this window; the platform's results.
  bool SetTimer(int id, int ms);
  bool KillTimer(int id);
  // The previous holder's ReleaseCapture() first; returns the previous holder.
  ZARWnd* SetCapture();
  static ZARWnd* GetCapture();
  // The library window at a screen point; null when it is none.
  ZARWnd* WindowFromPoint(const ZARPoint& screenPoint) const;
  void ClientToScreen(ZARPoint* point) const;
  void ClientToScreen(ZARRect* rect) const;
  void ScreenToClient(ZARPoint* point) const;
  void ScreenToClient(ZARRect* rect) const;
  const ZARString& GetWindowTextA() const { return m_strText; }

  // The window owns its menu: the current one is deleted when replaced and with the window.
  void SetMenu(ZARMenu* menu);
  void SetMenu(int menuId);
  ZARMenu* GetMenu() { return m_pMenu; }
  // Installs the menu again, so that it rebuilds its platform menu.
  void UpdateMenu();

  ZARSize GetMinWindowSize() const { return m_minSize; }
  // Stores the minimum. False when the window is at least that wide and that high, or has no
  // platform window; otherwise it is resized to exactly the minimum (not moved, reordered or
  // activated) and the answer is true.
  bool SetMinWindowSize(const ZARSize& size);
  // The move/resize drag flag.
  bool IsLButtonDown() const { return m_bMoveResizeDrag; }
  int GetHelpContext() const { return m_nHelpContext; }
  void SetHelpContext(int context) { m_nHelpContext = context; }
  bool IsActive() const { return m_bActive; }

  // The application's message boxes with this window as owner.
  int Message(const unsigned short* text, int style);
  int Message(int id, int style);
  int Message(int id, const unsigned short* arg, int style);
  int Message(int id, const unsigned short* arg1, const unsigned short* arg2, int style);

  // Runs the platform's drag loop with the global memory block in that clipboard format, then
  // unlocks and frees the block, whatever the outcome.
  void DragThisHandleThenFree(void* handle, unsigned short format);
  static bool IsDragInProgress() { return bDragInProgress; }

 protected:
  // The platform messages, in terms of the handlers above.
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  afx_msg void OnCommandRange(UINT nID);
  afx_msg void OnUpdateCommandRange(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()

  // The last mouse move, in client coordinates: where a tooltip opens.
  ZARPoint m_lastMousePos{0, 0};
  // Set by a left or right button press, cleared by a release: no tooltip opens meanwhile.
  bool m_bButtonDown = false;
  // The user drags the window's frame or caption (the dialog's mouse handling keeps these).
  bool m_bMoveResizeDrag = false;
  ZARPoint m_dragOrigin{0, 0};  // screen point where that drag started
  EResizeType m_eResizeType = ResizeNone;

 private:
  // The window is gone, however that came about: its notifications and its drop registration
  // go with it.
  void ForgetPlatformWindow();
  // Whether a data object offers the acceptable format.
  bool OffersAcceptableFormat(IDataObject* data);
  // The message box of the application's Message operations, owned by this window.
  int ShowMessage(const unsigned short* text, int style);
  int FormattedMessage(int id, const unsigned short* const* args, int argCount, int style);

  ZARWnd* m_pParent;
  ZARString m_strText;
  bool m_bActive = false;
  ZARSize m_minSize{0, 0};
  ZARMenu* m_pMenu = nullptr;
  int m_nHelpContext;
  bool m_bDropRegistered = false;
};
