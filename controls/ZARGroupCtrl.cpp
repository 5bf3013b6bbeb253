/*
 * Shows, hides, enables and disables a list of controls as one unit, keeping beside each entry the
 * state the member is to get back. The group's setters raise a changing flag and then call the
 * members' own setters; the zar::links functions at the end see that flag and decline to store the
 * request. At other times, while the group is hidden or disabled, they store it in the member's
 * entry instead. Entries are plain pointers, so a control that goes away has to be forgotten here
 * and in nested containers.
 */
#include "controls/ZARGroupCtrl.h"

#include "controls/InlineControlRecords.h"
#include "controls/TControlLinks.h"
#include "controls/ZARControlFactory.h"
#include "controls/ZARTabCtrl.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(Group) { factory.Register(28, &ZARGroupCtrl::CreateFromResource); }

namespace {

// Parent chains and member lists are walked at most this far, so that chains a program ties
// into a loop (through SetParentControl) end instead of running on.
constexpr int kMaxWalk = 256;

void SetFlagFor(TArray<ZARGroupCtrl::SGroupControlInfo>& members, int index, bool visible,
                bool value) {
  // FindControl's -1 for a control that is not a member arrives here, so such a request is
  // dropped.
  if (index < 0 || index >= members.GetSize()) return;
  (visible ? members[index].visible : members[index].enabled) = value;
}

}  // namespace

ZARGroupCtrl::ZARGroupCtrl(ZARDialog* dialog, int id)
    : ZARControl(dialog, id, ZARRect(0, 0, 0, 0), 0, 0, 0) {
  m_members.SetSize(0, 1);
}

ZARGroupCtrl::ZARGroupCtrl(ZARDialog* dialog, FILE* file) : ZARControl(dialog, file, 0) {
  m_members.SetSize(0, 1);
  if (IsRecordBroken()) return;
  // A group nested deeper than the bound is refused with its members unread.
  if (!zar::records::CanNestInline()) {
    MarkRecordBroken();
    return;
  }
  ReadMembers(file);
}

// A copied group lists the same controls, but their parent control stays the group that added
// them.
ZARGroupCtrl::ZARGroupCtrl(const ZARGroupCtrl& other) = default;
ZARGroupCtrl& ZARGroupCtrl::operator=(const ZARGroupCtrl& other) = default;
ZARGroupCtrl::~ZARGroupCtrl() = default;

ZARControl* ZARGroupCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARGroupCtrl(dialog, file));
}

void ZARGroupCtrl::ReadMembers(FILE* file) {
  int count = 0;
  if (!ReadInt(file, &count)) return;
  // A count of 0 is accepted; only a negative one breaks the record.
  if (count < 0) {
    MarkRecordBroken();
    return;
  }
  // Each member's record lies inside the group's; the first member that does not fit ends the
  // list (the members before it stay).
  zar::records::ReadInlineControls(m_pParentDialog, file, count,
                                   [this](ZARControl* member) { AddControlToGroup(member); });
}

void ZARGroupCtrl::Show(bool show) { Show(show, false); }
void ZARGroupCtrl::ShowAll(bool show) { Show(show, true); }
void ZARGroupCtrl::Enable(bool enable) { Enable(enable, false); }
void ZARGroupCtrl::EnableAll(bool enable) { Enable(enable, true); }

void ZARGroupCtrl::Show(bool show, bool all) {
  // With `all` the pass also runs on a group already in that state: ShowAll(true) on a visible
  // group shows the members whose own wish is to be hidden.
  if (!all && show == m_bVisible) return;
  // The flag must be up before the members are touched. When hiding, m_bVisible is already false
  // in the loop, and without the flag ShowThroughContainer would take each member's Show(false) as
  // a wish and overwrite the one just saved.
  m_bChangingShowState = true;
  ZARControl::Show(show);
  // A group inside a hidden group only has its wish recorded there; its members stay as they
  // are until the holding group shows it.
  if (m_bVisible != show) {
    // This exit must lower the flag too; left up, it would keep later requests of the members from
    // being recorded as wishes.
    m_bChangingShowState = false;
    return;
  }
  for (int i = 0; i < m_members.GetSize(); ++i) {
    ZARControl* member = m_members[i].control;
    if (show) {
      if (all || m_members[i].visible) member->Show(true);
    } else {
      // Read before Show(false), which would otherwise make each wish false. With A visible and B
      // hidden, true and false are stored, and the next Show(true) shows A and leaves B alone.
      m_members[i].visible = member->IsVisible();
      member->Show(false);
    }
  }
  m_bChangingShowState = false;
}

void ZARGroupCtrl::Enable(bool enable, bool all) {
  if (!all && enable == m_bEnabled) return;
  m_bChangingEnableState = true;
  ZARControl::Enable(enable);
  // As in Show: when the base call did not change the state, the members and their saved wishes
  // are left untouched.
  if (m_bEnabled != enable) {
    m_bChangingEnableState = false;
    return;
  }
  for (int i = 0; i < m_members.GetSize(); ++i) {
    ZARControl* member = m_members[i].control;
    if (enable) {
      if (all || m_members[i].enabled) member->Enable(true);
    } else {
      m_members[i].enabled = member->IsEnabled();
      member->Enable(false);
    }
  }
  m_bChangingEnableState = false;
}

void ZARGroupCtrl::ShowControl(const ZARControl* control, bool show) {
  SetFlagFor(m_members, FindControl(control), true, show);
}

void ZARGroupCtrl::EnableControl(const ZARControl* control, bool enable) {
  SetFlagFor(m_members, FindControl(control), false, enable);
}

bool ZARGroupCtrl::IsAncestor(const ZARControl* control) const {
  // The walk starts at the parent, so this group itself is not tested; AddControlToGroup compares
  // with `this` separately.
  const ZARControl* holder = GetParentControl();
  for (int step = 0; holder && step < kMaxWalk; ++step) {
    if (holder == control) return true;
    holder = holder->GetParentControl();
  }
  return false;
}

bool ZARGroupCtrl::AddControlToGroup(ZARControl* control) {
  if (!control || control == this || IsAncestor(control)) return false;
  // The wishes are taken before Show and Enable change the control, and the parent is set after
  // them. With the parent set first, a hidden group would treat Show(false) as a wish of a control
  // not yet listed, and it would be lost. A visible control joining a hidden group is thus stored
  // as visible, hidden now and shown with the group.
  const SGroupControlInfo entry{control, control->IsVisible(), control->IsEnabled()};
  control->Show(m_bVisible);
  control->Enable(m_bEnabled);
  control->SetParentControl(this);
  m_members.Add(entry);
  return true;
}

bool ZARGroupCtrl::RemoveControlFromGroup(ZARControl* control) {
  int index = FindControl(control);
  if (index < 0) return false;
  // Copied by value, so the wishes stay valid whatever Show and Enable do to the list.
  const SGroupControlInfo entry = m_members[index];
  control->Show(entry.visible);
  control->Enable(entry.enabled);
  // Searched again because Show and Enable are virtual calls; if the list changed meanwhile, the
  // old index could remove another member.
  index = FindControl(control);
  if (index >= 0) m_members.RemoveAt(index);
  return true;
}

// If a control was added twice, the later entry is the one found.
int ZARGroupCtrl::FindControl(const ZARControl* control) const {
  for (int i = m_members.GetSize() - 1; i >= 0; --i)
    if (m_members[i].control == control) return i;
  return -1;
}

bool ZARGroupCtrl::IsChangingShowState() const {
  return m_bChangingShowState || zar::links::IsChangingShowState(GetParentControl());
}

bool ZARGroupCtrl::IsChangingEnableState() const {
  const ZARGroupCtrl* group = this;
  for (int step = 0; group && step < kMaxWalk; ++step) {
    if (group->m_bChangingEnableState) return true;
    // The cast gives null for a holder that is not a group, so a tab control ends this walk,
    // unlike the one for visibility.
    group = dynamic_cast<const ZARGroupCtrl*>(group->GetParentControl());
  }
  return false;
}

void ZARGroupCtrl::RemoveControlIfExists(const ZARControl* control) {
  for (int i = 0; i < m_members.GetSize(); ++i)
    if (ZARControl* inner = m_members[i].control; inner != this && zar::links::IsContainer(inner))
      zar::links::ForgetInContainer(inner, const_cast<ZARControl*>(control));
  // Runs backwards because removal moves later entries down: going forwards over A, X, X, removing
  // index 1 would put the second X there and the loop would step past it.
  for (int i = m_members.GetSize() - 1; i >= 0; --i)
    if (m_members[i].control == control) m_members.RemoveAt(i);
}

void ZARGroupCtrl::ReplaceControlIfExists(ZARControl* newControl, ZARControl* oldControl) {
  for (int i = 0; i < m_members.GetSize(); ++i)
    if (ZARControl* inner = m_members[i].control; inner != this && zar::links::IsContainer(inner))
      zar::links::ReplaceInContainer(inner, newControl, oldControl);
  // Only the pointer changes; the new control's visibility, enabled state and parent are not set
  // by this loop.
  for (int i = 0; i < m_members.GetSize(); ++i)
    if (m_members[i].control == oldControl) m_members[i].control = newControl;
}

ZARGroupCtrl::SGroupControlInfo ZARGroupCtrl::GetMember(int index) const {
  if (index < 0 || index >= m_members.GetSize()) return SGroupControlInfo{nullptr, false, false};
  return m_members[index];
}

// The control base's and the dialog's questions about containers, answered for groups and tab
// controls.
namespace zar::links {

// True means the request was stored and the caller has nothing left to do; false leaves the change
// to the caller. Show(true) on a member of a hidden group stores true in its entry and returns
// true, while in a visible group it returns false.
bool ShowThroughContainer(ZARControl* parent, ZARControl* control, bool show) {
  if (auto* tabs = dynamic_cast<ZARTabCtrl*>(parent)) {
    if (tabs->IsChangingShowState() || tabs->IsControlInVisibleTab(control)) return false;
    tabs->ShowControl(control, show);
    return true;
  }
  auto* group = dynamic_cast<ZARGroupCtrl*>(parent);
  if (!group || group->IsChangingShowState() || group->IsVisible()) return false;
  group->ShowControl(control, show);
  return true;
}

// Works for groups alone: under a tab control the cast gives null and the request goes back to the
// caller.
bool EnableThroughContainer(ZARControl* parent, ZARControl* control, bool enable) {
  auto* group = dynamic_cast<ZARGroupCtrl*>(parent);
  if (!group || group->IsChangingEnableState() || group->IsEnabled()) return false;
  group->EnableControl(control, enable);
  return true;
}

bool IsContainer(ZARControl* control) {
  return dynamic_cast<ZARGroupCtrl*>(control) != nullptr ||
         dynamic_cast<ZARTabCtrl*>(control) != nullptr;
}

bool IsChangingShowState(const ZARControl* container) {
  // Up the chain of holders: the first that is neither a group nor a tab control ends it.
  for (int step = 0; container && step < kMaxWalk; ++step) {
    if (auto* group = dynamic_cast<const ZARGroupCtrl*>(container)) {
      // Asks for the own flag only. The group's IsChangingShowState calls this function, so using
      // it here would recurse, and in a looped chain the step limit would not stop that.
      if (group->IsChangingOwnShowState()) return true;
    } else if (auto* tabs = dynamic_cast<const ZARTabCtrl*>(container)) {
      if (tabs->IsChangingOwnShowState()) return true;
    } else {
      return false;
    }
    container = container->GetParentControl();
  }
  return false;
}

void ForgetInContainer(ZARControl* container, ZARControl* control) {
  if (auto* group = dynamic_cast<ZARGroupCtrl*>(container)) group->RemoveControlIfExists(control);
  if (auto* tabs = dynamic_cast<ZARTabCtrl*>(container)) tabs->RemoveControlIfExists(control);
}

void ReplaceInContainer(ZARControl* container, ZARControl* newControl, ZARControl* oldControl) {
  if (auto* group = dynamic_cast<ZARGroupCtrl*>(container))
    group->ReplaceControlIfExists(newControl, oldControl);
  if (auto* tabs = dynamic_cast<ZARTabCtrl*>(container))
    tabs->ReplaceControlIfExists(newControl, oldControl);
}

}  // namespace zar::links
