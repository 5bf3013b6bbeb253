// ZARFrameWnd: the application's main window. A top-level window that holds an ordered list of
// control bars docked to its edges (the first may be the status bar) and one child window that
// fills the space the bars leave; it lays them out on every resize, forwards menu-selection hints
// to the status bar, keeps a minimum window size, sets its icon from a picture, hands files
// dropped on it to the application's LoadFile, routes commands to its library parent and then
// to the application, and disables the application's other windows during a modal state.
//
// The frame owns its bars (its destructor deletes them) but not its child. The platform
// window's last message deletes the frame object: a frame is made with new, and destroying its
// window ends it (deleting it directly is allowed as well).
//
// The executable carries no resources of its own: LoadFrame, and Win32Create with a menu name,
// fail (the frame object is deleted and 0 returned), and the create message finds no icon named
// "Icone". The library's own road (ZARApplication::SetFrameWnd, then Create) needs none of them.
#pragma once

#include <string>

#include "foundation/TArray.h"
#include "foundation/ZARRect.h"
#include "platform/afx/CFrameModalState.h"
#include "window/ZARWnd.h"

class ZARControlBar;
class ZARStatusBar;

class ZARFrameWnd : public ZARWnd {
 public:
  // The default position and size of a frame: (0, 0, 800, 600).
  static const ZARRect rectDefault;
  // The number of the legacy wheel message: no platform of ours has it, so 0 (none).
  static const unsigned wheelRollMessage;
  // The colour of a transparent icon pixel (blue 165, green 110, red 58).
  static constexpr unsigned char kIconTransparentBlue = 165, kIconTransparentGreen = 110,
                                 kIconTransparentRed = 58;
  // An icon picture holds at least 32 rows of 96 bytes (32 packed 3-byte pixels).
  enum { kIconSide = 32, kIconBytesPerLine = 96, kSmallIconSide = 16 };
  // The dropped-file handler's limit on the 8-bit platform: paths up to this long. Longer ones
  // reach LoadFile whole (the wide query has no such limit).
  enum { kDroppedPathUnits = 260 };

  // The minimum tracking size; no parent, bars or child.
  explicit ZARFrameWnd(ZARSize minSize = ZARSize(30, 20));
  // Deletes every control bar.
  ~ZARFrameWnd() override;

  using ZARWnd::Create;
  using ZARWnd::SetWindowPos;

  // Of the platform window's own.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void BeginModalState() override;
  void EndModalState() override;
  BOOL InModalState() const override;
  // Of the window base.
  bool CanClose() override;
  void UpdateWindow() override;
  bool ShowWindow(int command) override;
  void OnZARMenuSelect(unsigned item, unsigned flags) override;
  void Resized(const ZARRect* previousWindowRect) override;
  // Offered to the library parent's routing first, then to the application's.
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override;

  // The frame's own slots, in order.
  // Window name (null: "MainFrame"), style, rectangle: the platform window with the frame class,
  // no parent and no menu, accepting dropped files.
  virtual bool Create(const char* title, int style, const ZARRect& rect);
  virtual void FillFrame();  // nothing; where a host builds its bars and child

  // Appends the bar and creates its window as a child of the frame.
  void AddControlBar(ZARControlBar* bar);
  // Null outside 0 .. count - 1.
  ZARControlBar* GetControlBar(int index) const;
  int GetControlBarCount() const { return m_controlBars.GetSize(); }
  ZARStatusBar* GetStatusBar() const;
  // The command update of every bar's command controls, against this frame's routing.
  void UpdateControlBars();
  void SetChild(ZARWnd* child) { m_pChild = child; }
  ZARWnd* GetChild() const { return m_pChild; }
  // The client area the displayed bars leave, in list order.
  void GetChildRect(ZARRect* rect);
  // Moves the displayed bars to their strips and the child to what is left.
  void PlaceElements();

  // Class name, window name, style, rectangle, platform parent, menu resource name, extended
  // style, creation context. 1 on success; 0 when the menu cannot be loaded (the frame object
  // is deleted) or the window cannot be created.
  int Win32Create(const char* className, const char* windowName, unsigned long style,
                  const tagRECT& rect, CWnd* parent, const char* menuName, unsigned long exStyle,
                  CCreateContext* context);
  // The window from the resource identifier's title, icon and menu, at rectDefault.
  BOOL LoadFrame(unsigned resourceId, unsigned long style, CWnd* parent, CCreateContext* context);
  // Show command -1: normal when hidden, restore when minimised.
  void ActivateFrame(int command = -1);
  void InitialUpdateFrame(bool makeVisible = true);

  // Picture number and big flag (1 big, 0 small): the window icon from the picture; the
  // previous picture number. A picture smaller than 32 rows of 96 bytes sets no icon.
  int ZARSetIcon(int pictureNumber, int big);
  int GetIconPicture() const { return m_nIconPicture; }
  const char* GetTitle() const { return m_strTitle.c_str(); }
  ZARSize GetMinTrackSize() const { return m_minSize; }

 protected:
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnGetMinMaxInfo(tagMINMAXINFO* info);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnActivateApp(BOOL active, DWORD threadId);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // Whether the window is one of the frame's pop-ups (owned by it, directly or through others).
  bool OwnsPopup(HWND window) const;
  afx_msg BOOL OnNcActivate(BOOL active);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnEnable(BOOL enable);
  DECLARE_MESSAGE_MAP()

 private:
  // Layout step 2 over the area: each displayed bar's strip taken away; `move` moves the bars.
  ZARRect LayOutBars(ZARRect area, bool move);
  // The frame's command-update pass over one item of an opening menu.
  void UpdateMenuItem(CMenu* popup, UINT index, UINT count);

  TArray<ZARControlBar*> m_controlBars;
  ZARSize m_minSize;
  ZARWnd* m_pChild = nullptr;
  int m_nIconPicture = 0;
  HICON m_icons[2] = {nullptr, nullptr};  // small, big: the icons this frame made
  HMENU m_hFrameMenu = nullptr;
  CFrameModalState m_modalState;
  std::string m_strTitle;
  bool m_bInDestructor = false;
  bool m_bModalDisable = false;  // the modal state began because the frame was disabled
  bool m_bStayActive = false;    // one of the frame's own pop-ups is the active window
};
