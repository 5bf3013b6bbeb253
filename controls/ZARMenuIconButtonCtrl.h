// Icon buttons that open a pop-up menu of the menu resource.
//
// ZARMenuIconButtonCtrl opens its menu when pressed with either button; it sends no action of
// its own, the chosen command reaches the window's command routing. Record type 13: icon
// picture, frame picture, menu.
//
// ZARExpandableMenuIconButtonCtrl is a double icon button whose second action (a long press, a
// Shift or Ctrl click, the right button) opens the menu of its second action's number instead
// of issuing it; a plain click issues the button's command. It passes a notification on only
// while its primary action is armed. Record type 30: as type 11, the second action is the menu.
#pragma once

#include "controls/ZARIconButtonCtrl.h"

class ZARMenuIconButtonCtrl : public ZARIconButtonCtrl {
 public:
  static constexpr int kTypeCode = 13;

  ZARMenuIconButtonCtrl(ZARDialog* dialog, int id, int menuID, const ZARRect& rect,
                        int iconPicture, int fontIndex, bool toggle, int framePicture);
  ZARMenuIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnRButtonDown(unsigned flags, ZARPoint point) override;
  bool OnRButtonUp(unsigned flags, ZARPoint point) override;
  // Shows the menu; no notification.
  void ButtonAction() override;

  // The menu at two thirds of the button's width and height, for the dialog; returns when it
  // closed.
  void ShowMenu();
  int GetMenuID() const { return m_nMenuID; }

 private:
  bool Press(ZARPoint point);
  bool EndMenuPress();

  int m_nMenuID = -1;
};

class ZARExpandableMenuIconButtonCtrl : public ZARDoubleIconButtonCtrl {
 public:
  static constexpr int kTypeCode = 30;

  ZARExpandableMenuIconButtonCtrl(ZARDialog* dialog, int id, int menuID, const ZARRect& rect,
                                  int iconPicture, int fontIndex);
  ZARExpandableMenuIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Arming the second action opens the menu.
  void ChangeButtonState(int state) override;
  // Only while the primary action is armed.
  void Notify(int code, void* data) override;

  // The menu of the second action's number, as the menu icon button shows it; the button is
  // idle again afterwards.
  virtual void ShowMenu();
};

namespace zar::buttons {
// The menu's anchor for a button: its top-left corner on the screen plus two thirds of its
// width and height (truncated).
ZARPoint MenuAnchor(const ZARControl& button);
// Loads the menu resource, tracks it as a pop-up menu for the dialog at the screen point and
// deletes it; nothing when there is no such menu.
void TrackMenu(ZARDialog* dialog, int menuID, ZARPoint screen);
}  // namespace zar::buttons
