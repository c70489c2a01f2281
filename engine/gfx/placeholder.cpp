#include "engine/gfx/placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/pixel_font.h"

namespace engine::gfx {

namespace {

int hsv(double h, double s, double v) {
  h = std::fmod(h, 360.0);
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  auto to = [m](double u) { return static_cast<int>((u + m) * 255.0 + 0.5); };
  return rgb(to(r), to(g), to(b));
}

int scaleColour(int c, double f) {
  return rgb(static_cast<int>(colourRed(c) * f), static_cast<int>(colourGreen(c) * f),
             static_cast<int>(colourBlue(c) * f));
}

enum class Shape { Box, Triangle, Disc, Outline };

Shape shapeOf(const SpriteDef& d) {
  if (d.shape == "disc") return Shape::Disc;
  if (d.shape == "triangle") return Shape::Triangle;
  if (d.shape == "outline") return Shape::Outline;
  return Shape::Box;
}

// Whether sprite-local pixel (x, y) lies in the shape.
bool inShape(Shape s, SlopeCorner slope, int w, int h, int x, int y) {
  if (s == Shape::Disc) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double rx = std::max(0.5, w / 2.0), ry = std::max(0.5, h / 2.0);
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  }
  if (s == Shape::Triangle) {
    // The right angle sits in the slope's corner: the solid half of the box.
    const double u = w > 1 ? x / double(w - 1) : 0, v = h > 1 ? y / double(h - 1) : 0;
    switch (slope) {
      case SlopeCorner::BottomRight: return u + v >= 1.0 - 1e-9;
      case SlopeCorner::BottomLeft: return (1 - u) + v >= 1.0 - 1e-9;
      case SlopeCorner::TopRight: return u + (1 - v) >= 1.0 - 1e-9;
      case SlopeCorner::TopLeft: return (1 - u) + (1 - v) >= 1.0 - 1e-9;
    }
  }
  return true;  // box and outline fill the box
}

}  // namespace

int placeholderColour(std::string_view name) {
  const std::uint32_t h = nameHash(name);
  // Hue from the hash; saturation and value vary a little so neighbouring hues still differ.
  const double hue = (h % 3600) / 10.0;
  const double sat = 0.55 + ((h >> 12) % 4) * 0.1;
  const double val = 0.75 + ((h >> 16) % 3) * 0.1;
  return hsv(hue, sat, val);
}

Image placeholderFrame(const SpriteDef& d, int frame) {
  const int w = std::max(1, d.width), h = std::max(1, d.height);
  const int frames = std::max(1, d.frames);
  frame = ((frame % frames) + frames) % frames;
  const int own = static_cast<std::size_t>(frame) < d.frameColours.size() ? d.frameColours[static_cast<std::size_t>(frame)] : -1;
  const int base = own >= 0 ? own : d.colour >= 0 ? d.colour : placeholderColour(d.name);
  // Frames step through brightness so an animation is visible even on tiny sprites; a frame with
  // a colour of its own is drawn in exactly that colour.
  const double shade = own >= 0 ? 1.0 : frames > 1 ? 1.0 - 0.45 * frame / (frames - 1) : 1.0;
  const std::uint32_t fill = toArgb(scaleColour(base, shade));
  const std::uint32_t edge = toArgb(scaleColour(base, shade * 0.5));
  const std::uint32_t mark = toArgb(kWhite);
  const Shape shape = shapeOf(d);
  const bool outline = shape == Shape::Outline;
  const int border = std::max(1, std::min(3, std::min(w, h) / 12));

  std::vector<char> mask(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mask[static_cast<std::size_t>(y) * w + x] = inShape(shape, d.slope, w, h, x, y);
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<std::size_t>(y) * w + x]; };

  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      // An edge pixel: one with a neighbour within the border width outside the shape.
      bool onEdge = false;
      for (int k = 1; k <= border && !onEdge; ++k)
        onEdge = !in(x - k, y) || !in(x + k, y) || !in(x, y - k) || !in(x, y + k);
      if (onEdge) img.set(x, y, edge);
      else if (!outline) img.set(x, y, fill);
    }
  if (outline) {
    // Outlines are drawn in the bright colour so they read against dark rooms.
    for (auto& p : img.pixels)
      if (p) p = fill;
  }
  // The frame mark: a small white block that walks along the top edge from frame to frame.
  if (frames > 1 && w >= 3 && h >= 3) {
    const int mw = std::max(1, std::min(w / std::max(2, frames), w / 4 + 1));
    const int mh = std::max(1, h / 8);
    const int span = std::max(0, w - 2 * border - mw);
    const int mx = border + (frames > 1 ? span * frame / (frames - 1) : 0);
    const int my = std::min(h - mh, border);
    for (int y = my; y < my + mh; ++y)
      for (int x = mx; x < mx + mw; ++x)
        if (img.opaqueAt(x, y) || outline) img.set(x, y, mark);
  }
  return img;
}

Image glyphFrame(char32_t c, int width, int height) {
  Image img(std::max(1, width), std::max(1, height));
  const std::uint32_t ink = toArgb(kWhite);
  pixelfont::Rows rows{};
  if (!pixelfont::glyph(c, rows)) {
    if (c == U' ') return img;
    // A hollow box stands for a glyph the built-in font lacks, so the frame still shows.
    const int bw = std::min(img.width, 5), top = std::min(2, img.height - 1);
    for (int y = top; y < std::min(img.height, 9); ++y)
      for (int x = 0; x < bw; ++x)
        if (x == 0 || x == bw - 1 || y == top || y == std::min(img.height, 9) - 1) img.set(x, y, ink);
    return img;
  }
  const int scale = std::max(1, std::min(img.width / pixelfont::kCellWidth, img.height / pixelfont::kCellHeight));
  for (int y = 0; y < pixelfont::kCellHeight; ++y)
    for (int x = 0; x < pixelfont::kCellWidth; ++x)
      if (rows[static_cast<std::size_t>(y)] & (1u << x))
        img.fillRect(x * scale, y * scale, scale, scale, ink);
  return img;
}

}  // namespace engine::gfx
