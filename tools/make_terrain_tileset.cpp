// Writes the map editor's terrain tileset: content/tilesets/terrain.tsj and terrain.png.
// Usage: make_terrain_tileset [CONTENT_DIR]   (default: the source tree's content/)
// Run it after changing a terrain sprite or kind, and commit both files: the tests compare them.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/gfx/manifest.h"
#include "game/app/game.h"
#include "tools/terrain_tileset.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : std::string(QUORVEL_SOURCE_DIR) + "/content";
  engine::World world;
  quorvel::registerGame(world);
  if (engine::gfx::loadSpriteManifest(world.assets(), dir + "/sprites/sprites.json", world.log()) > 0) return 1;
  quorvel::tools::TerrainTileset t = quorvel::tools::makeTerrainTileset(world);
  for (const std::string& p : t.problems) std::fprintf(stderr, "make_terrain_tileset: %s\n", p.c_str());
  if (!t.problems.empty()) return 1;
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"terrain.tsj", t.tsj},
                                    {"terrain.png", quorvel::tools::encodePng(t.image)}}) {
    const std::string path = dir + "/tilesets/" + name;
    std::ofstream out(path, std::ios::binary);
    if (!(out << bytes) || !out.flush()) {
      std::fprintf(stderr, "make_terrain_tileset: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: written\n", path.c_str());
  }
  return 0;
}
