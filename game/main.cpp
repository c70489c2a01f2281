#include <cstdio>
#include <string>

#include "engine/sdl/app.h"
#include "engine/sdl/pref_path.h"
#include "game/core/game.h"
#include "game/core/globals.h"

int main(int argc, char** argv) {
  engine::sdl::AppOptions options;
  std::string error;
  if (!engine::sdl::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    return 2;
  }
  options.title = "Quorvel";
  options.contentDir = QUORVEL_SOURCE_DIR "/content";

  engine::sdl::App app(options);  // outlives the world
  engine::World world;
  if (!app.open(world.log())) return 1;
  app.install(world);
  quorvel::registerGame(world);
  // The save area: the per-user folder the system gives for the game.
  std::string err;
  quorvel::globals(world).saveDir = engine::sdl::userPrefPath("", "Quorvel", &err);
  if (quorvel::globals(world).saveDir.empty())
    world.log().debug("SAVING SYSTEM: no per-user save folder (" + err + "); saving in the working folder.");
  // The game starts in its first room, Room_LangPick.
  quorvel::loadGameContent(world, options.contentDir);
  return app.run(world);
}
