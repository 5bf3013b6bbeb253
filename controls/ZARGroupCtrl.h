// ZARGroupCtrl: an invisible control that shows, hides, enables and disables a set of other
// controls of its dialog as one unit, remembering what each member would be on its own. Hiding
// the group records which members were visible and hides them all; showing it restores exactly
// those. A member asked to show or enable itself while its group is hidden or disabled only has
// its wish recorded, which takes effect when the group is shown or enabled. Groups nest.
//
// The group does not own its members (the dialog does). Every member has the group as its
// parent control; that is how the member's own Show and Enable find the group. A control taken
// out of a group keeps the group as its parent control.
//
// The dialog record (type 28) holds the members inline after the common record: a count, then
// that many control records framed as in the dialog record, each created through the dialog's
// factory and added to the group. Members lie inside the group's record, and groups nest at
// most kMaxNesting deep: a group record deeper than that is refused.
#pragma once

#include <cstdio>

#include "controls/InlineControlRecords.h"
#include "controls/ZARControl.h"
#include "foundation/TArray.h"

class ZARGroupCtrl : public ZARControl {
 public:
  struct SGroupControlInfo {
    ZARControl* control;
    bool visible;  // the member's own wish to be visible
    bool enabled;  // its own wish to be enabled
  };
  // The deepest a group record may sit inside other records that hold controls.
  static constexpr int kMaxNesting = zar::records::kMaxInlineNesting;

  // Dialog and identifier: rectangle (0, 0, 0, 0), font 0, alignment 0, style 0; no members.
  ZARGroupCtrl(ZARDialog* dialog, int id);
  // The common record, the member count and the member records.
  ZARGroupCtrl(ZARDialog* dialog, FILE* file);
  ZARGroupCtrl(const ZARGroupCtrl& other);
  // Copies the control fields, the member entries and the two changing flags.
  ZARGroupCtrl& operator=(const ZARGroupCtrl& other);
  // Releases the member list, not the members.
  ~ZARGroupCtrl() override;

  // Record type 28; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Show(show, false) and Enable(enable, false).
  void Show(bool show) override;
  void Enable(bool enable) override;

  // The group's own visibility, then its members': showing shows the members that wish to be
  // visible (all of them with `all`), hiding records each member's visibility as its wish and
  // hides it. Without `all` a request for the group's current visibility does nothing.
  virtual void Show(bool show, bool all);
  virtual void ShowAll(bool show);
  // Records a member's wish to be visible; the member is not touched.
  virtual void ShowControl(const ZARControl* control, bool show);
  virtual void Enable(bool enable, bool all);
  virtual void EnableAll(bool enable);
  virtual void EnableControl(const ZARControl* control, bool enable);
  // The control's current state becomes its wishes, it takes the group's visibility and enabled
  // state, the group becomes its parent control and it joins the members. False for a null
  // control, the group itself or a group that holds this one (a group cannot contain itself).
  virtual bool AddControlToGroup(ZARControl* control);
  // The member gets its wishes back and leaves the list; false when it is not a member.
  virtual bool RemoveControlFromGroup(ZARControl* control);

  // The member's index, searching from the last entry; -1 when absent.
  int FindControl(const ZARControl* control) const;
  // True while this group, or a group or tab control holding it, is showing or hiding its
  // members.
  bool IsChangingShowState() const;
  // This group's own flag alone.
  bool IsChangingOwnShowState() const { return m_bChangingShowState; }
  // True while this group, or a group holding it, is enabling or disabling its members.
  bool IsChangingEnableState() const;
  // Forgets the control here and in every group and tab control among the members.
  void RemoveControlIfExists(const ZARControl* control);
  // Puts the new control in the old one's place, keeping its wishes, here and in every group and
  // tab control among the members.
  void ReplaceControlIfExists(ZARControl* newControl, ZARControl* oldControl);

  int GetMemberCount() const { return m_members.GetSize(); }
  // The entry at the index; a null control for an index out of range.
  SGroupControlInfo GetMember(int index) const;

 protected:
  TArray<SGroupControlInfo> m_members;
  bool m_bChangingShowState = false;
  bool m_bChangingEnableState = false;

 private:
  // Reads the member records that follow the count, each from a stream of its own body.
  void ReadMembers(FILE* file);
  // Whether the control holds this group, directly or through other groups.
  bool IsAncestor(const ZARControl* control) const;
};
