/*
 * Implements a dialog docked to a frame edge that relies on the frame for whatever it cannot
 * answer itself. Commands and probes go up to the frame, and command states come back through a
 * short-lived update object made for each command control. Layout runs the other way: the bar
 * reports the strip it wants and asks the frame to place its elements again when its displayed
 * flag changes. The frame is looked up from the parent on each use, so the methods that need it
 * test for null.
 */
#include "window/ZARControlBar.h"

#include "app/ZARApplication.h"
#include "controls/TControlLinks.h"
#include "controls/ZARControl.h"
#include "menu/ZARMenu.h"
#include "platform/afx/CWinApp.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARStatusBar.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

// The bars' shared gradation, top-left to bottom-right.
const CLR kGradationFrom(212, 214, 229);
const CLR kGradationTo(247, 248, 252);

}  // namespace

ZARControlBar::ZARControlBarUI::ZARControlBarUI(ZARControlBar* bar, ZARControl* control)
    : ZARCmdUI(control ? control->GetControlID() : 0, bar), m_pControl(control) {}

void ZARControlBar::ZARControlBarUI::Enable(bool enable) {
  if (m_pControl && m_pControl->IsEnabled() != enable) m_pControl->Enable(enable);
}

ZARControlBar::ZARControlBar(ZARFrameWnd* frame, int dialogNumber, EControlBarPlacement placement)
    : ZARDialog(frame, dialogNumber, -1), m_ePlacement(placement) {}

ZARControlBar::~ZARControlBar() = default;

ZARFrameWnd* ZARControlBar::GetFrame() const { return dynamic_cast<ZARFrameWnd*>(GetParent()); }

// InitialSetup calls this once the controls are loaded but before it sets them up and paints, so
// the first state requests precede the first PaintDialog.
void ZARControlBar::SetupWindow() {
  if (ZARFrameWnd* frame = GetFrame()) OnZARUpdateCmdUI(frame, true);
}

void ZARControlBar::DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) {
  if (!dc) return;
  ZARRect span;
  GetGradationRect(&span);
  const ZARRect whole = WindowArea();
  ZARRect fill;
  if (!fill.IntersectRect(&span, rect ? rect : &whole) || fill.IsRectEmpty()) return;
  ZARFrameWnd* frame = GetFrame();
  // The area to fill is already fixed in the bar's own coordinates, so span can now be reused for
  // the frame's client area, mapped into those coordinates. For a bar 300 pixels down the frame,
  // span starts at -300 and the bar's top row gets the colour of the frame's row 300.
  if (IsChildWindow() && frame && frame->IsWindow()) {
    frame->GetClientRect(&span);
    frame->ClientToScreen(&span);
    ScreenToClient(&span);
  }
  dc->FillRectTopLeftToBottomRightGradation(&span, &fill, kGradationFrom, kGradationTo);
}

bool ZARControlBar::GetTooltipFromPoint(ZARPoint point, int* position, unsigned short* buffer,
                                        int size) {
  if (position) *position = -1;
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) {
    ZARControl* control = m_controls[i];
    // A control under the point that yields no text does not end the search; the ones beneath it
    // are tried next.
    if (!control->IsPointInControl(point)) continue;
    if (control->GetTooltip(buffer, size) ||
        GetMenuTooltip(control->GetControlID(), buffer, size)) {
      if (position) *position = i;
      return true;
    }
  }
  return false;
}

// Notify sends code 1 with identifiers 1 and 2 to these two and returns, so such a button's
// command does not go on to the frame from there.
void ZARControlBar::OnOK() {}
void ZARControlBar::OnCancel() {}

bool ZARControlBar::OnZARCommand(int code, int id, void*) {
  ZARFrameWnd* frame = GetFrame();
  return frame && frame->ProcessZARMessage(code, id, nullptr, true);
}

bool ZARControlBar::OnZARCommandProbe(int code, int id) {
  ZARFrameWnd* frame = GetFrame();
  return frame && frame->ProcessZARMessage(code, id, nullptr, false);
}

bool ZARControlBar::OnZARHover(int id, bool entered) {
  ZARApplication* app = App();
  ZARStatusBar* bar = app ? app->GetStatusBar() : nullptr;
  if (!bar) return false;
  if (entered) {
    const ZARString hint = app->GetString(id);
    bar->SetHintText(hint);
  } else {
    bar->SetHintText(nullptr);
  }
  return false;
}

void ZARControlBar::OnZARUpdateCmdUI(ZARMessageMapHelper* map, bool disableIfNoHandler) {
  for (int i = 0; i < m_controls.GetSize(); ++i) {
    ZARControl* control = m_controls[i];
    if (!control->IsCommandControl()) continue;
    ZARControlBarUI ui(this, control);
    ui.DoUpdate(map, disableIfNoHandler);
  }
}

ZARRect ZARControlBar::GetDesiredRect(const ZARRect& a) {
  if (!m_bDisplayed) return ZARRect(0, 0, 0, 0);
  ZARRect client;
  // The qualified call bypasses ZARDialog's own GetClientRect, which leaves out the library's
  // frame and caption. With a height of 30 and a free area of (0, 0, 800, 600), a bottom bar gets
  // (0, 570, 800, 600). The thickness is not limited to the free area.
  ZARWnd::GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  switch (m_ePlacement) {
    case PlacementTop: return ZARRect(a.left, a.top, a.right, a.top + h);
    case PlacementBottom: return ZARRect(a.left, a.bottom - h, a.right, a.bottom);
    case PlacementLeft: return ZARRect(a.left, a.top, a.left + w, a.bottom);
    case PlacementRight: return ZARRect(a.right - w, a.top, a.right, a.bottom);
  }
  return ZARRect(0, 0, 0, 0);
}

void ZARControlBar::DisplayBar(bool display) {
  if (display == m_bDisplayed) return;
  // Set before the layout call, because GetDesiredRect reads it.
  m_bDisplayed = display;
  if (ZARFrameWnd* frame = GetFrame()) frame->PlaceElements();
}

ZARControl* ZARControlBar::GetGadget(int index) const {
  return index >= 0 && index < GetControlCount() ? GetControlAt(index) : nullptr;
}

bool ZARControlBar::GetMenuTooltip(int id, unsigned short* buffer, int size) {
  if (!buffer || size <= 0) return false;
  ZARFrameWnd* frame = GetFrame();
  ZARMenu* menu = frame ? frame->GetMenu() : nullptr;
  if (!menu || !menu->GetMenuItem(id)) return false;
  const ZARString label = menu->GetMenuItemText(id);
  const int length = label.GetLength();
  // The extra unit is the label's terminator. A label of 4 in a buffer of 10 copies 5 units; one
  // of 12 in a buffer of 8 copies 8, and the last is then overwritten by the zero, leaving 7
  // characters.
  const int count = length < size ? length + 1 : size;
  const unsigned short* units = label;
  for (int i = 0; i < count; ++i) buffer[i] = units[i];
  buffer[size - 1] = 0;
  return true;
}

namespace zar::links {

// False for a null dialog or one that is not a control bar, since the cast then gives null.
bool GetMenuTooltip(ZARDialog* dialog, int id, unsigned short* buffer, int size) {
  auto* bar = dynamic_cast<ZARControlBar*>(dialog);
  return bar && bar->GetMenuTooltip(id, buffer, size);
}

}  // namespace zar::links
