#pragma once
// The glyph strings of the two sprite fonts: the n-th character is drawn with frame n - 1 of the
// font's sprite. Besides these, a font draws the blank and breaks lines at "\n".
#include <string_view>

namespace quorvel {

// Font_Default: the HUD, the checkpoint text, the frame-rate box and the level's end messages.
// 88 glyphs.
inline constexpr std::string_view kFontDefaultGlyphs =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚáéíóúabcdefghijklmnñopqrstuvwxyz1234567890.,:;¿?¡!+-=/()";

// Font_MainMenu: menus, dialogs, message screens and the pause menu. 73 glyphs, upper case only;
// the 69th is one backslash.
inline constexpr std::string_view kFontMainMenuGlyphs =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕÇ0123456789.,:;><-?¿'()_\\/|=+";

}  // namespace quorvel
