// Golden images of every drawing primitive, byte for byte, drawn at every vector level against
// the same reference image.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

void ExpectGolden(int width, int height, const std::string& name,
                  const std::function<void(ZARTrueColorDC&)>& draw) {
  for (render::SimdLevel level : AvailableLevels()) {
    LevelScope scope(level);
    const ZARRect r(0, 0, width, height);
    ZARTrueColorDC dc(&r);
    draw(dc);
    const std::string diff = Golden(dc, name);
    EXPECT_TRUE(diff.empty()) << name << " at " << LevelName(level) << ": " << diff;
  }
}

TEST(TrueColorGolden, Fill) {
  ExpectGolden(64, 48, "truecolor_fill", [](ZARTrueColorDC& dc) {
    const ZARRect all(0, 0, 64, 48), a(4, 4, 30, 20), b(20, 12, 50, 40), c(-10, 30, 12, 60),
        d(56, -5, 80, 10), e(33, 3, 34, 44), f(40, 42, 40, 47);
    dc.FillRect(&all, CLR(236, 238, 244));
    dc.FillRect(&a, CLR(200, 40, 40));
    dc.FillRect(&b, CLR(40, 160, 60));
    dc.FillRect(&c, CLR(40, 60, 200));  // partly outside, bottom left
    dc.FillRect(&d, CLR(240, 200, 0));  // partly outside, top right
    dc.FillRect(&e, CLR(0, 0, 0));      // one column
    dc.FillRect(&f, CLR(255, 0, 255));  // empty: nothing
  });
}

TEST(TrueColorGolden, Lines) {
  ExpectGolden(64, 48, "truecolor_lines", [](ZARTrueColorDC& dc) {
    const ZARRect all(0, 0, 64, 48);
    dc.FillRect(&all, CLR(128, 128, 128));
    const CLR ink(20, 20, 90);
    dc.DrawHorizontalLine(ZARPoint(5, 3), -10, ink);  // columns 5 down to 1
    dc.DrawHorizontalLine(ZARPoint(61, 5), 10, ink);  // ends at column 62
    dc.DrawHorizontalLine(ZARPoint(61, 7), 3, ink);   // ends on the edge, whole
    dc.DrawVerticalLine(ZARPoint(2, 10), 50, ink);    // ends at row 46
    dc.DrawVerticalLine(ZARPoint(4, 20), -30, ink);   // rows 20 up to 1
    dc.DrawRect(ZARRect(10, 10, 30, 24), CLR(250, 250, 250));
    dc.DrawRect(ZARRect(50, 30, 80, 60), CLR(250, 250, 250));  // partly outside
    // A sunken frame of relative lines.
    const CLR darker(0xE0, 0xE0, 0xE0), lighter(0x30, 0x30, 0x30);
    dc.DrawHorizontalLineRelative(ZARPoint(12, 30), 30, darker);
    dc.DrawVerticalLineRelative(ZARPoint(12, 30), 14, darker);
    dc.DrawHorizontalLineRelative(ZARPoint(12, 43), 30, lighter);
    dc.DrawVerticalLineRelative(ZARPoint(41, 30), 14, lighter);
    for (int i = 0; i < 6; ++i)
      dc.DrawPixelRelative(ZARPoint(20 + 2 * i, 36),
                           CLR(0x7F, 0x80, static_cast<unsigned char>(i * 40)));
    dc.DrawPixel(ZARPoint(-4, 100), CLR(255, 0, 0));  // clamped onto (0, 47)
  });
}

TEST(TrueColorGolden, AntiAliasedLines) {
  ExpectGolden(64, 64, "truecolor_aaline", [](ZARTrueColorDC& dc) {
    const ZARRect top(0, 0, 64, 32), bottom(0, 32, 64, 64);
    dc.FillRect(&top, CLR(24, 28, 40));
    dc.FillRect(&bottom, CLR(244, 244, 236));
    // A star through every octant, light on dark and dark on light.
    const ZARPoint ends[] = {{31, 1},  {45, 3},  {61, 9}, {61, 16}, {61, 24}, {45, 30},
                             {31, 30}, {17, 30}, {2, 24}, {2, 16},  {2, 9},   {17, 3}};
    for (const ZARPoint& e : ends) dc.DrawLine(ZARPoint(31, 16), e, CLR(255, 220, 120));
    for (const ZARPoint& e : ends)
      dc.DrawLine(ZARPoint(31, 48), ZARPoint(e.x, e.y + 32), CLR(30, 60, 160));
    // Lines that leave the surface, clamped onto its edges.
    dc.DrawLine(ZARPoint(-20, 70), ZARPoint(20, 40), CLR(200, 30, 30));
    dc.DrawLine(ZARPoint(50, 33), ZARPoint(90, 80), CLR(200, 30, 30));
  });
}

TEST(TrueColorGolden, HorizontalGradation) {
  ExpectGolden(96, 48, "truecolor_gradation_horizontal", [](ZARTrueColorDC& dc) {
    const ZARRect g1(0, 0, 96, 12), g2(16, 12, 80, 24), f2(0, 12, 96, 24), g3(0, 24, 48, 36),
        f3(0, 24, 96, 36), g4(-48, 36, 48, 48);
    dc.FillRectHorizontalGradation(&g1, &g1, CLR(0, 0, 0), CLR(255, 255, 255));
    dc.FillRectHorizontalGradation(&g2, &f2, CLR(235, 235, 244), CLR(179, 185, 208));
    // The span covers half the fill: the rest is clamped to the end colours' channels.
    dc.FillRectHorizontalGradation(&g3, &f3, CLR(255, 0, 0), CLR(0, 0, 255));
    dc.FillRectHorizontalGradation(&g4, &g4, CLR(0, 200, 0), CLR(250, 250, 0));
  });
}

TEST(TrueColorGolden, DiagonalGradation) {
  ExpectGolden(96, 64, "truecolor_gradation_diagonal", [](ZARTrueColorDC& dc) {
    // The dialog background's colours over the whole surface, then a stretched span and a
    // clipped fill inside it.
    const ZARRect all(0, 0, 96, 64), wide(8, 8, 88, 24), part(40, 32, 120, 80), span(0, 32, 96, 64);
    dc.FillRectTopLeftToBottomRightGradation(&all, &all, CLR(247, 248, 252), CLR(212, 214, 229));
    dc.FillRectTopLeftToBottomRightGradation(&wide, &wide, CLR(0, 0, 0), CLR(255, 255, 255));
    dc.FillRectTopLeftToBottomRightGradation(&span, &part, CLR(200, 60, 20), CLR(20, 60, 200));
  });
}

TEST(TrueColorGolden, Shadow) {
  ExpectGolden(80, 60, "truecolor_shadow", [](ZARTrueColorDC& dc) {
    const ZARRect all(0, 0, 80, 60), box(8, 8, 40, 30), small(50, 10, 62, 18), clip(0, 36, 80, 60),
        clipped(8, 36, 40, 50);
    dc.FillRect(&all, CLR(230, 232, 240));
    dc.FillRect(&box, CLR(255, 255, 255));
    dc.DrawShadow(&box, nullptr, 6, 0.6f);
    dc.FillRect(&small, CLR(255, 255, 255));
    dc.DrawShadow(&small, nullptr, 10, 1.0f);  // larger than its rectangle
    dc.FillRect(&clipped, CLR(255, 255, 255));
    dc.DrawShadow(&clipped, &clip, 8, 0.5f);
    dc.DrawShadow(&small, &clip, 4, 0.5f);  // entirely clipped away
  });
}

TEST(TrueColorGolden, CopyLooks) {
  ExpectGolden(96, 32, "truecolor_looks", [](ZARTrueColorDC& dc) {
    const ZARRect tile(0, 0, 32, 32);
    ZARTrueColorDC source(&tile);
    source.FillRectTopLeftToBottomRightGradation(&tile, &tile, CLR(220, 40, 30), CLR(30, 80, 230));
    const ZARRect bar(4, 12, 28, 20);
    source.FillRect(&bar, CLR(255, 255, 255));
    source.DrawLine(ZARPoint(2, 30), ZARPoint(30, 2), CLR(0, 0, 0));
    const ZARRect normal(0, 0, 32, 32), highlighted(32, 0, 64, 32), disabled(64, 0, 96, 32);
    source.BlitToTrueColor(&dc, &normal, nullptr, ZARTrueColorDC::CopyNormal);
    source.BlitToTrueColor(&dc, &highlighted, nullptr, ZARTrueColorDC::CopyHighlighted);
    source.BlitToTrueColor(&dc, &disabled, nullptr, ZARTrueColorDC::CopyDisabled);
  });
}

}  // namespace
}  // namespace zar::rendertest
