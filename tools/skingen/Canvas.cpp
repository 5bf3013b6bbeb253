#include "tools/skingen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zar::skingen {

Rgba Rgb(int r, int g, int b, float a) { return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Rgba Mix(const Rgba& from, const Rgba& to, float t) {
  return Rgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
              from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba WithAlpha(const Rgba& c, float a) { return Rgba{c.r, c.g, c.b, a}; }

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  const float r = std::min({radius, hx, hy});
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

namespace {

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - t * dx, py - t * dy);
}

}  // namespace

Shape Segment(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - width / 2; };
}

Shape Polygon(std::vector<float> points) {
  return [pts = std::move(points)](float x, float y) {
    const size_t n = pts.size() / 2;
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
      best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj));
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Shape Polyline(std::vector<float> points, float width) {
  return [pts = std::move(points), width](float x, float y) {
    float best = 1e9f;
    for (size_t i = 0; i + 3 < pts.size(); i += 2)
      best = std::min(best, SegmentDistance(x, y, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
    return best - width / 2;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Inner(Shape a, float width) {
  return [=](float x, float y) {
    const float d = a(x, y);
    return std::max(d, -(d + width));
  };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  Rgba& d = at(x, y);
  const float oa = sa + d.a * (1 - sa);
  if (oa <= 0) {
    d = Rgba{};
    return;
  }
  d.r = (colour.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (colour.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (colour.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::Fill(const Shape& shape, const Rgba& colour) {
  Fill(shape, [&](float, float) { return colour; });
}

void Canvas::Fill(const Shape& shape, const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      const float coverage = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, colour(cx, cy), coverage);
    }
}

void Canvas::FillVertical(const Shape& shape, float y0, float y1, const Rgba& top,
                          const Rgba& bottom) {
  const float span = std::max(1.0f, y1 - y0 - 1);
  Fill(shape, [&](float, float y) { return Mix(top, bottom, std::clamp((y - 0.5f - y0) / span, 0.0f, 1.0f)); });
}

void Canvas::Draw(const Canvas& source, int x, int y) {
  for (int sy = 0; sy < source.height(); ++sy)
    for (int sx = 0; sx < source.width(); ++sx) Blend(x + sx, y + sy, source.at(sx, sy));
}

Canvas Canvas::Columns(int x0, int x1) const {
  Canvas out(x1 - x0, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = x0; x < x1; ++x) out.at(x - x0, y) = at(x, y);
  return out;
}

Canvas Canvas::Rows(int y0, int y1) const {
  Canvas out(width_, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < width_; ++x) out.at(x, y - y0) = at(x, y);
  return out;
}

bool Canvas::HasTransparency() const {
  for (const Rgba& p : pixels_)
    if (p.a < 1.0f - 0.5f / 255) return true;
  return false;
}

Canvas Stack(const std::vector<Canvas>& parts) {
  if (parts.empty()) return Canvas();
  const int w = parts[0].width(), h = parts[0].height();
  Canvas out(w, h * static_cast<int>(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.at(x, static_cast<int>(i) * h + y) = parts[i].at(x, y);
  return out;
}

}  // namespace zar::skingen
