#pragma once
// Generated art for sprites that have none, so every room is readable before any art exists:
// a picture of the declared size in a colour of its own per sprite name, with a shape hint
// (box, triangle, disc or outline) and a mark that moves from frame to frame. Font sprites get
// the built-in pixel font's glyphs instead.
#include <string>
#include <string_view>

#include "engine/base/assets.h"
#include "engine/gfx/image.h"

namespace engine::gfx {

// The placeholder colour of a sprite name (a 24-bit colour, red in the low byte); different
// names get visibly different colours.
int placeholderColour(std::string_view name);

// Frame `frame` of the placeholder of a sprite.
Image placeholderFrame(const SpriteDef& def, int frame);

// A glyph of the built-in pixel font drawn white on transparent into a w x h frame, enlarged by
// the largest whole factor that fits; a character the font lacks gives a hollow box.
Image glyphFrame(char32_t c, int width, int height);

}  // namespace engine::gfx
