// Shared pieces of the multi-line edit field's tests: the fixture set zr/multiline on the
// headless bench (dialog 1 open and idle, field 5 in `field`), fields made to a text width, and
// points of the dialog's window in screen coordinates.
#pragma once

#include <memory>
#include <string>

#include "controls/ZARMultiLineEditCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/controls/EditTestSupport.h"

namespace zar::edittest {

class MultiLineTest : public EditTest {
 protected:
  const char* Resource() const override { return "zr/multiline"; }
  void SetUp() override {
    EditTest::SetUp();
    ml = Multi(5);
    ASSERT_NE(ml, nullptr);
  }

  ZARMultiLineEditCtrl* Multi(int id) {
    return dynamic_cast<ZARMultiLineEditCtrl*>(dialog->GetControlFromID(id));
  }
  // Width of a text in the fixture's font.
  int Width(const std::u16string& text) const {
    int width = 0;
    for (char16_t c : text) width += ml->GetFont()->GetCharWidthA(c);
    return width;
  }
  // A field added to dialog 1 whose text rectangle is `textWidth` wide and `lines` lines high.
  ZARMultiLineEditCtrl* AddField(int id, int textWidth, int lines, const char16_t* text) {
    const int lineHeight = ml->GetFont()->GetFontHeight() + 1;
    auto* f = new ZARMultiLineEditCtrl(dialog.get(), id, ZARRect(10, 10, 10 + textWidth + 6,
                                                                   10 + lines * lineHeight + 5),
                                       0, 0);
    dialog->AddControl(f);
    f->SetText(wndtest::W(text));
    f->CalcRcToWrite(0);
    return f;
  }
  // The caret at an index through the keys: Ctrl+Home, then Right.
  void CaretTo(ZAREditCtrl* f, int index) {
    bench_.KeyDown(VK_CONTROL);
    Key(VK_HOME);
    bench_.KeyUp(VK_CONTROL);
    for (int i = 0; i < index; ++i) Key(VK_RIGHT);
    ASSERT_EQ(f->GetCaret(), index);
  }
  void SetText(ZAREditCtrl* f, const std::u16string& text) { f->SetText(wndtest::W(text.c_str())); }
  // Text-changed notifications (4) of field 5 since the last look.
  int TextChanges() {
    int count = 0;
    for (const std::string& line : dialog->log) count += line.rfind("Message 4 5 ", 0) == 0;
    dialog->log.clear();
    return count;
  }
  std::string Golden(const char* name) {
    return test::CompareWithGolden(bench_.Window(dialog->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                   ZAR_TEST_OUTPUT_DIR, name);
  }

  ZARMultiLineEditCtrl* ml = nullptr;
};

}  // namespace zar::edittest
