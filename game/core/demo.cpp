/*
 * Sets up a demo room whose panel exercises drawing, fonts, input and sound. setUpDemo loads the
 * manifests first, then fills in the font sprites and the sound they lack, and finally arranges
 * for Room_Demo to create the panel. From then on the panel builds its fonts once, reacts to input
 * in its step and redraws everything on the interface layer from the frame count.
 */
#include "game/core/demo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathutil.h"
#include "engine/gfx/display.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/utf8.h"
#include "engine/input/keys.h"
#include "engine/rooms/rooms.h"
#include "game/core/font_glyphs.h"

namespace quorvel {

namespace {

using engine::gfx::HAlign;
using engine::gfx::VAlign;
namespace key = engine::input::key;
namespace gfx = engine::gfx;

// The panel's own font sprites, declared only while the manifest has no font sprites.
constexpr const char* kDefaultFontSprite = "sDemoFont_Default";
constexpr const char* kMainMenuFontSprite = "sDemoFont_MainMenu";

// Does nothing when the name is already declared, so a sprite from the manifest wins. That holds
// only if the manifest is loaded first.
void declareSprite(engine::Assets& a, const char* name, int frames, int w, int h) {
  if (a.sprite(name) != engine::kNoSprite) return;
  engine::SpriteDef d;
  d.name = name;
  d.frames = frames;
  d.width = w;
  d.height = h;
  d.mask = engine::MaskShape::None;
  a.addSprite(std::move(d));
}

struct oDemoPanel : engine::Instance {
  gfx::FontId fontDefault = gfx::kNoFont, fontMenu = gfx::kNoFont;
  // Holds only the latest playback, so the SOUND PLAYING text follows the last key press.
  engine::audio::Voice voice;

  void onCreate() override {
    depth = -1000000;
    auto& g = world().gfx();
    fontDefault = g.addFont(kDefaultFontSprite, kFontDefaultGlyphs);
    fontMenu = g.addFont(kMainMenuFontSprite, kFontMainMenuGlyphs);
  }

  void onStep() override {
    auto& in = world().input();
    if (in.keyPressed(key::Space) || in.padPressed(0, engine::input::PadButton::Face1))
      voice = world().audio().play("S_Demo", 10, false);
    if (in.keyPressed(key::F4)) {
      auto& d = world().ext<gfx::Display>();
      d.fullscreen = !d.fullscreen;
    }
    if (in.keyPressed(key::Escape)) world().endGame();
    // The explosion is placed in room coordinates, while the panel itself draws at fixed interface
    // coordinates.
    if (in.mousePressed(engine::input::MouseButton::Left))
      world().gfx().explosion(in.mouse.roomX, in.mouse.roomY, gfx::EffectSize::Medium, gfx::rgb(255, 140, 0), true);
  }

  void onDrawGui() override {
    auto& g = world().gfx();
    const auto& a = world().assets();
    const double t = static_cast<double>(world().frameCount());
    g.setAlpha(0.75);
    g.setColour(gfx::rgb(10, 12, 20));
    g.drawRectangle(0, 0, 1279, 150, false);
    g.drawRectangle(0, 560, 1279, 719, false);
    g.setAlpha(1);

    // Every declared sprite, at most 48 px, animated at a quarter frame a step.
    double x = 20;
    // The limit is tested on the left edge, so a sprite starting at 990 is still drawn whole and
    // the row ends after it.
    for (std::size_t i = 0; i < a.spriteCount() && x < 1000; ++i) {
      const auto* d = a.spriteDef(static_cast<engine::SpriteId>(i));
      if (d->name.rfind("__", 0) == 0 || d->name.rfind("sDemoFont_", 0) == 0) continue;
      // The longer side sets the scale: 96 by 20 gives 0.5 and draws 48 by 10. Enlarging stops at
      // 1.5, so 16 by 16 draws at 24, not 48.
      const double s = std::min(1.5, 48.0 / std::max(d->width, d->height));
      // Sprites are placed by their origin, so adding the scaled origin puts the top left corner
      // at x, 20 whatever the origin is.
      g.drawSpriteExt(static_cast<engine::SpriteId>(i), t / 4, x + d->xorig * s, 20 + d->yorig * s, s, s, 0,
                      gfx::kWhite, 1);
      x += d->width * s + 16;
    }
    // The primitives.
    g.setColour(gfx::kGreen);
    g.drawLine(20, 84, 1260, 84, 2);
    g.drawRoundRect(20, 96, 220, 136, true);
    // The sine keeps the value between 0 and 100, with one full swing about every 126 frames.
    g.drawHealthbar(240, 101, 440, 131, 50 + 50 * std::sin(t / 20), gfx::kBlack, gfx::kRed, gfx::kGreen,
                    gfx::BarSide::Left, true, true);
    g.setCirclePrecision(32);
    // The remainder fills the ring from 0 to 99 and starts over every 100 frames.
    g.drawProgressRing(480, 116, 18, 4, 100, std::fmod(t, 100), 90, 360, true, gfx::kRed);
    g.setColour(gfx::kWhite);
    g.drawCircle(540, 116, 16, true);
    // The negative x scale mirrors the sprite, and 3 degrees a frame makes a full turn in 120
    // frames.
    g.drawSpriteExt(a.sprite("sDemoSpinner"), 0, 600, 116, -1, 1, t * 3, gfx::rgb(255, 200, 120), 0.8);

    // A line in each font.
    g.setHAlign(HAlign::Left);
    g.setVAlign(VAlign::Top);
    g.setFont(fontDefault);
    g.drawTextTransformed(660, 96, "Font_Default: ¿Qué tal? ÁÉÍÓÚ áéíóú ñ 1234567890", 1.5, 1.5, 0);
    g.setFont(fontMenu);
    g.drawTextTransformed(660, 120, "FONT_MAINMENU: ÀÈÌÒÙ ÂÊÎÔÛ ÃÕÇ <-> C:\\MAIN MENU\\", 1.5, 1.5, 0);

    g.setHAlign(HAlign::Centre);
    g.drawTextTransformed(640, 580, "QUORVEL", 4, 4, 0);
    g.setFont(fontDefault);
    g.drawTextTransformed(640, 640, "SPACE: play a sound   F4: fullscreen   click: explosion   ESC: quit", 2, 2, 0);
    // The title and the help line were centred, so the alignment goes back to left before text is
    // placed by its left edge.
    g.setHAlign(HAlign::Left);
    g.drawTextTransformed(10, 690, "FPS: " + engine::numToText(std::round(world().ext<gfx::Display>().fps)), 2, 2, 0);
    if (world().audio().isPlaying(voice)) {
      g.setColour(gfx::kGreen);
      g.drawTextTransformed(1020, 690, "SOUND PLAYING", 2, 2, 0);
    }
  }
};

}  // namespace

void setUpDemo(engine::World& world, const std::string& contentDir) {
  auto& a = world.assets();
  engine::gfx::loadSpriteManifest(a, contentDir + "/sprites/sprites.json", world.log());
  engine::gfx::loadSoundManifest(a, contentDir + "/sounds/sounds.json", world.log());
  // Font sprites of the glyph strings' sizes, drawn from the built-in pixel font.
  declareSprite(a, kDefaultFontSprite, static_cast<int>(engine::gfx::decodeUtf8(kFontDefaultGlyphs).size()), 6, 10);
  // One frame per glyph, counted after decoding: "É" takes two bytes in UTF-8 but needs one frame,
  // so the byte length would be too large.
  declareSprite(a, kMainMenuFontSprite, static_cast<int>(engine::gfx::decodeUtf8(kFontMainMenuGlyphs).size()), 6, 10);
  // The panel plays S_Demo by name, so a 12-frame entry is declared when the manifest has none.
  if (a.sound("S_Demo") == engine::kNoSound) {
    engine::SoundDef s;
    s.name = "S_Demo";
    s.lengthFrames = 12;
    a.addSound(std::move(s));
  }
  world.kinds().add<oDemoPanel>("oDemoPanel");
  engine::rooms::useRoomFiles(world, contentDir + "/rooms");
  world.setRoomCreationCode("Room_Demo", [](engine::World& w) {
    // The check keeps a second panel from being added if one already exists when the room's
    // creation code runs.
    if (!w.exists<oDemoPanel>()) w.create<oDemoPanel>(0, 0);
  });
}

}  // namespace quorvel
