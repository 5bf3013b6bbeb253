#include "controls/ZARControl.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/ZARApplication.h"
#include "controls/TControlLinks.h"
#include "controls/ZARControlFactory.h"
#include "foundation/LittleEndian_internal.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

const ZARFont* FontOf(int index) {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  return app ? app->GetFont(index) : nullptr;
}

bool ReadRaw(FILE* file, void* bytes, size_t size) {
  return file && std::fread(bytes, 1, size, file) == size;
}

// The text's units into the buffer: at most size - 1, a terminator at index size - 1, zeros
// after the text.
void CopyOut(const ZARString& text, unsigned short* buffer, int size) {
  const int length = text.GetLength();
  const int count = length < size ? length + 1 : size;
  const unsigned short* units = text;
  for (int i = 0; i < count; ++i) buffer[i] = units[i];
  buffer[size - 1] = 0;
}

// The dialog's window timer whose platform timer is the control's identifier, in unsigned
// arithmetic as the platform's ids are: an identifier from a record may be any 32-bit value.
int WindowTimerOf(int id) {
  return static_cast<int>(static_cast<unsigned>(id) - static_cast<unsigned>(ZARWnd::kTimerOffset));
}

}  // namespace

ZAR_CONTROL_FAMILY(Control) { factory.Register(1, &ZARControl::CreateFromResource); }

ZARControl::ZARControl(ZARDialog* dialog, FILE* file, int defaultAlign) : m_pParentDialog(dialog) {
  int left = 0, top = 0, right = 0, bottom = 0, align = 0, font = 0;
  const bool read = ReadInt(file, &m_nID) && ReadInt(file, &left) && ReadInt(file, &top) &&
                    ReadInt(file, &right) && ReadInt(file, &bottom) &&
                    ReadInt(file, &m_nFlags) && ReadInt(file, &align) && ReadInt(file, &font) &&
                    ReadText(file, &m_strText) && ReadText(file, &m_strTooltip);
  // The class's constructor goes on laying itself out from the rectangle, even of a record it
  // then drops: one out of range is never kept.
  bool inRange = true;
  for (int edge : {left, top, right, bottom})
    inRange = inRange && edge >= -kMaxCoordinate && edge <= kMaxCoordinate;
  if (inRange)
    m_rect.SetRect(left, top, right, bottom);
  else
    MarkRecordBroken();
  m_nTextAlign = (align >= 0 && align <= 2) ? align : defaultAlign;
  m_bVisible = (m_nFlags & StyleHidden) == 0;
  m_bEnabled = (m_nFlags & StyleDisabled) == 0;
  m_nRedraw = RedrawNever;
  m_pParentControl = nullptr;
  if (!read || m_bRecordBroken) return;  // a broken record joins no dialog
  m_pFont = FontOf(font);
  if (m_pParentDialog) {
    m_pParentDialog->AddControl(this);
    m_bRegistered = true;
    m_bUnfinished = true;
  }
}

ZARControl::ZARControl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                       int textAlign, int flags)
    : m_rect(rect),
      m_pParentDialog(dialog),
      m_bVisible((flags & StyleHidden) == 0),
      m_bEnabled((flags & StyleDisabled) == 0),
      m_nID(id),
      m_nFlags(flags),
      m_pFont(FontOf(fontIndex)),
      m_nTextAlign(textAlign) {}

ZARControl::ZARControl(ZARControl* old) {
  if (!old) return;
  m_pParentDialog = old->GetParentDialog();
  m_nID = old->GetControlID();
  old->GetControlRect(&m_rect);
  m_pFont = old->GetFont();
  m_nTextAlign = old->GetTextAlign();
  m_nFlags = old->GetFlags();
  m_bVisible = old->IsVisible();
  m_bEnabled = old->IsEnabled();
  m_strText = old->GetText();
  m_strTooltip = old->GetTooltip();
  m_pParentControl = old->GetParentControl();
  if (m_pParentDialog) m_pParentDialog->ReplaceControl(this, old);
  delete old;
}

ZARControl* ZARControl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARControl(dialog, file, 0));
}

ZARControl* ZARControl::Finished(ZARControl* control) {
  if (control) control->m_bUnfinished = false;
  if (!control || !control->m_bRecordBroken) return control;
  if (control->m_bRegistered && control->m_pParentDialog)
    control->m_pParentDialog->RemoveControl(control);
  delete control;
  return nullptr;
}

bool ZARControl::ReadInt(FILE* file, int* value) {
  unsigned char b[4];
  if (!ReadRaw(file, b, 4)) {
    m_bRecordBroken = true;
    return false;
  }
  *value = static_cast<int>(static_cast<int32_t>(zar::LittleEndian32(b)));
  return true;
}

bool ZARControl::ReadFloat(FILE* file, float* value) {
  int bits = 0;
  if (!ReadInt(file, &bits)) return false;
  std::memcpy(value, &bits, sizeof *value);
  return true;
}

bool ZARControl::ReadText(FILE* file, ZARString* text) {
  int count = 0;
  if (!ReadInt(file, &count)) return false;
  if (count < 0 || count > kMaxTextUnits) {
    m_bRecordBroken = true;
    return false;
  }
  if (count == 0) {
    text->Empty();
    return true;
  }
  unsigned short* units = text->GetBufferSetLength(count);
  for (int i = 0; i < count; ++i) {
    unsigned char b[2];
    if (!ReadRaw(file, b, 2)) {
      text->ReleaseBuffer(0);
      m_bRecordBroken = true;
      return false;
    }
    units[i] = static_cast<unsigned short>(b[0] | b[1] << 8);
  }
  // The count includes the terminator; the text ends at its first 0.
  text->ReleaseBuffer(-1);
  return true;
}

ZARControl::~ZARControl() {
  // Only a control whose constructor did not complete: its dialog is still being loaded.
  if (m_bUnfinished && m_bRegistered && m_pParentDialog) m_pParentDialog->RemoveControl(this);
}

void ZARControl::SetupControl() {}
void ZARControl::DestroyControl() {}
void ZARControl::SetParentDialog(ZARDialog* dialog) { m_pParentDialog = dialog; }
ZARDialog* ZARControl::GetParentDialog() const { return m_pParentDialog; }
void ZARControl::SetParentControl(ZARControl* control) { m_pParentControl = control; }
ZARControl* ZARControl::GetParentControl() const { return m_pParentControl; }

void ZARControl::Notify(int code, void* data) {
  if (m_pParentDialog) m_pParentDialog->Notify(code, m_nID, data);
}

void ZARControl::PostDelayedNotification(int code, void* data) {
  if (m_pParentDialog) m_pParentDialog->PostDelayedNotification(code, m_nID, data);
}

void ZARControl::SetTextAlign(int align) {
  if (align == m_nTextAlign) return;
  m_nTextAlign = align;
  MarkForRedraw();
}

int ZARControl::GetTextAlign() const { return m_nTextAlign; }

bool ZARControl::IsPointInControl(const ZARPoint& point) const {
  return m_bVisible && m_rect.PtInRect(point);
}

void ZARControl::GetControlRect(ZARRect* rect) const {
  if (rect) *rect = m_rect;
}

bool ZARControl::Overlapps(const ZARRect* rect) const {
  if (!rect) return false;
  const int left = m_rect.left > rect->left ? m_rect.left : rect->left;
  const int right = m_rect.right < rect->right ? m_rect.right : rect->right;
  const int top = m_rect.top > rect->top ? m_rect.top : rect->top;
  const int bottom = m_rect.bottom < rect->bottom ? m_rect.bottom : rect->bottom;
  return left < right && top < bottom;
}

unsigned char ZARControl::ShouldRedraw() const {
  if (m_bVisible) return m_nRedraw;
  return m_nRedraw == RedrawErase ? RedrawErase : RedrawNone;
}

void ZARControl::MarkForRedraw() {
  if (!m_bVisible) return;
  Invalidate();
  if (m_nRedraw != RedrawNever && m_nRedraw != RedrawFull) m_nRedraw = RedrawContents;
}

void ZARControl::MarkForFullRedraw() {
  if (!m_bVisible) return;
  Invalidate();
  if (m_nRedraw != RedrawNever) m_nRedraw = RedrawFull;
}

void ZARControl::Invalidate() {
  if (!m_pParentDialog) return;
  ZARRect rect = m_rect;
  m_pParentDialog->InvalidateRect(&rect);
}

void ZARControl::SetText(const unsigned short* text) { m_strText = text; }

ZARString ZARControl::GetText() { return m_strText; }

void ZARControl::GetText(unsigned short* buffer, int size) const {
  if (!buffer || size <= 0) return;
  CopyOut(m_strText, buffer, size);
}

void ZARControl::SetControlPos(int x, int y, int width, int height, int flags) {
  if (!(flags & PosNoErase) && m_bVisible && m_pParentDialog) {
    ZARTrueColorDC dc(m_pParentDialog);
    ZARRect client;
    m_pParentDialog->GetClientRect(&client);
    ZARRect old(m_rect.left > client.left ? m_rect.left : client.left,
                m_rect.top > client.top ? m_rect.top : client.top,
                m_rect.right < client.right ? m_rect.right : client.right,
                m_rect.bottom < client.bottom ? m_rect.bottom : client.bottom);
    if (old.left > old.right || old.top > old.bottom) old.SetRectEmpty();
    m_pParentDialog->EraseBackground(&dc, &old);
  }
  const int w = m_rect.Width(), h = m_rect.Height();
  if (!(flags & PosKeepPosition)) m_rect.SetRect(x, y, x + w, y + h);
  if (!(flags & PosKeepSize)) m_rect.SetRect(m_rect.left, m_rect.top, m_rect.left + width,
                                             m_rect.top + height);
  MarkForFullRedraw();
}

void ZARControl::Show(bool show) {
  if (show == m_bVisible && !m_pParentControl) return;
  if (m_pParentControl && zar::links::ShowThroughContainer(m_pParentControl, this, show)) return;
  m_bVisible = show;
  if (show) {
    MarkForFullRedraw();
    return;
  }
  if (m_nRedraw == RedrawNever) return;  // never painted: nothing on screen to erase
  m_nRedraw = RedrawErase;
  if (!m_pParentDialog) return;
  ZARRect rect = m_rect;
  m_pParentDialog->InvalidateRect(&rect);
  LoseFocus(true);
  if (m_pParentDialog->IsSuperviseOverlapps()) m_pParentDialog->RedrawOverlappingControls(&rect);
}

bool ZARControl::IsVisible() const { return m_bVisible; }

void ZARControl::Enable(bool enable) {
  if (enable == m_bEnabled && !m_pParentControl) return;
  if (m_pParentControl && zar::links::EnableThroughContainer(m_pParentControl, this, enable))
    return;
  m_bEnabled = enable;
  MarkForRedraw();
  if (!enable) LoseFocus(true);
}

bool ZARControl::IsEnabled() const { return m_bEnabled; }

bool ZARControl::HasFocus() const {
  return m_pParentDialog && m_pParentDialog->GetFocusControl() == this;
}

bool ZARControl::SetFocus() { return m_pParentDialog && m_pParentDialog->SetFocusControlID(m_nID); }

void ZARControl::LoseFocus(bool moveOn) {
  if (!HasFocus()) return;
  if (moveOn) m_pParentDialog->SwitchFocusToNextControl();
  MarkForRedraw();
}

void ZARControl::OnKillFocus() {}

void ZARControl::SetTimer(int ms) {
  if (m_pParentDialog) m_pParentDialog->SetTimer(WindowTimerOf(m_nID), ms);
}

bool ZARControl::KillTimer() {
  return m_pParentDialog && m_pParentDialog->IsWindow() &&
         m_pParentDialog->KillTimer(WindowTimerOf(m_nID));
}

bool ZARControl::OnLButtonDown(unsigned, ZARPoint) {
  if (HandlesFocus()) SetFocus();
  return true;
}
bool ZARControl::OnLButtonUp(unsigned, ZARPoint) { return true; }
bool ZARControl::OnLButtonDblClk(unsigned, ZARPoint) { return true; }
bool ZARControl::OnRButtonDown(unsigned flags, ZARPoint point) {
  return ZARControl::OnLButtonDown(flags, point);
}
bool ZARControl::OnRButtonUp(unsigned, ZARPoint) { return true; }
bool ZARControl::OnMouseMove(unsigned, ZARPoint) { return true; }
bool ZARControl::OnMouseWheel(unsigned, short, ZARPoint) { return true; }
bool ZARControl::OnSysKeyDown(unsigned, unsigned, unsigned) { return true; }
bool ZARControl::OnKeyDown(unsigned, unsigned, unsigned) { return true; }
bool ZARControl::OnKeyUp(unsigned, unsigned, unsigned) { return true; }
bool ZARControl::OnChar(unsigned, unsigned, unsigned) { return true; }
void ZARControl::OnTimer() {}

void ZARControl::PaintFullControl(ZARTrueColorDC* dc) { PaintControl(dc); }
void ZARControl::PaintControl(ZARTrueColorDC* dc, const ZARRect&) { PaintControl(dc); }
void ZARControl::PaintControl(ZARTrueColorDC*) { m_nRedraw = RedrawNone; }

void ZARControl::EraseControl(ZARTrueColorDC* dc) {
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  m_nRedraw = RedrawNone;
}

bool ZARControl::HasTooltip() const { return !m_strTooltip.IsEmpty(); }
ZARString ZARControl::GetTooltip() { return m_strTooltip; }
void ZARControl::SetTooltip(const unsigned short* tooltip) { m_strTooltip = tooltip; }
bool ZARControl::HandlesFocus() const { return false; }
bool ZARControl::IsCommandControl() const { return false; }
int ZARControl::VirtualGetDefaultTextAlign() const { return 0; }

void ZARControl::SetFont(int fontIndex) { m_pFont = FontOf(fontIndex); }

void ZARControl::SetFlags(int flags) {
  m_nFlags = flags;
  MarkForRedraw();
}

bool ZARControl::SetCapture() { return m_pParentDialog && m_pParentDialog->SetCapture(m_nID); }

bool ZARControl::ReleaseCapture() { return m_pParentDialog && m_pParentDialog->ReleaseCapture(); }

bool ZARControl::IsCapture() const {
  return m_pParentDialog && m_pParentDialog->GetCapture() == m_nID;
}

bool ZARControl::GetTooltip(unsigned short* buffer, int size) const {
  // Through the virtual getter, so a class that makes its tooltip on demand is asked.
  const ZARString tooltip = const_cast<ZARControl*>(this)->GetTooltip();
  if (tooltip.IsEmpty() || !buffer || size <= 0) return false;
  CopyOut(tooltip, buffer, size);
  return true;
}
