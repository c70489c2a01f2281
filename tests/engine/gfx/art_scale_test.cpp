// Art finer than its sprite's declared size: declared in the manifest, cut into frames of that
// detail, and measured by fonts in declared pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/manifest.h"
#include "engine/gfx/renderer.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

TEST(ArtScale, TheManifestTakesAWholeNumberFrom1To16) {
  struct Case {
    const char* field;  // the JSON after "artScale":
    int problems;
    int scale;  // as declared, when taken
  };
  const Case cases[] = {
      {"", 0, 1},  // left out: art at the declared size
      {",\"artScale\":4", 0, 4},
      {",\"artScale\":16", 0, 16},
      {",\"artScale\":0", 1, 0},
      {",\"artScale\":17", 1, 0},
      {",\"artScale\":2.5", 1, 0},
      {",\"artScale\":\"4\"", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestWorld w;
    const std::string text =
        std::string("{\"sprites\":[{\"name\":\"sGlyphs\",\"width\":6,\"height\":10") + c.field + "}]}";
    EXPECT_EQ(engine::gfx::loadSpriteManifestText(w.assets(), text, "test.json", w.log()), c.problems);
    const engine::SpriteDef* d = w.assets().spriteDef(w.assets().sprite("sGlyphs"));
    if (c.problems) {
      EXPECT_EQ(d, nullptr) << "a bad entry is left out";
      EXPECT_TRUE(w.log().contains("field \"artScale\"")) << c.field;
    } else {
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->artScale, c.scale);
    }
  }
}

// A two-frame glyph sprite of 6 x 10 whose art is at 4x: frame 0 inks art columns [first0, last0],
// frame 1 [first1, last1], every row.
struct FineArt {
  TestWorld w;
  engine::SpriteId id = engine::kNoSprite;
  FineArt(int stripW, int stripH, int first0, int last0, int first1, int last1) {
    engine::SpriteDef d;
    d.name = "sGlyphs";
    d.frames = 2;
    d.width = 6;
    d.height = 10;
    d.artScale = 4;
    d.file = "glyphs.png";
    d.mask = engine::MaskShape::None;
    id = w.assets().addSprite(d);
    w.gfx().bank().setLoader([=](const std::string&, engine::gfx::Image& out, std::string&) {
      out = engine::gfx::Image(stripW, stripH);
      for (int y = 0; y < stripH; ++y) {
        for (int x = first0; x <= last0; ++x) out.set(x, y, 0xFFFFFFFFu);
        for (int x = first1; x <= last1; ++x) out.set(24 + x, y, 0x80FFFFFFu);
      }
      return true;
    });
  }
};

TEST(ArtScale, FineArtIsCutIntoFramesOfItsOwnDetail) {
  FineArt a(48, 40, 4, 19, 0, 3);
  const engine::gfx::SpriteImage* img = a.w.gfx().bank().image(a.id);
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->fromArt);
  EXPECT_EQ(img->scale, 4);
  ASSERT_EQ(img->frames.size(), 2u);
  EXPECT_EQ(img->frames[1].width, 24);
  EXPECT_EQ(img->frames[1].height, 40);
  EXPECT_TRUE(img->frames[1].opaqueAt(0, 39)) << "frame 1 starts 24 art pixels in";
}

TEST(ArtScale, ArtAtTheDeclaredSizeIsTooSmallForAFinerSprite) {
  FineArt a(12, 10, 1, 4, 0, 0);  // two frames of 6 x 10: not the 24 x 40 frames declared
  const engine::gfx::SpriteImage* img = a.w.gfx().bank().image(a.id);
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->fromArt);
  EXPECT_EQ(img->scale, 1);
  EXPECT_TRUE(a.w.log().contains("smaller than 2 frames of 24x40"));
}

// Fonts measure in declared pixels: a column counts when any of its art columns holds ink, so a
// soft edge that only touches a column widens the glyph by that column, and the advances of the
// fine art are those of art drawn at the declared size.
TEST(ArtScale, AFontOnFineArtMeasuresInDeclaredPixels) {
  struct Case {
    int first, last;  // inked art columns of the glyph
    int left, width;  // in font pixels
  };
  const Case cases[] = {
      {4, 19, 1, 4},  // exactly columns 1 to 4
      {5, 18, 1, 4},  // soft edges inside the same columns
      {3, 19, 0, 5},  // a fringe in column 0
      {0, 23, 0, 6},  // the whole cell
      {8, 8, 2, 1},   // one art column: one font pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    FineArt a(48, 40, c.first, c.last, 0, 3);
    auto& g = a.w.gfx();
    const engine::gfx::FontId f = g.addFont("sGlyphs", "Ai");
    const auto* font = g.fontData(f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->artScale(), 4);
    EXPECT_EQ(font->height(), 10) << "the line height is the declared height";
    EXPECT_EQ(font->glyph(U'A')->left, c.left);
    EXPECT_EQ(font->glyph(U'A')->width, c.width);
    EXPECT_EQ(font->glyph(U'i')->width, 1);
    g.setFont(f);
    EXPECT_EQ(g.textWidth("AiA"), c.width + 1 + 1 + 1 + c.width);
    EXPECT_EQ(font->spaceAdvance(), 4) << "half the declared 6 pixels, plus the gap";
  }
}

}  // namespace
