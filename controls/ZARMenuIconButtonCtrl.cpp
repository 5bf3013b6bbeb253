/*
 * Lets an icon button bring up a pop-up menu, either as its whole purpose or as the second action
 * of a double icon button. A press on the plain button marks it pressed, takes the focus and runs
 * ButtonAction, which stays in the menu until it closes and then clears the press. The expandable
 * button gets there through ChangeButtonState and returns itself to idle afterwards. Both use the
 * same anchor and tracking helpers, and both are registered with the control factory under their
 * record type codes.
 */
#include "controls/ZARMenuIconButtonCtrl.h"

#include "controls/ZARControlFactory.h"
#include "window/TWndLinks.h"
#include "window/ZARDialog.h"

namespace zar::buttons {

ZARPoint MenuAnchor(const ZARControl& button) {
  ZARRect r;
  button.GetControlRect(&r);
  ZARPoint anchor(r.left, r.top);
  if (ZARDialog* dialog = button.GetParentDialog()) dialog->ClientToScreen(&anchor);
  // A button 30 wide and 24 high at screen (100, 50) adds 20 (from 20.01) and 16 (from 16.008), so
  // its menu opens at (120, 66).
  anchor.x += static_cast<int>(r.Width() * 0.667);
  anchor.y += static_cast<int>(r.Height() * 0.667);
  return anchor;
}

void TrackMenu(ZARDialog* dialog, int menuID, ZARPoint screen) {
  if (!dialog) return;
  ZARMenu* menu = zar::links::LoadMenu(menuID);
  if (!menu) return;
  zar::links::TrackPopupMenu(menu, dialog, screen);
  // The menu is loaded afresh for each showing and belongs to this function, so it is deleted as
  // soon as tracking returns.
  zar::links::DeleteMenu(menu);
}

}  // namespace zar::buttons

ZARMenuIconButtonCtrl::ZARMenuIconButtonCtrl(ZARDialog* dialog, int id, int menuID,
                                             const ZARRect& rect, int iconPicture, int fontIndex,
                                             bool toggle, int framePicture)
    : ZARIconButtonCtrl(dialog, id, rect, iconPicture, fontIndex, toggle, framePicture),
      m_nMenuID(menuID) {}

ZARMenuIconButtonCtrl::ZARMenuIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARIconButtonCtrl(dialog, file, defaultAlign) {
  // After a broken base record nothing more is read and the menu number keeps its default of -1.
  if (!IsRecordBroken()) ReadInt(file, &m_nMenuID);
}

ZARControl* ZARMenuIconButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARMenuIconButtonCtrl(dialog, file, 1));
}

bool ZARMenuIconButtonCtrl::Press(ZARPoint point) {
  if (!m_rect.PtInRect(point) || !IsEnabled()) return false;
  // The pressed look has to be marked before ButtonAction, which returns only after the menu has
  // closed and m_bPressed is false again.
  m_bPressed = true;
  MarkForRedraw();
  SetFocus();
  ButtonAction();
  return false;
}

bool ZARMenuIconButtonCtrl::EndMenuPress() {
  if (m_bPressed) MarkForRedraw();
  m_bPressed = false;
  return false;
}

bool ZARMenuIconButtonCtrl::OnLButtonDown(unsigned, ZARPoint point) { return Press(point); }
bool ZARMenuIconButtonCtrl::OnRButtonDown(unsigned, ZARPoint point) { return Press(point); }
bool ZARMenuIconButtonCtrl::OnLButtonUp(unsigned, ZARPoint) { return EndMenuPress(); }
bool ZARMenuIconButtonCtrl::OnRButtonUp(unsigned, ZARPoint) { return EndMenuPress(); }

void ZARMenuIconButtonCtrl::ButtonAction() {
  ShowMenu();
  // The menu's own loop took the release that ended the press: the press ends with the menu.
  m_bPressed = false;
  MarkForRedraw();
}

void ZARMenuIconButtonCtrl::ShowMenu() {
  zar::buttons::TrackMenu(m_pParentDialog, m_nMenuID, zar::buttons::MenuAnchor(*this));
  m_bHovering = false;
  if (m_pParentDialog) m_pParentDialog->UpdateWindow();
}

ZARExpandableMenuIconButtonCtrl::ZARExpandableMenuIconButtonCtrl(ZARDialog* dialog, int id,
                                                                 int menuID, const ZARRect& rect,
                                                                 int iconPicture, int fontIndex)
    : ZARDoubleIconButtonCtrl(dialog, id, menuID, rect, iconPicture, fontIndex) {}

ZARExpandableMenuIconButtonCtrl::ZARExpandableMenuIconButtonCtrl(ZARDialog* dialog, FILE* file,
                                                                 int defaultAlign)
    : ZARDoubleIconButtonCtrl(dialog, file, defaultAlign) {}

ZARControl* ZARExpandableMenuIconButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARExpandableMenuIconButtonCtrl(dialog, file, 1));
}

void ZARExpandableMenuIconButtonCtrl::ChangeButtonState(int state) {
  ZARDoubleIconButtonCtrl::ChangeButtonState(state);
  // ShowMenu calls back into this method with DoubleIdle; that state opens no menu, so the nesting
  // ends there.
  if (state == DoubleSecond) ShowMenu();
  MarkForRedraw();
}

void ZARExpandableMenuIconButtonCtrl::Notify(int code, void* data) {
  if (GetButtonState() == DoublePrimary) ZARDoubleIconButtonCtrl::Notify(code, data);
}

void ZARExpandableMenuIconButtonCtrl::ShowMenu() {
  const ZARPoint anchor = zar::buttons::MenuAnchor(*this);
  zar::buttons::TrackMenu(m_pParentDialog, GetSecondAction(), anchor);
  OnMouseLeave(anchor);
  ChangeButtonState(DoubleIdle);
  if (m_pParentDialog) m_pParentDialog->UpdateWindow();
}

ZAR_CONTROL_FAMILY(MenuIconButton) {
  factory.Register(ZARMenuIconButtonCtrl::kTypeCode, &ZARMenuIconButtonCtrl::CreateFromResource);
  factory.Register(ZARExpandableMenuIconButtonCtrl::kTypeCode,
                   &ZARExpandableMenuIconButtonCtrl::CreateFromResource);
}
