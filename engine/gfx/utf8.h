#pragma once
// UTF-8 to code points. Malformed bytes decode as U+FFFD, one per bad byte, so a broken text
// still draws what it can and never reads past its end.
#include <string>
#include <string_view>

namespace engine::gfx {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine::gfx
