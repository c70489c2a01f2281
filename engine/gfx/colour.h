#pragma once
// Colours are 24-bit integers with red in the low byte and blue in the high byte
// (255 is red, 65280 green, 16711680 blue).
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine::gfx {

inline constexpr int kWhite = 0xFFFFFF;
inline constexpr int kBlack = 0x000000;
inline constexpr int kRed = 0x0000FF;
inline constexpr int kGreen = 0x00FF00;
inline constexpr int kBlue = 0xFF0000;

constexpr int rgb(int r, int g, int b) {
  return (std::clamp(b, 0, 255) << 16) | (std::clamp(g, 0, 255) << 8) | std::clamp(r, 0, 255);
}
constexpr int colourRed(int c) { return c & 0xFF; }
constexpr int colourGreen(int c) { return (c >> 8) & 0xFF; }
constexpr int colourBlue(int c) { return (c >> 16) & 0xFF; }

// The colour t of the way from a to b (t clamped to 0..1).
inline int mergeColour(int a, int b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return rgb(mix(colourRed(a), colourRed(b)), mix(colourGreen(a), colourGreen(b)), mix(colourBlue(a), colourBlue(b)));
}

// "#RRGGBB" (hex digits of either case) as a colour; false, leaving `out` alone, for anything else.
inline bool parseHexColour(std::string_view text, int& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  int channel[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = text[i + 1];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    channel[i / 2] = channel[i / 2] * 16 + digit;
  }
  out = rgb(channel[0], channel[1], channel[2]);
  return true;
}

// Packs a colour and an alpha (0..1) as the 0xAARRGGBB pixels of an Image.
inline std::uint32_t toArgb(int c, double alpha = 1) {
  auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
  return (a << 24) | (static_cast<std::uint32_t>(colourRed(c)) << 16) |
         (static_cast<std::uint32_t>(colourGreen(c)) << 8) | static_cast<std::uint32_t>(colourBlue(c));
}

}  // namespace engine::gfx
