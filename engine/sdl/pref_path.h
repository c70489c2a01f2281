#pragma once
// The per-user folder where a program may write its files (saves, settings), from SDL.
#include <string>

namespace engine::sdl {

// The folder (ending in a separator) that SDL gives for the organisation and application names,
// created if needed; an empty org leaves that level out. Empty, with `error` set, when SDL cannot
// give one.
std::string userPrefPath(const std::string& org, const std::string& app, std::string* error = nullptr);

}  // namespace engine::sdl
