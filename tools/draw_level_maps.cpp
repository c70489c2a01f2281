// Draws a small picture of each level room, the whole room at 4 px a tile, into
// docs/levels/<Room>.png, so the shape of every level can be seen at a glance beside its row in
// docs/levels.md.
// Usage: draw_level_maps [--content DIR] [--out DIR] [ROOM ...]   (default: every level room)
//
// What the picture shows: the room's background colour; terrain in greys (the block that never
// sleeps a shade bluer, one-way platforms as a light strip along their top, rails as a thin line);
// every placed thing as a small square coloured by what it is to the player: red for what kills on
// touch (spikes, lava), orange for saws, magenta for enemies, turrets and other hazards, blue for
// movers, brown for push blocks, cyan for gravity switches, green for checkpoints, yellow for the
// door, white for the robot's start. Coins, decorations, saw markers and the controller are left
// out. The picture is a compressed PNG, the same bytes for the same room.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "tools/lib/level_table.h"

namespace {

constexpr int kTilePx = 32;  // a terrain tile in the room
constexpr int kScale = 8;    // room pixels to a picture pixel: 4 px a tile

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  void fill(int x0, int y0, int w, int h, std::uint32_t c) {
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) rgb[static_cast<std::size_t>(y * width + x)] = c;
  }
};

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The colour a placed thing is drawn in, or 0 where it is left out.
std::uint32_t colourOf(const std::string& kind) {
  if (kind == "Obj_Pinchos" || kind == "Obj_PinchosSalir" || kind == "Obj_LavaUP") return 0xe03c3c;
  if (kind == "Obj_Sierra") return 0xff9a1e;
  if (kind == "oPushBlock") return 0xb97a3e;
  if (kind == "Obj_GravityChange") return 0x3ee0e0;
  if (startsWith(kind, "Obj_CheckPoint")) return 0x3edc50;
  if (kind == "Obj_Door") return 0xffe040;
  if (kind == "oPlayer") return 0xffffff;
  if (startsWith(kind, "oRailMover") || startsWith(kind, "oSwitchMover") || kind == "oCircleMover") return 0x4a82ff;
  if (startsWith(kind, "Obj_Enemy") || startsWith(kind, "Obj_Ojo") || startsWith(kind, "Obj_Laser") ||
      startsWith(kind, "Obj_Hyper") || startsWith(kind, "Obj_Thunder") || startsWith(kind, "Obj_Flame") ||
      startsWith(kind, "Obj_Arrow") || startsWith(kind, "Obj_Misil") || startsWith(kind, "Obj_Generador") ||
      startsWith(kind, "Obj_AcidGun") || startsWith(kind, "Obj_GuidedTurret") || kind == "Obj_GunGive")
    return 0xe040e0;
  return 0;
}

// Terrain kinds as a tile layer places them: drawn over their tile (or their scaled size).
bool drawTerrain(Picture& pic, const engine::PlacedInstance& p) {
  std::uint32_t c = 0;
  if (p.kind == "oBlock" || startsWith(p.kind, "oSlope")) c = 0x8c919b;
  else if (p.kind == "oBlockNoDeactivation") c = 0x7f8aa6;
  else if (p.kind == "oBlockTransparent") c = 0x5d6270;
  else if (p.kind == "oParRail") c = 0xc8a050;
  else if (p.kind == "Obj_PlataformaAtravesable") c = 0xa8d8ff;
  else return false;
  const int x = static_cast<int>(p.x) / kScale, y = static_cast<int>(p.y) / kScale;
  const int w = std::max(1, static_cast<int>(kTilePx * p.xscale.value_or(1.0)) / kScale);
  const int h = std::max(1, static_cast<int>(kTilePx * p.yscale.value_or(1.0)) / kScale);
  if (p.kind == "oParRail") pic.fill(x, y + h / 2 - 1, w, 1, c);
  else if (p.kind == "Obj_PlataformaAtravesable") pic.fill(x, y, w, 1, c);
  else pic.fill(x, y, w, h, c);
  return true;
}

Picture draw(const engine::RoomDef& room) {
  Picture pic;
  pic.width = std::max(1, room.width / kScale);
  pic.height = std::max(1, room.height / kScale);
  // The room's colour is stored blue in the high byte.
  const std::uint32_t bg = ((room.background & 0xff) << 16) | (room.background & 0xff00) | ((room.background >> 16) & 0xff);
  pic.rgb.assign(static_cast<std::size_t>(pic.width * pic.height), bg);
  for (const auto& p : room.instances) drawTerrain(pic, p);
  for (const auto& p : room.instances) {
    const std::uint32_t c = colourOf(p.kind);
    if (c == 0) continue;
    const int x = static_cast<int>(p.x) / kScale, y = static_cast<int>(p.y) / kScale;
    pic.fill(x - 1, y - 1, 3, 3, c);
  }
  return pic;
}

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

// An RGB PNG, deflated at the strongest level.
bool encodePng(const Picture& pic, std::string& out) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(pic.height * (1 + 3 * pic.width)));
  for (int y = 0; y < pic.height; ++y) {
    raw += '\0';
    for (int x = 0; x < pic.width; ++x) {
      const std::uint32_t c = pic.rgb[static_cast<std::size_t>(y * pic.width + x)];
      raw += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  z.resize(size);
  std::string ihdr = be32(static_cast<std::uint32_t>(pic.width)) + be32(static_cast<std::uint32_t>(pic.height));
  ihdr += {8, 2, 0, 0, 0};  // 8 bits, RGB
  out = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  std::string outDir = std::string(QUORVEL_SOURCE_DIR) + "/docs/levels";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--content" || a == "--out") && i + 1 < argc) {
      (a == "--content" ? content : outDir) = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      only.insert(a);
    } else {
      std::fprintf(stderr, "usage: draw_level_maps [--content DIR] [--out DIR] [ROOM ...]\n");
      return 2;
    }
  }
  engine::World world;
  world.log().setEcho(false);
  quorvel::registerGame(world);
  std::filesystem::create_directories(outDir);
  int written = 0, failed = 0;
  for (const std::string& room : quorvel::levelRooms(content)) {
    if (!only.empty() && !only.count(room)) continue;
    const auto load = engine::rooms::loadRoomFile(content + "/rooms/" + room + ".tmj", world.kinds(), world.log());
    std::string png;
    if (!load.room || !encodePng(draw(*load.room), png)) {
      std::fprintf(stderr, "draw_level_maps: %s: the room does not load\n", room.c_str());
      ++failed;
      continue;
    }
    const std::string path = outDir + "/" + room + ".png";
    std::ofstream out(path, std::ios::binary);
    if (!(out << png) || !out.flush()) {
      std::fprintf(stderr, "draw_level_maps: cannot write %s\n", path.c_str());
      ++failed;
      continue;
    }
    ++written;
  }
  std::printf("draw_level_maps: %d pictures written to %s\n", written, outDir.c_str());
  return failed == 0 ? 0 : 1;
}
