#include "tools/lib/level_table.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/level_replay.h"
#include "game/app/game.h"
#include "game/app/level_run.h"
#include "game/core/records.h"
#include "game/platformer/controller.h"

namespace quorvel {

namespace {

constexpr int kTilePx = 32;  // a terrain tile of a level room

// The columns of the table, in order.
const char* const kColumns[] = {"static saws", "line saws H", "line saws V", "circle saws", "direction only",
                                "dashers",     "crushers",    "gun pick-ups", "movers and others",
                                "push blocks", "gravity switches"};
constexpr int kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

// Which column a block of this kind with these text fields counts in, or -1.
int columnOf(const std::string& kind, const std::map<std::string, std::string>& text) {
  auto field = [&](const char* n) {
    auto it = text.find(n);
    return it == text.end() ? std::string() : it->second;
  };
  if (kind == "Obj_Sierra") {
    if (field("Mode") != "Move") return 0;
    const std::string d = field("Direction");
    return d == "H" ? 1 : d == "V" ? 2 : 3;
  }
  if (kind == "Obj_Laser" || kind == "Obj_Enemy3" || kind.rfind("Obj_Ojo", 0) == 0) return 4;
  if (kind == "Obj_Enemy5") return 5;
  if (kind == "Obj_Enemy8") return 6;
  if (kind == "Obj_GunGive") return 7;
  if (kind == "oPushBlock") return 9;
  if (kind == "Obj_GravityChange") return 10;
  return 8;
}

struct Counts {
  int blocks = 0;
  int by[kColumnCount] = {};
};

Counts roomCounts(const engine::RoomDef& room) {
  Counts c;
  for (const auto& p : room.instances) {
    if (p.params.empty()) continue;
    std::map<std::string, std::string> text;
    for (const auto& [name, value] : p.params)
      if (value.isString()) text[name] = value.str();
    ++c.blocks;
    ++c.by[columnOf(p.kind, text)];
  }
  return c;
}

Counts manifestCounts(const nlohmann::json& blocks) {
  Counts c;
  for (const auto& b : blocks) {
    std::map<std::string, std::string> text;
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it.value().is_string()) text[it.key()] = it.value().get<std::string>();
    ++c.blocks;
    ++c.by[columnOf(b.value("kind", std::string()), text)];
  }
  return c;
}

std::string cell(int room, int manifest) {
  if (room == manifest) return room == 0 ? "" : std::to_string(room);
  return std::to_string(room) + " (manifest " + std::to_string(manifest) + ")";
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

}  // namespace

std::vector<std::string> levelRooms(const std::string& contentDir) {
  engine::Log log;
  log.setEcho(false);
  std::vector<std::string> levels;
  for (const auto& r : engine::rooms::loadRoomOrder(contentDir + "/rooms/order.txt", log).names)
    if (isLevelRoom(r)) levels.push_back(r);
  return levels;
}

LevelReplayResult replayLevel(const std::string& contentDir, const std::string& saveDir, const std::string& room) {
  engine::Log log;
  log.setEcho(false);
  LevelReplayResult r;
  r.room = room;
  const auto rec = readRecording(recordingPath(contentDir + "/levels/recordings", room), log);
  r.recorded = rec.has_value();
  LevelRun run(contentDir, saveDir);
  if (!rec || !run.enter(room)) return r;
  const auto frames = rec->frames();
  for (std::size_t f = 0; f < frames.size() + kRecordingMarginFrames && !run.left(); ++f)
    run.step(f < frames.size() ? frames[f] : 0);
  r.finished = run.left();
  r.time = run.levelTime();
  r.deaths = run.deaths();
  return r;
}

const char* medalOfTime(double time, double gold) {
  return time <= gold + 1e-9 ? "gold" : time <= 1.2 * gold + 1e-9 ? "silver" : time <= 1.5 * gold + 1e-9 ? "copper" : "none";
}

std::string recordingRow(const LevelReplayResult& r, double gold) {
  std::ostringstream out;
  out << "| `" << r.room << "` | ";
  if (!r.finished) {
    out << (r.recorded ? "does not finish" : "no recording") << " | " << seconds(gold) << " | " << seconds(1.2 * gold)
        << " | " << seconds(1.5 * gold) << " | none | |\n";
    return out.str();
  }
  out << seconds(r.time) << " | " << seconds(gold) << " | " << seconds(1.2 * gold) << " | " << seconds(1.5 * gold) << " | "
      << medalOfTime(r.time, gold) << " | " << r.deaths << " |\n";
  return out.str();
}

std::string levelTableText(const std::string& contentDir, const std::vector<LevelReplayResult>& replays) {
  engine::Log log;
  log.setEcho(false);
  nlohmann::json manifest;
  {
    std::ifstream in(contentDir + "/levels/manifest.json");
    manifest = nlohmann::json::parse(in, nullptr, false);
  }
  std::map<std::string, nlohmann::json> blocksOf;
  if (manifest.is_object() && manifest["rooms"].is_array())
    for (const auto& r : manifest["rooms"]) blocksOf[r.value("room", std::string())] = r.value("blocks", nlohmann::json::array());

  std::ostringstream out;
  out << "# The level rooms\n\n"
         "Written by `build/default/level_table` from the room files, the level manifest\n"
         "(`content/levels/manifest.json`) and the level recordings (`content/levels/recordings`), each\n"
         "replayed headless through the game; do not edit it by hand (the test suite fails when it\n"
         "differs: run the tool again after changing a level or its recording).\n\n"
         "How a level is made (the rules the level generator, `tools/make_levels.cpp`, follows, and\n"
         "`tests/content/level_shape_test.cpp` measures where it can):\n"
         "\n"
         "- **A level is a sequence of short challenges**, each one move the player must make: a gap\n"
         "  jump, a wall-jump shaft, a drop past hazards, a one-way climb, a ride on a mover, a gravity\n"
         "  flip, a push-block puzzle, a timed run past a crusher or a dasher. Between two challenges\n"
         "  stands a rest spot: a few columns of safe floor out of every hazard's reach, from which the\n"
         "  next challenge can be watched.\n"
         "- **A chapter shows its new kind alone first**, where a mistake is cheap (near the start or a\n"
         "  checkpoint, nothing else dangerous beside it), and only then combines it with what came\n"
         "  before.\n"
         "- **Difficulty rises** through a chapter and from chapter to chapter: longer rows of a hazard,\n"
         "  more kinds mixed, fewer rest spots, tighter jumps.\n"
         "- **Hazards sit where they threaten the move**: along a jump's arc, at the foot of a drop, at\n"
         "  the top of a climb, under a ride; not only on flat floor.\n"
         "- **Levels have shape**: they climb and descend, with floors at many heights, vertical drops and\n"
         "  stair climbs; in every chapter some levels are taller than a screen (every third level of a\n"
         "  chapter sweeps twelve rows down and back); ceilings come low where they make a jump tight.\n"
         "- **Checkpoints** stand before the hard parts of long levels: after every few challenges, on\n"
         "  floor no hazard reaches, so a robot brought back there lives.\n"
         "- **A level's length follows its gold time**, and its recording finishes well under it.\n"
         "\n"
         "## Parameter blocks by room\n\n"
         "A cell counts the room's configured instances of that kind; where the manifest says otherwise\n"
         "its count follows in brackets. The map is the room's size in tiles, linked to its picture\n"
         "(`build/default/draw_level_maps` draws them into `docs/levels/`: terrain grey, spikes and lava\n"
         "red, saws orange, enemies and turrets magenta, movers blue, push blocks brown, gravity\n"
         "switches cyan, checkpoints green, the door yellow, the robot's start white).\n\n"
         "| room | map | blocks";
  for (const char* c : kColumns) out << " | " << c;
  out << " |\n|---|---|---";
  for (int i = 0; i < kColumnCount; ++i) out << "|---";
  out << "|\n";

  std::vector<std::string> levels;
  for (const auto& r : replays) levels.push_back(r.room);

  engine::World kindsWorld;
  registerGame(kindsWorld);  // every kind the rooms may place
  int total = 0, totalManifest = 0;
  for (const auto& room : levels) {
    const auto load = engine::rooms::loadRoomFile(contentDir + "/rooms/" + room + ".tmj", kindsWorld.kinds(), log);
    const Counts have = load.room ? roomCounts(*load.room) : Counts{};
    const Counts want = manifestCounts(blocksOf[room]);
    total += have.blocks;
    totalManifest += want.blocks;
    out << "| `" << room << "` | ";
    if (load.room)
      out << "[" << load.room->width / kTilePx << " x " << load.room->height / kTilePx << "](levels/" << room << ".png)";
    out << " | " << cell(have.blocks, want.blocks);
    for (int i = 0; i < kColumnCount; ++i) out << " | " << cell(have.by[i], want.by[i]);
    out << " |\n";
  }
  out << "\nIn all: " << total << " blocks (the manifest: " << totalManifest << ").\n\n";

  out << "## Recordings against the gold time\n\n"
         "Gold: at or under the gold time; silver: at or under 1.2 times it; copper: at or under 1.5\n"
         "times it.\n\n"
         "| room | recording | gold | silver limit | copper limit | medal | deaths |\n"
         "|---|---|---|---|---|---|---|\n";
  int gold = 0, counted = 0;
  engine::World goldWorld;
  goldWorld.log().setEcho(false);
  for (const auto& r : replays) {
    const double g = Scr_GetGoldTimes(goldWorld, levelKeyOfRoom(r.room));
    ++counted;
    if (r.finished && std::string_view(medalOfTime(r.time, g)) == "gold") ++gold;
    out << recordingRow(r, g);
  }
  out << "\n" << gold << " of " << counted << " recordings finish at or under the gold time.\n";
  return out.str();
}

}  // namespace quorvel
