// ZARFrameWnd: life and creation, the bars and the child and their layout, command routing, the
// menu hint and the modal state. The platform messages the frame handles are in
// window/ZARFrameWndMessages.cpp, its icon in window/ZARFrameWndIcon.cpp.
#include "window/ZARFrameWnd.h"

#include "app/ZARApplication.h"
#include "app/ZARMRUFiles.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/TWndLinks.h"
#include "window/ZARControlBar.h"
#include "window/ZARStatusBar.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

constexpr unsigned kPopupFlag = 0x10;
constexpr unsigned kSeparatorFlag = 0x800;
constexpr unsigned kMenuClosed = 0xFFFF;
// Items numbered from here on leave the hint that is showing as it was.
constexpr int kFirstUnhintedItem = 5000;
constexpr int kHintUnits = 500;
constexpr int kRecentFileHint = 80;
const unsigned short kEmpty[1] = {0};
// The frame styles that ask for the document's title in the caption, and its prefix form.
constexpr LONG kStyleAddToTitle = 0x8000;
constexpr LONG kStylePrefixTitle = 0x40000;

}  // namespace

const ZARRect ZARFrameWnd::rectDefault(0, 0, 800, 600);
const unsigned ZARFrameWnd::wheelRollMessage = 0;

// The first base argument is null and the minimum size is only kept; no window exists until Create
// or LoadFrame runs.
ZARFrameWnd::ZARFrameWnd(ZARSize minSize) : ZARWnd(nullptr, -1), m_minSize(minSize) {
  m_controlBars.SetSize(0, 1);
}

ZARFrameWnd::~ZARFrameWnd() {
  // The window goes first, while the bars still exist; its last message must not delete the
  // object a second time.
  m_bInDestructor = true;
  if (m_hWnd) DestroyWindow();
  // The frame owns its bars: what AddControlBar received is deleted here, so a bar must come from
  // new and have no second owner.
  for (int i = 0; i < m_controlBars.GetSize(); ++i) delete m_controlBars[i];
  m_controlBars.RemoveAll();
  for (HICON& icon : m_icons) {
    if (icon) ::DestroyIcon(icon);
    icon = nullptr;
  }
}

// Runs after the window's last message, and also straight from Win32Create when the menu can't be
// loaded. Outside the destructor it deletes the object, so a frame must be allocated with new and
// no caller may use it afterwards.
void ZARFrameWnd::PostNcDestroy() {
  if (m_bInDestructor) return;
  // The main window's end ends the application's loop, as the platform's frame does.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    // Cleared before the delete below, so that the application keeps no pointer to a frame that is
    // gone.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  delete this;
}

bool ZARFrameWnd::Create(const char* title, int style, const ZARRect& rect) {
  RECT r;
  rect.MakeRECT(&r);
  return Win32Create(nullptr, title ? title : "MainFrame", static_cast<unsigned long>(style), r,
                     nullptr, nullptr, WS_EX_ACCEPTFILES, nullptr) != 0;
}

void ZARFrameWnd::FillFrame() {}

// Both ways of failing end in PostNcDestroy, which deletes the frame: after a 0 the caller holds a
// dangling pointer and must drop it. A null menu name is no failure, the frame just has no menu.
int ZARFrameWnd::Win32Create(const char* className, const char* windowName, unsigned long style,
                             const tagRECT& rect, CWnd* parent, const char* menuName,
                             unsigned long exStyle, CCreateContext* context) {
  HMENU menu = nullptr;
  if (menuName) {
    menu = ::LoadMenuA(AfxGetInstanceHandle(), menuName);
    if (!menu) {
      // No window exists yet whose last message could bring this call, so it is made by hand and
      // this failure ends like a failed CreateEx.
      PostNcDestroy();
      return 0;
    }
  }
  m_strTitle = windowName ? windowName : "";
  // A failed creation has run PostNcDestroy: nothing of the object may be touched after it.
  if (!CreateEx(static_cast<DWORD>(exStyle), className, windowName, static_cast<DWORD>(style),
                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                parent ? parent->GetSafeHwnd() : nullptr, menu, context)) {
    // Only the local handle is used here, because the members are already gone.
    if (menu) ::DestroyMenu(menu);
    return 0;
  }
  m_hFrameMenu = menu;
  return 1;
}

BOOL ZARFrameWnd::LoadFrame(unsigned resourceId, unsigned long style, CWnd* parent,
                            CCreateContext* context) {
  // Zero-filled, so a string that can't be loaded gives an empty title. Longer strings are cut to
  // 255 characters and the terminator.
  char title[256] = {0};
  ::LoadStringA(AfxGetInstanceHandle(), resourceId, title, sizeof title);
  // The title is the string's first line.
  for (char& c : title)
    if (c == '\n') {
      c = 0;
      break;
    }
  RECT r;
  rectDefault.MakeRECT(&r);
  // The identifier itself travels as the pointer's value, the platform's form for numbered
  // resources. LoadMenuA understands it, but it must never be read as text. The same number thus
  // names both the title string and the menu.
  const char* menuName = reinterpret_cast<const char*>(static_cast<uintptr_t>(resourceId));
  return Win32Create(nullptr, title, style, r, parent, menuName, 0, context) ? TRUE : FALSE;
}

// The framework calls this before the window is made; FALSE makes the creation fail. A caller that
// names no class gets the framework's frame class, which has to be registered before its name is
// used.
BOOL ZARFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG)) return FALSE;
    cs.lpszClass = AFX_WNDFRAMEORVIEW;
  }
  if (cs.style & kStyleAddToTitle) cs.style |= kStylePrefixTitle;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

// With -1 the command follows the window's state: a hidden window is shown normally, a minimised
// one restored, and any other keeps its state and is only raised.
void ZARFrameWnd::ActivateFrame(int command) {
  if (!m_hWnd) return;
  if (command == -1) {
    if (!CWnd::IsWindowVisible())
      command = SW_SHOWNORMAL;
    else if (::IsIconic(m_hWnd))
      command = SW_RESTORE;
  }
  if (command != -1) ShowWindow(command);
  switch (command) {
    // These commands hide the window or show it without activating it, so raising it afterwards
    // would defeat them.
    case SW_HIDE: case SW_SHOWNOACTIVATE: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: case SW_SHOWNA:
      return;
    default:
      break;
  }
  HWND last = ::GetLastActivePopup(m_hWnd);
  ::BringWindowToTop(m_hWnd);
  // An open popup, such as a dialog, goes back above the frame that was just raised over it.
  if (last && last != m_hWnd) ::BringWindowToTop(last);
}

void ZARFrameWnd::InitialUpdateFrame(bool makeVisible) {
  if (makeVisible) ActivateFrame(-1);
}

// The order of the calls matters: GetStatusBar looks only at the first bar, and LayOutBars lets
// earlier bars take their space first.
void ZARFrameWnd::AddControlBar(ZARControlBar* bar) {
  if (!bar) return;
  m_controlBars.Add(bar);
  bar->Create(static_cast<int>(WS_CHILD));
}

ZARControlBar* ZARFrameWnd::GetControlBar(int index) const {
  return index >= 0 && index < m_controlBars.GetSize() ? m_controlBars[index] : nullptr;
}

ZARStatusBar* ZARFrameWnd::GetStatusBar() const {
  return m_controlBars.GetSize() > 0 ? dynamic_cast<ZARStatusBar*>(m_controlBars[0]) : nullptr;
}

void ZARFrameWnd::UpdateControlBars() {
  for (int i = 0; i < m_controlBars.GetSize(); ++i) m_controlBars[i]->OnZARUpdateCmdUI(this, true);
}

// Each displayed bar takes its rectangle from what the bars before it left, and the remainder is
// returned. From 0,0,800,600 a bar at 0,580,800,600 leaves 0,0,800,580; a next one at 0,0,800,30
// leaves 0,30,800,580. Without move nothing is touched, which is how GetChildRect asks for the
// child's place.
ZARRect ZARFrameWnd::LayOutBars(ZARRect a, bool move) {
  for (int i = 0; i < m_controlBars.GetSize(); ++i) {
    ZARControlBar* bar = m_controlBars[i];
    if (!bar->IsBarDisplayed()) continue;
    const ZARRect d = bar->GetDesiredRect(a);
    if (move) {
      bar->SetWindowPos(nullptr, d.left, d.top, d.Width(), d.Height(), SWP_NOZORDER);
      bar->ShowWindow(SW_SHOWNA);
    }
    // The later tests see the edges already cut here. For the bar at 580 to 600 the bottom becomes
    // 580, so its own bottom of 600 no longer passes the last test and the top stays.
    if (d.left > a.left) a.right = d.left;
    if (d.top > a.top) a.bottom = d.top;
    if (d.right < a.right) a.left = d.right;
    if (d.bottom < a.bottom) a.top = d.bottom;
  }
  return a;
}

void ZARFrameWnd::GetChildRect(ZARRect* rect) {
  if (!rect) return;
  ZARRect client;
  GetClientRect(&client);
  *rect = LayOutBars(client, false);
}

void ZARFrameWnd::PlaceElements() {
  if (!m_hWnd) return;
  ZARRect client;
  GetClientRect(&client);
  // A bar taken out of the layout is hidden.
  for (int i = 0; i < m_controlBars.GetSize(); ++i)
    if (!m_controlBars[i]->IsBarDisplayed() && m_controlBars[i]->IsWindowVisible())
      m_controlBars[i]->ShowWindow(SW_HIDE);
  const ZARRect a = LayOutBars(client, true);
  if (m_pChild && m_pChild->IsWindow())
    m_pChild->SetWindowPos(nullptr, a.left, a.top, a.Width(), a.Height(), SWP_NOZORDER);
  UpdateWindow();
}

// A minimised frame has no useful client area, so the bars and the child keep their places until
// it is restored.
void ZARFrameWnd::Resized(const ZARRect*) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (m_hWnd && ::GetWindowPlacement(m_hWnd, &placement) &&
      placement.showCmd == SW_SHOWMINIMIZED)
    return;
  PlaceElements();
}

bool ZARFrameWnd::ShowWindow(int command) {
  for (int i = 0; i < m_controlBars.GetSize(); ++i) {
    ZARControlBar* bar = m_controlBars[i];
    bar->ShowWindow(bar->IsBarDisplayed() ? SW_SHOWNA : SW_HIDE);
  }
  const bool result = ZARWnd::ShowWindow(command);
  // Laid out again after the command, since it may have changed the size. PlaceElements shows only
  // the bars, so this doesn't come back here.
  Resized(nullptr);
  return result;
}

void ZARFrameWnd::UpdateWindow() {
  ZARWnd::UpdateWindow();
  for (int i = 0; i < m_controlBars.GetSize(); ++i)
    if (m_controlBars[i]->IsBarDisplayed()) m_controlBars[i]->UpdateWindow();
}

bool ZARFrameWnd::CanClose() {
  ZARApplication* app = App();
  return !app || app->CanCloseApplication();
}

bool ZARFrameWnd::ProcessZARMessage(int code, int id, void* data, bool flag) {
  // The parent is asked before the application, and the first to return true ends the search. A
  // frame that is its own parent would otherwise call itself without end.
  if (ZARWnd* parent = GetParent(); parent && parent != this)
    if (parent->ProcessZARMessage(code, id, data, flag)) return true;
  ZARApplication* app = App();
  return app && app->ProcessZARMessage(code, id, data, flag);
}

BOOL ZARFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (ZARWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void ZARFrameWnd::OnZARMenuSelect(unsigned item, unsigned flags) {
  ZARStatusBar* bar = GetStatusBar();
  if (!bar || !GetMenu()) return;
  // A closed menu leaves no hint behind: the pane's own text comes back.
  if ((flags & 0xFFFF) == kMenuClosed) {
    bar->SetHintText(nullptr);
    return;
  }
  // Must stay below the test for a closed menu: 0xFFFF contains the separator bit 0x800 too, and
  // the hint would never be taken back.
  if (static_cast<int>(item) >= kFirstUnhintedItem || (flags & kSeparatorFlag)) return;
  if (flags & kPopupFlag) {
    bar->SetHintText(kEmpty);
    return;
  }
  ZARApplication* app = App();
  if (!app) return;
  const int id = static_cast<int>(item);
  if (ZARMRUFiles::IsMRUCommand(id)) {
    ZARString hint = app->GetString(kRecentFileHint);
    hint += app->GetMRUFiles()->GetMRUItemFilename(ZARMRUFiles::GetMRUCommandEntry(id));
    bar->SetHintText(hint);
    return;
  }
  HMENU menu = m_hWnd ? ::GetMenu(m_hWnd) : nullptr;
  const int topLevel = menu ? ::GetMenuItemCount(menu) : 0;
  // Numbers below the count of top-level entries are taken for positions in the menu bar, not
  // commands: with five entries, 0 to 4 blank the hint.
  if (id < topLevel) {
    bar->SetHintText(kEmpty);
    return;
  }
  unsigned short hint[kHintUnits + 1] = {0};
  app->GetString(id, hint, kHintUnits);
  bar->SetHintText(hint);
}

void ZARFrameWnd::BeginModalState() { m_modalState.Begin(m_hWnd); }

void ZARFrameWnd::EndModalState() { m_modalState.End(); }

BOOL ZARFrameWnd::InModalState() const { return m_modalState.InModalState(); }

// What the window base and the message pump ask of the frame.
namespace zar::links {

ZARFrameWnd* AsFrame(CWnd* wnd) { return dynamic_cast<ZARFrameWnd*>(wnd); }
ZARWnd* FrameWindow(ZARFrameWnd* frame) { return frame; }
// After false a frame that was passed in has already deleted itself, so the caller must not touch
// or delete it.
bool CreateFrame(ZARFrameWnd* frame) {
  return frame && frame->Create(nullptr, static_cast<int>(0x01CF0000), ZARFrameWnd::rectDefault);
}
void UpdateControlBars(ZARFrameWnd* frame) {
  if (frame) frame->UpdateControlBars();
}
ZARStatusBar* GetStatusBar(ZARFrameWnd* frame) { return frame ? frame->GetStatusBar() : nullptr; }
void ClearHint(ZARStatusBar* bar) {
  if (bar) bar->SetHintText(nullptr);
}
void SetHint(ZARStatusBar* bar, const unsigned short* text) {
  // Null is replaced because SetHintText takes it as the wish for the pane's own text, which is
  // what ClearHint is for.
  if (bar) bar->SetHintText(text ? text : kEmpty);
}

}  // namespace zar::links
