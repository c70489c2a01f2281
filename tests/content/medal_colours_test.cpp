// The medals as the level panel and the pause menu draw them (Spr_Medal's frames: gold, silver,
// copper, none) must be told apart at a glance: gold a yellow, silver a grey-white, copper an
// orange-brown, each saturated or light enough to read, and "no medal" a dim grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/placeholder.h"

namespace {

struct Hsv {
  double hue = 0;  // degrees, 0 red, 60 yellow
  double saturation = 0, value = 0;
};

Hsv hsvOf(std::uint32_t argb) {
  const double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0, b = (argb & 0xFF) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  Hsv out;
  out.value = hi;
  out.saturation = hi > 0 ? d / hi : 0;
  if (d > 0) {
    if (hi == r) out.hue = 60 * std::fmod((g - b) / d + 6, 6);
    else if (hi == g) out.hue = 60 * ((b - r) / d + 2);
    else out.hue = 60 * ((r - g) / d + 4);
  }
  return out;
}

TEST(MedalColours, GoldSilverCopperAndNoneDifferInHueAndLight) {
  engine::Assets assets;
  engine::Log log;
  log.setEcho(false);
  engine::gfx::loadSpriteManifest(assets, std::string(QUORVEL_SOURCE_DIR) + "/content/sprites/sprites.json", log);
  const engine::SpriteDef* medal = assets.spriteDef(assets.sprite("Spr_Medal"));
  ASSERT_NE(medal, nullptr);
  ASSERT_EQ(medal->frames, 4);
  // The medals have art (its hues are checked with the other art); these are the placeholder
  // frames drawn should the art ever fail to load, which must read apart just the same.
  Hsv frame[4];
  for (int f = 0; f < 4; ++f) {
    const engine::gfx::Image img = engine::gfx::placeholderFrame(*medal, f);
    frame[f] = hsvOf(img.at(img.width / 2, img.height / 2));  // the disc's fill
  }
  const Hsv &gold = frame[0], &silver = frame[1], &copper = frame[2], &none = frame[3];
  // Gold: a saturated yellow; copper: a saturated orange-brown, well apart in hue from gold.
  EXPECT_GE(gold.hue, 40);
  EXPECT_LE(gold.hue, 60);
  EXPECT_GE(gold.saturation, 0.6);
  EXPECT_GE(gold.value, 0.8);
  EXPECT_GE(copper.hue, 10);
  EXPECT_LE(copper.hue, 32);
  EXPECT_GE(copper.saturation, 0.6);
  EXPECT_GE(gold.hue - copper.hue, 15);
  // Silver: nearly without hue and light; it is told from gold by its lack of colour.
  EXPECT_LE(silver.saturation, 0.15);
  EXPECT_GE(silver.value, 0.8);
  // No medal: a dim grey, darker than every medal.
  EXPECT_LE(none.saturation, 0.15);
  EXPECT_LE(none.value, 0.4);
  EXPECT_LT(none.value + 0.3, std::min({gold.value, silver.value, copper.value}));
}

}  // namespace
