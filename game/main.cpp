#include <cstdio>
#include <string>

#include "engine/sdl/pref_path.h"
#include "game/core/game.h"
#include "game/core/globals.h"

int main() {
  engine::World world;
  quorvel::registerGame(world);
  // The save area: the per-user folder the system gives for the game.
  std::string err;
  quorvel::globals(world).saveDir = engine::sdl::userPrefPath("", "Quorvel", &err);
  if (quorvel::globals(world).saveDir.empty())
    world.log().debug("SAVING SYSTEM: no per-user save folder (" + err + "); saving in the working folder.");
  std::puts("Quorvel");
  return 0;
}
