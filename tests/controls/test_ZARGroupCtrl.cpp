// The group control: showing, hiding, enabling and disabling its members as one unit with their
// own wishes kept, nesting, the dialog's removal and replacement of members and groups, groups
// read from the dialog resource (nested, malformed, nested too deep), and what reaches the
// screen when a group is hidden through the dialog's item accessors.
#include "controls/ZARGroupCtrl.h"

#include "controls/ZARLabelCtrl.h"
#include "tests/controls/PassiveTestSupport.h"

namespace zar::dlgtest {
namespace {

// A member that notes, each time it is shown or hidden, whether its group said it was changing.
class Probe : public TestBlock {
 public:
  Probe(ZARDialog* dialog, int id, int flags = 0) : TestBlock(dialog, id, ZARRect(0, 0, 4, 4)) {
    m_nFlags = flags;
    m_bVisible = !(flags & StyleHidden);
    m_bEnabled = !(flags & StyleDisabled);
  }
  void Show(bool show) override {
    auto* group = dynamic_cast<ZARGroupCtrl*>(GetParentControl());
    seen += group && group->IsChangingShowState() ? "C" : "-";
    TestBlock::Show(show);
  }
  std::string seen;
};

class GroupTest : public PassiveTest {
 protected:
  void SetUp() override {
    PassiveTest::SetUp();
    dialog = Open(2);
  }
  // A control the dialog owns.
  template <class T, class... Args>
  T* Add(Args... args) {
    T* control = new T(dialog.get(), args...);
    dialog->AddControl(control);
    return control;
  }
  static std::string States(std::initializer_list<ZARControl*> controls) {
    std::string out;
    for (ZARControl* c : controls)
      out += std::string(c->IsVisible() ? "v" : "h") + (c->IsEnabled() ? "e" : "d") + " ";
    return out;
  }
  std::unique_ptr<TestDialog> dialog;
};

TEST_F(GroupTest, HidingAndShowingRestoresExactlyTheVisibleMembers) {
  auto* group = Add<ZARGroupCtrl>(100);
  auto* a = Add<Probe>(101);
  auto* b = Add<Probe>(102, ZARControl::StyleHidden);
  ASSERT_TRUE(group->AddControlToGroup(a));
  ASSERT_TRUE(group->AddControlToGroup(b));
  EXPECT_EQ(a->GetParentControl(), group);
  // A visible group takes every member in as visible; B keeps its wish to be hidden.
  EXPECT_EQ(States({a, b}), "ve ve ");
  EXPECT_FALSE(group->GetMember(1).visible);
  b->Show(false);
  group->Show(false);
  EXPECT_EQ(States({group, a, b}), "he he he ");
  group->Show(true);
  EXPECT_EQ(States({a, b}), "ve he ");
  group->Show(false);
  group->ShowAll(true);
  EXPECT_EQ(States({a, b}), "ve ve ");
  // The members obeyed the group at once, told that it was changing.
  EXPECT_EQ(a->seen, "-CCCC") << "joining a group with no parent control yet, then four changes";
}

TEST_F(GroupTest, AMembersOwnRequestWhileTheGroupIsHiddenOrDisabledIsOnlyRecorded) {
  auto* group = Add<ZARGroupCtrl>(100);
  auto* a = Add<Probe>(101);
  auto* b = Add<Probe>(102);
  group->AddControlToGroup(a);
  group->AddControlToGroup(b);
  group->Show(false);
  a->Show(true);
  b->Show(false);
  EXPECT_EQ(States({a, b}), "he he ");
  group->Show(true);
  EXPECT_EQ(States({a, b}), "ve he ") << "A's wish was to be shown, B's to stay hidden";

  b->Show(true);
  group->Enable(false);
  EXPECT_EQ(States({group, a, b}), "vd vd vd ");
  a->Enable(true);
  EXPECT_FALSE(a->IsEnabled());
  b->Enable(false);
  group->Enable(true);
  EXPECT_EQ(States({a, b}), "ve vd ");
  group->Enable(false);
  group->EnableAll(true);
  EXPECT_EQ(States({a, b}), "ve ve ");
}

TEST_F(GroupTest, NestedGroupsFollowTheOuterGroupAndObeyItDuringItsChange) {
  auto* outer = Add<ZARGroupCtrl>(100);
  auto* inner = Add<ZARGroupCtrl>(110);
  auto* a = Add<Probe>(111);
  auto* b = Add<Probe>(112, ZARControl::StyleHidden);
  inner->AddControlToGroup(a);
  inner->AddControlToGroup(b);
  b->Show(false);
  outer->AddControlToGroup(inner);
  EXPECT_EQ(inner->GetParentControl(), outer);
  outer->Show(false);
  EXPECT_EQ(States({inner, a, b}), "he he he ");
  a->seen.clear();
  outer->Show(true);
  EXPECT_EQ(States({inner, a, b}), "ve ve he ");
  EXPECT_EQ(a->seen, "C") << "the inner group reports the outer group's change";

  // A nested group asked to show itself while its holder is hidden only has its wish recorded;
  // its members stay hidden until the holder shows it.
  inner->Show(false);
  outer->Show(false);
  inner->Show(true);
  EXPECT_EQ(States({inner, a, b}), "he he he ");
  outer->Show(true);
  EXPECT_EQ(States({inner, a, b}), "ve ve he ");

  outer->Enable(false);
  EXPECT_EQ(States({inner, a}), "vd vd ");
  outer->Enable(true);
  EXPECT_EQ(States({inner, a}), "ve ve ");
}

TEST_F(GroupTest, RemovingAMemberGivesItsWishesBackAndKeepsItsParentControl) {
  auto* group = Add<ZARGroupCtrl>(100);
  auto* a = Add<Probe>(101, ZARControl::StyleHidden | ZARControl::StyleDisabled);
  auto* b = Add<Probe>(102);
  group->AddControlToGroup(a);
  group->AddControlToGroup(b);
  EXPECT_EQ(States({a}), "ve ");
  EXPECT_TRUE(group->RemoveControlFromGroup(a));
  EXPECT_EQ(States({a}), "hd ") << "a visible, enabled group gives the wishes back at once";
  EXPECT_EQ(group->FindControl(a), -1);
  EXPECT_FALSE(group->RemoveControlFromGroup(a));
  EXPECT_EQ(a->GetParentControl(), group);

  // Taken out of a hidden group, a control stays hidden; as its parent control is still the
  // group, its own Show goes to the group while the group is hidden, which ignores it.
  group->Show(false);
  EXPECT_TRUE(group->RemoveControlFromGroup(b));
  EXPECT_FALSE(b->IsVisible());
  b->Show(true);
  EXPECT_FALSE(b->IsVisible());
  group->Show(true);
  EXPECT_FALSE(b->IsVisible());
  EXPECT_EQ(group->GetMemberCount(), 0);
}

TEST_F(GroupTest, AGroupCannotHoldItselfOrAGroupThatHoldsIt) {
  auto* outer = Add<ZARGroupCtrl>(100);
  auto* inner = Add<ZARGroupCtrl>(110);
  ASSERT_TRUE(outer->AddControlToGroup(inner));
  EXPECT_FALSE(outer->AddControlToGroup(outer));
  EXPECT_FALSE(inner->AddControlToGroup(outer));
  EXPECT_FALSE(inner->AddControlToGroup(nullptr));
  EXPECT_EQ(inner->GetMemberCount(), 0);
  EXPECT_EQ(outer->GetParentControl(), nullptr);
}

TEST_F(GroupTest, TheDialogsRemovalAndReplacementKeepEveryGroupsListConsistent) {
  auto* outer = Add<ZARGroupCtrl>(100);
  auto* inner = Add<ZARGroupCtrl>(110);
  auto* a = Add<Probe>(111);
  auto* b = Add<Probe>(112);
  inner->AddControlToGroup(a);
  inner->AddControlToGroup(b);
  outer->AddControlToGroup(inner);
  outer->AddControlToGroup(a);  // a member of both

  // Removing a control from the dialog takes it out of every group, nested ones included.
  dialog->RemoveControl(a);
  EXPECT_EQ(inner->FindControl(a), -1);
  EXPECT_EQ(outer->FindControl(a), -1);
  delete a;

  // A replacement takes the old control's place in every group, with its wishes.
  b->Show(false);
  inner->Show(false);
  EXPECT_FALSE(inner->GetMember(0).visible);
  auto* label = new ZARLabelCtrl(b);  // deletes b
  EXPECT_EQ(inner->GetMember(0).control, label);
  EXPECT_FALSE(inner->GetMember(0).visible);
  EXPECT_EQ(label->GetParentControl(), inner);
  inner->Show(true);
  EXPECT_FALSE(label->IsVisible());
  label->Show(true);
  EXPECT_TRUE(label->IsVisible());

  // A group replaced by another: the members' parent control and the holder's entry follow.
  auto* twin = new ZARGroupCtrl(*inner);
  dialog->ReplaceControl(twin, inner);
  EXPECT_EQ(label->GetParentControl(), twin);
  EXPECT_EQ(outer->GetMember(0).control, twin);
  EXPECT_EQ(twin->GetMember(0).control, label);
  delete inner;

  // Removing the group itself clears its members' parent control.
  dialog->RemoveControl(twin);
  EXPECT_EQ(label->GetParentControl(), nullptr);
  EXPECT_EQ(outer->GetMemberCount(), 0);
  delete twin;
}

TEST_F(GroupTest, GroupsFromTheResourceHoldTheirMembersInline) {
  auto* group = Get<ZARGroupCtrl>(*dialog, 50);
  auto* inner = Get<ZARGroupCtrl>(*dialog, 53);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Ids(*dialog), "50 51 52 53 54 55 56");
  ASSERT_EQ(group->GetMemberCount(), 3);
  ASSERT_EQ(inner->GetMemberCount(), 2);
  EXPECT_EQ(group->GetMember(2).control, inner);
  EXPECT_EQ(dialog->GetControlFromID(54)->GetParentControl(), inner);
  EXPECT_EQ(dialog->GetControlFromID(56)->GetParentControl(), nullptr);
  // A member whose record says hidden (52) or disabled (55) takes the group's state when it is
  // added; its record's state is its wish until the group is first hidden or disabled, which
  // records what the member then is.
  ZARControl* b = dialog->GetControlFromID(52);
  ZARControl* d = dialog->GetControlFromID(55);
  EXPECT_EQ(States({b, d}), "ve ve ");
  EXPECT_FALSE(group->GetMember(1).visible);
  EXPECT_FALSE(inner->GetMember(1).enabled);
  dialog->ShowDlgItem(50, false);
  dialog->ShowDlgItem(50, true);
  dialog->EnableDlgItem(53, false);
  dialog->EnableDlgItem(53, true);
  EXPECT_EQ(States({dialog->GetControlFromID(51), b, dialog->GetControlFromID(54), d}),
            "ve ve ve ve ");
}

TEST_F(GroupTest, HidingAGroupThroughTheDialogErasesItsMembersOnTheScreen) {
  bench_.Pump();
  const ZARRect a(10, 10, 90, 24), c(100, 10, 190, 24), e(10, 60, 90, 74);
  ASSERT_GT(Ink(*dialog, a), 0);
  ASSERT_GT(Ink(*dialog, c), 0);
  dialog->ShowDlgItem(50, false);
  bench_.Pump();
  EXPECT_EQ(Ink(*dialog, a), 0);
  EXPECT_EQ(Ink(*dialog, c), 0) << "the nested group's member goes with it";
  EXPECT_GT(Ink(*dialog, e), 0) << "the label outside the group stays";
  // The window shows the buffer: no ink left where the members were.
  const core::Image window = bench_.Window(dialog->GetSafeHwnd());
  int ink = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) ink += ((window.At(x, y) >> 16) & 0xFF) < 160;
  EXPECT_EQ(ink, 0);
  dialog->ShowDlgItem(50, true);
  bench_.Pump();
  EXPECT_GT(Ink(*dialog, a), 0);
  EXPECT_GT(Ink(*dialog, c), 0);
}

}  // namespace
}  // namespace zar::dlgtest
