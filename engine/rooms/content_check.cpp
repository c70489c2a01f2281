#include "engine/rooms/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/gfx/manifest.h"
#include "engine/rooms/rooms.h"

namespace engine::rooms {

namespace fs = std::filesystem;

namespace {

bool isPng(const fs::path& p) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::ifstream f(p, std::ios::binary);
  unsigned char head[8] = {};
  if (!f.read(reinterpret_cast<char*>(head), 8)) return false;
  return std::equal(head, head + 8, kSig);
}

// The room checks a world's game added.
struct RoomChecks {
  std::vector<RoomCheck> checks;
};

}  // namespace

void addRoomCheck(World& world, RoomCheck check) { world.ext<RoomChecks>().checks.push_back(std::move(check)); }

ContentReport checkContent(World& world, const std::string& contentDir) {
  ContentReport r;
  Log& log = world.log();
  auto say = [&](const std::string& line) {
    ++r.problems;
    log.error("content.check", "CONTENT: " + line);
  };

  const fs::path root(contentDir);
  const std::string spritesJson = (root / "sprites" / "sprites.json").string();
  r.problems += gfx::loadSpriteManifest(world.assets(), spritesJson, log);
  r.sprites = static_cast<int>(world.assets().spriteCount());
  for (int id = 0; id < r.sprites; ++id) {
    const SpriteDef* d = world.assets().spriteDef(id);
    if (!d || d->file.empty()) continue;
    fs::path art = root / "sprites" / d->file;
    if (!fs::is_regular_file(art))
      say(spritesJson + ": " + d->name + ": art file " + d->file + " is missing");
    else if (!isPng(art))
      say(spritesJson + ": " + d->name + ": art file " + d->file + " is not a PNG");
  }

  const std::string soundsJson = (root / "sounds" / "sounds.json").string();
  r.problems += gfx::loadSoundManifest(world.assets(), soundsJson, log);
  r.sounds = static_cast<int>(world.assets().soundCount());
  for (int id = 0; id < r.sounds; ++id) {
    const SoundDef* d = world.assets().soundDef(id);
    if (d && !d->file.empty() && !fs::is_regular_file(root / "sounds" / d->file))
      say(soundsJson + ": " + d->name + ": sound file " + d->file + " is missing");
  }

  const fs::path rooms = root / "rooms";
  RoomOrder order = loadRoomOrder((rooms / "order.txt").string(), log);
  r.problems += order.problems;
  // The first room of the order is where the game starts: without one it cannot start at all.
  if (order.names.empty() && order.problems == 0) say((rooms / "order.txt").string() + ": names no room, so there is no start room");
  std::set<std::string> listed(order.names.begin(), order.names.end());
  std::vector<std::string> names = order.names;
  std::error_code ec;
  std::vector<std::string> unlisted;
  for (const auto& e : fs::directory_iterator(rooms, ec))
    if (e.is_regular_file() && e.path().extension() == ".tmj" && !listed.count(e.path().stem().string()))
      unlisted.push_back(e.path().stem().string());
  std::sort(unlisted.begin(), unlisted.end());
  for (const std::string& n : unlisted) {
    say((rooms / (n + ".tmj")).string() + ": not in the room order (rooms/order.txt)");
    names.push_back(n);
  }
  for (const std::string& n : names) {
    RoomLoad load = loadRoomFile((rooms / (n + ".tmj")).string(), world.kinds(), log);
    r.problems += load.problems;
    r.rooms += load.room.has_value();
    if (load.room)
      for (const RoomCheck& check : world.ext<RoomChecks>().checks) r.problems += check(world, *load.room);
  }
  return r;
}

std::string placeableKindList(const KindRegistry& kinds) {
  std::map<std::string, const KindInfo*> placeable;  // sorted by name
  for (KindId k = 0; k < static_cast<KindId>(kinds.size()); ++k)
    if (const KindInfo* info = kinds.info(k); info && info->factory) placeable[info->name] = info;
  std::ostringstream out;
  out << "# Placeable kinds\n\n"
         "Written by `build/default/list_kinds` from the game's kind registry; do not edit it by hand\n"
         "(the test suite fails when it differs from the registry: run the tool again). Every kind\n"
         "below may be a tile's or an object's *Type*; the fields are what its parameter block may\n"
         "set besides the built-ins every kind has (see content.md, \"Parameter blocks\").\n\n"
         "| kind | parent | fields |\n|---|---|---|\n";
  for (const auto& [name, info] : placeable) {
    std::map<std::string, FieldSpec::Type> fields;  // a kind's own field hides an ancestor's
    for (KindId k = info->id; k != kNoKind;) {
      const KindInfo* i = kinds.info(k);
      if (!i) break;
      for (const auto& [field, spec] : i->fields) fields.emplace(field, spec.type);
      k = i->parent;
    }
    out << "| `" << name << "` |";
    if (info->parent != kNoKind) out << " `" << kinds.name(info->parent) << "`";
    out << " |";
    const char* sep = " ";
    for (const auto& [field, type] : fields) {
      out << sep << "`" << field << "` (" << (type == FieldSpec::Type::String ? "text" : "number") << ")";
      sep = ", ";
    }
    out << " |\n";
  }
  return out.str();
}

}  // namespace engine::rooms
