// The skin generator's drawing: shapes whose edges lie on whole pixels come out crisp (full or
// no coverage, nothing in between), curved edges are anti-aliased, a border drawn inside an
// outline is exactly its width, and colours compose as source-over with straight alpha.
#include <gtest/gtest.h>

#include "tools/skingen/Canvas.h"
#include "tools/skingen/Skin.h"

namespace {

using namespace zar::skingen;

float Alpha(const Canvas& c, int x, int y) { return c.at(x, y).a; }

TEST(SkinCanvas, EdgesOnWholePixelsAreCrisp) {
  Canvas c(8, 6);
  c.Fill(RoundRect(2, 1, 6, 5, 0), Rgb(255, 0, 0));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
      EXPECT_FLOAT_EQ(Alpha(c, x, y), inside ? 1.0f : 0.0f) << x << "," << y;
    }
}

TEST(SkinCanvas, ABorderInsideAnOutlineIsItsWidth) {
  Canvas c(7, 7);
  c.Fill(Inner(RoundRect(0, 0, 7, 7, 0), 1), Rgb(0, 0, 0));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool edge = x == 0 || y == 0 || x == 6 || y == 6;
      EXPECT_FLOAT_EQ(Alpha(c, x, y), edge ? 1.0f : 0.0f) << x << "," << y;
    }
}

TEST(SkinCanvas, CurvedEdgesAreAntiAliased) {
  // A circle of radius 4 on a 10 x 10 canvas: its centre is covered, the far corner is not,
  // and a pixel on the rim is partly covered.
  Canvas c(10, 10);
  c.Fill(Circle(5, 5, 4), Rgb(0, 0, 255));
  EXPECT_FLOAT_EQ(Alpha(c, 4, 4), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(c, 0, 0), 0.0f);
  const float rim = Alpha(c, 2, 2);  // centre (2.5, 2.5) lies 3.54 from (5, 5)
  EXPECT_GT(rim, 0.0f);
  EXPECT_LT(rim, 1.0f);
}

TEST(SkinCanvas, SourceOverWithStraightAlpha) {
  Canvas c(2, 1);
  c.Blend(0, 0, Rgb(0, 0, 0));                    // opaque black
  c.Blend(0, 0, Rgb(255, 255, 255, 0.5f));        // half white over it: opaque mid grey
  EXPECT_FLOAT_EQ(c.at(0, 0).a, 1.0f);
  EXPECT_NEAR(c.at(0, 0).r, 0.5f, 1e-6);
  c.Blend(1, 0, Rgb(255, 255, 255, 0.5f));        // over nothing: white at half alpha
  EXPECT_FLOAT_EQ(c.at(1, 0).a, 0.5f);
  EXPECT_FLOAT_EQ(c.at(1, 0).r, 1.0f);
  c.Blend(1, 0, Rgb(255, 255, 255, 0.5f), 0.0f);  // no coverage changes nothing
  EXPECT_FLOAT_EQ(c.at(1, 0).a, 0.5f);
}

TEST(SkinCanvas, TransposedAndCutPiecesKeepTheirPixels) {
  Canvas c(3, 2);
  c.at(2, 1) = Rgb(10, 20, 30);
  const Canvas right = c.Columns(2, 3), bottom = c.Rows(1, 2);
  EXPECT_EQ(right.width(), 1);
  EXPECT_EQ(right.height(), 2);
  EXPECT_FLOAT_EQ(right.at(0, 1).g, 20 / 255.0f);
  EXPECT_FLOAT_EQ(bottom.at(2, 0).b, 30 / 255.0f);
  const Canvas stacked = Stack({right, right});
  EXPECT_EQ(stacked.height(), 4);
  EXPECT_FLOAT_EQ(stacked.at(0, 3).g, 20 / 255.0f);
  EXPECT_TRUE(right.HasTransparency());
}

TEST(SkinCanvas, TheSkinBuildsEveryPictureOnce) {
  const std::vector<SkinPicture> pictures = BuildSkin();
  ASSERT_FALSE(pictures.empty());
  for (size_t i = 1; i < pictures.size(); ++i) EXPECT_LT(pictures[i - 1].number, pictures[i].number);
  for (const SkinPicture& p : pictures) {
    EXPECT_EQ(p.image.height() % p.parts, 0) << p.number;
    EXPECT_FALSE(p.file.empty()) << p.number;
    EXPECT_FALSE(p.use.empty()) << p.number;
  }
}

}  // namespace
