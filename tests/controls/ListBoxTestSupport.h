// Shared pieces of the list box's tests: the fixture set zr/listbox on the headless bench, its
// dialog 1 opened and idle, helpers that fill a list, press keys with modifiers, click items
// through the dialog's input routing and read the notifications.
#pragma once

#include <sstream>
#include <string>

#include "controls/ZARListBoxCtrl.h"
#include "platform/win/messages.h"
#include "render/ZARFont.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::listtest {

using dlgtest::TestDialog;
using dlgtest::W;

constexpr int kDialogX = 40, kDialogY = 30;  // the dialogs' windows, which have no frame

inline std::string Ascii(const ZARString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

inline std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ListBoxTest : public dlgtest::DialogTest {
 protected:
  const char* Resource() const override { return "zr/listbox"; }
  virtual int DialogNumber() const { return 1; }
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Open(DialogNumber());
    ASSERT_TRUE(dialog);
    dialog->log.clear();
  }
  void TearDown() override {
    ::ClipCursor(nullptr);
    dialog.reset();
    DialogTest::TearDown();
  }

  ZARListBoxCtrl* List(int id) {
    return dynamic_cast<ZARListBoxCtrl*>(dialog->GetControlFromID(id));
  }
  // Items "item 00", "item 01", … appended.
  static void Fill(ZARListBoxCtrl* list, int count, const char* prefix = "item ") {
    for (int i = 0; i < count; ++i) {
      std::string text = prefix;
      if (i < 10) text += '0';
      text += std::to_string(i);
      list->AddItem(W(U16(text).c_str()));
    }
  }
  static std::string Items(ZARListBoxCtrl* list) {
    std::string all;
    for (int i = 0; i < list->GetCount(); ++i) {
      ZARString text;
      list->GetItem(i, &text);
      all += (i ? "," : "") + Ascii(text);
    }
    return all;
  }
  // The selected items, in selection order.
  static std::string Selected(ZARListBoxCtrl* list) {
    const int count = list->GetSelCount();
    std::vector<int> items(static_cast<size_t>(count) + 1);
    list->GetSelItems(items.data());
    std::string all;
    for (int i = 0; i < count; ++i) all += (i ? "," : "") + std::to_string(items[i]);
    return all;
  }
  // The list's notifications since the last call, as "code:id", hover left out.
  std::string Notes() {
    std::string all;
    for (const std::string& line : dialog->log) {
      if (line.rfind("Message ", 0) != 0) continue;
      std::istringstream in(line.substr(8));
      int code = 0, id = 0;
      in >> code >> id;
      if (code == 9) continue;
      all += (all.empty() ? "" : " ") + std::to_string(code) + ":" + std::to_string(id);
    }
    dialog->log.clear();
    return all;
  }
  int Beeps() { return bench_.driver().beeps(); }

  void Key(int vk) { bench_.Key(vk); }
  void WithModifier(int modifier, int vk) {
    bench_.KeyDown(modifier);
    bench_.Key(vk);
    bench_.KeyUp(modifier);
  }
  void MoveTo(ZARPoint p) { bench_.MoveTo(kDialogX + p.x, kDialogY + p.y); }
  void PressOn(ZARPoint p) {
    MoveTo(p);
    bench_.Press();
  }
  void ReleaseOn(ZARPoint p) {
    MoveTo(p);
    bench_.Release();
  }
  void ClickOn(ZARPoint p) {
    PressOn(p);
    bench_.Release();
  }
  // A point inside item i's row (the item shown at row i - top index).
  static ZARPoint ItemPoint(ZARListBoxCtrl* list, int i) {
    ZARRect r;
    list->GetListRect(&r);
    return ZARPoint(r.left + 10, r.top + (i - list->GetTopIndex()) * list->GetItemHeight() + 3);
  }
  void ClickItem(ZARListBoxCtrl* list, int i) { ClickOn(ItemPoint(list, i)); }
  // A click with a modifier key held.
  void ClickItemWith(ZARListBoxCtrl* list, int i, int modifier) {
    bench_.KeyDown(modifier);
    ClickItem(list, i);
    bench_.KeyUp(modifier);
  }
  void Paint() {
    dialog->UpdateWindow();
    bench_.Pump();
  }
  // The screen over a rectangle of the dialog (the whole dialog for an empty one).
  core::Image Crop(ZARRect r = ZARRect(0, 0, 0, 0)) {
    if (r.IsRectEmpty()) dialog->GetClientRect(&r);
    const core::Image screen = bench_.Screen();
    core::Image out;
    out.width = r.Width();
    out.height = r.Height();
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.pixels.push_back(screen.At(kDialogX + r.left + x, kDialogY + r.top + y));
    return out;
  }

  std::unique_ptr<TestDialog> dialog;
};

}  // namespace zar::listtest
