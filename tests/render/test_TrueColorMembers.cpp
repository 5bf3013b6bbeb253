// The surface's picture and text members draw exactly what their operations draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/PictureDraw.h"
#include "render/TextOutput.h"
#include "render/ZARPicture.h"
#include "tests/render/FontTestSupport.h"

namespace {

using namespace zar::fonttest;

// A 6 x 4 plain picture with a different colour in every pixel.
std::unique_ptr<ZARPicture> Gradient() {
  auto picture = std::make_unique<ZARPicture>(0, 6, 4);
  unsigned char* bits = picture->GetBits();
  for (int i = 0; i < 6 * 4; ++i) {
    bits[i * 4 + 0] = static_cast<unsigned char>(i * 10);
    bits[i * 4 + 1] = static_cast<unsigned char>(200 - i * 7);
    bits[i * 4 + 2] = static_cast<unsigned char>(i * 3 + 40);
    bits[i * 4 + 3] = 0;
  }
  return picture;
}

TEST(TrueColorMembers, PictureMembersDrawWhatTheirOperationsDraw) {
  auto picture = Gradient();
  const ZARRect rect(2, 3, 14, 9);
  struct Case {
    const char* what;
    void (*member)(ZARTrueColorDC&, const ZARPicture*, const ZARRect*);
    void (*free)(ZARTrueColorDC&, const ZARPicture*, const ZARRect*);
  };
  const Case cases[] = {
      {"copy highlighted",
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { dc.CopyPicture(p, r, ZARTrueColorDC::CopyHighlighted); },
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { zar::render::CopyPicture(dc, p, r, ZARTrueColorDC::CopyHighlighted); }},
      {"alpha",
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { dc.CopyPictureAlpha(p, r, 0.4f, ZARTrueColorDC::CopyNormal); },
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { zar::render::CopyPictureAlpha(dc, p, r, 0.4f, ZARTrueColorDC::CopyNormal); }},
      {"extrude horizontally",
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { dc.ExtrudePictureHorizontally(p, r, ZARTrueColorDC::CopyDisabled); },
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { zar::render::ExtrudePictureHorizontally(dc, p, r, ZARTrueColorDC::CopyDisabled); }},
      {"extrude vertically, alpha",
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { dc.ExtrudePictureVerticallyAlpha(p, r, 0.7f, ZARTrueColorDC::CopyNormal); },
       [](ZARTrueColorDC& dc, const ZARPicture* p, const ZARRect* r) { zar::render::ExtrudePictureVerticallyAlpha(dc, p, r, 0.7f, ZARTrueColorDC::CopyNormal); }},
  };
  for (const Case& c : cases) {
    Surface a(20, 12, 0x00336699), b(20, 12, 0x00336699);
    c.member(a.dc(), picture.get(), &rect);
    c.free(b.dc(), picture.get(), &rect);
    EXPECT_EQ(a.Picture(0x00336699), b.Picture(0x00336699)) << c.what;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << c.what << " at " << x << "," << y;
    EXPECT_NE(a.Picture(0x00336699), Surface(20, 12, 0x00336699).Picture(0x00336699)) << c.what;
  }
}

TEST(TrueColorMembers, TextOutAIsTheTextOperation) {
  std::vector<uint8_t> file = MakeFontFile({{0, MakeRecord(LayoutFont())}});
  TestFont font(0, file, false);
  const ZARRect rect(1, 1, 60, 20);
  Surface a(64, 24), b(64, 24);
  int widthA = a.dc().TextOutA(&font, &rect, W(u"ab c"), 0, CLR(250, 10, 10), 0);
  int widthB = Text(b.dc(), font, rect, u"ab c", 0, CLR(250, 10, 10), 0);
  EXPECT_GT(widthA, 0);
  EXPECT_EQ(widthA, widthB);
  EXPECT_EQ(a.Picture(), b.Picture());
}

}  // namespace
