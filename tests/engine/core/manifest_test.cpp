/*
 * Feeds small JSON manifests, written inline, to the sprite and sound loaders and checks what ends
 * up in the asset tables. Each test has its own Assets and a Log with echo off, so the expected
 * problems stay off the console but can still be searched by text. A loader returns its number of
 * problems and goes on past a bad entry, so one text can mix good and bad entries. Load first,
 * then look sprites and sounds up by name.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/placeholder.h"

TEST(SpriteManifest, ReadsEntriesAndReportsEachProblemByName) {
  engine::Assets a;
  engine::Log log;
  log.setEcho(false);
  const std::string text = R"({"sprites":[
    {"name":"sBlock","width":32,"height":32},
    {"name":"sSlope","width":32,"height":32,"mask":"triangle","slope":"bottom-left","shape":"triangle"},
    {"name":"sAnim","width":16,"height":8,"frames":2,"xorig":8,"yorig":8,"frameBoxes":[[0,0,15,7],null]},
    {"name":"sBad","width":-3,"height":32},
    {"name":"sBadMask","width":4,"height":4,"mask":"star"},
    {"name":"sRed","width":4,"height":4,"colour":"#E0201a"},
    {"name":"sBadColour","width":4,"height":4,"colour":"red"},
    {"width":4,"height":4},
    "nonsense"
  ]})";
  int problems = engine::gfx::loadSpriteManifestText(a, text, "sprites.json", log);
  // The five are sBad, sBadMask, sBadColour, the entry without a name and the bare string; a new
  // bad entry in the text raises this count.
  EXPECT_EQ(problems, 5);
  EXPECT_NE(a.sprite("sBlock"), engine::kNoSprite);
  EXPECT_EQ(a.spriteDef(a.sprite("sSlope"))->mask, engine::MaskShape::Triangle);
  EXPECT_EQ(a.spriteDef(a.sprite("sSlope"))->slope, engine::SlopeCorner::BottomLeft);
  const auto* anim = a.spriteDef(a.sprite("sAnim"));
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->maskBox(1).empty());
  // Box edges are inclusive: [0,0,15,7] covers the whole 16 x 8 frame.
  EXPECT_EQ(anim->maskBox(0).right, 15);
  EXPECT_EQ(a.sprite("sBad"), engine::kNoSprite);
  EXPECT_TRUE(log.contains("sprites.json: entry 3 (sBad): field \"width\""));
  EXPECT_TRUE(log.contains("(sBadMask): field \"mask\""));
  // Entries count from 0, and one without a name can be told only by its position.
  EXPECT_TRUE(log.contains("entry 7: field \"name\""));
  // The stored number has blue in the high byte and red in the low one: #E0201a becomes 0x1a20E0.
  EXPECT_EQ(a.spriteDef(a.sprite("sRed"))->colour, 0x1a20E0);
  EXPECT_EQ(a.spriteDef(a.sprite("sBlock"))->colour, -1) << "without one the placeholder's colour comes from the name";
  EXPECT_TRUE(log.contains("(sBadColour): field \"colour\" must be #RRGGBB"));
  // Text that does not parse, or a file that cannot be read, counts as one problem for the whole
  // manifest.
  EXPECT_EQ(engine::gfx::loadSpriteManifestText(a, "{not json", "x.json", log), 1);
  EXPECT_TRUE(log.contains("x.json: file: not valid JSON"));
  EXPECT_EQ(engine::gfx::loadSpriteManifest(a, "/nonexistent/sprites.json", log), 1);
}

// A colour per frame: each frame's placeholder is drawn in exactly its own colour (not darkened
// frame by frame), null keeps the sprite's; a list of the wrong length or entries is refused.
TEST(SpriteManifest, FrameColoursPaintEachFrameAndAreCheckedEntryByEntry) {
  engine::Assets a;
  engine::Log log;
  log.setEcho(false);
  const std::string text = R"({"sprites":[
    {"name":"sMedal","width":8,"height":8,"frames":3,"colour":"#102030","frameColours":["#FF0000",null,"#00FF00"]},
    {"name":"sShort","width":8,"height":8,"frames":3,"frameColours":["#FF0000"]},
    {"name":"sWord","width":8,"height":8,"frames":2,"frameColours":["#FF0000","green"]},
    {"name":"sNotAList","width":8,"height":8,"frameColours":"#FF0000"}
  ]})";
  EXPECT_EQ(engine::gfx::loadSpriteManifestText(a, text, "sprites.json", log), 3);
  EXPECT_TRUE(log.contains("(sShort): field \"frameColours\" must have one entry per frame"));
  EXPECT_TRUE(log.contains("(sWord): field \"frameColours\" must be a list of #RRGGBB or null"));
  EXPECT_TRUE(log.contains("(sNotAList): field \"frameColours\" must be a list"));
  const engine::SpriteDef* d = a.spriteDef(a.sprite("sMedal"));
  ASSERT_NE(d, nullptr);
  // The mask drops the top byte; what remains has red highest, unlike SpriteDef's colour.
  const auto centre = [&](int f) { return engine::gfx::placeholderFrame(*d, f).at(4, 4) & 0xFFFFFFu; };
  EXPECT_EQ(centre(0), 0xFF0000u);
  EXPECT_EQ(centre(2), 0x00FF00u) << "the last frame is not darkened";
  // The null frame is the sprite's own blue-grey (blue its strongest channel, red its weakest).
  EXPECT_GT(centre(1) & 0xFF, (centre(1) >> 8) & 0xFF);
  // #102030 has red 0x10, green 0x20 and blue 0x30; only their order is checked, not exact values.
  EXPECT_GT((centre(1) >> 8) & 0xFF, (centre(1) >> 16) & 0xFF);
}

TEST(SoundManifest, ReadsLengthsAndRejectsBadFields) {
  engine::Assets a;
  engine::Log log;
  log.setEcho(false);
  int problems = engine::gfx::loadSoundManifestText(
      a, R"({"sounds":[{"name":"S_Jump","length":9},{"name":"BGM_Menu","music":true},{"name":"S_X","length":0}]})",
      "sounds.json", log);
  // Only S_X fails: a length of 0 is refused, while BGM_Menu may leave its length out.
  EXPECT_EQ(problems, 1);
  EXPECT_EQ(a.soundDef(a.sound("S_Jump"))->lengthFrames, 9);
  EXPECT_TRUE(a.soundDef(a.sound("BGM_Menu"))->music);
  EXPECT_EQ(a.sound("S_X"), engine::kNoSound);
}
