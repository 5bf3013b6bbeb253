// ZARWnd's menu: ownership, the pop-up menu, the owner-drawn items, menu hints and the update of
// menu commands through the window's message map.
#include <memory>

#include "app/ZARApplication.h"
#include "menu/ZARCmdUI.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

constexpr unsigned kPopupFlag = 0x10;

}  // namespace

void ZARWnd::SetMenu(ZARMenu* menu) {
  // Installing the menu the window has already must not delete it first.
  if (menu != m_pMenu) {
    zar::links::DeleteMenu(m_pMenu);
    m_pMenu = menu;
  }
  if (m_pMenu) zar::links::InstallMenu(m_pMenu, this);
}

void ZARWnd::SetMenu(int menuId) { SetMenu(zar::links::LoadMenu(menuId)); }

void ZARWnd::UpdateMenu() {
  if (m_pMenu) zar::links::InstallMenu(m_pMenu, this);
}

void ZARWnd::DisplayPopupMenu(ZARPoint screenPoint) {
  if (m_pMenu) zar::links::TrackPopupMenu(m_pMenu, this, screenPoint);
}

void ZARWnd::OnZARMenuSelect(unsigned item, unsigned flags) {
  ZARApplication* app = App();
  if (!app) return;
  ZARStatusBar* bar = app->GetStatusBar();
  if ((flags & kPopupFlag) && bar)
    zar::links::ClearHint(bar);
  else if (item != 0)
    app->ShowHint(static_cast<int>(item));
}

// Control identifier 0 is the menu's; other owner-drawn items are not the window's.
void ZARWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (nIDCtl == 0 && lpMeasureItemStruct) zar::links::MeasureMenuItem(lpMeasureItemStruct);
}

void ZARWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == 0 && lpDrawItemStruct) zar::links::DrawMenuItem(lpDrawItemStruct);
}

LRESULT ZARWnd::OnMenuChar(UINT nChar, UINT, CMenu* pMenu) {
  if (!pMenu || !pMenu->m_hMenu) return 0;
  return zar::links::MenuChar(pMenu->m_hMenu, nChar);
}

void ZARWnd::OnUpdateCommandRange(CCmdUI* pCmdUI) {
  // Only the window's own library menu answers for platform menu items.
  if (!pCmdUI || !pCmdUI->m_pMenu || !m_pMenu) return;
  const int command = static_cast<int>(pCmdUI->m_nID);
  std::unique_ptr<ZARCmdUI> ui = zar::links::NewMenuCmdUI(m_pMenu, command, this);
  if (!ui) return;
  const bool handled =
      ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, command, ui.get(), true);
  if (!handled && AfxGetMainWnd() == this && !ui->FindCommandHandler(this)) ui->Enable(false);
  bool enabled = true;
  int checked = 0;
  zar::links::GetMenuCmdUIState(ui.get(), &enabled, &checked);
  pCmdUI->Enable(enabled ? TRUE : FALSE);
  pCmdUI->SetCheck(checked);
}
