// Shared pieces of the edit field's tests: the fixture set zr/edit on the headless bench, its
// dialog opened and idle, and helpers that type, press keys with modifiers and find the pixel
// position of a character.
#pragma once

#include <string>

#include "controls/ZAREditCtrl.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "render/ZARFont.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::edittest {

using dlgtest::TestDialog;

// The text as ASCII (the tests' texts are), for readable failures.
inline std::string Ascii(const ZARString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

class EditTest : public dlgtest::DialogTest {
 protected:
  const char* Resource() const override { return "zr/edit"; }
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Open(1);
    field = Edit(5);
    ASSERT_NE(field, nullptr);
  }
  void TearDown() override {
    dialog.reset();
    DialogTest::TearDown();
  }

  ZAREditCtrl* Edit(int id) { return dynamic_cast<ZAREditCtrl*>(dialog->GetControlFromID(id)); }
  std::string Text(ZAREditCtrl* f = nullptr) { return Ascii((f ? f : field)->GetText()); }
  // The selection as "start+length".
  std::string Sel(ZAREditCtrl* f = nullptr) {
    f = f ? f : field;
    return std::to_string(f->GetSelStart()) + "+" + std::to_string(f->GetSelLength());
  }
  // The field's notifications to the dialog since the last call, as "code id" pairs.
  std::string Notifications() {
    std::string all;
    for (const std::string& line : dialog->log)
      if (line.rfind("Message ", 0) == 0) {
        // "Message code id data flag": the code and the identifier.
        const size_t second = line.find(' ', 8);
        const size_t third = line.find(' ', second + 1);
        all += (all.empty() ? "" : "; ") + line.substr(8, third - 8);
      }
    dialog->log.clear();
    return all;
  }

  // The field focused with its caret at the end and nothing selected.
  void FocusAtEnd(ZAREditCtrl* f = nullptr) {
    f = f ? f : field;
    ASSERT_TRUE(f->SetFocus());
    bench_.Key(VK_END);
    dialog->log.clear();
  }
  void Type(const std::u16string& text) { bench_.Type(text); }
  void Key(int vk, const std::u16string& text = {}) { bench_.Key(vk, text); }
  void ShiftKey(int vk) { WithModifier(VK_SHIFT, vk); }
  void CtrlKey(int vk, const std::u16string& text = {}) { WithModifier(VK_CONTROL, vk, text); }
  void CtrlShiftKey(int vk) {
    bench_.KeyDown(VK_CONTROL);
    WithModifier(VK_SHIFT, vk);
    bench_.KeyUp(VK_CONTROL);
  }
  void WithModifier(int modifier, int vk, const std::u16string& text = {}) {
    bench_.KeyDown(modifier);
    bench_.Key(vk, text);
    bench_.KeyUp(modifier);
  }

  // A point in the dialog over the left part of character i of the field's text, where a click
  // puts the caret before it (the field painted, so its text offset is known).
  ZARPoint CharPoint(int i, ZAREditCtrl* f = nullptr) {
    f = f ? f : field;
    ZARRect r;
    f->GetControlRect(&r);
    int x = r.left + 6 + f->GetTextOffset();
    const ZARString text = f->GetText();
    for (int k = f->GetFirstVisible(); k < i; ++k) x += f->GetFont()->GetCharWidthA(text[k]);
    return ZARPoint(x + 1, r.top + 8);
  }

  // The clipboard's text block as another program reads it.
  std::string ClipboardText() {
    std::string bytes;
    if (!bench_.ClipboardBlock(CF_TEXT, &bytes)) return "<none>";
    return bytes;
  }

  // A client point of the dialog on the screen, and the pointer moved or clicked there.
  ZARPoint Screen(ZARPoint client) {
    ZARRect w;
    dialog->GetWindowRect(&w);
    return ZARPoint(w.left + client.x, w.top + client.y);
  }
  void MoveAt(ZARPoint client) {
    const ZARPoint s = Screen(client);
    bench_.MoveTo(s.x, s.y);
  }
  void ClickAt(ZARPoint client) {
    const ZARPoint s = Screen(client);
    bench_.Click(s.x, s.y);
  }

  // The pixel of the dialog's window at a client point, 0xRRGGBB.
  uint32_t Pixel(int x, int y) {
    ZARRect w;
    dialog->GetWindowRect(&w);
    return bench_.ScreenPixel(w.left + x, w.top + y);
  }

  std::unique_ptr<TestDialog> dialog;
  ZAREditCtrl* field = nullptr;
};

}  // namespace zar::edittest
