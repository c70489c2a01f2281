/*
 * Asks SDL for the per-user folder, copies the path into a std::string and frees SDL's own buffer.
 */
#include "engine/sdl/pref_path.h"

#include <SDL.h>

namespace engine::sdl {

std::string userPrefPath(const std::string& org, const std::string& app, std::string* error) {
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) {
    if (error) *error = SDL_GetError();
    return {};
  }
  std::string out = p;
  SDL_free(p);
  return out;
}

}  // namespace engine::sdl
