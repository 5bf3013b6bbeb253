// The generator's drawing: an RGBA canvas of float channels and anti-aliased shapes described
// by signed distance functions. Coordinates are pixels; pixel (x, y) covers [x, x + 1) x
// [y, y + 1), so a shape whose edges lie on whole numbers is drawn without blur, and a curved
// edge gets the coverage of the distance at the pixel's centre.
#pragma once

#include <functional>
#include <vector>

namespace zar::skingen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight (not premultiplied) alpha
};

// A colour from 0..255 channels, alpha 0..1.
Rgba Rgb(int r, int g, int b, float a = 1.0f);
Rgba Mix(const Rgba& from, const Rgba& to, float t);
Rgba WithAlpha(const Rgba& c, float a);

// A signed distance: negative inside the shape, positive outside, in pixels.
using Shape = std::function<float(float x, float y)>;

Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Circle(float cx, float cy, float radius);
// A stroke of the given width centred on the segment, with round ends.
Shape Segment(float ax, float ay, float bx, float by, float width);
// A filled polygon (any simple polygon) given as x0, y0, x1, y1, ...
Shape Polygon(std::vector<float> points);
// A round-joined polyline stroke through the points.
Shape Polyline(std::vector<float> points, float width);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The band of the given width inside the shape's edge (a border drawn inside its outline).
Shape Inner(Shape a, float width);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Source-over of `colour` at `coverage` (0..1) onto one pixel.
  void Blend(int x, int y, const Rgba& colour, float coverage = 1.0f);
  // The shape in one colour, or in a colour that depends on the pixel's centre.
  void Fill(const Shape& shape, const Rgba& colour);
  void Fill(const Shape& shape, const std::function<Rgba(float x, float y)>& colour);
  // A vertical blend from `top` at row y0 to `bottom` at row y1 - 1, through the shape.
  void FillVertical(const Shape& shape, float y0, float y1, const Rgba& top, const Rgba& bottom);
  // Pixels outside the canvas are skipped.
  void Draw(const Canvas& source, int x, int y);

  // Columns [x0, x1) or rows [y0, y1) as a canvas of their own.
  Canvas Columns(int x0, int x1) const;
  Canvas Rows(int y0, int y1) const;
  // Every alpha below 1 (some pixel is not opaque).
  bool HasTransparency() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

// The parts stacked from top to bottom, all of the first part's size.
Canvas Stack(const std::vector<Canvas>& parts);

}  // namespace zar::skingen
