// The library's cursor numbers: system cursors, the blank cursor, cursors built from pictures
// (planes padded to 16-bit words as the platform reads them), and the one cached cursor.
#include "controls/ZARCursor.h"

#include "render/ZARPicture.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

using platform::CursorShape;

class CursorTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ZARSetCursor(0);
  }
  void TearDown() override {
    ZARSetCursor(0);
    DialogTest::TearDown();
  }
  CursorShape Shape() { return bench_.driver().cursor(); }
};

TEST_F(CursorTest, NumbersOneToThirteenAreTheSystemCursors) {
  const CursorShape shapes[] = {CursorShape::Arrow,   CursorShape::IBeam,    CursorShape::Wait,
                                CursorShape::Cross,   CursorShape::UpArrow,  CursorShape::Size,
                                CursorShape::Icon,    CursorShape::SizeNWSE, CursorShape::SizeNESW,
                                CursorShape::SizeWE,  CursorShape::SizeNS,   CursorShape::SizeAll,
                                CursorShape::No};
  for (int id = 1; id <= 13; ++id) {
    ZARSetCursor(id);
    EXPECT_EQ(Shape(), shapes[id - 1]) << id;
  }
  EXPECT_EQ(ZARSetCursor(0), 13);
  EXPECT_EQ(Shape(), CursorShape::Hidden);
}

TEST_F(CursorTest, CurrentNumberAndTheBlankCursor) {
  EXPECT_EQ(ZARSetCursor(5), 0);
  EXPECT_EQ(ZARSetCursor(5), 5) << "the second call returns 5";
  // The blank cursor hides the pointer and keeps the current number.
  EXPECT_EQ(ZARSetCursor(14), 5);
  EXPECT_EQ(Shape(), CursorShape::Custom);
  const platform::CursorImage& blank = bench_.driver().cursorImage();
  EXPECT_EQ(blank.width, 32);
  EXPECT_EQ(blank.height, 32);
  EXPECT_EQ(blank.andPlane, std::vector<uint8_t>(128, 0xFF));
  EXPECT_EQ(blank.xorPlane, std::vector<uint8_t>(128, 0x00));
  EXPECT_EQ(ZARSetCursor(2), 5);
  ZARShowCursor(false);
  EXPECT_EQ(Shape(), CursorShape::Custom);
  ZARShowCursor(true);
  EXPECT_EQ(Shape(), CursorShape::IBeam);
}

TEST_F(CursorTest, PictureCursorPlanesArePaddedToWords) {
  ZARPicture picture(20, 0);
  ASSERT_TRUE(picture.IsLoaded());
  cursor::CursorPlanes planes;
  ASSERT_TRUE(cursor::PlanesFromPicture(picture, &planes));
  EXPECT_EQ(planes.width, 8) << "12 columns: the 4 past a whole byte are dropped";
  EXPECT_EQ(planes.height, 3);
  EXPECT_EQ(planes.bytesPerRow, 2);
  EXPECT_EQ(planes.hotX, 3);
  EXPECT_EQ(planes.hotY, 0);
  // Top row first: transparent at 0, white at 1; the padding byte is transparent.
  EXPECT_EQ(planes.andPlane, (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0xFF, 0x00, 0xFF}));
  EXPECT_EQ(planes.xorPlane, (std::vector<uint8_t>{0x40, 0x00, 0x00, 0x00, 0x01, 0x00}));

  ZARSetCursor(20);
  EXPECT_EQ(Shape(), CursorShape::Custom);
  const platform::CursorImage& built = bench_.driver().cursorImage();
  EXPECT_EQ(built.width, 8);
  EXPECT_EQ(built.hotX, 3);
  EXPECT_EQ(built.andPlane, planes.andPlane);
  EXPECT_EQ(built.xorPlane, planes.xorPlane);
}

TEST_F(CursorTest, PicturesThatCannotBeCursorsChangeNothing) {
  ZARSetCursor(3);
  for (int id : {21, 22, 999}) {
    EXPECT_EQ(ZARSetCursor(id), 3) << id;
    EXPECT_EQ(Shape(), CursorShape::Wait) << id;
  }
  ZARPicture narrow(21, 0);
  cursor::CursorPlanes planes;
  EXPECT_FALSE(cursor::PlanesFromPicture(narrow, &planes));
}

TEST_F(CursorTest, APictureCursorComesBackAfterTheBlankOne) {
  ZARSetCursor(20);
  ZARShowCursor(false);
  EXPECT_EQ(bench_.driver().cursorImage().width, 32);
  // Showing again rebuilds the picture's cursor rather than reusing the blank one.
  ZARShowCursor(true);
  EXPECT_EQ(bench_.driver().cursorImage().width, 8);
  EXPECT_EQ(ZARSetCursor(20), 20);
  EXPECT_EQ(bench_.driver().cursorImage().width, 8);
}

}  // namespace
}  // namespace zar::dlgtest
