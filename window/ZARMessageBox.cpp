#include "window/ZARMessageBox.h"

#include <algorithm>
#include <climits>

#include "app/ZARApplication.h"
#include "controls/ZARCursor.h"
#include "controls/ZARLabelCtrl.h"
#include "controls/ZARPictureCtrl.h"
#include "controls/ZARTextButtonCtrl.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"

namespace {

constexpr int kSetCount = 16;
constexpr unsigned kButtonSetMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr float kTextOpacity = 0.7f;
constexpr unsigned kSpace = 32;
constexpr int kArrowCursor = 1;
// The narrowest line the text gets beside a wide icon.
constexpr int kMinLineWidth = 64;

using Box = ZARMessageBoxDlg;

// Each set's buttons, left to right, ending with 0.
const int kSets[kSetCount][6] = {
    {Box::IdOKButton, 0},
    {Box::IdOKButton, Box::IdCancelButton, 0},
    {Box::IdAbortButton, Box::IdRetryButton, Box::IdIgnoreButton, 0},
    {Box::IdYesButton, Box::IdNoButton, Box::IdCancelButton, 0},
    {Box::IdYesButton, Box::IdNoButton, 0},
    {Box::IdRetryButton, Box::IdCancelButton, 0},
    {Box::IdYesButton, Box::IdYesToAllButton, Box::IdNoButton, Box::IdCancelButton, 0},
    {Box::IdYesButton, Box::IdYesToAllButton, Box::IdNoButton, Box::IdNoToAllButton,
     Box::IdCancelButton, 0},
    {Box::IdYesButton, Box::IdYesToAllButton, Box::IdCancelButton, 0},
    {Box::IdNoButton, Box::IdNoToAllButton, Box::IdCancelButton, 0},
    {Box::IdYesButton, Box::IdYesToAllButton, Box::IdNoButton, 0},
    {Box::IdYesButton, Box::IdYesToAllButton, Box::IdNoButton, Box::IdNoToAllButton, 0},
    {Box::IdOKButton, 0},
    {Box::IdOKButton, 0},
    {Box::IdOKButton, 0},
    {Box::IdOKButton, 0},
};
// What OnOK stores without a button's answer (0: nothing), and what OnCancel stores.
const int kDefaultResults[kSetCount] = {1, 1, 3, 6, 6, 4, 6, 6, 6, 7, 6, 6, 0, 0, 0, 0};
const int kCancelResults[kSetCount] = {1, 2, 5, 2, 7, 2, 2, 2, 2, 2, 7, 7, 1, 1, 1, 1};

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

const ZARFont* Font0() {
  ZARApplication* app = App();
  return app ? app->GetFont(0) : nullptr;
}

long long WidthOf(const ZARFont* font, const unsigned short* text, int count) {
  long long width = 0;
  if (font)
    for (int i = 0; i < count; ++i) width += font->GetCharWidthA(text[i]);
  return width;
}

int ClampToInt(long long value) {
  return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

}  // namespace

int ZARMessageBox(ZARWnd* parent, const unsigned short* text, const unsigned short* caption,
                  unsigned type) {
  int result = 0;
  const int previousCursor = ZARSetCursor(kArrowCursor);
  {
    ZARMessageBoxDlg box(parent, text, caption, type, &result);
    box.DoModal(static_cast<int>(WS_POPUP));
  }
  ZARSetCursor(previousCursor);
  return result;
}

ZARMessageBoxDlg::ZARMessageBoxDlg(ZARWnd* parent, const unsigned short* text,
                                   const unsigned short* caption, unsigned type, int* result)
    : ZARDialog(parent, -1),
      m_strText(text),
      m_strCaption(caption),
      m_nType(type),
      m_pResult(result ? result : &m_ownResult),
      m_nIcon(IconPicture(type)) {
  m_nFlags = FlagFrame | FlagCaption;
}

const int* ZARMessageBoxDlg::ButtonSet(unsigned set) { return kSets[set & kButtonSetMask]; }
int ZARMessageBoxDlg::DefaultResult(unsigned set) { return kDefaultResults[set & kButtonSetMask]; }
int ZARMessageBoxDlg::CancelResult(unsigned set) { return kCancelResults[set & kButtonSetMask]; }

int ZARMessageBoxDlg::IconPicture(unsigned type) {
  switch (type & kIconMask) {
    case 0x10: return 89;
    case 0x20: return 88;
    case 0x30: return 86;
    case 0x40: return 87;
    default: return -1;
  }
}

int ZARMessageBoxDlg::ButtonTextString(int id) {
  switch (id) {
    case IdOKButton: return 0;
    case IdCancelButton: return 1;
    case IdAbortButton: return 6;
    case IdRetryButton: return 7;
    case IdIgnoreButton: return 8;
    case IdYesButton: return 9;
    case IdNoButton: return 11;
    case IdYesToAllButton: return 10;
    case IdNoToAllButton: return 12;
    default: return -1;
  }
}

int ZARMessageBoxDlg::ButtonRowWidth(unsigned set) {
  switch (set & kButtonSetMask) {
    case 7: return 364;
    case 6:
    case 11: return 292;
    default: return 220;
  }
}

int ZARMessageBoxDlg::IconWidth() const {
  if (m_nIcon < 0) return 0;
  const ZARPicture icon(static_cast<unsigned>(m_nIcon), 0);
  return icon.IsLoaded() ? icon.GetWidth() : 0;
}

void ZARMessageBoxDlg::ComputePositionAndSize(int& x, int& y, int& width, int& height) {
  const ZARFont* font = Font0();
  const unsigned short* text = m_strText;
  const int length = m_strText.GetLength();
  const bool hasIcon = m_nIcon >= 0;
  const int iconWidth = IconWidth();
  const int screenWidth = ::GetSystemMetrics(SM_CXFULLSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);

  // Sums stay in 64 bits: a long text in a narrow line gives more lines than an int holds rows.
  const long long textWidth = WidthOf(font, text, length) + iconWidth;
  const long long wanted = textWidth + 24;
  if (wanted < screenWidth / 2)
    width = static_cast<int>(std::max<long long>({wanted, kMinWidth, ButtonRowWidth(m_nType)}));
  else
    width = screenWidth / 2;

  // An icon nearly as wide as the box would leave the text no room (or a line width of zero to
  // divide by): the box grows, within the screen, until the text's lines get kMinLineWidth
  // pixels (its whole width when it is narrower).
  const int margin = hasIcon ? iconWidth + 28 : 20;
  const long long needed = std::min<long long>(textWidth - iconWidth + 1, kMinLineWidth);
  if (width - 12 - margin < needed)
    width = static_cast<int>(std::min<long long>(margin + 12 + needed, std::max(screenWidth, width)));
  const long long usable = std::max(width - 12 - margin, 1);
  long long lines = 0;
  int pieceStart = 0;
  bool lineFeeds = false;
  for (int i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\n') continue;
    if (i < length) lineFeeds = true;
    lines += WidthOf(font, text + pieceStart, i - pieceStart) / usable + 1;
    pieceStart = i + 1;
  }
  if (!lineFeeds) lines = textWidth / usable + 1;

  const long long fontHeight = font ? font->GetFontHeight() : 0;
  long long tall = std::max<long long>(lines * fontHeight + kBaseHeight, kMinHeight);
  tall = std::min<long long>(tall, screenHeight - 16);
  height = ClampToInt(tall);
  x = (screenWidth - width) / 2;
  y = (screenHeight - height) / 2;
}

void ZARMessageBoxDlg::CreateControls() {
  ZARRect window;
  GetWindowRect(&window);
  const int w = window.Width(), h = window.Height();
  int textLeft = kTextLeft;
  if (m_nIcon >= 0) {
    const ZARPicture icon(static_cast<unsigned>(m_nIcon), 0);
    const int iconWidth = icon.IsLoaded() ? icon.GetWidth() : 0;
    const int iconHeight = icon.IsLoaded() ? icon.GetHeight() : 0;
    AddControl(new ZARPictureCtrl(
        this, IdIcon, ZARRect(kIconLeft, kTop, kIconLeft + iconWidth, kTop + iconHeight), m_nIcon));
    textLeft += iconWidth + kIconGap;
  }
  auto* label = new ZARLabelCtrl(this, IdText, ZARRect(textLeft, kTop, w - 12, h - 35), 0, 0,
                                 kTextOpacity, ZARLabelCtrl::GetDefaultColor());
  AddControl(label);
  label->SetText(m_strText);

  const int* ids = ButtonSet(m_nType);
  int count = 0;
  while (ids[count]) ++count;
  ZARApplication* app = App();
  for (int i = 0; i < count; ++i) {
    const int right = w - kButtonMargin - (count - 1 - i) * kButtonPitch;
    const int bottom = h - kButtonMargin;
    auto* button = new ZARTextButtonCtrl(
        this, ids[i], ZARRect(right - kButtonWidth, bottom - kButtonHeight, right, bottom), 0, 1);
    AddControl(button);
    button->SetText(app ? app->GetString(ButtonTextString(ids[i])) : ZARString());
  }
}

void ZARMessageBoxDlg::SetupWindow() {
  int x = 0, y = 0, width = 0, height = 0;
  ComputePositionAndSize(x, y, width, height);
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
  // A dialog without a record has no load to make its buffer: the box makes it for its size.
  if (!m_pPixels) {
    ZARRect window;
    GetWindowRect(&window);
    AllocatePixelBuffer(window.Width(), window.Height());
  }
  SetCaption(m_strCaption);
  CreateControls();
}

bool ZARMessageBoxDlg::OnZARCommand(int code, int id, void*) {
  if (code == kAction && id >= IdOKButton && id <= IdNoToAllButton) {
    *m_pResult = id - 101;
    OnOK();
  }
  return false;
}

bool ZARMessageBoxDlg::OnZARCommandProbe(int code, int id) {
  return (code == kAction && id >= IdOKButton && id <= IdNoToAllButton) ||
         ZARDialog::OnZARCommandProbe(code, id);
}

bool ZARMessageBoxDlg::ClickFirstOf(std::initializer_list<int> ids) {
  for (int id : ids)
    if (HasControlWithID(id)) {
      PostDelayedNotification(kAction, id, nullptr);
      return true;
    }
  return false;
}

void ZARMessageBoxDlg::OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  if (key == kSpace) {
    PostDelayedNotification(kAction, IdOK, nullptr);
    return;
  }
  // A letter's key code is its capital, with Shift or without (0x61 to 0x7A are number-pad
  // keys, no letters).
  bool clicked = false;
  switch (key) {
    case 'A': clicked = ClickFirstOf({IdAbortButton, IdYesToAllButton, IdNoToAllButton}); break;
    case 'C': clicked = ClickFirstOf({IdCancelButton}); break;
    case 'I': clicked = ClickFirstOf({IdIgnoreButton}); break;
    case 'N': clicked = ClickFirstOf({IdNoButton, IdNoToAllButton}); break;
    case 'O': clicked = ClickFirstOf({IdOKButton}); break;
    case 'R': clicked = ClickFirstOf({IdRetryButton}); break;
    case 'Y': clicked = ClickFirstOf({IdYesButton, IdYesToAllButton}); break;
    default: break;
  }
  if (!clicked) ZARDialog::OnZARKeyDown(key, repeatCount, flags);
}

void ZARMessageBoxDlg::OnOK() {
  if (*m_pResult == 0) *m_pResult = DefaultResult(m_nType);
  EndDialog(1);
}

void ZARMessageBoxDlg::OnCancel() {
  *m_pResult = CancelResult(m_nType);
  EndDialog(2);
}
