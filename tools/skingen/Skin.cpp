/*
 * Draws every picture of the skin from geometric shapes and returns them ordered by number.
 * BuildSkin passes one Builder through a function for each group of controls; these paint small
 * canvases, often cut them into ends and a one-pixel middle that can be stretched, and hand them
 * over with a number, file name and description. Pictures with states carry one canvas per state,
 * and the state's index selects both the colours and the part, so the order of the parts is fixed
 * by the tables. Builder rejects inconsistent parts and repeated numbers with std::logic_error.
 * Sheet.cpp relies on the sizes and offsets chosen here when it puts the controls together.
 */
#include "tools/skingen/Skin.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace zar::skingen {

namespace {

// One palette for the whole skin: cool greys that sit on the dialog's blue-grey gradation and
// one blue accent for what is pressed, checked, selected or in progress.
const Rgba kClear{};
const Rgba kWhite = Rgb(255, 255, 255);
// Sheet.cpp repeats these values for masks, so a change here has to be made there as well.
const Rgba kInk = Rgb(62, 68, 96);         // glyphs on buttons and bars
const Rgba kAccent = Rgb(47, 102, 214);
const Rgba kAccentLight = Rgb(92, 139, 232);
// The strongest state: the slider being dragged and the arrows of pressed up-down and combo
// buttons.
const Rgba kAccentDark = Rgb(32, 76, 172);
const Rgba kFaceTop = Rgb(252, 252, 254);
const Rgba kFaceBottom = Rgb(243, 245, 250);
const Rgba kBorder = Rgb(158, 165, 192);
const Rgba kBorderHover = Rgb(104, 136, 212);
// Translucent, so one shadow colour serves on any background; it is drawn before the shape that
// casts it.
const Rgba kShadow = Rgb(24, 32, 72, 0.11f);
const Rgba kLine = Rgb(28, 36, 80, 0.26f);  // frames and separators, over any gradation
const Rgba kTrough = Rgb(234, 236, 244);
// Opaque, so a dialog bar piece hides whatever piece was drawn under it.
const Rgba kBarBody = Rgb(236, 238, 246);
const Rgba kBarBorder = Rgb(176, 182, 205);

// The looks of a face that has a state: normal, hover, pressed and toggled down.
struct Look {
  Rgba top, bottom, border;
};
// Indexed by state in the same order as the parts of the button faces. Check boxes and radio
// buttons use the first three entries and take no border from them.
const Look kLooks[4] = {
    {kFaceTop, kFaceBottom, kBorder},
    {Rgb(245, 249, 255), Rgb(233, 240, 254), kBorderHover},
    {Rgb(212, 224, 249), Rgb(221, 231, 251), kAccent},
    {Rgb(224, 233, 252), Rgb(229, 237, 253), kAccent},
};
// Tints of an overlay or a highlight behind an icon, by state: none, hover, pressed, toggled.
const Rgba kTintFill[4] = {kClear, Rgb(226, 234, 252), Rgb(206, 220, 249), Rgb(216, 228, 251)};
// Entry 0 only keeps the index equal to the state, as the code that uses these tables skips the
// normal state. There is no entry for disabled, so a loop over five states must not index with 4.
const Rgba kTintBorder[4] = {kClear, Rgb(150, 172, 226), kAccent, Rgb(108, 142, 220)};

// The edges are pixel boundaries: Rect(0, 0, 1, 6) covers column 0 and rows 0 to 5.
Shape Rect(float x0, float y0, float x1, float y1) { return RoundRect(x0, y0, x1, y1, 0); }

// A face: the shape filled with a vertical blend and outlined inside by one pixel.
void Face(Canvas* c, const Shape& shape, float y0, float y1, const Look& look) {
  // The blend comes first and the outline on top of it; the other way round the fill would hide
  // the outline.
  c->FillVertical(shape, y0, y1, look.top, look.bottom);
  c->Fill(Inner(shape, 1), look.border);
}

// Swaps x and y, which turns a horizontal control's piece into the vertical one: left becomes top
// and right becomes bottom. It is a mirroring and not a rotation, so a line along the top edge
// ends up along the left edge.
Canvas Transpose(const Canvas& in) {
  Canvas out(in.height(), in.width());
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) out.at(y, x) = in.at(x, y);
  return out;
}

// Collects the finished pictures under their numbers. Each Add either stores a complete picture or
// throws before anything is stored, and Take hands the lot over at the end.
class Builder {
 public:
  void Add(int number, std::string file, std::string use, std::vector<Canvas> parts,
           bool mask = false) {
    // The checks stand before the moves below because their messages still need the file name, and
    // this one comes first because the next reads parts[0].
    if (parts.empty()) throw std::logic_error(file + ": no parts");
    for (const Canvas& p : parts)
      if (p.width() != parts[0].width() || p.height() != parts[0].height() || p.width() == 0)
        throw std::logic_error(file + ": parts of different sizes");
    // Without this check a second picture with the same number would silently replace the first.
    if (pictures_.count(number)) throw std::logic_error(file + ": number used twice");
    SkinPicture picture;
    picture.number = number;
    picture.file = std::move(file);
    picture.use = std::move(use);
    picture.parts = static_cast<int>(parts.size());
    picture.mask = mask;
    // The parts go into one image, one above another. Equal sizes are what lets a reader find part
    // k at k times the height of a part.
    picture.image = Stack(parts);
    pictures_[number] = std::move(picture);
  }
  // A picture without states is stored as a list of one part, so the checks and the stacking are
  // the same for both forms. Masks have to use the other form, which takes the flag.
  void Add(int number, std::string file, std::string use, Canvas one) {
    Add(number, std::move(file), std::move(use), std::vector<Canvas>{std::move(one)});
  }
  // Three pieces cut from one drawing: left [0, a), middle [a, a + 1), right [a + 1, width).
  void AddSlices(const int numbers[3], const std::string names[3], const std::string& use,
                 const std::vector<Canvas>& parts, int a) {
    const char* which[3] = {" (left end)", " (middle, stretched)", " (right end)"};
    for (int k = 0; k < 3; ++k) {
      std::vector<Canvas> cut;
      for (const Canvas& p : parts) {
        // Width 9 with a = 4 gives columns 0 to 3, column 4 and columns 5 to 8. Both ends need at
        // least one column, as Add refuses a piece of no width. The cut is the same for all parts,
        // so the pieces stay in step from state to state.
        const int x0 = k == 0 ? 0 : k == 1 ? a : a + 1;
        const int x1 = k == 0 ? a : k == 1 ? a + 1 : p.width();
        cut.push_back(p.Columns(x0, x1));
      }
      // The piece's name goes before the list of parts: "face (left end), parts: …".
      const size_t at = use.find(", parts:");
      // A description without a list of parts, such as that of the slider track, gets the piece's
      // name at its very end.
      Add(numbers[k], names[k],
          at == std::string::npos ? use + which[k] : use.substr(0, at) + which[k] + use.substr(at), cut);
    }
  }
  // The map's order makes the result ascend by number, whatever order the pictures were added in.
  // The pictures are moved out and leave emptied entries behind, so this is meant to be called
  // once, last.
  std::vector<SkinPicture> Take() {
    std::vector<SkinPicture> out;
    for (auto& [n, p] : pictures_) out.push_back(std::move(p));
    return out;
  }

 private:
  std::map<int, SkinPicture> pictures_;
};

// ---- push buttons ---------------------------------------------------------------------

// Text and auto-repeat buttons are 19 pixels high: the face takes rows 0 to 17, a soft shadow
// row 18; the text stands on row 15.
Canvas ButtonInner(int width, int state) {
  Canvas c(width, 19);
  // The corner radius of 3.5 fits inside the 4 columns of an end piece, so at width 9 the middle
  // column 4 has straight edges and can be repeated without showing a curve.
  Face(&c, RoundRect(0, 0, width, 18, 3.5f), 0, 18, kLooks[state]);
  return c;
}

// The same shape as the face but one row lower. Once the face is drawn over it, what remains in
// view is row 18 and a trace at the lower corners.
Canvas ButtonOuter(int width) {
  Canvas c(width, 19);
  c.Fill(RoundRect(0, 1, width, 19, 3.5f), kShadow);
  return c;
}

void Buttons(Builder* b) {
  // The narrowest drawing that holds two 4-pixel ends and one column to stretch.
  const int w = 9;
  std::vector<Canvas> inner;
  for (int s = 0; s < 4; ++s) inner.push_back(ButtonInner(w, s));
  {
    const int n[3] = {1, 2, 3};
    const std::string f[3] = {"button_face_left.png", "button_face_middle.png",
                              "button_face_right.png"};
    b->AddSlices(n, f, "text button face, parts: normal, hover, pressed, toggled", inner, 4);
  }
  {
    const int n[3] = {4, 5, 6};
    const std::string f[3] = {"button_outer_left.png", "button_outer_middle.png",
                              "button_outer_right.png"};
    b->AddSlices(n, f, "outer face of text and auto-repeat buttons: the shadow", {ButtonOuter(w)}, 4);
  }
  {
    // The auto-repeat button draws its hover part through the highlight transform, which
    // lightens the hover face's blue border and tint.
    std::vector<Canvas> repeat = {ButtonInner(w, 0), ButtonInner(w, 1), ButtonInner(w, 2),
                                  ButtonInner(w, 3)};
    const int n[3] = {75, 76, 77};
    const std::string f[3] = {"repeat_face_left.png", "repeat_face_middle.png",
                              "repeat_face_right.png"};
    b->AddSlices(n, f, "auto-repeat button face, parts: normal, hover, pressed, toggled", repeat, 4);
  }
}

// ---- check boxes and radio buttons ------------------------------------------------------

Canvas CheckGlyph(int size, float x0, float y0, float scale, const Rgba& colour, float width) {
  // The mark is laid out on a grid 6.4 wide and 4.6 high, then scaled and moved to (x0, y0). For
  // the check box that is x from 2.4 to about 8.7 and y from 2.9 to about 7.4, near the middle of
  // its 11 x 11 picture. The stroke width is not scaled.
  Canvas c(size, size);
  c.Fill(Polyline({x0 + 0.0f * scale, y0 + 2.4f * scale, x0 + 2.2f * scale, y0 + 4.6f * scale,
                   x0 + 6.4f * scale, y0 + 0.0f * scale},
                  width),
         colour);
  return c;
}

void Checks(Builder* b) {
  // The box: 11 x 11 at (1, 1) of a 13 x 13 picture; the face fills its inside at (2, 2); the
  // checked mark covers the whole box at (1, 1) and so reads as a filled accent box.
  Canvas box(13, 13);
  box.Fill(RoundRect(1, 2, 12, 13, 2.5f), kShadow);
  // The outline is a filled shape, not a ring: the 9 x 9 face drawn over its inside leaves one
  // pixel of it showing all round.
  box.Fill(RoundRect(1, 1, 12, 12, 2.5f), kBorder);
  b->Add(72, "check_box.png", "check box: the box's outline", box);

  std::vector<Canvas> faces;
  for (int s = 0; s < 3; ++s) {
    Canvas f(9, 9);
    f.FillVertical(RoundRect(0, 0, 9, 9, 1.5f), 0, 9, kLooks[s].top, kLooks[s].bottom);
    // The hovered face gets a faint blue ring just inside the grey outline, since the outline
    // picture itself has no states.
    if (s == 1) f.Fill(Inner(RoundRect(0, 0, 9, 9, 1.5f), 1), Rgb(150, 172, 226, 0.55f));
    faces.push_back(f);
  }
  b->Add(73, "check_face.png", "check box: the box's inside, parts: normal, hover, pressed", faces);

  Canvas mark(11, 11);
  mark.Fill(RoundRect(0, 0, 11, 11, 2.5f), kAccent);
  mark.Draw(CheckGlyph(11, 2.4f, 2.9f, 0.98f, kWhite, 1.7f), 0, 0);
  b->Add(74, "check_mark.png", "check box: the check mark (checked and indeterminate)", mark);

  // The circle: 13 across, centred on (6.5, 7.5) of a 13 x 14 picture; the face at (1, 2) and
  // the dot at (0, 1) share that centre.
  Canvas circle(13, 14);
  circle.Fill(Circle(6.5f, 8.0f, 6.0f), kShadow);
  // The circle's radius is 6 and the face's is 5, so one pixel of this disc remains as the
  // outline. The selection has radius 6 again and covers outline and face together.
  circle.Fill(Circle(6.5f, 7.5f, 6.0f), kBorder);
  b->Add(13, "radio_circle.png", "radio button: the circle's outline", circle);

  std::vector<Canvas> rfaces;
  for (int s = 0; s < 3; ++s) {
    Canvas f(11, 11);
    // The blend runs over the circle's own extent, 5.5 less and plus 5, rather than over the whole
    // canvas.
    f.FillVertical(Circle(5.5f, 5.5f, 5.0f), 0.5f, 10.5f, kLooks[s].top, kLooks[s].bottom);
    if (s == 1) f.Fill(Inner(Circle(5.5f, 5.5f, 5.0f), 1), Rgb(150, 172, 226, 0.55f));
    rfaces.push_back(f);
  }
  b->Add(14, "radio_face.png", "radio button: the circle's inside, parts: normal, hover, pressed", rfaces);

  Canvas dot(13, 13);
  dot.Fill(Circle(6.5f, 6.5f, 6.0f), kAccent);
  dot.Fill(Circle(6.5f, 6.5f, 2.3f), kWhite);
  b->Add(15, "radio_dot.png", "radio button: the selection (a filled circle with a dot)", dot);

  // The menu's check mark: a mask filled with the item's text colour.
  b->Add(65, "menu_check.png", "menu: check mark of a checked item (mask)",
         {CheckGlyph(12, 2.6f, 4.4f, 1.05f, kInk, 1.7f)}, true);
}

// ---- scroll bars and sliders ------------------------------------------------------------

Canvas Trough(int width) {
  Canvas c(width, 14);
  // Every column is alike, so a trough one pixel wide can be stretched to any length, and the
  // arrow buttons can start from the same drawing and join it without a seam.
  c.Fill(Rect(0, 0, width, 14), kTrough);
  c.Fill(Rect(0, 0, width, 1), Rgb(216, 220, 234));
  return c;
}

Canvas Arrow(bool hot) {
  // A button is a piece of trough, with a plate on it when hot. It holds no arrow, which is a
  // picture of its own, so left and right buttons share this drawing.
  Canvas c = Trough(16);
  if (hot) {
    c.Fill(RoundRect(2, 2, 14, 13, 3), Rgb(214, 221, 240));
  }
  return c;
}

// The left-pointing arrow glyph, 14 x 7, centred on (7, 3.5).
Canvas ArrowGlyph(bool left) {
  Canvas c(14, 7);
  // Tip and back lie 1.7 to either side of the centre at 7, so exchanging them mirrors the arrow.
  const float tip = left ? 5.3f : 8.7f, back = left ? 8.7f : 5.3f;
  c.Fill(Polygon({tip, 3.5f, back, 0.9f, back, 6.1f}), Rgb(98, 106, 138));
  return c;
}

Canvas Thumb(int width, int state) {
  // There are three states here and no toggled one, so state must be 0 to 2.
  const Rgba fill[3] = {Rgb(176, 182, 204), Rgb(138, 146, 176), kAccent};
  Canvas c(width, 7);
  c.Fill(RoundRect(0, 0, width, 7, 3.5f), fill[state]);
  return c;
}

void ScrollBars(Builder* b) {
  b->Add(32, "hscroll_trough.png", "horizontal scroll bar: trough (stretched)", Trough(1));
  b->Add(33, "hscroll_left.png", "horizontal scroll bar: left arrow button", Arrow(false));
  b->Add(40, "hscroll_left_hot.png", "horizontal scroll bar: left arrow button under the pointer", Arrow(true));
  b->Add(34, "hscroll_right.png", "horizontal scroll bar: right arrow button", Arrow(false));
  b->Add(41, "hscroll_right_hot.png", "horizontal scroll bar: right arrow button under the pointer", Arrow(true));
  b->Add(38, "hscroll_left_glyph.png", "horizontal scroll bar: left arrow glyph", ArrowGlyph(true));
  b->Add(39, "hscroll_right_glyph.png", "horizontal scroll bar: right arrow glyph", ArrowGlyph(false));
  std::vector<Canvas> thumbs;
  for (int s = 0; s < 3; ++s) thumbs.push_back(Thumb(9, s));
  {
    // Thumb pieces come in the order left end, right end, middle.
    std::vector<Canvas> l, r, m;
    // The same cut as AddSlices makes with a = 4, done by hand because the pieces are needed again
    // below for the vertical bar.
    for (const Canvas& t : thumbs) {
      l.push_back(t.Columns(0, 4));
      m.push_back(t.Columns(4, 5));
      r.push_back(t.Columns(5, 9));
    }
    const std::string parts = ", parts: normal, hover, dragging";
    b->Add(35, "hscroll_thumb_left.png", "horizontal scroll bar: thumb left end" + parts, l);
    b->Add(36, "hscroll_thumb_right.png", "horizontal scroll bar: thumb right end" + parts, r);
    b->Add(37, "hscroll_thumb_middle.png", "horizontal scroll bar: thumb middle (stretched)" + parts, m);
    std::vector<Canvas> vl, vr, vm;
    // The vertical thumb is the horizontal one transposed, so a change to Thumb reaches both
    // scroll bars.
    for (size_t i = 0; i < l.size(); ++i) {
      vl.push_back(Transpose(l[i]));
      vr.push_back(Transpose(r[i]));
      vm.push_back(Transpose(m[i]));
    }
    b->Add(45, "vscroll_thumb_top.png", "vertical scroll bar: thumb top end" + parts, vl);
    b->Add(46, "vscroll_thumb_bottom.png", "vertical scroll bar: thumb bottom end" + parts, vr);
    b->Add(47, "vscroll_thumb_middle.png", "vertical scroll bar: thumb middle (stretched)" + parts, vm);
  }
  // Transposing moves the trough's darker line from the top row to the left column.
  b->Add(42, "vscroll_trough.png", "vertical scroll bar: trough (stretched)", Transpose(Trough(1)));
  b->Add(43, "vscroll_up.png", "vertical scroll bar: top arrow button", Transpose(Arrow(false)));
  b->Add(50, "vscroll_up_hot.png", "vertical scroll bar: top arrow button under the pointer", Transpose(Arrow(true)));
  b->Add(44, "vscroll_down.png", "vertical scroll bar: bottom arrow button", Transpose(Arrow(false)));
  b->Add(51, "vscroll_down_hot.png", "vertical scroll bar: bottom arrow button under the pointer", Transpose(Arrow(true)));
  b->Add(48, "vscroll_up_glyph.png", "vertical scroll bar: up arrow glyph", Transpose(ArrowGlyph(true)));
  b->Add(49, "vscroll_down_glyph.png", "vertical scroll bar: down arrow glyph", Transpose(ArrowGlyph(false)));
}

void Sliders(Builder* b) {
  // Track rows 0-12 from the slider rectangle's top; its groove, rows 7 to 9, runs between the
  // knob's extremes (4 pixels in from either end). The fill starts 4 rows lower, so its
  // groove is its rows 3 to 5; the 9 x 9 knob centres on the groove.
  Canvas track(13, 13);
  // Cut at column 6, both end pieces hold 4 empty columns and 2 or so of groove, which keeps the
  // rounded ends of the groove out of the middle piece.
  track.Fill(RoundRect(4, 7, 9, 10, 1.5f), Rgb(204, 209, 225));
  const int n[3] = {10, 11, 12};
  const std::string f[3] = {"slider_track_left.png", "slider_track_middle.png",
                            "slider_track_right.png"};
  b->AddSlices(n, f, "slider track", {track}, 6);

  const Rgba fills[3] = {kAccent, kAccentLight, kAccentDark};
  std::vector<Canvas> fl, fm, knobs;
  for (int s = 0; s < 3; ++s) {
    Canvas fill(6, 9);
    // The shape is twice as wide as the canvas, so its right end falls outside and the fill stays
    // open there. No right end is cut because the knob follows directly after the middle.
    fill.Fill(RoundRect(0, 3, 12, 6, 1.5f), fills[s]);
    fl.push_back(fill.Columns(0, 2));
    fm.push_back(fill.Columns(2, 3));
    Canvas knob(9, 9);
    knob.Fill(Circle(4.5f, 5.0f, 4.5f), kShadow);
    // The dragged knob is solid with a small white dot; the others are a white disc of radius 3 in
    // a coloured one of 4.5, which shows as a ring 1.5 pixels wide.
    if (s == 2) {
      knob.Fill(Circle(4.5f, 4.5f, 4.5f), kAccentDark);
      knob.Fill(Circle(4.5f, 4.5f, 1.6f), kWhite);
    } else {
      knob.Fill(Circle(4.5f, 4.5f, 4.5f), s == 1 ? kAccentLight : kAccent);
      knob.Fill(Circle(4.5f, 4.5f, 3.0f), s == 1 ? Rgb(236, 242, 255) : kWhite);
    }
    knobs.push_back(knob);
  }
  const std::string parts = ", parts: normal, hover, dragging";
  b->Add(7, "slider_fill_left.png", "slider fill left end" + parts, fl);
  b->Add(8, "slider_fill_middle.png", "slider fill middle (stretched)" + parts, fm);
  b->Add(9, "slider_knob.png", "slider knob" + parts, knobs);
}

// ---- tabs -------------------------------------------------------------------------------

void Tabs(Builder* b) {
  // The strip is 23 rows: the library fills rows 2-16 with a blend from (235, 235, 244) to
  // (179, 185, 208) and draws a rail on rows 17-20. The selected tab is a light face from row 2
  // down into the rail: the upper band (rows 2-14, 2 pixels wider on each side) and the lower
  // band (rows 15-20).
  const Rgba face = Rgb(252, 252, 254);
  Canvas upper(11, 13);
  // The shape reaches down to row 30, far below the canvas, so the band has rounded corners at the
  // top and neither corners nor outline where the lower band joins it. Columns 0, 1, 9 and 10 stay
  // empty, which is why this band is placed 2 pixels further out on each side.
  const Shape top = RoundRect(2, 0, 9, 30, 3.5f);
  upper.Fill(top, face);
  upper.Fill(Inner(top, 1), kBorder);
  // Painted after the outline so that the accent replaces it on the top two rows; the intersection
  // keeps the stripe within the rounded corners.
  upper.Fill(Intersect(top, Rect(0, 0, 11, 2)), kAccent);
  {
    const int n[3] = {20, 21, 22};
    const std::string f[3] = {"tab_upper_left.png", "tab_upper_middle.png", "tab_upper_right.png"};
    b->AddSlices(n, f, "selected tab, upper band", {upper}, 5);
  }
  Canvas lower(7, 6);
  lower.Fill(Rect(0, 0, 7, 6), face);
  // Outlined at the sides alone, because the tab opens into the rail below and continues the upper
  // band above.
  lower.Fill(Rect(0, 0, 1, 6), kBorder);
  lower.Fill(Rect(6, 0, 7, 6), kBorder);
  {
    const int n[3] = {16, 17, 18};
    const std::string f[3] = {"tab_lower_left.png", "tab_lower_middle.png", "tab_lower_right.png"};
    b->AddSlices(n, f, "selected tab, lower band", {lower}, 3);
  }
  Canvas separator(1, 9);
  // Row 0 stays empty, so the line is 8 rows high in a picture of 9.
  separator.Fill(Rect(0, 1, 1, 9), kLine);
  b->Add(23, "tab_separator.png", "separator between two unselected tabs", separator);

  // Rounded ends of the strip, 7 wide: rows 2-15 of the band, then rows 16-22 of the rail.
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    // The caps take the two end colours of the strip's blend, so they meet the stretched band
    // without a step. TabStrip in Sheet.cpp uses the same two colours.
    const Rgba band = left ? Rgb(235, 235, 244) : Rgb(179, 185, 208);
    // Works in byte steps and does not clamp, so the channels must be larger than what is taken
    // off. From (235, 235, 244), taking 14, 13 and 9 gives (221, 222, 235).
    auto darker = [](Rgba c, int r, int g, int bl) {
      return Rgb(static_cast<int>(c.r * 255 + 0.5f) - r, static_cast<int>(c.g * 255 + 0.5f) - g,
                 static_cast<int>(c.b * 255 + 0.5f) - bl);
    };
    // The cap is 20 wide and mostly lies outside the 7-pixel canvas, so only the strip's outer
    // corner is rounded and the inner side ends straight.
    const Shape cap = left ? RoundRect(0, 0, 20, 40, 4) : RoundRect(-13, 0, 7, 40, 4);
    Canvas upperCap(7, 14);
    upperCap.Fill(Intersect(cap, Rect(0, 0, 7, 13)), band);
    upperCap.Fill(Intersect(cap, Rect(0, 13, 7, 14)), darker(band, 14, 13, 9));
    b->Add(left ? 24 : 25, left ? "tab_strip_left.png" : "tab_strip_right.png",
           std::string("tab strip, ") + (left ? "left" : "right") + " end of the band", upperCap);
    const Shape foot = left ? RoundRect(0, -20, 20, 5, 3) : RoundRect(-13, -20, 7, 5, 3);
    Canvas rail(7, 7);
    // From top to bottom: the last, darkened row of the band, then the rail's four rows. They have
    // to match the rows that TabStrip in Sheet.cpp writes between the two ends.
    const Rgba rows[5] = {darker(band, 18, 17, 11), Rgb(242, 245, 250), Rgb(138, 162, 208),
                          Rgb(183, 213, 239), Rgb(182, 203, 217)};
    for (int y = 0; y < 5; ++y) rail.Fill(Intersect(foot, Rect(0, y, 7, y + 1)), rows[y]);
    b->Add(left ? 26 : 27, left ? "tab_rail_left.png" : "tab_rail_right.png",
           std::string("tab strip, ") + (left ? "left" : "right") + " end of the rail", rail);
    // Kept apart as an overlay with the size of the rail's end, so that both can be placed at the
    // same position.
    Canvas edge(7, 7);
    edge.Fill(Intersect(Inner(foot, 1), Rect(0, 0, 7, 5)), Rgb(28, 36, 80, 0.12f));
    b->Add(left ? 28 : 29, left ? "tab_rail_left_edge.png" : "tab_rail_right_edge.png",
           std::string("tab strip, ") + (left ? "left" : "right") + " end of the rail: its outline", edge);
  }
}

// ---- icons ------------------------------------------------------------------------------

// Glyphs of the dialog bar, centred on (cx, cy).
Canvas BarIcon(int which, int w, int h) {
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f;
  // The cases are picture numbers. For any other number the canvas is returned empty.
  switch (which) {
    case 52:  // OK
      c.Fill(Polyline({cx - 5.0f, cy + 0.4f, cx - 1.6f, cy + 3.8f, cx + 5.2f, cy - 3.6f}, 2.2f), kAccent);
      break;
    case 53:  // Cancel
      c.Fill(Segment(cx - 4.2f, cy - 4.2f, cx + 4.2f, cy + 4.2f, 2.0f), kInk);
      c.Fill(Segment(cx + 4.2f, cy - 4.2f, cx - 4.2f, cy + 4.2f, 2.0f), kInk);
      break;
    case 54:  // Help
      c.Fill(Inner(Circle(cx, cy, 7.5f), 1.5f), kInk);
      c.Fill(Polyline({cx - 2.5f, cy - 2.0f, cx - 1.9f, cy - 3.6f, cx - 0.6f, cy - 4.3f, cx + 0.9f, cy - 4.3f,
                       cx + 2.3f, cy - 3.4f, cx + 2.6f, cy - 2.0f, cx + 1.9f, cy - 0.7f, cx + 0.3f, cy + 0.3f,
                       cx, cy + 1.6f},
                      1.6f),
             kInk);
      c.Fill(Circle(cx, cy + 4.1f, 1.05f), kInk);
      break;
    case 61: {  // Open
      const Shape back = Polygon({cx - 7, cy - 5, cx - 2.5f, cy - 5, cx - 1, cy - 3.5f, cx + 6, cy - 3.5f,
                                  cx + 6, cy + 5.5f, cx - 7, cy + 5.5f});
      c.Fill(back, Rgb(120, 156, 226));
      // The lighter back was drawn first; this slanted front covers its lower part and leaves the
      // tab and the upper edge in view.
      c.Fill(Polygon({cx - 5, cy - 0.5f, cx + 8, cy - 0.5f, cx + 6, cy + 5.5f, cx - 7, cy + 5.5f}), kAccent);
      break;
    }
    case 62: {  // New
      const Shape page = Polygon({cx - 5.5f, cy - 7, cx + 2, cy - 7, cx + 5.5f, cy - 3.5f, cx + 5.5f, cy + 7,
                                  cx - 5.5f, cy + 7});
      c.Fill(page, kWhite);
      // The page needs its own white inside, since an outline alone would let the button's colour
      // show through.
      c.Fill(Inner(page, 1.3f), kInk);
      c.Fill(Polygon({cx + 1.4f, cy - 7, cx + 5.5f, cy - 2.9f, cx + 1.4f, cy - 2.9f}), kInk);
      c.Fill(Segment(cx, cy - 0.5f, cx, cy + 4.5f, 1.6f), kAccent);
      c.Fill(Segment(cx - 2.5f, cy + 2, cx + 2.5f, cy + 2, 1.6f), kAccent);
      break;
    }
    case 63: {  // Save
      c.Fill(Segment(cx, cy - 7, cx, cy + 1.5f, 2.0f), kAccent);
      c.Fill(Polygon({cx - 4, cy - 1, cx + 4, cy - 1, cx, cy + 3.5f}), kAccent);
      c.Fill(Polyline({cx - 6.5f, cy + 1, cx - 6.5f, cy + 6.5f, cx + 6.5f, cy + 6.5f, cx + 6.5f, cy + 1}, 1.6f), kInk);
      break;
    }
  }
  return c;
}

void DialogBar(Builder* b) {
  // A strip 28 pixels wide along the window's right edge, built from the bottom upwards:
  // every piece has the same width, so the pieces line up however they are stacked.
  const int w = 28, slot = 26;
  // The border is on the left alone, because the strip's right side is the window's edge. All rows
  // are alike, so one row can be stretched.
  auto body = [&](int h) {
    Canvas c(w, h);
    c.Fill(Rect(0, 0, w, h), kBarBody);
    c.Fill(Rect(0, 0, 1, h), kBarBorder);
    return c;
  };
  b->Add(58, "bar_body.png", "dialog bar: the strip's body (stretched; its row also edges the groups)", body(1));
  b->Add(67, "bar_slot_end.png", "dialog bar: body of the slots above the bottom one (stretched)", body(1));
  b->Add(68, "bar_corner.png", "dialog bar: bottom slot, in the window's corner", body(slot));
  std::vector<Canvas> faces;
  for (int s = 0; s < 3; ++s) {
    Canvas f = body(slot);
    if (s > 0) {
      // The plate starts at column 3 and stays one pixel clear of the other sides, so the strip's
      // border remains visible beside a hovered or pressed button.
      const Shape plate = RoundRect(3, 1, w - 1, slot - 1, 4);
      f.Fill(plate, s == 1 ? kWhite : kTintFill[2]);
      f.Fill(Inner(plate, 1), kTintBorder[s]);
    }
    faces.push_back(f);
  }
  b->Add(59, "bar_button_bottom.png", "dialog bar: face of the bottom slot's button, parts: normal, hover, pressed", faces);
  b->Add(60, "bar_button.png", "dialog bar: face of the other slots' buttons, parts: normal, hover, pressed", faces);
  Canvas closing = body(4);
  closing.Fill(Rect(9, 1, 19, 2), Rgb(196, 201, 220));
  b->Add(66, "bar_top.png", "dialog bar: the strip's top, below its cap", closing);
  Canvas cap(w, 8);
  // The shape runs past the canvas on the right and below, which leaves a rounded corner at the
  // top left and an open bottom that continues into the strip.
  const Shape capShape = RoundRect(0, 0, w + 10, 20, 6);
  cap.Fill(capShape, kBarBody);
  cap.Fill(Inner(capShape, 1), kBarBorder);
  b->Add(57, "bar_cap.png", "dialog bar: the strip's rounded cap", cap);

  // The three arrays run in parallel: the same index gives number, file name and description.
  const int icons[6] = {52, 53, 54, 61, 62, 63};
  const char* names[6] = {"bar_ok.png", "bar_cancel.png", "bar_help.png", "bar_open.png", "bar_new.png", "bar_save.png"};
  const char* uses[6] = {"OK (1)", "Cancel (2)", "Help (9)", "button 10 (open)", "button 11 (new)", "button 12 (save)"};
  for (int i = 0; i < 6; ++i)
    b->Add(icons[i], names[i], std::string("dialog bar: icon of ") + uses[i], BarIcon(icons[i], 26, 24));

  // The close button of the caption bar: the glyph (55) over a state plate (56).
  std::vector<Canvas> glyphs, plates;
  for (int s = 0; s < 3; ++s) {
    Canvas g(18, 14);
    // The cross turns white in the states where the plate under it is red.
    const Rgba ink = s == 0 ? Rgb(70, 76, 104) : kWhite;
    g.Fill(Segment(6.0f, 4.0f, 12.0f, 10.0f, 1.5f), ink);
    g.Fill(Segment(12.0f, 4.0f, 6.0f, 10.0f, 1.5f), ink);
    glyphs.push_back(g);
  }
  for (int s = 0; s < 5; ++s) {
    Canvas p(18, 14);
    // The plate has five parts and the cross three. Normal, toggled and disabled plates stay empty
    // but are still added, so that the part index keeps matching the state.
    if (s == 1 || s == 2) p.Fill(RoundRect(0, 0, 18, 14, 3.5f), s == 1 ? Rgb(214, 70, 70) : Rgb(168, 44, 44));
    plates.push_back(p);
  }
  b->Add(55, "close_glyph.png", "caption close button: the cross, parts: normal, hover, pressed", glyphs);
  b->Add(56, "close_plate.png", "caption close button: plate under the cross, parts: normal, hover, pressed, toggled, disabled", plates);
}

Canvas MessageIcon(int which) {
  Canvas c(32, 32);
  const Shape disc = Circle(16, 16, 14.5f);
  switch (which) {
    case 86: {  // warning
      const Shape tri = Polygon({16, 4.5f, 28.5f, 26.5f, 3.5f, 26.5f});
      // Taking 1.8 off the shape's value moves its boundary 1.8 pixels outwards, which also rounds
      // the triangle's corners. The triangle is captured by value, so the new shape does not
      // depend on the local one.
      const Shape rounded = [tri](float x, float y) { return tri(x, y) - 1.8f; };
      // Evaluating the shape at y - 1 draws it one pixel lower, as a shadow.
      c.Fill([rounded](float x, float y) { return rounded(x, y - 1); }, Rgb(60, 40, 0, 0.15f));
      c.Fill(rounded, Rgb(240, 172, 42));
      c.Fill(RoundRect(14.6f, 11, 17.4f, 20.5f, 1.4f), Rgb(64, 44, 8));
      c.Fill(Circle(16, 24, 1.6f), Rgb(64, 44, 8));
      break;
    }
    case 87:  // information
      // The shadow is the disc one pixel lower; at radius 14.5 it ends at row 31.5 and just fits
      // the 32 rows.
      c.Fill(Circle(16, 17, 14.5f), kShadow);
      c.Fill(disc, kAccent);
      c.Fill(Circle(16, 9.5f, 2.0f), kWhite);
      c.Fill(RoundRect(14.3f, 13, 17.7f, 24, 1.2f), kWhite);
      break;
    case 88:  // question
      c.Fill(Circle(16, 17, 14.5f), kShadow);
      c.Fill(disc, kAccent);
      c.Fill(Polyline({11.6f, 12.0f, 12.4f, 9.6f, 14.3f, 8.2f, 16.8f, 8.1f, 19.0f, 9.2f, 20.0f, 11.3f,
                       19.3f, 13.4f, 17.4f, 14.9f, 16.0f, 16.4f, 16.0f, 18.6f},
                      2.8f),
             kWhite);
      c.Fill(Circle(16, 23.2f, 1.9f), kWhite);
      break;
    case 89:  // error
      c.Fill(Circle(16, 17, 14.5f), kShadow);
      c.Fill(disc, Rgb(212, 60, 60));
      c.Fill(Segment(11, 11, 21, 21, 3.0f), kWhite);
      c.Fill(Segment(21, 11, 11, 21, 3.0f), kWhite);
      break;
  }
  return c;
}

void Icons(Builder* b) {
  b->Add(86, "msg_warning.png", "message box: warning icon (type 0x30)", MessageIcon(86));
  b->Add(87, "msg_information.png", "message box: information icon (type 0x40)", MessageIcon(87));
  b->Add(88, "msg_question.png", "message box: question icon (type 0x20)", MessageIcon(88));
  b->Add(89, "msg_error.png", "message box: error icon (type 0x10)", MessageIcon(89));

  // Two-line tooltips: a mouse with the left button (the click) and one with the right button
  // (the second action).
  std::vector<Canvas> mice;
  for (int s = 0; s < 2; ++s) {
    Canvas m(9, 13);
    const Shape body = RoundRect(0.5f, 0.5f, 8.5f, 12.5f, 4);
    m.Fill(Inner(body, 1.1f), kInk);
    m.Fill(Rect(4, 1, 5, 5.5f), kInk);
    m.Fill(Rect(0.5f, 5, 8.5f, 6), kInk);
    // The filled button is intersected with the body, so its outer corner follows the mouse's
    // rounding. The ink colour is of no account in a mask; the alpha carries the drawing.
    m.Fill(Intersect(body, s == 0 ? Rect(0, 0, 4.5f, 5.5f) : Rect(4.5f, 0, 9, 5.5f)), kInk);
    mice.push_back(m);
  }
  b->Add(136, "tooltip_marks.png", "tooltip: marks before the two lines of a two-line tooltip (mask), parts: first line, second line", mice, true);
}

// ---- frames, separators, bump frames ----------------------------------------------------

void Frames(Builder* b) {
  // One-pixel rounded outline; its corners are 4 x 4, its edges one pixel.
  Canvas frame(9, 9);
  frame.Fill(Inner(RoundRect(0, 0, 9, 9, 3.5f), 1), kLine);
  // Rows and columns 0 to 3 and 5 to 8 make the corners, which hold the whole 3.5-pixel curve; row
  // and column 4 are straight and supply the edges.
  b->Add(114, "frame_top_left.png", "frame: top-left corner", frame.Columns(0, 4).Rows(0, 4));
  b->Add(115, "frame_top_right.png", "frame: top-right corner", frame.Columns(5, 9).Rows(0, 4));
  b->Add(116, "frame_bottom_left.png", "frame: bottom-left corner", frame.Columns(0, 4).Rows(5, 9));
  b->Add(117, "frame_bottom_right.png", "frame: bottom-right corner", frame.Columns(5, 9).Rows(5, 9));
  b->Add(118, "frame_left.png", "frame: left edge (stretched)", frame.Columns(0, 1).Rows(4, 5));
  b->Add(119, "frame_right.png", "frame: right edge (stretched); the vertical separator", frame.Columns(8, 9).Rows(4, 5));
  b->Add(120, "frame_top.png", "frame: top edge (stretched); the horizontal separator", frame.Columns(4, 5).Rows(0, 1));
  b->Add(121, "frame_bottom.png", "frame: bottom edge (stretched)", frame.Columns(4, 5).Rows(8, 9));
  // Nothing is drawn here: the picture's width of 4 is what sets the distance between the title
  // and the line.
  b->Add(122, "frame_title_end.png", "frame and separator: the gap after a title", Canvas(4, 1));

  // A raised card: a one-pixel outline, a light inner edge at the top and a soft shadow below;
  // its inside is the dialog's background. Corners 6 x 6, edges one pixel. The side edges are
  // stretched downwards, which gives a whole row the transparency of its first pixel: they
  // hold the outline alone, and the light edge stays on the top.
  Canvas bump(13, 13);
  const Shape card = RoundRect(0, 0, 13, 11, 4);
  // Cutting the card out of the shadow keeps its inside transparent. In the straight part, row 11
  // lies under both shadows and row 12 under the fainter one alone, so the shadow fades out
  // downwards.
  bump.Fill(Subtract(RoundRect(0, 2, 13, 13, 4), card), Rgb(24, 32, 72, 0.07f));
  bump.Fill(Subtract(RoundRect(0, 1, 13, 12, 4), card), Rgb(24, 32, 72, 0.13f));
  bump.Fill(Inner(card, 1), Rgb(28, 36, 80, 0.34f));
  const Shape inside = RoundRect(1, 1, 12, 10, 3);
  // Limited to the first three rows, because the ring would otherwise go round all four sides.
  bump.Fill(Intersect(Inner(inside, 1), Rect(0, 0, 13, 3)), Rgb(255, 255, 255, 0.95f));
  b->Add(84, "bump_top_left.png", "bump frame: top-left corner", bump.Columns(0, 6).Rows(0, 6));
  b->Add(83, "bump_top.png", "bump frame: top edge (stretched)", bump.Columns(6, 7).Rows(0, 6));
  b->Add(85, "bump_top_right.png", "bump frame: top-right corner", bump.Columns(7, 13).Rows(0, 6));
  b->Add(81, "bump_left.png", "bump frame: left edge (stretched)", bump.Columns(0, 1).Rows(6, 7));
  b->Add(82, "bump_right.png", "bump frame: right edge (stretched)", bump.Columns(12, 13).Rows(6, 7));
  b->Add(79, "bump_bottom_left.png", "bump frame: bottom-left corner", bump.Columns(0, 6).Rows(7, 13));
  b->Add(78, "bump_bottom.png", "bump frame: bottom edge (stretched)", bump.Columns(6, 7).Rows(7, 13));
  b->Add(80, "bump_bottom_right.png", "bump frame: bottom-right corner", bump.Columns(7, 13).Rows(7, 13));
}

// ---- icon buttons -----------------------------------------------------------------------

// A framed tool button's background: a panel whose ends are rounded or open, with dividers
// between the segments of a group.
Canvas FramePanel(int w, int h, float x0, float y0, float x1, float y1, int divX, int divY) {
  // A panel coordinate beyond the canvas leaves that side open. The first of a row spans columns 2
  // to 45 on a canvas 35 wide, so its left end is rounded and its right end is cut off, with the
  // divider in the last column, 34. A divider of -1 means none.
  Canvas c(w, h);
  const Shape panel = RoundRect(x0, y0, x1, y1, 4);
  const Shape clip = Rect(0, 0, w, h);
  c.Fill(Intersect([panel](float x, float y) { return panel(x, y - 1); }, clip), kShadow);
  c.FillVertical(Intersect(panel, clip), y0, y1, kFaceTop, kFaceBottom);
  // The outline and dividers come after the fill, which would cover them; the clip holds the
  // drawing to the canvas.
  c.Fill(Intersect(Inner(panel, 1), clip), kBorder);
  if (divX >= 0) c.Fill(Intersect(panel, Rect(divX, 0, divX + 1, h)), kBorder);
  if (divY >= 0) c.Fill(Intersect(panel, Rect(0, divY, w, divY + 1)), kBorder);
  return c;
}

std::vector<Canvas> Overlay(int w, int h) {
  std::vector<Canvas> parts;
  for (int s = 0; s < 5; ++s) {
    Canvas c(w, h);
    // Normal and disabled stay empty but keep their places in the list. The upper limit also keeps
    // s = 4 away from the four-entry tint tables.
    if (s >= 1 && s <= 3) {
      const Shape plate = RoundRect(0, 0, w, h, 3);
      c.Fill(plate, kTintFill[s]);
      c.Fill(Inner(plate, 1), kTintBorder[s]);
    }
    parts.push_back(c);
  }
  return parts;
}

Canvas Corner(const Shape& mark, const Rgba& colour) {
  // The picture has the icon's full size, so it is placed at the icon's own position and the mark
  // lands in the lower right corner.
  Canvas c(24, 24);
  c.Fill(mark, colour);
  return c;
}

void IconButtons(Builder* b) {
  const std::string parts = ", parts: normal, hover, pressed, toggled, disabled";
  // Horizontal groups (placements 1-4): 30 rows, the panel on rows 1-28; left end, middle,
  // right end and a button on its own. Vertical groups (5-8): the same turned, 32 columns.
  b->Add(98, "tool_frame_h_first.png", "icon button frame, placement 1: first of a row", FramePanel(35, 30, 2, 1, 45, 29, 34, -1));
  // Reaching 10 pixels past both sides opens the panel left and right. The widths of 35, 27 and 30
  // let the three pieces of a row stand side by side, one divider closing each of the first two.
  b->Add(99, "tool_frame_h_middle.png", "icon button frame, placement 2: inside a row", FramePanel(27, 30, -10, 1, 37, 29, 26, -1));
  b->Add(100, "tool_frame_h_last.png", "icon button frame, placement 3: last of a row", FramePanel(30, 30, -10, 1, 28, 29, -1, -1));
  b->Add(101, "tool_frame_h_single.png", "icon button frame, placement 4: on its own", FramePanel(38, 30, 2, 1, 36, 29, -1, -1));
  b->Add(102, "tool_frame_v_first.png", "icon button frame, placement 5: first of a column", FramePanel(32, 35, 1, 2, 31, 45, -1, 34));
  b->Add(103, "tool_frame_v_middle.png", "icon button frame, placement 6: inside a column", FramePanel(32, 27, 1, -10, 31, 37, -1, 26));
  b->Add(104, "tool_frame_v_last.png", "icon button frame, placement 7: last of a column", FramePanel(32, 30, 1, -10, 31, 28, -1, -1));
  b->Add(105, "tool_frame_v_single.png", "icon button frame, placement 8: on its own", FramePanel(32, 38, 1, 2, 31, 36, -1, -1));
  b->Add(90, "tool_state_h_end.png", "icon button state overlay, placement 1" + parts, Overlay(30, 26));
  b->Add(91, "tool_state_h_middle.png", "icon button state overlay, placement 2" + parts, Overlay(26, 26));
  b->Add(92, "tool_state_h_last.png", "icon button state overlay, placement 3" + parts, Overlay(26, 26));
  b->Add(93, "tool_state_h_single.png", "icon button state overlay, placement 4" + parts, Overlay(30, 26));
  b->Add(94, "tool_state_v_end.png", "icon button state overlay, placement 5" + parts, Overlay(28, 30));
  b->Add(95, "tool_state_v_middle.png", "icon button state overlay, placement 6" + parts, Overlay(28, 26));
  b->Add(96, "tool_state_v_last.png", "icon button state overlay, placement 7" + parts, Overlay(28, 26));
  b->Add(97, "tool_state_v_single.png", "icon button state overlay, placement 8" + parts, Overlay(28, 30));
  b->Add(106, "tool_mark_double.png", "double icon button with a frame: mark over its 24 x 24 icon",
         Corner(Polyline({17.5f, 18.5f, 19.5f, 20.5f, 21.5f, 18.5f}, 1.4f), kInk));
  b->Add(113, "tool_mark_expandable.png", "expandable icon button with a frame: mark over its 24 x 24 icon",
         Corner(Polygon({23, 18, 23, 23, 18, 23}), kInk));

  // The strip of an expandable button: a panel under 24 x 24 item icons, which stand at the
  // cells' top-left (item 0 three pixels in), with a shadow below and to the right.
  const int h = 29;
  Canvas strip(14, h);
  const Shape panel = RoundRect(0, 0, 8, 26, 4);
  // Two faint layers of different size make a shadow that softens outwards; the opaque panel then
  // covers what lies under it.
  strip.Fill(RoundRect(1, 2, 10, 28.5f, 5), Rgb(24, 32, 72, 0.08f));
  strip.Fill(RoundRect(0.5f, 1, 9, 27.5f, 4.5f), Rgb(24, 32, 72, 0.10f));
  strip.Fill(panel, kFaceTop);
  strip.Fill(Inner(panel, 1), kBorder);
  b->Add(107, "strip_left.png", "expandable button strip: left end", strip.Columns(0, 4));
  b->Add(109, "strip_middle.png", "expandable button strip: middle (stretched)", strip.Columns(4, 5));
  // Nine columns: the last 3 of the panel and 6 for the shadow beside it. Sheet.cpp adds the same
  // 9 to the width of the cells.
  b->Add(108, "strip_right.png", "expandable button strip: right end", strip.Columns(5, 14));
  // Both parts start as empty canvases and only the hovered one is painted. For the first item x0
  // = 3 starts the plate under the icon, which leaves 24 columns of plate just like the other
  // cells.
  auto cell = [](int w, int x0) {
    std::vector<Canvas> parts(2, Canvas(w, 24));
    const Shape plate = RoundRect(x0, 0, w, 24, 3);
    parts[1].Fill(plate, Rgb(47, 102, 214, 0.14f));
    parts[1].Fill(Inner(plate, 1), Rgb(47, 102, 214, 0.45f));
    return parts;
  };
  b->Add(110, "strip_cell_first.png", "expandable button strip: first item's cell, parts: normal, hovered", cell(27, 3));
  b->Add(111, "strip_cell_last.png", "expandable button strip: last item's cell, parts: normal, hovered", cell(24, 0));
  b->Add(112, "strip_cell.png", "expandable button strip: other items' cells, parts: normal, hovered", cell(24, 0));
}

// ---- text and list controls -------------------------------------------------------------

void Lists(Builder* b) {
  // Up-down edit: 8 x 17 beside the field, an up half and a down half.
  std::vector<Canvas> spin;
  // The first entry serves the up-down button alone; the combo button has no plate in its normal
  // state.
  const Rgba fills[3] = {Rgb(236, 238, 246), Rgb(224, 232, 251), Rgb(208, 221, 249)};
  const Rgba borders[3] = {Rgb(172, 178, 202), kBorderHover, kAccent};
  for (int s = 0; s < 3; ++s) {
    Canvas c(8, 17);
    const Shape up = RoundRect(0, 0, 8, 8.5f, 2.5f), down = RoundRect(0, 8.5f, 8, 17, 2.5f);
    for (const Shape& half : {up, down}) {
      c.Fill(half, fills[s]);
      c.Fill(Inner(half, 1), borders[s]);
    }
    const Rgba ink = s == 2 ? kAccentDark : kInk;
    // The two arrows mirror each other about the middle of the 17 rows: 2.3 and 6.0 become 14.7
    // and 11.0.
    c.Fill(Polygon({4, 2.3f, 6.9f, 6.0f, 1.1f, 6.0f}), ink);
    c.Fill(Polygon({4, 14.7f, 6.9f, 11.0f, 1.1f, 11.0f}), ink);
    spin.push_back(c);
  }
  b->Add(31, "updown_button.png", "up-down edit: arrow button, up half over down half, parts: normal, hover, pressed", spin);

  // Combo box: the drop button, 7 x 13, right of the field's frame.
  std::vector<Canvas> drop;
  for (int s = 0; s < 3; ++s) {
    Canvas c(7, 13);
    if (s > 0) c.Fill(RoundRect(0, 0, 7, 13, 2.5f), fills[s]);
    c.Fill(Polyline({1.2f, 5.2f, 3.5f, 7.7f, 5.8f, 5.2f}, 1.4f), s == 0 ? kInk : s == 1 ? kAccent : kAccentDark);
    drop.push_back(c);
  }
  b->Add(70, "combo_button.png", "combo box: drop button, parts: normal, hover, pressed", drop);

  // Tree list: 15 x 15 cells, one per level; rows are the font's height + 1.
  const Rgba line = Rgb(178, 184, 206);
  auto connector = [&](bool down, bool branch, int box) {
    Canvas c(15, 15);
    // The line runs in column 7, through all 15 rows if a sibling follows below, or to row 7 for
    // the last one, where the branch goes off to the right.
    c.Fill(Rect(7, 0, 8, down ? 15 : 8), line);
    if (branch) c.Fill(Rect(8, 7, 15, 8), line);
    // The box is opaque and drawn over the lines. A value of 2 gives the bar of a minus; 1 adds
    // the upright and makes a plus.
    if (box) {
      const Shape square = RoundRect(3, 3, 12, 12, 2);
      c.Fill(square, kWhite);
      c.Fill(Inner(square, 1), Rgb(140, 148, 178));
      c.Fill(Rect(5, 7, 10, 8), kInk);
      if (box == 1) c.Fill(Rect(7, 5, 8, 10), kInk);
    }
    return c;
  };
  // The parts are found by position, so the order must stay: 0 to 4 have the line going on
  // downwards, 5 to 8 are the same without it, beginning at the branch. The empty parts are drawn
  // just like the branches before them.
  b->Add(123, "tree_connectors.png",
         "tree list: connectors and expand boxes, parts: line, branch, empty, collapsed, expanded, "
         "last branch, last empty, last collapsed, last expanded",
         {connector(true, false, 0), connector(true, true, 0), connector(true, true, 0),
          connector(true, true, 1), connector(true, true, 2), connector(false, true, 0),
          connector(false, true, 0), connector(false, true, 1), connector(false, true, 2)});
  Canvas folder(16, 15), leaf(16, 15);
  folder.Fill(Polygon({1.5f, 2.5f, 6, 2.5f, 7.5f, 4, 14.5f, 4, 14.5f, 12.5f, 1.5f, 12.5f}), Rgb(120, 156, 226));
  folder.Fill(Polygon({1.5f, 6, 14.5f, 6, 14.5f, 12.5f, 1.5f, 12.5f}), kAccent);
  const Shape page = Polygon({3.5f, 1.5f, 9.5f, 1.5f, 12.5f, 4.5f, 12.5f, 12.5f, 3.5f, 12.5f});
  leaf.Fill(page, kWhite);
  leaf.Fill(Inner(page, 1), Rgb(120, 128, 160));
  // The folded corner is drawn last and covers the outline of the page there.
  leaf.Fill(Polygon({9, 1.5f, 12.5f, 5, 9, 5}), Rgb(120, 128, 160));
  b->Add(124, "tree_icons.png", "tree list: item icons, parts: node, leaf", {folder, leaf});
}

// ---- bars -------------------------------------------------------------------------------

void Bars(Builder* b) {
  // Status bar panes are 22 rows from the bar's top; their text stands on row 16.
  Canvas pane(7, 22);
  // Rows 0 and 21 stay empty around the pane. The fill is translucent white, so the background's
  // gradation still shows through.
  const Shape well = RoundRect(0, 1, 7, 21, 3);
  pane.Fill(well, Rgb(255, 255, 255, 0.45f));
  pane.Fill(Inner(well, 1), kLine);
  {
    const int n[3] = {125, 126, 127};
    const std::string f[3] = {"status_pane_left.png", "status_pane_middle.png", "status_pane_right.png"};
    b->AddSlices(n, f, "status bar pane", {pane}, 3);
  }

  // Progress bar, 18 high: a frame, and 5 pixels in a row of 7-pixel slots 8 high whose filled
  // segments are 4 high.
  Canvas frame(9, 18);
  // Nine columns cut at 4 leave a radius of 4 wholly inside the end pieces.
  const Shape box = RoundRect(0, 0, 9, 18, 4);
  frame.Fill(box, Rgb(250, 251, 254));
  frame.Fill(Inner(box, 1), kBorder);
  {
    const int n[3] = {128, 129, 130};
    const std::string f[3] = {"progress_left.png", "progress_middle.png", "progress_right.png"};
    b->AddSlices(n, f, "progress bar frame", {frame}, 4);
  }
  // Drawn as one rounded bar and cut in three: only the outer pieces carry a curve, so the middle
  // one can be repeated for any number of slots.
  Canvas row(21, 8);
  row.Fill(RoundRect(0, 0, 21, 8, 3), Rgb(226, 230, 242));
  b->Add(131, "progress_row_start.png", "progress bar: start of the segment row", row.Columns(0, 7));
  b->Add(132, "progress_slot.png", "progress bar: an empty segment slot", row.Columns(7, 14));
  b->Add(133, "progress_row_end.png", "progress bar: end of the segment row", row.Columns(14, 21));
  Canvas filled(7, 4), edge(7, 4);
  // Six of the seven columns are filled, and the empty one makes the gap between neighbouring
  // segments.
  filled.Fill(RoundRect(0, 0, 6, 4, 1), kAccent);
  edge.Fill(RoundRect(0, 0, 6, 4, 1), Rgb(47, 102, 214, 0.35f));
  b->Add(134, "progress_segment.png", "progress bar: a filled segment", filled);
  b->Add(135, "progress_edge.png", "progress bar: the fill's leading edge", edge);
}

}  // namespace

std::vector<SkinPicture> BuildSkin() {
  // The order of the calls does not affect the result, because the pictures come back sorted by
  // number. Take has to be last.
  Builder b;
  Buttons(&b);
  Checks(&b);
  ScrollBars(&b);
  Sliders(&b);
  Tabs(&b);
  DialogBar(&b);
  Icons(&b);
  Frames(&b);
  IconButtons(&b);
  Lists(&b);
  Bars(&b);
  return b.Take();
}

}  // namespace zar::skingen
