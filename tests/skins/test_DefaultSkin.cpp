// The default skin, compiled from skins/default/default.zrc into zr/default beside this
// program, loaded through the library as a host that brings no skin of its own would: every
// fixed picture number the controls and frames draw is there with the size, parts and kind
// their layout relies on, the fonts have the heights the pictures are laid out for, and the
// strings the library reads are there.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/ZARApplication.h"
#include "platform/headless/testkit/Bench.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"

namespace {

class SkinApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

enum Kind { Opaque = 0, Transparent = ZARPicture::PictureTransparent, Mask = ZARPicture::PictureMask };

struct Expected {
  int number, width, height, parts;
  Kind kind;
};

// The skin's pictures as its README documents them. Sizes the drawing code leaves open are the
// skin's choice for a 14-row font; the relations that the drawing code does fix are checked
// again one by one below, so a changed picture that still fits its painter only changes this
// table and the README.
const Expected kPictures[] = {
    // Text and auto-repeat buttons: inner face (parts: normal, hover, pressed, toggled), outer face.
    {1, 4, 19, 4, Transparent}, {2, 1, 19, 4, Transparent}, {3, 4, 19, 4, Transparent},
    {4, 4, 19, 1, Transparent}, {5, 1, 19, 1, Transparent}, {6, 4, 19, 1, Transparent},
    {75, 4, 19, 4, Transparent}, {76, 1, 19, 4, Transparent}, {77, 4, 19, 4, Transparent},
    // Slider: fill left end, fill middle, knob (normal, hover, dragging); track.
    {7, 2, 9, 3, Transparent}, {8, 1, 9, 3, Transparent}, {9, 9, 9, 3, Transparent},
    {10, 6, 13, 1, Transparent}, {11, 1, 13, 1, Transparent}, {12, 6, 13, 1, Transparent},
    // Radio button and check box.
    {13, 13, 14, 1, Transparent}, {14, 11, 11, 3, Transparent}, {15, 13, 13, 1, Transparent},
    {72, 13, 13, 1, Transparent}, {73, 9, 9, 3, Transparent}, {74, 11, 11, 1, Transparent},
    // Tabs: lower band, upper band, separator, strip ends.
    {16, 3, 6, 1, Opaque}, {17, 1, 6, 1, Opaque}, {18, 3, 6, 1, Opaque},
    {20, 5, 13, 1, Transparent}, {21, 1, 13, 1, Opaque}, {22, 5, 13, 1, Transparent},
    {23, 1, 9, 1, Transparent}, {24, 7, 14, 1, Transparent}, {25, 7, 14, 1, Transparent},
    {26, 7, 7, 1, Transparent}, {27, 7, 7, 1, Transparent}, {28, 7, 7, 1, Transparent},
    {29, 7, 7, 1, Transparent},
    // Up-down edit and combo box buttons (normal, hover, pressed).
    {31, 8, 17, 3, Transparent}, {70, 7, 13, 3, Transparent},
    // Horizontal scroll bar.
    {32, 1, 14, 1, Opaque}, {33, 16, 14, 1, Opaque}, {34, 16, 14, 1, Opaque},
    {35, 4, 7, 3, Transparent}, {36, 4, 7, 3, Transparent}, {37, 1, 7, 3, Opaque},
    {38, 14, 7, 1, Transparent}, {39, 14, 7, 1, Transparent},
    {40, 16, 14, 1, Opaque}, {41, 16, 14, 1, Opaque},
    // Vertical scroll bar.
    {42, 14, 1, 1, Opaque}, {43, 14, 16, 1, Opaque}, {44, 14, 16, 1, Opaque},
    {45, 7, 4, 3, Transparent}, {46, 7, 4, 3, Transparent}, {47, 7, 1, 3, Opaque},
    {48, 7, 14, 1, Transparent}, {49, 7, 14, 1, Transparent},
    {50, 14, 16, 1, Opaque}, {51, 14, 16, 1, Opaque},
    // Dialog bar: icons, pieces, button faces (normal, hover, pressed); the close button.
    {52, 26, 24, 1, Transparent}, {53, 26, 24, 1, Transparent}, {54, 26, 24, 1, Transparent},
    {61, 26, 24, 1, Transparent}, {62, 26, 24, 1, Transparent}, {63, 26, 24, 1, Transparent},
    {57, 28, 8, 1, Transparent}, {58, 28, 1, 1, Opaque}, {59, 28, 26, 3, Opaque},
    {60, 28, 26, 3, Opaque}, {66, 28, 4, 1, Opaque}, {67, 28, 1, 1, Opaque},
    {68, 28, 26, 1, Opaque}, {55, 18, 14, 3, Transparent}, {56, 18, 14, 5, Transparent},
    // Menu check mark, tooltip marks.
    {65, 12, 12, 1, Mask}, {136, 9, 13, 2, Mask},
    // Bump frame.
    {78, 1, 6, 1, Transparent}, {79, 6, 6, 1, Transparent}, {80, 6, 6, 1, Transparent},
    {81, 1, 1, 1, Transparent}, {82, 1, 1, 1, Transparent}, {83, 1, 6, 1, Transparent},
    {84, 6, 6, 1, Transparent}, {85, 6, 6, 1, Transparent},
    // Message box icons.
    {86, 32, 32, 1, Transparent}, {87, 32, 32, 1, Transparent}, {88, 32, 32, 1, Transparent},
    {89, 32, 32, 1, Transparent},
    // Icon buttons: state overlays (normal, hover, pressed, toggled, disabled) and frames.
    {90, 30, 26, 5, Transparent}, {91, 26, 26, 5, Transparent}, {92, 26, 26, 5, Transparent},
    {93, 30, 26, 5, Transparent}, {94, 28, 30, 5, Transparent}, {95, 28, 26, 5, Transparent},
    {96, 28, 26, 5, Transparent}, {97, 28, 30, 5, Transparent},
    {98, 35, 30, 1, Transparent}, {99, 27, 30, 1, Transparent}, {100, 30, 30, 1, Transparent},
    {101, 38, 30, 1, Transparent}, {102, 32, 35, 1, Transparent}, {103, 32, 27, 1, Transparent},
    {104, 32, 30, 1, Transparent}, {105, 32, 38, 1, Transparent},
    {106, 24, 24, 1, Transparent}, {113, 24, 24, 1, Transparent},
    // Expandable button strip and its cells (normal, hovered).
    {107, 4, 29, 1, Transparent}, {108, 9, 29, 1, Transparent}, {109, 1, 29, 1, Transparent},
    {110, 27, 24, 2, Transparent}, {111, 24, 24, 2, Transparent}, {112, 24, 24, 2, Transparent},
    // Frame and separators.
    {114, 4, 4, 1, Transparent}, {115, 4, 4, 1, Transparent}, {116, 4, 4, 1, Transparent},
    {117, 4, 4, 1, Transparent}, {118, 1, 1, 1, Transparent}, {119, 1, 1, 1, Transparent},
    {120, 1, 1, 1, Transparent}, {121, 1, 1, 1, Transparent}, {122, 4, 1, 1, Transparent},
    // Tree list connectors and icons.
    {123, 15, 15, 9, Transparent}, {124, 16, 15, 2, Transparent},
    // Status bar panes, progress bar.
    {125, 3, 22, 1, Transparent}, {126, 1, 22, 1, Transparent}, {127, 3, 22, 1, Transparent},
    {128, 4, 18, 1, Transparent}, {129, 1, 18, 1, Opaque}, {130, 4, 18, 1, Transparent},
    {131, 7, 8, 1, Transparent}, {132, 7, 8, 1, Opaque}, {133, 7, 8, 1, Transparent},
    {134, 7, 4, 1, Transparent}, {135, 7, 4, 1, Transparent},
};

class DefaultSkin : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<SkinApp>(ZARString("skin"), "zr/default"); }

  struct Size {
    int w, h, parts, flags;
  };
  static Size Of(int number) {
    ZARPicture p(number, 0);
    EXPECT_TRUE(p.IsLoaded()) << "picture " << number;
    return Size{p.GetWidth(), p.GetHeight(), p.GetNumberOfParts(), p.GetFlags()};
  }
  static int W(int n) { return Of(n).w; }
  static int H(int n) { return Of(n).h; }
  static int Parts(int n) { return Of(n).parts; }

  zar::test::Bench bench_;
  std::unique_ptr<SkinApp> app_;
};

TEST_F(DefaultSkin, EveryFixedPictureIsThereWithItsSizePartsAndKind) {
  for (const Expected& e : kPictures) {
    SCOPED_TRACE("picture " + std::to_string(e.number));
    ZARPicture first(e.number, 0);
    ASSERT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.GetWidth(), e.width);
    EXPECT_EQ(first.GetHeight(), e.height);
    EXPECT_EQ(first.GetNumberOfParts(), e.parts);
    EXPECT_EQ(first.GetFlags(), static_cast<int>(e.kind));
    // The last part a painter asks for loads; one more is not in the record.
    EXPECT_TRUE(ZARPicture(e.number, e.parts - 1).IsLoaded());
    EXPECT_FALSE(ZARPicture(e.number, e.parts).IsLoaded());
  }
}

TEST_F(DefaultSkin, NoOtherPictures) {
  std::map<int, bool> listed;
  for (const Expected& e : kPictures) listed[e.number] = true;
  for (int n = 0; n <= 140; ++n)
    EXPECT_EQ(ZARPicture(n, 0).IsLoaded(), listed.count(n) == 1) << "picture " << n;
}

// A face drawn from a left end, a stretched middle and a right end needs one height for the
// three, and the inner and outer faces of a button are drawn into the same rectangles.
TEST_F(DefaultSkin, PiecesOfOneFaceLineUp) {
  const int rows[][3] = {{1, 2, 3},       {4, 5, 6},       {75, 76, 77},    {10, 11, 12},
                         {16, 17, 18},    {20, 21, 22},    {125, 126, 127}, {128, 129, 130},
                         {131, 132, 133}, {107, 108, 109}};
  for (const auto& r : rows) {
    SCOPED_TRACE("pictures " + std::to_string(r[0]));
    EXPECT_EQ(H(r[0]), H(r[1]));
    EXPECT_EQ(H(r[0]), H(r[2]));
  }
  EXPECT_EQ(W(1), W(4));
  EXPECT_EQ(W(3), W(6));
  EXPECT_EQ(W(75), W(4));
  EXPECT_EQ(W(77), W(6));
  // Thumbs: the ends and the middle share the thumb's thickness.
  EXPECT_EQ(H(35), H(37));
  EXPECT_EQ(H(36), H(37));
  EXPECT_EQ(W(45), W(47));
  EXPECT_EQ(W(46), W(47));
  EXPECT_EQ(H(7), H(8));
  // Bump frame: each side's three pieces share the side's thickness.
  EXPECT_EQ(H(84), H(83));
  EXPECT_EQ(H(85), H(83));
  EXPECT_EQ(H(79), H(78));
  EXPECT_EQ(H(80), H(78));
  EXPECT_EQ(W(84), W(79));
  EXPECT_EQ(W(85), W(80));
}

// A vertical stretch repeats a picture's bottom row, each column in its own colour but the
// whole row with the transparency of its first pixel: a stretched piece must have one
// transparency across the row, or its clear pixels darken what lies below.
TEST_F(DefaultSkin, VerticallyStretchedPiecesHaveOneTransparencyARow) {
  for (int n : {42, 47, 58, 67, 81, 82, 118, 119}) {
    for (int part = 0; part < Parts(n); ++part) {
      ZARPicture p(n, part);
      ASSERT_TRUE(p.IsLoaded()) << n;
      const unsigned char* bottom = p.GetBits();  // rows are stored bottom-up
      for (int x = 1; x < p.GetWidth(); ++x)
        EXPECT_EQ(bottom[4 * x + 3], bottom[3]) << "picture " << n << " part " << part << " column " << x;
    }
  }
}

TEST_F(DefaultSkin, PartCountsThePaintersAskFor) {
  // Faces with one part per button state, thumbs and knobs per drag state, the dialog bar's
  // faces per state, icon-button overlays up to the disabled part, cells hovered or not.
  const std::pair<int, int> parts[] = {
      {1, 4},  {2, 4},  {3, 4},  {75, 4}, {76, 4}, {77, 4}, {35, 3}, {36, 3},  {37, 3},  {45, 3},
      {46, 3}, {47, 3}, {7, 3},  {8, 3},  {9, 3},  {73, 3}, {14, 3}, {31, 3},  {70, 3},  {59, 3},
      {60, 3}, {55, 3}, {56, 5}, {110, 2}, {111, 2}, {112, 2}, {123, 9}, {124, 2}, {136, 2}};
  for (const auto& [n, count] : parts) EXPECT_EQ(Parts(n), count) << "picture " << n;
  for (int n = 90; n <= 97; ++n) EXPECT_EQ(Parts(n), 5) << "picture " << n;
}

TEST_F(DefaultSkin, ScrollBarGeometry) {
  // Arrows are 16 pixels long (the bar starts 16 in) on a bar forced to 14 pixels.
  for (int n : {33, 34, 40, 41}) {
    EXPECT_EQ(W(n), 16) << n;
    EXPECT_EQ(H(n), 14) << n;
  }
  for (int n : {43, 44, 50, 51}) {
    EXPECT_EQ(W(n), 14) << n;
    EXPECT_EQ(H(n), 16) << n;
  }
  EXPECT_EQ(H(32), 14);
  EXPECT_EQ(W(42), 14);
  // Glyphs at (1, 4) inside the arrow; the thumb fills rows 4 to 10.
  EXPECT_LE(W(38) + 1, 16);
  EXPECT_LE(H(38) + 4, 14);
  EXPECT_LE(W(48) + 4, 14);
  EXPECT_LE(H(48) + 1, 16);
  EXPECT_EQ(H(37), 14 - 4 - 3);
  EXPECT_EQ(W(47), 14 - 4 - 3);
  // The shortest thumb (20 pixels) holds both ends.
  EXPECT_LE(W(35) + W(36), 20);
  EXPECT_LE(H(45) + H(46), 20);
}

TEST_F(DefaultSkin, SliderKnobSpansTheFill) {
  // The knob's right edge runs from 9 pixels into the fill to its end: a 9-pixel knob starts
  // at the fill's left at the minimum.
  EXPECT_EQ(W(9), 9);
  EXPECT_GE(W(10), 4);  // the fill starts 4 pixels into the track
  EXPECT_GE(W(12), 4);
}

TEST_F(DefaultSkin, CheckAndRadioPiecesFitTheirBackground) {
  EXPECT_LE(W(73) + 2, W(72));  // face at (2, 2)
  EXPECT_LE(H(73) + 2, H(72));
  EXPECT_LE(W(74) + 1, W(72));  // mark at (1, 1)
  EXPECT_LE(H(74) + 1, H(72));
  EXPECT_LE(W(14) + 1, W(13));  // face at (1, 2)
  EXPECT_LE(H(14) + 2, H(13));
  EXPECT_LE(W(15), W(13));  // dot at (0, 1)
  EXPECT_LE(H(15) + 1, H(13));
  // The label stands on the control's bottom row: a control as high as the font shows the
  // box beside its text.
  const int f = app_->GetFont(0)->GetFontHeight();
  EXPECT_LE(H(72), f);
  EXPECT_LE(H(13), f);
}

TEST_F(DefaultSkin, TabPiecesFitTheStrip) {
  // A 23-row strip: the upper band ends 8 rows above the bottom, the lower band 2 rows above
  // it, and the two meet; end pieces are 7 wide, their rail part starts at row 16.
  EXPECT_EQ(H(17), 8 - 2);
  EXPECT_LE(H(21), 23 - 2 - 8);
  for (int n = 24; n <= 29; ++n) EXPECT_EQ(W(n), 7) << n;
  EXPECT_LE(H(24), 16 - 2);
  EXPECT_LE(H(26), 23 - 16);
  EXPECT_LE(H(23), H(21));
}

TEST_F(DefaultSkin, EditButtonsFitBesideTheirField) {
  EXPECT_LE(W(31), 9);  // the up-down field leaves 9 columns for its button
  EXPECT_LE(W(70), 7);  // the combo box's text ends 7 columns before its right edge
}

TEST_F(DefaultSkin, DialogBarPiecesShareOneWidth) {
  for (int n : {57, 58, 59, 60, 66, 67, 68}) EXPECT_EQ(W(n), W(58)) << n;
  EXPECT_EQ(H(68), H(59));  // slot 0 is as high as its face
  for (int n : {52, 53, 54, 61, 62, 63}) {
    // The icon stands in the slot's bottom-right corner, one pixel above its bottom.
    EXPECT_LE(W(n), W(60)) << n;
    EXPECT_LE(H(n) + 1, H(60)) << n;
    EXPECT_LE(H(n) + 1, H(59)) << n;
  }
  // The close button sits from row 4 inside the 20-row caption bar; its plate is drawn at the
  // same rectangle as its cross.
  EXPECT_LE(4 + H(55), 20);
  EXPECT_EQ(W(56), W(55));
  EXPECT_EQ(H(56), H(55));
}

TEST_F(DefaultSkin, FramePiecesFitTheirLayout) {
  // Without a title the top edge starts 4 pixels in, where the top-left corner ends.
  EXPECT_EQ(W(114), 4);
  // Status panes: the text area is the pane inset by 4 rows at the top and bottom.
  EXPECT_GE(H(126) - 1 - 8, app_->GetFont(0)->GetFontHeight() - 1);
  // Progress bar: the segment row in 7-pixel cells 5 rows down, the fill 7 rows down.
  for (int n : {131, 132, 133, 134}) EXPECT_EQ(W(n), 7) << n;
  EXPECT_LE(W(135), 7);
  EXPECT_LE(5 + H(132), H(129));
  EXPECT_LE(7 + H(134), 5 + H(132));
  // Expandable strip: its cells stand at its top in its height.
  for (int n : {110, 111, 112}) EXPECT_LE(H(n), H(109)) << n;
  EXPECT_GE(W(110), 3);  // item 0's icon is 3 pixels into its cell
  // Icon-button overlays at their placement's offset inside the frame.
  const int offset[8][2] = {{4, 2}, {0, 2}, {0, 2}, {4, 2}, {2, 4}, {2, 0}, {2, 0}, {2, 4}};
  for (int p = 0; p < 8; ++p) {
    EXPECT_LE(offset[p][0] + W(90 + p), W(98 + p)) << "placement " << p + 1;
    EXPECT_LE(offset[p][1] + H(90 + p), H(98 + p)) << "placement " << p + 1;
  }
}

TEST_F(DefaultSkin, TreeAndMenuPiecesFitTheirRows) {
  const int f = app_->GetFont(0)->GetFontHeight();
  EXPECT_EQ(W(123), 15);  // one column per level
  EXPECT_EQ(H(123), f + 1);
  EXPECT_EQ(W(124), 16);  // the text starts 16 pixels after the icon
  EXPECT_EQ(H(124), f + 1);
  EXPECT_LE(W(65), 13);  // a menu item's text starts 13 pixels in
  EXPECT_LE(H(65) + 2, f + 4);
  EXPECT_LE(H(136), f);  // each tooltip line is the font's height
}

TEST_F(DefaultSkin, FontsHaveTheHeightsThePicturesAreLaidOutFor) {
  for (int n : {0, 1, 2}) ASSERT_NE(app_->GetFont(n), nullptr) << n;
  EXPECT_EQ(app_->GetFont(0)->GetFontHeight(), 14);
  EXPECT_EQ(app_->GetFont(1)->GetFontHeight(), 14);
  // The caption's title stands on row 17 of the 20-row caption bar, below the 6-row bevel.
  EXPECT_LE(app_->GetFont(2)->GetFontHeight(), 18 - 4);
  EXPECT_GT(app_->GetFont(0)->GetCharWidthA('M'), 0);
}

TEST_F(DefaultSkin, StringsTheLibraryReads) {
  const std::map<int, std::u16string> texts = {
      {0, u"OK"},      {1, u"Cancel"}, {2, u"Help"},     {3, u"Open"},        {4, u"New"},
      {5, u"Save"},    {6, u"Abort"},  {7, u"Retry"},    {8, u"Ignore"},      {9, u"Yes"},
      {10, u"Yes to All"}, {11, u"No"}, {12, u"No to All"}, {16, u"Close"},  {20, u"Enter"},
      {24, u"Space"},  {29, u"Left"},  {38, u"Delete"},  {40, u"Num 0"},     {57, u"Scroll Lock"},
      {60, u"Reading..."}, {61, u"Writing..."}, {80, u"Open "}};
  for (const auto& [n, text] : texts) {
    const ZARString s = app_->GetString(n);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(s))), text) << "string " << n;
  }
  for (int n = 20; n <= 57; ++n) EXPECT_GT(app_->GetString(n).GetLength(), 0) << "key name " << n;
}

// A host that keeps strings of its own includes the skin's pictures and fonts into its script:
// its set has its texts, and the skin's looks.
TEST(DefaultSkinIncluded, AHostsScriptTakesThePicturesAndFontsAndKeepsItsStrings) {
  zar::test::Bench bench;
  SkinApp app(ZARString("host"), "zr/host_over_skin");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(
                static_cast<const unsigned short*>(app.GetString(1)))),
            u"Abbrechen");
  EXPECT_GT(app.GetString(100).GetLength(), 0);
  EXPECT_EQ(app.GetString(16).GetLength(), 0);  // the skin's strings were not included
  for (const Expected& e : kPictures) {
    ZARPicture p(e.number, 0);
    EXPECT_TRUE(p.IsLoaded()) << "picture " << e.number;
    EXPECT_EQ(p.GetNumberOfParts(), e.parts) << "picture " << e.number;
  }
  EXPECT_EQ(app.GetFont(0)->GetFontHeight(), 14);
}

}  // namespace
