// Control records whose rectangles lie at the bound of the coordinates a record may hold, and
// beyond it (zr/control_geometry: every family once per dialog, with a group and a tab control
// whose members lie there too). Within the bound every control loads, lays itself out, paints
// and takes the mouse and the keyboard at its corners without leaving the int range (the
// sanitizers see any overflow); a record beyond it loads no control.
#include "controls/ZARControl.h"
#include "controls/ZARMenuIconButtonCtrl.h"
#include "platform/win/messages.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

class ControlGeometryTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/control_geometry"; }
};

// 29 families, the group's and the tab's member, the group and the tab control.
constexpr int kControlsPerDialog = 33;

int Mid(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

TEST_F(ControlGeometryTest, RecordsWithinTheBoundLoadAndTakeInputAndNoneBeyondIt) {
  const struct Case {
    int number;
    bool loads;
    const char* what;
  } cases[] = {
      {1, true, "every edge at the bound, the whole range"},
      {2, true, "the whole range inverted"},
      {3, true, "a small rectangle at the largest corner"},
      {4, true, "a small rectangle at the smallest corner"},
      {5, true, "left at the bound, right at 0"},
      {6, false, "one edge beyond the bound"},
      {7, false, "the whole int range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dialog = Open(c.number);
    EXPECT_EQ(dialog->GetControlCount(), c.loads ? kControlsPerDialog : 0);
    dialog->InvalidateRect(nullptr);
    dialog->UpdateWindow();
    for (int i = 0; i < dialog->GetControlCount(); ++i) {
      ZARControl* control = dialog->GetControlAt(i);
      ZARRect r;
      control->GetControlRect(&r);
      // A menu button's press runs the menu's loop; where it would open is what its geometry
      // decides.
      if (dynamic_cast<ZARMenuIconButtonCtrl*>(control) ||
          dynamic_cast<ZARExpandableMenuIconButtonCtrl*>(control)) {
        zar::buttons::MenuAnchor(*control);
        continue;
      }
      // The corners, the centre, and the farthest points a mouse message can carry (16 bits).
      const ZARPoint points[] = {{r.left, r.top},
                                 {r.right - 1, r.bottom - 1},
                                 {Mid(r.left, r.right), Mid(r.top, r.bottom)},
                                 {r.right, r.top},
                                 {-32768, 32767}};
      for (const ZARPoint& p : points) {
        control->OnMouseMove(0, p);
        control->OnLButtonDown(MK_LBUTTON, p);
        control->OnMouseMove(MK_LBUTTON, ZARPoint(r.left, r.bottom));
        control->OnLButtonUp(0, p);
        control->OnLButtonDblClk(MK_LBUTTON, p);
        control->OnLButtonUp(0, p);
        control->OnRButtonDown(MK_RBUTTON, p);
        control->OnRButtonUp(0, p);
        control->OnMouseWheel(0, 120, p);
        control->OnMouseWheel(0, -120, p);
      }
      for (unsigned key : {VK_RIGHT, VK_DOWN, VK_END, VK_NEXT, VK_LEFT, VK_UP, VK_HOME, VK_PRIOR,
                           VK_SPACE}) {
        control->OnKeyDown(key, 1, 0);
        control->OnKeyUp(key, 1, 0);
      }
      control->OnChar('7', 1, 0);
      control->OnTimer();
      bench_.Pump();
    }
    dialog->InvalidateRect(nullptr);
    dialog->UpdateWindow();
    bench_.Advance(1000);  // auto-repeat and tooltip timers
  }
}

}  // namespace
}  // namespace zar::dlgtest
