// Loads every room, sprite and sound the build supplies and prints every problem found.
// Usage: check_content [CONTENT_DIR]   (default: the source tree's content/)
// Exits 0 when the content is clean, 1 otherwise.
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/rooms/content_check.h"
#include "game/app/game.h"
#include "game/core/text.h"

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : std::string(QUORVEL_SOURCE_DIR) + "/content";
  engine::World world;  // its log prints each problem as it is found
  quorvel::registerGame(world);
  engine::rooms::ContentReport r = engine::rooms::checkContent(world, dir);
  r.problems += quorvel::loadTextTables(world, dir + "/text");
  std::printf("%s: %d rooms, %d sprites, %d sounds and the text tables loaded; %d problem%s\n", dir.c_str(), r.rooms,
              r.sprites, r.sounds, r.problems, r.problems == 1 ? "" : "s");
  return r.problems == 0 ? 0 : 1;
}
