// The library's message box on the default skin: each button set with its buttons, texts and
// places, its default and cancel answers and each button's answer; the icons; the keyboard's
// answers; the size for short, long and multi-line texts and for an icon that leaves no room;
// the pointer's cursor around the box; the probe of its command handler; and a golden image of
// each kind of box.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ZARCursor.h"
#include "platform/headless/testkit/Png.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARFont.h"
#include "tests/window/MessageBoxTestSupport.h"
#include "tests/window/WndTestSupport.h"

namespace zar::msgtest {
namespace {

using wndtest::W;
using Box = ZARMessageBoxDlg;

constexpr int kEnter = 13, kEscape = 27, kSpace = 32;

class MessageBoxTest : public wndtest::WndTest {
 protected:
  const char* Resource() const override { return "zr/msgbox"; }
  void SetUp() override {
    WndTest::SetUp();
    answerer_ = std::make_unique<BoxAnswerer>(bench_.driver());
  }
  void TearDown() override {
    answerer_.reset();
    WndTest::TearDown();
  }
  // Shows a box over no owner with the answer given; its result.
  int Show(const char16_t* text, unsigned type, BoxAnswerer::Answer answer,
           const char16_t* caption = u"Box") {
    answerer_->Then(std::move(answer));
    return ZARMessageBox(nullptr, W(text), W(caption), type);
  }
  const ShownBox& Last() const { return answerer_->boxes.back(); }
  int TextWidth(const std::u16string& text) {
    return app().GetFont(0)->GetStringWidth(W(text.c_str()));
  }
  int FontHeight() { return app().GetFont(0)->GetFontHeight(); }
  // A dialog makes its sides even.
  static int Even(int side) { return (side + 1) & ~1; }
  static int ScreenWidth() { return ::GetSystemMetrics(SM_CXFULLSCREEN); }
  static int ScreenHeight() { return ::GetSystemMetrics(SM_CYFULLSCREEN); }

  std::unique_ptr<BoxAnswerer> answerer_;
};

struct SetCase {
  unsigned set;
  const char* buttons;
  std::vector<std::u16string> texts;
  int enter;   // OnOK without a button
  int escape;  // OnCancel
};

const SetCase kSetCases[] = {
    {0, "102", {u"OK"}, 1, 1},
    {1, "102 103", {u"OK", u"Cancel"}, 1, 2},
    {2, "104 105 106", {u"Abort", u"Retry", u"Ignore"}, 3, 5},
    {3, "107 108 103", {u"Yes", u"No", u"Cancel"}, 6, 2},
    {4, "107 108", {u"Yes", u"No"}, 6, 7},
    {5, "105 103", {u"Retry", u"Cancel"}, 4, 2},
    {6, "107 111 108 103", {u"Yes", u"Yes to All", u"No", u"Cancel"}, 6, 2},
    {7, "107 111 108 112 103", {u"Yes", u"Yes to All", u"No", u"No to All", u"Cancel"}, 6, 2},
    {8, "107 111 103", {u"Yes", u"Yes to All", u"Cancel"}, 6, 2},
    {9, "108 112 103", {u"No", u"No to All", u"Cancel"}, 7, 2},
    {10, "107 111 108", {u"Yes", u"Yes to All", u"No"}, 6, 7},
    {11, "107 111 108 112", {u"Yes", u"Yes to All", u"No", u"No to All"}, 6, 7},
    {12, "102", {u"OK"}, 0, 1},
    {13, "102", {u"OK"}, 0, 1},
    {14, "102", {u"OK"}, 0, 1},
    {15, "102", {u"OK"}, 0, 1},
};

// Every set: its buttons left to right with the skin's texts, 60 x 19, 72 apart, the last one
// 8 pixels from the right edge and the row 8 from the bottom; Enter gives the default answer,
// Escape the cancel answer, each button its identifier - 101.
TEST_F(MessageBoxTest, EachButtonSetHasItsButtonsAndAnswers) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    EXPECT_EQ(Show(u"Question", c.set, {BoxAnswerer::Key(kEnter)}), c.enter);
    const ShownBox box = Last();
    EXPECT_EQ(box.ButtonIds(), c.buttons);
    const int w = box.window.Width(), h = box.window.Height();
    std::vector<int> ids;
    for (const ShownBox::Control& control : box.controls)
      if (control.id >= Box::IdOKButton) ids.push_back(control.id);
    ASSERT_EQ(ids.size(), c.texts.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      const ShownBox::Control* button = box.Find(ids[i]);
      EXPECT_EQ(button->text, c.texts[i]);
      const int right = w - 8 - static_cast<int>(ids.size() - 1 - i) * 72;
      EXPECT_EQ(button->rect, ZARRect(right - 60, h - 27, right, h - 8)) << ids[i];
    }
    EXPECT_EQ(Show(u"Question", c.set, {BoxAnswerer::Key(kEscape)}), c.escape);
    for (int id : ids)
      EXPECT_EQ(Show(u"Question", c.set, BoxAnswerer::Click(id)), id - 101) << "button " << id;
  }
}

TEST_F(MessageBoxTest, TheIconBitsChooseThePictureBesideTheText) {
  struct Case {
    unsigned type;
    int icon;
  };
  const Case cases[] = {{0x10, 89}, {0x20, 88}, {0x30, 86}, {0x40, 87},
                        {0x00, -1}, {0x50, -1}, {0x80, -1}, {0xF0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Show(u"Text", c.type, {BoxAnswerer::Key(kEnter)});
    const ShownBox& box = Last();
    EXPECT_EQ(box.icon, c.icon);
    const ShownBox::Control* icon = box.Find(Box::IdIcon);
    const ShownBox::Control* text = box.Find(Box::IdText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"Text");
    const int w = box.window.Width(), h = box.window.Height();
    if (c.icon < 0) {
      EXPECT_EQ(icon, nullptr);
      EXPECT_EQ(text->rect, ZARRect(20, 42, w - 12, h - 35));
    } else {
      ASSERT_NE(icon, nullptr);
      // The skin's icons are 32 x 32.
      EXPECT_EQ(icon->rect, ZARRect(16, 42, 48, 74));
      EXPECT_EQ(text->rect, ZARRect(60, 42, w - 12, h - 35));
    }
  }
}

// The keys of the boxes' own: letters name buttons the box has, Space is the default answer;
// a letter without its button is the dialog's (it beeps in a modal dialog) and the box stays.
TEST_F(MessageBoxTest, KeysAnswerWithTheButtonTheyName) {
  struct Case {
    unsigned type;
    std::vector<int> keys;
    int result;
  };
  const Case cases[] = {
      {0x24, {'N'}, 7},      {0x24, {'Y'}, 6},       {0x24, {kEnter}, 6},
      {0x24, {kEscape}, 7},  {0x24, {kSpace}, 6},    {2, {kEscape}, 5},
      {2, {'A'}, 3},         {2, {'R'}, 4},          {2, {'I'}, 5},
      {0, {kSpace}, 1},      {0, {kEnter}, 1},       {0, {'O'}, 1},
      {0, {kEscape}, 1},     {1, {'C'}, 2},          {1, {'O'}, 1},
      {5, {'R'}, 4},         {5, {'C'}, 2},          {3, {'C'}, 2},
      {7, {'A'}, 10},        {9, {'A'}, 11},         {9, {'N'}, 7},
      {8, {'Y'}, 6},         {8, {'N', 'Y'}, 6},  // N: no such button here
      {8, {'A'}, 10},
      {11, {'N'}, 7},        {4, {'Z', 'C', kEscape}, 7},
      {12, {'O'}, 1},        {12, {kEnter}, 0},      {12, {kSpace}, 0},
      {13, {kEscape}, 1},    {6, {0x61, 'Y'}, 6},  // 0x61 is the number pad's 1, no letter
  };
  for (const Case& c : cases) {
    std::string keys;
    BoxAnswerer::Answer answer;
    for (int key : c.keys) {
      keys += std::to_string(key) + " ";
      answer.push_back(BoxAnswerer::Key(key));
      answer.push_back(nullptr);
    }
    SCOPED_TRACE("type " + std::to_string(c.type) + " keys " + keys);
    const int beeps = bench_.driver().beeps();
    EXPECT_EQ(Show(u"Keys", c.type, answer), c.result);
    const int unnamed = c.keys.size() > 1 ? static_cast<int>(c.keys.size()) - 1 : 0;
    EXPECT_EQ(bench_.driver().beeps() - beeps, unnamed) << "each key left to the dialog beeps";
  }
}

// Sizes: the narrowest box holds its button row; a wider text widens it by its margins; a text
// of half the screen or more makes it half the screen wide; the height is the text's lines
// (per line-feed piece) times the font's height plus 79, at least 120 and at most the screen's
// height - 16; the box is centred.
TEST_F(MessageBoxTest, TheBoxIsSizedForItsTextAndCentred) {
  const std::u16string wide(50, u'w');
  const int wideWidth = TextWidth(wide);
  ASSERT_GT(wideWidth, 364) << "a text wider than every button row";
  const std::u16string pieces = u"First line\nsecond\n" + wide;
  const std::u16string huge(6000, u'm');
  struct Case {
    const char* what;
    std::u16string text;
    unsigned type;
    int width;
    int height;
  };
  const int h = FontHeight();
  const Case cases[] = {
      {"short, one button", u"Hi", 0, 220, 120},
      {"short, five buttons", u"Hi", 7, 364, 120},
      {"short, four buttons", u"Hi", 6, 292, 120},
      {"short, set 11", u"Hi", 11, 292, 120},
      {"short with an icon", u"Hi", 0x10, 220, 120},
      {"wider than the row", wide, 0, wideWidth + 24, 120},
      {"wider, with the icon's width", wide, 0x40, wideWidth + 32 + 24, 120},
      // Each piece between line feeds counts its lines, one each here.
      {"three pieces", pieces, 0, TextWidth(pieces) + 24, 3 * h + 79},
      {"half the screen at most", huge, 0, ScreenWidth() / 2, ScreenHeight() - 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.text.c_str(), c.type, {BoxAnswerer::Key(kEnter)});
    const ShownBox& box = Last();
    EXPECT_EQ(box.window.Width(), Even(c.width));
    EXPECT_EQ(box.window.Height(), Even(c.height));
    EXPECT_EQ(box.window.left, (ScreenWidth() - c.width) / 2);
    EXPECT_EQ(box.window.top, (ScreenHeight() - c.height) / 2);
  }
}

TEST_F(MessageBoxTest, TheBoxShowsTheCaptionAndItsOwner) {
  wndtest::ProbeWnd owner;
  ASSERT_TRUE(owner.CreateTop(ZARRect(0, 0, 400, 300), "owner"));
  answerer_->ThenKey(kEnter);
  EXPECT_EQ(ZARMessageBox(&owner, W(u"Saved."), W(u"Editor"), MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(Last().caption, u"Editor");
  EXPECT_EQ(Last().owner, owner.GetSafeHwnd());
  EXPECT_TRUE(owner.IsWindowEnabled()) << "enabled again when the box is gone";
  // Null texts are empty.
  answerer_->ThenKey(kEnter);
  EXPECT_EQ(ZARMessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);
  EXPECT_EQ(Last().text, u"");
  EXPECT_EQ(Last().caption, u"");
  EXPECT_TRUE(bench_.driver().messageBoxes().empty()) << "never the platform's box";
}

// The pointer shows the arrow while the box is up and its previous cursor afterwards.
TEST_F(MessageBoxTest, TheArrowCursorIsShownWhileTheBoxIsUp) {
  ZARSetCursor(2);  // the text beam
  int during = -1;
  answerer_->Then({[&](Box&) { during = ZARSetCursor(1); }, BoxAnswerer::Key(kEnter)});
  ZARMessageBox(nullptr, W(u"Cursor"), W(u"Box"), MB_OK);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(ZARSetCursor(2), 2) << "the text beam again";
}

// A probe asks whether the box handles a message and never runs it.
TEST_F(MessageBoxTest, TheProbeAnswersForTheButtonsWithoutActing) {
  int result = 0;
  Box box(nullptr, W(u"Probe"), W(u"Box"), MB_YESNO, &result);
  for (int id = Box::IdOKButton; id <= Box::IdNoToAllButton; ++id) {
    EXPECT_TRUE(box.ProcessZARMessage(ZARMessageMapHelper::kAction, id, nullptr, false)) << id;
    EXPECT_FALSE(box.ProcessZARMessage(ZARMessageMapHelper::kCommand, id, nullptr, false)) << id;
  }
  EXPECT_FALSE(box.ProcessZARMessage(ZARMessageMapHelper::kAction, Box::IdText, nullptr, false));
  EXPECT_FALSE(box.ProcessZARMessage(ZARMessageMapHelper::kAction, 113, nullptr, false));
  EXPECT_EQ(result, 0) << "no answer was stored";
  // The real click stores its answer (and is not handled, as the routing expects).
  EXPECT_FALSE(box.ProcessZARMessage(ZARMessageMapHelper::kAction, Box::IdNoButton, nullptr, true));
  EXPECT_EQ(result, IDNO);
}

// Golden images of each kind: the four icons and none, one to five buttons, one and several
// lines.
TEST_F(MessageBoxTest, GoldenImagesOfEachKind) {
  struct Case {
    const char* name;
    const char16_t* text;
    unsigned type;
  };
  const Case cases[] = {
      {"msgbox_error_ok", u"The file could not be saved.", MB_ICONERROR | MB_OK},
      {"msgbox_question_yesno", u"Do you want to save the changes?", MB_ICONQUESTION | MB_YESNO},
      {"msgbox_warning_abort_retry_ignore",
       u"The disk is full.\nFree some space and retry, or ignore it and go on.",
       MB_ICONEXCLAMATION | MB_ABORTRETRYIGNORE},
      {"msgbox_information_okcancel", u"The copy is finished.", MB_ICONINFORMATION | MB_OKCANCEL},
      {"msgbox_plain_five_buttons",
       u"Replace the file \"notes.txt\"? A file of that name already exists in the folder "
       u"where the copy goes.",
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.text, c.type, {BoxAnswerer::Key(kEnter)}, u"Golden");
    EXPECT_EQ(test::CompareWithGolden(Last().image, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                      c.name),
              "");
  }
}

class WideIconTest : public MessageBoxTest {
 protected:
  const char* Resource() const override { return "zr/msgbox_wide_icon"; }
};

// An icon of 200 pixels beside a short text would leave a line width of (the text's width +
// 224) - 12 - 228, less than one pixel: the box grows until the text has its width (up to 64
// pixels) beside the icon, and answers. A longer text already has room, as the box is as wide
// as the icon and the text.
TEST_F(WideIconTest, AnIconThatLeavesNoRoomForTextStillShowsTheText) {
  const std::u16string texts[] = {u"x", u"Too wide", u"The file was damaged while it was copied."};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(Show(text.c_str(), MB_ICONERROR | MB_OKCANCEL, {BoxAnswerer::Key(kEscape)}),
              IDCANCEL);
    const ShownBox& box = Last();
    const ShownBox::Control* icon = box.Find(Box::IdIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->rect, ZARRect(16, 42, 216, 74));
    const ShownBox::Control* label = box.Find(Box::IdText);
    ASSERT_NE(label, nullptr);
    const int w = TextWidth(text);
    EXPECT_EQ(label->rect.left, 20 + 200 + 8);
    EXPECT_GE(label->rect.Width(), std::min(w + 1, 64)) << "room for the text";
    EXPECT_EQ(box.window.Width(), Even(std::max(w + 200 + 24, 228 + 12 + std::min(w + 1, 64))));
    EXPECT_GE(box.window.Height(), 120);
    EXPECT_LE(box.window.Height(), ScreenHeight() - 16);
    EXPECT_EQ(box.ButtonIds(), "102 103");
  }
}

}  // namespace
}  // namespace zar::msgtest
