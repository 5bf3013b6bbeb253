#include "controls/ZARExpandableIconButtonCtrl.h"

#include "app/ZARApplication.h"
#include "controls/TDialogExpandedButton.h"
#include "controls/ZARControlFactory.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"
#include "window/ZARTooltip.h"

namespace {

constexpr unsigned kPopupStyle = 0x80000000u;

void HideSharedTooltip() {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  if (ZARTooltip* tooltip = app ? app->GetTooltip() : nullptr) tooltip->HideTooltip();
}

}  // namespace

ZARExpandableIconButtonCtrl::ZARExpandableIconButtonCtrl(ZARDialog* dialog, int id,
                                                         const ZARRect& rect, int iconPicture,
                                                         int itemCount, const int* itemActions,
                                                         int fontIndex)
    : ZARIconButtonCtrl(dialog, id, rect, iconPicture, fontIndex, false, -1),
      m_nItemCount(itemCount > 0 ? itemCount : 0) {
  m_itemActions.SetSize(0, 1);
  m_itemTooltips.SetSize(0, 1);
  if (itemActions)
    for (int i = 0; i < m_nItemCount; ++i) m_itemActions.Add(itemActions[i]);
}

ZARExpandableIconButtonCtrl::ZARExpandableIconButtonCtrl(ZARDialog* dialog, FILE* file,
                                                         int defaultAlign)
    : ZARIconButtonCtrl(dialog, file, defaultAlign) {
  m_itemActions.SetSize(0, 1);
  m_itemTooltips.SetSize(0, 1);
  if (IsRecordBroken()) return;
  int count = 0;
  if (!ReadInt(file, &count)) return;
  if (count < 0) {
    MarkRecordBroken();
    return;
  }
  // Each item is read before it counts, so a count larger than the record stops at its end
  // (and breaks the record) without anything being reserved for it.
  for (int i = 0; i < count; ++i) {
    int action = 0;
    ZARString tooltip;
    if (!ReadInt(file, &action) || !ReadText(file, &tooltip)) return;
    m_itemActions.Add(action);
    m_itemTooltips.Add(tooltip);
  }
  m_nItemCount = count;
}

ZARExpandableIconButtonCtrl::~ZARExpandableIconButtonCtrl() {
  if (m_pStrip) m_pStrip->DestroyWindow();
}

ZARControl* ZARExpandableIconButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARExpandableIconButtonCtrl(dialog, file, 1));
}

void ZARExpandableIconButtonCtrl::SetCurrentButton(int index) {
  if (index < 0 || index >= m_nItemCount) return;
  m_nCurrentItem = index;
  MarkForRedraw();
}

int ZARExpandableIconButtonCtrl::GetButtonActionFromIndex(int index) const {
  if (index < 0 || index >= m_nItemCount || index >= m_itemActions.GetSize()) return -1;
  return m_itemActions[index];
}

ZARString ZARExpandableIconButtonCtrl::GetItemToolTip(int index) const {
  if (index >= 0 && index < m_itemTooltips.GetSize() && !m_itemTooltips[index].IsEmpty())
    return m_itemTooltips[index];
  if (index < 0 || index >= m_nItemCount) return ZARString();
  return zar::buttons::MenuTooltip(m_pParentDialog, GetButtonActionFromIndex(index));
}

void ZARExpandableIconButtonCtrl::SetItemToolTip(int index, const ZARString& tooltip) {
  if (index < 0 || index >= m_nItemCount) return;
  while (m_itemTooltips.GetSize() <= index) m_itemTooltips.Add(ZARString());
  m_itemTooltips[index] = tooltip;
}

ZARString ZARExpandableIconButtonCtrl::GetTooltip() {
  ZARString tooltip = GetItemToolTip(m_nCurrentItem);
  if (tooltip.IsEmpty()) return m_strTooltip;
  if (!m_strTooltip.IsEmpty()) {
    tooltip += static_cast<unsigned short>(10);
    tooltip += m_strTooltip;
  }
  return tooltip;
}

int ZARExpandableIconButtonCtrl::FindPicButton(EButtonState state) {
  LoadIconInfo();
  const int c = m_nItemCount, k = m_nCurrentItem, parts = m_nIconParts;
  auto group = [&](int g) { return k + g * c < parts ? k + g * c : k; };
  if (m_nFramePicture != -1) return k;
  if (!IsEnabled()) return group(3);
  switch (state) {
    case ButtonNormal: return k;
    case ButtonHover: return group(1);
    case ButtonPressed: return group(2);
    default: return -1;
  }
}

void ZARExpandableIconButtonCtrl::PaintIcon(ZARTrueColorDC* dc, EButtonState state,
                                            ZARRect* rect) {
  if (!dc || !rect) return;
  int part = FindPicButton(state);
  // The look of an opening strip (3) has no group: the current item shows its normal part.
  if (part < 0) part = m_nCurrentItem;
  const bool enabled = IsEnabled();
  ZARRect at = *rect;
  const ZARPicture icon(static_cast<unsigned>(m_nIconPicture), static_cast<unsigned>(part));
  if (enabled)
    dc->CopyPicture(&icon, &at, ZARTrueColorDC::CopyNormal);
  else
    dc->CopyPictureAlpha(&icon, &at, 0.3f, ZARTrueColorDC::CopyDisabled);
  if (m_nFramePicture == -1) return;
  const ZARPicture mark(kFrameMark, 0);
  at = *rect;
  if (enabled)
    dc->CopyPicture(&mark, &at, ZARTrueColorDC::CopyNormal);
  else
    dc->CopyPictureAlpha(&mark, &at, 0.3f, ZARTrueColorDC::CopyDisabled);
}

bool ZARExpandableIconButtonCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  SetTimer(kHoldMs);
  if (m_pParentDialog) m_pParentDialog->SetCapture(m_nID);
  return ZARButtonCtrl::OnLButtonDown(flags, point);
}

void ZARExpandableIconButtonCtrl::OnTimer() {
  KillTimer();
  ShowExpandedButtons();
}

bool ZARExpandableIconButtonCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (!m_rect.PtInRect(point)) KillTimer();
  return ZARButtonCtrl::OnMouseMove(flags, point);
}

bool ZARExpandableIconButtonCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  KillTimer();
  ZARDialog* dialog = m_pParentDialog;
  if (dialog) dialog->ReleaseCapture();
  const bool strip = m_pStrip != nullptr;
  // The action may end in the host deleting the button: nothing of it is touched afterwards
  // unless a strip was open, which the action cannot be while it is.
  const bool result = ZARButtonCtrl::OnLButtonUp(flags, point);
  if (strip) HideExpandedButtons();
  return result;
}

bool ZARExpandableIconButtonCtrl::OnRButtonDown(unsigned, ZARPoint point) {
  if (m_rect.PtInRect(point) && IsEnabled()) ShowExpandedButtons();
  return false;
}

bool ZARExpandableIconButtonCtrl::OnRButtonUp(unsigned, ZARPoint) {
  HideExpandedButtons();
  return false;
}

void ZARExpandableIconButtonCtrl::ButtonAction() { Notify(1, nullptr); }

void ZARExpandableIconButtonCtrl::Notify(int code, void* data) {
  // Without an item there is no command to report: -1 would reach the dialog as an identifier.
  const bool hasAction = m_nCurrentItem >= 0 && m_nCurrentItem < m_nItemCount &&
                         m_nCurrentItem < m_itemActions.GetSize();
  if (m_pParentDialog && hasAction)
    m_pParentDialog->Notify(code, GetButtonActionFromIndex(m_nCurrentItem), data);
}

void ZARExpandableIconButtonCtrl::ShowExpandedButtons() {
  // A strip without items would be a frame around nothing.
  if (m_nItemCount <= 0 || !m_pParentDialog) return;
  ZARDialog* dialog = m_pParentDialog;
  auto paintOpening = [&] {
    ZARTrueColorDC dc(dialog);
    PaintButtonState(&dc, ButtonToggledDown);
    dialog->InvalidateRect(&m_rect);
  };
  paintOpening();
  if (!m_pStrip) {
    m_pStrip = std::make_unique<TDialogExpandedButton>(dialog, m_nItemCount, m_nIconPicture, this);
    if (!m_pStrip->Create(static_cast<int>(kPopupStyle))) {
      m_pStrip.reset();
      return;
    }
    SetFocus();
  }
  ZARPoint anchor(m_rect.left + static_cast<int>(m_rect.Width() * 0.667) + 2,
                  m_rect.top + static_cast<int>(m_rect.Height() * 0.333));
  dialog->ClientToScreen(&anchor);
  // The dialog shows the opening look before the strip copies the screen behind it.
  dialog->UpdateWindow();
  m_pStrip->ShowAt(anchor);
  m_pStrip->ZARWnd::SetCapture();
  paintOpening();
}

void ZARExpandableIconButtonCtrl::HideExpandedButtons() {
  if (!m_pStrip) return;
  m_pStrip->ShowWindow(0);
  m_pStrip->ReleaseBackground();
  m_pStrip->ReleaseCapture();
  if (m_pParentDialog) m_pParentDialog->ReleaseCapture();
  HideSharedTooltip();
  m_bPressed = false;
  m_bHovering = false;
  MarkForRedraw();
  SetFocus();
}

ZAR_CONTROL_FAMILY(ExpandableIconButton) {
  factory.Register(ZARExpandableIconButtonCtrl::kTypeCode,
                   &ZARExpandableIconButtonCtrl::CreateFromResource);
}
