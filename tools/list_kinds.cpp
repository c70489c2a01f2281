// Writes the list of kinds a room may place, from the game's kind registry.
// Usage: list_kinds [FILE]   (default: the source tree's docs/kinds.md; "-" prints it)
// Run it after adding or changing a kind, and commit the file: the test suite compares them.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/rooms/content_check.h"
#include "game/app/game.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : std::string(QUORVEL_SOURCE_DIR) + "/docs/kinds.md";
  engine::World world;
  quorvel::registerGame(world);
  const std::string text = engine::rooms::placeableKindList(world.kinds());
  if (path == "-") {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::ofstream out(path, std::ios::binary);
  if (!(out << text) || !out.flush()) {
    std::fprintf(stderr, "list_kinds: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: written\n", path.c_str());
  return 0;
}
