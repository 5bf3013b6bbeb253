/*
 * Lays out and paints the panes of the bar at the bottom of the frame and shows running progress
 * on it. InitDone records a rectangle for each control, and SetWindowPos places the panes from
 * those records, so a resize before InitDone lays out nothing. Hints, pane texts and progress
 * captions all write to pane 0. The constructor registers a lookup that finds the bar through the
 * application, which is how streams reach the progress methods. Each InitProgressBar needs its
 * EndProgressBar, since a nested start parks the shown bar in m_progressStack.
 */
#include "window/ZARStatusBar.h"

#include <algorithm>
#include <vector>

#include "app/ZARApplication.h"
#include "controls/PaintPieces.h"
#include "controls/ZARProgressBarCtrl.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"

namespace {

enum Pictures { kPaneLeft = 125, kPaneMiddle = 126, kPaneRight = 127 };

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

// The status bar of the application's frame, as the streams' progress display.
ZARProgressDisplay* ApplicationProgressDisplay() {
  ZARApplication* app = App();
  return app ? app->GetStatusBar() : nullptr;
}

// The control must not be null. The buffer starts zero-filled, so it reads as an empty text if
// GetText writes nothing.
ZARString TextOf(ZARControl* control) {
  std::vector<unsigned short> text(ZARStatusBar::kPaneTextUnits, 0);
  control->GetText(text.data(), ZARStatusBar::kPaneTextUnits);
  return ZARString(text.data());
}

}  // namespace

ZARStatusBarLabelCtrl::ZARStatusBarLabelCtrl(ZARControl* old) : ZARLabelCtrl(old) {}

ZARStatusBarLabelCtrl::~ZARStatusBarLabelCtrl() = default;

bool ZARStatusBarLabelCtrl::IsPointInControl(const ZARPoint& point) const {
  const ZARRect inner(m_rect.left + 2, m_rect.top + 4, m_rect.right - 2, m_rect.bottom - 4);
  return inner.PtInRect(point);
}

void ZARStatusBarLabelCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  const ZARRect& r = m_rect;
  m_pParentDialog->EraseBackground(dc, &r);
  const zar::paint::Piece left(kPaneLeft), middle(kPaneMiddle), right(kPaneRight);
  // The pieces are drawn at height 0 and not at r.top, which fits because InitDone places the
  // sunken panes at top 0.
  left.At(dc, r.left, 0);
  middle.Across(dc, ZARRect(r.left + left.w(), 0, r.right - right.w(), left.h()));
  right.Across(dc, ZARRect(r.right - right.w(), 0, r.right, left.h()));
  if (!m_pFont || m_strText.IsEmpty()) return;
  ZARRect text(r.left + 2, r.top + 4, r.right - 2, r.bottom - 4);
  dc->TextOutA(m_pFont, &text, m_strText, zar::paint::AlignFlags(m_nTextAlign), m_colour,
               m_fOpacity);
}

ZARStatusBar::ZARStatusBar(ZARFrameWnd* frame, int dialogNumber)
    : ZARControlBar(frame, dialogNumber, PlacementBottom) {
  m_paneRects.SetSize(0, 1);
  // Streams show their progress on the application's status bar.
  ZARSetProgressDisplayLookup(&ApplicationProgressDisplay);
}

ZARStatusBar::~ZARStatusBar() {
  // The bar on show is one of the dialog's controls and goes with them; stacked ones are ours.
  m_progressStack.clear();
}

ZARControl* ZARStatusBar::Pane(int index) const {
  return index >= 0 && index < GetControlCount() ? GetControlAt(index) : nullptr;
}

int ZARStatusBar::GetProgressDepth() const {
  return static_cast<int>(m_progressStack.size()) + (m_pProgressBar ? 1 : 0);
}

void ZARStatusBar::InitDone() {
  const int bottom = zar::paint::Piece(kPaneMiddle).h() - 1;
  for (int i = 0; i < GetControlCount(); ++i) {
    ZARControl* control = GetControlAt(i);
    // Pane 0 stays a plain label, and a label that is already a sunken pane is not wrapped again.
    if (i >= 1 && dynamic_cast<ZARLabelCtrl*>(control) &&
        !dynamic_cast<ZARStatusBarLabelCtrl*>(control)) {
      ZARRect r;
      control->GetControlRect(&r);
      ZARStatusBarLabelCtrl* pane = new ZARStatusBarLabelCtrl(control);
      pane->SetControlPos(r.left, 0, r.Width(), bottom, ZARControl::PosNoErase);
      control = pane;
    }
    ZARRect r;
    control->GetControlRect(&r);
    m_paneRects.Add(r);
  }
}

bool ZARStatusBar::SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy,
                                int flags) {
  const int n = m_paneRects.GetSize();
  // With SWP_NOSIZE the platform ignores cx, so the panes are left as they are.
  if (n > 0 && !(flags & SWP_NOSIZE)) {
    const ZARRect p0 = m_paneRects[0];
    long long others = 0;
    for (int k = 1; k < n; ++k) others += m_paneRects[k].Width() + 2;
    // For a bar 800 wide with other panes of 100 and 60, others is 102 + 62 = 164 and pane 0 gets
    // 800 - 6 - 164 = 630. A bar 150 wide would give -20, which is raised to 20.
    const long long width = std::max<long long>(static_cast<long long>(cx) - 6 - others, 20);
    const int f = static_cast<int>(std::min<long long>(width, 1 << 20));
    if (ZARControl* pane = Pane(0))
      pane->SetControlPos(p0.left, p0.top, f, p0.Height(), ZARControl::PosNoErase);
    long long x0 = static_cast<long long>(p0.left) + f + 2;
    for (int k = 1; k < n && k < GetControlCount(); ++k) {
      const ZARRect& pk = m_paneRects[k];
      if (ZARControl* pane = Pane(k))
        pane->SetControlPos(static_cast<int>(std::min<long long>(x0, 1 << 20)), pk.top,
                            pk.Width(), pk.Height(), ZARControl::PosNoErase);
      x0 += pk.Width() + 2;
    }
  }
  return ZARControlBar::SetWindowPos(insertAfter, x, y, cx, cy, flags);
}

void ZARStatusBar::GetPaneText(int pane, unsigned short* buffer, int size) {
  if (!buffer || size <= 0) return;
  ZARControl* control = Pane(pane);
  if (!control) {
    buffer[0] = 0;
    return;
  }
  control->GetText(buffer, size);
}

void ZARStatusBar::SetPaneText(int pane, const unsigned short* text) {
  ZARControl* control = Pane(pane);
  if (!control) return;
  const ZARString next(text);
  if (TextOf(control) != next) control->SetText(next);
  // Stored even when the pane already shows this text, because what it shows may be a hint and the
  // later reset needs the new value.
  if (pane == 0) m_firstPaneText = next;
  UpdateWindow();
}

void ZARStatusBar::SetHintText(const unsigned short* text) {
  ZARControl* pane = Pane(0);
  if (!pane) return;
  if (!text) {
    pane->SetText(m_firstPaneText);
    return;
  }
  int length = 0;
  // The limit is tested before the unit is read, and stopping at 1,999 leaves room for the closing
  // zero.
  while (length < kHintUnits - 1 && text[length]) {
    m_hint[length] = text[length];
    ++length;
  }
  m_hint[length] = 0;
  pane->SetText(m_hint);
}

void ZARStatusBar::InitProgressBar(float range, const unsigned short* caption) {
  ZARControl* pane = Pane(0);
  if (!pane) return;
  ZARRect r;
  pane->GetControlRect(&r);
  // Has to be read before the next SetText overwrites it.
  m_savedCaption = TextOf(pane);
  const ZARString text(caption);
  pane->SetText(text);
  const ZARFont* font = pane->GetFont();
  const long long t = font && !text.IsEmpty() ? font->GetStringWidth(text) : 0;
  // With pane 0 from 2 to 630 and a caption 50 wide, left is 60 and the bar runs to 360; if the
  // pane ended at 200, so would the bar. A caption that leaves no room makes the bar cover the
  // whole pane.
  const long long left = static_cast<long long>(r.left) + t + 8;
  ZARRect place = r;
  if (left <= r.right) {
    const long long right = std::min<long long>(left + kProgressMaxWidth, r.right);
    place = ZARRect(static_cast<int>(left), 0, static_cast<int>(right), r.bottom);
  }
  if (m_pProgressBar) {
    // The bar leaves the control list before the stack takes ownership, so it never has two
    // owners.
    RemoveControl(m_pProgressBar);
    m_progressStack.emplace_back(m_pProgressBar);
    m_pProgressBar = nullptr;
  }
  auto* bar = new ZARProgressBarCtrl(this, kProgressBarID, place, 0, 0, 0);
  bar->SetText(text);
  AddControl(bar);
  m_pProgressBar = bar;
  bar->Invalidate();
  UpdateWindow();
  bar->SetRange(range);
}

void ZARStatusBar::InitProgressBar(float range, int captionId) {
  ZARApplication* app = App();
  const ZARString caption = app ? app->GetString(captionId) : ZARString();
  InitProgressBar(range, caption);
}

void ZARStatusBar::UpdateProgressBar(float position) {
  if (m_pProgressBar) m_pProgressBar->SetPosition(position);
}

void ZARStatusBar::EndProgressBar() {
  if (!m_pProgressBar) return;
  ZARRect r;
  // Read while the bar still exists, because its area is invalidated after the delete.
  m_pProgressBar->GetControlRect(&r);
  RemoveControl(m_pProgressBar);
  delete m_pProgressBar;
  m_pProgressBar = nullptr;
  InvalidateRect(&r);
  ZARControl* pane = Pane(0);
  if (!m_progressStack.empty()) {
    // release() gives up ownership so that the control list can take the bar back; pop_back() then
    // destroys only an empty pointer.
    m_pProgressBar = m_progressStack.back().release();
    m_progressStack.pop_back();
    if (pane) pane->SetText(m_pProgressBar->GetText());
    AddControl(m_pProgressBar);
  }
  if (pane) pane->SetText(m_savedCaption);
}
