/*
 * Checks the pictures a sprite bank gives out: frames cut from an art strip when one loads and
 * fits, and drawn placeholders otherwise. Each test declares sprites, asks the bank for them by id
 * and looks at the pixels. A picture is built on the first request and kept, so the art test sets
 * the directory and the loader before asking. Failed art is logged and leaves the sprite with a
 * placeholder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/colour.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/sprite_bank.h"

using engine::gfx::Image;
using engine::gfx::SpriteBank;

namespace {

// The bank is given pointers to the two members beside it. They are declared before it and so
// outlive it, and a copied Bank would still point into the first one.
struct Bank {
  engine::Assets assets;
  engine::Log log;
  SpriteBank bank;
  Bank() {
    log.setEcho(false);
    bank.attach(&assets, &log);
  }
  engine::SpriteId add(const std::string& name, int frames, int w, int h, const std::string& shape = "box",
                       const std::string& file = "",
                       engine::SlopeCorner slope = engine::SlopeCorner::BottomRight) {
    engine::SpriteDef d;
    d.name = name;
    d.frames = frames;
    d.width = w;
    d.height = h;
    d.shape = shape;
    d.file = file;
    d.slope = slope;
    return assets.addSprite(d);
  }
};

bool opaque(const Image& i, int x, int y) { return i.opaqueAt(x, y); }

TEST(SpriteBank, PlaceholdersTakeTheDeclaredSizeAColourPerNameAndAShape) {
  Bank b;
  // Points of a 40x24 placeholder: centre, the corners top-left, bottom-left and top-right, and
  // two inner points above and below the top-left to bottom-right diagonal.
  struct Case {
    const char* shape;
    engine::SlopeCorner slope;
    bool centre, topLeft, bottomLeft, topRight, innerUpper, innerLower;
  };
  const Case cases[] = {
      {"box", engine::SlopeCorner::BottomRight, true, true, true, true, true, true},
      {"outline", engine::SlopeCorner::BottomRight, false, true, true, true, false, false},
      {"disc", engine::SlopeCorner::BottomRight, true, false, false, false, true, true},
      {"triangle", engine::SlopeCorner::BottomLeft, true, true, true, false, false, true},
      {"triangle", engine::SlopeCorner::TopRight, false, true, false, true, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each case a name, and so a sprite, of its own.
    const auto id = b.add("s" + std::to_string(n++), 1, 40, 24, c.shape, "", c.slope);
    const Image& img = b.bank.image(id)->frames.at(0);
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 24);
    // The point 20, 12 lies right on the diagonal, since 20 x 24 / 40 = 12, so for triangles it
    // shows which side owns the edge: filled for BottomLeft, empty for TopRight.
    EXPECT_EQ(opaque(img, 20, 12), c.centre) << c.shape;
    EXPECT_EQ(opaque(img, 0, 0), c.topLeft) << c.shape;
    EXPECT_EQ(opaque(img, 0, 23), c.bottomLeft) << c.shape;
    EXPECT_EQ(opaque(img, 39, 0), c.topRight) << c.shape;
    // At x 31 the diagonal is at about y 18.6, so y 5 is well above it; at x 8 it is at 4.8, so y
    // 18 is well below.
    EXPECT_EQ(opaque(img, 31, 5), c.innerUpper) << c.shape;
    EXPECT_EQ(opaque(img, 8, 18), c.innerLower) << c.shape;
    EXPECT_FALSE(b.bank.image(id)->fromArt);
  }
  // Names give visibly different colours.
  std::set<int> colours;
  for (int i = 0; i < 200; ++i) colours.insert(engine::gfx::placeholderColour("sSprite" + std::to_string(i)));
  // Two names may happen to share a colour, so a few repeats among the 200 are allowed.
  EXPECT_GE(colours.size(), 195u);
  EXPECT_NE(engine::gfx::placeholderColour("oBlock"), engine::gfx::placeholderColour("oBlock2"));
}

// A placeholder given a colour of its own is filled with it (a red platform reads as red).
TEST(SpriteBank, APlaceholderTakesTheColourItIsGiven) {
  Bank b;
  engine::SpriteDef d;
  d.name = "sGiven";
  d.width = d.height = 16;
  d.colour = engine::gfx::kRed;
  const Image& img = b.bank.image(b.assets.addSprite(d))->frames.at(0);
  // Pixels are stored row by row, so y 8 and x 8 in a 16-wide image is index 136, near the middle.
  EXPECT_EQ(img.pixels.at(8 * 16 + 8), engine::gfx::toArgb(engine::gfx::kRed));
  // This sprite has no colour set, so its fill comes from its name.
  const Image& named = b.bank.image(b.add("sGiven2", 1, 16, 16))->frames.at(0);
  EXPECT_EQ(named.pixels.at(8 * 16 + 8), engine::gfx::toArgb(engine::gfx::placeholderColour("sGiven2")));
}

TEST(SpriteBank, FramesOfAPlaceholderDiffer) {
  Bank b;
  for (int frames : {2, 5, 30}) {
    const auto id = b.add("sAnim" + std::to_string(frames), frames, 16, 16);
    const auto* img = b.bank.image(id);
    ASSERT_EQ(static_cast<int>(img->frames.size()), frames);
    // Frames are compared by their whole pixel contents, so the set is as large as the frame count
    // just when no two are the same.
    std::set<std::vector<std::uint32_t>> distinct;
    for (const Image& f : img->frames) distinct.insert(f.pixels);
    EXPECT_EQ(static_cast<int>(distinct.size()), frames);
  }
  // A sprite of one pixel still gets its frames.
  EXPECT_EQ(b.bank.image(b.add("sDot", 3, 1, 1))->frames.size(), 3u);
  // An id that was not declared gives null rather than a placeholder, so callers have to check.
  EXPECT_EQ(b.bank.image(99), nullptr);
}

TEST(SpriteBank, ArtStripsAreCutIntoFramesAndBadArtFallsBack) {
  Bank b;
  int loads = 0;
  b.bank.setArtDir("/art");
  b.bank.setLoader([&](const std::string& path, Image& out, std::string& error) {
    ++loads;
    if (path == "/art/good.png") {
      out = Image(8, 4);
      // Columns 0 to 3 get one colour and 4 to 7 the other, so with frames 4 wide, pixel 0, 0 of
      // frame 1 is column 4 of the strip.
      for (int x = 0; x < 8; ++x) out.fillRect(x, 0, 1, 4, engine::gfx::toArgb(x < 4 ? 255 : 65280));
      return true;
    }
    if (path == "/art/small.png") {
      // The height is enough, but two frames need 2 x 4 = 8 columns and this has 5.
      out = Image(5, 4, 0xFF000000u);
      return true;
    }
    // The bank puts this text in brackets at the end of its log message.
    error = "no such file";
    return false;
  });
  const auto good = b.add("sGood", 2, 4, 4, "box", "good.png");
  const auto* img = b.bank.image(good);
  ASSERT_TRUE(img->fromArt);
  ASSERT_EQ(img->frames.size(), 2u);
  EXPECT_EQ(img->frames[0].at(0, 0), engine::gfx::toArgb(255));
  EXPECT_EQ(img->frames[1].at(0, 0), engine::gfx::toArgb(65280));
  b.bank.image(good);
  EXPECT_EQ(loads, 1);  // built once

  const auto missing = b.add("sMissing", 1, 4, 4, "box", "gone.png");
  EXPECT_FALSE(b.bank.image(missing)->fromArt);
  EXPECT_TRUE(b.log.contains("CONTENT: sprite sMissing: art /art/gone.png not loaded (no such file)"));
  const auto small = b.add("sSmall", 2, 4, 4, "box", "small.png");
  EXPECT_FALSE(b.bank.image(small)->fromArt);
  EXPECT_TRUE(b.log.contains("sprite sSmall: art /art/small.png is 5x4, smaller than 2 frames of 4x4"));
}

TEST(SpriteBank, GlyphSpritesWithoutArtShowThePixelFont) {
  Bank b;
  const auto id = b.add("sGlyphs", 3, 12, 20);
  // Asking once before the glyphs are set builds the plain picture, and its version is kept by
  // value to compare with the rebuilt one.
  const auto before = b.bank.image(id)->version;
  // Setting glyphs replaces a picture already built, so it has to be requested again; the changed
  // version shows that it is new.
  b.bank.setGlyphs(id, U"I.?");
  const auto* img = b.bank.image(id);
  EXPECT_NE(img->version, before);
  // Doubled into the 12x20 frame: the dot of '.' is a 2x2 block at the baseline.
  const Image& dot = img->frames[1];
  int first = 0, last = 0;
  ASSERT_TRUE(dot.opaqueColumns(first, last));
  EXPECT_EQ(last - first + 1, 2);
  // Rows 16 and 17 are row 8 of the letter at its single size, and the ink starts at column 0.
  EXPECT_TRUE(dot.opaqueAt(0, 16) && dot.opaqueAt(1, 17));
  EXPECT_FALSE(dot.opaqueAt(0, 0));
}

}  // namespace
