#include "examples/demo/DemoTabs.h"

#include <cstdio>

#include "controls/ZARTabCtrl.h"
#include "controls/ZARTreeListBox.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoLists.h"
#include "examples/demo/DemoSteps.h"
#include "examples/demo/DemoText.h"
#include "platform/win/constants.h"

namespace zar::demo {

namespace {

// The notifications the dialog answers: a tab selected, a position changing or settled.
constexpr int kTabSelected = 1;
constexpr int kPositionSettled = 4;
constexpr int kPositionChanging = 7;

std::u16string ToText(const unsigned short* units) {
  std::u16string text;
  for (const unsigned short* p = units; p && *p; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace

TDemoTabsDialog::TDemoTabsDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kTabsDialog), m_app(app) {}

TDemoTabsDialog::~TDemoTabsDialog() { DestroyWindow(); }

void TDemoTabsDialog::InitDone() {
  ShowValue();
  FillTextPage(this);
  if (auto* tree = dynamic_cast<ZARTreeListBox*>(GetControlFromID(kTabsTree))) FillRegionTree(tree);
}

void TDemoTabsDialog::OnClose() {
  m_app->Record("close tabs");
  ShowWindow(SW_HIDE);
}

ZARTabCtrl* TDemoTabsDialog::GetTabs() { return dynamic_cast<ZARTabCtrl*>(GetControlFromID(kTabs)); }

std::u16string TDemoTabsDialog::GetSelectedPageName() {
  ZARTabCtrl* tabs = GetTabs();
  if (!tabs) return u"";
  unsigned short name[64] = {};
  if (!tabs->GetTabName(tabs->GetSelectedTab(), name, 64)) return u"";
  return ToText(name);
}

std::u16string TDemoTabsDialog::GetValueText() {
  unsigned short buffer[128] = {};
  GetDlgItemTextA(kTabsValueLabel, buffer, 128);
  return ToText(buffer);
}

void TDemoTabsDialog::ShowValue() {
  // The string's %s becomes the field's text, as the field shows it.
  std::u16string text = ToText(m_app->GetString(kStringValue));
  unsigned short field[64] = {};
  GetDlgItemTextA(kTabsNumberField, field, 64);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, ToText(field));
  SetDlgItemTextA(kTabsValueLabel, reinterpret_cast<const unsigned short*>(text.c_str()));
}

bool TDemoTabsDialog::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (code == kTabSelected && id == kTabs) {
    m_app->Record("page " + Ascii(GetSelectedPageName()));
    return true;
  }
  if ((code == kPositionSettled || code == kPositionChanging) &&
      (id == kTabsNumberField || id == kTabsNumberButton)) {
    ShowValue();
    return true;
  }
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

namespace {

using namespace steps;

ZARDialog* Tabs(TDemoApplication& app) { return app.GetTabsDialog(); }

// The tabbed dialog shows the page, and the page's up-down field exactly when it is "Numbers".
Check Page(const std::u16string& name) {
  return [name](TDemoApplication& app) {
    TDemoTabsDialog* tabs = app.GetTabsDialog();
    if (!tabs || !tabs->IsWindowVisible()) return std::string("no tabbed dialog");
    if (tabs->GetSelectedPageName() != name) return std::string("another page is selected");
    const bool numbers = name == u"Numbers";
    if (tabs->IsDlgItemVisible(kTabsTree) != (name == u"Tree"))
      return std::string("the tree does not follow its page");
    return Expect(tabs->IsDlgItemVisible(kTabsNumberField) == numbers,
                  "the up-down field does not follow its page");
  };
}

// The up-down field, the slider it moves and the value line.
Check Value(float position, const std::u16string& text) {
  return [position, text](TDemoApplication& app) {
    TDemoTabsDialog* tabs = app.GetTabsDialog();
    const float at = tabs->GetDlgItemPosition(kTabsNumberField);
    if (at != position) return "the up-down field is at " + std::to_string(at);
    if (tabs->GetDlgItemPosition(kTabsNumberSlider) != position)
      return std::string("the slider did not follow the field");
    return Expect(tabs->GetValueText() == text, "the value line is not right");
  };
}

}  // namespace

std::vector<TDemoStep> TabsScript() {
  std::vector<TDemoStep> s;
  Append(&s, Click("the tabbed dialog's button", {Main, kOpenTabsButton}, Page(u"Numbers")));
  // The upper half of the field's arrow button: the variable step from 100 is 10.
  Append(&s, Click("the up-down field's up arrow", {Tabs, kTabsNumberField, 116, 4},
                   Value(110.0f, u"Value: 110.00")));
  s.push_back(Key("Up", VK_UP, Value(120.0f, u"Value: 120.00")));
  Append(&s, Click("the page About", {Tabs, kTabs, 300, 11}, Page(u"About")));
  s.push_back(Key("Home", VK_HOME, Page(u"Numbers")));
  s.push_back(Shot("tabs"));
  // The last page: a region chosen by a click and opened by Right.
  Append(&s, Click("the page Tree", {Tabs, kTabs, 385, 11}, Page(u"Tree")));
  Append(&s, Click("the first region", {Tabs, kTabsTree, 60, 9}, nullptr));
  s.push_back(Key("Right", VK_RIGHT, [](TDemoApplication& app) {
    auto* tree = dynamic_cast<ZARTreeListBox*>(Tabs(app)->GetControlFromID(kTabsTree));
    if (!tree) return std::string("there is no tree");
    return Expect(tree->GetCount() == 12 + 15,
                  "the tree shows " + std::to_string(tree->GetCount()) + " rows");
  }));
  s.push_back(Shot("tree"));
  Append(&s, Click("the tabbed dialog's close button", {Tabs, ZARDialog::IdClose},
                   [](TDemoApplication& app) {
                     return Expect(!Tabs(app)->IsWindowVisible(), "the tabbed dialog is still shown");
                   }));
  return s;
}

}  // namespace zar::demo
