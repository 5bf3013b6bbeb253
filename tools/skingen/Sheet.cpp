/*
 * Draws one canvas that shows the whole skin: a band of sample controls at the top and, below it,
 * a numbered cell for each picture. ContactSheet places the cells first, because the canvas height
 * depends on them, then fills the background and paints over it. The controls are painted by
 * Sheet, which holds pointers to the caller's pictures and canvas and looks pictures up by number.
 * Its larger controls are joined from a few primitives that copy a part or stretch one column or
 * row of it. A number absent from the pictures stops the drawing with std::out_of_range.
 */
#include "tools/skingen/Sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zar::skingen {

namespace {

enum class Copy { Normal, Highlighted, Disabled };

// The library's highlighted and disabled transforms, on 0..1 channels.
float High(float c) {
  // The channel is rounded to a byte first, and the result is cut to a whole byte value too. The
  // curve lifts dark tones most: 0 becomes 40 and 128 becomes 163.
  const int i = static_cast<int>(c * 255 + 0.5f);
  return static_cast<int>(std::pow(i * (1.0 / 255), 0.8) * 215 + 40) / 255.0f;
}
Rgba Transform(Rgba s, Copy copy) {
  if (copy == Copy::Highlighted) return Rgba{High(s.r), High(s.g), High(s.b), s.a};
  if (copy == Copy::Disabled) {
    const int r = static_cast<int>(s.r * 255 + 0.5f), g = static_cast<int>(s.g * 255 + 0.5f),
              b = static_cast<int>(s.b * 255 + 0.5f);
    // A weighted grey is brightened by a square root and makes up 60 % of the result, the old
    // channel 40 %. For (100, 50, 30), v is 64 and d is 127, which gives (116, 96, 88).
    const int v = static_cast<int>(0.5 * g + 0.35 * r + 0.15 * b) & 255;
    const int d = static_cast<int>(std::pow(v * (1.0 / 255), 0.5) * 255);
    return Rgb(static_cast<int>(0.6 * d + 0.4 * r), static_cast<int>(0.4 * g + 0.6 * d),
               static_cast<int>(0.6 * d + 0.4 * b), s.a);
  }
  return s;
}

class Sheet {
 public:
  Sheet(const std::vector<SkinPicture>& pictures, Canvas* out) : out_(out) {
    // The map points into the caller's vector, which must outlive this object and stay unchanged.
    // If a number occurs twice, the later picture wins.
    for (const SkinPicture& p : pictures) byNumber_[p.number] = &p;
  }

  Canvas Part(int number, int part) const {
    const SkinPicture* p = byNumber_.at(number);
    const int h = p->PartHeight();
    // Parts lie one above another, so part k takes rows k * h up to k * h + h. A part beyond the
    // last falls back to the last one.
    return p->image.Rows(std::min(part, p->parts - 1) * h, std::min(part, p->parts - 1) * h + h);
  }
  int W(int n) const { return byNumber_.at(n)->image.width(); }
  int H(int n) const { return byNumber_.at(n)->PartHeight(); }

  void Put(int n, int part, int x, int y, Copy copy = Copy::Normal, float opacity = 1) {
    const Canvas c = Part(n, part);
    const bool mask = byNumber_.at(n)->mask;
    for (int sy = 0; sy < c.height(); ++sy)
      for (int sx = 0; sx < c.width(); ++sx) {
        Rgba s = Transform(c.at(sx, sy), copy);
        // A mask supplies alpha alone: the transformed colour is dropped for the ink, so the copy
        // mode has no effect on such a picture.
        if (mask) s = Rgba{kInkR, kInkG, kInkB, c.at(sx, sy).a};
        out_->Blend(x + sx, y + sy, s, opacity);
      }
  }
  // Column 0 of each row across [x0, x1), or the bottom row down [y0, y1).
  void ExtrudeH(int n, int part, int x0, int x1, int y, Copy copy = Copy::Normal) {
    const Canvas c = Part(n, part);
    // When x1 is not beyond x0 nothing is drawn, so a control too narrow for a middle simply lacks
    // it.
    for (int x = x0; x < x1; ++x)
      for (int sy = 0; sy < c.height(); ++sy) out_->Blend(x, y + sy, Transform(c.at(0, sy), copy));
  }
  void ExtrudeV(int n, int part, int x, int y0, int y1, Copy copy = Copy::Normal) {
    const Canvas c = Part(n, part);
    // As the library does it: each column its own colour, the row the first pixel's alpha.
    const float alpha = c.at(0, c.height() - 1).a;
    // The first pixel's alpha replaces that of its neighbours, so a piece whose bottom-left pixel
    // is transparent would vanish altogether when stretched.
    for (int y = y0; y < y1; ++y)
      for (int sx = 0; sx < c.width(); ++sx)
        out_->Blend(x + sx, y, WithAlpha(Transform(c.at(sx, c.height() - 1), copy), alpha));
  }
  // Left, middle stretched, right over [x0, x1).
  void Three(int l, int m, int r, int part, int x0, int x1, int y, Copy copy = Copy::Normal) {
    Put(l, part, x0, y, copy);
    // The middle starts where the left piece ends and stops where the right one begins, so
    // translucent pieces do not overlap.
    ExtrudeH(m, part, x0 + W(l), x1 - W(r), y, copy);
    Put(r, part, x1 - W(r), y, copy);
  }
  void Text(int x0, int x1, int y, const Rgba& colour) {
    out_->Fill(RoundRect(x0, y, x1, y + 3, 1.5f), colour);
  }

  // The same ink as kInk in Skin.cpp; the two have to be changed together.
  static constexpr float kInkR = 62 / 255.0f, kInkG = 68 / 255.0f, kInkB = 96 / 255.0f;

  // Here y steps down by 30, 34, 36 and 70, so with top = 12 the rows of controls start at 12, 42,
  // 76, 112 and 182. The vertical scroll bar has its own fixed position and does not move with
  // top.
  void Controls(int top) {
    int x = 12, y = top;
    // Text buttons: normal, hover, pressed, toggled, disabled.
    for (int s = 0; s < 5; ++s) {
      const int x1 = x + 70;
      Three(4, 5, 6, 0, x, x1, y);
      if (s < 4) {
        Three(1, 2, 3, s, x, x1, y);
      } else {
        Three(1, 2, 3, 0, x, x1, y);
        Three(1, 2, 3, 0, x, x1, y, Copy::Disabled);
      }
      Text(x + 20, x1 - 20, y + 9, s == 4 ? Rgb(128, 128, 128, 0.7f) : Rgb(0, 0, 0, s == 1 ? 0.7f : 1));
      x = x1 + 8;
    }
    // Check boxes: unchecked, hover, pressed, checked, checked under the pointer, disabled.
    x += 8;
    // The loop makes seven boxes: the last, s = 6, is both disabled and checked, with its mark at
    // 40 % opacity.
    for (int s = 0; s < 7; ++s) {
      Put(72, 0, x, y + 3);
      const bool disabled = s >= 5;
      // The offsets follow the pictures' geometry: the box starts at (1, 1) of its 13 x 13 outline
      // picture, the face lies one pixel further in, and the mark covers the whole box.
      Put(73, s == 2 ? 2 : s == 1 || s == 4 ? 1 : 0, x + 2, y + 5, disabled ? Copy::Disabled : Copy::Normal);
      if (s == 3 || s == 6) Put(74, 0, x + 1, y + 4, Copy::Normal, disabled ? 0.4f : 1);
      if (s == 4) Put(74, 0, x + 1, y + 4, Copy::Highlighted);
      x += 18;
    }
    // Radio buttons likewise.
    x += 8;
    for (int s = 0; s < 6; ++s) {
      Put(13, 0, x, y + 2);
      const bool disabled = s >= 4;
      Put(14, s == 2 ? 2 : s == 1 ? 1 : 0, x + 1, y + 4, disabled ? Copy::Disabled : Copy::Normal);
      if (s == 3 || s == 5) Put(15, 0, x, y + 3, Copy::Normal, disabled ? 0.4f : 1);
      x += 18;
    }
    // Scroll bars: a horizontal one with the thumb hovered, a vertical one dragging.
    y += 30;
    x = 12;
    const int bw = 180;
    Put(33, 0, x, y);
    ExtrudeH(32, 0, x + 16, x + bw - 16, y);
    Put(41, 0, x + bw - 16, y);
    Put(38, 0, x + 1, y + 4);
    Put(39, 0, x + bw - 1 - W(39), y + 4);
    // The thumb's pictures are numbered left, right, middle, hence 37 before 36 in this call.
    Three(35, 37, 36, 1, x + 60, x + 100, y + 4);
    const int vx = 870, vy = 12, vh = 110;
    Put(50, 0, vx, vy);
    ExtrudeV(42, 0, vx, vy + 16, vy + vh - 16);
    Put(44, 0, vx, vy + vh - 16);
    Put(48, 0, vx + 4, vy + 1);
    Put(49, 0, vx + 4, vy + vh - 1 - H(49));
    Put(45, 2, vx + 4, vy + 40);
    ExtrudeV(47, 2, vx + 4, vy + 40 + H(45), vy + 70 - H(46));
    Put(46, 2, vx + 4, vy + 70 - H(46));
    // Sliders at 40 %: normal, hover, dragging, disabled.
    for (int s = 0; s < 4; ++s) {
      const int sx = x + bw + 30 + s * 150, sy = y - 6, sw = 130;
      const float opacity = s == 3 ? 0.5f : 1;
      Put(10, 0, sx, sy, Copy::Normal, opacity);
      // The middle is stretched by hand because ExtrudeH takes no opacity, which the disabled
      // slider's track needs.
      for (int cx = sx + W(10); cx < sx + sw - W(12); ++cx) {
        const Canvas c = Part(11, 0);
        for (int yy = 0; yy < c.height(); ++yy) out_->Blend(cx, sy + yy, c.at(0, yy), opacity);
      }
      Put(12, 0, sx + sw - W(12), sy, Copy::Normal, opacity);
      const int il = sx + 4, ir = sx + sw - 4, it = sy + 4;
      // The knob's left edge travels from il to ir - 9. Here ir - il is 122, so 40 % of the
      // remaining 113 is 45.2 and the knob starts at il + 45, just where the fill ends.
      const int a = static_cast<int>(0.4 * (ir - il - 9) + il + 9) - W(9);
      const int part = s == 3 ? 0 : s;
      const Copy copy = s == 3 ? Copy::Disabled : Copy::Normal;
      Put(7, part, il, it, copy);
      ExtrudeH(8, part, il + W(7), a, it, copy);
      Put(9, part, a, it, copy);
    }
    // Progress bar at 40 %, status pane.
    y += 34;
    // Thirty slots of 7 pixels, plus a 7-pixel start and end of the row and a 5-pixel margin on
    // both sides: 210 + 14 + 10 = 234.
    const int pw = 7 * 30 + 24;
    Three(128, 129, 130, 0, x + 310, x + 310 + pw, y);
    Put(131, 0, x + 315, y + 5);
    for (int i = 0; i < 30; ++i) Put(132, 0, x + 322 + 7 * i, y + 5);
    Put(133, 0, x + 322 + 7 * 30, y + 5);
    // Twelve of the thirty slots are filled, which is 40 %; the leading edge goes into the
    // thirteenth.
    for (int i = 0; i < 12; ++i) Put(134, 0, x + 322 + 7 * i, y + 7);
    Put(135, 0, x + 322 + 7 * 12, y + 7);
    Three(125, 126, 127, 0, x + 570, x + 700, y);
    Text(x + 575, x + 650, y + 12, Rgb(45, 47, 62));
    Three(125, 126, 127, 0, x + 702, x + 780, y);
    Text(x + 707, x + 760, y + 12, Rgb(45, 47, 62));
    // Tab strip of 23 rows with the library's own gradation and rail, three tabs, the middle
    // one selected.
    TabStrip(x, y, 280);
    // Frame and bump frame.
    y += 36;
    FrameAt(x, y, 170, 60);
    BumpAt(x + 190, y, 170, 60);
    // Tree rows.
    const int tx = x + 380;
    for (int r = 0; r < 4; ++r) {
      const int level = r == 0 ? 0 : 1, ry = y + r * 14;
      if (r == 0) {
        Put(123, 4, tx + 3, ry);
        Put(124, 0, tx + 18, ry);
      } else {
        Put(123, 0, tx + 3, ry);
        Put(123, r == 3 ? 5 : 1, tx + 18, ry);
        if (r == 1) Put(123, 3, tx + 18, ry);
        Put(124, r == 1 ? 0 : 1, tx + 33, ry);
      }
      // The text starts where the 16-pixel icon ends: 18 + 16 = 34, and 15 more for each level.
      Text(tx + 15 * level + 34, tx + 15 * level + 90, ry + 6, Rgb(45, 47, 62));
    }
    // Caption with the close button in its looks, then the dialog bar.
    const int cx = x + 560;
    out_->Fill(RoundRect(cx, y, cx + 150, y + 20, 0), Rgb(192, 197, 217));
    for (int s = 0; s < 3; ++s) {
      // The plate goes first, since it would cover the cross.
      Put(56, s, cx + 10 + s * 40, y + 4);
      Put(55, s, cx + 10 + s * 40, y + 4);
    }
    DialogBarAt(850, y);
    // Message icons and icon-button frames.
    y += 70;
    for (int i = 0; i < 4; ++i) Put(86 + i, 0, x + i * 40, y);
    int fx = x + 180;
    Put(98, 0, fx, y);
    Put(90, 1, fx + 4, y + 2);
    // Frames of a group butt against each other: the first is 35 wide and the middle one 27, so
    // the last starts at 62.
    Put(99, 0, fx + 35, y);
    Put(91, 2, fx + 35, y + 2);
    Put(100, 0, fx + 62, y);
    Put(101, 0, fx + 110, y);
    Put(93, 3, fx + 114, y + 2);
    Put(113, 0, fx + 117, y + 3);
    fx += 170;
    Put(102, 0, fx, y - 10);
    Put(94, 1, fx + 2, y - 6);
    Put(103, 0, fx, y + 25);
    Put(104, 0, fx, y + 52);
    // The expandable strip with its second item hovered, and the up-down and combo buttons.
    const int ex = fx + 60;
    Put(107, 0, ex, y);
    // The three cells take 27 + 24 + 24 columns; the 9 more are the width of picture 108, the
    // right end with its shadow.
    const int sw = W(110) + W(112) + W(111) + 9;
    ExtrudeH(109, 0, ex + W(107), ex + sw - W(108), y);
    Put(108, 0, ex + sw - W(108), y);
    Put(110, 0, ex, y);
    Put(112, 1, ex + W(110), y);
    Put(111, 0, ex + W(110) + W(112), y);
    for (int s = 0; s < 3; ++s) Put(31, s, ex + 120 + s * 14, y + 1);
    for (int s = 0; s < 3; ++s) Put(70, s, ex + 170 + s * 12, y + 3);
    for (int s = 0; s < 2; ++s) Put(136, s, ex + 210 + s * 14, y + 2);
    Put(65, 0, ex + 240, y + 2);
  }

  void TabStrip(int x, int y, int w) {
    Put(24, 0, x, y + 2);
    Put(26, 0, x, y + 16);
    Put(28, 0, x, y + 16);
    Put(25, 0, x + w - 7, y + 2);
    Put(27, 0, x + w - 7, y + 16);
    Put(29, 0, x + w - 7, y + 16);
    const int l = x + 7, r = x + w - 7, b = y + 23;
    for (int cx = l; cx < r; ++cx) {
      const float t = static_cast<float>(cx - l) / (r - l);
      const Rgba c = Mix(Rgb(235, 235, 244), Rgb(179, 185, 208), t);
      for (int cy = y + 2; cy < y + 17; ++cy) out_->at(cx, cy) = c;
      // Shifts a pixel that is already there, so it must run after the band is filled. Rows b - 8
      // and b - 7 darken the band just drawn, while b - 2 and b - 1 lighten the sheet's background
      // below the rail.
      auto rel = [&](int row, int dr, int dg, int db) {
        Rgba& p = out_->at(cx, row);
        p = Rgba{std::clamp(p.r + dr / 255.0f, 0.0f, 1.0f), std::clamp(p.g + dg / 255.0f, 0.0f, 1.0f),
                 std::clamp(p.b + db / 255.0f, 0.0f, 1.0f), 1};
      };
      rel(b - 1, 18, 16, 10);
      rel(b - 2, 25, 23, 14);
      rel(b - 7, -18, -17, -11);
      rel(b - 8, -14, -13, -9);
      out_->at(cx, b - 3) = Rgb(182, 203, 217);
      out_->at(cx, b - 4) = Rgb(183, 213, 239);
      out_->at(cx, b - 5) = Rgb(138, 162, 208);
      out_->at(cx, b - 6) = Rgb(242, 245, 250);
    }
    const int t0 = l + 2, t1 = t0 + 80, t2 = t1 + 80, t3 = t2 + 80;
    // Separators stand at the outer sides of the two unselected tabs; the selected tab's own edges
    // divide it from them.
    Put(23, 0, t0 - 1, b - 8 - H(23));
    Put(23, 0, t3, b - 8 - H(23));
    // Selected tab [t1, t2).
    Three(16, 17, 18, 0, t1, t2, b - H(17) - 2);
    Three(20, 21, 22, 0, t1 - 2, t2 + 2, b - H(21) - 8);
    Text(t1 + 25, t2 - 25, b - 11, Rgb(0, 0, 0));
    Text(t0 + 25, t1 - 25, b - 13, Rgb(90, 95, 125));
    Text(t2 + 25, t3 - 25, b - 13, Rgb(45, 47, 62));
  }

  void FrameAt(int x, int y, int w, int h) {
    const int y0 = y + 6, tx = x + 5, tw = 40;
    Put(114, 0, x, y0);
    Text(tx, tx + tw, y + 6, Rgb(0, 0, 0));
    Put(122, 0, tx + tw, y0);
    // The top edge starts after the title and its gap rather than at the corner, which leaves the
    // line open behind the text. The lines are translucent, so an edge running into a corner would
    // show darker there.
    ExtrudeH(120, 0, tx + tw + W(122), x + w - W(115), y0);
    Put(115, 0, x + w - W(115), y0);
    ExtrudeV(119, 0, x + w - W(119), y0 + H(115), y + h - H(117));
    Put(117, 0, x + w - W(117), y + h - H(117));
    ExtrudeH(121, 0, x + W(116), x + w - W(117), y + h - H(121));
    Put(116, 0, x, y + h - H(116));
    ExtrudeV(118, 0, x, y0 + H(114), y + h - H(116));
  }

  void BumpAt(int x, int y, int w, int h) {
    Put(84, 0, x, y);
    Put(85, 0, x + w - W(85), y);
    Put(79, 0, x, y + h - H(79));
    Put(80, 0, x + w - W(80), y + h - H(80));
    ExtrudeH(83, 0, x + W(84), x + w - W(85), y);
    ExtrudeV(81, 0, x, y + H(84), y + h - H(79));
    ExtrudeH(78, 0, x + W(79), x + w - W(80), y + h - H(78));
    ExtrudeV(82, 0, x + w - W(82), y + H(85), y + h - H(80));
  }

  // OK (hovered) over Cancel in the bottom slot, as the bar of a 120-pixel-high corner.
  void DialogBarAt(int right, int top) {
    // Heights are reckoned from the bottom: two slots of 26 rows put s1 at top + 68, and the body
    // fills what is left under the cap (8 rows) and the top piece (4 rows).
    const int bottom = top + 120, x = right - W(68);
    Put(68, 0, x, bottom - H(59));
    Put(59, 0, x, bottom - H(59));
    Put(53, 0, right - W(53), bottom - 1 - H(53), Copy::Normal, 0.8f);
    const int s1 = bottom - H(59) - H(60);
    ExtrudeV(67, 0, x, s1, s1 + H(60));
    Put(60, 1, x, s1);
    Put(58, 0, x, s1);  // the edge row over a group's top button
    Put(52, 0, right - W(52), s1 + H(60) - 1 - H(52));
    ExtrudeV(58, 0, x, top + H(57) + H(66), s1);
    Put(66, 0, x, top + H(57));
    Put(57, 0, x, top);
  }

 private:
  Canvas* out_;
  std::map<int, const SkinPicture*> byNumber_;
};

// Digits 3 x 5 for the picture numbers.
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                 "111001111001111", "101101111001001", "111100111001111",
                                 "111100111101111", "111001001001001", "111101111101111",
                                 "111101111001111"};

void Number(Canvas* c, int n, int x, int y) {
  // Every character is used as an index into the digits, so n must not be negative. A digit takes
  // 3 columns and a gap of one.
  const std::string s = std::to_string(n);
  for (size_t i = 0; i < s.size(); ++i)
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < 3; ++k)
        if (kDigits[s[i] - '0'][r * 3 + k] == '1') c->Blend(x + 4 * static_cast<int>(i) + k, y + r, Rgb(40, 44, 70));
}

}  // namespace

Canvas ContactSheet(const std::vector<SkinPicture>& pictures) {
  const int width = 900, controlsHeight = 250, scale = 2;
  // Lay the pictures out in rows: each cell shows the parts side by side at 2x, and at 1x.
  struct Cell {
    const SkinPicture* p;
    int x, y, w, h;
  };
  std::vector<Cell> cells;
  int x = 10, y = controlsHeight + 10, rowHeight = 0;
  for (const SkinPicture& p : pictures) {
    const int ph = p.PartHeight();
    // Each enlarged part takes twice its width and a gap of 3, followed by the 1x copy; the
    // minimum of 24 leaves room for the number. Two parts 9 wide need 2 * 21 + 9 + 6 = 57.
    const int w = std::max(p.parts * (p.image.width() * scale + 3) + p.image.width() + 6, 24);
    const int h = ph * scale + 10;
    if (x + w > width - 10) {
      x = 10;
      y += rowHeight + 6;
      rowHeight = 0;
    }
    cells.push_back({&p, x, y, w, h});
    x += w + 10;
    rowHeight = std::max(rowHeight, h);
  }
  // At this point y is still the top of the last row, so that row's height has to be added.
  const int height = y + rowHeight + 10;
  Canvas sheet(width, height);
  // The dialog background's gradation, so transparent pieces show as they will.
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx) {
      const float t = 0.5f * xx / width + 0.5f * yy / height;
      sheet.at(xx, yy) = Mix(Rgb(247, 248, 252), Rgb(212, 214, 229), t);
    }
  Sheet(pictures, &sheet).Controls(12);
  for (const Cell& cell : cells) {
    const SkinPicture& p = *cell.p;
    const int ph = p.PartHeight(), pw = p.image.width();
    Number(&sheet, p.number, cell.x, cell.y);
    for (int part = 0; part < p.parts; ++part)
      for (int sy = 0; sy < ph; ++sy)
        for (int sx = 0; sx < pw; ++sx) {
          Rgba s = p.image.at(sx, part * ph + sy);
          // Roughly the same ink as in Sheet::Put, so masks look alike in the cells and in the
          // controls.
          if (p.mask) s = Rgba{0.24f, 0.27f, 0.38f, s.a};
          // One source pixel becomes a 2 x 2 block: k = 0 to 3 visits (0, 0), (1, 0), (0, 1) and
          // (1, 1).
          for (int k = 0; k < scale * scale; ++k)
            sheet.Blend(cell.x + part * (pw * scale + 3) + sx * scale + k % scale,
                        cell.y + 7 + sy * scale + k / scale, s);
        }
    const int ox = cell.x + p.parts * (pw * scale + 3) + 3;
    for (int sy = 0; sy < ph; ++sy)
      for (int sx = 0; sx < pw; ++sx) {
        // Without a part offset this reads the top rows, so the 1x copy shows the first part
        // alone.
        Rgba s = p.image.at(sx, sy);
        if (p.mask) s = Rgba{0.24f, 0.27f, 0.38f, s.a};
        sheet.Blend(ox + sx, cell.y + 7 + sy, s);
      }
  }
  return sheet;
}

}  // namespace zar::skingen
