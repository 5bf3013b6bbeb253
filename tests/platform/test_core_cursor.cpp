// Cursors: the stock shapes by their numbers, cursors built from planes, the current cursor with
// its show count, as the driver is asked to show them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

using platform::CursorShape;

// The fixture starts and ends each test with no current cursor, so a test can count on its first
// SetCursor returning null and on leaving no handle selected.
class CursorTest : public CoreTest {
 protected:
  void SetUp() override { SetCursor(nullptr); }
  void TearDown() override {
    SetCursor(nullptr);
    CoreTest::TearDown();
  }
};

// Each number is loaded, loaded again, selected, destroyed and loaded once more. The same handle
// must come back every time, which shows that DestroyCursor reports success on a stock cursor
// without ending it.
TEST_F(CursorTest, StockCursorsComeByTheirNumbersAndAreShared) {
  struct Row {
    int id;
    CursorShape shape;
  };
  const Row rows[] = {{32512, CursorShape::Arrow},    {32513, CursorShape::IBeam},
                      {32514, CursorShape::Wait},     {32515, CursorShape::Cross},
                      {32516, CursorShape::UpArrow},  {32640, CursorShape::Size},
                      {32641, CursorShape::Icon},     {32642, CursorShape::SizeNWSE},
                      {32643, CursorShape::SizeNESW}, {32644, CursorShape::SizeWE},
                      {32645, CursorShape::SizeNS},   {32646, CursorShape::SizeAll},
                      {32648, CursorShape::No}};
  for (const Row& r : rows) {
    HCURSOR c = LoadCursorA(nullptr, MAKEINTRESOURCEA(r.id));
    ASSERT_NE(c, nullptr) << r.id;
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(r.id)), c) << r.id;
    SetCursor(c);
    EXPECT_EQ(bench.driver().cursor(), r.shape) << r.id;
    EXPECT_TRUE(DestroyCursor(c));  // shared cursors stay
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(r.id)), c) << r.id;
  }
  // These numbers sit just outside the runs 32512 to 32516 and 32640 to 32646, in the gap at 32647
  // and past 32648, with 65535 as the largest value a WORD identifier can hold.
  for (int id : {0, 1, 32511, 32517, 32639, 32647, 32649, 65535})
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)), nullptr) << id;
  EXPECT_EQ(LoadCursorA(nullptr, "ARROW"), nullptr);  // the program has no cursor resources
}

TEST_F(CursorTest, SetCursorReturnsThePreviousAndRefusesUnknownHandles) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_EQ(SetCursor(beam), arrow);
  // A null result alone could also mean that no cursor was set before, so the GetCursor check that
  // follows is what proves the refusal left beam in place.
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(ForgedWindow())), nullptr);
  EXPECT_EQ(GetCursor(), beam);  // unchanged
  EXPECT_EQ(SetCursor(nullptr), beam);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Hidden);
}

TEST_F(CursorTest, CreatedCursorsReachTheDriverWithTheirPlanes) {
  // 8 x 2: rows padded to 16 bits, so two bytes a row.
  const std::vector<BYTE> andPlane{0xF0, 0x00, 0x0F, 0x00};
  const std::vector<BYTE> xorPlane{0x0F, 0x00, 0xAA, 0x00};
  // Hot spot 2, 1 and size 8, 2 are four different values and the two planes differ as well, so
  // any swapped pair would fail a check below.
  HCURSOR c = CreateCursor(nullptr, 2, 1, 8, 2, andPlane.data(), xorPlane.data());
  ASSERT_NE(c, nullptr);
  SetCursor(c);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Custom);
  const platform::CursorImage& image = bench.driver().cursorImage();
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 2);
  EXPECT_EQ(image.hotY, 1);
  // Whole vectors are compared, so the padding byte that ends each row has to arrive too.
  EXPECT_EQ(image.andPlane, andPlane);
  EXPECT_EQ(image.xorPlane, xorPlane);
  // Destroying the current cursor leaves none.
  EXPECT_TRUE(DestroyCursor(c));
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Hidden);
  // The handle died with the first call, so a second destroy must fail.
  EXPECT_FALSE(DestroyCursor(c));
}

TEST_F(CursorTest, BadPlanesAndSizesAreRefused) {
  // 600 bytes are ample for every size tried here: a row 300 wide takes 38 bytes and 8 x 8 takes
  // 16. The refusals therefore come from the arguments, not from a short buffer.
  const std::vector<BYTE> plane(2 * 300, 0);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 8, plane.data(), plane.data()), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 8, -1, plane.data(), plane.data()), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 300, 1, plane.data(), plane.data()), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 8, 8, nullptr, plane.data()), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 8, 8, plane.data(), nullptr), nullptr);
}

TEST_F(CursorTest, ShowCursorCountsAndHidesBelowZero) {
  SetCursor(LoadCursorA(nullptr, IDC_CROSS));
  // The count starts at 0 and the cursor shows only while it is not negative. Two hides reach -2,
  // so one show still leaves it hidden at -1. The second returns to 0 and Cross reappears without
  // another SetCursor, with the count back where it began.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Hidden);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Hidden);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(bench.driver().cursor(), CursorShape::Cross);
}

TEST_F(CursorTest, ClipCursorConfinesThePointerAndSetCursorPosMovesItLikeTheUser) {
  HWND w = MakeTop("w", RECT{0, 0, 400, 300});
  bench.MoveTo(50, 50);
  // Drops the moves made while placing the pointer.
  journal().Clear();
  // Right and bottom edges are exclusive: the pointer stays within [10, 99] x [20, 79].
  RECT clip{10, 20, 100, 80};
  ASSERT_TRUE(ClipCursor(&clip));
  EXPECT_TRUE(bench.driver().pointerConfined());
  // Both coordinates lie outside the clip: x 500 is pulled back to 99, the last column inside, and
  // y 5 down to 20, the top row.
  bench.MoveTo(500, 5);
  POINT p{};
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{99, 20}));
  RECT got{};
  GetClipCursor(&got);
  EXPECT_EQ(got, clip);
  ASSERT_TRUE(SetCursorPos(30, 40));
  bench.Pump();
  auto moves = journal().Of({WM_MOUSEMOVE}, w);
  ASSERT_FALSE(moves.empty());
  // The confined move may be in the journal as well, so only the last entry is compared.
  EXPECT_EQ(moves.back().x(), 30);
  EXPECT_EQ(moves.back().y(), 40);
  EXPECT_EQ(bench.driver().warpX(), 30);
  ClipCursor(nullptr);
  EXPECT_FALSE(bench.driver().pointerConfined());
  // This point is outside the old rectangle, so reaching it shows the confinement is really gone.
  bench.MoveTo(300, 250);
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{300, 250}));
  // A clip rectangle wholly off the screen is refused and changes nothing.
  RECT off{5000, 5000, 5100, 5100};
  EXPECT_FALSE(ClipCursor(&off));
  EXPECT_FALSE(bench.driver().pointerConfined());
}

}  // namespace
}  // namespace zar::coretest
