// Shared pieces of the dialog and control tests: the fixture set zr/dialogs on the headless
// bench, the tests' own control family (type 900, a solid block that logs its paints), and a
// dialog that logs its standard handlers, its messages and each copy to its window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ZARControl.h"
#include "controls/ZARControlFactory.h"
#include "foundation/CLR.h"
#include "platform/win/window.h"
#include "render/ZARDC.h"
#include "render/ZARTrueColorDC.h"
#include "tests/window/WndTestSupport.h"
#include "window/ZARDialog.h"

namespace zar::dlgtest {

using wndtest::W;

// A block of one colour: its record's class field is the colour as 0x00RRGGBB. It logs every
// paint operation the dialog calls on it.
class TestBlock : public ZARControl {
 public:
  static constexpr int kType = 900;
  TestBlock(ZARDialog* dialog, FILE* file) : ZARControl(dialog, file, 0) {
    int colour = 0;
    if (!IsRecordBroken() && ReadInt(file, &colour)) m_colour = colour;
  }
  TestBlock(ZARDialog* dialog, int id, const ZARRect& rect, int colour = 0x204080)
      : ZARControl(dialog, id, rect, 0, 0, 0), m_colour(colour) {}
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file) {
    return Finished(new TestBlock(dialog, file));
  }
  static void Join() { ZARControlFactory::Get().Register(kType, &CreateFromResource); }

  void PaintControl(ZARTrueColorDC* dc) override {
    Log("Paint ");
    Fill(dc);
    ZARControl::PaintControl(dc);
  }
  void PaintFullControl(ZARTrueColorDC* dc) override {
    Log("PaintFull ");
    Fill(dc);
    ZARControl::PaintControl(dc);
  }
  void EraseControl(ZARTrueColorDC* dc) override {
    Log("Erase ");
    ZARControl::EraseControl(dc);
  }
  void DestroyControl() override { events->push_back("DestroyControl " + std::to_string(GetControlID())); }
  ~TestBlock() override { events->push_back("delete " + std::to_string(GetControlID())); }
  bool HandlesFocus() const override { return focusable && IsVisible() && IsEnabled(); }

  static std::shared_ptr<std::vector<std::string>> Shared() {
    static auto shared = std::make_shared<std::vector<std::string>>();
    return shared;
  }
  static std::vector<std::string>& PaintOrder() {
    static std::vector<std::string> order;
    return order;
  }
  std::vector<std::string> log;
  std::shared_ptr<std::vector<std::string>> events = Shared();
  bool focusable = false;

 private:
  // Into the block's own log and the log that all blocks share, in call order.
  void Log(const std::string& what) {
    log.push_back(what + std::to_string(GetControlID()));
    PaintOrder().push_back(log.back());
  }
  void Fill(ZARTrueColorDC* dc) {
    const CLR c(static_cast<unsigned char>(m_colour >> 16), static_cast<unsigned char>(m_colour >> 8),
                static_cast<unsigned char>(m_colour));
    dc->FillRect(&m_rect, c);
  }
  int m_colour = 0;
};

// A dialog that logs its standard handlers, the messages it passes on, and its copies.
class TestDialog : public ZARDialog {
 public:
  explicit TestDialog(int number, ZARWnd* parent = nullptr) : ZARDialog(parent, number) {}
  ~TestDialog() override { DestroyWindow(); }

  void OnOK() override { log.push_back("OnOK"); }
  void OnCancel() override { log.push_back("OnCancel"); }
  void OnClose() override { log.push_back("OnClose"); }
  void OnHelp() override { log.push_back("OnHelp"); }
  void OnLoad() override { log.push_back("OnLoad"); }
  void OnNew() override { log.push_back("OnNew"); }
  void OnSave() override { log.push_back("OnSave"); }
  bool ProcessZARMessage(int code, int id, void* data, bool flag) override {
    log.push_back("Message " + std::to_string(code) + " " + std::to_string(id) + " " +
                  std::to_string(reinterpret_cast<intptr_t>(data)) + (flag ? " true" : " false"));
    return true;
  }
  void DoBlit(ZARDC* dc, ZARRect* rect) override {
    blits.push_back(*rect);
    ZARDialog::DoBlit(dc, rect);
  }
  void InitDone() override { log.push_back("InitDone"); }
  void SetNumber(int number) { m_nDialogNumber = number; }

  std::vector<std::string> log;
  std::vector<ZARRect> blits;
};

// The application with zr/dialogs and the test family joined.
class DialogTest : public wndtest::WndTest {
 protected:
  const char* Resource() const override { return "zr/dialogs"; }
  void SetUp() override {
    WndTest::SetUp();
    TestBlock::Join();
    TestBlock::Shared()->clear();
  }
  // A pop-up dialog created modelessly and pumped until idle.
  std::unique_ptr<TestDialog> Open(int number, ZARWnd* parent = nullptr, int style = WS_POPUP) {
    auto dialog = std::make_unique<TestDialog>(number, parent);
    EXPECT_TRUE(dialog->Create(style)) << "dialog " << number;
    bench_.Pump();
    return dialog;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "; ") + line;
    return all;
  }
  static std::string Ids(ZARDialog& dialog) {
    std::string ids;
    for (int i = 0; i < dialog.GetControlCount(); ++i)
      ids += (ids.empty() ? "" : " ") + std::to_string(dialog.GetControlAt(i)->GetControlID());
    return ids;
  }
};

}  // namespace zar::dlgtest
