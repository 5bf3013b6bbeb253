// ZARExpandableIconButtonCtrl: an icon button with a list of alternative commands, each with its
// own icon. A click issues the current one; holding the left button for half a second, or
// pressing the right button, opens a strip of all alternatives in a small pop-up window of its
// own (TDialogExpandedButton), and releasing the mouse over one makes it current and issues it.
// Every notification names the current item's command instead of the control.
//
// Its icon picture holds the items' parts by look, c the item count: 0 … c-1 normal, c … 2c-1
// hovered, 2c … 3c-1 pressed, 3c … 4c-1 disabled; a look the picture lacks shows the normal
// part. Record type 12: icon picture, frame picture, item count c, then c times the item's
// command and its tooltip (a length in units with the terminator, then the units).
#pragma once

#include <memory>

#include "controls/ZARIconButtonCtrl.h"
#include "foundation/TArray.h"
#include "foundation/ZARString.h"

class TDialogExpandedButton;

class ZARExpandableIconButtonCtrl : public ZARIconButtonCtrl {
 public:
  static constexpr int kTypeCode = 12;
  static constexpr int kHoldMs = 500;
  // The mark over the icon of a button with a frame picture.
  static constexpr int kFrameMark = 113;

  // Not a toggle, no frame picture, no item tooltips. The actions are copied (none when null); a
  // negative count counts as none.
  ZARExpandableIconButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int iconPicture,
                              int itemCount, const int* itemActions, int fontIndex);
  ZARExpandableIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // The strip goes with the button.
  ~ZARExpandableIconButtonCtrl() override;
  ZARExpandableIconButtonCtrl(const ZARExpandableIconButtonCtrl&) = delete;
  ZARExpandableIconButtonCtrl& operator=(const ZARExpandableIconButtonCtrl&) = delete;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnRButtonDown(unsigned flags, ZARPoint point) override;
  bool OnRButtonUp(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  void OnTimer() override;
  // Notification 1 at once, for the current item's command.
  void ButtonAction() override;
  // To the dialog with the current item's command as identifier; nothing while the current item
  // has no command (a button without items or without actions).
  void Notify(int code, void* data) override;
  void PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) override;
  // The current item's tooltip, a line feed and the control's own; either alone when the other
  // is empty.
  ZARString GetTooltip() override;
  using ZARControl::GetTooltip;

  int GetCurrentButton() const { return m_nCurrentItem; }
  // An index outside the items is ignored; any other is stored and the button redrawn.
  void SetCurrentButton(int index);
  int GetItemCount() const { return m_nItemCount; }
  // -1 outside the items.
  int GetButtonActionFromIndex(int index) const;
  // The item's own tooltip; else, on a control bar, the bar's menu text of its command.
  ZARString GetItemToolTip(int index) const;
  void SetItemToolTip(int index, const ZARString& tooltip);
  // The icon part for a look: with a frame picture the current item; else by the groups above,
  // the normal part where the picture lacks the group; -1 for a look without a group.
  int FindPicButton(EButtonState state);
  void ShowExpandedButtons();
  void HideExpandedButtons();
  // The strip, once it was first shown; null before.
  TDialogExpandedButton* GetStrip() const { return m_pStrip.get(); }
  bool HasFramePicture() const { return m_nFramePicture != -1; }

 private:
  int m_nItemCount = 0;
  int m_nCurrentItem = 0;
  TArray<int> m_itemActions;
  TArray<ZARString> m_itemTooltips;
  std::unique_ptr<TDialogExpandedButton> m_pStrip;
};
