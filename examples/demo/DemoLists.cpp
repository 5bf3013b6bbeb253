#include "examples/demo/DemoLists.h"

#include <memory>

#include "controls/ZARListBoxCtrl.h"
#include "controls/ZARTreeListBox.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoSteps.h"
#include "examples/demo/DemoUnits.h"
#include "platform/win/constants.h"

namespace zar::demo {

namespace {

constexpr int kActionCode = 1;
constexpr int kSelectionChangedCode = 5;

// The string with its %s replaced by the argument.
std::u16string Format(const ZARString& pattern, const std::u16string& argument) {
  std::u16string text = ToText(pattern);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

std::vector<std::u16string> TDemoListsDialog::Names() {
  static const char16_t* const kFirst[] = {
      u"Amber", u"Azure", u"Bright", u"Calm", u"Coral", u"Dusky", u"Early", u"Faint", u"Golden",
      u"Hidden", u"Ivory", u"Jade", u"Lucky", u"Misty", u"Noble", u"Olive", u"Quiet", u"Rapid",
      u"Silver", u"Wild"};
  static const char16_t* const kSecond[] = {
      u"Badger", u"Crane", u"Falcon", u"Fox", u"Heron", u"Lynx", u"Marten", u"Otter", u"Owl",
      u"Raven", u"Salmon", u"Stag", u"Swift", u"Trout", u"Wren"};
  constexpr int kCount = 20 * 15;
  std::vector<std::u16string> names;
  // A stride prime to the count visits every name once, far from alphabetical order.
  for (int i = 0; i < kCount; ++i) {
    const int k = (i * 137) % kCount;
    names.push_back(std::u16string(kFirst[k % 20]) + u" " + kSecond[k / 20]);
  }
  return names;
}

TDemoListsDialog::TDemoListsDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kListsDialog), m_app(app) {}

TDemoListsDialog::~TDemoListsDialog() { DestroyWindow(); }

ZARListBoxCtrl* TDemoListsDialog::GetList(int id) {
  return dynamic_cast<ZARListBoxCtrl*>(GetControlFromID(id));
}

void TDemoListsDialog::InitDone() {
  if (ZARListBoxCtrl* sorted = GetList(kListsSorted))
    for (const std::u16string& name : Names()) sorted->AddItem(Units(name));
  if (ZARListBoxCtrl* fruits = GetList(kListsMultiple)) fruits->AddItemListFromResource(kStringFruits);
  if (auto* tree = dynamic_cast<ZARTreeListBox*>(GetControlFromID(kListsTree))) FillRegionTree(tree);
  ShowChoice();
}

void FillRegionTree(ZARTreeListBox* tree) {
  for (int r = 0; r < 12; ++r) {
    auto* region = new ZARTreeListBoxNode(Units(u"Region " + std::u16string(1, u'A' + r)));
    for (int t = 1; t <= 15; ++t) {
      ZARTreeListBoxLine* town = region->AddItem(Units(u"Town " + Number(t)), true);
      for (int s = 1; s <= 16; ++s)
        static_cast<ZARTreeListBoxNode*>(town)->AddItem(Units(u"Street " + Number(s)), false);
    }
    tree->AddItem(region);
  }
}

void TDemoListsDialog::OnClose() {
  m_app->Record("close lists");
  ShowWindow(SW_HIDE);
}

bool TDemoListsDialog::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (code == kSelectionChangedCode && (id == kListsSorted || id == kListsMultiple)) {
    ShowChoice();
    return true;
  }
  if (code == kActionCode && id == kListsCloseButton) {
    OnClose();
    return true;
  }
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

void TDemoListsDialog::ShowChoice() {
  ZARString chosen;
  if (ZARListBoxCtrl* sorted = GetList(kListsSorted)) sorted->GetItem(sorted->GetCurSel(), &chosen);
  ZARListBoxCtrl* fruits = GetList(kListsMultiple);
  const int count = fruits ? fruits->GetSelCount() : 0;
  const std::u16string text = Format(m_app->GetString(kStringChosen), ToText(chosen)) + u"\n" +
                              Format(m_app->GetString(kStringFruitsSelected), Number(count));
  SetDlgItemTextA(kListsChoice, Units(text));
}

std::u16string TDemoListsDialog::GetChoiceText() {
  unsigned short buffer[256] = {};
  GetDlgItemTextA(kListsChoice, buffer, 256);
  return ToText(ZARString(buffer));
}

// --- the scripted run's steps ------------------------------------------------------------------

namespace {

using namespace steps;

ZARDialog* Lists(TDemoApplication& app) { return app.GetListsDialog(); }

ZARListBoxCtrl* ListOf(TDemoApplication& app, int id) {
  TDemoListsDialog* lists = app.GetListsDialog();
  return lists ? lists->GetList(id) : nullptr;
}

// The sorted list's current selection and top index.
Check SortedAt(const std::u16string& text, int top) {
  return [text, top](TDemoApplication& app) {
    ZARListBoxCtrl* list = ListOf(app, kListsSorted);
    if (!list) return std::string("there is no sorted list");
    ZARString chosen;
    list->GetItem(list->GetCurSel(), &chosen);
    if (ToText(chosen) != text) return "item " + std::to_string(list->GetCurSel()) + " is chosen";
    return Expect(top < 0 || list->GetTopIndex() == top,
                  "the top index is " + std::to_string(list->GetTopIndex()));
  };
}

Check FruitsSelected(int count) {
  return [count](TDemoApplication& app) {
    ZARListBoxCtrl* list = ListOf(app, kListsMultiple);
    if (!list) return std::string("there is no fruit list");
    return Expect(list->GetSelCount() == count,
                  std::to_string(list->GetSelCount()) + " fruits are selected, not " +
                      std::to_string(count));
  };
}

TDemoStep Hold(const std::string& key, int vk, bool down, Check check = nullptr) {
  return {(down ? "hold " : "let go of ") + key, [vk, down](TDemoPlayer& p) { p.Key(vk, down); },
          std::move(check)};
}

}  // namespace

std::vector<TDemoStep> ListsScript() {
  std::vector<TDemoStep> s;
  Append(&s, Click("the lists button", {Main, kOpenListsButton}, [](TDemoApplication& app) {
    ZARListBoxCtrl* sorted = ListOf(app, kListsSorted);
    if (!Lists(app) || !Lists(app)->IsWindowVisible() || !sorted) return std::string("no lists");
    ZARString first;
    sorted->GetItem(0, &first);
    if (sorted->GetCount() != 300 || ToText(first) != u"Amber Badger")
      return "the sorted list holds " + std::to_string(sorted->GetCount()) + " items";
    return FruitsSelected(0)(app);
  }));
  // The third name of the sorted list, clicked; Down moves the selection; End goes to the last.
  Append(&s, Click("the sorted list's third line", {Lists, kListsSorted, 30, 2 + 2 * 15 + 7},
                   SortedAt(u"Amber Falcon", 0)));
  s.push_back(Key("Down", VK_DOWN, SortedAt(u"Amber Fox", 0)));
  s.push_back(Key("End", VK_END, SortedAt(u"Wild Wren", -1)));
  s.push_back({"the wheel up", [](TDemoPlayer& p) { p.Wheel(120); },
               [](TDemoApplication& app) {
                 ZARListBoxCtrl* list = ListOf(app, kListsSorted);
                 const int last = list->GetCount() - list->GetDisplayedItems();
                 return Expect(list->GetTopIndex() == last - 1,
                               "the top index is " + std::to_string(list->GetTopIndex()));
               }});
  // Fruits: a click, Control+clicks, Shift+click.
  Append(&s, Click("the first fruit", {Lists, kListsMultiple, 30, 2 + 7}, FruitsSelected(1)));
  s.push_back(MoveTo("the third fruit", {Lists, kListsMultiple, 30, 2 + 2 * 15 + 7}));
  s.push_back(Hold("Control", VK_CONTROL, true));
  s.push_back(Press());
  s.push_back(Release("the third fruit"));
  s.push_back(Hold("Control", VK_CONTROL, false, FruitsSelected(2)));
  s.push_back(MoveTo("the fifth fruit", {Lists, kListsMultiple, 30, 2 + 4 * 15 + 7}));
  s.push_back(Hold("Shift", VK_SHIFT, true));
  s.push_back(Press());
  s.push_back(Release("the fifth fruit"));
  s.push_back(Hold("Shift", VK_SHIFT, false, FruitsSelected(3)));
  s.push_back(Wait(20, [](TDemoApplication& app) {
    return Expect(app.GetListsDialog()->GetChoiceText() ==
                      u"Chosen: Wild Wren\n3 of the fruits selected",
                  "the choice line does not say what is chosen");
  }));
  // The tree: the first region's box opens it, Down moves to its first town.
  Append(&s, Click("the first region's expand box", {Lists, kListsTree, 9, 2 + 7},
                   [](TDemoApplication& app) {
                     auto* tree = dynamic_cast<ZARTreeListBox*>(ListOf(app, kListsTree));
                     if (!tree) return std::string("there is no tree");
                     return Expect(tree->GetCount() == 12 + 15,
                                   "the tree shows " + std::to_string(tree->GetCount()) + " rows");
                   }));
  s.push_back(Key("Down", VK_DOWN, [](TDemoApplication& app) {
    auto* tree = dynamic_cast<ZARTreeListBox*>(ListOf(app, kListsTree));
    ZARTreeListBoxLine* chosen = tree ? tree->GetCurSel() : nullptr;
    return Expect(chosen && ToText(chosen->GetString()) == u"Town 1",
                  "the first town is not chosen");
  }));
  s.push_back(Shot("lists"));
  Append(&s, Click("the lists' close button", {Lists, kListsCloseButton}, [](TDemoApplication& app) {
    return Expect(!Lists(app)->IsWindowVisible(), "the list dialog is still shown");
  }));
  return s;
}

}  // namespace zar::demo
