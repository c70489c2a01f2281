#include "engine/gfx/image.h"

#include <algorithm>

namespace engine::gfx {

void Image::fillRect(int x, int y, int w, int h, std::uint32_t p) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
  for (int yy = y0; yy < y1; ++yy)
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x0,
              pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x1, p);
}

Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int yy = 0; yy < out.height; ++yy)
    for (int xx = 0; xx < out.width; ++xx) out.set(xx, yy, at(x + xx, y + yy));
  return out;
}

bool Image::opaqueColumns(int& first, int& last) const {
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

}  // namespace engine::gfx
