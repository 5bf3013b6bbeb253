// Golden images of the picture operations, drawn from the fixture set's pictures (PNGs compiled
// by zarrc) over a background that shows what transparency lets through: the copy in its three
// looks, the extrusions, global opacity, additive pictures and the mask fill.
#include <gtest/gtest.h>

#include "render/PictureDraw.h"
#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

using rendertest::Golden;
using Type = ZARTrueColorDC::ECopyPictureType;

constexpr Type kLooks[] = {ZARTrueColorDC::CopyNormal, ZARTrueColorDC::CopyHighlighted,
                           ZARTrueColorDC::CopyDisabled};

// A checkerboard of 4-pixel squares over a left-to-right colour ramp, written pixel by pixel
// so that the images depend on the picture operations alone.
void PaintBackground(ZARTrueColorDC& dc) {
  for (int y = 0; y < dc.GetHeight(); ++y)
    for (int x = 0; x < dc.GetWidth(); ++x) {
      const uint32_t ramp = static_cast<uint32_t>(x * 255 / std::max(1, dc.GetWidth() - 1));
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      const uint32_t shade = dark ? 60 : 110;
      Put(dc, x, y, Px(0, (shade + ramp) / 2, shade, (shade + 255 - ramp) / 2));
    }
}

using PictureGolden = PictureTest;

TEST_F(PictureGolden, CopyInTheThreeLooks) {
  // Rows: the plain picture, the transparent one; columns: normal, highlighted, disabled.
  GuardedSurface s(66, 44);
  PaintBackground(s.dc());
  ZARPicture opaque(0, 0), glass(1, 0);
  ASSERT_TRUE(opaque.IsLoaded() && glass.IsLoaded());
  for (int i = 0; i < 3; ++i) {
    const ZARRect top(2 + 22 * i + 2, 6, 2 + 22 * i + 2 + 12, 14);
    render::CopyPicture(s.dc(), &opaque, &top, kLooks[i]);
    const ZARRect bottom(2 + 22 * i, 24, 2 + 22 * i + 16, 40);
    render::CopyPicture(s.dc(), &glass, &bottom, kLooks[i]);
  }
  EXPECT_EQ(Golden(s.dc(), "picture_copy"), "");
}

TEST_F(PictureGolden, ExtrusionsStraightAndUnderOpacity) {
  // Left: column 0 of each row across 40 columns, in the three looks, then at opacity 0.5.
  // Right: the bottom row down 36 rows, the same way.
  GuardedSurface s(112, 52);
  PaintBackground(s.dc());
  ZARPicture bar(5, 0);
  ASSERT_TRUE(bar.IsLoaded());
  for (int i = 0; i < 4; ++i) {
    const ZARRect across(2, 2 + 12 * i, 42, 2 + 12 * i + 10);
    const ZARRect down(48 + 16 * i, 2, 48 + 16 * i + 10, 48);
    if (i < 3) {
      render::ExtrudePictureHorizontally(s.dc(), &bar, &across, kLooks[i]);
      render::ExtrudePictureVertically(s.dc(), &bar, &down, kLooks[i]);
    } else {
      render::ExtrudePictureHorizontallyAlpha(s.dc(), &bar, &across, 0.5f, ZARTrueColorDC::CopyNormal);
      render::ExtrudePictureVerticallyAlpha(s.dc(), &bar, &down, 0.5f, ZARTrueColorDC::CopyNormal);
    }
  }
  EXPECT_EQ(Golden(s.dc(), "picture_extrude"), "");
}

TEST_F(PictureGolden, GlobalOpacityFromClearToFull) {
  // Rows: the plain picture, the transparent one, the transparent one highlighted; columns:
  // opacity 0.25, 0.5, 0.75, 1.
  GuardedSurface s(84, 62);
  PaintBackground(s.dc());
  ZARPicture opaque(0, 0), glass(1, 0);
  const float opacities[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    const ZARRect top(4 + 20 * i, 4, 4 + 20 * i + 12, 12);
    render::CopyPictureAlpha(s.dc(), &opaque, &top, opacities[i], ZARTrueColorDC::CopyNormal);
    const ZARRect middle(2 + 20 * i, 16, 2 + 20 * i + 16, 32);
    render::CopyPictureAlpha(s.dc(), &glass, &middle, opacities[i], ZARTrueColorDC::CopyNormal);
    const ZARRect bottom(2 + 20 * i, 40, 2 + 20 * i + 16, 56);
    render::CopyPictureAlpha(s.dc(), &glass, &bottom, opacities[i], ZARTrueColorDC::CopyHighlighted);
  }
  EXPECT_EQ(Golden(s.dc(), "picture_alpha"), "");
}

TEST_F(PictureGolden, AdditiveReliefOverDarkMiddleAndLightGround) {
  // Top row straight, bottom row at opacity 0.5 (which weighs the amounts by 1 - 0.5).
  GuardedSurface s(80, 44);
  PaintBackground(s.dc());
  const uint32_t grounds[] = {Px(0, 30, 30, 40), Px(0, 128, 128, 128), Px(0, 230, 220, 200)};
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 44; ++y)
      for (int x = 4 + 24 * i; x < 24 + 24 * i; ++x) Put(s.dc(), x, y, grounds[i]);
  ZARPicture relief(2, 0);
  ASSERT_TRUE(relief.IsLoaded());
  for (int i = 0; i < 4; ++i) {
    // The fourth one straddles the light ground and the background.
    const int left = i < 3 ? 6 + 24 * i : 64;
    const ZARRect top(left, 4, left + 16, 20), bottom(left, 24, left + 16, 40);
    render::CopyPicture(s.dc(), &relief, &top, ZARTrueColorDC::CopyNormal);
    render::CopyPictureAlpha(s.dc(), &relief, &bottom, 0.5f, ZARTrueColorDC::CopyNormal);
  }
  EXPECT_EQ(Golden(s.dc(), "picture_additive"), "");
}

TEST_F(PictureGolden, MaskFillInSeveralColours) {
  GuardedSurface s(76, 36);
  PaintBackground(s.dc());
  ZARPicture check(3, 0), lower(7, 1);
  ASSERT_TRUE(check.IsLoaded() && lower.IsLoaded());
  const CLR colours[] = {CLR(255, 255, 255), CLR(0, 0, 0), CLR(250, 200, 0), CLR(0, 160, 255)};
  for (int i = 0; i < 4; ++i) {
    const ZARRect r(3 + 18 * i, 3, 3 + 18 * i + 13, 15);
    render::CopyAlphaOnlyColors(s.dc(), &check, &r, colours[i]);
    // The second part of the two-part mask: the check mark's lower half.
    const ZARRect part(3 + 18 * i, 22, 3 + 18 * i + 13, 28);
    render::CopyAlphaOnlyColors(s.dc(), &lower, &part, colours[i]);
  }
  EXPECT_EQ(Golden(s.dc(), "picture_mask"), "");
}

}  // namespace
}  // namespace zar::picturetest
