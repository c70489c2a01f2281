#include <SDL.h>

namespace engine::sdl {

// The SDL version linked in, for the log at start-up.
int linkedVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return v.major * 10000 + v.minor * 100 + v.patch;
}

}  // namespace engine::sdl
