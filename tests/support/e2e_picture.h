#pragma once
// A screenshot read back for pixel checks in the window tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/gfx/colour.h"

namespace testing_support {

class Picture {
 public:
  explicit Picture(const std::filesystem::path& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return;
    s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }
  ~Picture() {
    if (s_) SDL_FreeSurface(s_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  // The game colour (red in the low byte) of a screen pixel.
  int at(int x, int y) const {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s_->pixels) + y * s_->pitch);
    const std::uint32_t p = row[x];
    return engine::gfx::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  SDL_Surface* s_ = nullptr;
};

// Two colours within a few steps on every channel (scaling and blending blur the edges a little).
inline bool nearColour(int a, int b) {
  return std::abs(engine::gfx::colourRed(a) - engine::gfx::colourRed(b)) <= 6 &&
         std::abs(engine::gfx::colourGreen(a) - engine::gfx::colourGreen(b)) <= 6 &&
         std::abs(engine::gfx::colourBlue(a) - engine::gfx::colourBlue(b)) <= 6;
}

}  // namespace testing_support
