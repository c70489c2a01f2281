#pragma once
// The terrain tileset for the map editor: one 32 x 32 tile per terrain kind, typed with the
// kind's name, over a picture of each kind's sprite (its art's placeholder, drawn from the
// sprite manifest as the game draws it). Written by make_terrain_tileset into
// content/tilesets/terrain.{tsj,png}; the test suite remakes both and compares them.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/gfx/image.h"
#include "engine/gfx/placeholder.h"

namespace quorvel::tools {

inline constexpr int kTerrainTile = 32;

// The kinds of the terrain tile layer, in tile order (tile id n is the n-th).
inline const std::vector<std::string>& terrainTileKinds() {
  static const std::vector<std::string> k = {"oBlock",  "oBlockTransparent", "oBlockNoDeactivation",     "oSlopeR",
                                             "oSlopeL", "oParRail",          "Obj_PlataformaAtravesable"};
  return k;
}

// A PNG of the image (RGBA, no compression: the tiles are tiny and the bytes stay the same).
inline std::string encodePng(const engine::gfx::Image& img) {
  auto crc = [](const std::string& s) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
  };
  std::string raw;
  for (int y = 0; y < img.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < img.width; ++x) {
      const std::uint32_t p = img.at(x, y);
      raw += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p), static_cast<char>(p >> 24)};
    }
  }
  std::string z = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  for (std::size_t at = 0;;) {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
          static_cast<char>((~n >> 8) & 0xFF)};
    z += raw.substr(at, n);
    at += n;
    if (last) break;
  }
  z += be32((b << 16) | a);
  std::string ihdr = be32(static_cast<std::uint32_t>(img.width)) + be32(static_cast<std::uint32_t>(img.height));
  ihdr += {8, 6, 0, 0, 0};  // 8 bits, RGBA
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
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
    const engine::gfx::Image f = engine::gfx::placeholderFrame(*d, 0);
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
