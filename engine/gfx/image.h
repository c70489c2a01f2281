#pragma once
// A picture in memory: 0xAARRGGBB pixels, row by row. Sprite frames (art or placeholder) are held
// as images; the SDL backend turns them into textures, the other backends only measure them.
#include <cstdint>
#include <vector>

namespace engine::gfx {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  Image() = default;
  Image(int w, int h, std::uint32_t fill = 0)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(static_cast<std::size_t>(width) * height, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t at(int x, int y) const { return inside(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0; }
  void set(int x, int y, std::uint32_t p) {
    if (inside(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = p;
  }
  bool opaqueAt(int x, int y) const { return (at(x, y) >> 24) != 0; }
  void fillRect(int x, int y, int w, int h, std::uint32_t p);
  // The part of the image from (x, y) of size w x h (clipped), as a new image.
  Image crop(int x, int y, int w, int h) const;
  // Columns [first, last] that hold any opaque pixel; false when the image is fully transparent.
  bool opaqueColumns(int& first, int& last) const;
};

// The image resized to w x h, each new pixel the average of the area of the old one it covers
// (colours weighted by their opacity): a smooth picture of finer art at any size.
Image areaScaled(const Image& src, int w, int h);

}  // namespace engine::gfx
