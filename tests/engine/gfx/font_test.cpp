/*
 * Checks how fonts built from sprite frames measure, wrap and place text, and what is left when
 * such a font cannot be built. The tests declare glyph sprites and name no art file, so the widths
 * expected here are those of the placeholder letters. Adding a font gives an id, and the numbers
 * are read either from that font's data or through the renderer, which measures with the font last
 * set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/gfx/pixel_font.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/utf8.h"
#include "support/test_world.h"

using engine::gfx::FontId;
using engine::gfx::HAlign;
using engine::gfx::VAlign;
using testing_support::TestWorld;

namespace {

// The game's two glyph strings.
const char* const kDefaultGlyphs =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚáéíóúabcdefghijklmnñopqrstuvwxyz1234567890.,:;¿?¡!+-=/()";
const char* const kMainMenuGlyphs =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕÇ0123456789.,:;><-?¿'()_\\/|=+";

// The sprite is declared before the font because addFont looks it up by name. The frame count is
// passed apart from the glyph string, so a test can ask for fewer frames than glyphs.
struct FontWorld {
  TestWorld w;
  FontId font(const char* sprite, const char* glyphs, int frames, int width = 6, int height = 10) {
    engine::SpriteDef d;
    d.name = sprite;
    d.frames = frames;
    d.width = width;
    d.height = height;
    w.assets().addSprite(d);
    return w.gfx().addFont(sprite, glyphs);
  }
};

TEST(SpriteFont, MeasuresProportionallyWithAGapAndASpaceAdvance) {
  FontWorld fw;
  const FontId f = fw.font("sFont", "AB.iM", 5);
  const auto* font = fw.w.gfx().fontData(f);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph(U'A')->width, 5);
  EXPECT_EQ(font->glyph(U'.')->width, 1);
  EXPECT_EQ(font->glyph(U'i')->width, 1);
  EXPECT_EQ(font->glyph(U'M')->frame, 4);  // glyph n is frame n - 1
  EXPECT_EQ(font->spaceAdvance(), 4);      // half the 6-pixel glyph, plus the gap
  fw.w.gfx().setFont(f);
  auto& g = fw.w.gfx();
  struct Case {
    const char* text;
    double width, height;
  };
  // The width is that of the widest line and the height is 10 for each line, so an empty text
  // still has one line. "A#AB#M" is 11 wide because of its middle line, and 30 high.
  const Case cases[] = {
      {"", 0, 10},
      {"A", 5, 10},
      {"AB", 11, 10},         // 5 + gap + 5
      {"A.i", 9, 10},         // 5 + 1 + 1 + 1 + 1
      {"A B", 15, 10},        // 5 + 1, the space's 4, then 5
      {"AxB", 11, 10},        // a character the string lacks is skipped
      {"A ", 10, 10},         // trailing spaces count
      {"AB\nA", 11, 20},      // "\n" breaks
      {"A#AB#M", 11, 30},     // so does "#"
      {"\xC3\x28" "AB", 11, 10},  // a malformed byte draws nothing
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(g.textWidth(c.text), c.width) << c.text;
    EXPECT_DOUBLE_EQ(g.textHeight(c.text), c.height) << c.text;
  }
  EXPECT_DOUBLE_EQ(g.textHeightExt("A#B#A", 15, -1), 40);  // (3 - 1) x 15 + 10
}

TEST(SpriteFont, WrapsBetweenWordsAndKeepsALongWordWhole) {
  FontWorld fw;
  const auto* font = fw.w.gfx().fontData(fw.font("sFont", "AB", 2));
  const double two = font->lineWidth(U"AA AA");  // 5+1+5+1, the space's 4, 5+1+5
  EXPECT_DOUBLE_EQ(two, 27);
  using Lines = std::vector<std::u32string>;
  EXPECT_EQ(font->lines("AA AA AA", two), (Lines{U"AA AA", U"AA"}));
  // At 27 two words just fit, since the limit is inclusive; at 26 each word gets its own line.
  EXPECT_EQ(font->lines("AA AA AA", two - 1), (Lines{U"AA", U"AA", U"AA"}));
  // The long word needs 10 x 5 + 9 = 59 pixels, yet it is neither split nor dropped.
  EXPECT_EQ(font->lines("AAAAAAAAAA B", 20), (Lines{U"AAAAAAAAAA", U"B"}));
  EXPECT_EQ(font->lines("AA   AA", 12), (Lines{U"AA", U"AA"}));  // spaces at a wrap are dropped
  EXPECT_EQ(font->lines("AA AA#AA", 100), (Lines{U"AA AA", U"AA"}));
  // A limit of -1 turns wrapping off, so just the explicit breaks count, and the blank line
  // between them is kept.
  EXPECT_EQ(font->lines("AA\n\nAA", -1), (Lines{U"AA", U"", U"AA"}));
  EXPECT_EQ(font->lines("AA AA AA", -1), (Lines{U"AA AA AA"}));
  EXPECT_DOUBLE_EQ(font->width("AA AA AA", two), two);
  EXPECT_DOUBLE_EQ(font->height("AA AA AA", 13, two), 23);
}

TEST(SpriteFont, LaysLinesOutAboutTheAnchorByAlignment) {
  FontWorld fw;
  const auto* font = fw.w.gfx().fontData(fw.font("sFont", "AB.", 3));
  std::vector<engine::gfx::PlacedGlyph> out;
  font->layout("AB#.", -1, -1, HAlign::Centre, VAlign::Middle, out);
  ASSERT_EQ(out.size(), 3u);
  // "AB" is 11 wide: centred it starts at -6 (whole pixels), "." at 0; the 20-high block is centred.
  EXPECT_DOUBLE_EQ(out[0].x, -6);
  EXPECT_DOUBLE_EQ(out[1].x, 0);
  EXPECT_DOUBLE_EQ(out[0].y, -10);
  // The '.' is 1 wide, so its centred start of -0.5 goes down to -1, just as -5.5 became -6 for
  // "AB".
  EXPECT_DOUBLE_EQ(out[2].x, -1);
  EXPECT_DOUBLE_EQ(out[2].y, 0);
  // The same vector is passed again and out[0] is then the new line's first glyph, so layout
  // replaces what was there.
  font->layout("AB", 0, -1, HAlign::Right, VAlign::Bottom, out);
  EXPECT_DOUBLE_EQ(out[0].x, -11);
  EXPECT_DOUBLE_EQ(out[0].y, -10);
  // The glyph's first inked column is what lands at the pen: '.' is inked in column 0.
  EXPECT_EQ(out[0].left, 0);
}

TEST(SpriteFont, TheGamesGlyphStringsGetDistinctPixelFontPlaceholders) {
  FontWorld fw;
  struct Case {
    const char* sprite;
    const char* glyphs;
    std::size_t count;
  };
  for (const Case& c : {Case{"sFontDefault", kDefaultGlyphs, 88}, Case{"sFontMainMenu", kMainMenuGlyphs, 73}}) {
    // Accented letters take two bytes in UTF-8, so glyphs, and with them frames, are counted after
    // decoding.
    const std::u32string g = engine::gfx::decodeUtf8(c.glyphs);
    ASSERT_EQ(g.size(), c.count) << c.sprite;
    const FontId f = fw.font(c.sprite, c.glyphs, static_cast<int>(c.count));
    ASSERT_NE(f, engine::gfx::kNoFont);
    const auto* img = fw.w.gfx().bank().image(fw.w.assets().sprite(c.sprite));
    ASSERT_EQ(img->frames.size(), c.count);
    std::set<std::vector<std::uint32_t>> seen;
    for (std::size_t n = 0; n < g.size(); ++n) {
      EXPECT_TRUE(engine::gfx::pixelfont::has(g[n])) << c.sprite << " glyph " << n;
      seen.insert(img->frames[n].pixels);
    }
    EXPECT_EQ(seen.size(), c.count) << c.sprite << ": two glyphs look alike";
    fw.w.gfx().setFont(f);
    EXPECT_DOUBLE_EQ(fw.w.gfx().textHeight("W"), 10);
    EXPECT_LT(fw.w.gfx().textWidth("I"), fw.w.gfx().textWidth("M"));
  }
  // Every accented capital of the menus has its mark above the capital height.
  engine::gfx::pixelfont::Rows r{};
  ASSERT_TRUE(engine::gfx::pixelfont::glyph(U'Ê', r));
  EXPECT_TRUE(r[0] || r[1]);
  ASSERT_TRUE(engine::gfx::pixelfont::glyph(U'E', r));
  EXPECT_FALSE(r[0] || r[1]);
}

TEST(SpriteFont, BadFontsAreReportedAndTextFallsBackToTheBuiltInFont) {
  FontWorld fw;
  auto& g = fw.w.gfx();
  EXPECT_EQ(g.addFont("sMissing", "AB"), engine::gfx::kNoFont);
  EXPECT_TRUE(fw.w.log().contains("GFX: font sprite 'sMissing' is not declared"));
  // Three glyphs on two frames still give a usable font: the one without a frame is reported and A
  // and B keep theirs.
  const FontId shortFont = fw.font("sShort", "ABC", 2);
  EXPECT_TRUE(fw.w.log().contains("font on sprite sShort: 1 glyphs have no frame"));
  g.setFont(shortFont);
  EXPECT_DOUBLE_EQ(g.textWidth("ABC"), 11);  // C has no frame: skipped
  g.setFont(engine::gfx::kNoFont);
  EXPECT_DOUBLE_EQ(g.textHeight("x"), engine::gfx::pixelfont::kCellHeight);
  EXPECT_GT(g.textWidth("xyz"), 0);
}

TEST(SpriteFont, FixedWidthFontsAdvanceByTheCell) {
  FontWorld fw;
  engine::SpriteDef d;
  d.name = "sMono";
  d.frames = 2;
  d.width = 8;
  d.height = 8;
  fw.w.assets().addSprite(d);
  auto& g = fw.w.gfx();
  // With these last two arguments the ink width and the gap play no part: '.' and the space each
  // advance by the 8-pixel cell, so ". A" is 3 x 8 = 24.
  g.setFont(g.addFont("sMono", ".A", false, 0));
  EXPECT_DOUBLE_EQ(g.textWidth(".."), 16);
  EXPECT_DOUBLE_EQ(g.textWidth(". A"), 24);
}

}  // namespace
