#include "examples/demo/DemoText.h"

#include <memory>
#include <string>

#include "controls/ZARComboBoxCtrl.h"
#include "controls/ZARMultiLineEditCtrl.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoSteps.h"
#include "examples/demo/DemoTabs.h"
#include "examples/demo/DemoUnits.h"
#include "platform/win/constants.h"

namespace zar::demo {

void FillTextPage(ZARDialog* tabs) {
  if (auto* combo = tabs ? dynamic_cast<ZARComboBoxCtrl*>(tabs->GetControlFromID(kTabsColour))
                         : nullptr)
    combo->AddItemListFromResource(kStringColours);
}

namespace {

using namespace steps;

ZARDialog* Tabs(TDemoApplication& app) { return app.GetTabsDialog(); }

ZARMultiLineEditCtrl* NotesOf(TDemoApplication& app) {
  ZARDialog* tabs = app.GetTabsDialog();
  return tabs ? dynamic_cast<ZARMultiLineEditCtrl*>(tabs->GetControlFromID(kTabsNotes)) : nullptr;
}

ZARComboBoxCtrl* ComboOf(TDemoApplication& app) {
  ZARDialog* tabs = app.GetTabsDialog();
  return tabs ? dynamic_cast<ZARComboBoxCtrl*>(tabs->GetControlFromID(kTabsColour)) : nullptr;
}

// The notes' line count and the number of lines scrolled out above.
Check NotesAt(int lines, int top) {
  return [lines, top](TDemoApplication& app) {
    ZARMultiLineEditCtrl* notes = NotesOf(app);
    if (!notes || !notes->IsVisible()) return std::string("the notes are not shown");
    if (notes->GetNbLines(-1) != lines)
      return "the notes hold " + std::to_string(notes->GetNbLines(-1)) + " lines";
    return Expect(top < 0 || notes->GetTopLineIndex() == top,
                  std::to_string(notes->GetTopLineIndex()) + " lines are scrolled out");
  };
}

Check ListOpen(bool open) {
  return [open](TDemoApplication& app) {
    ZARComboBoxCtrl* combo = ComboOf(app);
    if (!combo) return std::string("there is no combo box");
    return Expect(combo->IsListShown() == open, open ? "the list is closed" : "the list is open");
  };
}

Check Colour(const std::u16string& colour) {
  return [colour](TDemoApplication& app) {
    ZARComboBoxCtrl* combo = ComboOf(app);
    if (!combo) return std::string("there is no combo box");
    return Expect(ToText(combo->GetText()) == colour, "the combo box does not show the colour");
  };
}

// The pointer to the combo box's drop button (item -1) or to an item of its open list.
TDemoStep MoveToCombo(const std::string& what, int item, Check check = nullptr) {
  auto missing = std::make_shared<bool>(false);
  return {"move to " + what,
          [item, missing](TDemoPlayer& p) {
            ZARComboBoxCtrl* combo = ComboOf(p.app());
            *missing = !combo || (item >= 0 && !combo->GetDropDown());
            if (*missing) return;
            ZARRect r;
            POINT point{};
            if (item < 0) {
              combo->GetButtonRect(&r);
              combo->GetParentDialog()->ClientToScreen(&r);
              point = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            } else {
              combo->GetDropDown()->GetWindowRect(&r);
              const int h = combo->GetListBoxCtrl()->GetItemHeight();
              point = POINT{r.left + 20, r.top + 3 + item * h + h / 2};
            }
            p.MoveTo(point);
          },
          [what, missing, check](TDemoApplication& app) {
            if (*missing) return "there is no " + what;
            return check ? check(app) : std::string();
          }};
}

}  // namespace

std::vector<TDemoStep> TextPageScript() {
  std::vector<TDemoStep> s;
  Append(&s, Click("the tabbed dialog's button", {Main, kOpenTabsButton}, [](TDemoApplication& app) {
    ZARComboBoxCtrl* combo = ComboOf(app);
    return Expect(combo && combo->GetCount() == 7, "the combo box has no colours");
  }));
  // The page's tab is the second of three sharing the strip.
  Append(&s, Click("the page Text", {Tabs, kTabs, 165, 11}, NotesAt(2, 0)));
  // A click gives the notes the focus; Ctrl+End, then lines until the bar appears.
  Append(&s, Click("the notes", {Tabs, kTabsNotes, 40, 10}, [](TDemoApplication& app) {
    return Expect(NotesOf(app)->HasFocus(), "the notes do not have the focus");
  }));
  s.push_back({"Ctrl+End", [](TDemoPlayer& p) {
                 p.Key(VK_CONTROL, true);
                 p.Key(VK_END, true);
                 p.Key(VK_END, false);
                 p.Key(VK_CONTROL, false);
               },
               nullptr});
  for (int line = 1; line <= 4; ++line) {
    s.push_back(Key("Enter", VK_RETURN));
    s.push_back({"type line " + std::to_string(line),
                 [line](TDemoPlayer& p) { p.Type(u"Line " + Number(line)); }, nullptr});
  }
  s.push_back(Wait(20, [](TDemoApplication& app) {
    ZARMultiLineEditCtrl* notes = NotesOf(app);
    if (!notes || !notes->GetScrollBar()->IsVisible()) return std::string("the notes' bar is hidden");
    return NotesAt(6, 2)(app);
  }));
  // Page Up: four lines up, to line 2, which scrolls into view.
  s.push_back(Key("Page Up", VK_PRIOR, NotesAt(6, 1)));
  s.push_back(Shot("text"));
  // The combo box: its button opens the list; a move over an item and a click choose it.
  s.push_back(MoveToCombo("the combo box's button", -1));
  s.push_back(Press(ListOpen(true)));
  s.push_back(Release("the combo box's button", ListOpen(true)));
  s.push_back(MoveToCombo("the third colour", 2));
  s.push_back(Press());
  s.push_back(Release("the third colour", ListOpen(false)));
  s.push_back(Wait(20, Colour(u"Coral")));
  // Down on the closed list takes the next colour; Escape on the open list closes only it.
  s.push_back(Key("Down", VK_DOWN, Colour(u"Ivory")));
  s.push_back(MoveToCombo("the combo box's button", -1));
  s.push_back(Press(ListOpen(true)));
  s.push_back(Release("the combo box's button"));
  s.push_back(Shot("combo"));
  s.push_back(Key("Escape", VK_ESCAPE, [](TDemoApplication& app) {
    if (!Tabs(app)->IsWindowVisible()) return std::string("Escape closed the dialog");
    return ListOpen(false)(app);
  }));
  Append(&s, Click("the tabbed dialog's close button", {Tabs, ZARDialog::IdClose},
                   [](TDemoApplication& app) {
                     return Expect(!Tabs(app)->IsWindowVisible(), "the tabbed dialog is still shown");
                   }));
  return s;
}

}  // namespace zar::demo
