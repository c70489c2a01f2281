#pragma once
// A screenshot read back for pixel checks in the window tests, and the check that a screenshot
// shows a reference crop: a part of a screenshot that was looked at and found right, committed
// under tests/e2e/golden/ with the place it was cut from. The crops come from the game's pictures,
// never from drawing the texts again with the engine's own font code, so a fault in the fonts,
// their art or a label shows as a difference.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/sprite_bank.h"
#include "engine/sdl/sdl_renderer.h"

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

// The inked pixels of a picture: any channel at 128 or more (white and green texts on black).
struct InkMask {
  int w = 0, h = 0;
  std::vector<char> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<std::size_t>(y) * w + x]; }
  int count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
};

inline InkMask inkOf(const Picture& p) {
  InkMask m;
  if (!p.ok()) return m;
  m.w = p.w();
  m.h = p.h();
  m.on.resize(static_cast<std::size_t>(m.w) * m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const int c = p.at(x, y);
      m.on[static_cast<std::size_t>(y) * m.w + x] = std::max({engine::gfx::colourRed(c), engine::gfx::colourGreen(c),
                                                              engine::gfx::colourBlue(c)}) >= 128;
    }
  return m;
}

// The folder of the committed reference crops.
inline std::filesystem::path goldenDir() { return std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests/e2e/golden"; }

// Whether the screenshot shows the crop where it was cut, at (x, y), allowing the window a few
// pixels of offset on the display. At the offset that fits best, every slice of the crop as wide
// as a glyph or two (kSlice pixels) that holds ink must agree: nineteen in twenty of its inked
// pixels inked in the screenshot, and no more than one in twenty more inked there. So one wrong
// or missing glyph fails, however long the text. `why` says how near it came.
inline bool showsCrop(const InkMask& shot, const InkMask& crop, int x, int y, std::string* why) {
  constexpr int kSlice = 16;
  if (crop.count() == 0) {
    *why = "the crop has no ink";
    return false;
  }
  int bestDx = 0, bestDy = 0, bestScore = -1 << 30;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      int score = 0;
      for (int j = 0; j < crop.h; ++j)
        for (int i = 0; i < crop.w; ++i) score += shot.at(x + dx + i, y + dy + j) == crop.at(i, j) ? 1 : -1;
      if (score > bestScore) bestScore = score, bestDx = dx, bestDy = dy;
    }
  double worst = 1, worstStray = 0;
  int worstAt = 0;
  for (int s0 = 0; s0 < crop.w; s0 += kSlice) {
    int ink = 0, hit = 0, stray = 0;
    for (int j = 0; j < crop.h; ++j)
      for (int i = s0; i < std::min(crop.w, s0 + kSlice); ++i) {
        const bool s = shot.at(x + bestDx + i, y + bestDy + j);
        if (crop.at(i, j)) ++ink, hit += s;
        else stray += s;
      }
    if (ink == 0 && stray == 0) continue;
    const double share = ink ? double(hit) / ink : 0, strayShare = double(stray) / std::max(ink, 1);
    if (share - strayShare < worst - worstStray) worst = share, worstStray = strayShare, worstAt = s0;
  }
  *why = "offset " + std::to_string(bestDx) + "," + std::to_string(bestDy) + "; worst slice at x " +
         std::to_string(worstAt) + ": matched " + std::to_string(worst) + ", stray " + std::to_string(worstStray);
  return worst >= 0.95 && worstStray <= 0.05;
}

// A reference crop: the file under goldenDir() and the point of the screenshot it was cut at.
struct Golden {
  const char* file;
  int x, y;
};

// Every golden that the screenshot does (or, for `shown` false, does not) show, as one message;
// empty when all agree. A golden that cannot be read is reported as well.
inline std::string checkGoldens(const std::filesystem::path& shotFile, const std::vector<Golden>& goldens,
                                bool shown = true) {
  const Picture shotPicture(shotFile);
  if (!shotPicture.ok()) return shotFile.string() + ": not readable\n";
  const InkMask shot = inkOf(shotPicture);
  std::string problems;
  for (const Golden& g : goldens) {
    const Picture cropPicture(goldenDir() / g.file);
    if (!cropPicture.ok()) {
      problems += std::string(g.file) + ": not readable\n";
      continue;
    }
    std::string why;
    if (showsCrop(shot, inkOf(cropPicture), g.x, g.y, &why) != shown)
      problems += shotFile.filename().string() + (shown ? " does not show " : " shows ") + g.file + " (" + why + ")\n";
  }
  return problems;
}

// The frames of a sprite as the game draws them: its art (the manifest's "file", read as the game
// reads it) when it has some, else its generated placeholder. None for an unknown sprite.
inline const std::vector<engine::gfx::Image>& spriteFrames(const std::string& name) {
  struct Bank {
    engine::Assets assets;
    engine::Log log;
    engine::gfx::SpriteBank bank;
    Bank() {
      log.setEcho(false);
      engine::gfx::loadSpriteManifest(assets, QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", log);
      bank.attach(&assets, &log);
      bank.setLoader(engine::sdl::imageLoader());
      bank.setArtDir(QUORVEL_SOURCE_DIR "/content/sprites");
    }
  };
  static Bank b;
  static const std::vector<engine::gfx::Image> none;
  const engine::gfx::SpriteImage* img = b.bank.image(b.assets.sprite(name));
  return img ? img->frames : none;
}
inline engine::gfx::Image spriteFrame(const std::string& name, int frame = 0) {
  const auto& frames = spriteFrames(name);
  if (frames.empty()) return {};
  const int n = static_cast<int>(frames.size());
  return frames[static_cast<std::size_t>(((frame % n) + n) % n)];
}

inline int colourOfPixel(std::uint32_t argb) { return engine::gfx::rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The colour a sprite is mostly drawn in: the commonest opaque colour of its first frame.
inline int spriteColour(const std::string& name) {
  const engine::gfx::Image f = spriteFrame(name, 0);
  std::map<std::uint32_t, int> count;
  for (std::uint32_t p : f.pixels)
    if ((p >> 24) == 0xFF) ++count[p];
  std::uint32_t best = 0;
  int most = 0;
  for (const auto& [p, n] : count)
    if (n > most) best = p, most = n;
  return colourOfPixel(best);
}

// Whether a colour seen on screen is one the sprite is drawn in (any frame, opaque pixels, as
// nearColour tells), each passed through `as` first (what lies over the sprite, say a shade).
inline bool drawnInColoursOf(const std::string& name, int seen, const std::function<int(int)>& as = {}) {
  for (const engine::gfx::Image& f : spriteFrames(name))
    for (std::uint32_t p : f.pixels) {
      if ((p >> 24) != 0xFF) continue;
      const int c = colourOfPixel(p);
      if (nearColour(as ? as(c) : c, seen)) return true;
    }
  return false;
}

}  // namespace testing_support
