// What a picture does to itself and to a device: blending with another picture, rotation, and
// the straight copy to a device context with its transparency pre-mix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

std::vector<uint8_t> Bytes(const ZARPicture& p) {
  return std::vector<uint8_t>(p.GetBits(), p.GetBits() + p.GetHeight() * p.GetLargeurLigne());
}
void FillBytes(ZARPicture& p, uint32_t seed) {
  for (int i = 0; i < p.GetHeight() * p.GetLargeurLigne(); ++i)
    p.GetBits()[i] = static_cast<uint8_t>(Noise(static_cast<uint32_t>(i) + seed));
}

// --- BlendWithPicture

TEST(PictureBlend, EveryByteMovesTowardsTheOtherPicture) {
  ZARPicture p(ZARPicture::PictureTransparent, 7, 3), q(ZARPicture::PictureTransparent, 7, 3);
  FillBytes(p, 1);
  FillBytes(q, 2);
  const std::vector<uint8_t> before = Bytes(p), other = Bytes(q);
  struct Case {
    float t;
    int b;  // -1: unchanged, 256: the other's bytes
  };
  const Case cases[] = {{0.5f, 128},  {0.25f, 64}, {0.9965f, 256}, {0.996f, 256}, {0.99f, 253},
                        {0.0f, -1},   {-1.0f, -1}, {std::numeric_limits<float>::quiet_NaN(), -1},
                        {7.0f, 256}};
  for (const Case& c : cases) {
    ZARPicture blended(ZARPicture::PictureTransparent, 7, 3);
    std::memcpy(blended.GetBits(), before.data(), before.size());
    blended.BlendWithPicture(&q, c.t);
    const std::vector<uint8_t> after = Bytes(blended);
    for (size_t i = 0; i < after.size(); ++i) {
      const int expected = c.b < 0 ? before[i] : c.b == 256 ? other[i]
                                   : (other[i] * c.b + before[i] * (256 - c.b)) >> 8;
      ASSERT_EQ(after[i], expected) << "t = " << c.t << ", byte " << i;
    }
  }
  // One half each way: (q + p) / 2 rounded down, the fourth bytes included.
  ZARPicture a(0, 1, 1), b(0, 1, 1);
  PicturePut(a, 0, 0, 0x01FF0A03);
  PicturePut(b, 0, 0, 0x02000B04);
  a.BlendWithPicture(&b, 0.5f);
  EXPECT_EQ(PictureAt(a, 0, 0), 0x017F0A03u);
}

TEST(PictureBlend, PicturesOfAnotherLayoutAreNotRead) {
  // Same bytes per line (8) and height, but a mask of width 8 against pixels of width 2.
  ZARPicture pixels(0, 2, 3), mask(ZARPicture::PictureMask, 8, 3), taller(0, 2, 4), wider(0, 3, 3);
  FillBytes(pixels, 3);
  const std::vector<uint8_t> before = Bytes(pixels);
  for (const ZARPicture* other : std::initializer_list<const ZARPicture*>{&mask, &taller, &wider, nullptr}) {
    pixels.BlendWithPicture(other, 0.5f);
    pixels.BlendWithPicture(other, 1.0f);
    EXPECT_EQ(Bytes(pixels), before);
  }
}

// --- Rotate

TEST(PictureRotate, ChannelsArePremixedByTheirTransparencyEvenUnturned) {
  ZARPicture p(ZARPicture::PictureTransparent, 3, 1);
  PicturePut(p, 0, 0, Px(0, 200, 100, 7));
  PicturePut(p, 1, 0, Px(255, 200, 100, 7));
  PicturePut(p, 2, 0, Px(85, 200, 101, 7));
  p.Rotate(0.0f);
  EXPECT_EQ(PictureAt(p, 0, 0), Px(0, 200, 100, 7));    // s (255 - 0) / 255
  EXPECT_EQ(PictureAt(p, 1, 0), Px(255, 0, 0, 0));      // nothing left of the colour
  EXPECT_EQ(PictureAt(p, 2, 0), Px(85, 100, 50, 3));    // s 170 / 340, rounded down
}

TEST(PictureRotate, AHalfTurnOfAnOddPictureMirrorsItThroughTheCentre) {
  auto p = MarkedPicture(5, 3);
  p->Rotate(180.0f);
  // Stored rows, bottom first, turn about (2, 1): column x takes 4 - x, stored row r takes 2 - r.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PictureAt(*p, x, y), Marked(4 - x, 2 - y)) << x << "," << y;
}

TEST(PictureRotate, AQuarterTurnLeavesWhatComesFromOutsideAtAllOnes) {
  auto p = MarkedPicture(4, 4);
  p->Rotate(90.0f);
  // About (2, 2) in stored rows r (r = 3 - y): the new (x, r) comes from (r, 4 - x). Column 0
  // would come from stored row 4, past the picture.
  for (int y = 0; y < 4; ++y) {
    const int r = 3 - y;
    EXPECT_EQ(PictureAt(*p, 0, y), 0xFFFFFFFFu) << y;
    for (int x = 1; x < 4; ++x) {
      const int fromRow = 4 - x;      // stored
      const int fromY = 3 - fromRow;  // from the top
      EXPECT_EQ(PictureAt(*p, x, y), Marked(r, fromY)) << x << "," << y;
    }
  }
  // Four quarter turns of a picture with an odd size bring every pixel back.
  auto q = MarkedPicture(5, 5);
  for (int i = 0; i < 4; ++i) q->Rotate(90.0f);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PictureAt(*q, x, y), Marked(x, y)) << x << "," << y;
}

TEST(PictureRotate, AMaskTurnsByteForByteWithinItsRows) {
  ZARPicture mask(ZARPicture::PictureMask, 5, 3);  // 8 bytes a row
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) MaskAt(mask, x, y) = static_cast<uint8_t>(10 * y + x);
  mask.Rotate(180.0f);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(MaskAt(mask, x, y), 10 * (2 - y) + (4 - x)) << x << "," << y;
  mask.Rotate(std::numeric_limits<float>::quiet_NaN());  // lands nowhere: all untouched
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(MaskAt(mask, x, y), 255);
}

// --- SetToDevice

class PictureDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(nullptr, 20, 10);
    previous_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) SetPixel(dc_, x, y, RGB(0, 0, 200));
  }
  void TearDown() override {
    SelectObject(dc_, previous_);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
    DeleteDC(dc_);
  }
  test::Bench bench_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

COLORREF AsColorRef(uint32_t px) { return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF); }

TEST_F(PictureDevice, TheRectangleLandsAtTheOffsetsAndOversizeEdgesComeBackOne) {
  auto p = MarkedPicture(6, 4);
  const ZARRect r(1, 1, 7, 5);  // right and bottom past the picture: 5 and 3
  p->SetToDevice(dc_, &r, 10, 2);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const int px = x - 10, py = y - 2;
      const bool drawn = px >= 1 && px < 5 && py >= 1 && py < 3;
      ASSERT_EQ(GetPixel(dc_, x, y), drawn ? AsColorRef(Marked(px, py)) : RGB(0, 0, 200)) << x << "," << y;
    }
}

TEST_F(PictureDevice, TransparentPixelsTakeInTheDeviceFirstInTheirOwnBits) {
  ZARPicture p(ZARPicture::PictureTransparent, 3, 1);
  PicturePut(p, 0, 0, Px(0, 250, 0, 0));     // opaque: as it is
  PicturePut(p, 1, 0, Px(128, 250, 0, 0));   // (250 127 + 0 128) >> 8 = 124; blue (200 128) >> 8 = 100
  PicturePut(p, 2, 0, Px(255, 250, 0, 0));   // clear: (200 255) >> 8 = 199
  p.SetToDevice(dc_, nullptr, 4, 5);
  EXPECT_EQ(GetPixel(dc_, 4, 5), RGB(250, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(124, 0, 100));
  EXPECT_EQ(GetPixel(dc_, 6, 5), RGB(0, 0, 199));
  EXPECT_EQ(PictureAt(p, 1, 0), Px(128, 124, 0, 100));  // the pre-mix stays in the picture
}

TEST_F(PictureDevice, MasksAndThePlaceholderSendNothing) {
  ZARPicture mask(ZARPicture::PictureMask, 4, 4);
  mask.SetToDevice(dc_, nullptr, 0, 0);
  ZARPicture placeholder(0, 0, 0);
  ASSERT_FALSE(placeholder.IsLoaded());
  placeholder.SetToDevice(dc_, nullptr, 0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(dc_, x, y), RGB(0, 0, 200));
}

}  // namespace
}  // namespace zar::picturetest
