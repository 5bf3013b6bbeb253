// The default skin drawn by the library's own picture and text operations, the way the
// controls' painters put the pieces together: a caption bar with its close button, text
// buttons in their looks, check boxes and radio buttons, a scroll bar, a slider, a tab strip, a
// progress bar and a titled frame over the dialog's gradation. The golden shows the skin as a
// host will see it; it changes when the skin or the drawing of pictures and text changes.
#include <gtest/gtest.h>

#include <memory>

#include "app/ZARApplication.h"
#include "platform/headless/testkit/Bench.h"
#include "render/PictureDraw.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "tests/render/TrueColorTestSupport.h"

namespace {

using Type = ZARTrueColorDC::ECopyPictureType;
constexpr Type kNormal = ZARTrueColorDC::CopyNormal;
constexpr Type kHighlighted = ZARTrueColorDC::CopyHighlighted;
constexpr Type kDisabled = ZARTrueColorDC::CopyDisabled;

class PreviewApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

const unsigned short* W(const char16_t* s) { return reinterpret_cast<const unsigned short*>(s); }

CLR Relative(int r, int g, int b) {
  return CLR(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

class Painter {
 public:
  Painter(ZARTrueColorDC& dc, ZARApplication& app) : dc_(dc), app_(app) {}

  int Wd(int n) const { return ZARPicture(n, 0).GetWidth(); }
  int Ht(int n) const { return ZARPicture(n, 0).GetHeight(); }

  void Put(int n, int part, int x, int y, Type type = kNormal) {
    ZARPicture p(n, part);
    const ZARRect r(x, y, x + p.GetWidth(), y + p.GetHeight());
    zar::render::CopyPicture(dc_, &p, &r, type);
  }
  void PutAlpha(int n, int part, int x, int y, float opacity, Type type = kNormal) {
    ZARPicture p(n, part);
    const ZARRect r(x, y, x + p.GetWidth(), y + p.GetHeight());
    zar::render::CopyPictureAlpha(dc_, &p, &r, opacity, type);
  }
  void Across(int n, int part, int x0, int x1, int y, Type type = kNormal) {
    ZARPicture p(n, part);
    const ZARRect r(x0, y, x1, y + p.GetHeight());
    zar::render::ExtrudePictureHorizontally(dc_, &p, &r, type);
  }
  void Down(int n, int part, int x, int y0, int y1, Type type = kNormal) {
    ZARPicture p(n, part);
    const ZARRect r(x, y0, x + p.GetWidth(), y1);
    zar::render::ExtrudePictureVertically(dc_, &p, &r, type);
  }
  // Left end, stretched middle, right end over [x0, x1).
  void Three(int l, int m, int r, int part, int x0, int x1, int y, Type type = kNormal) {
    Put(l, part, x0, y, type);
    Across(m, part, x0 + Wd(l), x1 - Wd(r), y, type);
    Put(r, part, x1 - Wd(r), y, type);
  }
  int Text(int font, const ZARRect& r, const char16_t* text, int flags, const CLR& c, float intensity = 0) {
    return dc_.TextOutA(app_.GetFont(font), &r, W(text), flags, c, intensity);
  }

  // A text button of 19 rows in state s (0 normal, 1 hover, 2 pressed, 3 toggled, 4 disabled).
  void Button(int x, int y, int w, int s, const char16_t* text) {
    Three(4, 5, 6, 0, x, x + w, y);
    Three(1, 2, 3, s == 4 ? 0 : s, x, x + w, y);
    if (s == 4) Three(1, 2, 3, 0, x, x + w, y, kDisabled);
    const CLR colour = s == 4 ? CLR(128, 128, 128) : CLR(0, 0, 0);
    Text(0, ZARRect(x, y, x + w, y + 19 - 3), text, 1 | 8, colour, s == 1 || s == 4 ? 0.7f : 1.0f);
  }

  // A check box of 14 rows: look as its painter picks it.
  void Check(int x, int y, int w, bool checked, bool hover, bool enabled, const char16_t* text) {
    Put(72, 0, x, y);
    Put(73, enabled && hover ? 1 : 0, x + 2, y + 2, enabled ? kNormal : kDisabled);
    const CLR light(90, 95, 125), dark(45, 47, 62);
    if (checked) {
      if (enabled)
        Put(74, 0, x + 1, y + 1, hover ? kHighlighted : kNormal);
      else
        PutAlpha(74, 0, x + 1, y + 1, 0.4f);
    }
    const bool darkText = enabled ? (checked ? !hover : hover) : checked;
    Text(0, ZARRect(x + Wd(72) + 3, y, x + w, y + 14), text, 0, darkText ? dark : light, enabled ? 0 : 0.4f);
  }

  void Radio(int x, int y, int w, bool selected, bool hover, const char16_t* text) {
    Put(13, 0, x, y);
    Put(14, selected ? 0 : hover ? 1 : 0, x + 1, y + 2);
    if (selected) Put(15, 0, x, y + 1);
    Text(0, ZARRect(x + Wd(13) + 3, y, x + w, y + 14), text, 0,
         selected || hover ? CLR(45, 47, 62) : CLR(90, 95, 125));
  }

 private:
  ZARTrueColorDC& dc_;
  ZARApplication& app_;
};

TEST(DefaultSkinPreview, ControlsPutTogetherFromTheSkin) {
  zar::test::Bench bench;
  PreviewApp app(ZARString("preview"), "zr/default");
  const int width = 460, height = 196;
  zar::rendertest::GuardedSurface s(width, height);
  ZARTrueColorDC& dc = s.dc();
  Painter p(dc, app);

  // The dialog's gradation under a caption bar.
  const ZARRect all(0, 0, width, height), client(0, 20, width, height);
  dc.FillRectTopLeftToBottomRightGradation(&client, &all, CLR(247, 248, 252), CLR(212, 214, 229));
  const ZARRect caption(0, 0, width, 20);
  dc.FillRect(&caption, CLR(192, 197, 217));
  p.Text(2, ZARRect(6, 0, width, 18), u"The default skin", 0, CLR(82, 90, 134));
  p.Put(56, 1, width - 6 - p.Wd(55), 4);  // the close button under the pointer
  p.Put(55, 1, width - 6 - p.Wd(55), 4);
  p.Put(55, 0, width - 36 - p.Wd(55), 4);

  const char16_t* looks[5] = {u"Normal", u"Hover", u"Pressed", u"Toggled", u"Disabled"};
  for (int i = 0; i < 5; ++i) p.Button(10 + i * 76, 30, 68, i, looks[i]);

  p.Check(10, 60, 90, false, false, true, u"Check box");
  p.Check(100, 60, 80, false, true, true, u"Hovered");
  p.Check(180, 60, 80, true, false, true, u"Checked");
  p.Check(260, 60, 90, true, false, false, u"Disabled");
  p.Radio(10, 80, 80, true, false, u"Selected");
  p.Radio(100, 80, 80, false, true, u"Hovered");
  p.Radio(180, 80, 80, false, false, u"Radio");

  // A horizontal scroll bar 160 wide with its thumb under the pointer.
  const int sx = 10, sy = 104, sw = 160;
  p.Put(33, 0, sx, sy);
  p.Across(32, 0, sx + p.Wd(33), sx + sw - p.Wd(34), sy);
  p.Put(41, 0, sx + sw - p.Wd(41), sy);
  p.Put(38, 0, sx + 1, sy + 4);
  p.Put(39, 0, sx + sw - 1 - p.Wd(39), sy + 4);
  p.Three(35, 37, 36, 1, sx + 60, sx + 96, sy + 4);

  // A slider at 40 %: the slider rectangle is the control's less 6 rows at the top and bottom.
  const int lx = 190, ly = 100, lw = 140;
  p.Three(10, 11, 12, 0, lx, lx + lw, ly);
  const int il = lx + 4, ir = lx + lw - 4, it = ly + 4;
  const int knob = static_cast<int>(0.4 * (ir - il - 9) + il + 9) - p.Wd(9);
  p.Put(7, 0, il, it);
  p.Across(8, 0, il + p.Wd(7), knob, it);
  p.Put(9, 0, knob, it);

  // A tab strip of 23 rows with three tabs, the middle one selected, as the tab control paints
  // its background, then its tabs.
  const int tx = 10, ty = 128, tw = 300, tb = ty + 23;
  p.Put(24, 0, tx, ty + 2);
  p.Put(26, 0, tx, ty + 16);
  p.Put(28, 0, tx, ty + 16);
  p.Put(25, 0, tx + tw - 7, ty + 2);
  p.Put(27, 0, tx + tw - 7, ty + 16);
  p.Put(29, 0, tx + tw - 7, ty + 16);
  const int rl = tx + 7, rr = tx + tw - 7;
  const ZARRect band(rl, ty + 2, rr, ty + 17);
  dc.FillRectHorizontalGradation(&band, &band, CLR(235, 235, 244), CLR(179, 185, 208));
  const ZARRect under(rl, tb - 2, rr, tb);
  dc.FillRectTopLeftToBottomRightGradation(&client, &under, CLR(247, 248, 252), CLR(212, 214, 229));
  dc.DrawHorizontalLineRelative(ZARPoint(rl, tb - 1), rr - rl, Relative(18, 16, 10));
  dc.DrawHorizontalLineRelative(ZARPoint(rl, tb - 2), rr - rl, Relative(25, 23, 14));
  dc.DrawHorizontalLineRelative(ZARPoint(rl, tb - 7), rr - rl, Relative(238, 239, 245));
  dc.DrawHorizontalLineRelative(ZARPoint(rl, tb - 8), rr - rl, Relative(242, 243, 247));
  dc.DrawHorizontalLine(ZARPoint(rl, tb - 3), rr - rl, CLR(182, 203, 217));
  dc.DrawHorizontalLine(ZARPoint(rl, tb - 4), rr - rl, CLR(183, 213, 239));
  dc.DrawHorizontalLine(ZARPoint(rl, tb - 5), rr - rl, CLR(138, 162, 208));
  dc.DrawHorizontalLine(ZARPoint(rl, tb - 6), rr - rl, CLR(242, 245, 250));
  const int t0 = rl + 2, t1 = t0 + 70, t2 = t1 + 70, t3 = t2 + 70, t4 = t3 + 70;
  p.Three(16, 17, 18, 0, t1, t2, tb - p.Ht(17) - 2);
  p.Three(20, 21, 22, 0, t1 - 2, t2 + 2, tb - p.Ht(21) - 8);
  p.Put(23, 0, (t2 + t3 + t3 + t4) / 4 - p.Wd(23) / 2, tb - 8 - p.Ht(23));
  p.Text(0, ZARRect(t0, ty, t1, tb - 7), u"General", 1, CLR(90, 95, 125));
  p.Text(0, ZARRect(t1 + 2, ty, t2, tb - 5), u"Selected", 1, CLR(0, 0, 0));
  p.Text(0, ZARRect(t2, ty, t3, tb - 7), u"Hovered", 1, CLR(45, 47, 62));
  p.Text(0, ZARRect(t3, ty, t4, tb - 7), u"More", 1, CLR(90, 95, 125));

  // A progress bar at 40 %, 25 segments.
  const int px = 190, py = 164, n = 25, pw = n * 7 + 7 + 7 + 10;
  p.Three(128, 129, 130, 0, px, px + pw, py);
  p.Put(131, 0, px + 5, py + 5);
  for (int i = 0; i < n; ++i) p.Put(132, 0, px + 12 + 7 * i, py + 5);
  p.Put(133, 0, px + 12 + 7 * n, py + 5);
  for (int i = 0; i < 10; ++i) p.Put(134, 0, px + 12 + 7 * i, py + 7);
  p.Put(135, 0, px + 12 + 7 * 10, py + 7);

  // A titled frame: the top edge runs through the middle of the title.
  const int fx = 330, fy = 60, fw = 120, fh = 62, y0 = fy + 14 / 2;
  const int title = p.Text(0, ZARRect(fx + 5, fy, fx + fw, fy + 14), u"Frame", 0, CLR(0, 0, 0));
  p.Put(114, 0, fx, y0);
  p.Put(122, 0, fx + 5 + title, y0);
  p.Across(120, 0, fx + 5 + title + p.Wd(122), fx + fw - p.Wd(115), y0);
  p.Put(115, 0, fx + fw - p.Wd(115), y0);
  p.Down(119, 0, fx + fw - p.Wd(119), y0 + p.Ht(115), fy + fh - p.Ht(117));
  p.Put(117, 0, fx + fw - p.Wd(117), fy + fh - p.Ht(117));
  p.Across(121, 0, fx + p.Wd(116), fx + fw - p.Wd(117), fy + fh - p.Ht(121));
  p.Put(116, 0, fx, fy + fh - p.Ht(116));
  p.Down(118, 0, fx, y0 + p.Ht(114), fy + fh - p.Ht(116));
  p.Put(87, 0, fx + 44, fy + 20);

  // An up-down field and a combo box: the fields' frames and fills are the edit field's own
  // lines and colours, the buttons the skin's.
  auto field = [&](int x0, int y0, int x1, int y1, const char16_t* text) {
    dc.DrawHorizontalLineRelative(ZARPoint(x0 + 2, y0 + 1), x1 - x0 - 3, Relative(221, 221, 231));
    dc.DrawHorizontalLineRelative(ZARPoint(x0 + 2, y0), x1 - x0 - 3, Relative(246, 245, 248));
    dc.DrawHorizontalLineRelative(ZARPoint(x0 + 2, y1 - 1), x1 - x0 - 3, Relative(29, 27, 15));
    dc.DrawVerticalLineRelative(ZARPoint(x0, y0 + 1), y1 - y0 - 2, Relative(246, 245, 248));
    dc.DrawVerticalLineRelative(ZARPoint(x0 + 1, y0 + 2), y1 - y0 - 4, Relative(221, 221, 230));
    dc.DrawVerticalLineRelative(ZARPoint(x1 - 1, y0 + 1), y1 - y0 - 2, Relative(29, 26, 15));
    const ZARRect inside(x0 + 2, y0 + 2, x1 - 1, y1 - 1);
    dc.FillRect(&inside, CLR(242, 243, 250));
    p.Text(0, ZARRect(x0 + 6, y0 + 2, x1 - 3, y1 - 1), text, 0, CLR(90, 95, 125));
  };
  field(10, 164, 90 - 8, 183, u"42");
  p.Put(31, 1, 90 - p.Wd(31), 165);
  field(100, 164, 170 - 7, 183, u"Choice");
  p.Put(70, 0, 170 - p.Wd(70), 167);

  // The dialog bar in the window's bottom-right corner: Cancel in the bottom slot, OK above it
  // under the pointer, then the strip's top.
  const int bar = width - 1 - p.Wd(68), bottom = height - 1;
  p.Put(68, 0, bar, bottom - p.Ht(59));
  p.Put(59, 0, bar, bottom - p.Ht(59));
  p.PutAlpha(53, 0, width - 1 - p.Wd(53), bottom - 1 - p.Ht(53), 0.8f);
  const int slot = bottom - p.Ht(59) - p.Ht(60);
  p.Down(67, 0, bar, slot, slot + p.Ht(60));
  p.Put(60, 1, bar, slot);
  p.Put(52, 0, width - 1 - p.Wd(52), slot + p.Ht(60) - 1 - p.Ht(52));
  p.Put(66, 0, bar, slot - p.Ht(66));
  p.Put(57, 0, bar, slot - p.Ht(66) - p.Ht(57));

  ASSERT_TRUE(s.Intact());
  EXPECT_EQ(zar::rendertest::Golden(dc, "default_skin_preview"), "");
}

// The rest of the skin the same way: a tree list with a vertical scroll bar, a menu with a
// checked item, a two-line tooltip, status bar panes, a bump frame, a row of framed tool
// buttons in their looks, and the strip of an expandable button.
TEST(DefaultSkinPreview, ListsMenusBarsAndToolButtons) {
  zar::test::Bench bench;
  PreviewApp app(ZARString("preview"), "zr/default");
  const int width = 460, height = 196;
  zar::rendertest::GuardedSurface s(width, height);
  ZARTrueColorDC& dc = s.dc();
  Painter p(dc, app);
  const ZARRect all(0, 0, width, height);
  dc.FillRectTopLeftToBottomRightGradation(&all, &all, CLR(247, 248, 252), CLR(212, 214, 229));

  // A tree list: white rows of the font's height + 1, a root node expanded, a collapsed child,
  // two leaves, the last one the last child; its vertical scroll bar with the top arrow hot.
  const int lx = 10, ly = 10, lw = 150, row = app.GetFont(0)->GetFontHeight() + 1;
  const ZARRect list(lx, ly, lx + lw, ly + 4 * row + 4);
  dc.FillRect(&list, CLR(250, 250, 255));
  struct Row {
    int level, connector, box, icon;
    const char16_t* text;
  } rows[4] = {{0, 5, 8, 0, u"Documents"}, {1, 1, 3, 0, u"Letters"}, {1, 1, -1, 1, u"Notes.txt"},
               {1, 5, -1, 1, u"Plan.txt"}};
  for (int r = 0; r < 4; ++r) {
    const int y = ly + 2 + r * row, x0 = lx + 15 * rows[r].level + 3;
    // The connector mask gives the rows up to the last node of a level that level's column.
    if (r == 1) p.Put(123, 0, lx + 3, y);
    p.Put(123, rows[r].connector, x0, y);
    if (rows[r].box >= 0) p.Put(123, rows[r].box, x0, y);
    p.Put(124, rows[r].icon, x0 + 15, y);
    p.Text(0, ZARRect(lx + 15 * rows[r].level + 34, y, lx + lw - 14, y + row), rows[r].text, 0,
           CLR(45, 47, 62), 0.7f);
  }
  const int vx = lx + lw - 14, vy = list.top, vh = list.bottom - list.top;
  p.Put(50, 0, vx, vy);
  p.Down(42, 0, vx, vy + p.Ht(50), vy + vh - p.Ht(44));
  p.Put(44, 0, vx, vy + vh - p.Ht(44));
  p.Put(48, 0, vx + 4, vy + 1);
  p.Put(49, 0, vx + 4, vy + vh - 1 - p.Ht(49));
  p.Put(45, 0, vx + 4, vy + 20);
  p.Down(47, 0, vx + 4, vy + 20 + p.Ht(45), vy + 44 - p.Ht(46));
  p.Put(46, 0, vx + 4, vy + 44 - p.Ht(46));

  // A menu: items of the font's height + 4 on the menu's colour, the selected one dark, a
  // checked item with the mask 65 in the text colour.
  const int mx = 180, my = 10, mw = 130, item = app.GetFont(0)->GetFontHeight() + 4;
  const char16_t* labels[3] = {u"Show toolbar", u"Show status bar", u"Full screen"};
  for (int i = 0; i < 3; ++i) {
    const bool selected = i == 1;
    const ZARRect r(mx, my + i * item, mx + mw, my + (i + 1) * item);
    dc.FillRect(&r, selected ? CLR(81, 90, 134) : CLR(191, 196, 216));
    const CLR ink = selected ? CLR(255, 255, 255) : CLR(0, 0, 0);
    if (i < 2) {
      ZARPicture mark(65, 0);
      const ZARRect at(r.left, r.top + 2, r.left + mark.GetWidth(), r.top + 2 + mark.GetHeight());
      zar::render::CopyAlphaOnlyColors(dc, &mark, &at, ink);
    }
    p.Text(0, ZARRect(r.left + 13, r.top, r.right, r.bottom - 2), labels[i], 0, ink);
  }

  // A two-line tooltip: the marks of the click and of the second action before the lines.
  {
    const int tx = 330, ty = 12, f = app.GetFont(0)->GetFontHeight();
    const int tw = 120, th = 2 * f + 4;
    const ZARRect box(tx, ty, tx + tw, ty + th);
    dc.FillRect(&box, CLR(255, 255, 225));
    dc.DrawRect(box, CLR(0, 0, 0));
    const int left = tx + 2, bottom = ty + th - 2;
    ZARPicture first(136, 0), second(136, 1);
    const ZARRect at2(left + 1, bottom - f, left + 1 + second.GetWidth(), bottom);
    zar::render::CopyAlphaOnlyColors(dc, &second, &at2, CLR(0, 0, 0));
    p.Text(0, ZARRect(left + second.GetWidth() + 3, ty + 2, tx + tw - 2, bottom), u"Hold: more tools", 0,
           CLR(0, 0, 0));
    const ZARRect at1(left + 1, bottom - 2 * f, left + 1 + first.GetWidth(), bottom - f);
    zar::render::CopyAlphaOnlyColors(dc, &first, &at1, CLR(0, 0, 0));
    p.Text(0, ZARRect(left + first.GetWidth() + 3, ty + 2, tx + tw - 2, bottom - f), u"Click: pencil", 0,
           CLR(0, 0, 0));
  }

  // A row of framed tool buttons (placements 1, 2, 2, 3: normal, hover, pressed, toggled) and
  // one on its own (placement 4, disabled), with the dialog bar's icons for icons.
  const int bx = 170, by = 76;
  const int frames[5] = {98, 99, 99, 100, 101}, overlays[5] = {90, 91, 91, 92, 93};
  const int iconOffset[5][2] = {{7, 3}, {1, 3}, {1, 3}, {1, 3}, {7, 3}};
  const int overlayOffset[5][2] = {{4, 2}, {0, 2}, {0, 2}, {0, 2}, {4, 2}};
  const int icons[5] = {61, 62, 63, 54, 53};
  int x = bx;
  for (int i = 0; i < 5; ++i) {
    if (i == 4) x += 12;
    const bool disabled = i == 4;
    p.Put(frames[i], 0, x, by);
    p.Put(overlays[i], disabled ? 4 : i, x + overlayOffset[i][0], by + overlayOffset[i][1]);
    const int ix = x + iconOffset[i][0] - 1, iy = by + iconOffset[i][1];
    if (disabled)
      p.PutAlpha(icons[i], 0, ix, iy, 0.4f, kDisabled);
    else if (i == 1 || i == 2)
      p.Put(icons[i], 0, ix, iy);
    else
      p.PutAlpha(icons[i], 0, ix, iy, 0.8f);
    if (i == 0) p.Put(113, 0, ix, iy);
    x += p.Wd(frames[i]);
  }

  // The strip of an expandable button with three items, the middle one hovered.
  {
    const int ex = 180, ey = 124, c = 3;
    const int w = p.Wd(111) + (c - 2) * p.Wd(112) + p.Wd(110) + 9;
    p.Put(107, 0, ex, ey);
    p.Across(109, 0, ex + p.Wd(107), ex + w - p.Wd(108), ey);
    p.Put(108, 0, ex + w - p.Wd(108), ey);
    p.Put(110, 0, ex, ey);
    p.Put(61, 0, ex + 3 - 1, ey);
    p.Put(112, 1, ex + p.Wd(110), ey);
    p.Put(62, 0, ex + p.Wd(110) - 1, ey);
    p.Put(111, 0, ex + p.Wd(110) + p.Wd(112), ey);
    p.Put(63, 0, ex + p.Wd(110) + p.Wd(112) - 1, ey);
  }

  // A bump frame around a label.
  {
    const int fx = 330, fy = 118, fw = 120, fh = 46;
    p.Put(84, 0, fx, fy);
    p.Put(85, 0, fx + fw - p.Wd(85), fy);
    p.Put(79, 0, fx, fy + fh - p.Ht(79));
    p.Put(80, 0, fx + fw - p.Wd(80), fy + fh - p.Ht(80));
    p.Across(83, 0, fx + p.Wd(84), fx + fw - p.Wd(85), fy);
    p.Down(81, 0, fx, fy + p.Ht(84), fy + fh - p.Ht(79));
    p.Across(78, 0, fx + p.Wd(79), fx + fw - p.Wd(80), fy + fh - p.Ht(78));
    p.Down(82, 0, fx + fw - p.Wd(82), fy + p.Ht(85), fy + fh - p.Ht(80));
    p.Text(0, ZARRect(fx, fy, fx + fw, fy + 29), u"Bump frame", 1, CLR(45, 47, 62));
  }

  // A status bar along the bottom: pane 0 a plain label, panes 1 and 2 sunken.
  {
    const int top = height - p.Ht(126);
    const ZARRect bar(0, top, width, height);
    dc.FillRectTopLeftToBottomRightGradation(&all, &bar, CLR(212, 214, 229), CLR(247, 248, 252));
    p.Text(0, ZARRect(5, top + 4, 260, top + p.Ht(126) - 1 - 4), u"Ready", 0, CLR(45, 47, 62));
    const int panes[2][2] = {{300, 380}, {382, 454}};
    const char16_t* texts[2] = {u"Line 12", u"NUM"};
    for (int i = 0; i < 2; ++i) {
      p.Three(125, 126, 127, 0, panes[i][0], panes[i][1], top);
      p.Text(0, ZARRect(panes[i][0] + 2, top + 4, panes[i][1] - 2, top + p.Ht(126) - 1 - 4), texts[i], 1,
             CLR(45, 47, 62));
    }
  }

  ASSERT_TRUE(s.Intact());
  EXPECT_EQ(zar::rendertest::Golden(dc, "default_skin_preview_more"), "");
}

}  // namespace
