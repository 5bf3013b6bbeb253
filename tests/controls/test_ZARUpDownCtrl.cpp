// The up-down edit field and the up-down button: the variable step, the reading of typed values
// and the format handed to the formatter (only safe ones), bounded copies, stepping by keys,
// wheel, clicks and drags on the arrow button through the dialog's routing, buddy updates and
// their clamping, records that break the format, and the looks as a golden image.
#include "controls/ZARUpDownEditCtrl.h"

#include <cmath>
#include <string>

#include "controls/ZARCursor.h"
#include "controls/ZARSliderCtrl.h"
#include "controls/ZARUpDownButtonCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/constants.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

ZARString S(const char16_t* text) { return ZARString(reinterpret_cast<const unsigned short*>(text)); }

std::string Ascii(const ZARString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

class UpDownTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/updown"; }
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
  ZARUpDownEditCtrl* Edit(int id) {
    return dynamic_cast<ZARUpDownEditCtrl*>(dialog->GetControlFromID(id));
  }
  ZARUpDownButtonCtrl* Button(int id) {
    return dynamic_cast<ZARUpDownButtonCtrl*>(dialog->GetControlFromID(id));
  }
  std::string Text(int id) { return Ascii(dialog->GetControlFromID(id)->GetText()); }
  // The position notifications (codes 4 and 7) and actions (1) since the last call.
  std::string Notifications() {
    std::string all;
    for (const std::string& line : dialog->log)
      if (line.rfind("Message ", 0) == 0) {
        const size_t second = line.find(' ', 8);
        const size_t third = line.find(' ', second + 1);
        const std::string pair = line.substr(8, third - 8);
        if (pair[0] != '9') all += (all.empty() ? "" : "; ") + pair;
      }
    dialog->log.clear();
    return all;
  }
  // A point of the dialog in screen coordinates.
  ZARPoint Screen(int x, int y) {
    ZARRect w;
    dialog->GetWindowRect(&w);
    return ZARPoint(w.left + x, w.top + y);
  }
  // The field's arrow button, and points in its upper and lower halves (client coordinates).
  ZARRect ArrowOf(ZARUpDownEditCtrl* f) {
    ZARRect b;
    f->GetButtonRect(&b);
    return b;
  }
  void MoveTo(ZARPoint client) {
    const ZARPoint s = Screen(client.x, client.y);
    bench_.MoveTo(s.x, s.y);
  }

  std::unique_ptr<TestDialog> dialog;
  ZARUpDownEditCtrl* field = nullptr;
};

TEST_F(UpDownTest, TheVariableStepRunsOneTwoFivePerDecadeCoarserUpwards) {
  struct Case {
    float value;
    bool upward;
    float minimum;
    float step;
  } cases[] = {
      {10, true, 0.01f, 1.0f},   {10, false, 0.01f, 0.5f}, {2, true, 0.01f, 0.2f},
      {2, false, 0.01f, 0.1f},   {5, true, 0.01f, 0.5f},   {5, false, 0.01f, 0.2f},
      {250, true, 0.01f, 20.0f}, {250, false, 0.01f, 20.0f}, {-250, true, 0.01f, 10.0f},
      {10, false, 1.0f, 1.0f},   {100, true, 0.01f, 10.0f}, {100, false, 0.01f, 5.0f},
  };
  for (const Case& c : cases) {
    field->SetMinimumIncrement(c.minimum);
    EXPECT_FLOAT_EQ(field->GetBaseIncrement(c.value, c.upward), c.step)
        << c.value << (c.upward ? " up" : " down") << ", minimum " << c.minimum;
  }
  field->SetLineMagnitude(3.0f);
  EXPECT_EQ(field->GetBaseIncrement(0.0f, true), 3.0f) << "0: the line step, unbounded";
  EXPECT_EQ(field->GetBaseIncrement(INFINITY, true), 0.01f) << "no decade: the minimum";
  // Stepping with it (minimum increment 1): 250 goes to 260 up, to 220 down (snapped to 20).
  field->SetMinimumIncrement(1.0f);
  field->SetVariableIncrement(true);
  field->SetRange(0, 1000);
  field->SetPosition(250, true);
  field->IncrementLine();
  EXPECT_EQ(field->GetPosition(), 260.0f);
  field->SetPosition(250, true);
  field->DecrementLine();
  EXPECT_EQ(field->GetPosition(), 220.0f);
  field->SetPosition(250, true);
  field->IncrementPage();
  EXPECT_EQ(field->GetPosition(), 300.0f) << "a page is five variable steps";
}

TEST_F(UpDownTest, TypedValuesAreReadWithTheirExponentAndMagnitudeBounded) {
  struct Case {
    const char16_t* text;
    float value;
  } cases[] = {
      {u"1e25", 1e19f},  {u"5e-30", 5e-19f}, {u"letters", 0.0f}, {u"-3.5", -3.5f},
      {u"12abc", 12.0f}, {u"2E3", 2000.0f},  {u"nan", 0.0f},     {u"inf", 1e20f},
      {u"-inf", -1e20f}, {u"1e+9999999999999", 1e19f}, {u"3\u00e9", 3.0f}, {u" 7", 7.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(zar::updown::ParseValue(S(c.text)), c.value) << Ascii(S(c.text));
  // Only the first 99 units are read: 99 nines and then more digits is still below 1e99 + 1.
  std::u16string longText(150, u'9');
  EXPECT_FLOAT_EQ(zar::updown::ParseValue(S(longText.c_str())), 1e20f) << "cut to the bound";
  std::u16string tail = std::u16string(99, u' ') + u"5";
  EXPECT_EQ(zar::updown::ParseValue(S(tail.c_str())), 0.0f) << "the 100th unit is not read";
  // A typed value becomes the position unchecked; the buddies follow, clamped.
  ASSERT_TRUE(field->SetFocus());
  bench_.Key(VK_END);
  for (int i = 0; i < 5; ++i) bench_.Key(VK_BACK);
  dialog->log.clear();
  bench_.Type(u"-3.5");
  EXPECT_EQ(field->GetPosition(), -3.5f) << "below the minimum 0, as typed";
  EXPECT_EQ(Text(5), "-3.5") << "the text is not reformatted";
  EXPECT_EQ(dialog->GetDlgItemPosition(6), 0.0f) << "the slider clamped";
  EXPECT_EQ(dialog->GetDlgItemPosition(7), -3.5f) << "inside the buddy field's own range";
  EXPECT_EQ(Text(7), "-3.5") << "the buddy field reformats its text";
}

TEST_F(UpDownTest, OnlyFormatsOfOneFloatingConversionReachTheFormatter) {
  struct Case {
    const char16_t* format;
    bool safe;
    const char* shown;  // 12.5 formatted
  } cases[] = {
      {u"%g", true, "12.5"},
      {u"%.2f", true, "12.50"},
      {u"x = %+8.3e %%", true, "x = +1.250e+01 %"},
      {u"%lf", true, "12.500000"},
      {u"%-6.1F|", true, "12.5  |"},
      {u"%#A", true, "0X1.9P+3"},
      {u"%%%g%%", true, "%12.5%"},
      {u"%s", false, "12.5"},
      {u"%n", false, "12.5"},
      {u"%d", false, "12.5"},
      {u"%f%f", false, "12.5"},
      {u"%*f", false, "12.5"},
      {u"%.*f", false, "12.5"},
      {u"%Lf", false, "12.5"},
      {u"%hf", false, "12.5"},
      {u"%1000f", false, "12.5"},
      {u"%.1000f", false, "12.5"},
      {u"%", false, "12.5"},
      {u"100%", false, "12.5"},
      {u"no conversion", false, "12.5"},
      {u"", false, "12.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Ascii(S(c.format)));
    EXPECT_EQ(zar::updown::IsSafeFormat(S(c.format)), c.safe);
    EXPECT_EQ(Ascii(zar::updown::FormatValue(S(c.format), 12.5, 499)), c.shown);
  }
  // The shown text is cut to its bound: a wide conversion and long literal text.
  EXPECT_EQ(zar::updown::FormatValue(S(u"%999.1f"), 1.0, 499).GetLength(), 499);
  std::u16string literal(600, u'x');
  EXPECT_EQ(zar::updown::FormatValue(S((literal + u"%g").c_str()), 1.0, 499).GetLength(), 499);
  // The record's refused format (field 19: "%s%n%d") shows the position with %g.
  auto* refused = Edit(19);
  refused->SetPosition(42.25f, true);
  EXPECT_EQ(Text(19), "42.25");
  EXPECT_EQ(Ascii(refused->GetFormatSpecifier()), "%s%n%d") << "kept as stored";
}

TEST_F(UpDownTest, TheFormatSpecifierIsCopiedIntoABoundedBuffer) {
  unsigned short buffer[4] = {9, 9, 9, 9};
  field->GetFormatSpecifier(buffer, 0);
  EXPECT_EQ(buffer[0], 9u) << "a size of 0 writes nothing";
  field->GetFormatSpecifier(buffer, -5);
  EXPECT_EQ(buffer[0], 9u);
  field->GetFormatSpecifier(buffer, 3);
  EXPECT_EQ(buffer[0], '%');
  EXPECT_EQ(buffer[1], '.');
  EXPECT_EQ(buffer[2], 0u);
  EXPECT_EQ(buffer[3], 9u);
  field->SetFormatSpecifier(reinterpret_cast<const unsigned short*>(u"%.3f"));
  EXPECT_EQ(Text(5), "100.0") << "reformatted only at the next position update";
  field->SetPosition(1.0f, false);
  EXPECT_EQ(Text(5), "1.000");
}

TEST_F(UpDownTest, KeysStepThePositionTheTextAndTheBuddies) {
  ASSERT_TRUE(field->SetFocus());
  dialog->log.clear();
  bench_.Key(VK_DOWN);
  EXPECT_EQ(field->GetPosition(), 95.0f);
  EXPECT_EQ(Text(5), "95.0");
  EXPECT_EQ(dialog->GetDlgItemPosition(6), 95.0f);
  EXPECT_EQ(Text(7), "95");
  EXPECT_EQ(Notifications(), "4 5; 4 5") << "the position, then the text read back";
  bench_.Key(VK_NEXT);
  EXPECT_EQ(field->GetPosition(), 50.0f) << "Page Down from 95: down to a multiple of 25";
  bench_.Key(VK_PRIOR);
  EXPECT_EQ(field->GetPosition(), 75.0f);
  bench_.Key(VK_PRIOR);
  bench_.Key(VK_UP);
  EXPECT_EQ(field->GetPosition(), 100.0f) << "clamped at the maximum";
  EXPECT_EQ(Text(5), "100.0");
}

TEST_F(UpDownTest, AFormatWithoutDecimalsRoundsWhatTheKeysReadBackButNotTheWheel) {
  auto* whole = Edit(20);
  ASSERT_TRUE(whole->SetFocus());
  whole->SetPosition(0.0f, true);
  bench_.Key(VK_UP);
  EXPECT_EQ(Text(20), "0");
  EXPECT_EQ(whole->GetPosition(), 0.0f) << "0.4 shown as 0, read back as 0";
  bench_.Wheel(120);
  EXPECT_FLOAT_EQ(whole->GetPosition(), 0.4f);
  EXPECT_EQ(Text(20), "0");
  bench_.Wheel(120);
  EXPECT_FLOAT_EQ(whole->GetPosition(), 0.8f);
  EXPECT_EQ(Text(20), "1");
}

TEST_F(UpDownTest, AClickOnTheArrowButtonStepsOnceAtTheReleaseInItsHalf) {
  const ZARRect b = ArrowOf(field);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(b.Height(), 17);
  EXPECT_LE(b.Width(), ZARUpDownEditCtrl::kButtonRoom);
  field->SetPosition(50.0f, true);
  const ZARPoint upper((b.left + b.right) / 2, b.top + 3), lower((b.left + b.right) / 2, b.bottom - 3);
  MoveTo(upper);
  EXPECT_TRUE(field->IsOverButton());
  dialog->log.clear();
  bench_.Press();
  EXPECT_TRUE(field->IsButtonPressed());
  EXPECT_EQ(field->GetPosition(), 50.0f) << "nothing at the press";
  EXPECT_TRUE(field->HasFocus());
  bench_.Release();
  EXPECT_EQ(field->GetPosition(), 55.0f);
  EXPECT_EQ(Notifications(), "4 5; 4 5") << "the step's, then the release's";
  MoveTo(lower);
  bench_.Press();
  bench_.Release();
  EXPECT_EQ(field->GetPosition(), 50.0f) << "the lower half steps down";
  EXPECT_EQ(dialog->GetDlgItemPosition(6), 50.0f);
  // A click on the text part is the edit field's: no step.
  MoveTo(ZARPoint(30, 18));
  EXPECT_FALSE(field->IsOverButton());
  bench_.Press();
  bench_.Release();
  EXPECT_EQ(field->GetPosition(), 50.0f);
}

TEST_F(UpDownTest, ADragOnTheArrowButtonStepsByLineOrPageWhileThePointerIsHeld) {
  const ZARRect b = ArrowOf(field);
  const ZARPoint press((b.left + b.right) / 2, b.top + 8);
  field->SetPosition(50.0f, true);
  MoveTo(press);
  bench_.Press();
  dialog->log.clear();
  const int drag = GetSystemMetrics(SM_CYDRAG);
  ASSERT_LT(drag, 10);
  struct Move {
    int dy;
    float position;
    const char* notified;
  } moves[] = {
      {-12, 55.0f, "7 5"},  // the drag starts and steps a line up in one move
      {-16, 75.0f, "7 5"},  // a page
      {-10, 75.0f, ""},     // not enough; the pointer stays where it went
      {12, 70.0f, "7 5"},   // a line down
      {18, 25.0f, "7 5"},   // a page down, to a multiple of 25
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.dy);
    MoveTo(ZARPoint(press.x, press.y + m.dy));
    EXPECT_TRUE(field->IsDragging());
    EXPECT_EQ(field->GetPosition(), m.position);
    EXPECT_EQ(Notifications(), m.notified);
    ZARPoint at;
    ZARGetCursorPos(&at);
    const ZARPoint expected = m.notified[0] ? Screen(press.x, press.y) : Screen(press.x, press.y + m.dy);
    EXPECT_EQ(at.y, expected.y) << "put back to the press point after a step";
    MoveTo(press);
  }
  bench_.Release();
  EXPECT_FALSE(field->IsButtonPressed());
  EXPECT_EQ(field->GetPosition(), 25.0f) << "no step at the release of a drag";
  EXPECT_EQ(Notifications(), "4 5");
}

TEST_F(UpDownTest, TheUpDownButtonStepsItsBuddiesAlwaysClamped) {
  auto* button = Button(18);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetLineMagnitude(), 1.0f) << "the record's 5 times 0.2";
  EXPECT_EQ(button->GetPageMagnitude(), 5.0f);
  auto* buddy = Edit(19);
  // SetDlgItemPosition does not clamp the button, but its buddies are clamped all the same.
  dialog->SetDlgItemPosition(18, 2000.0f);
  EXPECT_EQ(button->GetPosition(), 2000.0f);
  EXPECT_EQ(buddy->GetPosition(), 1000.0f);
  // The field passes its clamp argument on.
  field->SetPosition(-20.0f, false);
  EXPECT_EQ(dialog->GetDlgItemPosition(7), -20.0f);
  EXPECT_EQ(dialog->GetDlgItemPosition(6), -20.0f) << "the slider unclamped too";
  // Clicks in the upper and lower halves, through the routing: a step and the button's action.
  button->SetPosition(10.0f, true);
  ZARRect r;
  button->GetControlRect(&r);
  dialog->log.clear();
  MoveTo(ZARPoint(r.left + 4, r.top + 3));
  EXPECT_TRUE(button->IsPointerOver());
  bench_.Press();
  bench_.Release();
  bench_.Pump();
  EXPECT_EQ(button->GetPosition(), 11.0f);
  EXPECT_EQ(buddy->GetPosition(), 11.0f);
  EXPECT_EQ(Text(19), "11");
  EXPECT_EQ(Notifications(), "4 18; 1 18");
  MoveTo(ZARPoint(r.left + 4, r.bottom - 3));
  bench_.Press();
  bench_.Release();
  EXPECT_EQ(button->GetPosition(), 10.0f);
  // A drag holds the dialog's capture and lets it go at the release.
  MoveTo(ZARPoint(r.left + 4, r.top + 8));
  bench_.Press();
  MoveTo(ZARPoint(r.left + 4, r.top + 8 - 16));
  EXPECT_TRUE(button->IsDragging());
  EXPECT_EQ(dialog->GetCapture(), 18);
  EXPECT_EQ(button->GetPosition(), 15.0f) << "a page up";
  bench_.Release();
  EXPECT_NE(dialog->GetCapture(), 18);
  // Keys step it when it has the focus.
  ASSERT_TRUE(button->SetFocus());
  bench_.Key(VK_UP);
  EXPECT_EQ(button->GetPosition(), 16.0f);
}

TEST_F(UpDownTest, AReplacingUpDownButtonIsNineBySeventeen) {
  auto* old = new ZARControl(dialog.get(), 60, ZARRect(100, 100, 180, 150), 0, 0, 0);
  dialog->AddControl(old);
  auto* button = new ZARUpDownButtonCtrl(old);
  ZARRect r;
  button->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(100, 100, 109, 117));
  EXPECT_EQ(dialog->GetControlFromID(60), button);
  EXPECT_EQ(button->GetPosition(), 100.0f);
  EXPECT_EQ(button->GetBuddyControlID1(), -1);
}

TEST_F(UpDownTest, RecordsThatBreakTheFormatAreRefused) {
  auto broken = Open(3);
  EXPECT_EQ(Ids(*broken), "55");
  auto* loaded = dynamic_cast<ZARUpDownEditCtrl*>(broken->GetControlFromID(55));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetFormatSpecifier().GetLength(), 0);
  EXPECT_EQ(loaded->GetPosition(), 100.0f) << "not stored in the record";
  EXPECT_EQ(loaded->GetLineMagnitude(), 5.0f) << "the field takes its steps as stored";
  loaded->SetPosition(7.0f, true);
  EXPECT_EQ(Ascii(loaded->GetText()), "7") << "an empty format shows the position with %g";
}

class UpDownLooksTest : public UpDownTest {};

TEST_F(UpDownLooksTest, FieldsAndButtonsInTheirLooksAsTheGoldenImages) {
  auto looks = Open(2);
  ZARRect w;
  looks->GetWindowRect(&w);
  auto move = [&](int x, int y) {
    // The first move may only end another control's hover: a second one reaches the target.
    bench_.MoveTo(w.left + x, w.top + y);
    bench_.MoveTo(w.left + x, w.top + y + 1);
    bench_.Pump();
  };
  auto field = [&](int id) { return dynamic_cast<ZARUpDownEditCtrl*>(looks->GetControlFromID(id)); };
  auto golden = [&](const char* name) {
    return test::CompareWithGolden(bench_.Window(looks->GetSafeHwnd()), ZAR_TEST_GOLDEN_DIR,
                                   ZAR_TEST_OUTPUT_DIR, name);
  };
  // Field 25 pressed in the lower half of its arrow button: the lower half lit as pressed.
  ZARRect b;
  field(25)->GetButtonRect(&b);
  move(b.left + 3, b.bottom - 5);
  bench_.Press();
  bench_.Pump();
  ASSERT_TRUE(field(25)->IsButtonPressed());
  EXPECT_EQ(golden("updown_pressed"), "");
  // Dragged down by a line: the pressed look of the whole button while the drag lasts.
  bench_.MoveTo(w.left + b.left + 3, w.top + b.bottom - 5 + 12);
  bench_.Pump();
  ASSERT_TRUE(field(25)->IsDragging());
  EXPECT_EQ(Ascii(field(25)->GetText()), "95") << "one line down";
  EXPECT_EQ(golden("updown_dragging"), "");
  bench_.Release();
  EXPECT_EQ(Ascii(field(25)->GetText()), "95") << "no step at the release of a drag";
  // Field 22 with the pointer over the upper half, the up-down button 32 beside the plain 31
  // and the disabled 33, field 23 disabled, 24 without a button.
  field(22)->GetButtonRect(&b);
  move(b.left + 3, b.top + 2);
  ASSERT_TRUE(field(22)->IsOverButton());
  EXPECT_EQ(golden("updown_looks"), "");
  // The up-down button's own hover.
  ZARRect r;
  looks->GetControlFromID(32)->GetControlRect(&r);
  move(r.left + 4, r.bottom - 5);
  auto* button = dynamic_cast<ZARUpDownButtonCtrl*>(looks->GetControlFromID(32));
  ASSERT_TRUE(button->IsPointerOver());
  EXPECT_EQ(golden("updown_button_hover"), "");
}

}  // namespace
}  // namespace zar::dlgtest
