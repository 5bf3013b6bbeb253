#include "examples/demo/DemoDragDrop.h"

#include <cstring>

#include "controls/TDialogExpandedButton.h"
#include "controls/ZARExpandableIconButtonCtrl.h"
#include "controls/ZARListBoxCtrl.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARDragDropHelper.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoSteps.h"
#include "examples/demo/DemoUnits.h"
#include "platform/win/constants.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"

namespace zar::demo {

namespace {

constexpr int kCommandCode = 2;
constexpr int kActionCode = 1;

const ZARClipboardFormat& NameFormat() {
  static const ZARClipboardFormat format(ZARString("ZarGui demo name"));
  return format;
}

// The source list: a press that turns into a drag (the platform's drag detection) carries the
// chosen name away; a press that stays is the list's own click.
class TDemoDragList : public ZARListBoxCtrl {
 public:
  explicit TDemoDragList(ZARControl* old) : ZARListBoxCtrl(old) {}
  bool OnLButtonDown(unsigned flags, ZARPoint point) override {
    const bool result = ZARListBoxCtrl::OnLButtonDown(flags, point);
    ZARDialog* dialog = GetParentDialog();
    const int item = GetCurSelItem();
    if (!dialog || !IsPointInControl(point) || item < 0) return result;
    ZARPoint screen = point;
    dialog->ClientToScreen(&screen);
    const bool drags = ::DragDetect(dialog->GetSafeHwnd(), POINT{screen.x, screen.y}) != FALSE;
    // Either way the detection took the release: the list's press ends here.
    ZARListBoxCtrl::OnLButtonUp(flags, point);
    if (!drags) return false;
    ZARString name;
    GetItem(item, &name);
    const size_t bytes = (static_cast<size_t>(name.GetLength()) + 1) * 2;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* at = block ? ::GlobalLock(block) : nullptr;
    if (!at) {
      if (block) ::GlobalFree(block);
      return false;
    }
    std::memcpy(at, static_cast<const unsigned short*>(name), bytes);
    ::GlobalUnlock(block);
    dialog->DragThisHandleThenFree(block, NameFormat().GetWindowsCipboardFormat());
    return false;
  }
};

// The target list: takes the demo's names and adds each dropped one.
class TDemoDropList : public ZARListBoxCtrl, public ZARDragDropHelper {
 public:
  TDemoDropList(ZARControl* old, TDemoDragDropDialog* dialog)
      : ZARListBoxCtrl(old), ZARDragDropHelper(NameFormat()), m_dialog(dialog) {}
  void OnDragReserved(ZARPoint) override {}
  bool OnDropData(void* handle) override {
    const std::u16string name = DroppedName(handle);
    if (name.empty()) return false;
    AddItem(Units(name));
    m_dialog->Notify(kActionCode, kDragDropTarget, nullptr);
    return true;
  }

 private:
  TDemoDragDropDialog* m_dialog;
};

}  // namespace

std::u16string DroppedName(void* handle) {
  std::u16string name;
  if (!handle) return name;
  const SIZE_T size = ::GlobalSize(handle);
  const auto* units = static_cast<const unsigned char*>(::GlobalLock(handle));
  if (!units) return name;
  for (SIZE_T i = 0; i + 1 < size && name.size() < kMaxDroppedName; i += 2) {
    const char16_t unit = static_cast<char16_t>(units[i] | units[i + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  ::GlobalUnlock(handle);
  return name;
}

TDemoDragDropDialog::TDemoDragDropDialog(TDemoApplication* app)
    : ZARDialog(nullptr, kDragDropDialog), m_app(app) {}

TDemoDragDropDialog::~TDemoDragDropDialog() { DestroyWindow(); }

ZARListBoxCtrl* TDemoDragDropDialog::GetList(int id) {
  return dynamic_cast<ZARListBoxCtrl*>(GetControlFromID(id));
}

void TDemoDragDropDialog::InitDone() {
  if (ZARControl* source = GetControlFromID(kDragDropSource)) {
    auto* list = new TDemoDragList(source);
    for (const char16_t* name : {u"Ada", u"Alan", u"Barbara", u"Edsger", u"Grace", u"Ken"})
      list->AddItem(reinterpret_cast<const unsigned short*>(name));
  }
  if (ZARControl* target = GetControlFromID(kDragDropTarget)) {
    auto* list = new TDemoDropList(target, this);
    list->RegisterDragDrop(list);
  }
  SetStatus(u"Drag a name into the right list.");
}

void TDemoDragDropDialog::OnClose() {
  m_app->Record("close drag and drop");
  ShowWindow(SW_HIDE);
}

bool TDemoDragDropDialog::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (code == kActionCode && id == kDragDropTarget) {
    ZARListBoxCtrl* target = GetList(kDragDropTarget);
    ZARString last;
    if (target && target->GetCount() > 0) target->GetItem(target->GetCount() - 1, &last);
    std::string ascii;
    for (char16_t c : ToText(last)) ascii.push_back(c < 128 ? static_cast<char>(c) : '?');
    m_app->Record("dropped " + ascii);
    SetStatus(u"Dropped: " + ToText(last));
    return true;
  }
  if (code == kActionCode && id >= kToolPen && id <= kToolRubber) {
    m_app->Record("tool " + std::to_string(id));
    SetStatus(u"Tool " + Number(id - kToolPen + 1) + u" chosen.");
    return true;
  }
  if (code == kCommandCode && id >= kCommandCut && id <= kCommandPaste) {
    m_app->Record("command " + std::to_string(id));
    SetStatus(u"Command " + Number(id) + u" from the menu button.");
    return true;
  }
  return ZARDialog::ProcessZARMessage(code, id, data, flag);
}

void TDemoDragDropDialog::SetStatus(const std::u16string& text) {
  SetDlgItemTextA(kDragDropStatus, Units(text));
}

std::u16string TDemoDragDropDialog::GetStatusText() {
  unsigned short buffer[200] = {0};
  GetDlgItemTextA(kDragDropStatus, buffer, 200);
  std::u16string text;
  for (int i = 0; i < 200 && buffer[i]; ++i) text.push_back(static_cast<char16_t>(buffer[i]));
  return text;
}

std::vector<TDemoStep> DragDropScript() {
  using namespace steps;
  static const DialogOf dragDrop = [](TDemoApplication& app) -> ZARDialog* {
    return app.GetDragDropDialog();
  };
  std::vector<TDemoStep> s;
  s.push_back({"open the drag-and-drop dialog", [](TDemoPlayer& p) { p.app().OpenDragDropDialog(); },
               [](TDemoApplication& app) {
                 return Expect(app.GetDragDropDialog() && app.GetDragDropDialog()->IsWindowVisible(),
                               "no drag-and-drop dialog");
               }});
  // "Barbara", the third line, dragged into the right list.
  s.push_back(MoveTo("the third name", {dragDrop, kDragDropSource, 20, 0}));
  s.push_back({"to the third line",
               [](TDemoPlayer& p) {
                 ZARListBoxCtrl* list = p.app().GetDragDropDialog()->GetList(kDragDropSource);
                 p.MoveBy(0, list->GetItemHeight() * 2 + list->GetItemHeight() / 2 + 2);
               },
               nullptr});
  s.push_back(Press());
  for (int i = 0; i < 6; ++i) s.push_back(MoveBy("drag", 40, 3));
  s.push_back(Release("the right list", LastEvent("dropped Barbara")));
  s.push_back(Shot("dragdrop"));
  // The menu icon button's menu: its first command, by the keyboard.
  s.push_back(MoveTo("the menu icon button", {dragDrop, kDragDropMenuButton}));
  s.push_back(Press());
  s.push_back(Key("Down", VK_DOWN));
  s.push_back(Key("Enter", VK_RETURN));
  s.push_back(Release("the menu icon button"));
  s.push_back(Wait(20, LastEvent("command " + std::to_string(kCommandCut))));
  // The expandable button held open: its strip, the second tool hovered and chosen.
  s.push_back(MoveTo("the expandable button", {dragDrop, kDragDropToolButton}));
  s.push_back(Press());
  s.push_back(Wait(550, [](TDemoApplication& app) {
    auto* button = dynamic_cast<ZARExpandableIconButtonCtrl*>(
        app.GetDragDropDialog()->GetControlFromID(kDragDropToolButton));
    TDialogExpandedButton* strip = button ? button->GetStrip() : nullptr;
    return Expect(strip && strip->IsWindowVisible(), "the strip did not open");
  }));
  s.push_back({"over the second tool",
               [](TDemoPlayer& p) {
                 auto* button = dynamic_cast<ZARExpandableIconButtonCtrl*>(
                     p.app().GetDragDropDialog()->GetControlFromID(kDragDropToolButton));
                 ZARPoint at(38, 12);
                 button->GetStrip()->ClientToScreen(&at);
                 p.MoveTo(POINT{at.x, at.y});
               },
               nullptr});
  s.push_back(Shot("strip"));
  s.push_back(Release("the second tool", LastEvent("tool " + std::to_string(kToolBrush))));
  Append(&s, Click("the drag-and-drop dialog's close button", {dragDrop, ZARDialog::IdClose},
                   LastEvent("close drag and drop")));
  return s;
}

}  // namespace zar::demo
