#include "controls/TDialogExpandedButton.h"

#include "controls/ZARExpandableIconButtonCtrl.h"
#include "render/ZARPicture.h"
#include "platform/win/window.h"

namespace {

int WidthOf(int picture) { return ZARPicture(static_cast<unsigned>(picture), 0).GetWidth(); }
int HeightOf(int picture) { return ZARPicture(static_cast<unsigned>(picture), 0).GetHeight(); }

}  // namespace

TDialogExpandedButton::TDialogExpandedButton(ZARDialog* parent, int itemCount, int iconPicture,
                                             ZARExpandableIconButtonCtrl* owner)
    : ZARDialog(parent, -1), m_pOwner(owner), m_nItemCount(itemCount), m_nIconPicture(iconPicture) {}

TDialogExpandedButton::~TDialogExpandedButton() {
  m_pBackground.reset();
  DestroyWindow();
}

int TDialogExpandedButton::StripWidth() const {
  return WidthOf(kLastCell) + (m_nItemCount - 2) * WidthOf(kCell) + WidthOf(kFirstCell) + 9;
}

void TDialogExpandedButton::ShowAt(ZARPoint screen) {
  m_nHoveredItem = -1;
  const int width = StripWidth(), height = HeightOf(kMiddle);
  SetWindowPos(nullptr, screen.x, screen.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ZARRect client;
  GetClientRect(&client);
  // A dialog without a resource has no buffer of its own: the strip makes its window's.
  ReleasePixelBuffer();
  if (!AllocatePixelBuffer(client.Width(), client.Height())) return;
  m_pBackground = std::make_unique<ZARTrueColorDC>(&client);
  m_pBackground->GetBackground(this, &client, nullptr);
  const int w = client.Width();
  const ZARPicture left(kLeftEnd, 0), right(kRightEnd, 0), middle(kMiddle, 0);
  ZARRect at(0, 0, left.GetWidth(), left.GetHeight());
  m_pBackground->CopyPicture(&left, &at, ZARTrueColorDC::CopyNormal);
  at = ZARRect(w - right.GetWidth(), 0, w, right.GetHeight());
  m_pBackground->CopyPicture(&right, &at, ZARTrueColorDC::CopyNormal);
  at = ZARRect(left.GetWidth(), 0, w - right.GetWidth(), middle.GetHeight());
  m_pBackground->ExtrudePictureHorizontally(&middle, &at, ZARTrueColorDC::CopyNormal);
  {
    ZARTrueColorDC dc(this);
    DoEraseBackground(&dc, &client);
  }
  ShowWindow(SW_SHOWNOACTIVATE);
  InvalidateRect(&client);
  UpdateWindow();
}

void TDialogExpandedButton::ReleaseBackground() { m_pBackground.reset(); }

void TDialogExpandedButton::DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) {
  if (!dc || !m_pBackground) return;
  ZARRect area(0, 0, m_pBackground->GetWidth(), m_pBackground->GetHeight());
  if (rect) area = *rect;
  m_pBackground->BlitToTrueColor(dc, &area, &area, ZARTrueColorDC::CopyNormal);
  // The strip has no controls: whatever repaints the window repaints the items with it.
  for (int i = 0; i < m_nItemCount; ++i) DrawItem(dc, i);
}

void TDialogExpandedButton::PaintItems() {
  for (int i = 0; i < m_nItemCount; ++i) PaintItem(i);
}

void TDialogExpandedButton::DrawItem(ZARTrueColorDC* dc, int item) {
  if (!dc || !m_pBackground) return;
  const int c = m_nItemCount;
  int picture = kCell, x = WidthOf(kFirstCell) + (item - 1) * WidthOf(kCell);
  if (item == 0) {
    picture = kFirstCell;
    x = 0;
  } else if (item == c - 1) {
    picture = kLastCell;
    x = WidthOf(kFirstCell) + (c - 2) * WidthOf(kCell);
  }
  const bool hovered = item == m_nHoveredItem;
  const ZARPicture cell(static_cast<unsigned>(picture), hovered ? 1 : 0);
  ZARRect at(x, 0, x + cell.GetWidth(), cell.GetHeight());
  m_pBackground->BlitToTrueColor(dc, &at, &at, ZARTrueColorDC::CopyNormal);
  dc->CopyPicture(&cell, &at, ZARTrueColorDC::CopyNormal);
  if (m_nIconParts == -1)
    m_nIconParts = ZARPicture(static_cast<unsigned>(m_nIconPicture), 0).GetNumberOfParts();
  int part = item;
  if (hovered && m_pOwner && !m_pOwner->HasFramePicture() && item + c < m_nIconParts)
    part = item + c;
  const ZARPicture icon(static_cast<unsigned>(m_nIconPicture), static_cast<unsigned>(part));
  ZARRect iconAt(x + (item == 0 ? 3 : 0), 0, 0, 0);
  iconAt.right = iconAt.left + icon.GetWidth();
  iconAt.bottom = icon.GetHeight();
  dc->CopyPicture(&icon, &iconAt, ZARTrueColorDC::CopyNormal);
}

void TDialogExpandedButton::PaintItem(int item) {
  if (item < 0 || item >= m_nItemCount || !m_pBackground) return;
  ZARRect cellRect;
  {
    ZARTrueColorDC dc(this);
    DrawItem(&dc, item);
  }
  const int x = item == 0 ? 0
                : item == m_nItemCount - 1
                    ? WidthOf(kFirstCell) + (m_nItemCount - 2) * WidthOf(kCell)
                    : WidthOf(kFirstCell) + (item - 1) * WidthOf(kCell);
  const int picture = item == 0 ? kFirstCell : item == m_nItemCount - 1 ? kLastCell : kCell;
  cellRect = ZARRect(x, 0, x + WidthOf(picture), HeightOf(picture));
  InvalidateRect(&cellRect);
  UpdateWindow();
}

int TDialogExpandedButton::HitTest(ZARPoint point) const {
  if (point.y < 0 || point.y > HeightOf(kCell) || point.x < 0) return -1;
  const int first = WidthOf(kFirstCell);
  if (point.x < first) return m_nItemCount > 0 ? 0 : -1;
  const int w = WidthOf(kCell);
  if (w <= 0) return -1;
  const int item = (point.x - first) / w + 1;
  return item < m_nItemCount ? item : -1;
}

bool TDialogExpandedButton::OnZARMouseMove(unsigned flags, ZARPoint point) {
  ZARWnd::OnZARMouseMove(flags, point);
  const int item = HitTest(point);
  if (item == m_nHoveredItem) return false;
  const int previous = m_nHoveredItem;
  m_nHoveredItem = item;
  PaintItem(previous);
  PaintItem(item);
  m_bTooltipPending = true;
  if (!m_pOwner) return false;
  if (item < 0) {
    m_pOwner->Notify(9, nullptr);
  } else if (ZARDialog* dialog = m_pOwner->GetParentDialog()) {
    dialog->Notify(9, m_pOwner->GetButtonActionFromIndex(item), reinterpret_cast<void*>(1));
  }
  return false;
}

void TDialogExpandedButton::DisplayTooltip(const unsigned short*) {
  if (!m_bTooltipPending) return;
  m_bTooltipPending = false;
  ZARWnd::CloseTooltip();
  if (m_nHoveredItem < 0 || !m_pOwner) return;
  const ZARString text = m_pOwner->GetItemToolTip(m_nHoveredItem);
  ZARWnd::DisplayTooltip(text);
}

bool TDialogExpandedButton::OnZARLButtonDown(unsigned, ZARPoint) { return false; }
bool TDialogExpandedButton::OnZARRButtonDown(unsigned, ZARPoint) { return false; }

bool TDialogExpandedButton::ButtonReleased(unsigned flags, ZARPoint point, bool left) {
  ZARExpandableIconButtonCtrl* owner = m_pOwner;
  if (!owner) return false;
  const int item = HitTest(point);
  owner->HideExpandedButtons();
  ZARDialog* dialog = owner->GetParentDialog();
  // The owner's dialog hears the release where it happened, in its own coordinates.
  ZARPoint there = point;
  ClientToScreen(&there);
  if (dialog) dialog->ScreenToClient(&there);
  if (item >= 0) {
    owner->SetCurrentButton(item);
    owner->ButtonAction();
  }
  if (dialog) {
    if (left)
      dialog->OnZARLButtonUp(flags, there);
    else
      dialog->OnZARRButtonUp(flags, there);
  }
  return false;
}

bool TDialogExpandedButton::OnZARLButtonUp(unsigned flags, ZARPoint point) {
  return ButtonReleased(flags, point, true);
}

bool TDialogExpandedButton::OnZARRButtonUp(unsigned flags, ZARPoint point) {
  return ButtonReleased(flags, point, false);
}

bool TDialogExpandedButton::ReleaseCapture() {
  ZARWnd::ReleaseCapture();
  return ZARDialog::ReleaseCapture();
}

bool TDialogExpandedButton::OnZARCommand(int, int, void*) { return false; }
