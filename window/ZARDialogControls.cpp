// ZARDialog: the control list, its operations, and the accessors of controls by identifier.
#include <initializer_list>
#include <set>

#include "controls/TControlLinks.h"
#include "controls/ZARControl.h"
#include "controls/ZARKbdUpDownHelper.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

void ZARDialog::AddControl(ZARControl* control) {
  if (control) m_controls.Add(control);
}

void ZARDialog::AddControlToBackground(ZARControl* control) {
  if (!control) return;
  m_backgroundControls.Add(control);
  control->SetFlags(control->GetFlags() | ZARControl::StyleBackground);
  control->MarkForRedraw();
}

int ZARDialog::GetControlIndex(ZARControl* control) {
  for (int i = m_controls.GetSize() - 1; i >= 0; --i)
    if (m_controls[i] == control) return i;
  return -1;
}

ZARControl* ZARDialog::GetControlAt(int position) const {
  if (position < 0 || position >= m_controls.GetSize()) return nullptr;
  return m_controls[position];
}

void ZARDialog::ForgetPosition(int position) {
  // Positions after the removed one move down with their controls; one on it names nothing.
  for (int* kept : {&m_nFocusControl, &m_nTooltipControl, &m_nTooltipSuppressedControl}) {
    if (*kept == position)
      *kept = -1;
    else if (*kept > position)
      --*kept;
  }
}

void ZARDialog::RemoveControl(ZARControl* control) {
  const int position = GetControlIndex(control);
  if (position < 0) return;
  if (m_nCaptureControl != -1 && m_nCaptureControl == control->GetControlID()) ReleaseCapture();
  for (int i = m_backgroundControls.GetSize() - 1; i >= 0; --i)
    if (m_backgroundControls[i] == control) m_backgroundControls.RemoveAt(i);
  for (int i = 0; i < m_controls.GetSize(); ++i)
    if (m_controls[i] != control && zar::links::IsContainer(m_controls[i]))
      zar::links::ForgetInContainer(m_controls[i], control);
  if (zar::links::IsContainer(control))
    for (int i = 0; i < m_controls.GetSize(); ++i)
      if (m_controls[i]->GetParentControl() == control) m_controls[i]->SetParentControl(nullptr);
  // The focus leaves a control that goes, instead of sliding to its neighbour.
  if (m_nFocusControl == position) {
    control->LoseFocus(false);
    m_nFocusControl = -1;
  }
  if (control->IsVisible()) {
    ZARRect rect;
    control->GetControlRect(&rect);
    if (m_pPixels) {
      ZARTrueColorDC dc(this);
      EraseBackground(&dc, &rect);
    }
    // The erased area reaches the window with the next paint message.
    InvalidateRect(&rect);
  }
  m_controls.RemoveAt(GetControlIndex(control));
  ForgetPosition(position);
}

void ZARDialog::ReplaceControl(ZARControl* newControl, ZARControl* oldControl) {
  const int position = GetControlIndex(oldControl);
  if (position < 0 || !newControl) return;
  m_controls[position] = newControl;
  for (int i = 0; i < m_backgroundControls.GetSize(); ++i)
    if (m_backgroundControls[i] == oldControl) m_backgroundControls[i] = newControl;
  for (int i = 0; i < m_controls.GetSize(); ++i)
    if (m_controls[i] != newControl && zar::links::IsContainer(m_controls[i]))
      zar::links::ReplaceInContainer(m_controls[i], newControl, oldControl);
  if (zar::links::IsContainer(oldControl))
    for (int i = 0; i < m_controls.GetSize(); ++i)
      if (m_controls[i]->GetParentControl() == oldControl)
        m_controls[i]->SetParentControl(newControl);
}

void ZARDialog::DeleteControlWithID(int id) {
  while (ZARControl* control = GetControlFromID(id)) {
    RemoveControl(control);
    delete control;
  }
}

ZARControl* ZARDialog::GetNextControl(ZARControl* control) {
  const int count = m_controls.GetSize();
  if (count == 0) return nullptr;
  const int position = GetControlIndex(control);
  return m_controls[(position + 1) % count];
}

ZARControl* ZARDialog::GetPreviousControl(ZARControl* control) {
  const int count = m_controls.GetSize();
  if (count == 0) return nullptr;
  const int position = GetControlIndex(control);
  return m_controls[position <= 0 ? count - 1 : position - 1];
}

bool ZARDialog::HasControlWithID(int id) { return GetControlFromID(id) != nullptr; }

int ZARDialog::GetNextFreeControlID() {
  std::set<int> taken;
  for (int i = 0; i < m_controls.GetSize(); ++i) taken.insert(m_controls[i]->GetControlID());
  for (int id = kFirstFreeControlID; id <= kLastFreeControlID; ++id)
    if (!taken.count(id)) return id;
  return -1;
}

ZARControl* ZARDialog::GetControlFromID(int id) {
  for (int i = 0; i < m_controls.GetSize(); ++i)
    if (m_controls[i]->GetControlID() == id) return m_controls[i];
  return nullptr;
}

void ZARDialog::SetDlgItemTextA(int id, const unsigned short* text) {
  if (ZARControl* control = GetControlFromID(id)) control->SetText(text);
}

void ZARDialog::GetDlgItemTextA(int id, unsigned short* buffer, int size) {
  if (ZARControl* control = GetControlFromID(id)) control->GetText(buffer, size);
}

void ZARDialog::ShowDlgItem(int id, bool show) {
  if (ZARControl* control = GetControlFromID(id)) control->Show(show);
}

bool ZARDialog::IsDlgItemVisible(int id) {
  ZARControl* control = GetControlFromID(id);
  return control && control->IsVisible();
}

void ZARDialog::EnableDlgItem(int id, bool enable) {
  if (ZARControl* control = GetControlFromID(id)) control->Enable(enable);
}

bool ZARDialog::IsDlgItemEnabled(int id) {
  ZARControl* control = GetControlFromID(id);
  return control && control->IsEnabled();
}

void ZARDialog::CheckDlgButton(int id, unsigned check) {
  ZARControl* control = GetControlFromID(id);
  if (control && zar::links::IsToggleButton(control))
    zar::links::SetToggleDown(control, check != 0);
}

unsigned ZARDialog::IsDlgButtonChecked(int id) {
  ZARControl* control = GetControlFromID(id);
  if (!control || !zar::links::IsToggleButton(control)) return 0;
  const int state = zar::links::GetToggleDown(control);
  return state == 0 ? 0u : state == 1 ? 1u : 2u;
}

void ZARDialog::SetDlgItemPosition(int id, float position) {
  if (auto* helper = dynamic_cast<ZARKbdUpDownHelper*>(GetControlFromID(id)))
    helper->SetPosition(position, false);
}

float ZARDialog::GetDlgItemPosition(int id) {
  auto* helper = dynamic_cast<ZARKbdUpDownHelper*>(GetControlFromID(id));
  return helper ? helper->GetPosition() : 0.0f;
}

ZARRect ZARDialog::GetDlgItemRect(int id) {
  ZARRect rect(0, 0, 0, 0);
  if (ZARControl* control = GetControlFromID(id)) control->GetControlRect(&rect);
  return rect;
}
