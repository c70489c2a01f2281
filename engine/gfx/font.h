#pragma once
// Sprite fonts: a font is a glyph sprite and a glyph string, glyph n drawn with frame n - 1.
// Proportional fonts advance by each glyph's inked width plus a gap; a space advances by half the
// glyph width (rounded up) plus the gap; characters the string lacks are skipped. "\n" and "#"
// break lines. Measures are in unscaled font pixels: the glyph sprite's declared pixels, also when
// its art is finer (artScale N: a glyph's columns are read from the art and counted N to a pixel,
// so finer art keeps the advances of its declared size).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/assets.h"
#include "engine/gfx/sprite_bank.h"

namespace engine::gfx {

using FontId = int;
inline constexpr FontId kNoFont = -1;

enum class HAlign { Left = 0, Centre = 1, Right = 2 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

struct Glyph {
  int frame = 0;
  int left = 0;   // first inked column of the frame, in font pixels
  int width = 0;  // inked width in font pixels (the whole frame for fixed-width fonts)
};

// One glyph of a laid-out text, in the text's own unscaled coordinates (the anchor at 0, 0).
struct PlacedGlyph {
  int frame = 0;
  double x = 0, y = 0;  // where the glyph's first inked column and top row go
  int left = 0;         // the frame column (in font pixels) that lands at x
};

class SpriteFont {
 public:
  SpriteFont() = default;
  // Reads the glyph metrics from the sprite's frames. Glyphs past the sprite's last frame are
  // left out (and counted in `missingFrames`).
  SpriteFont(SpriteId sprite, const SpriteImage& img, int frameW, int frameH, std::u32string glyphs, bool proportional,
             int gap);

  SpriteId sprite() const { return sprite_; }
  int height() const { return height_; }  // the line height: the glyph sprite's height
  // Frame pixels per font pixel: the sprite's art scale when its art is drawn finer.
  int artScale() const { return artScale_; }
  int gap() const { return gap_; }
  int spaceAdvance() const { return space_; }
  int missingFrames() const { return missing_; }
  const Glyph* glyph(char32_t c) const;

  // Splits at "\n" and "#", then wraps each line between words so that no line is wider than
  // maxWidth (maxWidth < 0: no wrapping). A single word wider than maxWidth keeps a line of its own.
  std::vector<std::u32string> lines(std::string_view text, double maxWidth = -1) const;
  double lineWidth(std::u32string_view line) const;
  // The widest line.
  double width(std::string_view text, double maxWidth = -1) const;
  // From the top of the first line to the bottom of the last: (lines - 1) x sep + height, with
  // sep < 0 meaning the font height.
  double height(std::string_view text, double sep = -1, double maxWidth = -1) const;
  // Lays a text out about its anchor by the alignment.
  void layout(std::string_view text, double sep, double maxWidth, HAlign h, VAlign v,
              std::vector<PlacedGlyph>& out) const;

 private:
  SpriteId sprite_ = kNoSprite;
  int height_ = 0, gap_ = 1, space_ = 1, missing_ = 0, artScale_ = 1;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace engine::gfx
