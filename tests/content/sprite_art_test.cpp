// The sprite art: the art tool, run on the manifest in a scratch folder, writes every strip, the
// manifest and the contact sheet byte for byte as committed; every sprite of the manifest loads its
// art or is a declared placeholder; and the palette's readability rules that can be measured hold
// in the pictures the game loads (the robot's own colours nowhere else, decorations dim, the
// medals three hues apart).
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/sprite_bank.h"
#include "engine/sdl/sdl_renderer.h"
#include "support/temp_dir.h"
#include "tools/art/palette.h"
#include "tools/art/sprites.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSprites = fs::path(QUORVEL_SOURCE_DIR) / "content" / "sprites";

// Binary mode keeps every byte as stored, so the comparisons below are exact. A file that cannot
// be opened reads as an empty string, not as an error.
std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SpriteArt, ARunOfTheArtToolWritesWhatIsCommitted) {
  testing_support::TempDir dir;
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "sprites");
  // The committed manifest is the tool's only input here, and the run may rewrite this copy, which
  // is compared with the original below.
  fs::copy_file(kSprites / "sprites.json", content / "sprites" / "sprites.json");
  // A strip of a sprite that has gone: the run must take it away.
  fs::create_directories(content / "sprites" / "art");
  // The temporary stream closes at the end of this statement, so the stale strip is on disk before
  // the tool starts.
  std::ofstream(content / "sprites" / "art" / "sGone.png") << "x";
  const fs::path sheet = fs::path(dir.path()) / "sheet.png";
  // Single quotes keep a path with spaces as one shell argument. Both output streams go to a log
  // in the scratch folder, which the assertion prints if the tool fails.
  const std::string cmd = std::string("'") + QUORVEL_MAKE_ART + "' --content '" + content.string() + "' --sheet '" +
                          sheet.string() + "' > '" + (fs::path(dir.path()) / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << fileText(fs::path(dir.path()) / "log");

  const std::string remake = "run build/default/make_art and commit what it writes";
  EXPECT_EQ(fileText(content / "sprites" / "sprites.json"), fileText(kSprites / "sprites.json")) << remake;
  // Comparing inside EXPECT_TRUE keeps a mismatch from dumping PNG bytes into the report; the
  // manifest above is text, so there EXPECT_EQ can show the difference.
  EXPECT_TRUE(fileText(sheet) == fileText(fs::path(QUORVEL_SOURCE_DIR) / "docs" / "art-sheet.png")) << remake;
  // Comparing the names first reports a strip found on one side only; the byte comparison then
  // covers just the names both folders have.
  std::set<std::string> made, committed;
  for (const auto& e : fs::directory_iterator(content / "sprites" / "art")) made.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(kSprites / "art")) committed.insert(e.path().filename().string());
  EXPECT_EQ(made, committed) << remake;
  // The set comparison would still pass if the same stale strip were committed too, so its removal
  // is checked by itself.
  EXPECT_FALSE(made.count("sGone.png"));
  for (const std::string& f : made)
    if (committed.count(f))
      EXPECT_TRUE(fileText(content / "sprites" / "art" / f) == fileText(kSprites / "art" / f)) << f << ": " << remake;
}

// The manifest's sprites with their pictures as the game loads them (PNG through SDL2_image).
struct Loaded {
  // The bank is given the addresses of assets and log, so they are declared before it and
  // destroyed after it.
  engine::Assets assets;
  engine::Log log;
  engine::gfx::SpriteBank bank;
  Loaded() {
    log.setEcho(false);
    engine::gfx::loadSpriteManifest(assets, (kSprites / "sprites.json").string(), log);
    bank.attach(&assets, &log);
    bank.setLoader(engine::sdl::imageLoader());
    bank.setArtDir(kSprites.string());
  }
  // A missing picture records a failure under the sprite's name and yields a shared empty image,
  // so a caller looping over its frames does nothing instead of following a null pointer.
  const engine::gfx::SpriteImage& image(const std::string& name) {
    const engine::gfx::SpriteImage* img = bank.image(assets.sprite(name));
    EXPECT_TRUE(img) << name;
    static const engine::gfx::SpriteImage none;
    return img ? *img : none;
  }
};

bool declaredPlaceholder(const std::string& name) {
  return std::any_of(std::begin(quorvel::art::kPlaceholderSprites), std::end(quorvel::art::kPlaceholderSprites),
                     [&](const auto& p) { return name == p.name; });
}

TEST(SpriteArt, EverySpriteLoadsItsArtOrIsADeclaredPlaceholder) {
  Loaded l;
  int withArt = 0;
  for (std::size_t id = 0; id < l.assets.spriteCount(); ++id) {
    const engine::SpriteDef* d = l.assets.spriteDef(static_cast<engine::SpriteId>(id));
    ASSERT_TRUE(d);
    if (d->file.empty()) {
      EXPECT_TRUE(declaredPlaceholder(d->name)) << d->name << " has no art and is no declared placeholder";
      continue;
    }
    // The check runs both ways: a placeholder that gains art must also leave the declared list.
    EXPECT_FALSE(declaredPlaceholder(d->name)) << d->name << " is declared a placeholder but has art";
    const engine::gfx::SpriteImage& img = l.image(d->name);
    EXPECT_TRUE(img.fromArt) << d->name << ": " << d->file << " did not load";
    ASSERT_EQ(static_cast<int>(img.frames.size()), d->frames) << d->name;
    bool inked = false;
    // The top byte is alpha. One visible pixel in any frame is enough, so a strip may contain
    // blank frames.
    for (const auto& f : img.frames) inked = inked || std::any_of(f.pixels.begin(), f.pixels.end(), [](auto p) { return p >> 24; });
    EXPECT_TRUE(inked) << d->name << ": its art is empty";
    ++withArt;
  }
  // Without a minimum count, an empty manifest would pass the loop unnoticed.
  EXPECT_GT(withArt, 100);
  EXPECT_TRUE(l.log.lines().empty()) << (l.log.lines().empty() ? "" : l.log.lines().front());
}

struct Hsv {
  double h = 0, s = 0, v = 0;
};
// Hue is in degrees, saturation and value run from 0 to 1, and alpha is ignored. 0xFFFF8000 gives
// hue about 30, saturation 1 and value 1. Greys keep hue 0, and black gets saturation 0 without a
// division by zero.
Hsv hsvOf(std::uint32_t p) {
  const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
  Hsv o;
  o.v = mx;
  o.s = mx > 0 ? c / mx : 0;
  if (c > 0) {
    // Adding 6 keeps the hue positive when blue exceeds green: for red 255, green 0, blue 128 the
    // quotient is about -0.5, which becomes 5.5 and so about 330 degrees.
    if (mx == r) o.h = 60 * std::fmod((g - b) / c + 6, 6.0);
    else if (mx == g) o.h = 60 * ((b - r) / c + 2);
    else o.h = 60 * ((r - g) / c + 4);
  }
  return o;
}

// Both ends of the name must match; an sPlayer sprite with another suffix counts as a different
// sprite and may not use the robot's colours.
bool isRobot(const std::string& name) { return name.starts_with("sPlayer") && name.ends_with("_T5N"); }
bool isDecoration(const std::string& name) { return name.starts_with("Spr_Deco_"); }

TEST(SpriteArt, TheRobotsOwnColoursAppearInNoOtherSprite) {
  Loaded l;
  const std::vector<std::uint32_t> own = quorvel::art::robotOwnColours();
  // Alpha is forced to full before the lookup, so a half-transparent 0x80112233 is compared as
  // 0xFF112233.
  auto opaque = [](std::uint32_t p) { return p | 0xFF000000u; };
  int robotPixels = 0;
  for (std::size_t id = 0; id < l.assets.spriteCount(); ++id) {
    const engine::SpriteDef* d = l.assets.spriteDef(static_cast<engine::SpriteId>(id));
    if (d->file.empty() || d->name.starts_with("Spr_Font_")) continue;
    for (const auto& f : l.image(d->name).frames)
      for (std::uint32_t p : f.pixels) {
        if ((p >> 24) == 0) continue;
        const bool robotColour = std::find(own.begin(), own.end(), opaque(p)) != own.end();
        if (isRobot(d->name)) robotPixels += robotColour;
        else if (robotColour) {
          ADD_FAILURE() << d->name << " uses the robot's colour " << std::hex << p;
          // This leaves only the pixel loop, so a sprite can report one failure for each offending
          // frame.
          break;
        }
      }
  }
  // This shows that the listed colours really occur in the loaded robot art; otherwise their
  // absence elsewhere would prove nothing.
  EXPECT_GT(robotPixels, 100) << "the robot is drawn in its own colours";
}

TEST(SpriteArt, DecorationsAreDimmerAndGreyerThanThePlayLayer) {
  Loaded l;
  int decorations = 0;
  for (std::size_t id = 0; id < l.assets.spriteCount(); ++id) {
    const engine::SpriteDef* d = l.assets.spriteDef(static_cast<engine::SpriteId>(id));
    if (!isDecoration(d->name)) continue;
    ++decorations;
    // The two maxima may come from different pixels, and a single visible pixel over either limit
    // fails the sprite.
    double worstV = 0, worstS = 0;
    for (const auto& f : l.image(d->name).frames)
      for (std::uint32_t p : f.pixels)
        if (p >> 24) worstV = std::max(worstV, hsvOf(p).v), worstS = std::max(worstS, hsvOf(p).s);
    EXPECT_LE(worstV, quorvel::art::kDecoMaxValue) << d->name;
    EXPECT_LE(worstS, quorvel::art::kDecoMaxSaturation) << d->name;
  }
  EXPECT_GE(decorations, 6);
  // What the robot meets is brighter than any decoration: the robot, a saw, spikes, a screw, the
  // ground's rim, a checkpoint and the door, each by its brightest colour.
  for (const char* name : {"sPlayerIdle_T5N", "Spr_Sierra", "Spr_Pinchos", "Spr_Coin_1", "sBlock", "Spr_CheckPointOn",
                           "Spr_Door", "Spr_Enemy0"}) {
    double best = 0;
    for (const auto& f : l.image(name).frames)
      for (std::uint32_t p : f.pixels)
        if (p >> 24) best = std::max(best, hsvOf(p).v);
    EXPECT_GT(best, quorvel::art::kDecoMaxValue + 0.2) << name;
  }
}

TEST(SpriteArt, TheMedalsAreThreeHuesApart) {
  Loaded l;
  const auto& medal = l.image("Spr_Medal");
  // body() indexes frames 0 to 2 without a bounds check, so the test must stop here if there are
  // fewer.
  ASSERT_GE(medal.frames.size(), 3u);
  // Each medal's body colour: a pixel of its disc between the star and the rim.
  auto body = [&](int f) { return hsvOf(medal.frames[static_cast<std::size_t>(f)].at(4, 10)); };
  const Hsv gold = body(0), silver = body(1), bronze = body(2);
  EXPECT_GT(gold.s, 0.5);
  EXPECT_TRUE(gold.h >= 40 && gold.h <= 60) << gold.h;    // yellow
  // Hue is not tested for silver, since it means little in a colour this close to grey.
  EXPECT_LT(silver.s, 0.15);                               // grey-white
  EXPECT_GT(silver.v, 0.75);
  EXPECT_GT(bronze.s, 0.5);
  EXPECT_TRUE(bronze.h >= 15 && bronze.h <= 32) << bronze.h;  // orange-brown
  EXPECT_LT(bronze.v, gold.v);
  // The ranges above alone would allow a gap of only 8 degrees, 40 against 32; gold at 40 with
  // bronze at 30 passes both ranges but fails here.
  EXPECT_GT(gold.h - bronze.h, 12);
}

}  // namespace
#endif
