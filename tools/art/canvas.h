#pragma once
// The art tool's drawing surface: one sprite frame at its declared size, filled with a few shape
// primitives (rectangles, ellipses, polygons, thick lines, rings), each either flat or shaded as a
// part lit from the top left (a light rim up and left, a dark rim down and right), and finished
// with one outline round the whole silhouette. Shapes are tested at pixel centres, so the same
// call always gives the same pixels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/gfx/image.h"
#include "tools/art/palette.h"

namespace quorvel::art {

// Whether the point (pixel centre) lies in a shape.
using Shape = std::function<bool(double x, double y)>;

inline Shape rect(double x0, double y0, double x1, double y1) {  // pixel rows and columns, inclusive
  return [=](double x, double y) { return x >= x0 && x <= x1 + 1 && y >= y0 && y <= y1 + 1; };
}
inline Shape ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
}
inline Shape disc(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
inline Shape ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    return d >= r0 && d <= r1;
  };
}
inline Shape poly(std::vector<std::pair<double, double>> p) {
  return [p = std::move(p)](double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      const auto [xi, yi] = p[i];
      const auto [xj, yj] = p[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
inline Shape line(double x0, double y0, double x1, double y1, double width) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
  };
}
inline Shape roundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 + 1 || y < y0 || y > y1 + 1) return false;
    const double cx = std::clamp(x, x0 + r, x1 + 1 - r), cy = std::clamp(y, y0 + r, y1 + 1 - r);
    return std::hypot(x - cx, y - cy) <= r;
  };
}
inline Shape both(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}
inline Shape minus(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}
// A star or gear outline: `points` tips at radius r1, notches at r0, the first tip at `turn`
// radians (0: to the right, turning clockwise on screen).
inline Shape star(double cx, double cy, double r0, double r1, int points, double turn) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < points * 2; ++i) {
    const double a = turn + i * M_PI / points, r = i % 2 ? r0 : r1;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return poly(std::move(p));
}

class Canvas {
 public:
  Canvas(int w, int h) : img_(w, h) {}
  int width() const { return img_.width; }
  int height() const { return img_.height; }
  const engine::gfx::Image& image() const { return img_; }

  void px(int x, int y, Px c) { img_.set(x, y, c); }
  Px at(int x, int y) const { return img_.at(x, y); }

  // Paints every pixel of the shape in one colour.
  void fill(const Shape& s, Px c) {
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x)
        if (s(x + 0.5, y + 0.5)) img_.set(x, y, c);
  }
  // Paints the shape as a lit part: the ramp's light on pixels with open space up or left, its
  // dark on those with open space down or right, its mid inside.
  void part(const Shape& s, const Ramp& r) {
    auto in = [&](int x, int y) { return s(x + 0.5, y + 0.5); };
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) {
        if (!in(x, y)) continue;
        Px c = r.mid;
        if (!in(x + 1, y) || !in(x, y + 1)) c = r.dark;
        else if (!in(x - 1, y) || !in(x, y - 1)) c = r.light;
        img_.set(x, y, c);
      }
  }
  // The outline: every clear pixel beside an inked one (sides only) takes the colour.
  void outline(Px c = kOutline) {
    engine::gfx::Image out = img_;
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) {
        if (img_.opaqueAt(x, y)) continue;
        if (img_.opaqueAt(x - 1, y) || img_.opaqueAt(x + 1, y) || img_.opaqueAt(x, y - 1) || img_.opaqueAt(x, y + 1))
          out.set(x, y, c);
      }
    img_ = std::move(out);
  }
  // Mirrors the picture left to right.
  void mirror() {
    engine::gfx::Image out(img_.width, img_.height);
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) out.set(img_.width - 1 - x, y, img_.at(x, y));
    img_ = std::move(out);
  }
  // Turns the picture a quarter clockwise (square canvases only).
  void turn() {
    engine::gfx::Image out(img_.width, img_.height);
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) out.set(img_.width - 1 - y, x, img_.at(x, y));
    img_ = std::move(out);
  }
  // Scales every pixel's opacity (translucent glows and glass).
  void fade(double alpha) {
    for (auto& p : img_.pixels) {
      const auto a = static_cast<Px>(std::lround(((p >> 24) & 0xFFu) * alpha));
      p = (p & 0x00FFFFFFu) | (a << 24);
    }
  }

 private:
  engine::gfx::Image img_;
};

// A colour part way between two (t 0: a, 1: b), opacity from a.
inline Px mix(Px a, Px b, double t) {
  auto ch = [&](int s) {
    const double u = ((a >> s) & 0xFFu) + (static_cast<double>((b >> s) & 0xFFu) - ((a >> s) & 0xFFu)) * t;
    return static_cast<Px>(std::clamp(std::lround(u), 0L, 255L)) << s;
  };
  return (a & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}
inline Px withAlpha(Px c, double a) { return (c & 0x00FFFFFFu) | (static_cast<Px>(std::lround(a * 255)) << 24); }

}  // namespace quorvel::art
