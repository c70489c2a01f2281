#pragma once
// The terrain tileset for the map editor: one 32 x 32 tile per terrain kind, typed with the
// kind's name, over a picture of each kind's sprite (its art, drawn by the art tool's own code, or its
// placeholder). Written by make_terrain_tileset into
// content/tilesets/terrain.{tsj,png}; the test suite remakes both and compares them.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/gfx/image.h"
#include "engine/gfx/placeholder.h"
#include "tools/art/sprites.h"
#include "tools/png.h"

namespace quorvel::tools {

inline constexpr int kTerrainTile = 32;

// The kinds of the terrain tile layer, in tile order (tile id n is the n-th).
inline const std::vector<std::string>& terrainTileKinds() {
  static const std::vector<std::string> k = {"oBlock",  "oBlockTransparent", "oBlockNoDeactivation",     "oSlopeR",
                                             "oSlopeL", "oParRail",          "Obj_PlataformaAtravesable"};
  return k;
}

struct TerrainTileset {
  engine::gfx::Image image;
  std::string tsj;  // the tileset file, as Tiled writes it
  std::vector<std::string> problems;
};

// Needs a world with the game's kinds registered and its sprite manifest loaded.
inline TerrainTileset makeTerrainTileset(engine::World& world, const std::string& pngName = "terrain.png") {
  TerrainTileset t;
  const auto& kinds = terrainTileKinds();
  const int n = static_cast<int>(kinds.size());
  t.image = engine::gfx::Image(n * kTerrainTile, kTerrainTile);
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
  for (int i = 0; i < n; ++i) {
    tiles.push_back({{"id", i}, {"type", kinds[i]}});
    // The sprite the kind shows (or, for one that draws itself, collides with).
    engine::Instance* inst = world.create(kinds[i], 0, 0);
    if (!inst) {
      t.problems.push_back(kinds[i] + ": not a kind that can be created");
      continue;
    }
    const engine::SpriteId s = inst->sprite_index != engine::kNoSprite ? inst->sprite_index : inst->mask_index;
    const engine::SpriteDef* d = world.assets().spriteDef(s);
    if (!d) {
      t.problems.push_back(kinds[i] + ": no sprite");
      continue;
    }
    // The art as the game draws it (a lone block: every side open), else the placeholder.
    quorvel::art::Canvas art(d->width, d->height);
    const int frame = d->frames >= 16 ? 15 : 0;
    const engine::gfx::Image f = quorvel::art::drawFrame(*d, frame, art) ? art.image() : engine::gfx::placeholderFrame(*d, 0);
    for (int y = 0; y < std::min(f.height, kTerrainTile); ++y)
      for (int x = 0; x < std::min(f.width, kTerrainTile); ++x) t.image.set(i * kTerrainTile + x, y, f.at(x, y));
  }
  nlohmann::ordered_json ts = {{"columns", n},
                               {"image", pngName},
                               {"imageheight", kTerrainTile},
                               {"imagewidth", n * kTerrainTile},
                               {"margin", 0},
                               {"name", "terrain"},
                               {"spacing", 0},
                               {"tilecount", n},
                               {"tiledversion", "1.8.2"},
                               {"tileheight", kTerrainTile},
                               {"tiles", tiles},
                               {"tilewidth", kTerrainTile},
                               {"type", "tileset"},
                               {"version", "1.8"}};
  t.tsj = ts.dump(1) + "\n";
  return t;
}

}  // namespace quorvel::tools
