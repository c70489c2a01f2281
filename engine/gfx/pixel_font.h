#pragma once
// The engine's built-in pixel font: glyphs in a 6 x 10 cell (capitals 7 rows tall under two rows
// for accents, one row of descender), covering Latin letters with the accented capitals and small
// letters of Spanish, Portuguese and French, the digits and common punctuation. It draws the
// placeholder glyph sprites of sprite fonts that have no art, and the engine's own texts.
#include <array>
#include <cstdint>
#include <string>

namespace engine::gfx::pixelfont {

inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 10;

// Ink of one glyph: rows[y] has bit x set where column x (0 = left) is inked.
using Rows = std::array<std::uint8_t, kCellHeight>;

// The glyph of c; false when the font has none (space has none either: it is only an advance).
bool glyph(char32_t c, Rows& rows);
bool has(char32_t c);
// Every character the font draws, in a fixed order.
const std::u32string& charset();

}  // namespace engine::gfx::pixelfont
