// Pictures, frames, bump frames and separators, and the records of every passive kind: the
// classes the factory makes from type codes 2 to 7 and 28, the background controls, a click on a
// picture, the frame's title row, records the library has nothing for (they load and draw
// nothing), and the look of every kind in its plain and disabled looks as a golden.
#include <vector>

#include "controls/ZARFrameCtrl.h"
#include "controls/ZARGroupCtrl.h"
#include "controls/ZARLabelCtrl.h"
#include "controls/ZARPictureCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "tests/controls/PassiveTestSupport.h"

namespace zar::dlgtest {
namespace {

using PassiveControls = PassiveTest;

TEST_F(PassiveControls, TheFactoryMakesEachKindFromItsTypeCode) {
  auto dialog = Open(1);
  struct Case {
    int id;
    bool (*is)(ZARControl*);
    bool background;
  } cases[] = {
      {1, [](ZARControl* c) { return dynamic_cast<ZARLabelCtrl*>(c) != nullptr; }, false},
      {10, [](ZARControl* c) { return dynamic_cast<ZARFrameCtrl*>(c) != nullptr; }, false},
      {14, [](ZARControl* c) { return dynamic_cast<ZARBumpFrameCtrl*>(c) != nullptr; }, true},
      {20, [](ZARControl* c) { return dynamic_cast<ZARVSeparatorCtrl*>(c) != nullptr; }, false},
      {17, [](ZARControl* c) { return dynamic_cast<ZARHSeparatorCtrl*>(c) != nullptr; }, false},
      {15, [](ZARControl* c) { return dynamic_cast<ZARPictureCtrl*>(c) != nullptr; }, true},
      {30, [](ZARControl* c) { return dynamic_cast<ZARGroupCtrl*>(c) != nullptr; }, false},
  };
  for (const Case& c : cases) {
    ZARControl* control = dialog->GetControlFromID(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_TRUE(c.is(control)) << c.id;
    EXPECT_EQ((control->GetFlags() & ZARControl::StyleBackground) != 0, c.background) << c.id;
    EXPECT_FALSE(control->HandlesFocus()) << c.id;
  }
  EXPECT_EQ(Get<ZARPictureCtrl>(*dialog, 15)->GetPictureID(), 61);
}

TEST_F(PassiveControls, EveryKindLooksAsTheGolden) {
  auto dialog = Open(1);
  const core::Image image = bench_.Window(dialog->GetSafeHwnd());
  EXPECT_EQ(test::CompareWithGolden(image, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "passive_controls"),
            "");
}

TEST_F(PassiveControls, APictureFromTheResourceIsDrawnByTheBackgroundAndOneBuiltByTheProgramByItself) {
  auto dialog = Open(2);
  const ZARRect spot(120, 60, 146, 84);
  const unsigned before = Pixel(*dialog, 133, 72);
  // Built by the program: not part of the background; its own paint draws it.
  auto* own = new ZARPictureCtrl(dialog.get(), 70, spot, 61);
  dialog->AddControl(own);
  EXPECT_EQ(own->GetFlags() & ZARControl::StyleBackground, 0);
  ZARTrueColorDC dc(dialog.get());
  dialog->EraseBackground(&dc, &spot);
  EXPECT_EQ(Pixel(*dialog, 133, 72), before) << "the background alone has no picture";
  Paint(*dialog);
  const unsigned drawn = Pixel(*dialog, 133, 72);
  EXPECT_NE(drawn, before);
  // Part of the background: restoring the background brings the picture back.
  dialog->AddControlToBackground(own);
  dialog->EraseBackground(&dc, &spot);
  EXPECT_EQ(Pixel(*dialog, 133, 72), drawn);
  // A change of the picture repaints it.
  own->ChangePicture(-1);
  EXPECT_EQ(own->ShouldRedraw(), 1);
  Paint(*dialog);
  EXPECT_EQ(Pixel(*dialog, 133, 72), before) << "no picture -1: only the background";
}

TEST_F(PassiveControls, RestoringThePartOfTheBackgroundUnderAPictureAndABumpFrameRedrawsTheirPieces) {
  auto dialog = Open(1);
  // Clips that cut the bump frame's corners and edges and the picture inside it at odd places.
  // (The gradation under them may come out one step apart, as its blend starts at the clip.)
  auto Near = [](unsigned a, unsigned b) {
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  };
  for (const ZARRect& clip : {ZARRect(6, 165, 40, 200), ZARRect(30, 190, 37, 241),
                              ZARRect(140, 230, 160, 250), ZARRect(13, 173, 14, 174)}) {
    // The clip and what lies around it: restoring the clip must not draw outside it either.
    const ZARRect around(clip.left - 6 < 6 ? 6 : clip.left - 6, clip.top - 6, clip.right + 6,
                         clip.bottom + 6);
    std::vector<unsigned> before;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x) before.push_back(Pixel(*dialog, x, y));
    ZARTrueColorDC dc(dialog.get());
    dc.FillRect(&clip, CLR(255, 0, 255));
    dialog->EraseBackground(&dc, &clip);
    size_t i = 0;
    int differ = 0;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x) differ += !Near(Pixel(*dialog, x, y), before[i++]);
    EXPECT_EQ(differ, 0) << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
  }
}

TEST_F(PassiveControls, AClickOnAPictureSendsNotificationOneWithItsIdentifier) {
  auto dialog = Open(1);
  auto* picture = Get<ZARPictureCtrl>(*dialog, 15);
  ASSERT_NE(picture, nullptr);
  dialog->log.clear();
  EXPECT_TRUE(picture->OnLButtonDown(0, ZARPoint(30, 190)));
  EXPECT_EQ(Joined(dialog->log), "Message 1 15 0 true");
}

TEST_F(PassiveControls, AFramesTopEdgeRunsThroughItsTitleOrAlongItsTop) {
  auto dialog = Open(2);
  const int titleRow = 60 + 14 / 2;
  struct Case {
    const char16_t* title;
    int edgeRow;
  } cases[] = {{u"", 60}, {u"Title", titleRow}};
  for (const Case& c : cases) {
    auto* frame = new ZARFrameCtrl(dialog.get(), 80, ZARRect(100, 60, 190, 110), 0, 0);
    dialog->AddControl(frame);
    frame->SetText(W(c.title));
    ZARTrueColorDC dc(dialog.get());
    const ZARRect whole(100, 60, 190, 110);
    dialog->EraseBackground(&dc, &whole);
    const unsigned background = Pixel(*dialog, 170, 60);
    Paint(*dialog);
    // Right of any title the top edge is drawn in its row and nowhere above it.
    EXPECT_NE(Pixel(*dialog, 170, c.edgeRow), Pixel(*dialog, 170, c.edgeRow + 2)) << c.edgeRow;
    if (c.edgeRow > 60) {
      EXPECT_EQ(Pixel(*dialog, 170, 60), background);
    }
    dialog->RemoveControl(frame);
    delete frame;
  }
}

TEST_F(PassiveControls, ACentredTitleStartsHalfTheRemainingWidthIn) {
  auto dialog = Open(2);
  auto* frame = new ZARFrameCtrl(dialog.get(), 80, ZARRect(100, 60, 190, 110), 0, 1);
  dialog->AddControl(frame);
  frame->SetText(W(u"Mid"));
  Paint(*dialog);
  const int t = frame->GetFont()->GetStringWidth(W(u"Mid"));
  const int x = 100 + (90 - t) / 2;
  int first = -1;
  for (int col = 100; col < 190 && first < 0; ++col)
    for (int y = 60; y < 74 && first < 0; ++y)
      if ((Pixel(*dialog, col, y) >> 16) < 100) first = col;
  EXPECT_GE(first, x);
  EXPECT_LT(first, x + 3) << "the first ink of the title stands at its pen position";
}

TEST_F(PassiveControls, SeparatorsDrawTheirRuleWhereTheLayoutPutsIt) {
  auto dialog = Open(2);
  // The rules are a translucent dark line on the light gradation: a pixel is drawn when it is
  // clearly darker than its neighbour (the gradation itself changes by a step at most).
  auto darker = [&](int x, int y, int nx, int ny) {
    return static_cast<int>(Pixel(*dialog, nx, ny) >> 16) - static_cast<int>(Pixel(*dialog, x, y) >> 16) > 8;
  };
  // Untitled horizontal rule on the top row: a 3-pixel stub, one column of background, the rest.
  auto* rule = new ZARHSeparatorCtrl(dialog.get(), 80, ZARRect(100, 90, 190, 94), 0, 0);
  dialog->AddControl(rule);
  Paint(*dialog);
  std::string top;
  for (int x = 100; x < 110; ++x) top += darker(x, 90, x, 91) ? '#' : '.';
  EXPECT_EQ(top, "###.######");
  // Titled: the rule runs through the middle of the font's height, right of the title.
  auto* titled = new ZARHSeparatorCtrl(dialog.get(), 82, ZARRect(100, 96, 190, 110), 0, 0);
  dialog->AddControl(titled);
  titled->SetText(W(u"T"));
  Paint(*dialog);
  EXPECT_TRUE(darker(180, 96 + 7, 180, 96 + 8));
  EXPECT_FALSE(darker(180, 96, 180, 97));
  // The vertical rule is the left column of its rectangle, top to bottom.
  auto* bar = new ZARVSeparatorCtrl(dialog.get(), 81, ZARRect(60, 80, 64, 110), 0, 0);
  dialog->AddControl(bar);
  Paint(*dialog);
  for (int y : {80, 95, 109}) {
    EXPECT_TRUE(darker(60, y, 61, y)) << y;
    EXPECT_FALSE(darker(61, y, 62, y)) << y;
  }
}

TEST_F(PassiveControls, RecordsWithNothingToDrawLoadAndDrawNothing) {
  auto dialog = Open(3);
  // The label without its colour bytes (70), the label with a text beyond the limit (71), the
  // group with a negative count (72) and the controls whose rectangles reach beyond the
  // coordinates a record may hold (80 to 85) are refused; so is the group nested 33 deep, and
  // with it the rest of its nesting. Everything else is there.
  std::string expected = "60 61 62 63 64 65 66 67 68";
  for (int id = 200; id < 232; ++id) expected += " " + std::to_string(id);
  expected += " 99";
  EXPECT_EQ(Ids(*dialog), expected);
  EXPECT_EQ(Get<ZARGroupCtrl>(*dialog, 66)->GetMemberCount(), 1) << "the members that are there";
  EXPECT_EQ(Get<ZARGroupCtrl>(*dialog, 68)->GetMemberCount(), 0);
  EXPECT_EQ(Get<ZARGroupCtrl>(*dialog, 231)->GetMemberCount(), 0);
  EXPECT_EQ(Get<ZARGroupCtrl>(*dialog, 230)->GetMemberCount(), 1);
  EXPECT_EQ(dialog->GetControlFromID(61)->GetTextAlign(), 0);
  // Nothing of the controls without a font or a picture reached the buffer.
  for (const ZARRect& r : {ZARRect(10, 10, 90, 24), ZARRect(10, 50, 80, 80)})
    EXPECT_EQ(Ink(*dialog, r), 0);
  // They paint again without harm.
  dialog->PaintDialog();
  EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(PassiveControls, AGroupNestedToTheBoundIsReadWhole) {
  auto dialog = Open(3);
  // Groups 200 to 231 are 32 levels: each holds the next.
  for (int id = 200; id < 231; ++id) {
    auto* group = Get<ZARGroupCtrl>(*dialog, id);
    ASSERT_NE(group, nullptr) << id;
    EXPECT_EQ(group->GetMember(0).control, dialog->GetControlFromID(id + 1)) << id;
  }
  EXPECT_EQ(ZARGroupCtrl::kMaxNesting, 32);
}

}  // namespace
}  // namespace zar::dlgtest
