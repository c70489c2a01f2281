// The committed glyph art of the two sprite fonts: it keeps the layouts of the built-in pixel font
// (every advance the same), and text drawn with it reads at every scale the game uses, from the
// frame-rate box's 0.8 to the headings' 3, through the software renderer.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/manifest.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/utf8.h"
#include "engine/sdl/sdl_renderer.h"
#include "game/core/font_glyphs.h"
#include "game/core/startup.h"
#include "support/test_world.h"

namespace {

using engine::gfx::kPortHeight;
using engine::gfx::kPortWidth;

// A world drawing into a picture with the software renderer, the content's sprites and their art.
class ArtWorld {
 public:
  explicit ArtWorld(bool withArt = true) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kPortWidth, kPortHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    auto r = std::make_unique<engine::sdl::SdlRenderer>(sdl_);
    r->setPresentToOutput(false);
    renderer_ = r.get();
    w_.setRenderer(std::move(r));
    if (withArt) {
      w_.gfx().bank().setLoader(engine::sdl::imageLoader());
      w_.gfx().bank().setArtDir(QUORVEL_SOURCE_DIR "/content/sprites");
    }
    engine::gfx::loadSpriteManifest(w_.assets(), QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", w_.log());
  }
  ~ArtWorld() {
    w_.setRenderer(nullptr);
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(target_);
  }
  engine::World& world() { return w_; }
  // One white text on black on the interface layer, top-left at (x, y); the green channel of the
  // port, 0 to 255 a pixel.
  std::vector<int> draw(engine::gfx::FontId f, const std::string& text, double x, double y, double scale) {
    auto& g = w_.gfx();
    g.beginFrame(0);
    g.beginGuiPass();
    g.setFont(f);
    g.setColour(16777215);
    g.setHAlign(engine::gfx::HAlign::Left);
    g.setVAlign(engine::gfx::VAlign::Top);
    g.drawTextTransformed(x, y, text, scale, scale, 0);
    g.endFrame();
    std::vector<std::uint32_t> px;
    renderer_->readPort(px);
    std::vector<int> out(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) out[i] = (px[i] >> 8) & 0xFF;
    return out;
  }

 private:
  testing_support::TestWorld w_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  engine::sdl::SdlRenderer* renderer_ = nullptr;
};

struct FontCase {
  const char* sprite;
  std::string_view glyphs;
};
const FontCase kFonts[] = {{quorvel::kFontDefaultSprite, quorvel::kFontDefaultGlyphs},
                           {quorvel::kFontMainMenuSprite, quorvel::kFontMainMenuGlyphs}};

TEST(FontArt, EveryGlyphAdvancesAsThePixelFontDoes) {
  ArtWorld art(true), pixels(false);
  for (const FontCase& fc : kFonts) {
    SCOPED_TRACE(fc.sprite);
    const auto* fine = art.world().gfx().fontData(art.world().gfx().addFont(fc.sprite, fc.glyphs));
    const auto* plain = pixels.world().gfx().fontData(pixels.world().gfx().addFont(fc.sprite, fc.glyphs));
    ASSERT_NE(fine, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(fine->artScale(), 4) << "the art is loaded";
    EXPECT_EQ(plain->artScale(), 1);
    EXPECT_EQ(fine->height(), plain->height());
    EXPECT_EQ(fine->spaceAdvance(), plain->spaceAdvance());
    for (char32_t c : engine::gfx::decodeUtf8(fc.glyphs)) {
      const auto *a = fine->glyph(c), *b = plain->glyph(c);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->width, b->width) << "U+" << std::hex << unsigned(c);
      EXPECT_EQ(a->left, b->left) << "U+" << std::hex << unsigned(c);
    }
  }
}

// Down one column of a drawn glyph: the strokes it crosses, each as the ink it carries. A stroke
// is a peak of at least 96 (of 255); two peaks are two strokes when the ink between them dips
// below 85 % of the lower one, else they are one stroke smeared.
std::vector<int> strokesDown(const std::vector<int>& px, int x, int top, int bottom) {
  std::vector<int> v;
  for (int y = top; y <= bottom; ++y) v.push_back(px[static_cast<std::size_t>(y) * kPortWidth + x]);
  std::vector<int> strokes;
  int peak = 0, dip = 256, ink = 0;
  bool inStroke = false;
  for (int c : v) {
    if (!inStroke) {
      if (c >= 96) inStroke = true, peak = c, dip = 256, ink = c;
      continue;
    }
    if (c > peak && dip == 256) {
      peak = c, ink += c;
    } else if (c < peak && dip == 256) {
      dip = c, ink += c;
    } else if (c <= dip) {
      dip = c, ink += c;
    } else if (c >= 96 && dip < 0.85 * std::min(peak, c)) {
      strokes.push_back(ink - dip);  // a new stroke starts after the dip
      peak = c, dip = 256, ink = c;
    } else {
      peak = std::max(peak, c), ink += c;
      if (c >= peak) dip = 256;
    }
    if (c < 32) {
      strokes.push_back(ink);
      inStroke = false;
    }
  }
  if (inStroke) strokes.push_back(ink);
  return strokes;
}

// Down the right half of their ink "E" crosses three horizontal strokes, "F" and "=" two. At
// every scale all must be there (none dropped between pixel rows); from 1.3 up, where a stroke
// spans more than a pixel, they carry the same ink within a third (none drawn twice as thick as
// another, as whole-pixel scaling does at 1.3 and 2.5).
TEST(FontArt, StrokesSurviveEveryScaleEvenly) {
  ArtWorld art;
  for (const FontCase& fc : kFonts) {
    const engine::gfx::FontId f = art.world().gfx().addFont(fc.sprite, fc.glyphs);
    const auto* font = art.world().gfx().fontData(f);
    ASSERT_NE(font, nullptr);
    for (auto [glyph, count] : {std::pair{"E", 3u}, {"F", 2u}, {"=", 2u}}) {
      for (double scale : {0.8, 1.0, 1.3, 2.5, 3.0}) {
        SCOPED_TRACE(std::string(fc.sprite) + " " + glyph + " at " + std::to_string(scale));
        const double x = 101.3, y = 100.6;  // off the pixel grid, as layouts put text
        const std::vector<int> px = art.draw(f, glyph, x, y, scale);
        const auto* g = font->glyph(static_cast<unsigned char>(glyph[0]));
        ASSERT_NE(g, nullptr);
        const int mid = static_cast<int>(x + (g->left + g->width * 0.6) * scale);
        const std::vector<int> strokes =
            strokesDown(px, mid, static_cast<int>(y) - 1, static_cast<int>(y + font->height() * scale) + 1);
        ASSERT_EQ(strokes.size(), count);
        if (scale < 1.3) continue;
        const auto [lo, hi] = std::minmax_element(strokes.begin(), strokes.end());
        EXPECT_LE(*hi, *lo * 4 / 3 + 40) << "thinnest " << *lo << ", thickest " << *hi;
      }
    }
  }
}

}  // namespace
#endif
