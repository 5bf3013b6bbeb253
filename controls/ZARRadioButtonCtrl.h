// ZARRadioButtonCtrl: a circular selector with a label, or with style flag 0x10 a push button.
// Consecutive radio buttons of the dialog's control list form a group (the list wraps around its
// ends): selecting one clears the others. Up and Down move the selection within the dialog; Tab
// stops only at the selected member. Record type 17.
#pragma once

#include "controls/ZARTextButtonCtrl.h"

class ZARRadioButtonCtrl : public ZARTextButtonCtrl {
 public:
  static constexpr int kTypeCode = 17;
  enum { StyleButtonType = 0x10 };

  ZARRadioButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  ZARRadioButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  explicit ZARRadioButtonCtrl(ZARControl* old);
  ZARRadioButtonCtrl(const ZARRadioButtonCtrl&) = default;
  ZARRadioButtonCtrl& operator=(const ZARRadioButtonCtrl&) = default;
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  void PaintButtonState(ZARTrueColorDC* dc, EButtonState state) override;
  // Selecting an unselected button clears its group first; a selected one does nothing.
  void ButtonAction() override;
  // Down also clears the group.
  void SetToggleDown(bool down) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  // Selected or pressed, visible and enabled.
  bool HandlesFocus() const override;
  int VirtualGetDefaultTextAlign() const override { return 0; }
  static int GetDefaultTextAlign() { return 0; }

  virtual bool IsButtonType() const { return (m_nFlags & StyleButtonType) != 0; }

  // Clears every other visible, enabled member of the group; hidden or disabled members keep
  // their state. The walk ends at the group's ends or back at this button.
  void ManageRadioBuddies();
};
