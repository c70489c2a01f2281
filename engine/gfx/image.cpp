/*
 * Works on the pixels of an Image: fills, crops, finds inked columns and resizes by area. Reading
 * through at gives 0 outside the picture, which crop relies on. areaScaled gets its coverage from
 * areaTaps once per axis and multiplies the two weights for each pair of pixels, so no coverage is
 * worked out again per pixel.
 */
#include "engine/gfx/image.h"

#include <algorithm>
#include <cmath>

namespace engine::gfx {

void Image::fillRect(int x, int y, int w, int h, std::uint32_t p) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
  for (int yy = y0; yy < y1; ++yy)
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x0,
              pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x1, p);
}

// The result keeps the full w x h asked for; places beyond the source come out as transparent 0.
Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int yy = 0; yy < out.height; ++yy)
    for (int xx = 0; xx < out.width; ++xx) out.set(xx, yy, at(x + xx, y + yy));
  return out;
}

bool Image::opaqueColumns(int& first, int& last) const {
  // These starting values cross over, so with no opaque pixel last stays below first and the
  // answer is false, also for an image of zero size.
  first = width;
  last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (opaqueAt(x, y)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return last >= first;
}

namespace {
struct Tap {
  int at;
  double weight;
};
// For each of n new pixels over `size` old ones: the old pixels it covers and how much of each.
std::vector<std::vector<Tap>> areaTaps(int size, int n) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(n));
  const double step = static_cast<double>(size) / n;
  for (int i = 0; i < n; ++i) {
    const double a = i * step, b = (i + 1) * step;
    // Shrinking 3 pixels to 2 makes step 1.5: new pixel 0 spans 0 to 1.5 and takes old pixel 0
    // with weight 1 / 1.5 = 0.667 and old pixel 1 with 0.5 / 1.5 = 0.333.
    for (int k = static_cast<int>(std::floor(a)); k < b && k < size; ++k) {
      const double w = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
      // Slivers left by floating-point rounding are dropped; the kept weights still add up to
      // about 1.
      if (w > 1e-9) taps[static_cast<std::size_t>(i)].push_back(Tap{k, w / step});
    }
  }
  return taps;
}
}  // namespace

Image areaScaled(const Image& src, int w, int h) {
  Image out(w, h);
  // areaTaps divides by the new size, so a zero size must leave before it is called.
  if (out.width == 0 || out.height == 0 || src.width == 0 || src.height == 0) return out;
  const auto xs = areaTaps(src.width, out.width), ys = areaTaps(src.height, out.height);
  for (int j = 0; j < out.height; ++j)
    for (int i = 0; i < out.width; ++i) {
      double a = 0, r = 0, g = 0, b = 0;
      for (const Tap& ty : ys[static_cast<std::size_t>(j)])
        for (const Tap& tx : xs[static_cast<std::size_t>(i)]) {
          const std::uint32_t p = src.at(tx.at, ty.at);
          const double pa = (p >> 24) / 255.0 * tx.weight * ty.weight;
          a += pa;
          r += pa * ((p >> 16) & 0xFF);
          g += pa * ((p >> 8) & 0xFF);
          b += pa * (p & 0xFF);
        }
      // Nothing opaque was covered: the pixel stays 0, and the divisions by a below are avoided.
      if (a <= 0) continue;
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
      // Dividing by a undoes the opacity weighting: opaque red averaged equally with a transparent
      // pixel has a = 0.5 and r = 127.5, giving red 255 at alpha 128 rather than a darkened red.
      out.set(i, j, (byte(a * 255) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a));
    }
  return out;
}

}  // namespace engine::gfx
