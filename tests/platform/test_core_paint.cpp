// Invalid areas and paint cycles on the headless driver: what WM_PAINT reports, BeginPaint at any
// time, validation, children inside a repainted parent, and hidden windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

// The paint rectangles each window reported, in order.
std::vector<std::string> Paints(const Journal& j) {
  std::vector<std::string> out;
  for (const Seen& s : j.Of({WM_PAINT})) {
    // An entry is the window's journal name, a space and the rectangle in client coordinates, such
    // as "W {1, 2, 3, 4}". The tests compare these strings literally, so changing this format
    // breaks their expected lists.
    std::ostringstream line;
    line << j.Name(s.hwnd) << " " << s.paint;
    out.push_back(line.str());
  }
  return out;
}

// Fills the whole client area of a window with one colour (B,G,R,x).
void Fill(HWND hwnd, uint32_t colour) {
  RECT r;
  GetClientRect(hwnd, &r);
  // A client rectangle starts at 0, 0, so right and bottom are already the width and height.
  const int w = r.right, h = r.bottom;
  // Stops before an empty size reaches the pixel buffer, where a negative value cast to size_t
  // would ask for an enormous allocation.
  if (w <= 0 || h <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A positive height describes a bottom-up bitmap. The row order makes no difference here because
  // the pixels all have one colour.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  // GetDC takes no part in the paint cycle, so filling validates nothing. The window's normal
  // WM_PAINT handling still has to do that, or the paint would be reported again.
  HDC dc = GetDC(hwnd);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                    static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(hwnd, dc);
}

// ---------------------------------------------------------------------------------------------
// Accumulating and validating

struct AreaOp {
  bool invalidate;               // else validate
  std::optional<RECT> rect;      // none: the whole window
};

// One scenario for a window that starts fully valid with a client area of 100 by 100. The
// operations run in order with no paint between them, so they build up a single invalid area.
// GoogleTest picks up PrintTo to show the row's name when a case fails.
struct AreaRow {
  const char* name;
  std::vector<AreaOp> ops;
  std::optional<RECT> paint;     // the one WM_PAINT's rectangle; none: no WM_PAINT
  friend void PrintTo(const AreaRow& row, std::ostream* os) { *os << row.name; }
};

class InvalidArea : public CoreTableTest<AreaRow> {};

// Checks the expected rectangle twice: first as GetUpdateRect reports it while it is pending, then
// as the WM_PAINT that follows reports it. Both must agree with the row.
TEST_P(InvalidArea, OnePaintWithTheBoundingBoxOfWhatIsStillInvalid) {
  const AreaRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 200, 200});
  // Lets the paint caused by creating the window run first. Otherwise the whole client area would
  // still be invalid and would swallow the smaller rectangles of the row.
  bench.Pump();
  journal().Clear();
  for (const AreaOp& op : row.ops) {
    const RECT* r = op.rect ? &*op.rect : nullptr;
    // Success is expected even where a call changes nothing, such as a rectangle outside the
    // client area or validating a window that is already valid.
    EXPECT_TRUE(op.invalidate ? InvalidateRect(w, r, TRUE) : ValidateRect(w, r));
  }
  // Starts from a rectangle that no row expects, so a call that reports success without filling it
  // in is noticed.
  RECT update{-1, -1, -1, -1};
  // Asking for the update rectangle must not validate it, since the same area has to arrive in the
  // WM_PAINT below. FALSE also keeps the background from being erased.
  EXPECT_EQ(GetUpdateRect(w, &update, FALSE) != FALSE, row.paint.has_value());
  if (row.paint) {
    EXPECT_EQ(update, *row.paint);
  }
  bench.Pump();
  auto paints = journal().Of({WM_PAINT});
  if (!row.paint) {
    EXPECT_TRUE(paints.empty()) << ::testing::PrintToString(Paints(journal()));
  } else {
    // Must be an ASSERT, because the next line indexes the first element.
    ASSERT_EQ(paints.size(), 1u) << ::testing::PrintToString(Paints(journal()));
    EXPECT_EQ(paints[0].paint, *row.paint);
  }
  // The paint cycle has to leave the window valid, whether or not the row led to a paint.
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

// The invalid area is tracked more finely than its bounding box, but the box is what gets
// reported. Validating {0, 0, 100, 40} out of the full area leaves rows 40 to 100, so the box
// shrinks to {0, 40, 100, 100}. Validating the hole {40, 40, 60, 60} leaves something along all
// four edges, so the box stays {0, 0, 100, 100}.
INSTANTIATE_TEST_SUITE_P(
    Core, InvalidArea,
    ::testing::Values(
        AreaRow{"TwoRectanglesGiveTheirUnion",
                {{true, RECT{10, 10, 20, 20}}, {true, RECT{50, 40, 60, 70}}},
                RECT{10, 10, 60, 70}},
        AreaRow{"NullMeansTheWholeClientArea", {{true, std::nullopt}}, RECT{0, 0, 100, 100}},
        AreaRow{"PartlyOutsideIsClippedToTheClientArea", {{true, RECT{80, -10, 150, 30}}},
                RECT{80, 0, 100, 30}},
        AreaRow{"EntirelyOutsideIsNothing", {{true, RECT{200, 200, 300, 300}}}, std::nullopt},
        AreaRow{"EmptyRectangleIsNothing", {{true, RECT{50, 50, 40, 60}}}, std::nullopt},
        AreaRow{"ValidateAll", {{true, RECT{10, 10, 20, 20}}, {false, std::nullopt}}, std::nullopt},
        AreaRow{"ValidateACoveringRectangle",
                {{true, RECT{10, 10, 20, 20}}, {false, RECT{0, 0, 50, 50}}},
                std::nullopt},
        AreaRow{"ValidateABandAcrossTheTop",
                {{true, std::nullopt}, {false, RECT{0, 0, 100, 40}}},
                RECT{0, 40, 100, 100}},
        AreaRow{"ValidateABandAcrossTheBottom",
                {{true, std::nullopt}, {false, RECT{-5, 70, 105, 200}}},
                RECT{0, 0, 100, 70}},
        AreaRow{"ValidateAStripOnTheLeft",
                {{true, std::nullopt}, {false, RECT{0, 0, 30, 100}}},
                RECT{30, 0, 100, 100}},
        AreaRow{"ValidatingAHoleKeepsTheBoundingBox",
                {{true, std::nullopt}, {false, RECT{40, 40, 60, 60}}},
                RECT{0, 0, 100, 100}},
        AreaRow{"InvalidateAfterValidateStartsAfresh",
                {{true, RECT{0, 0, 10, 10}}, {false, std::nullopt}, {true, RECT{70, 70, 80, 90}}},
                RECT{70, 70, 80, 90}},
        AreaRow{"ValidateWithNothingInvalid", {{false, std::nullopt}}, std::nullopt}),
    [](const ::testing::TestParamInfo<AreaRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// BeginPaint outside WM_PAINT

TEST_F(CoreTest, BeginPaintOutsideWmPaintHandsOutTheInvalidBoxAndValidatesIt) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  bench.Pump();
  const RECT box{10, 10, 30, 30};
  InvalidateRect(w, &box, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.hdc, dc);
  EXPECT_EQ(ps.rcPaint, box);
  // Checked before EndPaint on purpose: BeginPaint is the call that validates, not EndPaint.
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  // The context is clipped to the paint box.
  RECT clip;
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  EXPECT_EQ(clip, box);
  // SetPixel returns the colour it set, or CLR_INVALID when the point is clipped away. Point 15,
  // 15 lies inside the box from 10 to 30, while 50, 50 is within the client area but outside the
  // box.
  EXPECT_EQ(SetPixel(dc, 15, 15, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(SetPixel(dc, 50, 50, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_TRUE(EndPaint(w, &ps));
  // The area was consumed by hand above, so the loop must find no paint left to deliver.
  journal().Clear();
  bench.Pump();
  EXPECT_TRUE(journal().Of({WM_PAINT}).empty());
}

TEST_F(CoreTest, BeginPaintWithNothingInvalidGivesAnEmptyBox) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  bench.Pump();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  // An empty paint box still comes with a usable context and still needs its EndPaint. The empty
  // clip region is what makes drawing through it have no effect.
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.rcPaint, (RECT{0, 0, 0, 0}));
  RECT clip;
  EXPECT_EQ(GetClipBox(dc, &clip), NULLREGION);
  EXPECT_EQ(SetPixel(dc, 5, 5, RGB(9, 9, 9)), CLR_INVALID);
  EXPECT_TRUE(EndPaint(w, &ps));
}

TEST_F(CoreTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  bench.Pump();
  journal().Clear();
  // UpdateWindow succeeds whether or not it paints, so the journal is what tells the two cases
  // apart.
  EXPECT_TRUE(UpdateWindow(w));
  EXPECT_TRUE(journal().Of({WM_PAINT}).empty());
  const RECT r{1, 2, 3, 4};
  InvalidateRect(w, &r, FALSE);
  EXPECT_TRUE(UpdateWindow(w));  // no loop in between: the paint is sent
  EXPECT_EQ(Paints(journal()), (std::vector<std::string>{"W {1, 2, 3, 4}"}));
}

// ---------------------------------------------------------------------------------------------
// Children

struct ChildAreaRow {
  const char* name;
  std::optional<RECT> invalid;        // on the parent; none: all of it
  std::vector<std::string> paints;    // "Window {rcPaint}" in any order
  friend void PrintTo(const ChildAreaRow& row, std::ostream* os) { *os << row.name; }
};

class ChildInvalidation : public CoreTableTest<ChildAreaRow> {};

// Invalidates part of the parent and checks which descendants repaint, each in its own client
// coordinates.
TEST_P(ChildInvalidation, ChildrenInsideTheRepaintedAreaOfTheirParentPaintToo) {
  const ChildAreaRow& row = GetParam();
  HWND p = MakeTop("P", {100, 100, 300, 300});
  MakeChild("C", p, {50, 50, 90, 90});
  // D lies at 150 to 190 in P, and DD at 30 to 40 within D, which puts DD at 180 to 190 in P. The
  // expected rectangles in the table follow from these offsets.
  HWND d = MakeChild("D", p, {150, 150, 190, 190});
  MakeChild("DD", d, {30, 30, 40, 40});
  MakeChild("H", p, {0, 0, 40, 40}, {WS_CHILD});  // hidden
  bench.Pump();
  journal().Clear();
  InvalidateRect(p, row.invalid ? &*row.invalid : nullptr, TRUE);
  bench.Pump();
  auto paints = Paints(journal());
  // Both lists are sorted because the painting order is not the subject here; separate tests below
  // pin it down.
  std::sort(paints.begin(), paints.end());
  auto expected = row.paints;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paints, expected);
}

// A child's rectangle is the parent's area shifted by the child's origin and clipped to its client
// area. For {60, 60, 200, 200}, C at 50, 50 gets {10, 10, 150, 150}, clipped to {10, 10, 40, 40}.
// With {150, 150, 170, 170}, D gets {0, 0, 20, 20}, which stops short of DD at 30.
INSTANTIATE_TEST_SUITE_P(
    Core, ChildInvalidation,
    ::testing::Values(
        ChildAreaRow{"CoversOneChild",
                     RECT{0, 0, 100, 100},
                     {"P {0, 0, 100, 100}", "C {0, 0, 40, 40}"}},
        ChildAreaRow{"OverlapsPartOfAChildAndAllOfAnother",
                     RECT{60, 60, 200, 200},
                     {"P {60, 60, 200, 200}", "C {10, 10, 40, 40}", "D {0, 0, 40, 40}",
                      "DD {0, 0, 10, 10}"}},
        ChildAreaRow{"GrandchildOnlyWhereTheAreaReachesIt",
                     RECT{150, 150, 170, 170},
                     {"P {150, 150, 170, 170}", "D {0, 0, 20, 20}"}},
        ChildAreaRow{"Everything",
                     std::nullopt,
                     {"P {0, 0, 200, 200}", "C {0, 0, 40, 40}", "D {0, 0, 40, 40}",
                      "DD {0, 0, 10, 10}"}},
        ChildAreaRow{"HiddenChildIsLeftOut", RECT{0, 0, 40, 40}, {"P {0, 0, 40, 40}"}}),
    [](const ::testing::TestParamInfo<ChildAreaRow>& info) {
      return std::string(info.param.name);
    });

TEST_F(CoreTest, ShrinkingAWindowClipsWhatIsStillInvalid) {
  HWND w = MakeTop("W", {100, 100, 200, 200});
  HWND c = MakeChild("C", w, {10, 10, 90, 90});
  bench.Pump();
  const RECT corner{60, 60, 80, 80};
  // The loop does not run between this call and the resize, so the corner is still pending when
  // the client area drops from 80 by 80 to 50 by 40.
  InvalidateRect(c, &corner, FALSE);
  SetWindowPos(c, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);  // the corner is cut off
  journal().Clear();
  bench.Pump();
  auto paints = journal().Of({WM_PAINT}, c);
  ASSERT_EQ(paints.size(), 1u);
  // The corner from 60 to 80 lies wholly outside the new size, yet a paint is expected: resizing
  // makes the entire new client area invalid, and nothing beyond 50 by 40 may be reported.
  EXPECT_EQ(paints[0].paint, (RECT{0, 0, 50, 40}));
}

TEST_F(CoreTest, InvalidatingAChildLeavesItsParentValid) {
  HWND p = MakeTop("P", {100, 100, 300, 300});
  HWND c = MakeChild("C", p, {50, 50, 90, 90});
  bench.Pump();
  journal().Clear();
  InvalidateRect(c, nullptr, TRUE);
  bench.Pump();
  EXPECT_EQ(Paints(journal()), (std::vector<std::string>{"C {0, 0, 40, 40}"}));
}

TEST_F(CoreTest, HidingAChildRepaintsWhereItWasInItsParent) {
  HWND p = MakeTop("P", {100, 100, 300, 300});
  HWND c = MakeChild("C", p, {50, 60, 90, 100});
  bench.Pump();
  journal().Clear();
  // The parent is expected to repaint exactly the rectangle the child covered, in the parent's
  // coordinates, and the hidden child itself must not appear in the list.
  ShowWindow(c, SW_HIDE);
  bench.Pump();
  EXPECT_EQ(Paints(journal()), (std::vector<std::string>{"P {50, 60, 90, 100}"}));
}

TEST_F(CoreTest, ParentPaintsBeforeItsChildrenSoTheChildrenStayOnTop) {
  // C is older than its present parent, so creation order would put it first.
  HWND first = MakeTop("First", {600, 100, 700, 200});
  HWND c = MakeChild("C", first, {0, 0, 40, 40});
  HWND p = MakeTop("P", {100, 100, 300, 300});
  SetParent(c, p);
  SetWindowPos(c, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Returning false lets the normal handling of the message go on after the fill, so the window
  // still gets validated. The pixel values read as 0x00RRGGBB: green for the child and red for the
  // parent.
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_PAINT) Fill(s.hwnd, s.hwnd == c ? 0x0000FF00u : 0x00FF0000u);
    return false;
  };
  bench.Pump();
  journal().Clear();
  InvalidateRect(p, nullptr, TRUE);
  bench.Pump();
  EXPECT_EQ(journal().Trace({WM_PAINT}), (std::vector<std::string>{"P WM_PAINT", "C WM_PAINT"}));
  // The screen point is P's origin plus C's offset in P plus 5 to land inside C, which gives 125,
  // 135. The parent fills its area too, so green shows here because the child painted afterwards.
  EXPECT_EQ(bench.ScreenPixel(100 + 20 + 5, 100 + 30 + 5), 0x00FF00u) << "the child's colour";
  EXPECT_EQ(bench.ScreenPixel(100 + 5, 100 + 5), 0xFF0000u) << "the parent's colour";
}

TEST_F(CoreTest, OverlappingSiblingsPaintFromTheBottomUp) {
  HWND p = MakeTop("P", {100, 100, 300, 300});
  HWND low = MakeChild("Low", p, {10, 10, 60, 60});
  HWND high = MakeChild("High", p, {40, 40, 90, 90});  // created later: on top
  // Raising Low makes the stacking order the opposite of the creation order, so painting in
  // creation order would fail this test.
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // now Low is on top
  journal().react = [&](const Seen& s, LRESULT*) {
    if (s.msg == WM_PAINT)
      Fill(s.hwnd, s.hwnd == low ? 0x000000FFu : s.hwnd == high ? 0x0000FF00u : 0x00FF0000u);
    return false;
  };
  bench.Pump();
  journal().Clear();
  InvalidateRect(p, nullptr, TRUE);
  bench.Pump();
  EXPECT_EQ(journal().Trace({WM_PAINT}),
            (std::vector<std::string>{"P WM_PAINT", "High WM_PAINT", "Low WM_PAINT"}));
  // Point 50, 50 in P lies in both siblings, since Low spans 10 to 60 and High 40 to 90. Point 80,
  // 80 on the next line is covered by High alone.
  EXPECT_EQ(bench.ScreenPixel(100 + 50, 100 + 50), 0x0000FFu) << "the higher sibling shows";
  EXPECT_EQ(bench.ScreenPixel(100 + 80, 100 + 80), 0x00FF00u);
}

// ---------------------------------------------------------------------------------------------
// Hidden windows

TEST_F(CoreTest, HiddenWindowsGetNoPaintUntilTheyAreShown) {
  HWND w = MakeTop("W", {100, 100, 200, 200}, {WS_POPUP});
  HWND hiddenParent = MakeTop("HP", {300, 100, 400, 200}, {WS_POPUP});
  // K is never shown by a call of its own. It stays unpainted because its parent is hidden, and is
  // expected to paint as soon as the parent is shown.
  MakeChild("K", hiddenParent, {0, 0, 20, 20});
  bench.Pump();
  journal().Clear();
  InvalidateRect(w, nullptr, TRUE);
  InvalidateRect(hiddenParent, nullptr, TRUE);
  // Even a direct request to paint does nothing for a hidden window, although the call still
  // reports success.
  EXPECT_TRUE(UpdateWindow(w));
  bench.Pump();
  EXPECT_TRUE(journal().Of({WM_PAINT}).empty()) << ::testing::PrintToString(Paints(journal()));
  ShowWindow(w, SW_SHOWNA);
  ShowWindow(hiddenParent, SW_SHOWNA);
  bench.Pump();
  auto paints = Paints(journal());
  std::sort(paints.begin(), paints.end());
  EXPECT_EQ(paints, (std::vector<std::string>{"HP {0, 0, 100, 100}", "K {0, 0, 20, 20}",
                                              "W {0, 0, 100, 100}"}));
}

// ---------------------------------------------------------------------------------------------
// Erasing

struct EraseRow {
  const char* name;
  BOOL eraseAsked;              // InvalidateRect's erase argument
  std::optional<LRESULT> answer;  // what the window answers WM_ERASEBKGND; none: the default
  bool erasedSent;              // WM_ERASEBKGND reaches the window
  BOOL fErase;                  // what BeginPaint then reports
  friend void PrintTo(const EraseRow& row, std::ostream* os) { *os << row.name; }
};

class EraseFlag : public CoreTableTest<EraseRow> {};

TEST_P(EraseFlag, BeginPaintReportsWhetherTheBackgroundStillNeedsErasing) {
  const EraseRow& row = GetParam();
  HWND w = MakeTop("W", {100, 100, 200, 200});
  bench.Pump();
  journal().Clear();
  // Returning true makes the value stored in result the window's answer to the message. Returning
  // false leaves the message to the default handling, which is how rows without an answer are
  // tested.
  journal().react = [&](const Seen& s, LRESULT* result) {
    if (s.msg != WM_ERASEBKGND || !row.answer) return false;
    *result = *row.answer;
    return true;
  };
  InvalidateRect(w, nullptr, row.eraseAsked);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  ASSERT_NE(dc, nullptr);
  // A nonzero answer to WM_ERASEBKGND means the window erased its background, so fErase is FALSE.
  // An answer of 0, or the default handling without a class brush, leaves the erasing to the
  // painter and fErase is TRUE.
  EXPECT_EQ(ps.fErase, row.fErase);
  EndPaint(w, &ps);
  auto erases = journal().Of({WM_ERASEBKGND}, w);
  EXPECT_EQ(!erases.empty(), row.erasedSent);
  if (!erases.empty()) {
    EXPECT_EQ(erases[0].wParam, reinterpret_cast<WPARAM>(dc)) << "erased through the paint DC";
  }
  // Validated: a second cycle has nothing to erase.
  dc = BeginPaint(w, &ps);
  EXPECT_FALSE(ps.fErase);
  EndPaint(w, &ps);
}

// In the last row the answer 1 is never used: without a request to erase, the message is not sent
// and fErase stays FALSE.
INSTANTIATE_TEST_SUITE_P(
    Core, EraseFlag,
    ::testing::Values(EraseRow{"ErasedByTheWindow", TRUE, 1, true, FALSE},
                      EraseRow{"LeftUnerased", TRUE, 0, true, TRUE},
                      EraseRow{"DefaultWithoutAClassBrushErasesNothing", TRUE, std::nullopt, true,
                               TRUE},
                      EraseRow{"NoEraseAsked", FALSE, 1, false, FALSE}),
    [](const ::testing::TestParamInfo<EraseRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zar::coretest
