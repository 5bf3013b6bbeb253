#include "menu/TMenuItem.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "app/ZARApplication.h"
#include "foundation/CLR.h"
#include "menu/ZARMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/PictureDraw.h"
#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARWnd.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

// Platform item data is a raw pointer; an item is looked up here before it is trusted.
std::unordered_set<const void*>& LiveItems() {
  static std::unordered_set<const void*> items;
  return items;
}

constexpr unsigned short kShortcutSeparator = 7;
constexpr int kCheckPicture = 65;
constexpr int kShiftFlag = 0x04, kCtrlFlag = 0x08, kAltFlag = 0x10;

const CLR kFace(191, 196, 216);
const CLR kSelectedFace(81, 90, 134);
const CLR kDark(108, 117, 157);
const CLR kLight(244, 246, 252);
const CLR kBlack(0, 0, 0);
const CLR kWhite(255, 255, 255);

// The key-name strings of the string file, by virtual-key code.
int KeyNameString(int key) {
  switch (key) {
    case 8: return 21;
    case 9: return 22;
    case 13: return 20;
    case 27: return 23;
    case 32: return 24;
    case 47: return 39;
    case 106: return 50;
    case 107: return 51;
    case 108: return 52;
    case 109: return 53;
    case 110: return 54;
    case 111: return 55;
    case 144: return 56;
    case 145: return 57;
    default: break;
  }
  if (key >= 33 && key <= 46) return 25 + (key - 33);  // Page Up … Delete
  if (key >= 96 && key <= 105) return 40 + (key - 96);  // the keypad's digits
  return -1;
}

// Names of keys that have no string: the function keys, Pause and the punctuation keys by the
// character they carry on a US layout.
ZARString BuiltInKeyName(int key) {
  char text[16];
  if (key >= 0x70 && key <= 0x87) {
    std::snprintf(text, sizeof text, "F%d", key - 0x70 + 1);
    return ZARString(text);
  }
  switch (key) {
    case 19: return ZARString("Pause");
    case 186: return ZARString(";");
    case 187: return ZARString("=");
    case 188: return ZARString(",");
    case 189: return ZARString("-");
    case 190: return ZARString(".");
    case 191: return ZARString("/");
    case 192: return ZARString("`");
    case 219: return ZARString("[");
    case 220: return ZARString("\\");
    case 221: return ZARString("]");
    case 222: return ZARString("'");
    default: break;
  }
  std::snprintf(text, sizeof text, "Key %d", key);
  return ZARString(text);
}

bool IsRecentFileCommand(int command) {
  return command >= ZARMenu::kFirstRecentFile && command <= ZARMenu::kLastRecentFile;
}

// The label drawn in a colour, with its shadow first for a greyed, unselected item.
void DrawLabel(ZARTrueColorDC& dc, const ZARFont* font, const ZARRect& rect,
               const unsigned short* text, int flags, bool greyed, bool selected,
               const CLR& ink) {
  if (greyed && !selected) {
    ZARRect shadow(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1);
    zar::render::TextOut(dc, font, &shadow, text, flags, kLight, 0.0f);
  }
  zar::render::TextOut(dc, font, &rect, text, flags, ink, 0.0f);
}

}  // namespace

TMenuItem::TMenuItem() { LiveItems().insert(this); }

TMenuItem::TMenuItem(unsigned flags, const unsigned short* text, ZARMenu* owner, int command)
    : m_nFlags((flags | kOwnerDrawn) & ~kPopup), m_pOwner(owner), m_nCommand(command) {
  LiveItems().insert(this);
  SetMenuItemText(text);
}

TMenuItem::TMenuItem(const TMenuItem& other)
    : m_nFlags(other.m_nFlags),
      m_strText(other.m_strText),
      m_strShortcut(other.m_strShortcut),
      m_nMnemonic(other.m_nMnemonic),
      m_pOwner(other.m_pOwner),
      m_nCommand(other.m_nCommand),
      m_pSubMenu(other.m_pSubMenu) {
  LiveItems().insert(this);
}

TMenuItem& TMenuItem::operator=(const TMenuItem& other) {
  m_nFlags = other.m_nFlags;
  m_strText = other.m_strText;
  m_strShortcut = other.m_strShortcut;
  m_nMnemonic = other.m_nMnemonic;
  m_pOwner = other.m_pOwner;
  m_nCommand = other.m_nCommand;
  m_pSubMenu = other.m_pSubMenu;
  return *this;
}

TMenuItem::~TMenuItem() { LiveItems().erase(this); }

bool TMenuItem::IsLiveItem(const void* item) { return item && LiveItems().count(item) != 0; }

unsigned short TMenuItem::GetShortcutChar() const {
  if (m_nMnemonic < 0 || m_nMnemonic >= m_strText.GetLength()) return 0;
  return m_strText.GetAt(m_nMnemonic);
}

void TMenuItem::SetMenuItemText(const unsigned short* text) {
  ZARString label;
  m_nMnemonic = -1;
  if (!text) {
    m_strText = label;
    return;
  }
  int i = 0;
  for (; text[i] && text[i] != kShortcutSeparator; ++i) {
    if (text[i] == '&')
      m_nMnemonic = i;
    else
      label += text[i];
  }
  m_strText = label;
  if (text[i] == kShortcutSeparator) m_strShortcut = ZARString(text + i + 1);
}

bool TMenuItem::IsMenuBarTitle() const {
  return IsPopup() && m_pOwner && !m_pOwner->GetParentMenu();
}

ZARString TMenuItem::KeyName(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return ZARString(static_cast<unsigned short>(key), 1);
  const int string = KeyNameString(key);
  if (string >= 0) {
    ZARApplication* app = App();
    ZARString name = app ? app->GetString(string) : ZARString();
    if (!name.IsEmpty()) return name;
  }
  return BuiltInKeyName(key);
}

ZARString TMenuItem::AcceleratorText(int key, int modifiers) {
  ZARString text;
  if (modifiers & kCtrlFlag) text += ZARString("Ctrl+");
  if (modifiers & kShiftFlag) text += ZARString("Shift+");
  if (modifiers & kAltFlag) text += ZARString("Alt+");
  text += KeyName(key);
  return text;
}

void TMenuItem::AddAccelerators() {
  if (IsPopup()) {
    if (m_pSubMenu) m_pSubMenu->AddAccelerators();
    return;
  }
  if (IsSeparator()) return;
  ZARApplication* app = App();
  int key = 0, modifiers = 0;
  if (!app || !app->GetAcceleratorFromCommandID(m_nCommand, &key, &modifiers)) return;
  m_strShortcut = AcceleratorText(key, modifiers);
}

ZARString TMenuItem::GetDisplayText() const {
  if (!IsMenuItem() || !IsRecentFileCommand(m_nCommand)) return m_strText;
  ZARApplication* app = App();
  if (!app) return m_nCommand == ZARMenu::kFirstRecentFile ? m_strText : ZARString();
  ZARString label = app->GetMRUFiles()->GetMRUItemLabel(m_nCommand - ZARMenu::kFirstRecentFile);
  if (m_nCommand == ZARMenu::kFirstRecentFile && label.IsEmpty()) return m_strText;
  return label;
}

void TMenuItem::GetItemSize(ZARSize* size) const {
  if (!size) return;
  if (IsSeparator()) {
    *size = ZARSize(15, 8);
    return;
  }
  ZARApplication* app = App();
  const ZARFont* font = app ? app->GetFont(0) : nullptr;
  const ZARString label = GetDisplayText();
  int width = font ? font->GetStringWidth(label) : 0;
  if (IsMenuBarTitle()) {
    width += 11;
  } else {
    width += 29;
    if (!m_strShortcut.IsEmpty()) width += (font ? font->GetStringWidth(m_strShortcut) : 0) + 10;
  }
  const bool hidden = IsMenuItem() && IsRecentFileCommand(m_nCommand) && label.IsEmpty();
  size->cx = width;
  size->cy = hidden ? 0 : (font ? font->GetFontHeight() : 0) + 4;
}

void TMenuItem::DrawItem(HDC dc, const ZARRect* rect, int state) const {
  if (!rect) return;
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool greyed = (state & ODS_GRAYED) != 0;
  ZARRect r = *rect;
  if ((m_nFlags & kMenuBarEnd) && !selected && m_pOwner && m_pOwner->GetParentWindow()) {
    ZARRect window;
    m_pOwner->GetParentWindow()->GetWindowRect(&window);
    r.right = window.Width() - 2 * GetSystemMetrics(SM_CXBORDER);
  }
  if (r.right <= r.left || r.bottom <= r.top) return;

  const ZARRect local(0, 0, r.Width(), r.Height());
  // One buffer serves every item: a surface of its own per item would map and unmap its pixels
  // each time, which costs more than drawing them.
  static std::vector<unsigned char> pixels;
  const size_t bytes = 4 * static_cast<size_t>(local.right) * static_cast<size_t>(local.bottom);
  if (pixels.size() < bytes) pixels.resize(bytes);
  ZARTrueColorDC surface(pixels.data(), local.right, local.bottom);
  surface.FillRect(&local, selected ? kSelectedFace : kFace);
  if (IsSeparator()) {
    surface.DrawHorizontalLine(ZARPoint(0, 4), local.right, kDark);
    surface.DrawHorizontalLine(ZARPoint(0, 5), local.right, kLight);
  } else {
    ZARApplication* app = App();
    const ZARFont* font = app ? app->GetFont(0) : nullptr;
    const ZARRect text(IsMenuBarTitle() ? 9 : 13, 0, local.right, local.bottom - 2);
    const CLR ink = greyed ? (selected ? kFace : kDark) : (selected ? kWhite : kBlack);
    const ZARString label = GetDisplayText();
    DrawLabel(surface, font, text, label, 0, greyed, selected, ink);
    // A recent file's label is not the item's own: its mnemonic does not apply to it.
    const unsigned short mnemonic = label == m_strText ? GetShortcutChar() : 0;
    if (mnemonic && font) {
      int x = text.left;
      for (int i = 0; i < m_nMnemonic; ++i) x += font->GetCharWidthA(label.GetAt(i));
      const int w = font->GetCharWidthA(mnemonic);
      surface.DrawHorizontalLine(ZARPoint(x, text.bottom - 1), w, ink);
      if (greyed && !selected) surface.DrawHorizontalLine(ZARPoint(x + 1, text.bottom), w, kLight);
    }
    if (!m_strShortcut.IsEmpty()) {
      const ZARRect right(text.left, text.top, text.right - 16, text.bottom);
      DrawLabel(surface, font, right, m_strShortcut, zar::render::kTextRight, greyed, selected, ink);
    }
    if (state & ODS_CHECKED) {
      const ZARPicture mark(kCheckPicture, 0);
      if (greyed && !selected) {
        const ZARRect shadow(1, 3, local.right, local.bottom);
        zar::render::CopyAlphaOnlyColors(surface, &mark, &shadow, kLight);
      }
      const ZARRect at(0, 2, local.right, local.bottom);
      zar::render::CopyAlphaOnlyColors(surface, &mark, &at, ink);
    }
  }
  surface.SetToDevice(dc, nullptr, r.left, r.top);
}
